#pragma once
// The blocks unit layouts are made of. A unit layout is a short table: the
// blocks it shares with other screens, then the rows of its own.
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <vector>

#include "drill/Layout.h"
#include "drill/UnitDefinition.h"

namespace kap::kit {

// Mode buttons Command16(i) (placeholders hidden), the random button and the
// striped indicator behind the row. randomFirst puts the random button at
// the left.
void modeBar(LayoutTable& t, const UnitDefinition& u, int left, int top, int buttonW, int buttonH, int gap,
             bool randomFirst = false);

// Score grid: row captions Label1(0..2), column headers Label1(3..), the
// unit's grid cells, the panel behind them.
void scoreGrid(LayoutTable& t, const UnitDefinition& u, int left, int top, int captionW, int cellW, int cellH);

// "今回"/"総合" captions over the rating bars, the character picture, the
// banner box with its title, the menu and help pictures, the verdict mark.
void frameParts(LayoutTable& t, const UnitDefinition& u, QRect banner, QRect menuPic, QRect helpPic, QRect verdict);

// Lines of text one under another: names[i] at (left, tops[i]), each w × h
// and styled like `look` (its kind, font, colours, alignment, visibility).
void stack(LayoutTable& t, const QStringList& names, int left, const std::vector<int>& tops, int w, int h,
           const ControlSpec& look);

// The pad keys `prefix`(0..9) with their digit pictures: 1-9 in three
// columns and rows, 0 at `zero`; the point key `prefix`(10) at `point` unless
// its x is negative. Hidden until the first question.
void digitKeys(LayoutTable& t, const QString& prefix, const std::vector<int>& columns, const std::vector<int>& rows,
               QPoint zero, QPoint point, int w, int h);

// A button with a picture of the picture folder and its meaning as caption.
ControlSpec pictureButton(const QString& name, int left, int top, int w, int h, const QString& picture,
                          const QString& meaning);

// The answer panel's four picture buttons, 1572 twips wide: retry
// ("もう一度") and check ("ＯＫ"), hidden until an entry shows them,
// start/next Command1 ("スタート"), and the hint ("ヒント"), hidden until a
// question starts. Top left corners in twips; the heights as each screen
// has them. The names: empty ones are the unit's retry and hint buttons.
struct AnswerPanel {
    QPoint retry, check, start, hint;
    int retryH = 612, checkH = 612, startH = 615, hintH = 615;
    QString retryName, checkName = "Command13", hintName;
};
void answerPanel(LayoutTable& t, const UnitDefinition& u, AnswerPanel p);
void answerPanel(LayoutTable& t, const AnswerPanel& p); // every name given

// The look of a screen answered on the pad with question, hint and
// explanation lines (speed, average, quantities per unit).
struct PadScreenLook {
    double hintPt = 14.25;
    Qt::Alignment hintAlign = Qt::AlignLeft | Qt::AlignVCenter;
    double explanationPt = 20.25;
};
void padScreen(LayoutTable& t, const UnitDefinition& u, const PadScreenLook& look);

// A unit answered on the decimal pad (thousandths check) on that screen,
// every mode button shown up to `shownModes`, random mode drawing them all,
// explanation lines after a right answer, the usual pale grid tints.
UnitDefinition padUnit(int form, std::vector<QString> modeCaptions, int modeButtons,
                       PadScreenLook look, std::function<Question(RandomSource&, int)> generate);

// A unit answered by marking choices on a picture (the nets and cube
// screens): every mode button shown up to the captions' count, random mode
// drawing them all and leaving the colours alone, the narrow drawing unit,
// the banner while the pointer is above 25000, the random button
// Command22(0), no answer box and no explanation, the grid cells
// Text01(3·column + row), and a hint taken before a wrong answer counting as
// a check. The unit adds its lines, entry, generator and layout.
UnitDefinition markUnit(int form, std::vector<QString> modeCaptions);

} // namespace kap::kit
