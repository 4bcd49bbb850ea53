#include "units/number/FractionScreen.h"

#include "drill/CellEntryWidgets.h"
#include "drill/CellKit.h"
#include "drill/DrillScreen.h"
#include "units/number/FractionGenerator.h"

namespace kap {

namespace {

constexpr Colour kFractionGrey = 0x00C0C0C0;

ControlEdit showing(const char* name, bool v) {
    ControlEdit e;
    e.name = name;
    e.visible = v;
    return e;
}

// The cells: numerator, denominator, and the whole-number cell that never
// shows here and takes no part.
CellSetup fractionCells() {
    CellSetup c;
    c.cells = {"Command5(0)", "Command5(1)", "Command5(2)"};
    c.checkWhenFilled = {{0, 1}, {2}};
    c.onDigit[kAnyCell] = {showing("Command5(0)", true)};
    c.onRetry = {showing("Command5(1)", true), showing("Command5(0)", false), showing("Command5(2)", false),
                 showing("Label8", false), showing("Label3", false)};
    c.cellsOf = [](DrillScreen& s) {
        const Question& q = s.state().question;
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
    cellkit::fractionCells(t, "Command5(0)", "Command5(1)", "Line2(2)", 5400, 1440, 2160, 5400, 6240, 2040);
    t << cellkit::cell("Command5(2)", 6600, 1800);
    cellkit::cellAnswerArea(t);
    return t;
}

UnitDefinition makeFractionAddSub() {
    UnitDefinition d;
    d.form = 9;
    d.title = unitTitle(d.form);
    d.modeButtons = 5;
    d.shownModes = {0, 1, 2, 3};
    d.modeCaptions = {"通分たし算", "通分ひき算", "約分", "通分＋約分", ""};
    d.gridColumns = {0, 1, 2, 3};
    d.randomLo = 0;
    d.randomHi = 4;
    d.randomMap = {0, 1, 2, 3, fractionRandomMode(4)};
    d.T = 2800;
    d.B = 25000;
    d.randomTint = false;
    d.gridTints = {0x00FFFFC0, 0x00FFC0FF, 0x00C0FFC0, 0x00FFC0C0, 0x00C0FFFF};
    d.hintButton = "Command15";
    d.retryButton = "Command8";
    d.answerBox = "";
    d.questionFrame = "Shape4";
    d.questionLines = {"Label4(0)"};
    d.hintLines = {"Label8", "Label3"};
    d.explanationLines = {};
    d.gridCell = [](int r, int i) {
        static const char* rows[] = {"Text3", "Text4", "Text5"};
        return QString("%1(%2)").arg(rows[r]).arg(i);
    };
    d.entry = cellEntry(fractionCells());
    d.generate = [](RandomSource& rng, int mode) { return fractionQuestion(rng, mode); };
    return d;
}

} // namespace

const UnitDefinition& fractionAddSubUnit() {
    static const UnitDefinition u = [] {
        UnitDefinition d = makeFractionAddSub();
        d.layout = fractionLayout;
        return d;
    }();
    return u;
}

} // namespace kap
