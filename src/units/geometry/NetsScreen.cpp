#include "units/geometry/NetsScreen.h"

#include "drill/DrillScreen.h"
#include "drill/Kit.h"
#include "drill/MarkEntry.h"
#include "drill/Widgets.h"
#include "units/geometry/NetsGenerator.h"

namespace kap {

namespace {

constexpr int kCellSize = 1092;
constexpr int kCellLefts[5] = {2760, 3840, 4920, 6000, 7080};
constexpr int kCellTops[3] = {1800, 2880, 3960};
constexpr Colour kParallelColour = 0x00FFFF80, kPerpendicularColour = 0x00FF80FF;

QString cell(int i) { return QString::fromStdString(nets::cellName(i)); }

// A square by its place in the grid, as a screen reader reads it.
QString placeOf(int i) {
    const nets::CellPlace p = nets::placeOfCell(i);
    return QString("上から%1だん目、左から%2番目の正方形").arg(p.row + 1).arg(p.column + 1);
}

LayoutTable netsLayout(const UnitDefinition& u) {
    LayoutTable t;
    // the mode bar in two rows, the random button two rows high at the
    // left, the striped indicator behind both rows
    constexpr int kTop = 120, kBottomRow = 603, kButtonW = 2535, kButtonH = 372;
    t << shape(u.indicator, 360, kTop - 60, 7680 + kButtonW - 360 + 120, 855 + 120)
             .bg(kRandomColour)
             .filled(Fill::Stripes);
    constexpr int kLefts[3] = {2400, 5040, 7680};
    for (int i = 0; i < 6; ++i)
        t << button(QString("Command16(%1)").arg(i), kLefts[i % 3], i < 3 ? kTop : kBottomRow, kButtonW, kButtonH)
                 .caption(u.modeCaptions[size_t(i)])
                 .pt(12)
                 .bolded()
                 .bg(kGrey);
    t << button(u.randomButton, 480, kTop, 1815, 855).caption("ランダム").pt(12).bolded().bg(kRandomColour);

    // the question line in its frame
    t << roundShape(u.questionFrame, 480, 1230, 9600, 480).bg(0x00C0C0C0).edge(kRandomColour, 2).hidden();
    t << label("Label12", 600, 1290, 9360, 375).pt(15.75).fg(0).hidden();

    // the fifteen squares of the grid
    for (int i = 0; i < nets::kCellCount; ++i) {
        const nets::CellPlace p = nets::placeOfCell(i);
        t << clickLabel(cell(i), kCellLefts[p.column], kCellTops[p.row], kCellSize, kCellSize)
                 .bg(nets::kFaceColour)
                 .boxed()
                 .hidden();
    }
    // the hint line under the net
    t << label("Label3", 480, 5160, 9600, 435).pt(18).centred().bg(0x00707040).fg(0x00E0E0E0).hidden();

    // the answer panel: check, retry, start/next, hint
    t << roundShape("Shape1", 240, 5700, 9855, 1260).bg(kDesignedColours.panel);
    kit::answerPanel(t, u, {.retry = {2400, 6024}, .check = {600, 6024}, .start = {6240, 6024}, .hint = {8040, 6024},
                            .startH = 612, .hintH = 612});

    kit::scoreGrid(t, u, 240, 7200, 840, 900, 285);
    kit::frameParts(t, u, QRect(120, 7140, 6600, 1260), QRect(7080, 7260, 1800, 900), QRect(9120, 7260, 1800, 900),
                    QRect(10560, 1200, 1080, 1092));
    return t;
}

MarkSetup netsMarks() {
    MarkSetup m;
    MarkGroup squares;
    for (int i = 0; i < nets::kCellCount; ++i) squares.controls << cell(i);
    squares.paint = MarkPaint::Back;
    squares.marked = nets::kSelectedColour; // unmarked: the question's colour of the square
    m.groups = {squares};
    m.ruleOf = [](DrillScreen& s) {
        return nets::perpendicularMode(s.state().CurrentMode) ? MarkRule::AddOnly : MarkRule::Single;
    };
    return m;
}

} // namespace

const UnitDefinition& netsUnit() {
    static const UnitDefinition u = [] {
        UnitDefinition d = kit::markUnit(formOf("netsUnit"), {"平行　レベル１", "平行　レベル２", "平行　レベル３",
                                             "垂直　レベル１", "垂直　レベル２", "垂直　レベル３"});
        d.gridCaptions = {"平行１", "平行２", "平行３", "垂直１", "垂直２", "垂直３"};
        d.gridTints = {0x00FFFFC0, 0x00FFFFC0, 0x00FFFFC0, 0x00FFC0FF, 0x00FFC0FF, 0x00FFC0FF};
        d.modeColour = [](int i) { return i < 3 ? kParallelColour : kPerpendicularColour; };
        d.modeBarPointerY = 6000;
        d.questionLines = {"Label12"};
        d.hintLines = {"Label3"};
        d.entry = markEntry(netsMarks());
        d.generate = [](RandomSource& rng, int mode) { return netsQuestion(rng, mode); };
        d.layout = netsLayout;
        // each square read by its place in the grid
        d.hooks.built = [](DrillScreen& s) {
            for (int i = 0; i < nets::kCellCount; ++i)
                if (QWidget* w = s.control(cell(i))) w->setAccessibleName(placeOf(i));
        };
        // the question line says which square is pink, and the pink square says so
        d.hooks.begin = [](DrillScreen& s) {
            const int pink = s.state().question.value("pink", -1);
            for (int i = 0; i < nets::kCellCount; ++i)
                if (QWidget* w = s.control(cell(i))) w->setAccessibleDescription(i == pink ? "ピンク色" : "");
            if (QWidget* line = s.control("Label12"); line && pink >= 0 && pink < nets::kCellCount)
                line->setAccessibleDescription("ピンク色は、" + placeOf(pink));
        };
        return d;
    }();
    return u;
}

} // namespace kap
