// The average and per-unit-quantity screens as a pupil uses them: a known
// question of every mode, answered wrong and then right, in both layouts.
#include <QTest>

#include "drill/DrillScreen.h"
#include "drill/Layout.h"
#include "support/TestApp.h"
#include "support/UnitScreen.h"

using namespace kaptest;

namespace {

struct Case {
    const char* name;
    int form, mode;
    std::vector<int> draws; // kind first, then the numbers
    const char* label3;     // the first question line as shown
    const char* answer;     // keys typed: digits and "."
    const char* wrong;
    const char* text3; // the explanation shown after the right answer
};

const Case kCases[] = {
    {"average-weights", 15, 0, {2, 50, 3, -2}, "　３人の体重をはかったら、53ｋｇ、48ｋｇ、49ｋｇでした｡ ", "50", "49", "（53＋48＋49）÷３＝50"},
    {"average-total", 15, 1, {1, 4, 5}, "　たかしさんは、１ヶ月に平均 4さつの本を借ります。", "20", "9", "4×5＝20"},
    {"average-milk", 15, 2, {2, 4, 1, 0, 10}, "　けんたさんが、１日に飲む牛乳の本数を３日間調べてみました。", "40", "12", "（5＋4＋3）÷3＝4　　4×10＝40"},
    {"average-scores", 15, 3, {3, 11}, "　しんごさんは、国語のテストを5回うけました。", "94.4", "94.5", "（82×1＋95×2＋100×2）÷5＝94.4"},
    {"per-unit-harvest", 18, 0, {1, 6, 111}, "　111 ｍ2 の畑から66.6ｋｇのさつまいもがとれました｡ ", "0.6", "6", "66.6÷111＝0.6"},
    {"per-unit-per-yen", 18, 0, {4, 4, 5}, "　5個で40円のあめ玉があります｡ ", "0.125", "0.13", "5÷40＝0.125"},
    {"per-unit-shops", 18, 1, {1, 1}, "　Ａの店ではあめ玉を１円あたり0.1個、", "1", "3", "Ａの店のほうが買える個数が少ないので高い"},
    {"per-unit-density", 18, 2, {1, 20, 40}, "　Ａ町の面積は40 ｋｍ2 で人口は8000人です｡ ", "200", "20", "8000÷40＝200"},
};

} // namespace

class TestAveragePerUnit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyModeWrongThenRight_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("index");
        for (int layout : {1, 2})
            for (int i = 0; i < int(std::size(kCases)); ++i)
                QTest::newRow(qPrintable(QString("%1-%2").arg(kCases[i].name).arg(layout))) << layout << i;
    }
    void everyModeWrongThenRight() {
        QFETCH(int, layout);
        QFETCH(int, index);
        const Case& c = kCases[index];
        TestApp t;
        auto* s = openUnit(t, c.form, layout);
        QVERIFY(s);
        QCOMPARE(s->objectName(), QString("Form%1").arg(c.form));
        QVERIFY(click(s, QString("Command16(%1)").arg(c.mode)));
        for (int d : c.draws) t.rng->push(d);
        QVERIFY(click(s, "Command1"));
        QVERIFY(t.rng->empty());
        QCOMPARE(textOf(s, "Label3"), QString::fromUtf8(c.label3));
        QVERIFY(visible(s, "Label3"));
        QVERIFY(!visible(s, "Text3"));

        typeOnPad(s, c.wrong);
        QCOMPARE(textOf(s, "Label4"), QString(c.wrong));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        QCOMPARE(textOf(s, "Label4"), QString(c.wrong)); // stays until the next key
        QVERIFY(!visible(s, "Command13"));
        QVERIFY(click(s, "Command14"));
        QCOMPARE(textOf(s, "Label4"), QString());

        typeOnPad(s, c.answer);
        QCOMPARE(textOf(s, "Label4"), QString(c.answer));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QVERIFY(visible(s, "Text3"));
        QVERIFY(visible(s, "Text9"));
        QCOMPARE(textOf(s, "Text3"), QString::fromUtf8(c.text3));
        // the explanation takes the mode's tint of the answer box
        QCOMPARE(kap::foreColour(find(s, "Text3")), kap::backColour(find(s, "Label4")));
        QVERIFY(!visible(s, "Command4(1)"));
        // answered after a wrong check: one attempt, no first-try answer
        QCOMPARE(textOf(s, QString("Text6(%1)").arg(c.mode)), QString("1"));
        QCOMPARE(textOf(s, QString("Text7(%1)").arg(c.mode)), QString("0"));
        QCOMPARE(textOf(s, QString("Text8(%1)").arg(c.mode)), QString("0"));
        const int px = kap::pointsToPx(29.25, layout == 2 ? 1.25 : 1.0);
        QCOMPARE(find(s, "Label4")->font().pixelSize(), px);
    }

    // Random mode tints the answer box for every drawn mode; the hint shows
    // all three lines, empty ones too; the per-unit screen shows three modes
    // and three grid columns.
    void randomTintHintAndHiddenFourthMode() {
        TestApp t;
        t.app->state().RecordMode = 1;
        t.rng->push({1, 1});
        t.app->openUnit(18);
        QWidget* s = t.current();
        QVERIFY(!visible(s, "Command16(3)"));
        QVERIFY(!visible(s, "Text6(3)"));
        QCOMPARE(textOf(s, "Label1(4)"), QString("高い・安い"));
        QCOMPARE(textOf(s, "Command16(1)"), QString("高い？・安い？"));
        t.rng->push({1, 1, 1}); // mode 1 drawn, kind 1, pair 1
        QVERIFY(click(s, "Command1"));
        QCOMPARE(kap::backColour(find(s, "Label4")), kap::Colour(0x00C0E0FF));
        QVERIFY(click(s, "Command10"));
        for (int i = 0; i < 3; ++i) QVERIFY(visible(s, QString("Text1(%1)").arg(i)));
        QCOMPARE(textOf(s, "Text1(0)"), QString("値段が高いものは、同じお金で少ししか買えない"));
        QCOMPARE(textOf(s, "Text1(1)"), QString());
        typeOnPad(s, "1");
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        // a hint before any wrong answer: not counted as an attempt
        QCOMPARE(textOf(s, "Text6(1)"), QString("0"));
    }
};

QTEST_MAIN(TestAveragePerUnit)
#include "test_average_per_unit.moc"
