/*
 * Implements the answer-cell machine declared in CellEntry.h. setup() resets a question, choose()
 * and release() move the digit target, type() builds a value from up to three digits, and check()
 * judges and paints the cells. Each input method returns false once answered_ is set, so after a
 * right answer only setup() unlocks the entry, whether called directly or through resize() or
 * setExpected(). emptyEveryCell() is shared by setup() and retry() and clears the digit buffer
 * along with the cells, so a later type() never continues an old number.
 */
#include "core/CellEntry.h"

#include "core/NumberText.h"

namespace kap {

void CellEntry::resize(int count) {
    // A negative count gives zero cells, and every cell takes a default CellSpec.
    std::vector<CellSpec> rules(size_t(count < 0 ? 0 : count));
    setup(rules);
}

void CellEntry::setup(const std::vector<CellSpec>& rules) {
    cells_.assign(rules.size(), Cell{});
    for (size_t i = 0; i < rules.size(); ++i) {
        cells_[i].rule = rules[i];
        cells_[i].shown = rules[i].shown;
    }
    // A fixed target at or beyond the new cell count would point outside cells_, so it falls back
    // to -1 (choosing by click).
    if (fixedTarget_ >= size()) fixedTarget_ = -1;
    chosen_ = -1;
    checked_ = false;
    answered_ = false;
    emptyEveryCell();
    // The keys start covered unless a fixed target takes digits without a click.
    covered_ = fixedTarget_ < 0;
}

void CellEntry::setExpected(const std::vector<int>& expected) {
    std::vector<CellSpec> rules;
    rules.reserve(expected.size());
    for (int v : expected) rules.push_back(CellSpec::expect(v));
    setup(rules);
}

CellSpec& CellEntry::rule(int i) { return at(i).rule; }

void CellEntry::setFixedTarget(int i) {
    fixedTarget_ = (i >= 0 && i < size()) ? i : -1;
    // After a right answer the cover stays as check() left it. Otherwise the keys are covered only
    // when neither a fixed target nor a chosen cell can receive digits.
    if (!answered_) covered_ = fixedTarget_ < 0 && chosen_ < 0;
}

void CellEntry::emptyCell(Cell& c) {
    // A given cell keeps showing its expected value; every other cell goes blank (-1).
    c.entered = c.rule.given ? c.rule.expected : kCellEmpty;
    c.colour = c.rule.rest;
}

bool CellEntry::choose(int i) {
    if (answered_ || i < 0 || i >= size()) return false;
    Cell& c = at(i);
    if (!c.rule.selectable || !c.shown) return false;
    chosen_ = i;
    // Choosing empties the cell, so typing starts a fresh number in it.
    c.entered = kCellEmpty;
    digitCount_ = 0;
    for (int& d : digits_) d = 0;
    covered_ = false;
    // Only one cell carries the chosen colour at a time: every cell returns to its rest colour
    // first.
    for (Cell& other : cells_) other.colour = other.rule.rest;
    c.colour = kCellChosen;
    return true;
}

bool CellEntry::release() {
    if (answered_) return false;
    chosen_ = -1;
    digitCount_ = 0;
    for (int& d : digits_) d = 0;
    covered_ = fixedTarget_ < 0;
    return true;
}

bool CellEntry::type(int d) {
    if (answered_ || d < 0 || d > 9) return false;
    const int t = target();
    // The range check keeps at() from throwing when the target does not name an existing cell.
    if (t < 0 || t >= size() || covered_) return false;
    if (digitCount_ >= kCellMaxDigits) return false;
    digits_[digitCount_] = d;
    ++digitCount_;
    int value = 0;
    // The value is rebuilt from all typed digits each time. Typing 0, 4, 2 gives 0, then 4, then
    // 42.
    for (int k = 0; k < digitCount_; ++k) value = value * 10 + digits_[k];
    at(t).entered = value;
    return true;
}

void CellEntry::emptyEveryCell() {
    for (Cell& c : cells_) emptyCell(c);
    digitCount_ = 0;
    for (int& d : digits_) d = 0;
}

bool CellEntry::retry() {
    if (answered_) return false;
    emptyEveryCell();
    // With a fixed target the box keeps its target and stays uncovered. Otherwise the chosen cell
    // is dropped and the keys are covered.
    if (fixedTarget_ < 0) {
        chosen_ = -1;
        covered_ = true;
    }
    return true;
}

bool CellEntry::matches() const {
    for (const Cell& c : cells_)
        if (c.entered != c.rule.expected) return false;
    return true;
}

bool CellEntry::check() {
    if (answered_) return false;
    checked_ = true;
    // Cells outside the check are forced to agree, so they can never make matches() false.
    for (Cell& c : cells_)
        if (!c.rule.takesPart) c.entered = c.rule.expected;
    const bool right = matches();
    digitCount_ = 0;
    for (int& d : digits_) d = 0;
    // With a fixed target and a wrong answer the keys stay open on the same box, so the pupil can
    // type again at once.
    if (fixedTarget_ < 0 || right) covered_ = true;
    if (fixedTarget_ < 0) chosen_ = -1;
    for (Cell& c : cells_) {
        const bool differs = c.entered != c.rule.expected;
        switch (c.rule.paint) {
        case CellPaint::Always:
            c.colour = differs ? kCellWrong : kCellChecked;
            break;
        case CellPaint::WhenFilled:
            // An empty WhenFilled cell that was expected empty keeps its colour; an empty one
            // expected to hold a value has already turned red above.
            if (differs) c.colour = kCellWrong;
            else if (c.entered != kCellEmpty) c.colour = kCellChecked;
            break;
        case CellPaint::Never:
            break;
        }
    }
    // Only a right answer locks the entry. After a wrong one check() can run again, and checked_
    // stays true.
    answered_ = right;
    return right;
}

bool CellEntry::allFilled(std::initializer_list<int> cells) const {
    for (int i : cells)
        if (i < 0 || i >= size() || !filled(i)) return false;
    return true;
}

bool CellEntry::allFilled(const std::vector<int>& cells) const {
    for (int i : cells)
        if (i < 0 || i >= size() || !filled(i)) return false;
    return true;
}

std::string CellEntry::caption(int i) const {
    // A label takes precedence over the entered value.
    if (!cell(i).rule.label.empty()) return cell(i).rule.label;
    const int v = entered(i);
    return v == kCellEmpty ? std::string() : numText(v);
}

void CellEntry::setShown(int i, bool v) {
    if (i >= 0 && i < size()) at(i).shown = v;
}

void CellEntry::setEntered(int i, int value) {
    if (i >= 0 && i < size()) at(i).entered = value < 0 ? kCellEmpty : value;
}

void CellEntry::setColour(int i, Colour c) {
    if (i >= 0 && i < size()) at(i).colour = c;
}

} // namespace kap
