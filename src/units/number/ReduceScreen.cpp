#include "units/number/ReduceScreen.h"

#include "drill/CellEntryWidgets.h"
#include "drill/CellKit.h"
#include "drill/DrillScreen.h"
#include "units/number/ReduceGenerator.h"

namespace kap {

namespace {

constexpr Colour kWhite = 0x00FFFFFF;
constexpr Colour kFactor = 0x0080FFFF;

CellSetup reduceCells() {
    CellSetup c;
    for (int i = 0; i < kReduceCells; ++i) c.cells << QString("Command4(%1)").arg(i);
    // no groups: every digit shows the check button with the retry button
    c.cellsOf = [](DrillScreen& s) { return reduceCellSpecs(s.state().question); };
    return c;
}

LayoutTable reduceLayout(const UnitDefinition& u) {
    LayoutTable t;
    cellkit::cellScreen(t, u);
    kit::stack(t, u.hintLines, 600, {1440, 1800}, 9375, 375,
               label("", 0, 0, 0, 0).pt(15.75).fg(0x00E0E0E0).bg(0x00606040).hidden());
    // the given fractions, their signs and the answer fractions
    auto number = [&](const QString& name, int left, int top) {
        t << label(name, left, top, 855, 615).pt(26.25).fg(reduceNumberColour(0)).centred().hidden();
    };
    auto bar = [&](const QString& name, int x1, int x2) {
        t << lineControl(name, x1, 3360, x2, 3360).fg(kWhite).thick(3).hidden();
    };
    auto sign = [&](const QString& name, int left) {
        t << label(name, left, 3120, 615, 615).pt(26.25).fg(kWhite).hidden();
    };
    number("Label4(3)", 1920, 2640);
    number("Label4(2)", 1920, 3480);
    bar("Line1(0)", 1800, 2880);
    sign("Label4(6)", 3000);
    number("Label4(5)", 5880, 2640);
    number("Label4(4)", 5880, 3480);
    bar("Line1(2)", 5760, 6840);
    sign("Label4(7)", 6960);
    t << label("Label4(9)", 5520, 3240, 3375, 375).pt(12).fg(0x00E0E0E0).caption("答えが整数の場合はこちらへ").hidden();
    // the hint factors and arrows
    auto factor = [&](const QString& name, int left, int top) {
        t << label(name, left, top, 1335, 375).pt(15.75).fg(kFactor).centred().hidden();
    };
    factor("Label5(1)", 2640, 2520);
    factor("Label5(0)", 2640, 3960);
    factor("Label5(3)", 6600, 2520);
    factor("Label5(2)", 6600, 3960);
    auto arrow = [&](const QString& name, int left, int top) {
        t << label(name, left, top, 495, 375).pt(20.25).fg(kFactor).caption("→").hidden();
    };
    arrow("Label5(5)", 3000, 2760);
    arrow("Label5(4)", 3000, 3600);
    arrow("Label5(7)", 6960, 2760);
    arrow("Label5(6)", 6960, 3600);
    // the answer cells over the arrows' row
    cellkit::fractionCells(t, "Command4(1)", "Command4(0)", "Line1(1)", 3840, 2640, 3480, 3720, 4800, 3360, 852, 600,
                           25.5, kWhite);
    cellkit::fractionCells(t, "Command4(3)", "Command4(2)", "Line1(3)", 7800, 2640, 3480, 7680, 8760, 3360, 852, 600,
                           25.5, kWhite);
    t << cellkit::cell("Command4(4)", 8880, 3000, 852, 600);
    cellkit::cellAnswerArea(t, 120);
    return t;
}

UnitDefinition makeReduce() {
    UnitDefinition d;
    d.form = 8;
    d.title = unitTitle(d.form);
    d.modeButtons = kReduceModes;
    d.shownModes = {0, 1, 2};
    d.modeCaptions = {"約分", "通分", "逆数"};
    d.randomLo = 0;
    d.randomHi = kReduceModes - 1;
    d.T = 2800;
    d.B = 25000;
    d.randomTint = false; // the given numbers take the random tint (hooks.begin)
    for (int m = 0; m < kReduceModes; ++m) d.gridTints.push_back(reduceNumberColour(m));
    d.hintButton = "Command15";
    d.retryButton = "Command8";
    d.answerBox = "";
    d.questionFrame = "Shape4";
    d.questionLines = {"Label4(0)"};
    d.hintLines = {"Label4(1)", "Label4(8)"};
    d.explanationLines = {};
    d.gridCell = [](int r, int i) {
        static const char* rows[] = {"Text3", "Text4", "Text5"};
        return QString("%1(%2)").arg(rows[r]).arg(i);
    };
    d.entry = cellEntry(reduceCells());
    d.generate = [](RandomSource& rng, int mode) { return reduceQuestion(rng, mode); };
    d.hooks.begin = [](DrillScreen& s) {
        if (!s.state().FixedMode)
            for (const char* n : {"Label4(2)", "Label4(3)", "Label4(4)", "Label4(5)"})
                setForeColour(s.control(n), kRandomAnswerBox);
    };
    return d;
}

} // namespace

const UnitDefinition& reduceUnit() {
    static const UnitDefinition u = [] {
        UnitDefinition d = makeReduce();
        d.layout = reduceLayout;
        return d;
    }();
    return u;
}

} // namespace kap
