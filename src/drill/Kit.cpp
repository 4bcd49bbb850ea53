/*
 * Builds the shared parts of unit screens as rows appended to a LayoutTable, with positions and
 * sizes in twips, and takes names, captions and visibility from a UnitDefinition. padScreen places
 * the mode bar, question and hint lines, digit pad, answer panel, explanation lines, score grid
 * and frame parts at fixed positions, and padUnit installs it as the unit's layout hook. markUnit
 * only fills definition fields and leaves the layout to the unit. Row order matters: the builder
 * creates controls in table order, so a control placed in another with in() must follow that
 * container. The UnitDefinition helpers at the end decide which modes and grid columns show and
 * which colours and captions apply.
 */
#include "drill/Kit.h"

#include <algorithm>

#include "drill/Surface.h"

namespace kap::kit {

void modeBar(LayoutTable& t, const UnitDefinition& u, int left, int top, int buttonW, int buttonH, int gap,
             bool randomFirst) {
    // Buttons sit on a grid of step = buttonW + gap. The indicator covers every shown mode plus
    // the random button, overhanging by 120 twips at each side and 60 above and below. For
    // example, four shown modes with buttonW 1380 and gap 120 give a step of 1500 and a width of
    // 5·1500 − 120 + 240 = 7620.
    const int shown = int(u.shownModes.size());
    const int step = buttonW + gap;
    // the striped indicator lies behind the row
    t << shape(u.indicator, left - 120, top - 60, (shown + 1) * step - gap + 240, buttonH + 120)
             .bg(kRandomColour)
             .filled(Fill::Stripes)
             .scaled(u.form >= 7 ? ScaleRule::HeightTimes130 : ScaleRule::Normal);
    // With randomFirst, every shown mode moves one slot to the right, which leaves slot 0 for the
    // random button.
    const int first = randomFirst ? 1 : 0;
    int slot = 0;
    // A Command16(i) is created for every index up to modeButtons. Hidden ones sit at the row's
    // first slot, and only shown ones take slots, in index order. For example, with five buttons
    // and shownModes {0, 2}: button 0 is at slot 0, button 1 is hidden at slot 0, button 2 is at
    // slot 1 and random is at slot 2.
    for (int i = 0; i < u.modeButtons; ++i) {
        const bool isShown = u.modeShown(i);
        // The caption is empty wherever modeCaptions is shorter than modeButtons.
        t << button(QString("Command16(%1)").arg(i), left + (isShown ? slot + first : 0) * step, top, buttonW, buttonH)
                 .caption(i < int(u.modeCaptions.size()) ? u.modeCaptions[i] : QString())
                 .pt(12)
                 .bolded()
                 .bg(kGrey)
                 .hidden(!isShown);
        if (isShown) ++slot;
    }
    // Without randomFirst, slot has counted the shown modes by now, so the random button follows
    // the last of them.
    t << button(u.randomButton, left + (randomFirst ? 0 : slot) * step, top, buttonW, buttonH)
             .caption("ランダム")
             .pt(12)
             .bolded()
             .bg(kRandomColour);
}

// The grid is four rows of cellH: column headers on top, then the 問題, 正解 and 得点 rows. There is one
// column per mode button, whether or not it is shown, and the hatched panel overhangs by 120 twips
// at each side and 60 above and below.
void scoreGrid(LayoutTable& t, const UnitDefinition& u, int left, int top, int captionW, int cellW, int cellH) {
    const int cols = u.modeButtons;
    t << shape(u.scorePanel, left - 120, top - 60, captionW + cols * cellW + 240, 4 * cellH + 120)
             .bg(0x00008000)
             .filled(Fill::Hatch)
             .edge(0x00000000, 2);
    // A template copied for each caption, so every row and column caption gets the same font,
    // colour, centring and box.
    const ControlSpec header = label("", 0, 0, 0, 0).pt(10.5).bolded().bg(0x00E0E0E0).centred().boxed();
    const char* rowNames[] = {"問題", "正解", "得点"};
    for (int r = 0; r < 3; ++r) {
        ControlSpec l = header;
        l.name = QString("Label1(%1)").arg(r);
        l.left = left;
        l.top = top + (r + 1) * cellH;
        l.width = captionW;
        l.height = cellH;
        t << l.caption(rowNames[r]);
    }
    // Column headers continue the numbering after the three row captions: column i's header is
    // Label1(i + 3). A hidden column keeps its place, so the columns after it do not shift left.
    for (int i = 0; i < cols; ++i) {
        const bool shown = u.gridColumnShown(i);
        const int x = left + captionW + i * cellW;
        ControlSpec h = header;
        h.name = QString("Label1(%1)").arg(i + 3);
        h.left = x;
        h.top = top;
        h.width = cellW;
        h.height = cellH;
        t << h.caption(u.gridCaption(i)).hidden(!shown);
        // Columns beyond gridTints get white, and the 正解 row (r == 1) is white in every column.
        const Colour tint = i < int(u.gridTints.size()) ? u.gridTints[i] : 0x00FFFFFF;
        for (int r = 0; r < 3; ++r)
            t << textBox(u.gridCell(r, i), x, top + (r + 1) * cellH, cellW, cellH)
                     .pt(10.5)
                     .bolded()
                     .bg(r == 1 ? 0x00FFFFFF : tint)
                     .aligned(Qt::AlignRight | Qt::AlignVCenter)
                     .boxed()
                     .hidden(!shown);
    }
}

void frameParts(LayoutTable& t, const UnitDefinition& u, QRect banner, QRect menuPic, QRect helpPic, QRect verdict) {
    // captions over the two bars, whose centres are at 31600 and 33200
    // drawing units across (1.14 times that on the narrow screens)
    const double unitX = u.narrow ? DrawingSurface::kUnitXNarrow * 1.14 : DrawingSurface::kUnitX;
    const int nowX = int(31600 * unitX), allX = int(33200 * unitX);
    const int barTop = int(10000 * DrawingSurface::kUnitY);
    // Each caption is 540 twips wide and starts 270 left of its bar's centre, so it is centred on
    // the bar. It stands 390 twips above barTop.
    t << label("Label5", nowX - 270, barTop - 390, 540, 360).caption("今回").pt(10.5).bolded().fg(0x0080C0FF).centred();
    t << label("Label2", allX - 270, barTop - 390, 540, 360).caption("総合").pt(10.5).bolded().fg(0x0080FFFF).centred();
    // the character picture climbs with the "今回" bar, clear of the panel at
    // its left; it is decoration
    t << label("Image1", nowX - 270 - 465, int(24000 * DrawingSurface::kUnitY) - 420, 420, 420).centred().decorative();

    // The verdict mark starts hidden, already in the right-answer colour.
    t << textBox("Text2", verdict.x(), verdict.y(), verdict.width(), verdict.height())
             .pt(51)
             .bolded()
             .bg(0x00FFFFFF)
             .fg(kVerdictRight)
             .centred()
             .hidden();

    t << box("Picture1", banner.x(), banner.y(), banner.width(), banner.height()).bg(kDesignedColours.background);
    // dy centres the 720-twip title in the banner; a banner 1260 high gives (1260 − 720) / 2 =
    // 270.
    const int dy = (banner.height() - 720) / 2;
    // Three copies of the title, offset by 30, 15 and 0 twips, make a black shadow, a white edge
    // and the green face. Later siblings are created later and paint over earlier ones, so the
    // green copy at offset 0 ends up on top.
    const struct {
        const char* name;
        int off;
        Colour c;
    } titles[] = {{"Label53", 30, 0x00000000}, {"Label52", 15, 0x00FFFFFF}, {"Label51", 0, 0x00008000}};
    // the pointer passes through the title to what lies under it; the two
    // shadows are not read out
    for (const auto& ti : titles) {
        // in("Picture1") makes the banner box the parent, so these positions are relative to the
        // banner rather than the form.
        ControlSpec title = label(ti.name, 360 + ti.off, dy + ti.off, banner.width() - 480, 720)
                                .caption("カペロン算数")
                                .pt(24)
                                .bolded()
                                .fg(ti.c)
                                .passThrough()
                                .in("Picture1");
        t << (ti.off ? title.decorative() : title);
    }
    // Only the menu picture's left edge follows ScaleRule::LeftTimes128; the help picture scales
    // normally.
    t << image("Image10", menuPic.x(), menuPic.y(), menuPic.width(), menuPic.height())
             .pic("bo_me.gif", "メニュー")
             .caption("")
             .scaled(ScaleRule::LeftTimes128);
    t << image("Image11", helpPic.x(), helpPic.y(), helpPic.width(), helpPic.height()).pic("bo_tukai.gif", "使い方").caption("");
}

void stack(LayoutTable& t, const QStringList& names, int left, const std::vector<int>& tops, int w, int h,
           const ControlSpec& look) {
    // Pairs run only up to the shorter of names and tops; surplus names get no control.
    for (int i = 0; i < names.size() && i < int(tops.size()); ++i) {
        ControlSpec s = look;
        s.name = names[i];
        s.left = left;
        s.top = tops[size_t(i)];
        s.width = w;
        s.height = h;
        t << s;
    }
}

void digitKeys(LayoutTable& t, const QString& prefix, const std::vector<int>& columns, const std::vector<int>& rows,
               QPoint zero, QPoint point, int w, int h) {
    static const char* kDigitMeaning[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    auto key = [&](int d, int x, int y) {
        // The file name repeats the digit, so key 5 loads "55.gif". The full-width digit serves as
        // its meaning.
        t << button(QString("%1(%2)").arg(prefix).arg(d), x, y, w, h)
                 .pic(QString("%1%1.gif").arg(d), QString::fromUtf8(kDigitMeaning[d]))
                 .pt(18)
                 .bolded()
                 .bg(0x00FFFFFF)
                 .hidden();
    };
    key(0, zero.x(), zero.y());
    // Digits 1–9 fill the columns left to right, then the rows: d = 5 takes columns[1] and
    // rows[1], and d = 7 takes columns[0] and rows[2]. Both vectors need at least three entries,
    // because they are indexed without a check.
    for (int d = 1; d <= 9; ++d) key(d, columns[size_t(d - 1) % 3], rows[size_t(d - 1) / 3]);
    // A negative x leaves the pad without a point key, for whole-number answers.
    if (point.x() >= 0)
        t << button(prefix + "(10)", point.x(), point.y(), w, h).caption("．").pic("ten.gif", "小数点").pt(18).bolded().bg(0x00FFFFFF).hidden();
}

ControlSpec pictureButton(const QString& name, int left, int top, int w, int h, const QString& picture,
                          const QString& meaning) {
    return button(name, left, top, w, h).pic(picture, meaning).pt(14.25).bolded().bg(0x00FFFFFF);
}

void answerPanel(LayoutTable& t, const AnswerPanel& p) {
    // All four buttons are 1572 twips wide, and every one except start is created hidden.
    t << pictureButton(p.retryName, p.retry.x(), p.retry.y(), 1572, p.retryH, "もう一度.gif", "もう一度").hidden();
    t << pictureButton(p.checkName, p.check.x(), p.check.y(), 1572, p.checkH, "ＯＫ１.gif", "ＯＫ").hidden();
    t << pictureButton("Command1", p.start.x(), p.start.y(), 1572, p.startH, "スタート.gif", "スタート");
    t << pictureButton(p.hintName, p.hint.x(), p.hint.y(), 1572, p.hintH, "ヒント.gif", "ヒント").hidden();
}

// p is taken by value, so empty names can be filled from the unit without touching the caller's
// copy.
void answerPanel(LayoutTable& t, const UnitDefinition& u, AnswerPanel p) {
    if (p.retryName.isEmpty()) p.retryName = u.retryButton;
    if (p.hintName.isEmpty()) p.hintName = u.hintButton;
    answerPanel(t, p);
}

void padScreen(LayoutTable& t, const UnitDefinition& u, const PadScreenLook& look) {
    modeBar(t, u, 240, 120, 1380, 495, 120);
    t << roundShape(u.questionFrame, 240, 720, 9855, 1215).bg(0x00C0C0C0).edge(kRandomColour, 2).hidden();
    stack(t, u.questionLines, 240, {840, 1200, 1560}, 9855, 375, label("", 0, 0, 0, 0).pt(12).bolded().fg(0).hidden());
    stack(t, u.hintLines, 240, {2040, 2520, 3000}, 9855, 495,
          textBox("", 0, 0, 0, 0).pt(look.hintPt).bolded().fg(0x00E0E0E0).bg(0x00707040).aligned(look.hintAlign).hidden());
    t << roundShape("Shape1", 240, 3720, 9855, 2295).bg(kDesignedColours.panel);
    // Key 0 sits at (720, 3840) with the point key below it at (720, 5280). The 1–9 block lies to
    // the right in columns from 1680 and rows from 3840, so 1–3 form the top row.
    digitKeys(t, "Command4", {1680, 2520, 3360}, {3840, 4560, 5280}, {720, 3840}, {720, 5280}, 732, 612);
    t << label(u.answerBox, 4320, 4560, 1575, 615).pt(29.25).boxed().centred().bg(0x00FFFFFF).fg(0).hidden();
    // Retry and check form a column at 4320, beside the answer box; start and hint form a column
    // at 8040.
    answerPanel(t, u, {.retry = {4320, 3840}, .check = {4320, 5280}, .start = {8040, 3840}, .hint = {8040, 5280}});
    stack(t, u.explanationLines, 240, {6120, 6600}, 9855, 495,
          textBox("", 0, 0, 0, 0).pt(look.explanationPt).bolded().bg(0x00606060).centred().hidden());
    scoreGrid(t, u, 240, 7200, 840, 1260, 285);
    frameParts(t, u, QRect(120, 7140, 6600, 1260), QRect(7080, 7260, 1800, 900), QRect(9120, 7260, 1800, 900),
               QRect(10560, 1200, 1080, 1092));
}

UnitDefinition padUnit(int form, std::vector<QString> modeCaptions, int modeButtons,
                       PadScreenLook look, std::function<Question(RandomSource&, int)> generate) {
    UnitDefinition d;
    d.form = form;
    d.title = unitTitle(form);
    d.modeButtons = modeButtons;
    // modeButtons may exceed the number of captions. Only indexes below the caption count enter
    // shownModes, and the rest become hidden buttons. randomHi is the last shown index, or −1 when
    // there are no captions.
    for (int i = 0; i < int(modeCaptions.size()); ++i) d.shownModes.push_back(i);
    d.modeCaptions = std::move(modeCaptions);
    d.randomLo = 0;
    d.randomHi = int(d.shownModes.size()) - 1;
    d.modeBarPointerY = 3500;
    d.bannerPointerY = 23000;
    d.explanation = true;
    d.gridTints = {0x00FFFFC0, 0x00FFC0FF, 0x00C0FFC0, 0x00FFC0C0};
    d.generate = std::move(generate);
    // The look is captured by value, so the hook keeps its own copy once padUnit returns.
    d.layout = [look](const UnitDefinition& u) {
        LayoutTable t;
        padScreen(t, u, look);
        return t;
    };
    return d;
}

UnitDefinition markUnit(int form, std::vector<QString> modeCaptions) {
    UnitDefinition d;
    d.form = form;
    d.title = unitTitle(form);
    // Here the mode buttons are exactly the captions, so no hidden placeholders are made.
    d.modeButtons = int(modeCaptions.size());
    for (int i = 0; i < d.modeButtons; ++i) d.shownModes.push_back(i);
    d.modeCaptions = std::move(modeCaptions);
    d.randomLo = 0;
    d.randomHi = d.modeButtons - 1;
    d.bannerPointerY = 25000;
    d.narrow = true;
    d.explanation = false;
    d.randomTint = false;
    d.randomButton = "Command22(0)";
    d.answerBox = "";
    d.explanationLines = {};
    // Cells are numbered down each column first: column 2, row 1 is Text01(7).
    d.gridCell = [](int row, int column) { return QString("Text01(%1)").arg(3 * column + row); };
    d.hintCountsAsCheck = true;
    return d;
}

} // namespace kap::kit

namespace kap {

bool UnitDefinition::modeShown(int i) const {
    // A linear search, so the order of shownModes does not matter.
    return std::find(shownModes.begin(), shownModes.end(), i) != shownModes.end();
}

bool UnitDefinition::gridColumnShown(int i) const {
    // With no gridColumns, the grid shows the same columns as the mode bar.
    if (gridColumns.empty()) return modeShown(i);
    return std::find(gridColumns.begin(), gridColumns.end(), i) != gridColumns.end();
}

Colour UnitDefinition::colourOfMode(int i) const {
    // A unit's modeColour hook decides every index. Without it, indexes 0–5 take kModeColours and
    // any other index, including a negative one, takes kGrey.
    if (modeColour) return modeColour(i);
    return i >= 0 && i < 6 ? kModeColours[i] : kGrey;
}

QString UnitDefinition::gridCaption(int i) const {
    // gridCaptions overrides modeCaptions index by index as far as it reaches; past both lists,
    // the caption is empty.
    if (i < int(gridCaptions.size())) return gridCaptions[size_t(i)];
    return i < int(modeCaptions.size()) ? modeCaptions[size_t(i)] : QString();
}

} // namespace kap
