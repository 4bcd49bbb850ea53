// The records screen: its opening, the four panels step by step, refused
// inputs, the layout buttons, and a record's whole life from creation over
// learning in the speed unit to a new run of the program.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QTest>
#include <QToolTip>
#include <fcntl.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <set>
#include "../support/Catalogue.h"

#include "app/RecordsScreen.h"
#include "core/Codec.h"
#include "core/History.h"
#include "core/LockDir.h"
#include "core/RecordFile.h"
#include "core/RecordLock.h"
#include "drill/DrillScreen.h"
#include "drill/Layout.h"
#include "support/TestApp.h"

using namespace kaptest;
namespace fs = std::filesystem;

namespace {

// Back colour of the chosen layout button. The tests expect the other Command20 button to be in
// kButtonFace, so only one of the two carries this colour at a time.
constexpr kap::Colour kChosen = 0x0080FFFF;

// Reads the whole file in binary, so the CRLF line ends survive the comparison. A path that cannot
// be opened reads as an empty array.
QByteArray readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
}

void writeBytes(const fs::path& p, const QByteArray& bytes) {
    // Truncates first, so writing shorter contents over an existing file leaves none of the old
    // bytes. Tests use this to plant records and layout files before the start.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.constData(), bytes.size());
}

// A record as a new one must look: the name, then 158 zero lines.
QByteArray emptyRecord(const QString& name) {
    // The name is converted to CP932 before its CRLF. Each further line holds " 0 ", so the whole
    // file has kaptest::recordLines() lines, the count the tests check with count("\r\n").
    QByteArray b = QByteArray::fromStdString(kap::toCp932(name.toStdString()).value()) + "\r\n";
    for (int i = 1; i < kaptest::recordLines(); ++i) b += " 0 \r\n";
    return b;
}

// Every file and folder below the working folder, as relative paths.
std::set<std::string> tree(const fs::path& root) {
    // Collects every entry under root, folders and files alike, as paths relative to root. Two
    // calls, one before and one after an action, show whether anything was created or removed
    // anywhere in the tree.
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root))
        names.insert(fs::relative(e.path(), root).string());
    return names;
}

// Null when the named control is not found or is not a line edit.
QLineEdit* box(QWidget* s, const QString& name) { return qobject_cast<QLineEdit*>(find(s, name)); }

void setBox(QWidget* s, const QString& name, const QString& text) {
    QLineEdit* e = box(s, name);
    // A failed QVERIFY2 ends only this helper and marks the test failed. Requiring the box to be
    // visible within the screen makes a step that did not reveal the box fail here, instead of
    // typing into a hidden box.
    QVERIFY2(e && e->isVisibleTo(s), qPrintable("box not shown: " + name));
    e->setText(text);
}

// 1-based line of the record file.
QByteArray line(const QByteArray& file, int n) { return file.split('\n').value(n - 1).chopped(1); }

// Line of Attempts(4) of the speed unit (pair 10): the name, the 41 stored
// slots of pairs 1..9 interleaved, three slots of pair 10, then Attempts(4).
constexpr int kSpeedAttempts4Line = 1 + 2 * (4 + 4 + 4 + 4 + 6 + 3 + 5 + 6 + 5) + 2 * 3 + 1;

// Controls of the three panels that start hidden. Shape2's controls are left out because that
// panel is shown on opening, and each panel's opening button stays visible, so it is not listed.
const char* const kPanelControls[] = {
    "Shape1", "Label011", "Text2", "Command12", "Label012", "Label013", "Command7", "Command14",
    "Shape3", "Label021", "Text3", "Command17", "Label022", "Text4", "Command18", "Command10", "Command15",
    "Shape4", "Label031", "Text5", "Command13", "Label032", "Label033", "Command8", "Command16"};

} // namespace

// init gives each test a fresh TestApp, so records, screens and scripted draws of one test do not
// carry over to the next. The path helpers below reach the working folder through it.
class TestRecords : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApp> t;

    fs::path syo() const { return t->workdir().syo6a(); }
    // A record file is the number followed by "6a.txt" inside syo6a, so the built-in number "123"
    // becomes the file 1236a.txt that the tree checks list.
    fs::path rec(const std::string& number) const { return syo() / (number + "6a.txt"); }
    fs::path layoutFile() const { return t->workdir().pas6a() / "kaizoudo.txt"; }

    // Starts the app and returns its current screen only if that is the records screen Form1, so
    // each test's QVERIFY(s) fails when the start ends anywhere else.
    QWidget* start() {
        t->app->start();
        QWidget* s = t->current();
        return s && s->objectName() == "Form1" ? s : nullptr;
    }

    // Command4, the number, Command12: the learn-with-record panel after
    // the lookup.
    void lookUpToLearn(QWidget* s, const QString& number) {
        // Opens the learn panel, types the number and presses the lookup OK. A failing QVERIFY
        // here ends only this helper, so the callers check the panel's state themselves.
        QVERIFY(click(s, "Command4"));
        setBox(s, "Text2", number);
        QVERIFY(click(s, "Command12"));
    }

    // In the speed unit: fixed mode "時間", 200 km at 50 km/h, answer 4.
    void answerOneRight(kap::DrillScreen* d) {
        // The draws are queued after choosing the mode and before Command1 draws the question.
        // Command13 then judges the answer, and "○" in Text2 shows it counted as right.
        QVERIFY(click(d, "Command16(3)"));
        t->rng->push({1, 50, 4});
        QVERIFY(click(d, "Command1"));
        QVERIFY(click(d, "Command4(4)"));
        QVERIFY(click(d, "Command13"));
        QCOMPARE(textOf(d, "Text2"), QString("○"));
    }

    kap::DrillScreen* openSpeedUnit(kap::App& app, kap::ScriptedRandom& rng) {
        // The draws are queued before openUnit because the opening takes them. openUnit(12) opens
        // the speed unit, and the cast gives null if the current screen is not a drill screen.
        rng.push({1, 1}); // the two character-frame draws of the opening
        app.openUnit(12);
        return qobject_cast<kap::DrillScreen*>(app.current());
    }

private Q_SLOTS:
    void init() { t = std::make_unique<TestApp>(); }
    // The two failure hooks are switches that outlive a test. They are turned off after every
    // test, including one that failed while a hook was on, before the app is destroyed.
    void cleanup() {
        kap::test_hooks::setFailAfterTempWriteForTests(false);
        kap::test_hooks::setLocksRefusedForTests(false);
        t.reset();
    }

    // ---- opening ---------------------------------------------------------

    void openingShowsButtonsTitleAndTheWithoutPanel() {
        QWidget* s = start();
        QVERIFY(s);
        QCOMPARE(s->windowTitle(), QString("カペロン算数　小学６年生　Ver.3.10"));
        QCOMPARE(s->size(), QSize(805, 562));
        struct Button {
            const char* name;
            const char* caption;
            kap::Colour colour;
        };
        const Button buttons[] = {
            {"Command4", "成績データを利用して学習", 0x00FFFFC0}, {"Command5", "成績データなしで学習", 0x00FFC0FF},
            {"Command9", "成績データの新規作成", 0x00C0E0FF},     {"Command6", "成績データの消去", 0x00C0FFC0},
            {"Command19", "説明", kap::RecordsScreen::kButtonFace}, {"Command3", "終了", kap::RecordsScreen::kButtonFace},
            {"Command11", "ＯＫ", kap::RecordsScreen::kButtonFace}};
        // Each button's accessible name must equal its caption, besides its back colour and bold
        // font.
        for (const Button& b : buttons) {
            QVERIFY2(visible(s, b.name), b.name);
            QCOMPARE(textOf(s, b.name), QString(b.caption));
            QCOMPARE(find(s, b.name)->accessibleName(), QString(b.caption));
            QCOMPARE(kap::backColour(find(s, b.name)), b.colour);
            QVERIFY(find(s, b.name)->font().bold());
        }
        QVERIFY(visible(s, "Shape2"));
        QCOMPARE(kap::backColour(find(s, "Shape2")), kap::Colour(0x00C000C0));
        // At first only the opening buttons and the without-record panel are shown; the inner
        // controls of the three other panels are all hidden.
        for (const char* n : kPanelControls) QVERIFY2(!visible(s, n), n);
        QCOMPARE(textOf(s, "Label3"), QString("解像度"));
        QCOMPARE(kap::backColour(find(s, "Label3")), kap::Colour(0x00C0FFFF));
        QCOMPARE(textOf(s, "Command20(0)"), QString("800×600"));
        QCOMPARE(textOf(s, "Command20(1)"), QString("1024×768"));

        // the shadowed title: three copies, slightly apart, green on top
        const std::pair<const char*, kap::Colour> layers[] = {
            {"Label4", 0x00008000}, {"Label5", 0x00000000}, {"Label6", 0x00FFFFFF}};
        for (const auto& [name, colour] : layers) {
            QWidget* w = find(s, name);
            QVERIFY2(visible(s, name), name);
            QCOMPARE(textOf(s, name), QString("カペロン算数"));
            QCOMPARE(kap::foreColour(w), colour);
            QCOMPARE(kap::fontPoints(w), 24.0);
            QVERIFY(w->font().bold());
            QVERIFY(w->geometry().bottom() < s->height());
            QVERIFY(w->geometry().top() > s->height() / 2); // at the bottom
        }
        QWidget* green = find(s, "Label4");
        for (const char* n : {"Label5", "Label6"}) {
            // Each copy's offset from the green one must be non-zero and at most 6 pixels in x
            // plus y, so the copies read as shadows of one title.
            const QPoint d = find(s, n)->pos() - green->pos();
            QVERIFY2(d != QPoint(0, 0) && d.manhattanLength() <= 6, n);
        }
        // Being last among the screen's children puts the green label above the other two copies.
        QCOMPARE(s->findChildren<QWidget*>().indexOf(green), s->findChildren<QWidget*>().size() - 1);

        // the built-in record and the layout setting of a fresh folder
        QCOMPARE(readBytes(rec("123")), emptyRecord("*"));
        QCOMPARE(readBytes(layoutFile()), QByteArray("2\r\n"));
        QCOMPARE(t->app->state().ResolutionMode, int16_t(2));
        // The button index is the mode minus one, so mode 2 marks Command20(1).
        QCOMPARE(kap::backColour(find(s, "Command20(1)")), kChosen);
        QCOMPARE(kap::backColour(find(s, "Command20(0)")), kap::RecordsScreen::kButtonFace);
        QVERIFY(t->messages.isEmpty());
    }

    void everyPanelControlLiesInsideItsPanel() {
        QWidget* s = start();
        QVERIFY(s);
        const std::pair<const char*, std::vector<const char*>> panels[] = {
            {"Shape1", {"Command4", "Label011", "Text2", "Command12", "Label012", "Label013", "Command7", "Command14"}},
            {"Shape2", {"Command5", "Command11"}},
            {"Shape3", {"Command9", "Label021", "Text3", "Command17", "Label022", "Text4", "Command18", "Command10", "Command15"}},
            {"Shape4", {"Command6", "Label031", "Text5", "Command13", "Label032", "Label033", "Command8", "Command16"}}};
        QList<QRect> shapes;
        for (const auto& [shape, members] : panels) {
            const QRect r = find(s, shape)->geometry();
            // Each panel must lie within the window and must not overlap any panel checked before
            // it, so each pair of the four panels is checked once.
            QVERIFY(QRect(QPoint(0, 0), s->size()).contains(r));
            for (const QRect& other : shapes) QVERIFY2(!other.intersects(r), shape);
            shapes << r;
            // Each panel's opening button is listed among its members, so it must lie inside its
            // panel too.
            for (const char* m : members) QVERIFY2(r.contains(find(s, m)->geometry()), m);
        }
        // nothing of the layout frame or the title covers a panel
        for (const char* n : {"Label3", "Command20(0)", "Command20(1)", "Label4", "Label5", "Label6", "Command19", "Command3"})
            for (const QRect& r : shapes) QVERIFY2(!r.intersects(find(s, n)->geometry()), n);
    }

    void learningWithoutARecordTakesOnePress_data() {
        // The value "-" leaves the layout file absent. In these rows, a "2", with or without
        // spaces and line end, gives mode 2, while " 1 ", "7" and text give mode 1. The hand-over
        // writes the mode back in the spaced form.
        QTest::addColumn<QByteArray>("layoutBefore"); // "-": no file
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("layoutAfter");
        QTest::newRow("fresh folder") << QByteArray("-") << 2 << QByteArray(" 2 \r\n");
        QTest::newRow("800x600") << QByteArray(" 1 \r\n") << 1 << QByteArray(" 1 \r\n");
        QTest::newRow("bare 2") << QByteArray("2") << 2 << QByteArray(" 2 \r\n");
        QTest::newRow("7 gives 1") << QByteArray("7\r\n") << 1 << QByteArray(" 1 \r\n");
        QTest::newRow("text gives 1") << QByteArray("large\r\n") << 1 << QByteArray(" 1 \r\n");
    }
    void learningWithoutARecordTakesOnePress() {
        QFETCH(QByteArray, layoutBefore);
        QFETCH(int, mode);
        QFETCH(QByteArray, layoutAfter);
        if (layoutBefore != "-") writeBytes(layoutFile(), layoutBefore);
        QWidget* s = start();
        QVERIFY(s);
        QCOMPARE(t->app->state().ResolutionMode, int16_t(mode));
        // mode - 1 is the index of the chosen button and 2 - mode the index of the other: mode 1
        // marks Command20(0), mode 2 marks Command20(1).
        QCOMPARE(kap::backColour(find(s, QString("Command20(%1)").arg(mode - 1))), kChosen);
        QCOMPARE(kap::backColour(find(s, QString("Command20(%1)").arg(2 - mode))), kap::RecordsScreen::kButtonFace);
        // One press of Command11 hands over to the menu Form2 with RecordMode 1 and no pupil
        // number or name. Only at this point is the layout file rewritten.
        QVERIFY(click(s, "Command11"));
        QCOMPARE(t->current()->objectName(), QString("Form2"));
        QCOMPARE(t->app->state().RecordMode, int16_t(1));
        QVERIFY(t->app->state().PupilName.empty());
        QVERIFY(t->app->state().PupilNumber.empty());
        QCOMPARE(readBytes(layoutFile()), layoutAfter);
    }

    // ---- looking a record up (learning and deleting) ----------------------

    void lookUp_data() {
        QTest::addColumn<QString>("panel"); // opening button
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");  // empty: not found
        for (const char* panel : {"Command4", "Command6"}) {
            const QString p = panel;
            // Only the exact number finds a record. "0123" is a different record from "123", and
            // numbers with "/" or ".." are not found. Spaces around the number, half or full
            // width, are trimmed before the lookup.
            QTest::addRow("%s built-in 123", panel) << p << "123" << "*";
            QTest::addRow("%s unknown", panel) << p << "999" << "";
            QTest::addRow("%s 0123 is another record", panel) << p << "0123" << "";
            QTest::addRow("%s leaves syo6a", panel) << p << "../outside" << "";
            QTest::addRow("%s path", panel) << p << "a/b" << "";
            QTest::addRow("%s dots", panel) << p << ".." << "";
            QTest::addRow("%s blank", panel) << p << "   " << "";
            QTest::addRow("%s spaces around", panel) << p << " 123　" << "*";
        }
    }
    void lookUp() {
        QFETCH(QString, panel);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        // records that a number leaving syo6a would reach
        writeBytes(t->workdir().root / "outside6a.txt", emptyRecord("outside"));
        QWidget* s = start();
        QVERIFY(s);
        const bool learn = panel == "Command4";
        const QString numberBox = learn ? "Text2" : "Text5", ok = learn ? "Command12" : "Command13";
        const QString caption = learn ? "Label012" : "Label032", nameLabel = learn ? "Label013" : "Label033";
        const QString confirm = learn ? "Command7" : "Command8", cancel = learn ? "Command14" : "Command16";
        QVERIFY(click(s, panel));
        QCOMPARE(s->focusWidget(), find(s, numberBox));
        setBox(s, numberBox, typed);
        QVERIFY(click(s, ok));
        // When the record is found, the box keeps the text as typed and stays editable, and the OK
        // button gives way to the caption, name, confirm and cancel controls. The state takes the
        // trimmed number and the record's name.
        if (!name.isEmpty()) {
            QCOMPARE(textOf(s, nameLabel), name);
            for (const QString& n : {caption, nameLabel, confirm, cancel}) QVERIFY2(visible(s, n), qPrintable(n));
            QVERIFY(!visible(s, ok));
            QCOMPARE(textOf(s, numberBox), typed);
            QVERIFY(!box(s, numberBox)->isReadOnly());
            QCOMPARE(t->app->state().PupilNumber, typed.trimmed().toStdString());
            QCOMPARE(t->app->state().PupilName, name.toStdString());
        } else {
            QCOMPARE(textOf(s, numberBox), QString());
            QCOMPARE(s->focusWidget(), find(s, numberBox));
            QVERIFY(visible(s, ok));
            for (const QString& n : {caption, nameLabel, confirm, cancel}) QVERIFY2(!visible(s, n), qPrintable(n));
            QVERIFY(t->app->state().PupilNumber.empty());
        }
        QVERIFY(t->messages.isEmpty());
        QVERIFY(t->questions.isEmpty());
    }

    // Pressing OK with an empty box only moves the focus back to that box. Moving the focus to the
    // screen first is what makes its return visible.
    void emptyNumberBoxesOnlyTakeTheFocus() {
        QWidget* s = start();
        QVERIFY(s);
        const std::pair<const char*, const char*> steps[] = {
            {"Command4", "Command12"}, {"Command6", "Command13"}, {"Command9", "Command17"}};
        // The panels are opened one after the other, so each empty OK is also checked on a panel
        // reached from another panel.
        for (const auto& [open, ok] : steps) {
            QVERIFY(click(s, open));
            QWidget* numberBox = s->focusWidget();
            QVERIFY(qobject_cast<QLineEdit*>(numberBox));
            s->setFocus(); // away from the box
            QVERIFY(click(s, ok));
            QVERIFY2(visible(s, ok), ok);
            QCOMPARE(s->focusWidget(), numberBox);
        }
        // the name box too
        setBox(s, "Text3", "41");
        QVERIFY(click(s, "Command17"));
        QCOMPARE(s->focusWidget(), find(s, "Text4"));
        s->setFocus();
        QVERIFY(click(s, "Command18"));
        QVERIFY(visible(s, "Command18"));
        QVERIFY(!visible(s, "Command10"));
        QCOMPARE(s->focusWidget(), find(s, "Text4"));
        QVERIFY(t->messages.isEmpty());
        QVERIFY(!fs::exists(rec("41")));
    }

    void enterInABoxPressesItsOk() {
        QWidget* s = start();
        QVERIFY(s);
        QVERIFY(click(s, "Command4"));
        setBox(s, "Text2", "123");
        QTest::keyClick(box(s, "Text2"), Qt::Key_Return);
        QCOMPARE(textOf(s, "Label013"), QString("*"));
        QVERIFY(visible(s, "Command7"));
        // after the lookup Enter does not start learning
        QTest::keyClick(box(s, "Text2"), Qt::Key_Return);
        QCOMPARE(t->current(), s);

        QVERIFY(click(s, "Command9"));
        setBox(s, "Text3", "42");
        // Both Return and the keypad Enter key are taken. Enter in the number box leads to the
        // name step, and Return in the name box leads to the final step with Command10.
        QTest::keyClick(box(s, "Text3"), Qt::Key_Enter);
        QVERIFY(visible(s, "Text4"));
        setBox(s, "Text4", "はなこ");
        QTest::keyClick(box(s, "Text4"), Qt::Key_Return);
        QVERIFY(visible(s, "Command10"));
        QVERIFY(!fs::exists(rec("42"))); // only the final ＯＫ creates
    }

    // ---- learning with a record ------------------------------------------

    void learningWithARecordReadsTheLookedUpRecord() {
        // The record is written with writeNewRecord before the app starts. It holds counts in two
        // units, a colour scheme and a question count option, so confirming learning can be seen
        // to load all of them.
        kap::AppState saved;
        saved.statsOfForm(12).Attempts[2] = 7;
        saved.statsOfForm(12).Corrects[2] = 5;
        saved.statsOfForm(3).Attempts[1] = 300;
        saved.ColourScheme = 4;
        saved.QuestionCountOption = 2;
        QVERIFY(kap::writeNewRecord(t->workdir(), "7", "やまだ　たろう", saved));
        QWidget* s = start();
        QVERIFY(s);
        // The 800×600 choice made before learning is written at the hand-over as " 1 \r\n" and
        // gives layout factor 1.0.
        QVERIFY(click(s, "Command20(0)"));
        lookUpToLearn(s, "7");
        QCOMPARE(textOf(s, "Label013"), QString("やまだ　たろう"));
        setBox(s, "Text2", "123"); // typing after the lookup changes nothing
        QVERIFY(click(s, "Command7"));
        QCOMPARE(t->current()->objectName(), QString("Form2"));
        const kap::AppState& st = t->app->state();
        // RecordMode 2 marks learning with a record, against 1 for learning without one.
        QCOMPARE(st.RecordMode, int16_t(2));
        QCOMPARE(st.PupilNumber, std::string("7"));
        QCOMPARE(st.PupilName, std::string("やまだ　たろう"));
        QCOMPARE(st.statsOfForm(12).Attempts[2], int16_t(7));
        QCOMPARE(st.statsOfForm(12).Corrects[2], int16_t(5));
        QCOMPARE(st.statsOfForm(3).Attempts[1], int16_t(300));
        QCOMPARE(st.ColourScheme, int16_t(4));
        QCOMPARE(st.QuestionCountOption, int16_t(2));
        QCOMPARE(readBytes(layoutFile()), QByteArray(" 1 \r\n"));
        QCOMPARE(t->app->layoutFactor(), 1.0);
    }

    void cancellingALookupResetsThePanel_data() {
        QTest::addColumn<QString>("panel");
        QTest::newRow("learn") << "Command4";
        QTest::newRow("delete") << "Command6";
    }
    void cancellingALookupResetsThePanel() {
        QFETCH(QString, panel);
        QWidget* s = start();
        QVERIFY(s);
        const bool learn = panel == "Command4";
        const QString numberBox = learn ? "Text2" : "Text5", ok = learn ? "Command12" : "Command13";
        const QString nameLabel = learn ? "Label013" : "Label033";
        QVERIFY(click(s, panel));
        setBox(s, numberBox, "123");
        QVERIFY(click(s, ok));
        // Cancel after a lookup returns the panel to its first step. Box and name are emptied, the
        // second-step controls are hidden, the OK and the box are shown with the focus, the pupil
        // is cleared and the record file is untouched.
        QVERIFY(click(s, learn ? "Command14" : "Command16"));
        QCOMPARE(textOf(s, numberBox), QString());
        QCOMPARE(textOf(s, nameLabel), QString());
        for (const char* n : learn ? std::vector<const char*>{"Label012", "Label013", "Command7", "Command14"}
                                   : std::vector<const char*>{"Label032", "Label033", "Command8", "Command16"})
            QVERIFY2(!visible(s, n), n);
        QVERIFY(visible(s, ok));
        QVERIFY(visible(s, numberBox));
        QCOMPARE(s->focusWidget(), find(s, numberBox));
        QVERIFY(t->app->state().PupilNumber.empty());
        QVERIFY(t->app->state().PupilName.empty());
        QVERIFY(t->questions.isEmpty());
        QVERIFY(fs::exists(rec("123")));
    }

    void openingAPanelDropsWhatWasTyped() {
        QWidget* s = start();
        QVERIFY(s);
        lookUpToLearn(s, "123");
        QCOMPARE(t->app->state().PupilNumber, std::string("123"));
        // Opening any panel hides the others and resets them: the looked-up pupil is cleared,
        // boxes come back empty and the creation panel restarts at the number step.
        QVERIFY(click(s, "Command9"));
        QVERIFY(!visible(s, "Shape1"));
        QVERIFY(!visible(s, "Label013"));
        QVERIFY(visible(s, "Shape3"));
        QVERIFY(t->app->state().PupilNumber.empty());
        QVERIFY(t->app->state().PupilName.empty());
        setBox(s, "Text3", "43");
        QVERIFY(click(s, "Command17"));
        setBox(s, "Text4", "じろう");
        QVERIFY(click(s, "Command6"));
        QVERIFY(!visible(s, "Shape3"));
        // Leaving the creation panel at the name step hides its later controls as well.
        for (const char* n : {"Text3", "Text4", "Command17", "Command10"}) QVERIFY2(!visible(s, n), n);
        setBox(s, "Text5", "123");
        QVERIFY(click(s, "Command5"));
        QVERIFY(visible(s, "Shape2"));
        QVERIFY(visible(s, "Command11"));
        QVERIFY(!visible(s, "Shape4"));
        // back in each panel: empty boxes, first step only
        QVERIFY(click(s, "Command4"));
        QCOMPARE(textOf(s, "Text2"), QString());
        QVERIFY(click(s, "Command9"));
        QCOMPARE(textOf(s, "Text3"), QString());
        QVERIFY(!visible(s, "Text4"));
        setBox(s, "Text3", "43");
        QVERIFY(click(s, "Command17"));
        QCOMPARE(textOf(s, "Text4"), QString());
        QVERIFY(click(s, "Command6"));
        QCOMPARE(textOf(s, "Text5"), QString());
        // The creation of 43 was never finished, so no file exists for it.
        QVERIFY(!fs::exists(rec("43")));
    }

    // ---- creating a record -----------------------------------------------

    void creatingRecordsOneAfterAnother() {
        QWidget* s = start();
        QVERIFY(s);
        // counts of this run must not leak into a new record
        kap::AppState& st = t->app->state();
        st.statsOfForm(12).Attempts[1] = 9;
        st.statsOfForm(19).Corrects[2] = 3;
        st.ColourScheme = 5;
        st.QuestionCountOption = 1;

        QVERIFY(click(s, "Command9"));
        for (const char* n : {"Shape3", "Label021", "Text3", "Command17"}) QVERIFY2(visible(s, n), n);
        for (const char* n : {"Label022", "Text4", "Command18", "Command10", "Command15"}) QVERIFY2(!visible(s, n), n);
        QCOMPARE(s->focusWidget(), find(s, "Text3"));
        const std::pair<const char*, const char*> records[] = {{"5", "たろう"}, {"05", "Taro,5"}, {"6", "山田　花子"}};
        for (const auto& [number, name] : records) {
            setBox(s, "Text3", number);
            QVERIFY(click(s, "Command17"));
            for (const char* n : {"Command18", "Label022", "Text4"}) QVERIFY2(visible(s, n), n);
            QVERIFY(!visible(s, "Command17"));
            QCOMPARE(textOf(s, "Label022"), QString("なまえ"));
            QCOMPARE(s->focusWidget(), find(s, "Text4"));
            setBox(s, "Text4", name);
            QVERIFY(click(s, "Command18"));
            QVERIFY(visible(s, "Command10"));
            QVERIFY(visible(s, "Command15"));
            QVERIFY(!visible(s, "Command18"));
            // The name step writes nothing on its own. Only Command10 creates the file, which must
            // equal an empty record with the typed name.
            QVERIFY(!fs::exists(rec(number)));
            QVERIFY(click(s, "Command10"));
            QCOMPARE(readBytes(rec(number)), emptyRecord(QString::fromUtf8(name)));
            // ready for the next record
            QCOMPARE(textOf(s, "Text3"), QString());
            QCOMPARE(textOf(s, "Text4"), QString());
            for (const char* n : {"Text4", "Command10", "Command15", "Command18", "Label022"}) QVERIFY2(!visible(s, n), n);
            QVERIFY(visible(s, "Command17"));
            QVERIFY(visible(s, "Text3"));
            QCOMPARE(s->focusWidget(), find(s, "Text3"));
        }
        QVERIFY(t->messages.isEmpty());
        // the run's own counts are untouched
        QCOMPARE(st.statsOfForm(12).Attempts[1], int16_t(9));
        // 05 and 5 are two records; a name with a comma reads back whole
        lookUpToLearn(s, "05");
        QCOMPARE(textOf(s, "Label013"), QString("Taro,5"));
        QVERIFY(click(s, "Command14"));
        setBox(s, "Text2", "5");
        // "5" finds its own record and not the one for "05", so numbers are compared as text.
        QVERIFY(click(s, "Command12"));
        QCOMPARE(textOf(s, "Label013"), QString("たろう"));
    }

    void creatingAnExistingNumberEmptiesTheBox_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("a good record") << emptyRecord("たろう");
        QTest::newRow("an empty file") << QByteArray();
        // The explicit size keeps the bytes after the embedded zero byte as part of the file's
        // contents.
        QTest::newRow("damaged") << QByteArray("\xff\xfe\x00garbage\r\nabc,def\r\n", 20);
        QTest::newRow("no line end") << QByteArray("Ken");
    }
    // Any file under the number makes it taken, whether a record, an empty file, a damaged one or
    // one without a line end. The box is emptied without a message, and the file is left byte for
    // byte as it was.
    void creatingAnExistingNumberEmptiesTheBox() {
        QFETCH(QByteArray, contents);
        writeBytes(rec("8"), contents);
        QWidget* s = start();
        QVERIFY(s);
        QVERIFY(click(s, "Command9"));
        setBox(s, "Text3", "8");
        QVERIFY(click(s, "Command17"));
        QCOMPARE(textOf(s, "Text3"), QString());
        QCOMPARE(s->focusWidget(), find(s, "Text3"));
        QVERIFY(visible(s, "Command17"));
        QVERIFY(!visible(s, "Text4"));
        QVERIFY(t->messages.isEmpty());
        QCOMPARE(readBytes(rec("8")), contents);
        // the built-in record is taken too
        setBox(s, "Text3", "123");
        QVERIFY(click(s, "Command17"));
        QCOMPARE(textOf(s, "Text3"), QString());
        QVERIFY(!visible(s, "Text4"));
    }

    void numbersThatCannotNameARecordAreRefused_data() {
        QTest::addColumn<QString>("typed");
        // Each of these numbers would leave syo6a, name a path, hold a control character, fall
        // outside CP932 or be blank.
        QTest::newRow("parent folder") << "../x";
        QTest::newRow("sub folder") << "a/b";
        QTest::newRow("dots") << "..";
        QTest::newRow("back slash") << "..\\x";
        QTest::newRow("drive") << "c:x";
        QTest::newRow("tab") << "1\t2";
        QTest::newRow("outside CP932") << "😀";
        QTest::newRow("blank") << "  ";
    }
    void numbersThatCannotNameARecordAreRefused() {
        QFETCH(QString, typed);
        QWidget* s = start();
        QVERIFY(s);
        // The whole working folder is listed before the attempt, so the later comparison shows
        // that nothing was created anywhere, not only in syo6a.
        const std::set<std::string> before = tree(t->workdir().root);
        QVERIFY(click(s, "Command9"));
        setBox(s, "Text3", typed);
        QVERIFY(click(s, "Command17"));
        // Unlike a taken number, a refused one gets exactly one message.
        QCOMPARE(t->messages.size(), 1);
        QVERIFY2(t->messages[0].contains("番号は使えません"), qPrintable(t->messages[0]));
        QCOMPARE(textOf(s, "Text3"), QString());
        QCOMPARE(s->focusWidget(), find(s, "Text3"));
        QVERIFY(visible(s, "Command17"));
        QVERIFY(!visible(s, "Text4"));
        QVERIFY(!visible(s, "Command10"));
        QCOMPARE(tree(t->workdir().root), before);
        // a good number goes on at once
        setBox(s, "Text3", "9");
        QVERIFY(click(s, "Command17"));
        QVERIFY(visible(s, "Text4"));
        // The good number adds no second message.
        QCOMPARE(t->messages.size(), 1);
    }

    void namesThatCannotBeStoredAreRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("character"); // named in the message; empty: a control character
        QTest::newRow("emoji") << "😀" << "😀";
        QTest::newRow("emoji inside") << "たろう😀" << "😀";
        QTest::newRow("hangul") << "한국" << "한";
        // The control-character row expects the general message; every other row expects the
        // message that names the character.
        QTest::newRow("line break") << "Taro\rKen" << "";
        // stored, but read back as other characters
        QTest::newRow("yen sign") << "¥100" << "¥";
        QTest::newRow("wave dash") << "みお〜" << "〜";
        QTest::newRow("minus sign") << "A−B" << "−";
    }
    void namesThatCannotBeStoredAreRefused() {
        QFETCH(QString, name);
        QFETCH(QString, character);
        QWidget* s = start();
        QVERIFY(s);
        QVERIFY(click(s, "Command9"));
        setBox(s, "Text3", "10");
        QVERIFY(click(s, "Command17"));
        setBox(s, "Text4", name);
        QVERIFY(click(s, "Command18"));
        QCOMPARE(t->messages.size(), 1);
        QCOMPARE(t->messages[0],
                 character.isEmpty()
                     ? QString("この名前は使えません。\n改行などの見えない文字を使わない名前を入力してください。")
                     : "この名前は使えません。\n「" + character +
                           "」は成績データに書けない文字です。この文字を使わない名前を入力してください。");
        // the name stays for correction
        QCOMPARE(textOf(s, "Text4"), name);
        QVERIFY(visible(s, "Command18"));
        QVERIFY(!visible(s, "Command10"));
        QCOMPARE(s->focusWidget(), find(s, "Text4"));
        QVERIFY(!fs::exists(rec("10")));
        // After correction the same number still works, the file holds the corrected name and the
        // message count stays at one.
        setBox(s, "Text4", "はなこ");
        QVERIFY(click(s, "Command18"));
        QVERIFY(click(s, "Command10"));
        QCOMPARE(readBytes(rec("10")), emptyRecord("はなこ"));
        QCOMPARE(t->messages.size(), 1);
    }

    // " 5", "5 " and "5" are one record: the one created as "5"
    void spacesAroundANumberAreNoPartOfIt() {
        QWidget* s = start();
        QVERIFY(s);
        QVERIFY(click(s, "Command9"));
        // The typed number has a full-width space before it and a half-width space after it. Both
        // are dropped, so the file is 56a.txt.
        setBox(s, "Text3", "　5 ");
        QVERIFY(click(s, "Command17"));
        setBox(s, "Text4", "ごう");
        QVERIFY(click(s, "Command18"));
        QVERIFY(click(s, "Command10"));
        QCOMPARE(readBytes(rec("5")), emptyRecord("ごう"));
        for (const char* typed : {" 5", "5 "}) {
            setBox(s, "Text3", typed);
            QVERIFY(click(s, "Command17"));
            QVERIFY2(!visible(s, "Text4"), typed); // taken already
            QCOMPARE(textOf(s, "Text3"), QString());
        }
        // Only the built-in record and the one just created exist in syo6a.
        const std::set<std::string> expect{"1236a.txt", "56a.txt"};
        QCOMPARE(tree(syo()), expect);
        QVERIFY(t->messages.isEmpty());
    }

    void cancellingACreationCreatesNothing() {
        QWidget* s = start();
        QVERIFY(s);
        const std::set<std::string> before = tree(t->workdir().root);
        QVERIFY(click(s, "Command9"));
        setBox(s, "Text3", "11");
        QVERIFY(click(s, "Command17"));
        setBox(s, "Text4", "さぶろう");
        QVERIFY(click(s, "Command18"));
        // Command15 at the final step drops both number and name. The whole-tree comparison shows
        // that no file or folder was created.
        QVERIFY(click(s, "Command15"));
        QCOMPARE(tree(t->workdir().root), before);
        QCOMPARE(textOf(s, "Text3"), QString());
        QCOMPARE(textOf(s, "Text4"), QString());
        for (const char* n : {"Text4", "Command10", "Command15", "Command18", "Label022"}) QVERIFY2(!visible(s, n), n);
        QVERIFY(visible(s, "Command17"));
        QCOMPARE(s->focusWidget(), find(s, "Text3"));
        // the cancelled number is still free
        setBox(s, "Text3", "11");
        QVERIFY(click(s, "Command17"));
        QVERIFY(visible(s, "Text4"));
        // Restarting with the same number brings back an empty name box.
        QCOMPARE(textOf(s, "Text4"), QString());
        QVERIFY(!visible(s, "Command15")); // cancel comes with the final step
    }

    void aFailedCreationSaysSoAndCanBeRetried() {
        QWidget* s = start();
        QVERIFY(s);
        QVERIFY(click(s, "Command9"));
        setBox(s, "Text3", "12");
        QVERIFY(click(s, "Command17"));
        setBox(s, "Text4", "しろう");
        QVERIFY(click(s, "Command18"));
        // The hook makes the record write fail after its temporary file has been written, as an
        // interrupted write would. It is switched off before the retry.
        kap::test_hooks::setFailAfterTempWriteForTests(true);
        QVERIFY(click(s, "Command10"));
        kap::test_hooks::setFailAfterTempWriteForTests(false);
        QCOMPARE(t->messages.size(), 1);
        QVERIFY2(t->messages[0].contains("作成できませんでした"), qPrintable(t->messages[0]));
        QVERIFY(!fs::exists(rec("12")));
        // The final step stays, so pressing Command10 again retries with the same number and name.
        QVERIFY(visible(s, "Command10"));
        QVERIFY(click(s, "Command10"));
        QCOMPARE(readBytes(rec("12")), emptyRecord("しろう"));
        QVERIFY(visible(s, "Command17"));
        // The successful retry adds no message, and the panel returns to the number step.
        QCOMPARE(t->messages.size(), 1);
        // nothing but records in syo6a: no temporary file left behind
        std::set<std::string> expect{"1236a.txt", "126a.txt"};
        QCOMPARE(tree(syo()), expect);
    }

    // ---- deleting a record -----------------------------------------------

    void deletion_data() {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("retyped"); // typed into the box after the lookup
        QTest::newRow("no") << false << "";
        QTest::newRow("yes") << true << "";
        QTest::newRow("yes after retyping") << true << "123";
        QTest::newRow("yes after retyping nonsense") << true << "../x";
    }
    void deletion() {
        QFETCH(bool, yes);
        QFETCH(QString, retyped);
        // Record 20 is created before the start. The built-in record's bytes are kept so that the
        // deletion can be shown to touch only the looked-up record.
        QVERIFY(kap::writeNewRecord(t->workdir(), "20", "ごろう", kap::AppState{}));
        QWidget* s = start();
        QVERIFY(s);
        const QByteArray builtIn = readBytes(rec("123"));
        QVERIFY(click(s, "Command6"));
        for (const char* n : {"Shape4", "Label031", "Text5", "Command13"}) QVERIFY2(visible(s, n), n);
        setBox(s, "Text5", "20");
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Label033"), QString("ごろう"));
        QCOMPARE(textOf(s, "Label032"), QString("なまえ"));
        // Text typed after the lookup, even an unusable number, does not change which record
        // Command8 deletes.
        if (!retyped.isEmpty()) setBox(s, "Text5", retyped);
        // answerYes is the reply TestApp gives to the yes/no question, so "no" keeps the file and
        // "yes" removes it.
        t->answerYes = yes;
        QVERIFY(click(s, "Command8"));
        QCOMPARE(t->questions, QStringList{"データを消去しますか？"});
        QCOMPARE(fs::exists(rec("20")), !yes);
        QCOMPARE(readBytes(rec("123")), builtIn);
        // either answer resets the panel
        QCOMPARE(textOf(s, "Text5"), QString());
        QCOMPARE(textOf(s, "Label033"), QString());
        for (const char* n : {"Command8", "Command16", "Label032", "Label033"}) QVERIFY2(!visible(s, n), n);
        QVERIFY(visible(s, "Command13"));
        QCOMPARE(s->focusWidget(), find(s, "Text5"));
        QVERIFY(t->app->state().PupilNumber.empty());
        QVERIFY(t->messages.isEmpty());
        // a deleted number is free again; a kept one is still there
        setBox(s, "Text5", "20");
        QVERIFY(click(s, "Command13"));
        // Looking 20 up again shows a name only if the record was kept.
        QCOMPARE(visible(s, "Label033"), !yes);
    }

    void deletedBuiltInRecordComesBackEmpty() {
        QWidget* s = start();
        QVERIFY(s);
        QVERIFY(click(s, "Command6"));
        setBox(s, "Text5", "123");
        QVERIFY(click(s, "Command13"));
        // After deleting 123, reopening the records screen builds a new Form1 and creates the
        // record again as an empty one named "*", whatever counts and colour scheme the running
        // program holds.
        QVERIFY(click(s, "Command8"));
        QVERIFY(!fs::exists(rec("123")));
        // whatever this run holds, the record comes back empty
        t->app->state().statsOfForm(12).Attempts[1] = 4;
        t->app->state().ColourScheme = 2;
        t->app->showRecords();
        QWidget* again = t->current();
        QVERIFY(again != s);
        QCOMPARE(again->objectName(), QString("Form1"));
        QCOMPARE(readBytes(rec("123")), emptyRecord("*"));
        lookUpToLearn(again, "123");
        QCOMPARE(textOf(again, "Label013"), QString("*"));
    }

    // ---- layout, explanation, end ----------------------------------------

    void layoutButtonsMarkTheChoice() {
        QWidget* s = start();
        QVERIFY(s);
        const kap::Colour face = kap::RecordsScreen::kButtonFace;
        QVERIFY(click(s, "Command20(0)"));
        QCOMPARE(t->app->state().ResolutionMode, int16_t(1));
        QCOMPARE(kap::backColour(find(s, "Command20(0)")), kChosen);
        QCOMPARE(kap::backColour(find(s, "Command20(1)")), face);
        QCOMPARE(s->size(), QSize(805, 562)); // this screen keeps its size
        QCOMPARE(readBytes(layoutFile()), QByteArray("2\r\n")); // written on hand-over only
        QVERIFY(click(s, "Command20(1)"));
        QCOMPARE(t->app->state().ResolutionMode, int16_t(2));
        QCOMPARE(kap::backColour(find(s, "Command20(1)")), kChosen);
        QCOMPARE(kap::backColour(find(s, "Command20(0)")), face);
        QVERIFY(click(s, "Command20(0)"));
        // Pressing the chosen button again leaves it chosen.
        QVERIFY(click(s, "Command20(0)"));
        QCOMPARE(kap::backColour(find(s, "Command20(0)")), kChosen);
        QCOMPARE(kap::backColour(find(s, "Command20(1)")), face);
        // the layout of the menu and the units follows the choice
        QVERIFY(click(s, "Command11"));
        QCOMPARE(readBytes(layoutFile()), QByteArray(" 1 \r\n"));
        QCOMPARE(t->app->layoutFactor(), 1.0);
    }

    void explanationDoesNotWriteTheLayout() {
        QWidget* s = start();
        QVERIFY(s);
        QVERIFY(click(s, "Command20(0)"));
        // The explanation button opens Form13 with help topic 1. It leaves both the layout file
        // and the program running, so the 800×600 choice is not written.
        QVERIFY(click(s, "Command19"));
        QCOMPARE(t->app->state().HelpTopic, int16_t(1));
        QCOMPARE(t->current()->objectName(), QString("Form13"));
        QCOMPARE(readBytes(layoutFile()), QByteArray("2\r\n"));
        QCOMPARE(t->quits, 0);
        // back from the explanation: a fresh records screen reads the file again
        t->app->returnFromHelp();
        QWidget* again = t->current();
        QCOMPARE(again->objectName(), QString("Form1"));
        QVERIFY(again != s);
        QCOMPARE(t->app->state().ResolutionMode, int16_t(2));
        QCOMPARE(kap::backColour(find(again, "Command20(1)")), kChosen);
        QVERIFY(visible(again, "Command11"));
    }

    void endingWritesTheLayout_data() {
        QTest::addColumn<bool>("byFrame");
        QTest::newRow("終了") << false;
        QTest::newRow("window frame") << true;
    }
    void endingWritesTheLayout() {
        QFETCH(bool, byFrame);
        QWidget* s = start();
        QVERIFY(s);
        QVERIFY(click(s, "Command20(0)"));
        // Ending by closing the window frame or by Command3 quits once, hides the screen and
        // writes the chosen layout, here " 1 \r\n".
        if (byFrame)
            s->close();
        else
            QVERIFY(click(s, "Command3"));
        QCOMPARE(t->quits, 1);
        QVERIFY(!s->isVisible());
        QCOMPARE(readBytes(layoutFile()), QByteArray(" 1 \r\n"));
        QVERIFY(t->messages.isEmpty());
    }

    // ---- a record's whole life --------------------------------------------

    void recordKeepsItsCountsOverARestart() {
        QWidget* s = start();
        QVERIFY(s);
        // the pupil's record
        QVERIFY(click(s, "Command9"));
        setBox(s, "Text3", "31");
        QVERIFY(click(s, "Command17"));
        setBox(s, "Text4", "たろう");
        QVERIFY(click(s, "Command18"));
        QVERIFY(click(s, "Command10"));
        // learning with it in the speed unit
        lookUpToLearn(s, "31");
        QVERIFY(click(s, "Command7"));
        QCOMPARE(t->current()->objectName(), QString("Form2"));
        // The same session goes on into the speed unit, whose title adds the pupil's name.
        kap::DrillScreen* d = openSpeedUnit(*t->app, *t->rng);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QString("速さ　　　たろう"));
        answerOneRight(d);
        // Leaving the unit by the menu picture returns to Form2 and saves the record.
        d->menuPictureClick();
        QCOMPARE(t->current()->objectName(), QString("Form2"));
        QVERIFY(t->messages.isEmpty());

        // the file holds the count where the layout puts it
        const QByteArray file = readBytes(rec("31"));
        QCOMPARE(file.count("\r\n"), kaptest::recordLines());
        QCOMPARE(line(file, 1), QByteArray::fromStdString(*kap::toCp932("たろう")));
        QCOMPARE(line(file, kSpeedAttempts4Line), QByteArray(" 1 "));
        QCOMPARE(line(file, kSpeedAttempts4Line + 1), QByteArray(" 1 "));
        QCOMPARE(file.count(" 1 \r\n"), 2);
        kap::AppState read;
        // Reading the record back through loadRecord gives the same counts at index 4 of form 12.
        kap::loadRecord(t->workdir(), "31", read);
        QCOMPARE(read.statsOfForm(12).Attempts[4], int16_t(1));
        QCOMPARE(read.statsOfForm(12).Corrects[4], int16_t(1));
        QCOMPARE(read.PupilName, std::string("たろう"));

        // the program ends and starts again on the same folder
        const kap::Workdir wd = t->workdir();
        // The first app is destroyed and posted deferred deletions are run, so anything it
        // scheduled with deleteLater is gone before a new app starts on the same folder.
        t->app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The new app gets its own scripted random source, kept through a reference because
        // ownership moves into the app. A zero note length keeps the chime from taking time, and
        // the callbacks collect messages, answer no and ignore quitting.
        auto r = std::make_unique<kap::ScriptedRandom>();
        kap::ScriptedRandom& rng = *r;
        kap::App app(wd, std::move(r), std::make_unique<kap::RecordingMidiOut>());
        app.chime().setNoteLength(std::chrono::milliseconds(0));
        QStringList messages;
        app.inform = [&](QWidget*, const QString&, const QString& text) { messages << text; };
        app.askYesNo = [](QWidget*, const QString&, const QString&) { return false; };
        app.quit = [] {};
        app.start();
        QWidget* s2 = app.current();
        QCOMPARE(s2->objectName(), QString("Form1"));
        QVERIFY(click(s2, "Command4"));
        setBox(s2, "Text2", "31");
        QVERIFY(click(s2, "Command12"));
        QCOMPARE(textOf(s2, "Label013"), QString("たろう"));
        QVERIFY(click(s2, "Command7"));
        QCOMPARE(app.state().statsOfForm(12).Attempts[4], int16_t(1));
        QCOMPARE(app.state().statsOfForm(12).Corrects[4], int16_t(1));
        // Reopening the speed unit shows the loaded counts in the table controls at index 3.
        kap::DrillScreen* d2 = openSpeedUnit(app, rng);
        QVERIFY(d2);
        QCOMPARE(textOf(d2, "Text6(3)"), QString("1"));
        QCOMPARE(textOf(d2, "Text7(3)"), QString("1"));
        QCOMPARE(textOf(d2, "Text8(3)"), QString("100"));
        QVERIFY(messages.isEmpty());
    }

    void aFailedSaveKeepsTheCountsForTheNextSave_data() {
        QTest::addColumn<bool>("folderReplaced"); // else the write dies after the temporary file
        QTest::newRow("interrupted write") << false;
        QTest::newRow("syo6a is a file") << true;
    }
    void aFailedSaveKeepsTheCountsForTheNextSave() {
        QFETCH(bool, folderReplaced);
        QWidget* s = start();
        QVERIFY(s);
        QVERIFY(kap::writeNewRecord(t->workdir(), "32", "はなこ", kap::AppState{}));
        const QByteArray before = readBytes(rec("32"));
        lookUpToLearn(s, "32");
        QVERIFY(click(s, "Command7"));
        kap::DrillScreen* d = openSpeedUnit(*t->app, *t->rng);
        QVERIFY(d);
        answerOneRight(d);
        // Replacing syo6a with a plain file makes the save fail outright, while the hook makes it
        // fail only after the temporary file is written.
        if (folderReplaced) {
            fs::remove_all(syo());
            writeBytes(syo(), "not a folder");
        } else {
            kap::test_hooks::setFailAfterTempWriteForTests(true);
        }
        d->menuPictureClick();
        QCOMPARE(t->current()->objectName(), QString("Form2"));
        QCOMPARE(t->messages.size(), 1);
        QVERIFY2(t->messages[0].contains("保存できませんでした"), qPrintable(t->messages[0]));
        // The failed save keeps the count in the program's state for the next save.
        QCOMPARE(t->app->state().statsOfForm(12).Attempts[4], int16_t(1));
        if (folderReplaced) {
            QCOMPARE(readBytes(syo()), QByteArray("not a folder"));
            fs::remove(syo());
            // The folder is restored empty, so the record itself is lost before the next save.
            fs::create_directory(syo());
        } else {
            QCOMPARE(readBytes(rec("32")), before); // the old record is intact
            const std::set<std::string> expect{"1236a.txt", "326a.txt"};
            QCOMPARE(tree(syo()), expect);
            kap::test_hooks::setFailAfterTempWriteForTests(false);
        }
        // the next unit closed saves everything, the earlier count included
        kap::DrillScreen* d2 = openSpeedUnit(*t->app, *t->rng);
        QVERIFY(d2);
        QCOMPARE(textOf(d2, "Text6(3)"), QString("1"));
        d2->menuPictureClick();
        if (folderReplaced) {
            // the emptied folder lost the record: it comes back with this run's counts, and says so
            QCOMPARE(t->messages.size(), 2);
            QCOMPARE(t->messages[1], QString("この成績データは、学習している間に別のところで消去されていました。\n"
                                             "今回の成績だけで、成績データを作り直しました。"));
        } else {
            // In the interrupted case the next save goes through with no second message.
            QCOMPARE(t->messages.size(), 1);
        }
        const QByteArray file = readBytes(rec("32"));
        QCOMPARE(line(file, 1), QByteArray::fromStdString(*kap::toCp932("はなこ")));
        // Either way, the record ends with a count of 1 at the speed unit's line and with its full
        // length.
        QCOMPARE(line(file, kSpeedAttempts4Line), QByteArray(" 1 "));
        QCOMPARE(file.count("\r\n"), kaptest::recordLines());
    }

    // ---- the end after a failed save ------------------------------------

    void endingAfterAFailedSaveTriesAgain_data() {
        QTest::addColumn<bool>("fixed");   // the folder is usable again at the end
        QTest::addColumn<bool>("answer");  // to "終わりにしますか？"
        QTest::newRow("saved at the end") << true << false;
        QTest::newRow("still failing, go on") << false << false;
        QTest::newRow("still failing, end anyway") << false << true;
    }
    void endingAfterAFailedSaveTriesAgain() {
        QFETCH(bool, fixed);
        QFETCH(bool, answer);
        QWidget* s = start();
        QVERIFY(s);
        QVERIFY(kap::writeNewRecord(t->workdir(), "34", "じろう", kap::AppState{}));
        const QByteArray before = readBytes(rec("34"));
        lookUpToLearn(s, "34");
        QVERIFY(click(s, "Command7"));
        kap::DrillScreen* d = openSpeedUnit(*t->app, *t->rng);
        QVERIFY(d);
        answerOneRight(d);
        kap::test_hooks::setFailAfterTempWriteForTests(true);
        d->menuPictureClick();
        QCOMPARE(t->messages.size(), 1);
        // saveOwed reports that a save is still due after the failure.
        QVERIFY(t->app->saveOwed());
        if (fixed) kap::test_hooks::setFailAfterTempWriteForTests(false);
        t->answerYes = answer;
        QWidget* menu = t->current();
        QCOMPARE(menu->objectName(), QString("Form2"));
        QVERIFY(click(menu, "Command1")); // "終わり"
        // If writing works again, ending from the menu saves without a question and quits.
        if (fixed) {
            QCOMPARE(t->questions, QStringList());
            QCOMPARE(t->quits, 1);
            QCOMPARE(line(readBytes(rec("34")), kSpeedAttempts4Line), QByteArray(" 1 "));
            QVERIFY(!t->app->saveOwed());
            return;
        }
        QCOMPARE(t->questions.size(), 1);
        // Otherwise one question names the unsaved counts, by unit and number of questions, while
        // the record on disk is still the old one.
        QCOMPARE(t->questions[0], QString("成績データを保存できませんでした。\n"
                                          "まだ保存されていない成績：速さ 1問\n"
                                          "このまま終わると、この成績は消えてしまいます。\n"
                                          "終わりにしますか？"));
        QCOMPARE(readBytes(rec("34")), before);
        QCOMPARE(t->quits, answer ? 1 : 0);
        if (answer) return;
        // the program goes on with the counts; the next end saves them
        QCOMPARE(t->current(), menu);
        QVERIFY(menu->isVisible());
        // close() returning false shows that closing by the window frame was refused after the
        // same question, which was answered no again.
        QVERIFY(!menu->close()); // the window frame asks the same
        QCOMPARE(t->questions.size(), 2);
        QVERIFY(menu->isVisible());
        // The second question is removed, so the next check shows whether the last end asked
        // anything. With the hook off, it asks nothing, quits and saves the count.
        t->questions.removeLast();
        kap::test_hooks::setFailAfterTempWriteForTests(false);
        QVERIFY(click(menu, "Command1"));
        QCOMPARE(t->questions.size(), 1);
        QCOMPARE(t->quits, 1);
        QCOMPARE(line(readBytes(rec("34")), kSpeedAttempts4Line), QByteArray(" 1 "));
    }

    void endingWithoutAFailedSaveAsksNothing() {
        QWidget* s = start();
        QVERIFY(s);
        lookUpToLearn(s, "123");
        QVERIFY(click(s, "Command7"));
        // With every save done, ending from the menu quits at once without a question.
        QVERIFY(click(t->current(), "Command1"));
        QCOMPARE(t->questions, QStringList());
        QCOMPARE(t->quits, 1);
    }

    // ---- the learning history ---------------------------------------------

    // Leaving a unit adds to the record's history what was learned, with the
    // time the question was on the screen; learning without a record keeps
    // none; deleting the record says so and takes its history along.
    void leavingAUnitAddsToTheHistoryAndDeletingTakesItAlong() {
        QVERIFY(kap::writeNewRecord(t->workdir(), "39", "あおい", kap::AppState{}));
        QWidget* s = start();
        QVERIFY(s);
        lookUpToLearn(s, "39");
        QVERIFY(click(s, "Command7"));
        kap::DrillScreen* d = openSpeedUnit(*t->app, *t->rng);
        QVERIFY(d);
        QVERIFY(click(d, "Command16(3)"));
        t->rng->push({1, 50, 4});
        QVERIFY(click(d, "Command1"));
        // Waiting 1.2 seconds with the question on screen makes the recorded time at least one
        // second; the bound of 30 leaves room for a slow run.
        QTest::qWait(1200); // the pupil thinks
        QVERIFY(click(d, "Command4(4)"));
        QVERIFY(click(d, "Command13"));
        d->menuPictureClick();
        const kap::HistoryReading h = kap::readHistory(t->workdir(), "39");
        QVERIFY(!h.damaged);
        QCOMPARE(int(h.entries.size()), 1);
        const kap::HistoryEntry& e = h.entries[0];
        QCOMPARE(e.record, std::string("39"));
        // The entry holds form 12 and mode 4, one question answered right at the first try, and
        // this computer's name.
        QCOMPARE(e.form, 12);
        QCOMPARE(e.mode, 4);
        QCOMPARE(e.questions, 1);
        QCOMPARE(e.firstTry, 1);
        QVERIFY2(e.seconds >= 1 && e.seconds <= 30, qPrintable(QString::number(e.seconds)));
        QCOMPARE(e.computer, kap::lockdir::computerName());
        // a visit without a question adds nothing
        kap::DrillScreen* d2 = openSpeedUnit(*t->app, *t->rng);
        QVERIFY(d2);
        d2->menuPictureClick();
        QCOMPARE(int(kap::readHistory(t->workdir(), "39").entries.size()), 1);

        // deleting, once that program has ended, from another one's records screen
        t->app.reset();
        kap::App app2(t->workdir(), std::make_unique<kap::ScriptedRandom>(), std::make_unique<kap::RecordingMidiOut>());
        QStringList asked;
        app2.inform = [](QWidget*, const QString&, const QString&) {};
        app2.askYesNo = [&](QWidget*, const QString&, const QString& text) {
            asked << text;
            return true;
        };
        app2.quit = [] {};
        app2.start();
        QWidget* s2 = app2.current();
        QVERIFY(click(s2, "Command6"));
        setBox(s2, "Text5", "39");
        QVERIFY(click(s2, "Command13"));
        QVERIFY(click(s2, "Command8"));
        // Because the record has a history, the deletion question adds a line saying the history
        // goes too, and both files are removed.
        QCOMPARE(asked, QStringList{"データを消去しますか？\nこの番号の学習の記録（いつ、何を学習したか）も消去されます。"});
        QVERIFY(!fs::exists(rec("39")));
        QVERIFY(!fs::exists(kap::historyPath(t->workdir(), "39")));
    }

    // ---- a slow file server ---------------------------------------------

    // Another computer's save holds the record's save lock for long: leaving
    // the unit does not freeze the window. After a moment the menu is there
    // with a note that the save is under way; the pupil goes on learning;
    // when the other save ends, everything is saved, the later answers too.
    void aSlowSaveNeverFreezesTheWindow() {
        QVERIFY(kap::writeNewRecord(t->workdir(), "38", "つばさ", kap::AppState{}));
        QWidget* s = start();
        QVERIFY(s);
        lookUpToLearn(s, "38");
        QVERIFY(click(s, "Command7"));
        // A save lock folder with a holder file naming another computer makes this record's save
        // wait, as if that computer were saving.
        const fs::path lock = kap::saveLockPath(t->workdir(), "38");
        fs::create_directory(lock);
        writeBytes(lock / "holder", "computer=PC-07\nmachine=another-machine\npid=4242\ntime=0\ntoken=x\n");
        kap::DrillScreen* d = openSpeedUnit(*t->app, *t->rng);
        QVERIFY(d);
        answerOneRight(d);
        QElapsedTimer clock;
        clock.start();
        d->menuPictureClick();
        // Leaving the unit must return within 8 seconds even while the lock is held.
        QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed()))); // not the other save's minute
        QWidget* menu = t->current();
        QCOMPARE(menu->objectName(), QString("Form2"));
        // The save goes on while the menu is shown, and the SaveStatus label marks it.
        QVERIFY(t->app->saving());
        auto* note = menu->findChild<QLabel*>("SaveStatus");
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(), QString("成績を保存しています…（ファイルサーバーの応答を待っています）"));
        QCOMPARE(t->messages, QStringList());
        // learning goes on meanwhile: one more answer, back to the menu
        kap::DrillScreen* d2 = openSpeedUnit(*t->app, *t->rng);
        QVERIFY(d2);
        // The note also appears on the next drill screen, and the second answer is added while the
        // first save still waits.
        QVERIFY(d2->findChild<QLabel*>("SaveStatus")); // the note follows the pupil
        answerOneRight(d2);
        d2->menuPictureClick();
        QVERIFY(t->app->saving());
        // the other computer's save ends
        fs::remove_all(lock);
        // Removing the lock lets the save finish within the 10 seconds waitForSave allows.
        // Afterwards nothing is owed, the note is gone and the file holds both answers as " 2 ".
        QVERIFY(t->app->waitForSave(10000));
        QVERIFY(!t->app->saveOwed());
        QCOMPARE(t->messages, QStringList());
        QVERIFY(!t->current()->findChild<QLabel*>("SaveStatus"));
        QCOMPARE(line(readBytes(rec("38")), kSpeedAttempts4Line), QByteArray(" 2 "));
        QCOMPARE(t->app->state().statsOfForm(12).Attempts[4], int16_t(2));
    }

    // What a pupil is told: a number too long for a record, a box that is full.
    void numbersTooLongAndFullBoxesAreSaidSo() {
        QWidget* s = start();
        QVERIFY(s);
        QVERIFY(click(s, "Command9"));
        setBox(s, "Text3", QString(90, QChar(0x5C71))); // 90 × 山: 270 bytes
        // The 90 characters are within the box's 100-character limit, so the refusal comes from
        // their 270 bytes.
        QVERIFY(click(s, "Command17"));
        QCOMPARE(t->messages, QStringList{"この番号は長すぎます。もっと短い番号を入力してください。"});
        auto* box = s->findChild<QLineEdit*>("Text3");
        QVERIFY(box);
        box->setFocus();
        // Typing 100 characters fills the box exactly, and the tooltip names the limit.
        // QTRY_COMPARE polls until the tooltip text appears.
        QTest::keyClicks(box, QString(100, '7'));
        QCOMPARE(box->text().size(), 100);
        QTRY_COMPARE(QToolTip::text(), QString("ここには100文字まで入力できます。"));
    }

    // ---- two programs on one record ---------------------------------------

    void aSecondProgramCannotLearnWithOrDeleteARecordInUse() {
        QWidget* s = start();
        QVERIFY(s);
        QVERIFY(kap::writeNewRecord(t->workdir(), "35", "さくら", kap::AppState{}));
        lookUpToLearn(s, "35");
        QVERIFY(click(s, "Command7"));
        QCOMPARE(t->current()->objectName(), QString("Form2"));
        // Learning with record 35 takes its lock in the first app.
        QVERIFY(t->app->recordLocked());

        // a second program on the same folder
        kap::App app2(t->workdir(), std::make_unique<kap::ScriptedRandom>(),
                      std::make_unique<kap::RecordingMidiOut>());
        struct {
            QStringList messages;
        } second;
        app2.inform = [&](QWidget*, const QString&, const QString& text) { second.messages << text; };
        app2.askYesNo = [](QWidget*, const QString&, const QString&) { return true; };
        app2.quit = [] {};
        // The second app starts on the same working folder with its own callbacks. It answers yes
        // to every question, so a deletion would go ahead if it were allowed.
        app2.start();
        app2.state().ResolutionMode = 1;
        QWidget* s2 = app2.current();
        QVERIFY(click(s2, "Command4"));
        setBox(s2, "Text2", "35");
        QVERIFY(click(s2, "Command12"));
        // Looking the record up still works. Only confirming learning is refused, with a message,
        // the screen unchanged and RecordMode left at 0.
        QCOMPARE(textOf(s2, "Label013"), QString("さくら"));
        QVERIFY(click(s2, "Command7"));
        QCOMPARE(second.messages, QStringList{"この成績データは、いまこのパソコンで学習に使われています。\n"
                                              "そちらを終えてから、もう一度「ＯＫ」を押してください。"});
        QCOMPARE(app2.current(), s2); // still on the records screen
        QVERIFY(visible(s2, "Command7"));
        QCOMPARE(app2.state().RecordMode, int16_t(0));

        QVERIFY(click(s2, "Command6"));
        setBox(s2, "Text5", "35");
        QVERIFY(click(s2, "Command13"));
        QVERIFY(click(s2, "Command8"));
        QCOMPARE(second.messages.size(), 2);
        // The deletion is refused with its own message, and the record stays.
        QCOMPARE(second.messages[1], QString("この成績データは、いまこのパソコンで学習に使われているので消去できません。"));
        QVERIFY(fs::exists(rec("35")));

        // other records are free
        QVERIFY(click(s2, "Command4"));
        setBox(s2, "Text2", "123");
        QVERIFY(click(s2, "Command12"));
        QVERIFY(click(s2, "Command7"));
        // Record 123 is not held, so the second app learns with it without a message.
        QCOMPARE(app2.current()->objectName(), QString("Form2"));
        QCOMPARE(second.messages.size(), 2);

        // once the first program has ended, the record is free again
        t->app.reset();
        // Destroying the first app lets its lock go.
        QVERIFY(!kap::RecordLock::heldElsewhere(t->workdir(), "35"));
    }

    // Two programs learn with record 36 at once: the first with its lock, the
    // second where the lock could not be made (as on a share whose locks do
    // not reach the other computer, or refuse), or both without one. Each
    // answers in the speed unit and goes back to the menu (which saves), in
    // either order; the record ends with both counts.
    void twoProgramsOnOneRecordKeepBothCounts_data() {
        QTest::addColumn<bool>("firstLocks");
        QTest::addColumn<bool>("firstSavesFirst");
        QTest::newRow("first locked, first saves first") << true << true;
        QTest::newRow("first locked, second saves first") << true << false;
        QTest::newRow("no locks, first saves first") << false << true;
        QTest::newRow("no locks, second saves first") << false << false;
    }
    void twoProgramsOnOneRecordKeepBothCounts() {
        QFETCH(bool, firstLocks);
        QFETCH(bool, firstSavesFirst);
        const QString noLock = "この作業フォルダーでは、成績データを使っていることを、ほかのパソコンに知らせることができません。\n"
                               "このまま学習できます。成績は、ほかで学習した分と合わせて保存されます。";
        QVERIFY(kap::writeNewRecord(t->workdir(), "36", "みなみ", kap::AppState{}));
        // The hook decides whether the first app can take its lock. When it cannot, the first app
        // shows the no-lock message but still learns.
        kap::test_hooks::setLocksRefusedForTests(!firstLocks);
        QWidget* s = start();
        QVERIFY(s);
        lookUpToLearn(s, "36");
        QVERIFY(click(s, "Command7"));
        QCOMPARE(t->app->recordLocked(), firstLocks);
        QCOMPARE(t->messages, firstLocks ? QStringList() : QStringList{noLock});

        // The second app always runs with locks refused. It learns with record 36 even while the
        // first app holds the lock, and it shows the same message.
        kap::test_hooks::setLocksRefusedForTests(true);
        auto rng2 = std::make_unique<kap::ScriptedRandom>();
        kap::ScriptedRandom* r2 = rng2.get();
        kap::App app2(t->workdir(), std::move(rng2), std::make_unique<kap::RecordingMidiOut>());
        QStringList messages2;
        app2.inform = [&](QWidget*, const QString&, const QString& text) { messages2 << text; };
        app2.quit = [] {};
        app2.start();
        QWidget* s2 = app2.current();
        QVERIFY(click(s2, "Command4"));
        setBox(s2, "Text2", "36");
        QVERIFY(click(s2, "Command12"));
        QVERIFY(click(s2, "Command7"));
        QCOMPARE(messages2, QStringList{noLock});
        kap::test_hooks::setLocksRefusedForTests(false);

        // the first answers one question, the second two
        kap::DrillScreen* d1 = openSpeedUnit(*t->app, *t->rng);
        QVERIFY(d1);
        answerOneRight(d1);
        kap::DrillScreen* d2 = openSpeedUnit(app2, *r2);
        QVERIFY(d2);
        // The second app answers two questions in the same mode, so its total differs from the
        // first app's one.
        for (int i = 0; i < 2; ++i) {
            QVERIFY(click(d2, "Command16(3)"));
            r2->push({1, 50, 4});
            QVERIFY(click(d2, "Command1"));
            QVERIFY(click(d2, "Command4(4)"));
            QVERIFY(click(d2, "Command13"));
        }
        if (firstSavesFirst) {
            d1->menuPictureClick();
            d2->menuPictureClick();
        } else {
            d2->menuPictureClick();
            d1->menuPictureClick();
        }
        const QByteArray file = readBytes(rec("36"));
        QCOMPARE(line(file, 1), QByteArray::fromStdString(*kap::toCp932("みなみ")));
        // Both orders of leaving the units must end with 1 + 2 = 3 in the attempts line and in the
        // line after it, so the later save adds to what the earlier one wrote.
        QCOMPARE(line(file, kSpeedAttempts4Line), QByteArray(" 3 "));
        QCOMPARE(line(file, kSpeedAttempts4Line + 1), QByteArray(" 3 "));
        QCOMPARE(file.count("\r\n"), kaptest::recordLines());
        // the no-lock message was the only one, once per program
        QCOMPARE(t->messages.size(), firstLocks ? 0 : 1);
        QCOMPARE(messages2.size(), 1);
        // the one that saved last shows the whole on its unit screen
        kap::App& last = firstSavesFirst ? app2 : *t->app;
        QCOMPARE(last.state().statsOfForm(12).Attempts[4], int16_t(3));
    }

    // A record locked on another computer: the message names it.
    void aRecordInUseOnAnotherComputerNamesIt() {
        QVERIFY(kap::writeNewRecord(t->workdir(), "37", "ひかる", kap::AppState{}));
        QWidget* s = start();
        QVERIFY(s);
        // the lock that computer's program holds: its folder, naming it
        const fs::path lockDir = kap::recordLockPath(t->workdir(), "37");
        fs::create_directory(lockDir);
        writeBytes(lockDir / "holder", "computer=PC-07\nmachine=another-machine\npid=4242\ntime=0\ntoken=x\n");
        lookUpToLearn(s, "37");
        QVERIFY(click(s, "Command7"));
        QCOMPARE(t->messages, QStringList{"この成績データは、いま「PC-07」のパソコンで学習に使われています。\n"
                                          "そちらを終えてから、もう一度「ＯＫ」を押してください。"});
        QCOMPARE(t->current(), s);
        QVERIFY(click(s, "Command6"));
        setBox(s, "Text5", "37");
        QVERIFY(click(s, "Command13"));
        QVERIFY(click(s, "Command8"));
        QCOMPARE(t->messages.value(1),
                 QString("この成績データは、いま「PC-07」のパソコンで学習に使われているので消去できません。"));
        QVERIFY(fs::exists(rec("37")));
        // Removing the lock folder frees the record, and learning then goes ahead without another
        // message.
        fs::remove_all(lockDir);
        // let go there: learning goes on here
        QVERIFY(click(s, "Command4"));
        setBox(s, "Text2", "37");
        QVERIFY(click(s, "Command12"));
        QVERIFY(click(s, "Command7"));
        QCOMPARE(t->current()->objectName(), QString("Form2"));
        QCOMPARE(t->messages.size(), 2);
    }

    // ---- what is not a record file -----------------------------------------

    void aLinkIsADamagedRecordAndCanBeDeleted_data() {
        QTest::addColumn<bool>("broken");
        QTest::newRow("link to a system file") << false;
        QTest::newRow("broken link") << true;
    }
    void aLinkIsADamagedRecordAndCanBeDeleted() {
        QFETCH(bool, broken);
        const fs::path target = fs::path(t->dir.path().toStdString()) / "system.txt";
        if (!broken) writeBytes(target, "root:x:0:0:root\r\n");
        // The file for record 36 is a symbolic link, either to an existing file outside syo6a or
        // to nothing.
        fs::create_symlink(target, rec("36"));
        QWidget* s = start();
        QVERIFY(s);
        QVERIFY(click(s, "Command6"));
        setBox(s, "Text5", "36");
        QVERIFY(click(s, "Command13"));
        QVERIFY(visible(s, "Label033"));
        // The lookup finds the entry but shows an empty name, reading nothing through the link.
        QCOMPARE(textOf(s, "Label033"), QString()); // nothing of the file behind the link
        QVERIFY(click(s, "Command8"));
        QCOMPARE(t->questions, QStringList{"データを消去しますか？"});
        // symlink_status checks the link itself, since exists() on a plain path follows links. The
        // link is gone, while the target keeps its contents.
        QVERIFY(!fs::exists(fs::symlink_status(rec("36"))));
        QCOMPARE(t->messages, QStringList());
        if (!broken) QCOMPARE(readBytes(target), QByteArray("root:x:0:0:root\r\n"));
    }

    void aFolderUnderARecordNumberIsExplained_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("ok");
        QTest::newRow("learning") << "Command4" << "Text2" << "Command12";
        QTest::newRow("deleting") << "Command6" << "Text5" << "Command13";
    }
    void aFolderUnderARecordNumberIsExplained() {
        QFETCH(QString, panel);
        QFETCH(QString, box);
        QFETCH(QString, ok);
        // A folder named like the record file makes the lookup in either panel give a message
        // naming 376a.txt. The box is emptied and the folder is left in place.
        fs::create_directory(rec("37"));
        QWidget* s = start();
        QVERIFY(s);
        QVERIFY(click(s, panel));
        setBox(s, box, "37");
        QVERIFY(click(s, ok));
        QCOMPARE(t->messages, QStringList{"この番号の成績データは、ファイルではなくフォルダーになっているので使えません。\n"
                                          "syo6a フォルダーの中の「376a.txt」を確かめてください。"});
        QCOMPARE(textOf(s, box), QString());
        QVERIFY(visible(s, ok));
        QVERIFY(fs::is_directory(rec("37")));
        // an unknown number is still answered only by emptying the box
        setBox(s, box, "38");
        QVERIFY(click(s, ok));
        // The unknown number adds no message.
        QCOMPARE(t->messages.size(), 1);
    }

    // ---- the start in the working folder -----------------------------------

    void aStartThatCannotCopyTheAssetsSaysSo() {
        kap::App& app = *t->app;
        const kap::Workdir wd = t->workdir();
        // With one asset removed and writes failing after the temporary file, prepareWorkdir still
        // returns true, so the program starts. One message reports the failed copy, and the asset
        // is not there.
        fs::remove(wd.se6a() / "he6a12.txt");
        kap::test_hooks::setFailAfterTempWriteForTests(true); // as on a full disk
        QVERIFY(app.prepareWorkdir(TestApp::assetDir()));
        kap::test_hooks::setFailAfterTempWriteForTests(false);
        QCOMPARE(t->messages.size(), 1);
        QVERIFY2(t->messages[0].startsWith("絵や説明の文章を作業フォルダーにコピーできませんでした。"),
                 qPrintable(t->messages[0]));
        QVERIFY(!fs::exists(wd.se6a() / "he6a12.txt"));
        // with room again the next start copies it and says nothing
        QVERIFY(app.prepareWorkdir(TestApp::assetDir()));
        QCOMPARE(t->messages.size(), 1);
        QVERIFY(fs::file_size(wd.se6a() / "he6a12.txt") > 0);
    }

    void aFolderThatCannotBeUsedIsToldInAMessageBox() {
        const fs::path file = fs::path(t->dir.path().toStdString()) / "a-file";
        writeBytes(file, "x");
        // A Workdir whose path is a plain file cannot be prepared: prepareWorkdir returns false,
        // and the message begins with the reason followed by the path.
        kap::App app(kap::Workdir{file}, std::make_unique<kap::ScriptedRandom>(),
                     std::make_unique<kap::RecordingMidiOut>());
        QStringList messages;
        app.inform = [&](QWidget*, const QString&, const QString& text) { messages << text; };
        QVERIFY(!app.prepareWorkdir(TestApp::assetDir()));
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith("作業フォルダーを用意できないので、起動できません。\n" +
                                        QString::fromStdString(file.string())),
                 qPrintable(messages[0]));
    }
};

// QTEST_MAIN supplies main and runs every private slot, with init and cleanup around each one. The
// moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestRecords)
#include "test_records.moc"
