#include "menu/MenuScreen.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "drill/Widgets.h"
#include "units/Units.h"

namespace kap {

namespace {

const QString kCaption = "カペロン算数　小学６年生　　　メニュー　　　　　";
constexpr Colour kFormColour = 0x00C0C0C0;

// The unit buttons stand in two columns, in the places the catalogue gives;
// the colour grows paler down each column. Rows stand 840 twips apart from
// the top (600); a row that would reach the controls below its column (the
// question count's frame below the left one, the colours' label below the
// right one) sits as low as leaves 48 twips above them. So the left column
// has room for a ninth button, the right one for eight (the catalogue's
// check, kMenuRowsInColumn, knows it), and no place ever moves another.
constexpr int kUnitWidth = 4692, kUnitHeight = 612;
constexpr int kColumnFloor[kMenuColumns] = {7800, 7560};
int unitButtonLeft(const UnitInfo& u) { return u.menuColumn == 0 ? 1080 : 6360; }
int unitButtonTop(const UnitInfo& u) {
    return std::min(600 + 840 * u.menuRow, kColumnFloor[u.menuColumn] - 48 - kUnitHeight);
}
Colour unitButtonColour(const UnitInfo& u) { return Colour(0x0050F0F0 + 0x00100000 * u.menuRow); }

// The units in the order of their buttons: down the left column, then down
// the right one.
std::vector<const UnitInfo*> unitsByPlace() {
    std::vector<const UnitInfo*> v;
    for (const UnitInfo& u : kUnits) v.push_back(&u);
    std::sort(v.begin(), v.end(), [](const UnitInfo* a, const UnitInfo* b) {
        return std::pair(a->menuColumn, a->menuRow) < std::pair(b->menuColumn, b->menuRow);
    });
    return v;
}

constexpr Colour kSchemeButtonColours[9] = {0x00A0A040, 0x00805050, 0x00704070, 0x00C0C060, 0x00C09090,
                                            0x0080C0E0, 0x00A0E0A0, 0x00F0C090, 0x00C0A0E0};

// Fade coefficients (red, green, blue) of each colour scheme: the
// background goes from RGB(190, 190, 190) to the scheme's unit background.
constexpr int kFade[9][3] = {{94, 62, 62}, {90, 90, 75}, {90, 105, 90}, {40, 20, 20}, {35, 35, 20},
                             {5, 20, 35},  {15, 0, 15},  {30, 20, 10},  {5, 30, 20}};

QString unitName(int i) { return QString("Command2(%1)").arg(i); }
QString optionName(int i) { return QString("Option1(%1)").arg(i); }
QString schemeName(int i) { return QString("Command4(%1)").arg(i); }

const auto at = makeControl;

LayoutTable menuLayout() {
    LayoutTable t;
    for (const UnitInfo* u : unitsByPlace()) {
        ControlSpec b =
            at(unitName(u->form), CtlKind::Button, unitButtonLeft(*u), unitButtonTop(*u), kUnitWidth, kUnitHeight);
        b.text = QString::fromUtf8(u->title);
        b.fontPt = 14.25;
        b.bold = true;
        b.back = unitButtonColour(*u);
        t.push_back(b);
    }

    ControlSpec frame = at("Frame1", CtlKind::Frame, 1080, 7800, 3252, 612);
    frame.text = "問題数";
    frame.bold = true;
    frame.back = kFormColour;
    frame.scale = ScaleRule::PlaceOnly;
    t.push_back(frame);
    const struct {
        const char* text;
        int left, width;
    } options[3] = {{"無制限", 240, 972}, {"１０問", 1320, 732}, {"２０問", 2280, 732}};
    for (int i = 0; i < 3; ++i) {
        ControlSpec o = at(optionName(i), CtlKind::Option, options[i].left, 240, options[i].width, 180);
        o.text = QString::fromUtf8(options[i].text);
        o.family = kPGothic;
        o.back = kFormColour;
        o.parent = "Frame1";
        t.push_back(o);
    }

    ControlSpec label = at("Label1", CtlKind::Label, 6240, 7560, 1215, 375);
    label.text = "色設定";
    label.fontPt = 18;
    label.bold = true;
    t.push_back(label);

    for (int i = 0; i < 9; ++i) {
        ControlSpec b = at(schemeName(i), CtlKind::Button, 5160 + 360 * i, 7920, 375, 495);
        b.fontPt = 8.25;
        b.bold = true;
        b.back = kSchemeButtonColours[i];
        t.push_back(b);
    }

    ControlSpec end = at("Command1", CtlKind::Button, 9480, 7560, 1572, 612);
    end.text = "終わり";
    end.fontPt = 16.5;
    end.bold = true;
    end.back = 0x0050F0F0;
    t.push_back(end);

    ControlSpec banner = at("Text1", CtlKind::TextBox, 5880, 3120, 348, 720);
    banner.fontPt = 7.5;
    banner.bold = true;
    banner.back = 0x00FFC050;
    banner.fore = 0x00000000;
    banner.align = Qt::AlignCenter;
    banner.border = true;
    banner.visible = false;
    t.push_back(banner);
    return t;
}

} // namespace

QRect OpeningFrame::pixels() const {
    return QRect(twipsToPx(left, 1.0), twipsToPx(top, 1.0), twipsToPx(width, 1.0), twipsToPx(height, 1.0));
}

OpeningFrame openingFrame(int s, double L, double T, int scheme) {
    OpeningFrame f;
    f.left = L - (L - 1080) * s / 6;
    f.width = 4692 + 5300.0 * s / 6;
    f.top = T - (T - 3120) * s / 6;
    f.height = 612 + 200.0 * s / 6;
    if (scheme >= 0 && scheme <= 8) {
        int c[3];
        for (int i = 0; i < 3; ++i) c[i] = int(std::nearbyint(190 - double(s) * kFade[scheme][i] / 6));
        f.form = rgb(c[0], c[1], c[2]);
    }
    return f;
}

MenuScreen::MenuScreen(ScreenHost& host) : QWidget(nullptr), host_(host) {
    setObjectName("Form2");
    setMouseTracking(true);
    const double factor = host_.layoutFactor();
    // the layout's enlargement: the window and the controls at its size
    setFixedSize(twipsToPx(kFormClientTwipsW, factor), twipsToPx(kFormClientTwipsH, factor));
    QFont f(kGothic);
    f.setPixelSize(pointsToPx(9, 1.0));
    setFont(f);
    setProperty("kapBack", uint(kFormColour));

    LayoutBuilder builder(this, factor, host_.pictureDir());
    controls_ = builder.build(menuLayout());
    // the frame's caption sits in its top edge, the options inside the line
    if (QWidget* frame = control("Frame1"))
        frame->setStyleSheet("QGroupBox#Frame1 { border: 1px solid #808080; margin-top: 6px; }"
                             "QGroupBox#Frame1::title { subcontrol-origin: margin; subcontrol-position: top left;"
                             " left: 6px; padding: 0px 2px; }");

    for (const UnitInfo& u : kUnits) {
        auto* b = qobject_cast<QAbstractButton*>(control(unitName(u.form)));
        const int i = u.form;
        b->setProperty("kapUnit", i);
        b->setMouseTracking(true);
        b->installEventFilter(this);
        // a unit whose screen is not there yet cannot be chosen
        b->setEnabled(unitDefinition(i) != nullptr);
        connect(b, &QAbstractButton::clicked, this, [this, i] { unitButtonClick(i); });
    }
    for (int i = 0; i < 3; ++i)
        if (auto* o = qobject_cast<QRadioButton*>(control(optionName(i))))
            connect(o, &QAbstractButton::toggled, this, [this, i](bool on) {
                if (on) optionClick(i);
            });
    for (int i = 0; i < 9; ++i)
        if (auto* b = qobject_cast<QAbstractButton*>(control(schemeName(i))))
            connect(b, &QAbstractButton::clicked, this, [this, i] { colourClick(i); });
    if (auto* b = qobject_cast<QAbstractButton*>(control("Command1")))
        connect(b, &QAbstractButton::clicked, this, &MenuScreen::endClick);
    // the keyboard: the units in the order of their numbers (the catalogue's),
    // the question count, the colours, the end button; Enter or Space presses
    QWidget* previous = nullptr;
    auto chain = [&](QWidget* w) {
        if (!w) return;
        w->setFocusPolicy(Qt::StrongFocus);
        if (previous) setTabOrder(previous, w);
        previous = w;
    };
    for (const UnitInfo& u : kUnits) chain(control(unitName(u.form)));
    for (int i = 0; i < 3; ++i) chain(control(optionName(i)));
    for (int i = 0; i < 9; ++i) chain(control(schemeName(i)));
    chain(control("Command1"));

    openingTimer_.setInterval(10);
    openingWait_.setInterval(500);
    connect(&openingTimer_, &QTimer::timeout, this, &MenuScreen::openingStep);
    connect(&openingWait_, &QTimer::timeout, this, &MenuScreen::openingEnded);

    // Form_Load
    const AppState& st = host_.state();
    setWindowTitle(kCaption + QString::fromStdString(st.PupilName));
    if (auto* o = qobject_cast<QRadioButton*>(control(optionName(st.QuestionCountOption)))) o->setChecked(true);
    AnimationStep = 0;
    fonts();
    markColour(st.ColourScheme);
}

void MenuScreen::markColour(int index) {
    // the mark shows the chosen colour; assistive technology reads every
    // colour button by its number, the chosen one as chosen
    for (int i = 0; i < 9; ++i) {
        QWidget* b = control(schemeName(i));
        setControlText(b, i == index ? "○" : "");
        if (b) b->setAccessibleName(QString("色%1%2").arg(QChar(u'１' + i)).arg(i == index ? "（選択中）" : ""));
    }
}

void MenuScreen::unitButtonClick(int index) {
    if (!unitDefinition(index)) return;
    SelectedUnit = int16_t(index);
    openingTimer_.start();
}

void MenuScreen::unitButtonMouseMove(int index) {
    if (HoverIndex != index) {
        fonts();
        setFontPoints(control(unitName(index)), host_.state().ResolutionMode == 2 ? 26.25 : 21);
    }
    HoverIndex = int16_t(index);
}

void MenuScreen::formMouseMove() {
    if (HoverIndex != 0) fonts();
    HoverIndex = 0;
}

void MenuScreen::fonts() {
    const bool large = host_.state().ResolutionMode == 2;
    const double hovered = large ? 26.25 : 21, normal = large ? 17.5 : 14;
    for (const UnitInfo& u : kUnits) {
        QWidget* b = control(unitName(u.form));
        if (fontPoints(b) == hovered) setFontPoints(b, normal);
    }
}

void MenuScreen::optionClick(int index) { host_.state().QuestionCountOption = int16_t(index); }

void MenuScreen::colourClick(int index) {
    host_.state().ColourScheme = int16_t(index);
    markColour(index);
}

void MenuScreen::endClick() { host_.endProgram(); }

void MenuScreen::openingStep() {
    const int s = AnimationStep;
    QWidget* chosen = control(unitName(SelectedUnit));
    QWidget* banner = control("Text1");
    if (!chosen || !banner) return;
    banner->setVisible(true);
    banner->raise();
    if (s == 0) {
        chosen->setVisible(false);
        control("Frame1")->setVisible(false);
        for (int i = 0; i < 3; ++i) control(optionName(i))->setVisible(false);
        for (const UnitInfo& u : kUnits) control(unitName(u.form))->setVisible(false);
        control("Command1")->setVisible(false);
        for (int i = 0; i < 9; ++i) control(schemeName(i))->setVisible(false);
        control("Label1")->setVisible(false);
    }
    // the button's place as it stands on this layout, in twips
    const OpeningFrame fr =
        openingFrame(s, chosen->x() * kTwipsPerPixel / windowScale(), chosen->y() * kTwipsPerPixel / windowScale(),
                     host_.state().ColourScheme);
    banner->setGeometry(fr.pixels());
    setBackColour(banner, backColour(chosen));
    if (fr.form) {
        setProperty("kapBack", uint(*fr.form));
        setBackColour(control("Frame1"), *fr.form);
        for (int i = 0; i < 3; ++i) setBackColour(control(optionName(i)), *fr.form);
        update();
    }
    AnimationStep = int16_t(s + 1);
    if (s == 6) {
        openingTimer_.stop();
        openingWait_.start();
        setFontPoints(banner, 36);
        setControlText(banner, controlText(chosen));
    }
}

void MenuScreen::openingEnded() {
    openingTimer_.stop();
    openingWait_.stop();
    host_.openUnit(SelectedUnit); // shows the unit screen; this menu goes away
}

void MenuScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), toQColor(backColour(this)));
}

void MenuScreen::mouseMoveEvent(QMouseEvent* e) {
    // moves over a control reach the form too; only the bare background counts
    if (!childAt(e->position().toPoint())) formMouseMove();
}

bool MenuScreen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        const QVariant unit = watched->property("kapUnit");
        if (unit.isValid()) unitButtonMouseMove(unit.toInt());
    }
    return QWidget::eventFilter(watched, event);
}

void MenuScreen::closeEvent(QCloseEvent* e) {
    // closing the window by its frame ends the program like "終わり"
    endClick();
    if (!host_.isEnding()) {
        // the pupil chose to go on after a failed save: the menu stays
        e->ignore();
        return;
    }
    openingTimer_.stop();
    openingWait_.stop();
    e->accept();
}

} // namespace kap
