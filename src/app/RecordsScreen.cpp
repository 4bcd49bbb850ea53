#include "app/RecordsScreen.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>
#include <unistd.h>

#include "app/App.h"
#include "class/TeacherGate.h"
#include "core/History.h"
#include "core/RecordFile.h"
#include "core/RecordLock.h"
#include "drill/Accessible.h"
#include "drill/Widgets.h"

namespace kap {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s8(const QString& s) { return s.toStdString(); }

const auto at = makeControl;

// The number and name boxes take this many characters.
constexpr int kBoxMaxLength = 100;

// Where a record is in use, for "この成績データは、いま…で": the computer
// named in its lock.
QString whereInUse(const std::string& holder) {
    if (holder.empty()) return "別のところ";
    if (holder == thisComputerName()) return "このパソコン";
    return "「" + q(holder) + "」のパソコン";
}

ControlSpec button(const QString& name, const QString& caption, int l, int t, int w, int h, double pt,
                   Colour back = RecordsScreen::kButtonFace, bool visible = true) {
    ControlSpec b = at(name, CtlKind::Button, l, t, w, h);
    b.text = caption;
    b.fontPt = pt;
    b.bold = true;
    b.back = back;
    b.visible = visible;
    return b;
}

ControlSpec panel(const QString& name, int l, int t, int w, int h, Colour fill) {
    ControlSpec s = at(name, CtlKind::Shape, l, t, w, h);
    s.back = fill;
    s.borderColour = 0x00000000;
    s.visible = false;
    return s;
}

ControlSpec caption(const QString& name, const QString& text, int l, int t) {
    ControlSpec s = at(name, CtlKind::Label, l, t, 1320, 372);
    s.text = text;
    s.fontPt = 12;
    s.bold = true;
    s.fore = 0x00FFFFFF;
    s.visible = false;
    return s;
}

ControlSpec numberBox(const QString& name, int l, int t) {
    ControlSpec s = at(name, CtlKind::NumberBox, l, t, 1932, 372);
    s.fontPt = 12;
    s.back = 0x00FFFFFF;
    s.fore = 0x00000000;
    s.visible = false;
    return s;
}

ControlSpec nameLabel(const QString& name, int l, int t) {
    ControlSpec s = at(name, CtlKind::Label, l, t, 2520, 372);
    s.fontPt = 12;
    s.bold = true;
    s.back = 0x00FFFFFF;
    s.fore = 0x00000000;
    s.border = true;
    s.visible = false;
    return s;
}

constexpr int kOkW = 1452, kOkH = 612;  // "ＯＫ" and "キャンセル"
constexpr int kSmallW = 612, kSmallH = 372; // "OK" beside a box
constexpr int kWideW = 4092, kWideH = 612;

// Places in twips of the 800×600 layout; the screen stays at that size.
LayoutTable recordsLayout() {
    LayoutTable t;
    // panels first: their controls and the panel buttons lie above them
    t.push_back(panel("Shape1", 360, 960, 4335, 3255, 0x00C0C000));
    t.push_back(panel("Shape2", 4800, 960, 4335, 3375, 0x00C000C0));
    t.push_back(panel("Shape3", 360, 4440, 4332, 3372, 0x000040C0));
    t.push_back(panel("Shape4", 4800, 4440, 4332, 3372, 0x0000C000));

    t.push_back(button("Command4", "成績データを利用して学習", 480, 1200, kWideW, kWideH, 12, 0x00FFFFC0));
    t.push_back(button("Command5", "成績データなしで学習", 4920, 1200, kWideW, kWideH, 12, 0x00FFC0FF));
    t.push_back(button("Command9", "成績データの新規作成", 480, 4680, kWideW, kWideH, 12, 0x00C0E0FF));
    t.push_back(button("Command6", "成績データの消去", 4920, 4680, kWideW, kWideH, 12, 0x00C0FFC0));
    t.push_back(button("CommandClass", "クラスの成績", 480, 120, 2520, 612, 12));
    t.push_back(button("Command19", "説明", 5400, 120, 1572, 612, 12));
    t.push_back(button("Command3", "終了", 7200, 120, 1572, 612, 12));

    ControlSpec frame = at("Label3", CtlKind::Label, 9240, 960, 1575, 1815);
    frame.text = "解像度";
    frame.fontPt = 10.5;
    frame.bold = true;
    frame.back = 0x00C0FFFF;
    frame.fore = 0x00000000;
    frame.border = true;
    frame.align = Qt::AlignHCenter | Qt::AlignTop;
    t.push_back(frame);
    t.push_back(button("Command20(0)", "800×600", 9240, 1440, 1575, 495, 10.5));
    t.push_back(button("Command20(1)", "1024×768", 9240, 2160, 1575, 495, 10.5));

    // learning with a record
    t.push_back(caption("Label011", "ばんごう", 480, 2160));
    t.push_back(numberBox("Text2", 1800, 2160));
    t.push_back(button("Command12", "OK", 3720, 2160, kSmallW, kSmallH, 9, RecordsScreen::kButtonFace, false));
    t.push_back(caption("Label012", "なまえ", 480, 2760));
    t.push_back(nameLabel("Label013", 1800, 2760));
    t.push_back(button("Command14", "キャンセル", 840, 3480, kOkW, kOkH, 12, RecordsScreen::kButtonFace, false));
    t.push_back(button("Command7", "ＯＫ", 2760, 3480, kOkW, kOkH, 12, RecordsScreen::kButtonFace, false));

    // learning without a record
    t.push_back(button("Command11", "ＯＫ", 7200, 3480, kOkW, kOkH, 12, RecordsScreen::kButtonFace, false));

    // creating a record
    t.push_back(caption("Label021", "ばんごう", 480, 5640));
    t.push_back(numberBox("Text3", 1920, 5640));
    t.push_back(button("Command17", "OK", 3840, 5640, kSmallW, kSmallH, 9, RecordsScreen::kButtonFace, false));
    t.push_back(caption("Label022", "なまえ", 480, 6240));
    t.push_back(numberBox("Text4", 1920, 6240));
    t.push_back(button("Command18", "OK", 3840, 6240, kSmallW, kSmallH, 9, RecordsScreen::kButtonFace, false));
    t.push_back(button("Command15", "キャンセル", 840, 7080, kOkW, kOkH, 12, RecordsScreen::kButtonFace, false));
    t.push_back(button("Command10", "ＯＫ", 2760, 7080, kOkW, kOkH, 12, RecordsScreen::kButtonFace, false));

    // deleting a record
    t.push_back(caption("Label031", "ばんごう", 4920, 5640));
    t.push_back(numberBox("Text5", 6360, 5640));
    t.push_back(button("Command13", "OK", 8280, 5640, kSmallW, kSmallH, 9, RecordsScreen::kButtonFace, false));
    t.push_back(caption("Label032", "なまえ", 4920, 6240));
    t.push_back(nameLabel("Label033", 6360, 6240));
    t.push_back(button("Command16", "キャンセル", 5280, 7080, kOkW, kOkH, 12, RecordsScreen::kButtonFace, false));
    t.push_back(button("Command8", "ＯＫ", 7200, 7080, kOkW, kOkH, 12, RecordsScreen::kButtonFace, false));

    // the title, drawn three times for a shadowed look: black shadow, white
    // light, green face on top
    const int titleL = 6600, titleT = 7830, titleW = 5340, titleH = 570;
    struct Layer {
        const char* name;
        Colour colour;
        int dx, dy;
    };
    for (const Layer& l : {Layer{"Label5", 0x00000000, 30, 30}, Layer{"Label6", 0x00FFFFFF, -15, -15},
                           Layer{"Label4", 0x00008000, 0, 0}}) {
        ControlSpec s = at(l.name, CtlKind::Label, titleL + l.dx, titleT + l.dy, titleW, titleH);
        s.text = "カペロン算数";
        s.fontPt = 24;
        s.bold = true;
        s.fore = l.colour;
        s.align = Qt::AlignRight | Qt::AlignVCenter;
        // the shadow and the light are drawn only: the title is read once
        if (l.colour != 0x00008000) s.decorative();
        t.push_back(s);
    }
    return t;
}

} // namespace

const char* const RecordsScreen::kTabOrder[] = {
    "CommandClass", "Command19", "Command3",
    "Command4", "Text2", "Command12", "Command14", "Command7",
    "Command5", "Command11",
    "Command20(0)", "Command20(1)",
    "Command9", "Text3", "Command17", "Text4", "Command18", "Command15", "Command10",
    "Command6", "Text5", "Command13", "Command16", "Command8"};

const RecordsScreen::LookupPanel RecordsScreen::kLearnPanel{"Text2",    "Command12", "Label012",
                                                            "Label013", "Command7",  "Command14"};
const RecordsScreen::LookupPanel RecordsScreen::kDeletePanel{"Text5",    "Command13", "Label032",
                                                             "Label033", "Command8",  "Command16"};

RecordsScreen::RecordsScreen(App& app) : QWidget(nullptr), app_(app) {
    setObjectName("Form1");
    setWindowTitle(QString::fromUtf8(kAppTitle));
    setFixedSize(twipsToPx(kFormClientTwipsW, 1.0), twipsToPx(kFormClientTwipsH, 1.0));
    QFont f(kGothic);
    f.setPixelSize(pointsToPx(9, 1.0));
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(kButtonFace));
    setPalette(pal);
    setAutoFillBackground(true);
    build();

    // opening
    ensureBuiltInRecord(app_.workdir(), AppState{}); // the built-in record starts empty
    setShown({"Command4", "Command5", "Command9", "Command6", "Command19", "CommandClass"});
    setShown({"Shape2", "Command11"});
    app_.state().ResolutionMode = readLayoutSetting(app_.workdir());
    markLayoutButtons();
}

void RecordsScreen::build() {
    LayoutBuilder builder(this, 1.0, app_.pictureDir());
    controls_ = builder.build(recordsLayout());
    // the class is for teachers only where the computer says so
    if (!classButtonShown()) delete controls_["CommandClass"];
    auto click = [this](const QString& name, auto fn) {
        if (auto* b = qobject_cast<QAbstractButton*>(control(name))) connect(b, &QAbstractButton::clicked, this, fn);
    };
    click("Command4", &RecordsScreen::openLearnWithRecord);
    click("Command12", &RecordsScreen::lookUpLearner);
    click("Command7", &RecordsScreen::learnWithRecord);
    click("Command14", &RecordsScreen::cancelLearner);
    click("Command5", &RecordsScreen::openLearnWithout);
    click("Command11", &RecordsScreen::learnWithout);
    click("Command9", &RecordsScreen::openCreate);
    click("Command17", &RecordsScreen::takeNewNumber);
    click("Command18", &RecordsScreen::takeNewName);
    click("Command10", &RecordsScreen::createRecord);
    click("Command15", &RecordsScreen::resetCreate);
    click("Command6", &RecordsScreen::openDelete);
    click("Command13", &RecordsScreen::lookUpForDelete);
    click("Command8", &RecordsScreen::deleteRecordAsked);
    click("Command16", &RecordsScreen::resetDelete);
    click("Command19", &RecordsScreen::explain);
    click("Command3", &RecordsScreen::endClick);
    click("CommandClass", [this] {
        if (teacherMayOpenClass(this, [this](const QString& text) { inform(text); })) app_.showClass();
    });
    for (int i = 0; i < 2; ++i)
        click(QString("Command20(%1)").arg(i), [this, i] { chooseLayout(i); });

    // the keyboard: Tab goes through the screen as it reads, the top row, then
    // each panel from its opening button through its boxes to its ＯＫ (the
    // layout buttons after the panel beside them); an orange frame shows
    // which button has it, and Enter or Space presses it
    QWidget* previous = nullptr;
    for (const char* name : kTabOrder) {
        QWidget* w = control(name);
        if (!w) continue;
        w->setFocusPolicy(Qt::StrongFocus);
        if (previous) setTabOrder(previous, w);
        previous = w;
    }

    // assistive technology reads each box by the caption beside it
    const std::pair<const char*, const char*> captions[] = {
        {"Text2", "Label011"}, {"Text3", "Label021"}, {"Text4", "Label022"}, {"Text5", "Label031"}};
    for (const auto& [box, caption] : captions)
        if (QWidget* b = control(box)) b->setAccessibleName(controlText(control(caption)));

    // Enter in a box presses the "OK" beside it, when that is shown
    const std::pair<const char*, const char*> enterKeys[] = {
        {"Text2", "Command12"}, {"Text3", "Command17"}, {"Text4", "Command18"}, {"Text5", "Command13"}};
    for (const auto& [box, ok] : enterKeys) {
        auto* e = qobject_cast<QLineEdit*>(control(box));
        if (!e) continue;
        e->setMaxLength(kBoxMaxLength);
        // a box that takes no more says so, rather than ignoring the keys
        connect(e, &QLineEdit::textEdited, this, [this, e](const QString& text) {
            if (text.size() >= kBoxMaxLength)
                QToolTip::showText(e->mapToGlobal(QPoint(0, e->height())),
                                   QString("ここには%1文字まで入力できます。").arg(kBoxMaxLength), e);
        });
        const QString okName = ok;
        connect(e, &QLineEdit::returnPressed, this, [this, okName] {
            auto* b = qobject_cast<QAbstractButton*>(control(okName));
            if (b && b->isVisibleTo(this) && b->isEnabled()) b->click();
        });
    }
}

void RecordsScreen::setShown(std::initializer_list<const char*> names, bool visible) {
    for (const char* n : names)
        if (QWidget* w = control(n)) w->setVisible(visible);
}

void RecordsScreen::focusBox(const char* name) {
    if (QWidget* w = control(name)) w->setFocus(Qt::OtherFocusReason);
}

QString RecordsScreen::boxText(const char* name) const { return controlText(control(name)); }

void RecordsScreen::setBoxText(const char* name, const QString& text) { setControlText(control(name), text); }

void RecordsScreen::inform(const QString& text) {
    if (app_.inform) app_.inform(this, QString::fromUtf8(kAppTitle), text);
}

void RecordsScreen::markLayoutButtons() {
    for (int i = 0; i < 2; ++i) {
        QWidget* b = control(QString("Command20(%1)").arg(i));
        const bool chosen = i == app_.state().ResolutionMode - 1;
        setBackColour(b, chosen ? kChosenLayoutColour : kButtonFace);
        // checked for assistive technology too
        if (!b) continue;
        b->setProperty(kAccessibleChecked, chosen);
        QAccessible::State changed;
        changed.checked = true;
        announceState(b, changed);
    }
}

// ---- panels -------------------------------------------------------------

void RecordsScreen::closePanels() {
    setShown({"Shape1", "Label011", "Text2", "Command12", "Label012", "Label013", "Command7", "Command14",
          "Shape2", "Command11",
          "Shape3", "Label021", "Text3", "Command17", "Label022", "Text4", "Command18", "Command10", "Command15",
          "Shape4", "Label031", "Text5", "Command13", "Label032", "Label033", "Command8", "Command16"},
         false);
    newNumber_.clear();
    newName_.clear();
    app_.state().PupilName.clear();
    app_.state().PupilNumber.clear();
    // whatever was typed in another panel is dropped
    for (const char* n : {"Text2", "Text3", "Text4", "Text5", "Label013", "Label033"}) setBoxText(n, QString());
}

// Shared by learning with a record and deleting: the number typed is looked
// up and, when its record exists, the name is shown and the number kept.
void RecordsScreen::lookUp(const LookupPanel& p) {
    if (boxText(p.box).isEmpty()) {
        focusBox(p.box);
        return;
    }
    // spaces around a number are no part of it
    const QString typed = q(trimmedRecordNumber(s8(boxText(p.box))));
    // an unknown number, or one that cannot name a record file, is answered
    // only by emptying the box
    std::optional<std::string> name;
    RecordEntry entry = RecordEntry::None;
    const Workdir wd = app_.workdir();
    const std::string number = s8(typed);
    app_.runOffThread(
        [&] {
            name = readRecordName(wd, number);
            if (!name) entry = recordEntry(wd, number);
        },
        "成績データを読んでいます…");
    if (!name) {
        app_.state().PupilNumber.clear();
        setBoxText(p.box, QString());
        focusBox(p.box);
        if (isTooLongRecordNumber(number))
            inform("この番号は長すぎます。もっと短い番号を入力してください。");
        // a folder under the record's name is no record and cannot be
        // deleted here: say why rather than act as if nothing were there
        if (entry == RecordEntry::Folder)
            inform("この番号の成績データは、ファイルではなくフォルダーになっているので使えません。\n"
                   "syo6a フォルダーの中の「" + typed + "6a.txt」を確かめてください。");
        return;
    }
    app_.state().PupilName = *name;
    app_.state().PupilNumber = s8(typed);
    setBoxText(p.name, q(*name));
    setShown({p.caption, p.name, p.confirm, p.cancel});
    setShown({p.ok}, false);
    // the next step has the keyboard: Enter goes on
    focusBox(p.confirm);
}

void RecordsScreen::resetLookup(const LookupPanel& p) {
    app_.state().PupilName.clear();
    app_.state().PupilNumber.clear();
    setBoxText(p.box, QString());
    setBoxText(p.name, QString());
    setShown({p.confirm, p.cancel, p.caption, p.name}, false);
    setShown({p.ok});
    focusBox(p.box);
}

void RecordsScreen::openLearnWithRecord() {
    closePanels();
    setShown({"Shape1", "Label011", "Text2", "Command12"});
    focusBox("Text2");
}

void RecordsScreen::lookUpLearner() { lookUp(kLearnPanel); }

void RecordsScreen::learnWithRecord() {
    AppState& st = app_.state();
    // one pupil, one program: the second one is told where the first is
    std::string holder;
    RecordLock::Outcome lock = RecordLock::Outcome::Unavailable;
    bool canSave = true;
    const Workdir wd = app_.workdir();
    const std::string number = st.PupilNumber;
    app_.runOffThread(
        [&] {
            lock = app_.lockRecord(number, &holder);
            if (lock == RecordLock::Outcome::Unavailable) canSave = ::access(wd.syo6a().c_str(), W_OK) == 0;
        },
        "成績データを確かめています…");
    if (lock == RecordLock::Outcome::InUse) {
        inform("この成績データは、いま" + whereInUse(holder) + "で学習に使われています。\n"
               "そちらを終えてから、もう一度「ＯＫ」を押してください。");
        return;
    }
    if (!canSave) {
        // an account outside the class's group, a folder made read-only
        inform("この作業フォルダーには、このアカウントでは書き込めないので、成績を保存できません。\n"
               "先生に、作業フォルダーのグループと書き込みの許可を確かめてもらってください。\n"
               "成績データを使わずに学習することはできます。");
        return;
    }
    if (lock == RecordLock::Outcome::Unavailable && app_.firstLockRefusal())
        inform("この作業フォルダーでは、成績データを使っていることを、ほかのパソコンに知らせることができません。\n"
               "このまま学習できます。成績は、ほかで学習した分と合わせて保存されます。");
    AppState read = st;
    app_.runOffThread(
        [&] {
            writeLayoutSetting(wd, read.ResolutionMode);
            loadRecord(wd, number, read);
        },
        "成績データを読んでいます…");
    st = read;
    st.RecordMode = 2;
    app_.showMenu();
}

void RecordsScreen::cancelLearner() { resetLookup(kLearnPanel); }

void RecordsScreen::openLearnWithout() {
    closePanels();
    setShown({"Shape2", "Command11"});
    focusBox("Command11");
}

void RecordsScreen::learnWithout() {
    writeLayoutSetting(app_.workdir(), app_.state().ResolutionMode);
    app_.state().RecordMode = 1;
    app_.showMenu();
}

void RecordsScreen::openCreate() {
    closePanels();
    setShown({"Shape3", "Label021", "Text3", "Command17"});
    focusBox("Text3");
}

void RecordsScreen::takeNewNumber() {
    if (boxText("Text3").isEmpty()) {
        focusBox("Text3");
        return;
    }
    // spaces around a number are no part of it
    const QString typed = q(trimmedRecordNumber(s8(boxText("Text3"))));
    if (!isValidRecordNumber(s8(typed))) {
        setBoxText("Text3", QString());
        focusBox("Text3");
        if (isTooLongRecordNumber(s8(typed)))
            inform("この番号は長すぎます。もっと短い番号を入力してください。");
        else
            inform("この番号は使えません。\n"
                   "記号（/ \\ : * ? \" < > | や ..）や特別な文字を含まない番号を入力してください。");
        return;
    }
    // an existing record is never replaced, even one that no longer reads
    bool exists = false;
    const Workdir wd = app_.workdir();
    const std::string number = s8(typed);
    app_.runOffThread([&] { exists = recordExists(wd, number); }, "成績データを確かめています…");
    if (exists) {
        setBoxText("Text3", QString());
        focusBox("Text3");
        return;
    }
    newNumber_ = typed;
    setShown({"Command18", "Label022", "Text4"});
    setShown({"Command17"}, false);
    focusBox("Text4");
}

void RecordsScreen::takeNewName() {
    const QString typed = boxText("Text4");
    if (typed.isEmpty()) {
        focusBox("Text4");
        return;
    }
    if (!isStorableName(s8(typed))) {
        focusBox("Text4");
        const std::string bad = unstorableCharacter(s8(typed));
        if (bad == "\n" || bad.empty())
            inform("この名前は使えません。\n"
                   "改行などの見えない文字を使わない名前を入力してください。");
        else
            inform("この名前は使えません。\n"
                   "「" + q(bad) + "」は成績データに書けない文字です。この文字を使わない名前を入力してください。");
        return;
    }
    newName_ = typed;
    setShown({"Command10", "Command15"});
    setShown({"Command18"}, false);
    focusBox("Command10");
}

void RecordsScreen::createRecord() {
    // new records start empty: no counts, unlimited questions, colour scheme 0
    bool made = false;
    const Workdir wd = app_.workdir();
    const std::string number = s8(newNumber_), name = s8(newName_);
    app_.runOffThread([&] { made = !recordExists(wd, number) && writeNewRecord(wd, number, name, AppState{}); },
                      "成績データを作っています…");
    if (!made) {
        inform("成績データを作成できませんでした。\n"
               "syo6a フォルダに書き込めるか確かめてから、もう一度「ＯＫ」を押してください。");
        return;
    }
    resetCreate();
}

void RecordsScreen::resetCreate() {
    newNumber_.clear();
    newName_.clear();
    setBoxText("Text3", QString());
    setBoxText("Text4", QString());
    setShown({"Text4", "Command10", "Command15", "Command18", "Label022"}, false);
    setShown({"Command17"});
    focusBox("Text3");
}

void RecordsScreen::openDelete() {
    closePanels();
    setShown({"Shape4", "Label031", "Text5", "Command13"});
    focusBox("Text5");
}

void RecordsScreen::lookUpForDelete() { lookUp(kDeletePanel); }

void RecordsScreen::deleteRecordAsked() {
    // the record that was looked up and shown, whatever the box holds now
    const std::string shown = app_.state().PupilNumber;
    bool hasHistory = false;
    app_.runOffThread(
        [&, wd = app_.workdir()] {
            std::error_code ec;
            hasHistory = std::filesystem::exists(historyPath(wd, shown), ec);
        },
        "成績データを確かめています…");
    const QString asked = hasHistory ? "データを消去しますか？\nこの番号の学習の記録（いつ、何を学習したか）も消去されます。"
                                     : "データを消去しますか？";
    const bool yes = app_.askYesNo && app_.askYesNo(this, QString::fromUtf8(kAppTitle), asked);
    if (yes) {
        // the record that was looked up and shown, whatever the box holds now
        const std::string number = app_.state().PupilNumber;
        const Workdir wd = app_.workdir();
        std::string holder;
        bool inUse = false, failed = false;
        app_.runOffThread(
            [&] {
                inUse = RecordLock::heldElsewhere(wd, number, &holder);
                if (!inUse) failed = !deleteRecord(wd, number) && recordExists(wd, number);
                if (!inUse && !failed) deleteHistory(wd, number);
            },
            "成績データを消去しています…");
        if (inUse)
            inform("この成績データは、いま" + whereInUse(holder) + "で学習に使われているので消去できません。");
        else if (failed)
            inform("成績データを消去できませんでした。");
    }
    resetDelete();
}

void RecordsScreen::resetDelete() { resetLookup(kDeletePanel); }

// ---- layout, explanation, end ----------------------------------------------

void RecordsScreen::chooseLayout(int index) {
    // written when the screen hands over or ends; this screen keeps its size
    app_.state().ResolutionMode = int16_t(index + 1);
    markLayoutButtons();
}

void RecordsScreen::explain() {
    app_.state().HelpTopic = 1;
    app_.showHelp(1);
}

void RecordsScreen::endClick() {
    if (ending_) return;
    ending_ = true;
    writeLayoutSetting(app_.workdir(), app_.state().ResolutionMode);
    app_.endProgram();
}

void RecordsScreen::closeEvent(QCloseEvent* e) {
    // closing by the window frame ends the program like "終了"
    endClick();
    e->accept();
}

} // namespace kap
