#include "units/quantity/WholeAsOneScreen.h"

#include "drill/CellEntryWidgets.h"
#include "drill/CellKit.h"
#include "drill/DrillScreen.h"
#include "units/quantity/WholeAsOneGenerator.h"

namespace kap {

namespace {

constexpr Colour kPale = 0x00E0E0E0;

CellSetup wholeCellSetup() {
    CellSetup c;
    c.cells = {"Command4(0)", "Command4(1)", "Command4(2)"};
    // the fraction once both cells hold a value; the minutes after every digit
    c.checkWhenFilled = {{kWholeDen, kWholeNum}, {kWholeMinutes}};
    c.cellsOf = [](DrillScreen& s) { return wholeAsOneCells(s.state().question, s.state().CurrentMode); };
    c.partsOf = [](DrillScreen&) { return QStringList{"", "", "答え（分）"}; };
    return c;
}

LayoutTable wholeLayout(const UnitDefinition& u) {
    LayoutTable t;
    cellkit::cellScreen(t, u);
    // three question lines in a taller strip
    for (ControlSpec& c : t) {
        if (c.name == u.questionFrame) c.height = 1200;
        if (c.name == "Label4(0)") c.fontPt = 12;
    }
    for (int i = 1; i <= 2; ++i)
        t << label(QString("Label4(%1)").arg(i), 720, 960 + 360 * i, 9255, 375).pt(12).fg(0x00000000).hidden();
    // hint lines: one over the calculation, three under it
    const ControlSpec hintLook = label("", 0, 0, 0, 0).pt(14.25).fg(0x00C0C0C0).bg(0x00707040).hidden();
    // (under the question strip and over the answer panel, touching neither)
    kit::stack(t, {"Label5(0)"}, 4440, {2040}, 5535, 360, hintLook);
    kit::stack(t, {"Label5(1)", "Label5(2)", "Label5(3)"}, 600, {3720, 4080, 4440}, 9375, 360, hintLook);
    // the hint calculation: 1 － 1/K × L, d-n/d ÷ 1/W, 1/A ＋ 1/B
    auto calc = [&](int i, int left, int top, int w) {
        t << label(QString("Label2(%1)").arg(i), left, top, w, 540).pt(26.25).fg(kPale).centred().hidden();
    };
    calc(4, 4200, 2760, 720);
    calc(5, 4920, 2760, 720);
    calc(1, 5760, 2400, 720);
    calc(0, 5760, 3120, 720);
    calc(2, 6720, 2760, 720);
    calc(3, 7440, 2760, 1080);
    calc(7, 7560, 2400, 720);
    calc(6, 7560, 3120, 720);
    t << lineControl("Line1(1)", 5760, 3000, 6480, 3000).fg(kPale).thick(2).hidden();
    t << lineControl("Line1(2)", 7560, 3000, 8280, 3000).fg(kPale).thick(2).hidden();
    // the fraction answer, numerator over denominator
    cellkit::fractionCells(t, {.numerator = "Command4(1)",
                               .denominator = "Command4(0)",
                               .bar = "Line1(0)",
                               .left = 1560,
                               .numeratorTop = 2160,
                               .denominatorTop = 3000,
                               .barLeft = 1560,
                               .barRight = 2400,
                               .barY = 2880,
                               .height = 600,
                               .pt = 21.75});
    // the minutes answer in its frame
    t << label("Label3", 960, 2640, 3015, 615).pt(24).fg(kPale).bg(0x00606060).boxed().caption("答え　　　分").hidden();
    t << cellkit::cell("Command4(2)", 2160, 2640, 852, 600, 21.75);
    // cells of the same row that this screen never shows
    for (int i = 3; i <= 5; ++i) t << cellkit::cell(QString("Command4(%1)").arg(i), 3480 + 960 * (i - 3), 4080, 852, 600, 21.75);
    cellkit::cellAnswerArea(t);
    return t;
}

UnitDefinition makeWholeAsOne() {
    UnitDefinition d = cellkit::cellUnit(formOf("wholeAsOneUnit"), {"１分の量", "□分の量", "残りの量", "じゅんに", "あわせて", ""});
    d.entry = cellEntry(wholeCellSetup());
    d.hintCountsAsCheck = true;
    d.generate = [](RandomSource& rng, int mode) { return wholeAsOneQuestion(rng, mode); };
    return d;
}

} // namespace

const UnitDefinition& wholeAsOneUnit() {
    static const UnitDefinition u = [] {
        UnitDefinition d = makeWholeAsOne();
        d.layout = wholeLayout;
        return d;
    }();
    return u;
}

} // namespace kap
