#pragma once
// Layout blocks of the cell-style screens: the answer cells, a fraction of
// two cells with its bar, the digit keys with their cover, the buttons
// around them, rows of cells of a value table, and the frame these screens
// share (mode bar, question strip, answer panel, score grid, banner).
#include <QString>
#include <QStringList>
#include <vector>

#include "drill/Kit.h"

namespace kap::cellkit {

// One answer cell: a graphical button, grey at rest, its number centred.
ControlSpec cell(const QString& name, int left, int top, int w = 852, int h = 492, double pt = 25.5);

// A fraction of two cells over each other with the bar between them:
// the numerator cell at (left, numeratorTop), the denominator cell at
// (left, denominatorTop), the bar a line from barLeft to barRight at barY,
// width 3. Cells and bar hidden. Written with designated initialisers:
//   fractionCells(t, {.numerator = "Command5(0)", .denominator = "Command5(1)", .bar = "Line2(2)",
//                     .left = 5400, .numeratorTop = 1440, .denominatorTop = 2160,
//                     .barLeft = 5400, .barRight = 6240, .barY = 2040});
struct FractionCells {
    QString numerator, denominator, bar; // control names
    int left = 0;
    int numeratorTop = 0, denominatorTop = 0;
    int barLeft = 0, barRight = 0, barY = 0;
    int width = 852, height = 492; // of each cell
    double pt = 25.5;              // the cells' font
    Colour barColour = 0x00C0C0C0;
};
void fractionCells(LayoutTable& t, const FractionCells& f);

// The ten digit keys `prefix`(0..9) (1 2 3 / 4 5 6 / 7 8 9 in columns and
// rows, 0 at `zero`), hidden until the first question.
void digitKeys(LayoutTable& t, const std::vector<int>& columns, const std::vector<int>& rows, QPoint zero,
               const QString& prefix = "Command3", int w = 732, int h = 612);

// The cover lying over the digit keys (add it after them): a box in the
// panel colour, shown at opening.
void cover(LayoutTable& t, int left, int top, int w = 3492, int h = 2052, const QString& name = "Picture2");

// The answer area of the fraction, multiple, ratio and whole-as-one screens:
// digit keys Command3(0..9), the cover Picture2, retry, check, start/next
// and hint at their usual places. dy lowers the top row by that many twips;
// the bottom row stays where it is, so the area stays inside the rounded
// corners of its panel.
struct CellPanelNames {
    QString retry = "Command8";
    QString check = "Command13";
    QString hint = "Command15";
};
void cellAnswerArea(LayoutTable& t, int dy = 0, const CellPanelNames& names = {});

// Rows of cells of a value table: `prefix`(first + 8·r + c) for row r at
// tops[r], column c at left + c·step, eight columns.
void cellRows(LayoutTable& t, const QString& prefix, int first, const std::vector<int>& tops, int left, int step,
              int w, int h, double pt, Colour back, int columns = 8);

// The frame of a cell screen: mode bar, question strip Shape4 with the
// question text Label4(0), the answer panel Shape1, the score grid and the
// banner, menu and help pictures, verdict mark.
void cellScreen(LayoutTable& t, const UnitDefinition& u);

// A unit answered in cells: the modes whose captions are not empty shown
// (random mode draws them all), the cell screens' buttons (hint Command15,
// retry Command8), no answer box, question lines Label4(0..2), hint lines
// Label5(0..3), no explanation, the grid Text3/Text4/Text5(i), pointer
// thresholds 2800 / 25000, random mode leaving the answer colours alone.
UnitDefinition cellUnit(int form, std::vector<QString> modeCaptions);

} // namespace kap::cellkit
