/*
 * Assembles the unit for reducing fractions, finding common denominators and taking reciprocals.
 * reduceCells wires the five Command4 answer cells to the generator's cell specs. reduceLayout
 * places the given fractions, signs, hint factors, arrows and answer cells. makeReduce joins these
 * with the generator, one grid tint per mode and a start hook. reduceUnit builds the result once
 * and attaches the layout, so every caller shares one definition.
 */
#include "units/number/ReduceScreen.h"

#include "drill/CellEntryWidgets.h"
#include "drill/CellKit.h"
#include "drill/DrillScreen.h"
#include "units/number/ReduceGenerator.h"

namespace kap {

namespace {

// Colours of the fraction bars and signs (kWhite) and of the hint factors and arrows (kFactor).
constexpr Colour kWhite = 0x00FFFFFF;
constexpr Colour kFactor = 0x0080FFFF;

CellSetup reduceCells() {
    CellSetup c;
    // Cells are named in index order, so cell i is Command4(i) and lines up with the positions of
    // the generator's expectedCells.
    for (int i = 0; i < kReduceCells; ++i) c.cells << QString("Command4(%1)").arg(i);
    // no groups: every digit shows the check button with the retry button
    c.cellsOf = [](DrillScreen& s) { return reduceCellSpecs(s.state().question); };
    // One part name per cell; only index 4, the whole-number cell (kWholeCell), carries a name.
    c.partsOf = [](DrillScreen&) { return QStringList{"", "", "", "", "整数の答え"}; };
    return c;
}

LayoutTable reduceLayout(const UnitDefinition& u) {
    LayoutTable t;
    cellkit::cellScreen(t, u);
    kit::stack(t, u.hintLines, 600, {1440, 1800}, 9375, 375,
               label("", 0, 0, 0, 0).pt(15.75).fg(0x00E0E0E0).bg(0x00606040).hidden());
    // the given fractions, their signs and the answer fractions
    auto number = [&](const QString& name, int left, int top) {
        // Given numbers start in the mode 0 colour; the question's edits recolour them for the
        // drawn mode.
        t << label(name, left, top, 855, 615).pt(26.25).fg(reduceNumberColour(0)).centred().hidden();
    };
    auto bar = [&](const QString& name, int x1, int x2) {
        t << lineControl(name, x1, 3360, x2, 3360).fg(kWhite).thick(3).hidden();
    };
    auto sign = [&](const QString& name, int left) {
        t << label(name, left, 3120, 615, 615).pt(26.25).fg(kWhite).hidden();
    };
    // Each given fraction stacks its numerator (top 2640) over its denominator (top 3480), with a
    // bar at y 3360 between them and its sign to the right.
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
    // Factors sit above (top 2520) and below (top 3960) each given fraction, and the arrows sit at
    // the numerator and denominator rows between the given and answer fractions.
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
    auto answerFraction = [&](const QString& num, const QString& den, const QString& bar, int left, int barLeft) {
        cellkit::fractionCells(t, {.numerator = num,
                                   .denominator = den,
                                   .bar = bar,
                                   .left = left,
                                   .numeratorTop = 2640,
                                   .denominatorTop = 3480,
                                   .barLeft = barLeft,
                                   .barRight = barLeft + 1080,
                                   .barY = 3360,
                                   .height = 600,
                                   .barColour = kWhite});
    };
    // Numerator Command4(1) sits over denominator Command4(0), and Command4(3) over Command4(2),
    // following the generator's cell order.
    answerFraction("Command4(1)", "Command4(0)", "Line1(1)", 3840, 3720);
    answerFraction("Command4(3)", "Command4(2)", "Line1(3)", 7800, 7680);
    t << cellkit::cell("Command4(4)", 8880, 3000, 852, 600);
    cellkit::cellAnswerArea(t, 120);
    return t;
}

UnitDefinition makeReduce() {
    UnitDefinition d = cellkit::cellUnit(formOf("reduceUnit"), {"約分", "通分", "逆数"});
    // the given numbers take the random tint (hooks.begin); the grid their colours
    d.gridTints.clear();
    for (int m = 0; m < kReduceModes; ++m) d.gridTints.push_back(reduceNumberColour(m));
    d.questionLines = {"Label4(0)"};
    d.hintLines = {"Label4(1)", "Label4(8)"};
    d.entry = cellEntry(reduceCells());
    d.generate = [](RandomSource& rng, int mode) { return reduceQuestion(rng, mode); };
    d.hooks.begin = [](DrillScreen& s) {
        // Only in random mode (modeFixed false) do the four given digits take kRandomAnswerBox
        // instead of a mode colour.
        if (!s.state().modeFixed)
            for (const char* n : {"Label4(2)", "Label4(3)", "Label4(4)", "Label4(5)"})
                setForeColour(s.control(n), kRandomAnswerBox);
    };
    return d;
}

} // namespace

const UnitDefinition& reduceUnit() {
    static const UnitDefinition u = [] {
        // The definition is built on the first call, and the layout is attached to that static
        // copy.
        UnitDefinition d = makeReduce();
        d.layout = reduceLayout;
        return d;
    }();
    return u;
}

} // namespace kap
