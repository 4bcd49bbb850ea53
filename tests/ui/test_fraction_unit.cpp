// The fraction addition and subtraction unit as a pupil uses it: each mode
// answered by reading the shown fractions, the cells' colours after a wrong
// answer, the three-digit limit, the question counted once, both layouts.
#include <QTest>
#include <numeric>

#include "drill/CellEntryWidgets.h"
#include "drill/DrillScreen.h"
#include "drill/Widgets.h"
#include "support/TestApp.h"
#include "support/UnitScreen.h"

using namespace kaptest;

namespace {

const QString kNum = "Command5(0)", kDen = "Command5(1)", kWhole = "Command5(2)";

// Types a number on the digit keys into a cell, the way a pupil does.
void typeInto(QWidget* s, const QString& cell, int value) {
    QVERIFY(click(s, cell));
    for (QChar ch : QString::number(value)) QVERIFY(click(s, QString("Command3(%1)").arg(ch.digitValue())));
}

void answer(QWidget* s, int num, int den) {
    typeInto(s, kDen, den);
    typeInto(s, kNum, num);
    QVERIFY(visible(s, "Command13"));
    QVERIFY(click(s, "Command13"));
}

// The answer worked out from the fractions on the screen, reduced when the
// mode asks for it, else over the least common denominator.
std::pair<int, int> solve(QWidget* s, int mode) {
    const int a = textOf(s, "Label5(1)").toInt(), b = textOf(s, "Label5(0)").toInt();
    const int c = textOf(s, "Label5(3)").toInt(), d = textOf(s, "Label5(2)").toInt();
    const bool add = textOf(s, "Label5(4)") == "＋";
    const int l = std::lcm(b, d);
    const int n = add ? a * (l / b) + c * (l / d) : a * (l / b) - c * (l / d);
    if (mode <= 1) return {n, l};
    const int g = std::gcd(n, l);
    return {n / g, l / g};
}

kap::Colour colourOf(QWidget* s, const QString& name) { return kap::backColour(find(s, name)); }

const auto& stats(TestApp& t) { return t.app->state().statsOfForm(9); }

} // namespace

class TestFractionUnit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void layouts_data() {
        QTest::addColumn<int>("layout");
        QTest::newRow("800x600") << 1;
        QTest::newRow("1024x768") << 2;
    }

    void everyModeAnsweredFromTheShownFractions_data() { layouts_data(); }
    void everyModeAnsweredFromTheShownFractions() {
        QFETCH(int, layout);
        TestApp t;
        auto* s = openUnit(t, 9, layout);
        QVERIFY(s);
        QCOMPARE(s->objectName(), QString("Form9"));
        QVERIFY(s->windowTitle().startsWith("分数のたし算・ひき算　　　"));
        QVERIFY(visible(s, "Picture2")); // the cover at opening
        QVERIFY(!visible(s, "Command16(4)"));
        QVERIFY(!visible(s, "Text3(4)"));
        const int kinds[4] = {25, 74, 48, 35};
        for (int mode = 0; mode < 4; ++mode) {
            QVERIFY(click(s, QString("Command16(%1)").arg(mode)));
            t.rng->push(kinds[mode] / 2 + 1);
            QVERIFY(click(s, "Command1"));
            QVERIFY(s->windowTitle().startsWith(QString("分数のたし算・ひき算　　%1問目　　　　").arg(mode + 1)));
            // only the denominator cell, the keys under the cover
            QVERIFY(visible(s, kDen));
            QVERIFY(!visible(s, kNum));
            QVERIFY(!visible(s, kWhole));
            QVERIFY(visible(s, "Picture2"));
            QVERIFY(visible(s, "Command3(5)"));
            QVERIFY(visible(s, "Line2(2)"));
            QVERIFY(visible(s, "Label5(5)"));
            QCOMPARE(textOf(s, "Label5(5)"), QString("＝"));
            const bool add = textOf(s, "Label5(4)") == "＋";
            QCOMPARE(textOf(s, "Label4(0)"), add ? QString("次のたし算をしましょう。") : QString("次のひき算をしましょう。"));
            // a digit typed without a cell chosen does nothing
            s->findChild<QAbstractButton*>("Command3(7)")->click();
            QCOMPARE(textOf(s, kDen), QString());
            QVERIFY(!visible(s, "Command8"));

            const auto [num, den] = solve(s, mode);
            QVERIFY(click(s, kDen));
            QVERIFY(!visible(s, "Picture2"));
            QCOMPARE(colourOf(s, kDen), kap::kCellChosen);
            for (QChar ch : QString::number(den)) QVERIFY(click(s, QString("Command3(%1)").arg(ch.digitValue())));
            QVERIFY(visible(s, kNum)); // shown by the first digit
            QVERIFY(visible(s, "Command8"));
            QVERIFY(!visible(s, "Command13")); // the numerator is still empty
            typeInto(s, kNum, num);
            QVERIFY(visible(s, "Command13"));
            QVERIFY(click(s, "Command13"));
            QCOMPARE(textOf(s, "Text2"), QString("○"));
            QCOMPARE(colourOf(s, kNum), kap::kCellChecked);
            QCOMPARE(colourOf(s, kDen), kap::kCellChecked);
            QVERIFY(visible(s, "Picture2"));
            QCOMPARE(int(stats(t).Attempts[mode + 1]), 1);
            QCOMPARE(int(stats(t).Corrects[mode + 1]), 1);
            QCOMPARE(textOf(s, QString("Text5(%1)").arg(mode)), QString("100"));
        }
        QCOMPARE(int(stats(t).Attempts[5]), 0);
    }

    void wrongAnswersColourTheCells_data() { layouts_data(); }
    void wrongAnswersColourTheCells() {
        QFETCH(int, layout);
        TestApp t;
        auto* s = openUnit(t, 9, layout);
        // mode 0, problem 1: 1/2 + 1/3; 10/12 is wrong with both cells red
        QVERIFY(click(s, "Command16(0)"));
        t.rng->push(1);
        QVERIFY(click(s, "Command1"));
        QCOMPARE(textOf(s, "Label5(1)") + "/" + textOf(s, "Label5(0)") + textOf(s, "Label5(4)") + textOf(s, "Label5(3)") +
                     "/" + textOf(s, "Label5(2)"),
                 QString("1/2＋1/3"));
        answer(s, 10, 12);
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        QCOMPARE(kap::foreColour(find(s, "Text2")), kap::kVerdictWrong);
        QCOMPARE(colourOf(s, kNum), kap::kCellWrong);
        QCOMPARE(colourOf(s, kDen), kap::kCellWrong);
        QCOMPARE(textOf(s, kNum), QString("10"));
        QVERIFY(!visible(s, "Command13"));
        QVERIFY(visible(s, "Command8"));
        QVERIFY(visible(s, "Picture2"));
        QCOMPARE(int((t.midi->messages.back() >> 8) & 0x7F), 64);
        // the hint, then retry: the cells empty, only the denominator shows, the hint lines go
        QVERIFY(click(s, "Command15"));
        QCOMPARE(textOf(s, "Label8"), QString("　はじめに通分をする。"));
        QCOMPARE(textOf(s, "Label3"), QString("　通分した後に、たし算をする。"));
        QVERIFY(click(s, "Command8"));
        QVERIFY(visible(s, kDen));
        QVERIFY(!visible(s, kNum));
        QVERIFY(!visible(s, "Label8"));
        QVERIFY(!visible(s, "Label3"));
        QCOMPARE(textOf(s, kDen), QString());
        QCOMPARE(colourOf(s, kDen), kap::kCellRest);
        QCOMPARE(textOf(s, "Text2"), QString("×")); // the mark stays
        answer(s, 5, 6);
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QCOMPARE(int(stats(t).Attempts[1]), 1);
        QCOMPARE(int(stats(t).Corrects[1]), 0);

        // mode 2, problem 1: 3/4 - 1/4; 1/4 is wrong with only the denominator red
        QVERIFY(click(s, "Command16(2)"));
        t.rng->push(1);
        QVERIFY(click(s, "Command1"));
        QCOMPARE(textOf(s, "Label5(4)"), QString("－"));
        answer(s, 1, 4);
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        QCOMPARE(colourOf(s, kNum), kap::kCellChecked);
        QCOMPARE(colourOf(s, kDen), kap::kCellWrong);
        // 2/4 unreduced: both red
        QVERIFY(click(s, "Command8"));
        answer(s, 2, 4);
        QCOMPARE(colourOf(s, kNum), kap::kCellWrong);
        QCOMPARE(colourOf(s, kDen), kap::kCellWrong);
        // choosing a cell again after a wrong answer re-enters it
        typeInto(s, kDen, 2);
        QCOMPARE(colourOf(s, kNum), kap::kCellRest);
        typeInto(s, kNum, 1);
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
    }

    void threeDigitsAtMostAndLeadingZeros_data() { layouts_data(); }
    void threeDigitsAtMostAndLeadingZeros() {
        QFETCH(int, layout);
        TestApp t;
        auto* s = openUnit(t, 9, layout);
        t.rng->push({0, 1}); // random mode draws mode 0, problem 1
        QVERIFY(click(s, "Command1"));
        typeInto(s, kDen, 1234);
        QCOMPARE(textOf(s, kDen), QString("123"));
        QVERIFY(click(s, kDen)); // choosing it again empties it
        QCOMPARE(textOf(s, kDen), QString());
        for (int d : {0, 0, 6}) QVERIFY(click(s, QString("Command3(%1)").arg(d)));
        QCOMPARE(textOf(s, kDen), QString("6"));
    }

    void aRightAnswerCountsOnce_data() { layouts_data(); }
    void aRightAnswerCountsOnce() {
        QFETCH(int, layout);
        TestApp t;
        auto* s = openUnit(t, 9, layout);
        t.rng->push({4, 1}); // random: 4 is taken as mode 3, problem 1 (1/2 - 1/6)
        QVERIFY(click(s, "Command1"));
        QCOMPARE(int(s->state().CurrentMode), 3);
        answer(s, 1, 3);
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QCOMPARE(int(stats(t).Attempts[4]), 1);
        const int notes = int(t.midi->messages.size());
        // cells and keys after the right answer change nothing, nothing checks again
        QVERIFY(click(s, kDen));
        QCOMPARE(textOf(s, kDen), QString("3"));
        QCOMPARE(colourOf(s, kDen), kap::kCellChecked);
        QVERIFY(visible(s, "Picture2"));
        s->findChild<QAbstractButton*>("Command3(9)")->click();
        QCOMPARE(textOf(s, kDen), QString("3"));
        QVERIFY(!visible(s, "Command13"));
        QVERIFY(!visible(s, "Command8"));
        s->findChild<QAbstractButton*>("Command13")->click(); // even a hidden OK
        s->findChild<QAbstractButton*>("Command8")->click();
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QCOMPARE(int(stats(t).Attempts[4]), 1);
        QCOMPARE(int(stats(t).Corrects[4]), 1);
        QCOMPARE(int(s->state().SetAnswered), 1);
        QCOMPARE(int(t.midi->messages.size()), notes);
        // the next question opens the cells again
        t.rng->push({2, 1});
        QVERIFY(click(s, "Command1"));
        QCOMPARE(textOf(s, kDen), QString());
        QCOMPARE(colourOf(s, kDen), kap::kCellRest);
        QVERIFY(!visible(s, kNum));
    }

    void theCoverTakesThePanelColour() {
        TestApp t;
        t.app->state().ColourScheme = 5;
        auto* s = openUnit(t, 9, 1);
        QCOMPARE(kap::backColour(find(s, "Picture2")), kap::schemeColours(5).panel);
        QCOMPARE(kap::backColour(find(s, "Shape1")), kap::schemeColours(5).panel);
    }

    void screenshots() {
        for (int layout : {1, 2}) {
            TestApp t;
            auto* s = openUnit(t, 9, layout);
            s->show();
            t.rng->push({0, 1});
            QVERIFY(click(s, "Command1"));
            typeInto(s, kDen, 12);
            typeInto(s, kNum, 10);
            QVERIFY(click(s, "Command13"));
            QVERIFY(click(s, "Command15"));
            const QString out = qEnvironmentVariable("KAP_SHOTS");
            if (!out.isEmpty()) s->grab().save(QString("%1/form9-%2.png").arg(out).arg(layout));
        }
    }
};

QTEST_MAIN(TestFractionUnit)
#include "test_fraction_unit.moc"
