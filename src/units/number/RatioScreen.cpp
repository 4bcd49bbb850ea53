#include "units/number/RatioScreen.h"

#include "drill/CellEntryWidgets.h"
#include "drill/CellKit.h"
#include "drill/DrillScreen.h"
#include "units/number/RatioGenerator.h"

namespace kap {

namespace {

constexpr Colour kPale = 0x00E0E0E0;

// The sixteen lines of the equal-ratio arrows: the connectors over and under
// the row, then the arrowheads into cells 2, 3, 1 and 0.
struct ArrowLine {
    int x1, y1, x2, y2;
};
const ArrowLine kArrows[16] = {
    {3240, 2520, 3240, 2280}, {3960, 2280, 3240, 2280}, {6120, 2520, 6120, 2280}, {6120, 2280, 5280, 2280},
    {4560, 3600, 4560, 3360}, {5280, 3600, 4560, 3600}, {7440, 3600, 7440, 3360}, {7440, 3600, 6600, 3600},
    {6120, 2520, 6000, 2400}, {7560, 3480, 7440, 3360}, {6120, 2520, 6240, 2400}, {7320, 3480, 7440, 3360},
    {4440, 3480, 4560, 3360}, {3240, 2520, 3360, 2400}, {4680, 3480, 4560, 3360}, {3240, 2520, 3120, 2400},
};

CellSetup ratioCellSetup() {
    CellSetup c;
    c.cells = {"Command4(0)", "Command4(1)", "Command4(2)", "Command4(3)", "Command4(4)"};
    c.hintShowsCells = true; // a hint shows cells of the diagram
    // modes 0, 2, 3: the check shows once both terms hold a value
    c.checkWhenFilled = {{0, 1}};
    c.cellsOf = [](DrillScreen& s) { return ratioCells(s.state().question, s.state().CurrentMode); };
    // the terms of the ratio (of the equal ratios in mode 1), and the answer
    // in its frame with the frame's unit ("答え　　　円": 答え（円）)
    c.partsOf = [](DrillScreen& s) {
        QStringList parts;
        if (s.state().CurrentMode == 1) {
            for (int i = 1; i <= 4; ++i) parts << QString("比の式の%1つめの数").arg(i);
        } else {
            parts << "比の左の数" << "比の右の数" << "" << "";
        }
        QString unit = controlText(s.control("Label3"));
        unit.remove("答え");
        unit = unit.trimmed();
        parts << (unit.isEmpty() ? QString("答え") : "答え（" + unit + "）");
        return parts;
    };
    // modes 1 and 4: after every digit
    c.typed = [](DrillScreen& s, CellEntryWidgets& e, int) {
        const int mode = s.state().CurrentMode;
        if (mode == 1 || mode == 4) s.setShown(e.setup().check, true);
    };
    return c;
}

LayoutTable ratioLayout(const UnitDefinition& u) {
    LayoutTable t;
    cellkit::cellScreen(t, u);
    // three question lines in a taller strip
    for (ControlSpec& c : t) {
        if (c.name == u.questionFrame) c.height = 1230;
        if (c.name == "Label4(0)") c.fontPt = 14.25;
    }
    for (int i = 1; i <= 2; ++i) t << label(QString("Label4(%1)").arg(i), 720, 960 + 360 * i, 9255, 375).pt(14.25).fg(0x00000000).hidden();
    // hint lines, under the diagram and the answer frame
    kit::stack(t, u.hintLines, 600, {3360, 3720, 4080, 4440}, 9375, 360,
               label("", 0, 0, 0, 0).pt(15.75).fg(0x00C0C0C0).bg(0x00707040).hidden());
    // the arrows and the multiplier labels of the equal-ratio hint
    for (int i = 0; i < 16; ++i) {
        const ArrowLine& a = kArrows[i];
        t << lineControl(QString("Line1(%1)").arg(i), a.x1, a.y1, a.x2, a.y2).fg(kPale).thick(2).hidden();
    }
    t << label("Label2(3)", 4080, 2040, 1080, 375).pt(15.75).bolded().fg(kPale).centred().hidden();
    t << label("Label2(4)", 5400, 3360, 1080, 375).pt(15.75).bolded().fg(kPale).centred().hidden();
    // the ratio row: cell : cell = cell : cell
    const int lefts[4] = {2760, 4080, 5640, 6960};
    for (int i = 0; i < 4; ++i) t << cellkit::cell(QString("Command4(%1)").arg(i), lefts[i], 2640, 852, 600, 21.75);
    t << label("Label2(0)", 3600, 2640, 480, 600).pt(26.25).fg(kPale).caption("：").centred().hidden();
    t << label("Label2(2)", 5040, 2640, 600, 600).pt(26.25).fg(kPale).caption("＝").centred().hidden();
    t << label("Label2(1)", 6480, 2640, 480, 600).pt(26.25).fg(kPale).caption("：").centred().hidden();
    // the answer frame with cell 4
    t << label("Label3", 6840, 4080, 3015, 615).pt(24).fg(kPale).bg(0x00606060).boxed().caption("答え　　　円").hidden();
    t << cellkit::cell("Command4(4)", 8040, 4080, 852, 600, 25.5);
    cellkit::cellAnswerArea(t);
    return t;
}

UnitDefinition makeRatio() {
    UnitDefinition d = cellkit::cellUnit(formOf("ratioUnit"), {"基本", "同じ比", "簡単な比１", "簡単な比２", "応用問題", ""});
    d.entry = cellEntry(ratioCellSetup());
    d.hintCountsAsCheck = true;
    d.generate = [](RandomSource& rng, int mode) { return ratioQuestion(rng, mode); };
    return d;
}

} // namespace

const UnitDefinition& ratioUnit() {
    static const UnitDefinition u = [] {
        UnitDefinition d = makeRatio();
        d.layout = ratioLayout;
        return d;
    }();
    return u;
}

} // namespace kap
