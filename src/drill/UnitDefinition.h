#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/Question.h"
#include "core/Random.h"
#include "drill/Layout.h"

namespace kap {

enum class EntryStyle { Decimal, Digits };
enum class CompareStyle { ThousandthsText, Numeric, Integer };

// One unit screen as data: its layout table, its modes and its generator.
// The drill framework does everything else.
struct UnitDefinition {
    int form = 0;             // screen number, also the help topic
    QString title;            // window caption
    int modeButtons = 0;      // mode buttons including placeholders
    std::vector<int> shownModes;
    std::vector<QString> modeCaptions;
    int randomLo = 0, randomHi = 0;
    std::vector<int> randomMap; // drawn mode -> mode used (empty: the same)
    double T = 3500, B = 23000; // pointer thresholds in drawing units
    bool narrow = false;        // smaller horizontal drawing unit
    EntryStyle entry = EntryStyle::Decimal;
    CompareStyle compare = CompareStyle::ThousandthsText;
    bool explanation = false;   // explanation lines after a right answer
    bool randomTint = true;     // random mode tints the answer box
    std::vector<Colour> gridTints; // pale tint of each mode column

    QString indicator = "Shape3";
    QString randomButton = "Command22";
    QString gridAttempts = "Text6", gridCorrects = "Text7", gridPercent = "Text8";
    QString hintButton = "Command10", retryButton = "Command14";
    QStringList questionLines = {"Label3", "Label6", "Label7"};
    QStringList hintLines = {"Text1(0)", "Text1(1)", "Text1(2)"};
    QStringList explanationLines = {"Text3", "Text9"};

    std::function<LayoutTable()> layout;
    std::function<Question(RandomSource&, int mode)> generate;
};

// Pieces shared by the unit layout tables.
namespace common {
// Mode buttons Command16(i), the random button and the striped indicator.
void modeBar(LayoutTable& t, const UnitDefinition& u, int left, int top, int buttonW, int buttonH, int gap);
// The decimal pad Command4(0..10): digits 1-9 in three columns and rows, 0 and the point.
void decimalPad(LayoutTable& t, const std::vector<int>& columns, const std::vector<int>& rows, QPoint zero,
                QPoint point, int w, int h);
// Score grid: row captions Label1(0..2), column headers Label1(3..), cells, panel Shape2.
void scoreGrid(LayoutTable& t, const UnitDefinition& u, int left, int top, int captionW, int cellW, int cellH);
// "今回"/"総合" captions, the character picture, the banner box with its
// title, the menu and help pictures, the verdict mark.
void frameParts(LayoutTable& t, const UnitDefinition& u, QRect banner, QRect menuPic, QRect helpPic, QRect verdict);
} // namespace common

} // namespace kap
