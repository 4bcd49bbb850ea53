// Answering from the keyboard: keys press the buttons they stand for, on the
// pad screens, the cell screens and the menu; a key whose button is hidden
// changes nothing.
#include <QAbstractButton>
#include <QTest>

#include "drill/DrillScreen.h"
#include "drill/Layout.h"
#include "support/TestApp.h"

using namespace kaptest;

namespace {

void keys(QWidget* s, const QString& typed) {
    for (QChar ch : typed) QTest::keyClick(s, ch.toLatin1());
}
void key(QWidget* s, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(s, k, m); }

// The control Tab moves to from w: the next one in the chain that takes the
// focus by Tab and is there to be used.
QString nextByTab(QWidget* w) {
    for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain())
        if ((n->focusPolicy() & Qt::TabFocus) && n->isVisibleTo(w->window()) && n->isEnabled()) return n->objectName();
    return {};
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {}

    void padUnitByKeys_data() {
        QTest::addColumn<int>("layout");
        QTest::newRow("800x600") << 1;
        QTest::newRow("1024x768") << 2;
    }
    void padUnitByKeys() {
        QFETCH(int, layout);
        TestApp t;
        t.app->state().RecordMode = 1;
        t.app->state().ResolutionMode = int16_t(layout);
        t.rng->push({1, 1});
        t.app->openUnit(12);
        QWidget* s = t.current();
        // keys before the first question: the pad is hidden, Backspace has no retry to press
        keys(s, "7");
        key(s, Qt::Key_Backspace);
        QCOMPARE(textOf(s, "Label4"), QString());
        t.rng->push({0, 6, 45}); // random mode: mode 0, kind 6, a = 45
        key(s, Qt::Key_Return);  // start
        QVERIFY(visible(s, "Label3"));
        QVERIFY(!visible(s, "Command1"));
        // a wrong answer, a point by the comma key, its second press ignored
        keys(s, "4,");
        key(s, Qt::Key_Period);
        keys(s, "5");
        QCOMPARE(textOf(s, "Label4"), QString("4.5"));
        key(s, Qt::Key_Enter); // the keypad's Enter checks too
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        // Backspace is retry: the box empties and retry hides
        QVERIFY(visible(s, "Command14"));
        key(s, Qt::Key_Backspace);
        QCOMPARE(textOf(s, "Label4"), QString());
        QVERIFY(!visible(s, "Command14"));
        // keypad digits
        QTest::keyClick(s, Qt::Key_4, Qt::KeypadModifier);
        QTest::keyClick(s, Qt::Key_5, Qt::KeypadModifier);
        QCOMPARE(textOf(s, "Label4"), QString("45"));
        key(s, Qt::Key_Return);
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        // the pad is hidden now: digits change nothing, Enter goes on only through 次へ
        keys(s, "9");
        QCOMPARE(textOf(s, "Label4"), QString("45"));
        const auto& st = t.app->state().statsOfForm(12);
        QCOMPARE(st.Attempts[1], 1);
        t.rng->push({1, 1, 40, 3});
        key(s, Qt::Key_Return);
        QCOMPARE(st.Attempts[1], 1); // counted once
        QVERIFY(visible(s, "Label3"));
        QCOMPARE(textOf(s, "Label4"), QString());
    }

    void cellUnitByKeys_data() {
        QTest::addColumn<int>("layout");
        QTest::newRow("800x600") << 1;
        QTest::newRow("1024x768") << 2;
    }
    void cellUnitByKeys() {
        QFETCH(int, layout);
        TestApp t;
        t.app->state().RecordMode = 1;
        t.app->state().ResolutionMode = int16_t(layout);
        t.rng->push({1, 1});
        t.app->openUnit(9);
        QWidget* s = t.current();
        t.rng->push({0, 1}); // random mode draws mode 0, problem 1: 1/2 + 1/3
        key(s, Qt::Key_Return);
        QVERIFY(visible(s, "Command5(1)"));
        QVERIFY(!visible(s, "Command5(0)"));
        // digits before a cell is chosen: the keys are under the cover
        keys(s, "6");
        QCOMPARE(textOf(s, "Command5(1)"), QString());
        // Tab chooses the only cell shown: the denominator
        key(s, Qt::Key_Tab);
        keys(s, "12");
        QCOMPARE(textOf(s, "Command5(1)"), QString("12"));
        QVERIFY(visible(s, "Command5(0)"));
        // Shift+Tab (and Tab) go round the two cells: now the numerator
        key(s, Qt::Key_Tab, Qt::ShiftModifier);
        keys(s, "10");
        QCOMPARE(textOf(s, "Command5(0)"), QString("10"));
        key(s, Qt::Key_Return);
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        QCOMPARE(kap::backColour(find(s, "Command5(0)")), kap::Colour(0x000000DD));
        key(s, Qt::Key_Backspace); // retry: the cells empty
        QCOMPARE(textOf(s, "Command5(1)"), QString());
        QVERIFY(!visible(s, "Command5(0)"));
        key(s, Qt::Key_Right);
        keys(s, "6");
        key(s, Qt::Key_Left);
        keys(s, "5");
        QCOMPARE(textOf(s, "Command5(0)"), QString("5"));
        QCOMPARE(textOf(s, "Command5(1)"), QString("6"));
        key(s, Qt::Key_Return);
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        // after the right answer the keys change nothing and count nothing
        key(s, Qt::Key_Tab);
        keys(s, "7");
        QCOMPARE(textOf(s, "Command5(0)"), QString("5"));
        QCOMPARE(textOf(s, "Command5(1)"), QString("6"));
        QCOMPARE(t.app->state().statsOfForm(9).Attempts[1], 1);
        QVERIFY(visible(s, "Command1"));
    }

    // The value table: the answer box takes digits without a click; the
    // table only shows values, so moving between cells changes nothing.
    void valueTableByKeys_data() {
        QTest::addColumn<int>("layout");
        QTest::newRow("800x600") << 1;
        QTest::newRow("1024x768") << 2;
    }
    void valueTableByKeys() {
        QFETCH(int, layout);
        TestApp t;
        t.app->state().RecordMode = 1;
        t.app->state().ResolutionMode = int16_t(layout);
        t.rng->push({1, 1});
        t.app->openUnit(17);
        QWidget* s = t.current();
        t.rng->push({2, 9, 4}); // random mode draws mode 2: B = 4·A, proportional
        key(s, Qt::Key_Return);
        QCOMPARE(textOf(s, "Command4(15)"), QString("32"));
        QStringList table;
        for (int i = 0; i < 16; ++i) table << textOf(s, QString("Command4(%1)").arg(i));
        key(s, Qt::Key_Tab);
        key(s, Qt::Key_Right);
        keys(s, "11");
        QCOMPARE(textOf(s, "Label5"), QString("11"));
        for (int i = 0; i < 16; ++i) QCOMPARE(textOf(s, QString("Command4(%1)").arg(i)), table[i]);
        key(s, Qt::Key_Return);
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        key(s, Qt::Key_Backspace);
        QCOMPARE(textOf(s, "Label5"), QString());
        keys(s, "1");
        key(s, Qt::Key_Return);
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        keys(s, "2");
        QCOMPARE(textOf(s, "Label5"), QString("1"));
        QCOMPARE(t.app->state().statsOfForm(17).Attempts[3], 1);
        t.rng->push({2, 9, 4});
        key(s, Qt::Key_Return); // the next question
        QCOMPARE(textOf(s, "Label5"), QString());
        QVERIFY(!visible(s, "Command1"));
    }

    // The menu: the unit buttons, the question count and the colours take
    // the focus in order and are pressed with Enter or Space.
    void menuByKeys() {
        TestApp t;
        t.app->state().RecordMode = 1;
        t.app->showMenu();
        QWidget* m = t.current();
        QCOMPARE(find(m, "Command2(12)")->focusPolicy(), Qt::StrongFocus);
        // Tab goes through the units that can be chosen in the order of
        // their numbers, then the question count, the colours, the end button
        QStringList expected, got;
        for (int form = 3; form <= 19; ++form)
            if (form != 13 && kap::App::unit(form)) expected << QString("Command2(%1)").arg(form);
        for (int i = 0; i < 3; ++i) expected << QString("Option1(%1)").arg(i);
        for (int i = 0; i < 9; ++i) expected << QString("Command4(%1)").arg(i);
        expected << "Command1";
        QWidget* w = find(m, expected.first());
        got << w->objectName();
        while (got.size() < expected.size()) {
            got << nextByTab(w);
            w = find(m, got.last());
            QVERIFY2(w, qPrintable(got.join(' ')));
        }
        QCOMPARE(got, expected);
        // Space on a colour button chooses it
        QWidget* colour = find(m, "Command4(5)");
        QTest::keyClick(colour, Qt::Key_Space);
        QCOMPARE(t.app->state().ColourScheme, int16_t(5));
        // Enter on a unit button starts it (after the opening animation)
        t.rng->push({1, 1}); // the unit screen's character frames
        QTest::keyClick(find(m, "Command2(12)"), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(t.current() && t.current()->objectName() == "Form12", 5000);
    }
};

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
