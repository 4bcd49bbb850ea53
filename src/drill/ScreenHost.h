#pragma once
#include <QString>
#include <filesystem>

#include "core/AppState.h"
#include "core/Random.h"
#include "core/Scoring.h"

class QWidget;

namespace kap {

// What the menu, the usage explanation and the unit screens need from the
// program, and nothing more: the pupil's state and counts, the random
// source, the chime, the working folder's pictures and texts, the layout,
// message boxes and the hand-offs between screens. The program implements
// it; tests give a fake one.
class ScreenHost {
public:
    virtual ~ScreenHost() = default;

    // The settings and the record's identity (menu settings, pupil name,
    // help topic).
    virtual AppState& state() = 0;
    // The counts of a unit screen and its question state, which live as long
    // as the program runs.
    virtual UnitStats& unitStats(int form) = 0;
    virtual DrillState& drillState(int form) = 0;
    virtual RandomSource& rng() = 0;

    // The chime: the output opened when a unit screen opens, one note
    // (60 + n) played and waited for.
    virtual void openSound() = 0;
    virtual void playChime(int n) = 0;

    // The folder of the button pictures, the folder of the usage texts, the
    // layout factor (1, or 1.25 for the enlarged layout).
    virtual QString pictureDir() const = 0;
    virtual std::filesystem::path usageTextDir() const = 0;
    virtual double layoutFactor() const = 0;

    // Modal message boxes over a screen.
    virtual void message(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual bool question(QWidget* parent, const QString& title, const QString& text) = 0;

    // Hand-offs between screens.
    virtual void showMenu() = 0;
    virtual void openUnit(int form) = 0;       // shows the unit screen, closes the current one
    virtual void showHelp(int topic) = 0;      // hides a unit screen behind the usage explanation
    virtual void returnFromHelp() = 0;
    virtual void leaveUnit(QWidget* unitScreen) = 0; // the menu picture: the menu afresh
    virtual void unitUnloaded(int form) = 0;   // a unit screen unloads: the record is saved
    virtual void endProgram() = 0;
    virtual bool isEnding() const = 0;
};

} // namespace kap
