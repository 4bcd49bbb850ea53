#pragma once
#include <QString>

#include "class/ClassCatalogue.h"
#include "core/Workdir.h"

class QWidget;

namespace kap {

// What the class view needs from the program, and nothing more: the working
// folder it reads, the layout and the window's fit on the screen, the unit
// definitions whose titles and captions head its columns, message boxes and
// the way back to the records screen. The program implements it.
class ClassHost {
public:
    virtual ~ClassHost() = default;

    virtual const Workdir& workdir() const = 0;
    // The layout factor (1, or 1.25 for the enlarged layout), and the window
    // scale for it on the screen area (returned).
    virtual double layoutFactor() const = 0;
    virtual double fitToScreen(double layoutFactor) = 0;
    // The definition of the unit screen with this form number, nullptr when
    // there is none.
    virtual const UnitDefinition* definitionOf(int form) const = 0;
    // A modal message box over a screen.
    virtual void message(QWidget* parent, const QString& title, const QString& text) = 0;
    // "戻る" from the table.
    virtual void showRecords() = 0;
};

} // namespace kap
