#pragma once
// The answer cells on a screen: the one widget layer over the CellEntry
// state machine (core/CellEntry.h), used by every cell-style unit.
//
// A unit describes its cells as data (CellSetup) and names the entry in its
// definition:
//
//   CellSetup c;
//   c.cells = {"Command5(0)", "Command5(1)", "Command5(2)"};
//   c.checkWhenFilled = {{0, 1}, {2}};                 // check after a digit
//   c.onDigit[kAnyCell].push_back(ControlEdit{"Command5(0)"}.show());
//   c.onRetry = {...};                                   // extra edits of retry
//   c.cellsOf = [](DrillScreen& s) { ... CellSpec per cell ... };
//   def.retryButton = c.retry;                           // "Command8"
//   def.hintButton = "Command15";
//   def.entry = cellEntry(c);
//
// What the layer does:
//   * a click on a cell chooses it (CellEntry::choose), then the edits of
//     onChoose[cell] run and the `chose` hook;
//   * the arrows and Tab move a frame over the cells without choosing; a
//     digit typed then chooses the framed cell as a click would, and goes
//     into it;
//   * a digit key (prefix(0..9)): retry shown (and check, when the unit has
//     no checkWhenFilled groups) before the digit is taken, the edits of
//     onDigit[kAnyCell] and onDigit[chosen cell], the digit, then the check
//     shown when every cell of one group holds a value, and the `typed` hook;
//   * retry: check and retry hidden, CellEntry::retry, onRetry edits,
//     `retried` hook;
//   * check (through the drill screen): CellEntry::check with its colours;
//   * the cover (`cover`, shown while the keys may not be used), or, with
//     no cover, the digit keys shown only while they may be used.
// Edits that name a cell change the cell's shown state in the machine, so
// the machine and the screen never disagree. After a right answer the
// machine is locked: cell clicks and digits change nothing until the next
// question.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/CellEntry.h"
#include "core/Question.h"
#include "drill/AnswerEntry.h"
#include "drill/UnitDefinition.h"

namespace kap {

class DrillScreen;
class CellEntryWidgets;
class KFocusFrame;

constexpr int kAnyCell = -1;

struct CellSetup {
    QStringList cells;              // control names of the cells, in index order
    QString keyPrefix = "Command3"; // digit keys prefix(0) … prefix(9)
    QString cover = "Picture2";     // "" : the keys are shown and hidden instead
    QString check = "Command13";
    QString retry = "Command8";     // the unit's definition names the same button
    // The check button shows after a digit when every cell of one group holds
    // a value. No groups: every digit shows it, before the digit is taken.
    std::vector<std::vector<int>> checkWhenFilled;
    // A single answer box: digits go to this cell without a click (-1: none).
    int fixedTarget = -1;

    // The cells of the question at its start. Without it: one cell per
    // expected value of the question, taking part, shown.
    std::function<std::vector<CellSpec>(DrillScreen&)> cellsOf;
    // The parts the cells play in the question at its start (分子, 答え
    // (分), …), by cell; an empty one (or none at all) leaves a cell its part
    // from its place (the numerator and denominator of a fraction, a whole
    // number just left of one) or the one it has.
    std::function<QStringList(DrillScreen&)> partsOf;

    // Edits of the unit's other controls (or of cells: their shown state).
    std::map<int, ControlEdits> onChoose; // by the chosen cell
    std::map<int, ControlEdits> onDigit;  // by the chosen cell, or kAnyCell
    ControlEdits onRetry;

    // Anything else a unit needs. `chose` also runs for a click the machine
    // ignored (taken false), e.g. a cell that only shows a given value.
    std::function<void(DrillScreen&, CellEntryWidgets&, int cell, bool taken)> chose;
    std::function<void(DrillScreen&, CellEntryWidgets&, int digit)> typed;
    std::function<void(DrillScreen&, CellEntryWidgets&)> retried;
    std::function<void(DrillScreen&, CellEntryWidgets&, bool right)> checked;
    std::function<void(DrillScreen&, CellEntryWidgets&)> begun;  // at the end of the question start
    std::function<void(DrillScreen&, CellEntryWidgets&)> hinted; // the hint, after its edits
    // The hint's edits that name cells (a hint that shows cells of a
    // diagram) go through the machine, so it knows the cells are shown.
    bool hintShowsCells = false;
};

class CellEntryWidgets : public AnswerEntry {
public:
    explicit CellEntryWidgets(CellSetup setup);

    void attach(DrillScreen& s) override;
    void scheme(DrillScreen& s, Colour panel) override;
    void begin(DrillScreen& s) override;
    void retry(DrillScreen& s) override;
    bool judge(DrillScreen& s) override;
    void wrong(DrillScreen& s) override;
    void right(DrillScreen& s) override;
    void hint(DrillScreen& s) override;
    // Tab, Shift+Tab and the arrow keys move the keyboard's frame among the
    // cells that can be chosen now, choosing none; a digit chooses the cell
    // in the frame, as a click on it does (so it is emptied), unless it is
    // the chosen one already, and presses the digit key.
    bool key(DrillScreen& s, int key, const QString& text, bool shift) override;
    bool tab(DrillScreen& s, int step, bool entering) override;
    QStringList ownControls() const override { return setup_.cells; }

    // What a click on cell i and a press of digit key d do (public so tests
    // and units can drive them).
    void chooseCell(DrillScreen& s, int i);
    void digit(DrillScreen& s, int d);

    // The cell in the keyboard's frame (-1: none).
    int framed() const { return framed_; }

    CellEntry& cells() { return entry_; }
    const CellEntry& cells() const { return entry_; }
    const CellSetup& setup() const { return setup_; }
    // Applies edits, routing those of cells to the machine, then shows the cells.
    void applyEdits(DrillScreen& s, const ControlEdits& edits);
    // Shows the machine's state: each cell's visibility, caption and colour,
    // the cover or the keys.
    void sync(DrillScreen& s);

    QString key(int d) const { return QString("%1(%2)").arg(setup_.keyPrefix).arg(d); }

private:
    // The cells a pupil could click now, in their order.
    std::vector<int> openCells(DrillScreen& s);
    int cellIndex(const std::string& name) const;
    bool checkReady() const;
    // The keyboard's frame around cell i, or away (-1).
    void showFrame(DrillScreen& s, int i);
    // The cell after (step 1) or before (step -1) the framed one, or the
    // chosen one when none is framed; round the open cells.
    int nextCell(const std::vector<int>& open, int step) const;

    CellSetup setup_;
    CellEntry entry_;
    int framed_ = -1;
    KFocusFrame* frame_ = nullptr; // made when first needed, a child of the screen
};

// The entry factory a unit's definition names: def.entry = cellEntry(setup).
std::function<std::unique_ptr<AnswerEntry>(const UnitDefinition&)> cellEntry(CellSetup setup);

} // namespace kap
