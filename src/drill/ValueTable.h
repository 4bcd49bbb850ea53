#pragma once
// The table of values of the proportion and tables-of-change screens: rows
// of eight cells (graphical buttons of the answer cells) with a row label
// each and dark backdrops behind the rows, and the frame these two screens
// share (the title over the mode row while a question is open, the box that
// covers the score grid at the lower right).
//
// The proportion screen takes its table as answer cells (CellEntryWidgets,
// cell index = 8·row + column); the tables-of-change screen shows its
// larger table read-only through the display helpers below.
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/Colour.h"
#include "drill/Kit.h"

namespace kap {

class DrillScreen;

struct ValueTableLook {
    std::vector<int> tops;   // of each row, in twips
    int left = 0;            // of column 1
    int step = 840;          // from one column to the next
    int cellW = 732, cellH = 492;
    double pt = 20.25;
    Colour back = 0x00C0C0C0; // the cells' colour in the layout
    int labelLeft = 0;
    std::vector<int> labelTops;
    int labelW = 2535, labelH = 495;
    double labelPt = 15.75;
    struct Backdrop {
        QString name;
        QRect place;
        int firstRow, lastRow; // the rows it stands behind
    };
    std::vector<Backdrop> backdrops;
    QString prefix = "Command4";
    QString labelPrefix = "Label7";
};

class ValueTable {
public:
    static constexpr int kColumns = 8;

    explicit ValueTable(ValueTableLook look) : look_(std::move(look)) {}

    int rows() const { return int(look_.tops.size()); }
    static int index(int row, int column) { return row * kColumns + column; }
    QString cell(int row, int column) const { return cell(index(row, column)); }
    QString cell(int index) const { return QString("%1(%2)").arg(look_.prefix).arg(index); }
    // Every cell, in index order.
    QStringList cells() const;
    QString rowLabel(int row) const { return QString("%1(%2)").arg(look_.labelPrefix).arg(row); }
    const ValueTableLook& look() const { return look_; }

    // The backdrops, the row labels and the cells, all hidden.
    void layout(LayoutTable& t) const;

    // ---- the read-only table: captions and visibility set directly
    // Everything hidden, the captions of rows first..last blanked.
    void hide(DrillScreen& s) const;
    void blank(DrillScreen& s, int firstRow, int lastRow) const;
    // Rows first..last with their labels and backdrops shown, the columns
    // from `columns` on hidden.
    void showRows(DrillScreen& s, int firstRow, int lastRow, int columns = kColumns) const;
    // The captions of rows first..last, columns 0..columns-1, from the values
    // of the whole table (8·row + column; -1 blank).
    void fill(DrillScreen& s, const std::vector<int>& values, int firstRow, int lastRow, int columns = kColumns) const;

    // For a screen reader: each cell named by its row label and column
    // ("時間（分）、左から3番目"; a row without a label by its row), from
    // the row labels the question shows; with `shownOnly`, every cell is
    // text rather than a button.
    void nameCells(DrillScreen& s, bool shownOnly) const;

private:
    ValueTableLook look_;
};

// The frame of the two table screens: the mode bar with its indicator, the
// title "カペロン算数" over the mode row (shown while the mode buttons are
// hidden), the question frame, the answer panel Shape1, the score grid with
// the box Picture1 over it, the captions of the rating bars, the verdict
// mark, the menu and help pictures.
struct ValueTableFrame {
    QRect questionFrame;
    QRect answerPanel;
    QRect banner;      // Picture1, over the score grid
    QRect menuPicture, helpPicture;
    int modeButtonW = 1380; // the mode buttons and the random button
};
void valueTableScreen(LayoutTable& t, const UnitDefinition& u, const ValueTableFrame& f);

// The title over the mode row follows the mode bar: shown when the mode
// buttons hide, hidden when they show (the unit's modeBar hook).
void titleOverModeRow(UnitDefinition& d);

// A unit of the value-table screens: a cell unit with three modes, the
// indicator Shape5, the answer box Label5, the question frame Shape6, the
// score panel Shape7, hint lines Label6(0..2), pointer thresholds 3200 /
// 23000, random mode tinting the answer box, the title over the mode row.
UnitDefinition valueTableUnit(int form, std::vector<QString> modeCaptions);


} // namespace kap
