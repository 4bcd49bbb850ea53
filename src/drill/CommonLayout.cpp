/*
 * Appends the controls that drill screens share to a LayoutTable: the mode bar with its random
 * button, a decimal key pad, the score grid, and the frame's captions, verdict box, banner and
 * pictures. Each function makes ControlSpecs with makeControl and sets their look field by field,
 * in layout units, with scale rules on a few of them. Modes that are not shown still get their
 * controls, so names stay indexed by mode number.
 */
#include "drill/UnitDefinition.h"

namespace kap::common {

namespace {
const auto ctl = makeControl;
} // namespace

void modeBar(LayoutTable& t, const UnitDefinition& u, int left, int top, int buttonW, int buttonH, int gap) {
    // the striped indicator lies behind the row
    const int shown = int(u.shownModes.size());
    // The indicator spans the shown buttons plus the random one, reaching 120 past each end. With
    // 3 shown, width 1380 and gap 120, it is 4·1500 − 120 + 240 = 6120 wide.
    ControlSpec ind = ctl(u.indicator, CtlKind::Shape, left - 120, top - 60,
                          (shown + 1) * (buttonW + gap) - gap + 240, buttonH + 120);
    ind.back = kRandomColour;
    ind.fill = Fill::Stripes;
    ind.scale = u.form >= 7 ? ScaleRule::HeightTimes130 : ScaleRule::Normal;
    t.push_back(ind);
    int slot = 0;
    for (int i = 0; i < u.modeButtons; ++i) {
        bool isShown = std::find(u.shownModes.begin(), u.shownModes.end(), i) != u.shownModes.end();
        ControlSpec b = ctl(QString("Command16(%1)").arg(i), CtlKind::Button,
                            left + (isShown ? slot : 0) * (buttonW + gap), top, buttonW, buttonH);
        b.text = i < int(u.modeCaptions.size()) ? u.modeCaptions[i] : QString();
        b.fontPt = 12;
        b.bold = true;
        b.back = kGrey;
        b.visible = isShown;
        t.push_back(b);
        if (isShown) ++slot;
    }
    // The random button takes the slot after the last shown mode.
    ControlSpec r = ctl(u.randomButton, CtlKind::Button, left + slot * (buttonW + gap), top, buttonW, buttonH);
    r.text = "ランダム";
    r.fontPt = 12;
    r.bold = true;
    r.back = kRandomColour;
    t.push_back(r);
}

void decimalPad(LayoutTable& t, const std::vector<int>& columns, const std::vector<int>& rows, QPoint zero,
                QPoint point, int w, int h) {
    static const char* kDigitMeaning[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    auto key = [&](int d, int x, int y) {
        ControlSpec s = ctl(QString("Command4(%1)").arg(d), CtlKind::Button, x, y, w, h);
        s.picture = QString("%1%1.gif").arg(d);
        s.meaning = QString::fromUtf8(kDigitMeaning[d]);
        s.text = s.meaning;
        s.fontPt = 18;
        s.bold = true;
        s.back = 0x00FFFFFF;
        s.visible = false;
        t.push_back(s);
    };
    key(0, zero.x(), zero.y());
    // Digits 1 to 9 fill three columns and three rows in reading order, so columns and rows need
    // three entries each; for example, d = 5 goes to columns[1] and rows[1].
    for (int d = 1; d <= 9; ++d) key(d, columns[(d - 1) % 3], rows[(d - 1) / 3]);
    // A negative x means there is no point key.
    if (point.x() >= 0) {
        ControlSpec s = ctl("Command4(10)", CtlKind::Button, point.x(), point.y(), w, h);
        s.picture = "ten.gif";
        s.meaning = "．";
        s.text = "．";
        s.fontPt = 18;
        s.bold = true;
        s.back = 0x00FFFFFF;
        s.visible = false;
        t.push_back(s);
    }
}

void scoreGrid(LayoutTable& t, const UnitDefinition& u, int left, int top, int captionW, int cellW, int cellH) {
    const int cols = u.modeButtons;
    // The hatched panel reaches 120 past the grid on each side and 60 above and below; its height
    // covers the header row and three data rows.
    ControlSpec panel = ctl("Shape2", CtlKind::Shape, left - 120, top - 60, captionW + cols * cellW + 240, 4 * cellH + 120);
    panel.back = 0x00008000;
    panel.fill = Fill::Hatch;
    panel.borderColour = 0x00000000;
    panel.borderWidth = 2;
    t.push_back(panel);
    const char* rowNames[] = {"問題", "正解", "得点"};
    for (int r = 0; r < 3; ++r) {
        // Row captions start one cell down, leaving the top row to the mode captions.
        ControlSpec l = ctl(QString("Label1(%1)").arg(r), CtlKind::Label, left, top + (r + 1) * cellH, captionW, cellH);
        l.text = rowNames[r];
        l.fontPt = 10.5;
        l.bold = true;
        l.back = 0x00E0E0E0;
        l.align = Qt::AlignCenter;
        l.border = true;
        t.push_back(l);
    }
    for (int i = 0; i < cols; ++i) {
        bool shown = std::find(u.shownModes.begin(), u.shownModes.end(), i) != u.shownModes.end();
        const int x = left + captionW + i * cellW;
        // Mode headers carry on the Label1 numbering after the three row captions, so mode i is
        // Label1(i+3).
        ControlSpec h = ctl(QString("Label1(%1)").arg(i + 3), CtlKind::Label, x, top, cellW, cellH);
        h.text = i < int(u.modeCaptions.size()) ? u.modeCaptions[i] : QString();
        h.fontPt = 10.5;
        h.bold = true;
        h.back = 0x00E0E0E0;
        h.align = Qt::AlignCenter;
        h.border = true;
        h.visible = shown;
        t.push_back(h);
        const Colour tint = i < int(u.gridTints.size()) ? u.gridTints[i] : 0x00FFFFFF;
        const QString names[] = {u.gridAttempts, u.gridCorrects, u.gridPercent};
        for (int r = 0; r < 3; ++r) {
            ControlSpec c = ctl(QString("%1(%2)").arg(names[r]).arg(i), CtlKind::TextBox, x, top + (r + 1) * cellH, cellW, cellH);
            c.fontPt = 10.5;
            c.bold = true;
            // The middle row keeps one fixed colour; the others take the mode's tint, or that
            // fixed colour when gridTints has no entry for the mode.
            c.back = r == 1 ? 0x00FFFFFF : tint;
            c.align = Qt::AlignRight | Qt::AlignVCenter;
            c.border = true;
            c.visible = shown;
            t.push_back(c);
        }
    }
}

void frameParts(LayoutTable& t, const UnitDefinition& u, QRect banner, QRect menuPic, QRect helpPic, QRect verdict) {
    // captions over the two bars: centres at 31600 and 33200 drawing units
    const double unitX = u.narrow ? 0.3011111 * 1.14 : 0.3429415;
    // Both bar centres are scaled by the same factor, which differs for narrow screens.
    const int nowX = int(31600 * unitX), allX = int(33200 * unitX);
    const int barTop = int(10000 * 0.295579);
    // Each caption is 540 wide, centred on its bar (x − 270), and starts 390 above barTop.
    ControlSpec now = ctl("Label5", CtlKind::Label, nowX - 270, barTop - 390, 540, 360);
    now.text = "今回";
    now.fontPt = 10.5;
    now.bold = true;
    now.fore = 0x0080C0FF;
    now.align = Qt::AlignCenter;
    t.push_back(now);
    ControlSpec all = ctl("Label2", CtlKind::Label, allX - 270, barTop - 390, 540, 360);
    all.text = "総合";
    all.fontPt = 10.5;
    all.bold = true;
    all.fore = 0x0080FFFF;
    all.align = Qt::AlignCenter;
    t.push_back(all);
    // the character picture moves with the "今回" bar; its frames are empty
    ControlSpec ch = ctl("Image1", CtlKind::Image, nowX - 270 - 480, int(24000 * 0.295579) - 420, 420, 420);
    t.push_back(ch);

    ControlSpec v = ctl("Text2", CtlKind::TextBox, verdict.x(), verdict.y(), verdict.width(), verdict.height());
    v.fontPt = 51;
    v.bold = true;
    v.back = 0x00FFFFFF;
    v.fore = kVerdictRight;
    v.align = Qt::AlignCenter;
    v.visible = false;
    t.push_back(v);

    ControlSpec box = ctl("Picture1", CtlKind::Box, banner.x(), banner.y(), banner.width(), banner.height());
    box.back = kDesignedColours.background;
    t.push_back(box);
    // The 720-high titles are centred vertically in the banner; with a banner height of 1260, dy =
    // 270.
    const int dy = (banner.height() - 720) / 2;
    const struct {
        const char* name;
        int off;
        Colour c;
    } titles[] = {{"Label53", 30, 0x00000000}, {"Label52", 15, 0x00FFFFFF}, {"Label51", 0, 0x00008000}};
    for (const auto& ti : titles) {
        ControlSpec l = ctl(ti.name, CtlKind::Label, 360 + ti.off, dy + ti.off,
                            banner.width() - 480, 720);
        l.text = "カペロン算数";
        l.fontPt = 24;
        l.bold = true;
        l.fore = ti.c;
        // The titles are placed inside Picture1, which is added just before them.
        l.parent = "Picture1";
        l.align = Qt::AlignLeft | Qt::AlignVCenter;
        t.push_back(l);
    }
    ControlSpec menu = ctl("Image10", CtlKind::Image, menuPic.x(), menuPic.y(), menuPic.width(), menuPic.height());
    menu.picture = "bo_me.gif";
    menu.meaning = "メニュー";
    menu.scale = ScaleRule::LeftTimes128;
    t.push_back(menu);
    ControlSpec help = ctl("Image11", CtlKind::Image, helpPic.x(), helpPic.y(), helpPic.width(), helpPic.height());
    help.picture = "bo_tukai.gif";
    help.meaning = "使い方";
    t.push_back(help);
}

} // namespace kap::common
