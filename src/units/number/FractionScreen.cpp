/*
 * Defines the fraction addition and subtraction unit. fractionCellSetup gives the answer cells and
 * how they appear, and fractionLayout places the problem labels, bars and cells.
 * makeFractionAddSub ties these to fractionQuestion and the random-mode mapping, and
 * fractionAddSubUnit builds the definition once and attaches the layout.
 */
#include "units/number/FractionScreen.h"

#include "drill/CellEntryWidgets.h"
#include "drill/CellKit.h"
#include "drill/DrillScreen.h"
#include "units/number/FractionGenerator.h"

namespace kap {

namespace {

constexpr Colour kFractionGrey = 0x00C0C0C0;

// Builds an edit that names one control and sets only its visibility; the cell rules below are
// lists of these.
ControlEdit showing(const char* name, bool v) {
    ControlEdit e;
    e.name = name;
    e.visible = v;
    return e;
}

// The cells: numerator, denominator, and the whole-number cell that never
// shows here and takes no part.
CellSetup fractionCellSetup() {
    CellSetup c;
    c.cells = {"Command5(0)", "Command5(1)", "Command5(2)"};
    c.partsOf = [](DrillScreen&) { return QStringList{"", "", "整数の答え"}; };
    // Numerator and denominator are checked together once both are filled; the whole-number cell
    // forms its own group although it takes no part.
    c.checkWhenFilled = {{0, 1}, {2}};
    // A digit typed into any cell brings the hidden numerator cell into view.
    c.onDigit[kAnyCell] = {showing("Command5(0)", true)};
    // A retry returns to the start state, with only the denominator cell showing, and hides both
    // hint lines.
    c.onRetry = {showing("Command5(1)", true), showing("Command5(0)", false), showing("Command5(2)", false),
                 showing("Label8", false), showing("Label3", false)};
    c.cellsOf = [](DrillScreen& s) {
        const Question& q = s.state().question;
        // A missing entry of expectedCells counts as an empty cell, so a question with fewer than
        // three values still yields three specs.
        auto at = [&](size_t i) { return i < q.expectedCells.size() ? q.expectedCells[i] : kCellEmpty; };
        // only the denominator shows at the start; the first digit brings the numerator
        return std::vector<CellSpec>{CellSpec::expect(at(0)).hidden(), CellSpec::expect(at(1)),
                                     CellSpec::expect(at(2)).noPart().hidden()};
    };
    return c;
}

LayoutTable fractionLayout(const UnitDefinition& u) {
    LayoutTable t;
    cellkit::cellScreen(t, u);
    // hint lines
    kit::stack(t, u.hintLines, 600, {3480, 3840}, 9375, 375,
               label("", 0, 0, 0, 0).pt(18).fg(0x00E0E0E0).bg(0x00707040).hidden());
    // the two fractions, the operator and "＝"
    auto number = [&](const QString& name, int left, int top, bool bold) {
        t << label(name, left, top, 735, 495).pt(26.25).bolded(bold).fg(kFractionGrey).centred().hidden();
    };
    number("Label5(1)", 1560, 1440, true);
    number("Label5(0)", 1560, 2160, true);
    t << lineControl("Line2(0)", 1560, 2040, 2280, 2040).fg(kFractionGrey).thick(3).hidden();
    number("Label5(4)", 2520, 1800, false);
    number("Label5(3)", 3480, 1440, false);
    number("Label5(2)", 3480, 2160, false);
    t << lineControl("Line2(1)", 3480, 2040, 4200, 2040).fg(kFractionGrey).thick(3).hidden();
    number("Label5(5)", 4440, 1800, false);
    cellkit::fractionCells(t, {.numerator = "Command5(0)",
                               .denominator = "Command5(1)",
                               .bar = "Line2(2)",
                               .left = 5400,
                               .numeratorTop = 1440,
                               .denominatorTop = 2160,
                               .barLeft = 5400,
                               .barRight = 6240,
                               .barY = 2040});
    // This cell is placed beside the fraction, although its spec keeps it hidden in this unit.
    t << cellkit::cell("Command5(2)", 6600, 1800);
    cellkit::cellAnswerArea(t);
    return t;
}

UnitDefinition makeFractionAddSub() {
    // random mode draws 0..4; the fifth draw, which has no button, is taken as mode 3
    UnitDefinition d = cellkit::cellUnit(formOf("fractionAddSubUnit"), {"通分たし算", "通分ひき算", "約分", "通分＋約分", ""});
    d.randomHi = 4;
    d.randomMap = {0, 1, 2, 3, fractionRandomMode(4)};
    d.questionLines = {"Label4(0)"};
    d.hintLines = {"Label8", "Label3"};
    d.entry = cellEntry(fractionCellSetup());
    d.generate = [](RandomSource& rng, int mode) { return fractionQuestion(rng, mode); };
    return d;
}

} // namespace

const UnitDefinition& fractionAddSubUnit() {
    // Because this is a function-local static, the definition is built on the first call only; the
    // layout is set after makeFractionAddSub returns.
    static const UnitDefinition u = [] {
        UnitDefinition d = makeFractionAddSub();
        d.layout = fractionLayout;
        return d;
    }();
    return u;
}

} // namespace kap
