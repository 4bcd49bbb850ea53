/*
 * Builds the multiples-and-divisors drill unit from shared cell-entry pieces: six answer cells
 * Command4(0..5), a layout table, and a definition that hands question generation to
 * multipleQuestion and cell rules to multipleCellSpecs. The drill screen calls cellsOf and partsOf
 * with its current question, so both recompute from that question each time and keep no state
 * here. multipleUnit builds the definition once, in a function-local static, and attaches the
 * layout last.
 */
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
    // one answer, or the answers in order
    c.partsOf = [](DrillScreen& s) {
        const std::vector<CellSpec> cells = multipleCellSpecs(s.state().question);
        // Every cell gets a part name, hidden ones too; the shown count only picks the wording.
        // With three cells shown, the first name is "1つめの答え"; with one shown, every name is "答え".
        int shown = 0;
        for (const CellSpec& c : cells) shown += c.shown ? 1 : 0;
        QStringList parts;
        for (int i = 0; i < int(cells.size()); ++i) parts << (shown > 1 ? QString("%1つめの答え").arg(i + 1) : QString("答え"));
        return parts;
    };
    return c;
}

LayoutTable multipleLayout(const UnitDefinition& u) {
    LayoutTable t;
    cellkit::cellScreen(t, u);
    // the answer caption, tinted by the mode
    t << label("Label4(1)", 600, 1560, 9255, 495).pt(18).fg(multipleCaptionColour(0)).hidden();
    // The cells step 1080 units from 2160, so cell 5 starts at 7560.
    for (int i = 0; i < kMultipleCells; ++i)
        t << cellkit::cell(QString("Command4(%1)").arg(i), 2160 + 1080 * i, 2280, 852, 600);
    kit::stack(t, u.hintLines, 600, {3360, 3720, 4080, 4440}, 9375, 360,
               label("", 0, 0, 0, 0).pt(15.75).fg(0x00C0C0C0).bg(0x00707040).hidden());
    cellkit::cellAnswerArea(t);
    return t;
}

UnitDefinition makeMultiple() {
    UnitDefinition d = cellkit::cellUnit(formOf("multipleUnit"), {"倍数", "公倍数", "最小公倍数", "約数", "公約数", "最大公約数"});
    // the caption's text takes the random tint (hooks.begin); the grid the caption colours
    d.gridTints.clear();
    for (int m = 0; m < kMultipleModes; ++m) d.gridTints.push_back(multipleCaptionColour(m));
    d.questionLines = {"Label4(0)"};
    d.entry = cellEntry(multipleCells());
    d.generate = [](RandomSource& rng, int mode) { return multipleQuestion(rng, mode); };
    d.hooks.begin = [](DrillScreen& s) {
        if (!s.state().modeFixed) setForeColour(s.control("Label4(1)"), kRandomAnswerBox);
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
