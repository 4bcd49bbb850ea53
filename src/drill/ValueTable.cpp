/*
 * Lays out and drives the table of values shared by the two table screens. Cells are named
 * prefix(index) with index = 8·row + column, and row labels labelPrefix(row). layout() builds
 * every part hidden. For a read-only table, hide(), blank(), showRows() and fill() then set
 * captions and visibility directly on the DrillScreen, and nameCells() gives each cell an
 * accessible name. valueTableScreen() builds the frame both screens share. valueTableUnit() builds
 * their unit definition, wiring the title over the mode row to the modeBar hook.
 */
#include "drill/ValueTable.h"

#include "drill/Accessible.h"
#include "drill/CellKit.h"
#include "drill/DrillScreen.h"
#include "drill/Surface.h"
#include "drill/Widgets.h"

namespace kap {

// Row by row, so names[i] is cell(i).
QStringList ValueTable::cells() const {
    QStringList names;
    for (int i = 0; i < rows() * kColumns; ++i) names << cell(i);
    return names;
}

void ValueTable::layout(LayoutTable& t) const {
    // Backdrops start hidden in the dark colour; showRows() reveals those whose first row it
    // shows.
    for (const auto& b : look_.backdrops)
        t << shape(b.name, b.place.x(), b.place.y(), b.place.width(), b.place.height()).bg(0x00404040).hidden();
    // A row beyond labelTops gets no label control here.
    for (int r = 0; r < rows() && r < int(look_.labelTops.size()); ++r)
        t << label(rowLabel(r), look_.labelLeft, look_.labelTops[size_t(r)], look_.labelW, look_.labelH)
                 .pt(look_.labelPt)
                 .fg(0x00000000)
                 .bg(0x00C0FFC0)
                 .centred()
                 .hidden();
    // Cells are numbered from 0, matching index().
    cellkit::cellRows(t, look_.prefix, 0, look_.tops, look_.left, look_.step, look_.cellW, look_.cellH, look_.pt,
                      look_.back);
}

void ValueTable::hide(DrillScreen& s) const {
    for (const auto& b : look_.backdrops) s.setShown(b.name, false);
    for (int r = 0; r < rows(); ++r) {
        s.setShown(rowLabel(r), false);
        for (int c = 0; c < kColumns; ++c) s.setShown(cell(r, c), false);
    }
}

void ValueTable::blank(DrillScreen& s, int firstRow, int lastRow) const {
    // Rows past the last one are skipped; firstRow > lastRow blanks nothing.
    for (int r = firstRow; r <= lastRow && r < rows(); ++r)
        for (int c = 0; c < kColumns; ++c) setControlText(s.control(cell(r, c)), QString());
}

void ValueTable::showRows(DrillScreen& s, int firstRow, int lastRow, int columns) const {
    for (const auto& b : look_.backdrops)
        if (b.firstRow >= firstRow && b.firstRow <= lastRow) s.setShown(b.name, true);
    for (int r = firstRow; r <= lastRow && r < rows(); ++r) {
        s.setShown(rowLabel(r), true);
        // With columns = 5, columns 0..4 show and 5..7 hide.
        for (int c = 0; c < kColumns; ++c) s.setShown(cell(r, c), c < columns);
    }
}

void ValueTable::fill(DrillScreen& s, const std::vector<int>& values, int firstRow, int lastRow, int columns) const {
    for (int r = firstRow; r <= lastRow && r < rows(); ++r)
        for (int c = 0; c < columns && c < kColumns; ++c) {
            const size_t i = size_t(index(r, c));
            // A value past the end of `values`, or a negative one, leaves the cell blank; e.g. row
            // 2, column 3 reads values[19].
            const int v = i < values.size() ? values[i] : -1;
            setControlText(s.control(cell(r, c)), v < 0 ? QString() : QString::number(v));
        }
}

void ValueTable::nameCells(DrillScreen& s, bool shownOnly) const {
    for (int r = 0; r < rows(); ++r) {
        const QString label = controlText(s.control(rowLabel(r))).trimmed();
        // A blank label falls back to the row's ordinal, r + 1.
        const QString row = label.isEmpty() ? QString("%1だん目").arg(r + 1) : label;
        for (int c = 0; c < kColumns; ++c) {
            QWidget* w = s.control(cell(r, c));
            if (!w) continue;
            w->setProperty(kAccessiblePart, QString("%1、左から%2番目").arg(row).arg(c + 1));
            // Read-only cells are announced as static text rather than buttons.
            if (shownOnly) w->setProperty(kAccessibleRole, int(QAccessible::StaticText));
        }
    }
}

void valueTableScreen(LayoutTable& t, const UnitDefinition& u, const ValueTableFrame& f) {
    kit::modeBar(t, u, 240, 120, f.modeButtonW, 495, 120);
    // the title lies over the mode row; it shows while the mode buttons are away
    const struct {
        const char* name;
        int off;
        Colour c;
    } titles[] = {{"Label53", 30, 0x00000000}, {"Label52", 15, 0x00FFFFFF}, {"Label51", 0, 0x00008000}};
    // the pointer passes through the title to what lies under it; the two
    // shadows are not read out
    for (const auto& ti : titles) {
        ControlSpec title = label(ti.name, 2490 + ti.off, 120 + ti.off, 7545, 735)
                                .caption("カペロン算数")
                                .pt(24)
                                .bolded()
                                .fg(ti.c)
                                .passThrough()
                                .centred()
                                .hidden();
        // Only the unshifted title is read out; the shadows are decorative.
        t << (ti.off ? title.decorative() : title);
    }
    const QRect& q = f.questionFrame;
    t << shape(u.questionFrame, q.x(), q.y(), q.width(), q.height()).bg(0x00C0C0C0).edge(kRandomColour, 2).hidden();
    const QRect& a = f.answerPanel;
    t << roundShape("Shape1", a.x(), a.y(), a.width(), a.height()).bg(kDesignedColours.panel);

    // the score grid at the lower right, under the box that covers it
    const QRect& b = f.banner;
    const int cellH = 240; // four rows end inside the window
    const int captionW = 615;
    // After a 120 margin either side and the caption column, the rest is shared by the mode
    // buttons; e.g. a banner 7000 wide with 3 buttons gives (7000 − 240 − 615) / 3 = 2048. Without
    // buttons the width is 600, avoiding division by zero.
    const int cellW = u.modeButtons > 0 ? (b.width() - 240 - captionW) / u.modeButtons : 600;
    kit::scoreGrid(t, u, b.x() + 120, b.y() + 60, captionW, cellW, cellH);

    // captions over the two bars, whose centres are at 31600 and 33200 drawing units
    const int nowX = int(31600 * DrawingSurface::kUnitX), allX = int(33200 * DrawingSurface::kUnitX);
    const int barTop = int(10000 * DrawingSurface::kUnitY);
    // Each caption is 540 wide, centred on its bar and standing 390 above the bar's top.
    t << label("Label3", nowX - 270, barTop - 390, 540, 360).caption("今回").pt(10.5).bolded().fg(0x0080C0FF).centred();
    t << label("Label2", allX - 270, barTop - 390, 540, 360).caption("総合").pt(10.5).bolded().fg(0x0080FFFF).centred();
    t << label("Image1", nowX - 270 - 465, int(24000 * DrawingSurface::kUnitY) - 420, 420, 420).centred().decorative();
    t << textBox("Text2", 10560, 1200, 1080, 1092).pt(51).bolded().bg(0x00FFFFFF).fg(kVerdictRight).centred().hidden();
    // Picture1 is added after the score grid: the box that covers it.
    t << box("Picture1", b.x(), b.y(), b.width(), b.height()).bg(kDesignedColours.background);
    // the pictures stand right of the grid; scaled like the rest, so the
    // enlarged window still holds them
    t << image("Image10", f.menuPicture.x(), f.menuPicture.y(), f.menuPicture.width(), f.menuPicture.height())
             .pic("bo_me.gif", "メニュー")
             .caption("");
    t << image("Image11", f.helpPicture.x(), f.helpPicture.y(), f.helpPicture.width(), f.helpPicture.height())
             .pic("bo_tukai.gif", "使い方")
             .caption("");
}

UnitDefinition valueTableUnit(int form, std::vector<QString> modeCaptions) {
    // Starts from the common cell unit; only the names and thresholds of these screens are
    // overridden.
    UnitDefinition d = cellkit::cellUnit(form, std::move(modeCaptions));
    d.modeBarPointerY = 3200;
    d.bannerPointerY = 23000;
    d.randomTint = true;
    d.indicator = "Shape5";
    d.answerBox = "Label5";
    d.questionFrame = "Shape6";
    d.scorePanel = "Shape7";
    d.hintLines = {"Label6(0)", "Label6(1)", "Label6(2)"};
    d.hintCountsAsCheck = true;
    titleOverModeRow(d);
    return d;
}

void titleOverModeRow(UnitDefinition& d) {
    // The inverse of the mode bar: while the buttons show, the three titles hide.
    d.hooks.modeBar = [](DrillScreen& s, bool shown) {
        for (const char* n : {"Label51", "Label52", "Label53"}) s.setShown(n, !shown);
    };
}


} // namespace kap
