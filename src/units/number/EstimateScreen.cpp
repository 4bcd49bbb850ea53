#include "units/number/EstimateScreen.h"

#include "drill/Kit.h"
#include "units/number/EstimateGenerator.h"

namespace kap {

namespace {

LayoutTable estimateLayout(const UnitDefinition& u) {
    LayoutTable t;
    // Mode bar: the random button first, then the two modes; the third mode
    // button has no caption and never shows.
    t << shape(u.indicator, 600, 120, 9495, 495).bg(kRandomColour).filled(Fill::Stripes).scaled(ScaleRule::HeightTimes130);
    t << button(u.randomButton, 600, 120, 3015, 495).caption("ランダム").pt(12).bolded().bg(kRandomColour);
    const int modeLeft[] = {3720, 6960};
    for (int i = 0; i < 2; ++i)
        t << button(QString("Command16(%1)").arg(i), modeLeft[i], 120, 3135, 495)
                 .caption(u.modeCaptions[size_t(i)])
                 .pt(12)
                 .bolded()
                 .bg(kGrey);
    t << button("Command16(2)", 3720, 120, 3135, 495).pt(12).bolded().bg(kGrey).hidden();

    // Question frame and lines, hint lines.
    t << roundShape(u.questionFrame, 600, 840, 9495, 1215).bg(0x00C0C0C0).edge(kRandomColour, 2).hidden();
    kit::stack(t, u.questionLines, 720, {960, 1320, 1680}, 9375, 375,
               label("", 0, 0, 0, 0).pt(14.25).bolded().fg(0).hidden());
    kit::stack(t, u.hintLines, 600, {2160, 2760}, 9495, 615,
               textBox("", 0, 0, 0, 0).pt(15.75).bolded().fg(0x00E0E0E0).bg(0x00707040).centred().hidden());

    // Answer panel: ten digit keys (no point), the answer box, retry and
    // check, start/next and hint.
    t << roundShape("Shape1", 600, 3600, 9495, 2295).bg(kDesignedColours.panel);
    kit::digitKeys(t, "Command4", {2160, 3000, 3840}, {3720, 4440, 5160}, {1200, 3720}, {-1, -1}, 732, 612);
    t << label(u.answerBox, 5400, 4440, 1575, 615).pt(26.25).boxed().centred().bg(0x00FFFFFF).fg(0).hidden();
    kit::answerPanel(t, u, {.retry = {5400, 3720}, .check = {5400, 5160}, .start = {8040, 3720}, .hint = {8040, 5160}});

    // The one explanation line.
    t << textBox(u.explanationLines[0], 600, 6000, 9495, 615).pt(21.75).bolded().bg(0x00606060).centred().hidden();

    kit::scoreGrid(t, u, 240, 7200, 840, 1260, 285);
    // The third column belongs to no mode: the panel ends after the second.
    for (ControlSpec& s : t)
        if (s.name == u.scorePanel) s.width -= 1260;
    kit::frameParts(t, u, QRect(120, 7140, 6600, 1260), QRect(7080, 7260, 1800, 900), QRect(9120, 7260, 1800, 900),
                    QRect(10560, 1200, 1080, 1092));
    return t;
}

} // namespace

const UnitDefinition& estimateUnit() {
    static const UnitDefinition u = [] {
        UnitDefinition d;
        d.form = formOf("estimateUnit");
        d.title = unitTitle(d.form);
        d.modeButtons = 3;
        d.shownModes = {0, 1};
        d.modeCaptions = {"積の見積もり", "商の見積もり"};
        d.gridCaptions = {"積", "商"};
        d.randomLo = 0;
        d.randomHi = 1;
        d.modeBarPointerY = 3500;
        d.bannerPointerY = 23000;
        d.entryStyle = EntryStyle::Digits;
        d.compare = CompareStyle::Integer;
        d.explanation = true;
        d.gridTints = {0x00FFFFC0, 0x00FFE0FF, 0x00FFFFFF};
        d.hintLines = {"Text9", "Text10"};
        d.explanationLines = {"Text3"};
        d.generate = [](RandomSource& rng, int mode) { return estimateQuestion(rng, mode); };
        d.layout = estimateLayout;
        return d;
    }();
    return u;
}

} // namespace kap
