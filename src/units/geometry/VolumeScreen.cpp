#include "units/geometry/VolumeScreen.h"

#include "drill/DrillScreen.h"
#include "drill/Kit.h"
#include "drill/Widgets.h"
#include "units/geometry/VolumeGenerator.h"

#include <QWidget>

namespace kap {

namespace {

// The answer labels: the number, the unit word at its right, the superscript.
const QStringList kAnswerLabels = {"Label4", "Label10", "Label8"};
const QStringList kHintLines = {"Label6", "Label7"};

LayoutTable volumeLayout(const UnitDefinition& u) {
    LayoutTable t;
    kit::modeBar(t, u, 240, 120, 1380, 495, 120);
    // the question line stands above the solid, over the empty top of its area
    t << roundShape(u.questionFrame, 240, 780, 10200, 540).bg(0x00C0C0C0).edge(kRandomColour, 2).hidden();
    t << label("Label3", 360, 855, 10000, 390).pt(12).bolded().fg(0).hidden();
    // the hint lines stand under the solid, inside its area
    kit::stack(t, kHintLines, 840, {4440, 4830}, 8400, 375,
               label("", 0, 0, 0, 0).pt(15.75).fg(0x00C0C0C0).bg(0x00707040).aligned(Qt::AlignLeft | Qt::AlignVCenter).hidden());

    t << roundShape("Shape1", 240, 5280, 9855, 1800).bg(kDesignedColours.panel);
    // the pad in two rows: 1-5, then 6-9, 0 and the point
    static const char* kDigitMeaning[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    auto key = [&](int i, int slot, int row) {
        const QString pic = i == 10 ? QString("ten.gif") : QString("%1%1.gif").arg(i);
        // the point read as its name, not as a bare dot
        const QString meaning = i == 10 ? QString("小数点") : QString::fromUtf8(kDigitMeaning[i]);
        t << button(QString("Command4(%1)").arg(i), 360 + 780 * slot, row == 0 ? 5400 : 6090, 732, 612)
                 .caption(i == 10 ? QString("．") : QString::fromUtf8(kDigitMeaning[i]))
                 .pic(pic, meaning)
                 .pt(18)
                 .bolded()
                 .bg(0x00FFFFFF)
                 .hidden();
    };
    for (int d = 1; d <= 5; ++d) key(d, d - 1, 0);
    for (int d = 6; d <= 9; ++d) key(d, d - 6, 1);
    key(0, 4, 1);
    key(10, 5, 1);

    t << label(u.answerBox, 5160, 5400, 1800, 615).pt(24).centred().bg(0x00FFFFFF).fg(0).hidden();
    t << label("Label10", 6960, 5400, 600, 615).caption("cm").pt(20.25).aligned(Qt::AlignRight | Qt::AlignVCenter)
             .bg(0x00FFFFFF).fg(0).hidden();
    t << label("Label8", 7560, 5400, 315, 615).caption("２").pt(12).aligned(Qt::AlignLeft | Qt::AlignTop)
             .bg(0x00FFFFFF).fg(0).hidden();
    kit::answerPanel(t, u, {.retry = {6840, 6090}, .check = {5160, 6090}, .start = {8400, 5400}, .hint = {8400, 6090}});

    kit::scoreGrid(t, u, 240, 7200, 840, 1260, 285);
    kit::frameParts(t, u, QRect(120, 7140, 6600, 1260), QRect(7080, 7260, 1800, 900), QRect(9120, 7260, 1800, 900),
                    QRect(10560, 1200, 1080, 1092));
    return t;
}

// The figure in words, with the numbers and unit words of its marks: the
// solid ("たて 6cm、横 8cm、高さ 5cm の直方体"), the volume line, the list of
// units to choose from.
QString figureInWords(DrillScreen& s) {
    const Question& q = s.state().question;
    const int mode = s.state().CurrentMode;
    auto n = [&](const char* v) { return QString::number(q.value(v, 0)); };
    QString unit = q.value("u", 0) == 2 ? "m" : "cm";
    if (mode == 0) unit = q.kind == 1 ? "ｍ" : "ｃｍ";
    auto len = [&](const char* v, int asked) { return (mode == 3 && q.kind == asked ? QString("?") : n(v)) + unit; };
    QStringList parts;
    if (mode == 2) {
        parts << QString("左が高い立体、たて %1、上の横 %2、下の横 %3、左の高さ %4、右の高さ %5")
                     .arg(len("b", 0), len("a", 0), QString::number(q.value("a", 0) + q.value("d", 0)) + unit,
                          len("c", 0), len("h", 0));
    } else if (mode == 1 || mode == 3 || (mode == 0 && (q.kind == 1 || q.kind == 2))) {
        parts << QString("たて %1、横 %2、高さ %3 の直方体").arg(len("b", 2), len("a", 3), len("c", 1));
    }
    if (mode == 3) parts << QString("体積 %1%2³").arg(n("V"), unit);
    if (mode == 0) parts << "１ ｍ、２ ｍ²、３ ｍ³、４ cｍ、５ cｍ²、６ cｍ³";
    return parts.join("。");
}

// The unit word and the superscript take the answer box's tint: the mode's,
// or the random one.
void begin(DrillScreen& s) {
    const Colour tint = backColour(s.control(s.def().answerBox));
    for (const QString& n : kAnswerLabels) setBackColour(s.control(n), tint);
    // for a screen reader: the figure's numbers, as its marks show them
    if (QWidget* line = s.control("Label3")) line->setAccessibleDescription(figureInWords(s));
}

// A wrong answer also takes the retry button away and empties the box.
void wrong(DrillScreen& s) {
    s.setShown(s.def().retryButton, false);
    setControlText(s.control(s.def().answerBox), "");
}

// Retry draws the solid again, which also takes away the hint's pink lines,
// and hides the hint lines.
void retry(DrillScreen& s) {
    if (s.state().CurrentMode >= 1) s.redraw();
    for (const QString& n : kHintLines) s.setShown(n, false);
}

} // namespace

const UnitDefinition& volumeUnit() {
    static const UnitDefinition u = [] {
        UnitDefinition d;
        d.form = formOf("volumeUnit");
        d.title = unitTitle(d.form);
        d.modeButtons = 4;
        d.shownModes = {0, 1, 2, 3};
        d.modeCaptions = {"単位", "基本", "応用１", "応用２"};
        d.randomLo = 0;
        d.randomHi = 3;
        d.modeBarPointerY = 3000;
        d.bannerPointerY = 25000;
        d.narrow = true;
        d.entryStyle = EntryStyle::Decimal;
        d.explanation = false;
        d.randomTint = true;
        d.gridTints = {kVolumeTints[0], kVolumeTints[1], kVolumeTints[2], kVolumeTints[3]};
        d.randomButton = "Command22(0)";
        d.questionLines = {"Label3"};
        d.hintLines = kHintLines;
        d.explanationLines = {};
        d.gridCell = [](int row, int column) { return QString("Text01(%1)").arg(3 * column + row); };
        d.hooks.begin = begin;
        d.hooks.wrong = wrong;
        d.hooks.retry = retry;
        d.generate = [](RandomSource& rng, int mode) { return volumeQuestion(rng, mode); };
        d.layout = volumeLayout;
        return d;
    }();
    return u;
}

} // namespace kap
