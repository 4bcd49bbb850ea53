#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "core/Colour.h"

namespace kap {

// ---------------------------------------------------------------------------
// CellEntry: answer cells filled from ten digit keys, checked cell by cell.
//
// The state of the cell-style answer entry, without any window. A screen
// shows it through one widget layer (drill/CellEntryWidgets.h); every cell
// screen uses this same machine with its own cells:
//
//   * a row of cells, each with an expected value and an entered value
//     (-1 = empty; values 0..999), and per cell whether it
//       - takes part in the check (otherwise the check copies the expected
//         value into it, so it always agrees),
//       - is given (pre-filled: shows its expected value, restored by emptyEveryCell),
//       - is selectable (a click on it chooses it),
//       - is shown,
//       - is painted after a check (always, only when it holds a value, never),
//       - and its colour at rest;
//   * the chosen cell (the target of the digit keys), the number of digits
//     typed into it (0..3) and those digits;
//   * whether the digit keys are covered (the cover lies over them until a
//     cell is chosen; a screen without a cover hides the keys instead);
//   * optionally a fixed target: a single answer box that takes every digit
//     without being chosen (no click, never covered but after a right answer);
//   * whether the question was answered right: from then on choosing,
//     typing, retry and check change nothing until the next question (setup),
//     so a question is judged and counted once.
//
// Usage (one question):
//   CellEntry e;
//   e.setup({CellSpec::expect(6), CellSpec::expect(5)});   // or setExpected
//   e.choose(1); e.type(6);          // denominator 6
//   e.choose(0); e.type(5);          // numerator 5
//   bool right = e.check();          // colours every painted cell
//   e.colour(1) == kCellChecked;     // kCellWrong where the value differs
// ---------------------------------------------------------------------------

constexpr Colour kCellRest = 0x00C0C0C0;    // at rest
constexpr Colour kCellChosen = 0x00C0FFFF;  // while chosen
constexpr Colour kCellChecked = 0x00FFC060; // after a check
constexpr Colour kCellWrong = 0x000000DD;   // after a check that found it wrong

constexpr int kCellEmpty = -1;
constexpr int kCellMaxDigits = 3;

// Which cells take the checked colour after a check. A painted cell whose
// entered value differs from its expected one turns red instead.
enum class CellPaint {
    Always,     // every check colours it
    WhenFilled, // coloured when it holds a value; red when it differs, even empty
    Never,      // keeps its colour (a table's given row, a hidden helper cell)
};

// How a cell is set up for a question.
struct CellSpec {
    int expected = kCellEmpty;
    bool takesPart = true;
    bool given = false;
    bool selectable = true;
    bool shown = true;
    CellPaint paint = CellPaint::Always;
    Colour rest = kCellRest;
    // A cell that only shows something (a diagram's "？"): this text stands
    // in its caption instead of its value. Empty: the value is shown.
    std::string label;

    static CellSpec expect(int v) { CellSpec s; s.expected = v; return s; }
    CellSpec& noPart() { takesPart = false; return *this; }
    CellSpec& asGiven() { given = true; return *this; }
    CellSpec& fixed() { selectable = false; return *this; }
    CellSpec& hidden() { shown = false; return *this; }
    CellSpec& show(bool v) { shown = v; return *this; }
    CellSpec& painted(CellPaint p) { paint = p; return *this; }
    CellSpec& restColour(Colour c) { rest = c; return *this; }
    CellSpec& labelled(std::string text) { label = std::move(text); return *this; }
};

struct Cell {
    CellSpec rule;
    int entered = kCellEmpty;
    bool shown = true;
    Colour colour = kCellRest;
};

class CellEntry {
public:
    CellEntry() = default;
    explicit CellEntry(int count) { resize(count); }

    // ---- question set-up
    // n cells, each expecting empty, taking part, shown, at rest.
    void resize(int count);
    // A new question: the cells take the rules (their count too), then
    // everything is emptied (emptyEveryCell), no cell is chosen, the keys are covered
    // and the answered lock is released.
    void setup(const std::vector<CellSpec>& rules);
    // The same with every cell a default description expecting the given value.
    void setExpected(const std::vector<int>& expected);
    // Changes one cell's description within a question (what it expects, whether it
    // takes part ...); its entered value stays.
    CellSpec& rule(int i);

    // A single answer box: every digit goes to cell i without a click, and
    // the keys are covered only by a right answer. -1 goes back to choosing.
    void setFixedTarget(int i);
    int fixedTarget() const { return fixedTarget_; }

    // ---- the pupil's input; each returns whether the state changed
    // Choose cell i (a click on it): it becomes the target of the digit keys,
    // is emptied (-1, blank), the digit count returns to 0, the keys are
    // uncovered, every cell takes its rest colour and i the chosen colour.
    // Ignored for a cell out of range, not selectable or not shown, and
    // after a right answer.
    bool choose(int i);
    // Drop the chosen cell and cover the keys (a click on a cell that only
    // shows a value, when the screen wants the keys put away).
    bool release();
    // Type digit d into the target: 1..3 digits make d, 10a+d, 100a+10b+d
    // (leading zeros vanish); a fourth digit changes nothing. Ignored without
    // a target, while covered, and after a right answer.
    bool type(int d);
    // Retry: emptyEveryCell, digit count 0, keys covered (a fixed target keeps them).
    // Ignored after a right answer.
    bool retry();
    // Empty every cell: value -1, blank, rest colour, digits cleared; given
    // cells show their expected values again. The chosen cell stays (a
    // fixed target keeps receiving digits).
    void emptyEveryCell();
    // The check: the cells that take no part take their expected values,
    // the keys are covered (not with a fixed target unless right), the digit
    // count returns to 0, and each painted cell takes the checked colour, or
    // the wrong colour when it differs. Returns whether every cell equals its
    // expected value; a right answer locks the entry. After a right answer
    // a further check returns false and changes nothing.
    bool check();

    // ---- what the screen shows
    int size() const { return int(cells_.size()); }
    const Cell& cell(int i) const { return cells_.at(size_t(i)); }
    int expected(int i) const { return cell(i).rule.expected; }
    int entered(int i) const { return cell(i).entered; }
    bool filled(int i) const { return entered(i) != kCellEmpty; }
    // Every listed cell holds a value.
    bool allFilled(std::initializer_list<int> cells) const;
    bool allFilled(const std::vector<int>& cells) const;
    // The caption of a cell: its value as a plain integer, or "" when empty
    // (a labelled cell: its label).
    std::string caption(int i) const;
    Colour colour(int i) const { return cell(i).colour; }
    bool shown(int i) const { return cell(i).shown; }
    void setShown(int i, bool v);
    // Put a value into a cell (a hint that fills cells); -1 empties it.
    void setEntered(int i, int value);
    // Give a cell a colour (a hint or a click that puts cells back to rest).
    void setColour(int i, Colour c);

    int chosen() const { return chosen_; }
    // The cell digits go to: the fixed target, else the chosen cell.
    int target() const { return fixedTarget_ >= 0 ? fixedTarget_ : chosen_; }
    int digitCount() const { return digitCount_; }
    const int* digits() const { return digits_; }
    bool covered() const { return covered_; }
    bool checked() const { return checked_; }
    bool answered() const { return answered_; }
    // Every cell equals its expected value (no copying, no colouring).
    bool matches() const;

private:
    Cell& at(int i) { return cells_.at(size_t(i)); }
    void emptyCell(Cell& c);

    std::vector<Cell> cells_;
    int chosen_ = -1;
    int fixedTarget_ = -1;
    int digitCount_ = 0;
    int digits_[kCellMaxDigits] = {0, 0, 0};
    bool covered_ = true;
    bool checked_ = false;
    bool answered_ = false;
};

} // namespace kap
