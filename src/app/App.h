#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <QMargins>
#include <memory>
#include <utility>

#include "app/MidiOut.h"
#include "class/ClassHost.h"
#include "core/AppState.h"
#include "core/History.h"
#include "core/RecordLock.h"
#include "core/Random.h"
#include "core/Scoring.h"
#include "core/Workdir.h"
#include "drill/ScreenHost.h"

namespace kap {

class DrillScreen;
struct UnitDefinition;
enum class SaveResult;
enum class UpdateError;

// Keeps the big window buffers of the screens in the heap between screens
// instead of mapping and returning them each time (call before the
// application object exists).
void tuneAllocator();

// The program: its state, its working folder, the chime and the screen
// hand-offs. One screen is shown at a time; a unit screen may be hidden
// behind the usage explanation.
class App : public QObject, public ScreenHost, public ClassHost {
    Q_OBJECT
public:
    App(Workdir wd, std::unique_ptr<RandomSource> rng, std::unique_ptr<MidiOut> midi);
    ~App() override;

    AppState& state() override { return state_; }
    UnitStats& unitStats(int form) override { return state_.statsOfForm(form); }
    const Workdir& workdir() const override { return wd_; }
    QString pictureDir() const override;
    std::filesystem::path usageTextDir() const override { return wd_.se6a(); }
    RandomSource& rng() override { return *rng_; }
    void setRandom(std::unique_ptr<RandomSource> rng) { rng_ = std::move(rng); }
    MidiOut& midi() { return *midi_; }
    ChimePlayer& chime() { return chime_; }
    void openSound() override { midi_->open(); }
    void playChime(int n) override { chime_.chime(n); }
    DrillState& drillState(int form) override { return drillStates_[form]; }
    double layoutFactor() const override { return state_.ResolutionMode == 2 ? 1.25 : 1.0; }

    // Screen hand-offs.
    void start();                 // the records screen
    void showRecords() override;
    void showMenu() override;
    void showClass();             // the teacher's class table
    void openUnit(int form) override;      // shows the unit screen, closes the current one
    void showHelp(int topic) override;     // hides a unit screen, or closes the records screen
    void returnFromHelp() override;
    void leaveUnit(QWidget* unitScreen) override; // the menu picture: close the output, menu afresh
    // Ends the program; a record save that failed earlier is tried once more
    // first, and if it fails again the pupil is asked whether to end anyway
    // (the program goes on when the answer is no).
    void endProgram() override;
    // The unit screen's unload: saves the record when learning with one.
    void unitUnloaded(int form) override;
    // True while counts are in memory that the last save could not write.
    bool saveOwed() const { return saveOwed_; }
    // Saves run off the window's thread, so a slow or hung file server never
    // freezes the window. True while one is under way.
    bool saving() const { return saving_; }
    // Waits until the save under way has ended, at most `ms`, keeping the
    // window painted (the pupil's input waits meanwhile); after a moment the
    // pupil sees that a save is under way. True when none is under way.
    bool waitForSave(int ms);
    // Runs `work` off the window's thread (file access that a hung server
    // could hold up) and waits for it as waitForSave does, saying `busy`
    // after a moment. `work` must not touch the screens.
    void runOffThread(const std::function<void()>& work, const QString& busy);
    // The counts not yet saved, per unit ("速さ 3問、比 1問"); empty when none.
    QString unsavedCounts() const;
    bool isEnding() const override { return ending_; }

    // Prepares the working folder at start (prepareWorkdirReport). False when
    // it cannot be used: the reason is shown in a message box and written to
    // standard error. Pictures or texts that could not be copied are told in
    // a message box; the program still starts.
    bool prepareWorkdir(const std::filesystem::path& assetDir);

    // The lock of the record a pupil learns with, held until the program
    // ends. InUse when another program learns with that record now (holder:
    // its computer's name, when known); Unavailable when no lock can be made
    // at all: the pupil learns without one (the save adds to what is on disk).
    RecordLock::Outcome lockRecord(const std::string& number, std::string* holder = nullptr);
    bool recordLocked() const { return recordLock_ != nullptr; }
    // True the first time in a run: that no lock could be made is told once.
    bool firstLockRefusal() { return !std::exchange(lockRefusalTold_, true); }

    QWidget* current() const { return current_; }
    DrillScreen* hiddenUnit() const;
    static const UnitDefinition* unit(int form); // nullptr: not built yet
    const UnitDefinition* definitionOf(int form) const override { return unit(form); }

    // Message boxes; tests replace them to read what a pupil would see.
    // The constructor sets them to modal boxes made by makeMessageBox(), in
    // the layout's size (the records screen is never enlarged, so neither
    // are its messages); useMessageBoxes() sets them again.
    void useMessageBoxes();
    double messageFactor(QWidget* parent) const;
    std::function<void(QWidget* parent, const QString& title, const QString& text)> inform;
    std::function<bool(QWidget* parent, const QString& title, const QString& text)> askYesNo;
    std::function<void()> quit;
    void message(QWidget* parent, const QString& title, const QString& text) override {
        if (inform) inform(parent, title, text);
    }
    bool question(QWidget* parent, const QString& title, const QString& text) override {
        return !askYesNo || askYesNo(parent, title, text); // Yes is the default button
    }
    // Called whenever a new screen becomes current (tests, benchmark).
    std::function<void(QWidget*)> screenShown;
    // The screen area the windows must fit in (device-independent pixels):
    // the primary screen's available area; no function: no limit.
    std::function<QRect()> availableArea;
    // Sets the window scale for a screen of the given layout factor: 1 when
    // its window fits the available area with its frame, else the largest
    // scale at which it does (keeping its proportions). Returns the scale.
    double fitToScreen(double layoutFactor) override;

Q_SIGNALS:
    void saveSettled();

private:
    struct Bridge;
    void startSave();
    void saveFinished(const AppState& sent, const AppState& merged, SaveResult result, UpdateError why);
    void waitWithStatus(const std::function<bool()>& done, int ms, const QString& busy);
    void showStatus(const QString& text);
    void switchTo(QWidget* w);
    void noteFrame(QWidget* w);
    Workdir wd_;
    AppState state_;
    std::unique_ptr<RandomSource> rng_;
    std::unique_ptr<MidiOut> midi_;
    ChimePlayer chime_;
    std::map<int, DrillState> drillStates_;
    QPointer<QWidget> current_;
    QPointer<QWidget> hiddenUnit_;
    // The control that had the keyboard on the screen that opened the usage
    // text (its name; the screen's own name for the screen itself): it has
    // the keyboard again when the pupil comes back.
    QString helpOpener_;
    bool ending_ = false;
    bool saveOwed_ = false;
    bool saving_ = false;
    bool saveAgain_ = false;      // another unit closed while a save was under way
    bool quietFailures_ = false;  // the end says what was not saved, once
    std::shared_ptr<Bridge> bridge_;
    // history entries of saves whose record was written but whose history
    // could not be: added at the next save (each save's id once only)
    std::vector<HistoryEntry> pendingHistory_;
    QPointer<QWidget> status_;
    QString statusText_;
    std::unique_ptr<RecordLock> recordLock_;
    bool lockRefusalTold_ = false;
    std::optional<QMargins> frame_; // the window frame, once the window system has drawn one
};

} // namespace kap
