// The keyboard on the records screen and the unit screens, as on the menu:
// Tab and Shift+Tab take the buttons in the order the screen reads, an
// orange frame shows the button that has the keyboard, and Enter or Space
// on it does what a click does.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "app/RecordsScreen.h"
#include "drill/CellEntryWidgets.h"
#include "drill/DrillScreen.h"
#include "drill/MarkEntry.h"
#include "drill/Widgets.h"
#include "support/TestApp.h"

using namespace kaptest;

namespace {

const QRgb kOrange = qRgb(255, 128, 0);

// How many pixels of the keyboard's orange the screen shows on a control
// and just round it (where the frame of a picture lies).
int orangePixels(QWidget* w) {
    QWidget* screen = w->window();
    const QRect around = QRect(w->mapTo(screen, QPoint(0, 0)), w->size()).adjusted(-6, -6, 6, 6);
    const QImage img = screen->grab(around).toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == kOrange;
    return n;
}

// Where the keyboard is on a unit screen: the button that has it, or on the
// entry the cell or the control in the orange frame ("entry" alone
// when the entry shows none).
QString keyboardAt(kap::DrillScreen* s) {
    QWidget* f = s->focusWidget();
    if (f && f != s) return f->objectName();
    if (auto* c = dynamic_cast<kap::CellEntryWidgets*>(&s->entry()))
        if (c->framed() >= 0) return "entry " + c->setup().cells.value(c->framed());
    if (auto* m = dynamic_cast<kap::MarkEntry*>(&s->entry()))
        if (m->focus() >= 0) return "entry " + m->setup().groups[size_t(m->group())].controls.value(m->focus());
    return "entry";
}

// A key pressed where the keyboard is, as the window system delivers it.
void press(QWidget* window, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QWidget* f = QApplication::focusWidget();
    QTest::keyClick(f && f->window() == window ? f : window, k, m);
}

// The place of a control on its screen.
QRect placeOf(QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

} // namespace

class TestFocusOrder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The records screen: Tab goes along the top row, then through each
    // panel from its opening button to its ＯＫ (the layout buttons after
    // the panel beside them), passing over what is hidden; Shift+Tab back.
    void recordsScreenTabOrder() {
        TestApp t;
        t.app->showRecords();
        auto* r = qobject_cast<kap::RecordsScreen*>(t.current());
        QVERIFY(r);
        QVERIFY(QTest::qWaitForWindowActive(r));
        for (const char* n : {"Command4", "Command12", "Command7", "Command20(1)", "Command3"})
            QCOMPARE(find(r, n)->focusPolicy(), Qt::StrongFocus);
        find(r, "CommandClass")->setFocus(Qt::TabFocusReason);
        auto walk = [&](int steps, Qt::KeyboardModifiers m) {
            QStringList got{QApplication::focusWidget()->objectName()};
            for (int i = 0; i < steps; ++i) {
                press(r, Qt::Key_Tab, m);
                got << QApplication::focusWidget()->objectName();
            }
            return got;
        };
        const QStringList opening = {"CommandClass", "Command19", "Command3",  "Command4",
                                     "Command5",     "Command11", "Command20(0)", "Command20(1)",
                                     "Command9",     "Command6",  "CommandClass"};
        QCOMPARE(walk(10, Qt::NoModifier), opening);
        QStringList back = opening;
        std::reverse(back.begin(), back.end());
        QCOMPARE(walk(10, Qt::ShiftModifier), back);

        // Space on 成績データを利用して学習 opens its panel as a click does;
        // the number box has the keyboard, Tab goes on to its OK
        find(r, "Command4")->setFocus(Qt::TabFocusReason);
        press(r, Qt::Key_Space);
        QVERIFY(visible(r, "Text2"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Text2"));
        QTest::keyClicks(QApplication::focusWidget(), "123");
        press(r, Qt::Key_Return); // Enter in the box presses its OK: the name shows
        QCOMPARE(textOf(r, "Label013"), QString("*")); // the ready-made record
        find(r, "Command4")->setFocus(Qt::TabFocusReason);
        QCOMPARE(walk(5, Qt::NoModifier),
                 QStringList({"Command4", "Text2", "Command14", "Command7", "Command5", "Command20(0)"}));

        // the creation panel (the others close): its number box and OK
        find(r, "Command9")->setFocus(Qt::TabFocusReason);
        press(r, Qt::Key_Return); // Enter presses the button that has the keyboard
        QVERIFY(visible(r, "Text3"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Text3"));
        QCOMPARE(walk(3, Qt::NoModifier), QStringList({"Text3", "Command17", "Command6", "CommandClass"}));
    }

    // Each step of a panel hands the keyboard to the next one, which shows
    // the frame: a number and Enter, then Enter again, reach the menu; a new
    // record by number, Enter, name, Enter, Enter; a record to delete by
    // number, Enter, Enter (which asks first).
    void recordsScreenStepsTakeTheKeyboard() {
        TestApp t;
        t.app->showRecords();
        auto* r = qobject_cast<kap::RecordsScreen*>(t.current());
        QVERIFY(r);
        QVERIFY(QTest::qWaitForWindowActive(r));
        auto focusedWithFrame = [&](const char* name) {
            QWidget* f = QApplication::focusWidget();
            QVERIFY2(f && f->objectName() == name, qPrintable(f ? f->objectName() : QString("nothing")));
            QVERIFY(orangePixels(f) >= f->width() + f->height());
        };
        // the creation panel
        find(r, "Command9")->setFocus(Qt::TabFocusReason);
        press(r, Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), "45");
        press(r, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Text4"));
        qobject_cast<QLineEdit*>(QApplication::focusWidget())->insert("なまえ"); // as an input method types it
        press(r, Qt::Key_Return);
        focusedWithFrame("Command10");
        press(r, Qt::Key_Return);
        QVERIFY(std::filesystem::exists(t.workdir().syo6a() / "456a.txt"));
        // the delete panel asks before it deletes
        t.answerYes = false;
        find(r, "Command6")->setFocus(Qt::TabFocusReason);
        press(r, Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), "45");
        press(r, Qt::Key_Return);
        focusedWithFrame("Command8");
        press(r, Qt::Key_Return);
        QCOMPARE(t.questions.size(), 1);
        // learning without a record: its ＯＫ has the keyboard when the panel opens
        find(r, "Command5")->setFocus(Qt::TabFocusReason);
        press(r, Qt::Key_Space);
        focusedWithFrame("Command11");
        // learning with a record: number, Enter, Enter
        find(r, "Command4")->setFocus(Qt::TabFocusReason);
        press(r, Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), "123");
        press(r, Qt::Key_Return);
        focusedWithFrame("Command7");
        press(r, Qt::Key_Return);
        QCOMPARE(t.current()->objectName(), QString("Form2"));
    }

    // Back from a usage text the keyboard is on the button that opened it:
    // 説明 on the records screen, the usage picture on a unit screen.
    void backFromTheUsageTextToTheButtonThatOpenedIt() {
        TestApp t;
        t.app->state().RecordMode = 1;
        t.app->showRecords();
        QVERIFY(QTest::qWaitForWindowActive(t.current()));
        find(t.current(), "Command19")->setFocus(Qt::TabFocusReason);
        press(t.current(), Qt::Key_Return);
        QCOMPARE(t.current()->objectName(), QString("Form13"));
        QVERIFY(QTest::qWaitForWindowActive(t.current()));
        press(t.current(), Qt::Key_Return); // 戻る has the keyboard
        QCOMPARE(t.current()->objectName(), QString("Form1"));
        QVERIFY(QTest::qWaitForWindowActive(t.current()));
        QCOMPARE(QApplication::focusWidget(), find(t.current(), "Command19"));

        t.rng->push({1, 1});
        t.app->openUnit(12);
        QWidget* s = t.current();
        QVERIFY(QTest::qWaitForWindowActive(s));
        find(s, "Image11")->setFocus(Qt::TabFocusReason);
        press(s, Qt::Key_Return);
        QCOMPARE(t.current()->objectName(), QString("Form13"));
        QVERIFY(QTest::qWaitForWindowActive(t.current()));
        press(t.current(), Qt::Key_Return);
        QCOMPARE(t.current(), s);
        QVERIFY(QTest::qWaitForWindowActive(s));
        QCOMPARE(QApplication::focusWidget(), find(s, "Image11"));
        QVERIFY(orangePixels(find(s, "Image11")) > 0);
    }

    // The button with the keyboard shows the orange frame, inside its own
    // edge; the others none. On every button of the records screen.
    void recordsScreenFocusFrame() {
        TestApp t;
        t.app->showRecords();
        auto* r = qobject_cast<kap::RecordsScreen*>(t.current());
        QVERIFY(r);
        QVERIFY(QTest::qWaitForWindowActive(r));
        for (const char* n : {"CommandClass", "Command19", "Command3", "Command4", "Command5", "Command11",
                              "Command20(0)", "Command20(1)", "Command9", "Command6"}) {
            QWidget* b = find(r, n);
            QVERIFY(b);
            find(r, n == QString("Command3") ? "Command4" : "Command3")->setFocus(Qt::TabFocusReason);
            QCOMPARE(orangePixels(b), 0);
            b->setFocus(Qt::TabFocusReason);
            QVERIFY(b->hasFocus());
            // a frame three pixels wide around the whole button
            const int around = 2 * (b->width() + b->height());
            QVERIFY2(orangePixels(b) >= around, qPrintable(QString("%1: %2").arg(n).arg(orangePixels(b))));
        }
    }

    // Unit screens of every kind of entry, at a question: Tab goes through
    // the entry's open choices (cells, squares, edges), then every button
    // and picture that can be pressed, once each, rows from the top and each
    // row from the left (what lies on a panel together), and round again; Shift+Tab the same way back. The
    // button with the keyboard shows the frame.
    void unitScreenTabOrder_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("form");
        QTest::addColumn<QList<int>>("draws");       // the question's random draws
        QTest::addColumn<QStringList>("entryStops"); // the entry's choices Tab takes first
        for (int layout : {1, 2}) {
            QTest::addRow("%d pad (speed)", layout) << layout << 12 << QList<int>{0, 6, 45} << QStringList{};
            QTest::addRow("%d cells (fractions)", layout)
                << layout << 9 << QList<int>{0, 1} << QStringList{"entry Command5(1)"};
            QTest::addRow("%d squares (nets)", layout)
                << layout << 4 << QList<int>{0, 3, 1}
                << QStringList{"entry Picture2(2)", "entry Picture2(4)", "entry Picture2(5)",
                               "entry Picture2(6)", "entry Picture2(7)", "entry Picture2(10)"};
            QTest::addRow("%d value table (proportion)", layout) << layout << 17 << QList<int>{2, 9, 4} << QStringList{};
        }
    }
    void unitScreenTabOrder() {
        QFETCH(int, layout);
        QFETCH(int, form);
        QFETCH(QList<int>, draws);
        QFETCH(QStringList, entryStops);
        TestApp t;
        t.app->state().RecordMode = 1;
        t.app->state().ResolutionMode = int16_t(layout);
        t.rng->push({1, 1});
        t.app->openUnit(form);
        auto* s = qobject_cast<kap::DrillScreen*>(t.current());
        QVERIFY(s);
        QVERIFY(QTest::qWaitForWindowActive(s));
        QCOMPARE(QApplication::focusWidget(), s); // Enter checks: the keyboard starts on the screen
        for (int d : draws) t.rng->push(d);
        press(s, Qt::Key_Return); // random mode: a question
        QVERIFY(s->questionOpen());

        // the buttons a pupil can press now, as the screen lists them
        QStringList buttons;
        for (QWidget* w : s->tabButtons()) buttons << w->objectName();
        QVERIFY2(buttons.size() >= 3, qPrintable(buttons.join(' ')));
        for (const QString& n : buttons) {
            QWidget* w = find(s, n);
            QVERIFY2(w->isVisible() && w->isEnabled(), qPrintable(n));
            QVERIFY2(qobject_cast<QAbstractButton*>(w) || qobject_cast<kap::KImage*>(w), qPrintable(n));
        }
        for (const char* n : {"Image10", "Image11"}) QVERIFY2(buttons.contains(n), n);
        // reading order: what lies on a panel together; the panels and the
        // controls on none each lower down than the one before, or in the
        // same row further right, and so the controls on a panel
        QList<QRect> panels;
        for (auto* sh : s->findChildren<kap::KShape*>())
            if (sh->isVisible()) panels << placeOf(sh);
        auto blockOf = [&](const QString& n) {
            const QRect r = placeOf(find(s, n));
            QRect block = r;
            for (const QRect& p : panels)
                if (p.contains(r) && (block == r || p.width() * p.height() < block.width() * block.height())) block = p;
            return block;
        };
        auto readOn = [](const QRect& a, const QRect& b) {
            const bool sameRow = b.center().y() <= a.bottom() && b.center().y() >= a.top();
            return sameRow ? b.left() > a.left() : b.top() > a.top();
        };
        QList<QRect> blocksSeen;
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            const QRect block = blockOf(buttons[i]);
            const QString pair = i > 0 ? buttons[i - 1] + " before " + buttons[i] : buttons[i];
            if (i > 0 && block == blockOf(buttons[i - 1])) {
                QVERIFY2(readOn(placeOf(find(s, buttons[i - 1])), placeOf(find(s, buttons[i]))), qPrintable(pair));
                continue;
            }
            QVERIFY2(!blocksSeen.contains(block), qPrintable(pair + ": a panel's controls apart"));
            if (!blocksSeen.isEmpty()) QVERIFY2(readOn(blocksSeen.last(), block), qPrintable(pair));
            blocksSeen << block;
        }
        // the entry's cells or choices that Tab reaches are none of the buttons
        for (const QString& e : entryStops) QVERIFY(!buttons.contains(e.mid(6)));

        const QStringList round = entryStops + buttons;
        QStringList got;
        for (int i = 0; i < round.size() + 1; ++i) {
            press(s, Qt::Key_Tab);
            got << keyboardAt(s);
        }
        QCOMPARE(got, round + QStringList{round.first()});
        // Shift+Tab from the first stop back round to it
        got.clear();
        for (int i = 0; i < round.size(); ++i) {
            press(s, Qt::Key_Tab, Qt::ShiftModifier);
            got << keyboardAt(s);
        }
        QStringList back;
        for (qsizetype i = round.size() - 1; i >= 0; --i) back << round[i];
        back.removeLast();
        back << round.first();
        QCOMPARE(got, back);

        // each button shows the frame while it has the keyboard, and only then
        for (const QString& n : buttons) {
            QWidget* w = find(s, n);
            s->setFocus(Qt::OtherFocusReason);
            const int without = orangePixels(w);
            w->setFocus(Qt::TabFocusReason);
            QVERIFY(w->hasFocus());
            QVERIFY2(orangePixels(w) >= without + w->width() + w->height(),
                     qPrintable(QString("%1: %2 with, %3 without").arg(n).arg(orangePixels(w)).arg(without)));
        }
    }

    // Enter or Space on the button with the keyboard does what its click
    // does; digits still reach the answer while a button has the keyboard.
    void keysPressTheButtonWithTheKeyboard() {
        TestApp t;
        t.app->state().RecordMode = 1;
        t.rng->push({1, 1});
        t.app->openUnit(12);
        auto* s = qobject_cast<kap::DrillScreen*>(t.current());
        QVERIFY(s);
        QVERIFY(QTest::qWaitForWindowActive(s));
        t.rng->push({0, 6, 45}); // mode 0, kind 6, a = 45
        press(s, Qt::Key_Return);
        QVERIFY(visible(s, "Label3"));
        // Space on the key "4", Enter on the key "5": as clicks on them
        find(s, "Command4(4)")->setFocus(Qt::TabFocusReason);
        press(s, Qt::Key_Space);
        find(s, "Command4(5)")->setFocus(Qt::TabFocusReason);
        press(s, Qt::Key_Return);
        QCOMPARE(textOf(s, "Label4"), QString("45"));
        // a digit typed while the retry button has the keyboard goes to the answer
        press(s, Qt::Key_7);
        QCOMPARE(textOf(s, "Label4"), QString("457"));
        // Enter on the check button checks
        find(s, "Command13")->setFocus(Qt::TabFocusReason);
        press(s, Qt::Key_Return);
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        // the check button is hidden now: the keyboard is back on the screen,
        // where Backspace is retry
        QCOMPARE(QApplication::focusWidget(), s);
        press(s, Qt::Key_Backspace);
        QCOMPARE(textOf(s, "Label4"), QString());
        // Enter on the help picture opens the usage text of the unit
        find(s, "Image11")->setFocus(Qt::TabFocusReason);
        QVERIFY(orangePixels(find(s, "Image11")) > 0);
        press(s, Qt::Key_Return);
        QCOMPARE(t.current()->objectName(), QString("Form13"));
    }
};

QTEST_MAIN(TestFocusOrder)
#include "test_focus_order.moc"
