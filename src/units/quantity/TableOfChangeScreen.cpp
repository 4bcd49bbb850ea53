#include "units/quantity/TableOfChangeScreen.h"

#include "drill/CellEntryWidgets.h"
#include "drill/CellKit.h"
#include "drill/DrillScreen.h"
#include "drill/ValueTable.h"
#include "drill/Widgets.h"
#include "units/quantity/TableOfChangeGenerator.h"

namespace kap {

namespace {

// The rows of the digit keys and of the buttons beside them, 660 twips
// apart, so the lowest row ends inside the window (8430 twips high inside).
constexpr int kKeyRows[3] = {6480, 7140, 7800};

// Four rows of eight cells, only ever shown: the hint and the worked
// solution fill them.
const ValueTable& changeTable() {
    static const ValueTable t([] {
        ValueTableLook l;
        l.tops = {3960, 4560, 5160, 5760};
        l.left = 3240;
        l.pt = 14.25;
        l.back = 0x00C0FFC0;
        l.labelLeft = 600;
        l.labelTops = {4080, 4680, 5280, 5880};
        l.labelH = 255;
        l.labelPt = 12;
        l.backdrops = {{"Shape2", QRect(480, 3840, 9495, 615), 0, 0}, {"Shape3", QRect(480, 4455, 9495, 1905), 1, 3}};
        return l;
    }());
    return t;
}

const std::vector<int>& values(DrillScreen& s) { return s.state().question.expectedCells; }

// The one answer: the box Label5 takes every digit without a click.
CellSetup changeCells() {
    CellSetup c;
    c.cells = {"Label5"};
    c.cover = "";
    c.fixedTarget = 0;
    c.cellsOf = [](DrillScreen& s) {
        const std::vector<int>& v = values(s);
        const int answer = v.size() > size_t(kChangeAnswer) ? v[kChangeAnswer] : kCellEmpty;
        return std::vector<CellSpec>{
            CellSpec::expect(answer).fixed().painted(CellPaint::Never).restColour(backColour(s.control("Label5")))};
    };
    c.checked = [](DrillScreen& s, CellEntryWidgets& w, bool right) {
        if (right) return;
        // a wrong answer: retry goes, the box empties, the next digit starts anew
        s.setShown(w.setup().retry, false);
        w.cells().retry();
        w.sync(s);
        // in mode 0 rows 2 and 3 take their values (seen when the table shows)
        if (s.state().CurrentMode == 0) changeTable().fill(s, values(s), 1, 2);
    };
    return c;
}

void begin(DrillScreen& s) {
    const ValueTable& t = changeTable();
    t.hide(s);
    t.blank(s, 1, 3);
    t.fill(s, values(s), 0, 0);
    t.nameCells(s, true);
}

void hint(DrillScreen& s) {
    const ValueTable& t = changeTable();
    const Question& q = s.state().question;
    if (s.state().CurrentMode == 0) {
        // the table is the hint: all of it, the first three columns filled
        for (const QString& n : s.def().hintLines) s.setShown(n, false);
        t.showRows(s, 0, 3);
        t.fill(s, values(s), 1, 3, 3);
        return;
    }
    const int columns = q.value("hintColumns", 8);
    t.fill(s, values(s), 1, 3, columns);
    if (q.value("row1", 1) == 1) t.showRows(s, 0, 3, columns);
    else t.showRows(s, 1, 3, columns);
}

void right(DrillScreen& s) {
    if (s.state().CurrentMode != 0) return;
    // the worked solution up to the answer's column
    const ValueTable& t = changeTable();
    const int T = s.state().question.value("T", 8);
    t.fill(s, values(s), 1, 3, T);
    t.showRows(s, 0, 3, T);
}

LayoutTable changeLayout(const UnitDefinition& u) {
    LayoutTable t;
    ValueTableFrame f;
    f.questionFrame = QRect(480, 960, 9495, 1455);
    f.answerPanel = QRect(480, 6360, 7500, 2070);
    f.banner = QRect(8025, 7320, 2655, 1455);
    f.menuPicture = QRect(10860, 7260, 1140, 570);
    f.helpPicture = QRect(10860, 7860, 1140, 570);
    f.modeButtonW = 2520;
    valueTableScreen(t, u, f);
    kit::stack(t, u.questionLines.mid(0, 4), 600, {960, 1320, 1680, 2040}, 9372, 372,
               label("", 0, 0, 0, 0).pt(14.25).fg(0x00000000).hidden());
    kit::stack(t, u.hintLines, 480, {2520, 2880, 3240}, 9495, 375,
               label("", 0, 0, 0, 0).pt(15.75).fg(0x00C0C0C0).bg(0x00707040).hidden());
    changeTable().layout(t);
    cellkit::digitKeys(t, {1680, 2520, 3360}, {kKeyRows[0], kKeyRows[1], kKeyRows[2]}, QPoint(720, kKeyRows[0]));
    // the buttons keep clear of the panel's rounded lower right corner
    kit::answerPanel(t, u, {.retry = {4290, kKeyRows[0]}, .check = {4290, kKeyRows[2]}, .start = {6000, kKeyRows[0]},
                            .hint = {6000, kKeyRows[2]}, .retryH = 615});
    // the answer frame with its caption, the answer box inside it
    t << label("Label4(4)", 4290, kKeyRows[1], 3375, 615).pt(22.5).boxed().bg(0x00C0C000).fg(0).hidden();
    t << label(u.answerBox, 5370, kKeyRows[1], 1575, 615).pt(29.25).boxed().centred().bg(0x00FFFFFF).fg(0).hidden();
    return t;
}

UnitDefinition makeTableOfChange() {
    UnitDefinition d = valueTableUnit(formOf("tableOfChangeUnit"), {"表作り", "変わり方のきまり　１", "変わり方のきまり　２"});
    d.gridCaptions = {"表作り", "１", "２"};
    d.randomLo = 1; // random mode never draws "表作り"
    d.questionLines = {"Label4(0)", "Label4(1)", "Label4(2)", "Label4(3)", "Label4(4)"};
    d.entry = cellEntry(changeCells());
    d.hooks.begin = begin;
    d.hooks.hint = hint;
    d.hooks.right = right;
    d.generate = [](RandomSource& rng, int mode) { return tableOfChangeQuestion(rng, mode); };
    d.layout = changeLayout;
    return d;
}

} // namespace

const UnitDefinition& tableOfChangeUnit() {
    static const UnitDefinition u = makeTableOfChange();
    return u;
}

} // namespace kap
