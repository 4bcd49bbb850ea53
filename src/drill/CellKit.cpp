/*
 * Builds the cell-style screens by appending ControlSpecs to a LayoutTable, mostly through the
 * shared kit helpers. cellAnswerArea puts the digit keys, their cover and the answer panel in one
 * block, and cellScreen lays out the frame around it. cellUnit fills a UnitDefinition whose
 * control names match the ones these blocks create. Table order counts: the cover is appended
 * after the keys it lies over.
 */
#include "drill/CellKit.h"

#include <algorithm>

namespace kap::cellkit {

ControlSpec cell(const QString& name, int left, int top, int w, int h, double pt) {
    // Every cell starts hidden; the cell entry's sync shows the cells a question uses.
    return button(name, left, top, w, h).pt(pt).bolded().bg(0x00C0C0C0).fg(0x00000000).hidden();
}

void fractionCells(LayoutTable& t, const FractionCells& f) {
    t << cell(f.numerator, f.left, f.numeratorTop, f.width, f.height, f.pt);
    t << cell(f.denominator, f.left, f.denominatorTop, f.width, f.height, f.pt);
    // The bar is a horizontal line (both ends at barY), which is what the cell entry looks for
    // when it names numerator and denominator.
    t << lineControl(f.bar, f.barLeft, f.barY, f.barRight, f.barY).fg(f.barColour).thick(3).hidden();
}

void digitKeys(LayoutTable& t, const std::vector<int>& columns, const std::vector<int>& rows, QPoint zero,
               const QString& prefix, int w, int h) {
    kit::digitKeys(t, prefix, columns, rows, zero, QPoint(-1, -1), w, h);
}

void cover(LayoutTable& t, int left, int top, int w, int h, const QString& name) {
    t << box(name, left, top, w, h).bg(kDesignedColours.panel);
}

void cellAnswerArea(LayoutTable& t, int dy, const CellPanelNames& n) {
    // With dy 0 the key rows sit at 4920, 5640 and 6360; with dy 240 they sit at 5160, 5760 and
    // 6360.
    const int top = 4920 + dy, bottom = 6360;
    digitKeys(t, {3480, 4320, 5160}, {top, (top + bottom) / 2, bottom}, QPoint(2640, top));
    // The cover runs from the top row to one key height (612) below the bottom row; with dy 0 that
    // is 2052, the cover's default height.
    cover(t, 2400, top, 3492, bottom + 612 - top);
    kit::answerPanel(t, {.retry = {6120, top}, .check = {6120, bottom}, .start = {8280, top}, .hint = {8280, bottom},
                         .retryH = 615, .retryName = n.retry, .checkName = n.check, .hintName = n.hint});
}

void cellRows(LayoutTable& t, const QString& prefix, int first, const std::vector<int>& tops, int left, int step,
              int w, int h, double pt, Colour back, int columns) {
    // Names run row by row: with first 0 and 8 columns, row 1 column 2 is prefix(10).
    for (size_t r = 0; r < tops.size(); ++r)
        for (int c = 0; c < columns; ++c)
            t << cell(QString("%1(%2)").arg(prefix).arg(first + int(r) * columns + c), left + c * step, tops[r], w, h, pt)
                     .bg(back);
}

void cellScreen(LayoutTable& t, const UnitDefinition& u) {
    kit::modeBar(t, u, 240, 120, 1380, 495, 120);
    t << shape(u.questionFrame, 600, 840, 9375, 495).bg(0x00C0C0C0).edge(kRandomColour, 2).hidden();
    t << label("Label4(0)", 720, 960, 9255, 375).pt(16.5).fg(0x00000000).hidden();
    t << roundShape("Shape1", 2280, 4800, 7800, 2295).bg(kDesignedColours.panel);
    // the grid's columns share the width the banner box covers
    const int cellW = u.modeButtons > 0 ? std::min(1260, 5520 / u.modeButtons) : 1260;
    kit::scoreGrid(t, u, 240, 7200, 840, cellW, 285);
    kit::frameParts(t, u, QRect(120, 7140, 6600, 1260), QRect(7080, 7260, 1800, 900), QRect(9120, 7260, 1800, 900),
                    QRect(10560, 1200, 1080, 1092));
}

UnitDefinition cellUnit(int form, std::vector<QString> modeCaptions) {
    UnitDefinition d;
    d.form = form;
    d.title = unitTitle(form);
    d.modeButtons = int(modeCaptions.size());
    // An empty caption keeps a mode's button but leaves the mode unshown. With captions {a, "",
    // b}, shownModes is {0, 2} and randomHi is 1.
    for (int i = 0; i < int(modeCaptions.size()); ++i)
        if (!modeCaptions[size_t(i)].isEmpty()) d.shownModes.push_back(i);
    d.gridColumns = d.shownModes;
    d.modeCaptions = std::move(modeCaptions);
    d.randomLo = 0;
    d.randomHi = int(d.shownModes.size()) - 1;
    d.modeBarPointerY = 2800;
    d.bannerPointerY = 25000;
    d.randomTint = false;
    d.gridTints = {0x00FFFFC0, 0x00FFC0FF, 0x00C0FFC0, 0x00FFC0C0, 0x00C0FFFF};
    d.hintButton = "Command15";
    d.retryButton = "Command8";
    d.answerBox = "";
    d.questionFrame = "Shape4";
    d.questionLines = {"Label4(0)", "Label4(1)", "Label4(2)"};
    d.hintLines = {"Label5(0)", "Label5(1)", "Label5(2)", "Label5(3)"};
    d.explanationLines = {};
    // r picks the grid row (0..2) and i the column; for example, (1, 4) gives Text4(4).
    d.gridCell = [](int r, int i) {
        static const char* rows[] = {"Text3", "Text4", "Text5"};
        return QString("%1(%2)").arg(rows[r]).arg(i);
    };
    return d;
}

} // namespace kap::cellkit
