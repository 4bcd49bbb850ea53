#include "menu/UsageScreen.h"

#include <QCloseEvent>
#include <QLabel>

#include "core/HelpText.h"
#include "drill/Widgets.h"

namespace kap {

namespace {

// Caption of Label2 in the design; a topic without a title keeps it.
const char* const kDesignTitle = "使い方の　説明";

const auto at = makeControl;

// Controls in twips of the 800×600 layout.
LayoutTable usageLayout() {
    LayoutTable t;

    ControlSpec title = at("Label2", CtlKind::Label, 360, 240, 5052, 492);
    title.text = kDesignTitle;
    title.fontPt = 20.25;
    title.back = 0x00E0E0E0;
    title.fore = 0x00FF0000;
    title.align = Qt::AlignLeft | Qt::AlignVCenter;
    t.push_back(title);

    ControlSpec text = at("Label1", CtlKind::Label, 360, 840, 11412, 7092);
    text.fontPt = 11.25;
    text.bold = true;
    text.back = 0x00E0E0E0;
    text.fore = 0x00000000;
    text.wrap = true;
    text.align = Qt::AlignLeft | Qt::AlignTop;
    t.push_back(text);

    // The designed place (10320, 8160) would leave most of the button below
    // the bottom edge of the window (8430 twips inside), and there is no room
    // for it under or beside the text panel. It stands in the free strip
    // above the text, right-aligned with it and level with the title.
    constexpr int kButtonH = 612;
    constexpr int kTitleMiddle = 240 + 492 / 2;
    ControlSpec back = at("Command1", CtlKind::Button, 10320, kTitleMiddle - kButtonH / 2, 1452, kButtonH);
    back.text = "戻る";
    back.fontPt = 14.25;
    back.back = 0x0050F0F0;
    back.fore = 0x00000000;
    t.push_back(back);
    return t;
}

} // namespace

QString UsageScreen::topicTitle(int topic) {
    if (topic == 1) return "成績データについて";
    for (const UnitInfo& u : kUnits)
        if (u.helpTopic() == topic) return QString::fromUtf8(u.title);
    return {};
}

QString UsageScreen::notFoundText() { return "説明の文章が見つかりませんでした。"; }

UsageScreen::UsageScreen(ScreenHost& host) : QWidget(nullptr), host_(host) {
    setObjectName("Form13");
    setWindowTitle("使い方の　説明");
    // the layout's enlargement: window, Label1, Label2 and Command1 at its size
    const double factor = host_.layoutFactor();
    setFixedSize(twipsToPx(kFormClientTwipsW, factor), twipsToPx(kFormClientTwipsH, factor));
    QFont f(kGothic);
    f.setPixelSize(pointsToPx(9, factor));
    setFont(f);
    LayoutBuilder builder(this, factor, host_.pictureDir());
    controls_ = builder.build(usageLayout());

    // the title of the topic
    const int topic = host_.state().HelpTopic;
    const QString title = topicTitle(topic);
    if (!title.isEmpty()) setControlText(control("Label2"), title);

    // the text, item by item, each after a line break
    const std::string fileName = "he6a" + std::to_string(topic) + ".txt";
    const auto items = readHelpFile(host_.usageTextDir() / fileName);
    const std::vector<std::string> shown =
        items ? *items
              : std::vector<std::string>{notFoundText().toStdString(), "（se6a/" + fileName + "）"};
    setControlText(control("Label1"), QString::fromStdString(helpText(shown)));

    // the colour scheme's background
    setBackColour(this, schemeColours(host_.state().ColourScheme).background);

    if (auto* b = qobject_cast<QAbstractButton*>(control("Command1"))) {
        connect(b, &QAbstractButton::clicked, this, &UsageScreen::back);
        // the one button has the keyboard (its orange frame shows it): Enter
        // or Space goes back
        b->setFocusPolicy(Qt::StrongFocus);
        setFocusProxy(b);
    }
}

void UsageScreen::back() {
    if (leaving_) return;
    leaving_ = true;
    host_.returnFromHelp();
}

void UsageScreen::closeEvent(QCloseEvent* e) {
    // closing by the window frame goes back like "戻る"
    e->ignore();
    if (!leaving_) QMetaObject::invokeMethod(this, &UsageScreen::back, Qt::QueuedConnection);
}

} // namespace kap
