#include "units/number/MultipleScreen.h"

#include "drill/CellEntryWidgets.h"
#include "drill/CellKit.h"
#include "drill/DrillScreen.h"
#include "units/number/MultipleGenerator.h"

namespace kap {

namespace {

CellSetup multipleCells() {
    CellSetup c;
    for (int i = 0; i < kMultipleCells; ++i) c.cells << QString("Command4(%1)").arg(i);
    // no groups: every digit shows the check button with the retry button
    c.cellsOf = [](DrillScreen& s) { return multipleCellSpecs(s.state().question); };
    return c;
}

LayoutTable multipleLayout(const UnitDefinition& u) {
    LayoutTable t;
    cellkit::cellScreen(t, u);
    // the answer caption, tinted by the mode
    t << label("Label4(1)", 600, 1560, 9255, 495).pt(18).fg(multipleCaptionColour(0)).hidden();
    for (int i = 0; i < kMultipleCells; ++i)
        t << cellkit::cell(QString("Command4(%1)").arg(i), 2160 + 1080 * i, 2280, 852, 600);
    kit::stack(t, u.hintLines, 600, {3360, 3720, 4080, 4440}, 9375, 360,
               label("", 0, 0, 0, 0).pt(15.75).fg(0x00C0C0C0).bg(0x00707040).hidden());
    cellkit::cellAnswerArea(t);
    return t;
}

UnitDefinition makeMultiple() {
    UnitDefinition d;
    d.form = 7;
    d.title = unitTitle(d.form);
    d.modeButtons = kMultipleModes;
    d.shownModes = {0, 1, 2, 3, 4, 5};
    d.modeCaptions = {"倍数", "公倍数", "最小公倍数", "約数", "公約数", "最大公約数"};
    d.randomLo = 0;
    d.randomHi = kMultipleModes - 1;
    d.T = 2800;
    d.B = 25000;
    d.randomTint = false; // the caption's text takes the random tint (hooks.begin)
    for (int m = 0; m < kMultipleModes; ++m) d.gridTints.push_back(multipleCaptionColour(m));
    d.hintButton = "Command15";
    d.retryButton = "Command8";
    d.answerBox = "";
    d.questionFrame = "Shape4";
    d.questionLines = {"Label4(0)"};
    d.hintLines = {"Label5(0)", "Label5(1)", "Label5(2)", "Label5(3)"};
    d.explanationLines = {};
    d.gridCell = [](int r, int i) {
        static const char* rows[] = {"Text3", "Text4", "Text5"};
        return QString("%1(%2)").arg(rows[r]).arg(i);
    };
    d.entry = cellEntry(multipleCells());
    d.generate = [](RandomSource& rng, int mode) { return multipleQuestion(rng, mode); };
    d.hooks.begin = [](DrillScreen& s) {
        if (!s.state().FixedMode) setForeColour(s.control("Label4(1)"), kRandomAnswerBox);
    };
    return d;
}

} // namespace

const UnitDefinition& multipleUnit() {
    static const UnitDefinition u = [] {
        UnitDefinition d = makeMultiple();
        d.layout = multipleLayout;
        return d;
    }();
    return u;
}

} // namespace kap
