#include "units/geometry/PrismScreen.h"

#include <QAbstractButton>

#include "drill/DrillScreen.h"
#include "drill/Kit.h"
#include "units/geometry/PrismGenerator.h"

namespace kap {

namespace {

constexpr Colour kUncovered = 0x00FFC0FF;

QString gridCellOf(int row, int column) { return QString("Text01(%1)").arg(3 * column + row); }

LayoutTable prismLayout(const UnitDefinition& u) {
    LayoutTable t;
    kit::modeBar(t, u, 240, 120, 2100, 495, 120);

    // The question line in its frame; the picture of the solid below it. The
    // frame and the answer panel line up with the dark panel drawn behind a
    // names picture (2400..33080 drawing units across); the frame ends above
    // the picture, which keeps its place and size when the screen is enlarged.
    t << roundShape(u.questionFrame, 720, 690, 9240, 540).bg(0x00C0C0C0).edge(kRandomColour, 2).hidden();
    t << label(u.questionLines[0], 900, 765, 8880, 375).pt(15.75).bolded().fg(0).hidden();
    t << image("Image3", 960, 1560, 1575, 1575).caption("").scaled(ScaleRule::Fixed).hidden();

    // Answer panel: the decimal pad, the answer box, retry and check,
    // start/next and hint; on a names card the uncover button stands there.
    t << roundShape("Shape1", 720, 4800, 9240, 2220).bg(kDesignedColours.panel);
    kit::digitKeys(t, "Command4", {1980, 2820, 3660}, {4920, 5640, 6360}, {1080, 4920}, {1080, 6360}, 732, 612);
    t << label(u.answerBox, 4680, 5640, 1575, 615).pt(24).boxed().centred().bg(0x00FFFFFF).fg(0).hidden();
    kit::answerPanel(t, u, {.retry = {4680, 4920}, .check = {4680, 6360}, .start = {8040, 4920}, .hint = {8040, 6360}});
    t << button("Command3", 2400, 5760, 2655, 975).caption("答えを見る").pt(20.25).bolded().bg(0x0080FF80).hidden();

    // Score grid: only the counting column, moved next to the row captions.
    const int captionW = 840, cellW = 1260;
    kit::scoreGrid(t, u, 240, 7200, captionW, cellW, 285);
    for (ControlSpec& s : t) {
        if (s.name == u.scorePanel) s.width -= (u.modeButtons - 1) * cellW;
        if (s.name == "Label1(4)" || s.name == gridCellOf(0, 1) || s.name == gridCellOf(1, 1) ||
            s.name == gridCellOf(2, 1))
            s.left -= cellW;
    }
    kit::frameParts(t, u, QRect(120, 7140, 6600, 1260), QRect(7080, 7260, 1800, 900), QRect(9120, 7260, 1800, 900),
                    QRect(10560, 1200, 1080, 1092));
    return t;
}

void built(DrillScreen& s) {
    if (QWidget* picture = s.control("Image3")) {
        picture->setCursor(Qt::ArrowCursor); // a picture to look at, not a button
        picture->setAccessibleName("立体の絵");
    }
    if (auto* b = qobject_cast<QAbstractButton*>(s.control("Command3")))
        QObject::connect(b, &QAbstractButton::clicked, &s, [&s] { uncoverPrismAnswer(s); });
}

} // namespace

void uncoverPrismAnswer(DrillScreen& s) {
    if (!s.unscoredQuestion()) return;
    QWidget* answer = s.control("Command3");
    if (!answer || !answer->isVisible()) return;
    setBackColour(answer, kUncovered);
    setControlText(answer, QString::fromStdString(prismNameAnswer(s.state().question.kind)));
    s.setShown("Image3", true);
    s.endUnscored();
}

const UnitDefinition& prismUnit() {
    static const UnitDefinition u = [] {
        UnitDefinition d;
        d.form = formOf("prismUnit");
        d.title = unitTitle(d.form);
        d.modeButtons = 4;
        d.shownModes = {0, 1};
        d.modeCaptions = {"名称", "面・頂点・辺"};
        d.gridColumns = {1};
        d.randomLo = 0;
        d.randomHi = 1;
        d.modeBarPointerY = 3000;
        d.bannerPointerY = 25000;
        d.narrow = true;
        d.randomButton = "Command22(0)";
        d.questionLines = {"Label3"}; // one line; no hint or explanation lines
        d.hintLines = {};
        d.explanationLines = {};
        d.gridCell = gridCellOf;
        d.entryStyle = EntryStyle::Decimal;
        d.explanation = false;
        d.gridTints = {0x00FFFFC0, 0x00FFC0FF, 0x00FFFFFF, 0x00FFFFFF};
        d.unscored = [](int mode) { return mode == 0; };
        d.keyButton = "Command3"; // Enter or Space uncovers a names card
        d.hooks.built = built;
        d.generate = [](RandomSource& rng, int mode) { return prismQuestion(rng, mode); };
        d.layout = prismLayout;
        return d;
    }();
    return u;
}

} // namespace kap
