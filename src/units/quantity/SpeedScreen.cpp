#include "units/quantity/SpeedScreen.h"

#include "units/quantity/SpeedGenerator.h"

namespace kap {

namespace {

const auto at = makeControl;

LayoutTable speedLayout(const UnitDefinition& u) {
    LayoutTable t;
    common::modeBar(t, u, 240, 120, 1380, 495, 120);

    ControlSpec frame = at("Shape4", CtlKind::RoundShape, 240, 720, 9855, 1215);
    frame.back = 0x00C0C0C0;
    frame.borderColour = kRandomColour;
    frame.borderWidth = 2;
    frame.visible = false;
    t.push_back(frame);
    const int lineTop[] = {840, 1200, 1560};
    for (int i = 0; i < 3; ++i) {
        ControlSpec l = at(u.questionLines[i], CtlKind::Label, 240, lineTop[i], 9855, 375);
        l.fontPt = 12;
        l.bold = true;
        l.fore = 0x00000000;
        l.visible = false;
        t.push_back(l);
    }
    for (int i = 0; i < 3; ++i) {
        ControlSpec h = at(QString("Text1(%1)").arg(i), CtlKind::TextBox, 240, 2040 + 480 * i, 9855, 495);
        h.fontPt = 14.25;
        h.bold = true;
        h.fore = 0x00E0E0E0;
        h.back = 0x00707040;
        h.visible = false;
        t.push_back(h);
    }
    ControlSpec panel = at("Shape1", CtlKind::RoundShape, 240, 3720, 9855, 2295);
    panel.back = kDesignedColours.panel;
    t.push_back(panel);
    common::decimalPad(t, {1680, 2520, 3360}, {3840, 4560, 5280}, {720, 3840}, {720, 5280}, 732, 612);

    ControlSpec box = at("Label4", CtlKind::Label, 4320, 4560, 1575, 615);
    box.fontPt = 29.25;
    box.border = true;
    box.align = Qt::AlignCenter;
    box.back = 0x00FFFFFF;
    box.fore = 0x00000000;
    box.visible = false;
    box.shrinkToFit = true;
    t.push_back(box);
    auto button = [&](const QString& name, int l, int tp, int h, const QString& pic, const QString& meaning, bool visible) {
        ControlSpec b = at(name, CtlKind::Button, l, tp, 1572, h);
        b.picture = pic;
        b.meaning = meaning;
        b.text = meaning;
        b.fontPt = 14.25;
        b.bold = true;
        b.back = 0x00FFFFFF;
        b.visible = visible;
        t.push_back(b);
    };
    button("Command14", 4320, 3840, 612, "もう一度.gif", "もう一度", false);
    button("Command13", 4320, 5280, 612, "ＯＫ１.gif", "ＯＫ", false);
    button("Command1", 8040, 3840, 615, "スタート.gif", "スタート", true);
    button("Command10", 8040, 5280, 615, "ヒント.gif", "ヒント", false);

    for (int i = 0; i < 2; ++i) {
        ControlSpec e = at(u.explanationLines[i], CtlKind::TextBox, 240, 6120 + 480 * i, 9855, 495);
        e.fontPt = 20.25;
        e.bold = true;
        e.back = 0x00606060;
        e.align = Qt::AlignCenter;
        e.visible = false;
        t.push_back(e);
    }
    common::scoreGrid(t, u, 240, 7200, 840, 1260, 285);
    common::frameParts(t, u, QRect(120, 7140, 6600, 1260), QRect(7080, 7260, 1800, 900),
                       QRect(9120, 7260, 1800, 900), QRect(10560, 1200, 1080, 1092));
    return t;
}

UnitDefinition makeSpeed() {
    UnitDefinition u;
    u.form = 12;
    u.title = "速さ";
    u.modeButtons = 4;
    u.shownModes = {0, 1, 2, 3};
    u.modeCaptions = {"基本", "速さ", "道のり", "時間"};
    u.randomLo = 0;
    u.randomHi = 3;
    u.T = 3500;
    u.B = 23000;
    u.entry = EntryStyle::Decimal;
    u.compare = CompareStyle::ThousandthsText;
    u.explanation = true;
    u.randomTint = true;
    u.gridTints = {0x00FFFFC0, 0x00FFC0FF, 0x00C0FFC0, 0x00FFC0C0};
    u.generate = [](RandomSource& rng, int mode) { return speedQuestion(rng, mode); };
    return u;
}

} // namespace

const UnitDefinition& speedUnit() {
    static const UnitDefinition u = [] {
        UnitDefinition d = makeSpeed();
        d.layout = [] { return speedLayout(speedUnit()); };
        return d;
    }();
    return u;
}

} // namespace kap
