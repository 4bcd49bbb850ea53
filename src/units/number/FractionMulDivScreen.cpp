#include "units/number/FractionMulDivScreen.h"

#include "drill/CellEntryWidgets.h"
#include "drill/CellKit.h"
#include "drill/DrillScreen.h"
#include "units/number/FractionMulDivGenerator.h"

namespace kap {

namespace {

constexpr int kNum = 0, kDen = 1, kWhole = 2;

ControlEdit showing(const char* name, bool v) {
    ControlEdit e;
    e.name = name;
    e.visible = v;
    return e;
}

// Modes 2 and 3 answer a whole result in the whole-number cell.
bool takesWhole(DrillScreen& s) { return s.state().question.value("mode") >= 2; }

// The cells: numerator, denominator and the whole-number cell. The two
// answer forms hide each other: choosing the whole-number cell puts the
// fraction away, choosing the denominator the whole-number cell.
CellSetup mulDivCells() {
    CellSetup c;
    c.cells = {"Command5(0)", "Command5(1)", "Command5(2)"};
    c.partsOf = [](DrillScreen&) { return QStringList{"", "", "整数の答え"}; };
    c.checkWhenFilled = {{kNum, kDen}, {kWhole}};
    c.onChoose[kWhole] = {showing("Command5(0)", false), showing("Command5(1)", false), showing("Line2(2)", false)};
    c.onChoose[kDen] = {showing("Command5(2)", false), showing("Label5(6)", false)};
    // a digit of the denominator brings the numerator cell
    c.onDigit[kDen] = {showing("Command5(0)", true)};
    c.onRetry = {showing("Command5(1)", true), showing("Line2(2)", true), showing("Command5(0)", false),
                 showing("Command5(2)", false), showing("Label5(6)", false), showing("Label8", false),
                 showing("Label3", false), showing("Label7", false)};
    c.retried = [](DrillScreen& s, CellEntryWidgets& w) {
        if (takesWhole(s)) w.applyEdits(s, {showing("Command5(2)", true), showing("Label5(6)", true)});
    };
    c.cellsOf = [](DrillScreen& s) {
        const Question& q = s.state().question;
        auto at = [&](size_t i) { return i < q.expectedCells.size() ? q.expectedCells[i] : kCellEmpty; };
        // the denominator shows at the start; its first digit brings the
        // numerator. Modes 0 and 1 have no whole-number cell; it takes no part.
        CellSpec whole = CellSpec::expect(at(kWhole));
        if (!takesWhole(s)) whole.noPart().hidden();
        return std::vector<CellSpec>{CellSpec::expect(at(kNum)).hidden(), CellSpec::expect(at(kDen)), whole};
    };
    return c;
}

LayoutTable mulDivLayout(const UnitDefinition& u) {
    LayoutTable t;
    cellkit::cellScreen(t, u);
    // the three hint lines right of the working
    kit::stack(t, u.hintLines, 3840, {3120, 3480, 3840}, 6135, 375,
               label("", 0, 0, 0, 0).pt(15.75).fg(0x00E0E0E0).bg(kMulDivHintBack).hidden());
    auto number = [&](const QString& name, int left, int top, bool bold) {
        t << label(name, left, top, 735, 495).pt(26.25).bolded(bold).fg(kMulDivGrey).centred().hidden();
    };
    auto bar = [&](const QString& name, int x1, int x2, int y) {
        t << lineControl(name, x1, y, x2, y).fg(kMulDivGrey).thick(3).hidden();
    };
    // the problem: first fraction, operator, the second operand as a
    // fraction or as one number, "＝"
    number("Label5(1)", 1560, 1440, true);
    number("Label5(0)", 1560, 2160, true);
    bar("Line2(0)", 1560, 2280, 2040);
    number("Label5(4)", 2520, 1800, false);
    number("Label5(3)", 3480, 1440, false);
    number("Label5(2)", 3480, 2160, false);
    bar("Line2(1)", 3480, 4200, 2040);
    number("Label5(8)", 3480, 1800, true);
    number("Label5(5)", 4440, 1800, false);
    // the answer: a fraction of two cells, or the whole-number cell with its caption
    cellkit::fractionCells(t, {.numerator = "Command5(0)",
                               .denominator = "Command5(1)",
                               .bar = "Line2(2)",
                               .left = 5400,
                               .numeratorTop = 1440,
                               .denominatorTop = 2160,
                               .barLeft = 5400,
                               .barRight = 6240,
                               .barY = 2040});
    t << label("Label5(6)", 6840, 1560, 3255, 495)
             .caption("整数の場合はこちらへ")
             .pt(14.25)
             .fg(kMulDivGrey)
             .aligned(Qt::AlignHCenter | Qt::AlignTop)
             .hidden();
    t << cellkit::cell("Command5(2)", 7800, 1920);
    // the hint's working: a × c over b × d, the divisor turned over
    number("Label5(10)", 1560, 3000, true);
    number("Label5(14)", 2160, 3000, false);
    number("Label5(12)", 2760, 3000, false);
    bar("Line2(3)", 1680, 3480, 3600);
    number("Label5(9)", 1560, 3720, true);
    number("Label5(13)", 2160, 3720, false);
    number("Label5(11)", 2760, 3720, true);
    cellkit::cellAnswerArea(t);
    return t;
}

UnitDefinition makeFractionMulDiv() {
    UnitDefinition d = cellkit::cellUnit(formOf("fractionMulDivUnit"), {"分数×分数", "分数×整数", "約分有かけ算", "わり算", ""});
    d.questionLines = {"Label4(0)"};
    d.hintLines = {"Label8", "Label3", "Label7"};
    d.entry = cellEntry(mulDivCells());
    d.generate = [](RandomSource& rng, int mode) { return mulDivQuestion(rng, mode); };
    // the hint's colours go back to grey at the next question; only the
    // labels a hint coloured are touched
    d.hooks.begin = [](DrillScreen& s) {
        for (const char* name : kMulDivWorkingLabels)
            if (QWidget* w = s.control(name); w && foreColour(w) != kMulDivGrey) setForeColour(w, kMulDivGrey);
    };
    d.layout = mulDivLayout;
    return d;
}

} // namespace

const UnitDefinition& fractionMulDivUnit() {
    static const UnitDefinition u = makeFractionMulDiv();
    return u;
}

} // namespace kap
