#include "units/quantity/ProportionScreen.h"

#include "drill/CellEntryWidgets.h"
#include "drill/CellKit.h"
#include "drill/DrillScreen.h"
#include "drill/ValueTable.h"
#include "drill/Widgets.h"
#include "units/quantity/ProportionGenerator.h"

namespace kap {

namespace {

// The rows of the digit keys and of the buttons beside them, 660 twips
// apart, so the lowest row ends inside the window (8430 twips high inside).
constexpr int kKeyRows[3] = {6480, 7140, 7800};

constexpr int kRow2 = 8; // the first cell of row 2

// Two rows of eight cells; row 1 holds the given values.
const ValueTable& proportionTable() {
    static const ValueTable t([] {
        ValueTableLook l;
        l.tops = {4800, 5400};
        l.left = 3360;
        l.pt = 20.25;
        l.labelLeft = 720;
        l.labelTops = {4800, 5400};
        l.labelH = 495;
        l.labelPt = 15.75;
        l.backdrops = {{"Shape2", QRect(600, 4680, 9495, 1335), 0, 1}};
        return l;
    }());
    return t;
}

// The cells of a question: row 1 given and not clickable; row 2 answered in
// modes 0 and 1 with one value given; in mode 2 both rows given, nothing
// clickable, and the answer box takes the digits.
std::vector<CellSpec> cellsOfQuestion(DrillScreen& s) {
    const Question& q = s.state().question;
    const int mode = s.state().CurrentMode;
    const bool table = q.value("table") == 1;
    const int given = q.value("given", -1);
    auto at = [&](int i) { return i < int(q.expectedCells.size()) ? q.expectedCells[size_t(i)] : kCellEmpty; };
    std::vector<CellSpec> rules;
    for (int i = 0; i < kRow2; ++i)
        rules.push_back(CellSpec::expect(at(i)).asGiven().fixed().painted(CellPaint::Never).restColour(kTableGiven).show(table));
    for (int i = kRow2; i < kProportionAnswer; ++i) {
        CellSpec c = CellSpec::expect(at(i)).show(table);
        if (mode == 2) c.asGiven().fixed().painted(CellPaint::Never).restColour(kTableGiven);
        else if (i == given) c.asGiven();
        rules.push_back(c);
    }
    // the answer box: mode 2 only, keeps its tint
    CellSpec box = CellSpec::expect(at(kProportionAnswer)).fixed().painted(CellPaint::Never);
    box.restColour(backColour(s.control("Label5")));
    rules.push_back(mode == 2 ? box : box.hidden());
    return rules;
}

// Mode 2: every digit goes to the answer box, whatever was clicked.
void begun(DrillScreen& s, CellEntryWidgets& w) {
    proportionTable().nameCells(s, false); // given values are told as text by their rules
    if (s.state().CurrentMode == 2) w.cells().setFixedTarget(kProportionAnswer);
}

void hinted(DrillScreen& s, CellEntryWidgets& w) {
    CellEntry& e = w.cells();
    const Question& q = s.state().question;
    auto y = [&](int column) { return q.expectedCells[size_t(kRow2 + column - 1)]; };
    switch (s.state().CurrentMode) {
    case 0:
        for (int c = 1; c <= 3; ++c) e.setColour(kRow2 + c - 1, kCellRest);
        e.setEntered(kRow2 + 1, y(2));
        e.setEntered(kRow2 + 2, y(3));
        break;
    case 1:
        for (int c = 1; c <= 3; ++c) e.setColour(kRow2 + c - 1, kCellRest);
        e.setEntered(kRow2, y(1));
        e.setEntered(kRow2 + 1, y(2));
        break;
    case 2:
        // the whole table, every cell in the given colour
        for (int i = 0; i < kProportionAnswer; ++i) {
            e.setShown(i, true);
            e.setColour(i, kTableGiven);
        }
        break;
    default: break;
    }
}

CellSetup proportionCells() {
    CellSetup c;
    c.cells = proportionTable().cells();
    c.cells << "Label5";
    c.cover = ""; // the digit keys show only while a cell takes digits
    c.checkWhenFilled = {{8, 9, 10, 11, 12, 13, 14, 15}, {kProportionAnswer}};
    c.cellsOf = cellsOfQuestion;
    c.begun = begun;
    c.hinted = hinted;
    // retry brings the hint button back
    ControlEdit hintButton;
    hintButton.name = "Command15";
    c.onRetry = {hintButton.show()};
    c.chose = [](DrillScreen& s, CellEntryWidgets& w, int cell, bool taken) {
        // mode 2: the table only shows values; a click changes nothing
        if (taken || s.state().CurrentMode == 2 || w.cells().answered()) return;
        if (cell >= 0 && cell < kRow2) {
            // a row-1 cell: no target, the keys go away, row 2 back to rest
            w.cells().release();
            for (int i = kRow2; i < kProportionAnswer; ++i) w.cells().setColour(i, kCellRest);
        }
    };
    return c;
}

LayoutTable proportionLayout(const UnitDefinition& u) {
    LayoutTable t;
    ValueTableFrame f;
    f.questionFrame = QRect(600, 960, 9495, 1455);
    f.answerPanel = QRect(600, 6360, 7440, 2070);
    f.banner = QRect(8145, 7320, 2655, 1455);
    f.menuPicture = QRect(10860, 7260, 1140, 570);
    f.helpPicture = QRect(10860, 7860, 1140, 570);
    f.modeButtonW = 1620;
    valueTableScreen(t, u, f);
    kit::stack(t, u.questionLines, 720, {960, 1320, 1680, 2040}, 9375, 375,
               label("", 0, 0, 0, 0).pt(14.25).fg(0x00000000).hidden());
    kit::stack(t, u.hintLines, 600, {2640, 3000, 3360}, 9495, 375,
               label("", 0, 0, 0, 0).pt(15.75).fg(0x00C0C0C0).bg(0x00707040).hidden());
    proportionTable().layout(t);
    cellkit::digitKeys(t, {1800, 2640, 3480}, {kKeyRows[0], kKeyRows[1], kKeyRows[2]}, QPoint(840, kKeyRows[0]));
    // the buttons keep clear of the panel's rounded lower right corner
    kit::answerPanel(t, u, {.retry = {4440, kKeyRows[0]}, .check = {4440, kKeyRows[2]}, .start = {6120, kKeyRows[0]},
                            .hint = {6120, kKeyRows[2]}, .retryH = 615});
    t << label(u.answerBox, 4440, kKeyRows[1], 1575, 615).pt(29.25).boxed().centred().bg(0x00FFFFFF).fg(0).hidden();
    return t;
}

UnitDefinition makeProportion() {
    UnitDefinition d = valueTableUnit(formOf("proportionUnit"), {"比例の表", "比例の考え方", "比例？"});
    d.gridCaptions = {"表", "考え方", "比例？"};
    d.questionLines = {"Label4(0)", "Label4(1)", "Label4(2)", "Label4(3)"};
    d.entry = cellEntry(proportionCells());
    d.generate = [](RandomSource& rng, int mode) { return proportionQuestion(rng, mode); };
    d.layout = proportionLayout;
    return d;
}

} // namespace

const UnitDefinition& proportionUnit() {
    static const UnitDefinition u = makeProportion();
    return u;
}

} // namespace kap
