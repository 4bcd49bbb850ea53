// The estimating unit as a pupil uses it: both modes answered right on the
// digits-only pad in both layouts, the wrong estimate, six digits, the
// random tint, the mode bar and the grid columns.
#include <QTest>

#include "drill/DrillScreen.h"
#include "drill/Layout.h"
#include "support/TestApp.h"
#include "support/UnitScreen.h"

using namespace kaptest;

namespace {

// Saves a grab of the screen to /tmp/<name>.png only when KAP_SCREENSHOTS is set, so a normal run
// writes no files.
void screenshot(QWidget* s, const QString& name) {
    if (qEnvironmentVariableIsSet("KAP_SCREENSHOTS")) s->grab().save("/tmp/" + name + ".png");
}

} // namespace

class TestEstimateUnit : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApp> t;

    // Sets the layout before the unit opens, so the screen is built in that layout. The opening
    // uses up exactly the two draws queued here. The result is null when the current screen is not
    // a DrillScreen.
    kap::DrillScreen* open(int layout = 1) {
        t->app->state().ResolutionMode = int16_t(layout);
        t->rng->push({1, 1}); // the two character-frame draws of the opening
        t->app->openUnit(19);
        return qobject_cast<kap::DrillScreen*>(t->current());
    }

private Q_SLOTS:
    void init() {
        // Each test gets a fresh application and random queue, so draws queued by one test never
        // reach the next.
        t = std::make_unique<TestApp>();
        t->app->state().RecordMode = 1;
    }
    void cleanup() { t.reset(); }

    void opensWithTheRandomButtonFirstAndTwoGridColumns() {
        t->app->state().PupilName = "はなこ";
        auto* s = open();
        QVERIFY(s);
        QCOMPARE(s->objectName(), QString("Form19"));
        QCOMPARE(s->windowTitle(), QString("商と積の見積もり　　　はなこ"));
        QCOMPARE(textOf(s, "Command22"), QString("ランダム"));
        QCOMPARE(textOf(s, "Command16(0)"), QString("積の見積もり"));
        QCOMPARE(textOf(s, "Command16(1)"), QString("商の見積もり"));
        QVERIFY(find(s, "Command22")->x() < find(s, "Command16(0)")->x());
        QVERIFY(find(s, "Command16(0)")->x() < find(s, "Command16(1)")->x());
        // The expected place is 6960 / 15 = 464 and 120 / 15 = 8, so the quotient button must sit
        // at (464, 8) in the default layout.
        QCOMPARE(find(s, "Command16(1)")->pos(), QPoint(6960 / 15, 120 / 15));
        QVERIFY(!visible(s, "Command16(2)"));
        QCOMPARE(textOf(s, "Command16(2)"), QString());
        QCOMPARE(textOf(s, "Label1(3)"), QString("積"));
        QCOMPARE(textOf(s, "Label1(4)"), QString("商"));
        // Only two grid columns exist: the third column's label and cells stay hidden, while
        // columns 0 and 1 show.
        for (const char* n : {"Label1(5)", "Text6(2)", "Text7(2)", "Text8(2)"}) QVERIFY2(!visible(s, n), n);
        for (const char* n : {"Text6(0)", "Text7(1)", "Text8(1)"}) QVERIFY2(visible(s, n), n);
        QVERIFY(!find(s, "Command4(10)")) ;  // no decimal point on this pad
    }

    // One question of each mode answered right, in both layouts: the
    // product whose single-precision estimate is not whole (200 × 0.3) and
    // the quotient whose half rounds up (7500 ÷ 300 = 25 → 30).
    void answersOneQuestionOfEachMode_data() {
        QTest::addColumn<int>("layout");
        QTest::newRow("800x600") << 1;
        QTest::newRow("1024x768") << 2;
    }
    void answersOneQuestionOfEachMode() {
        QFETCH(int, layout);
        auto* s = open(layout);
        QVERIFY(click(s, "Command16(0)"));
        // These five draws make the question 212×0.293. Its hint rounds the factors to 200 and
        // 0.3, whose product 60 must be typed without a decimal point.
        t->rng->push({2, 3, 12, 7, 14});
        QVERIFY(click(s, "Command1"));
        QCOMPARE(textOf(s, "Label3"), QString("積を見積もりましょう。"));
        QCOMPARE(textOf(s, "Label6"), QString("　212×0.293"));
        QCOMPARE(kap::backColour(find(s, "Label4")), kap::Colour(0x00FFFFC0));
        for (int d = 0; d <= 9; ++d) QVERIFY(visible(s, QString("Command4(%1)").arg(d)));
        QVERIFY(!visible(s, "Command13"));
        QVERIFY(click(s, "Command10"));
        QCOMPARE(textOf(s, "Text9"), QString("かけられる数も、かける数も上から１けたのがい数にする。"));
        QCOMPARE(textOf(s, "Text10"), QString("212→200　　　0.293→0.3"));
        QVERIFY(visible(s, "Text9") && visible(s, "Text10"));
        screenshot(s, QString("form19_hint_layout%1").arg(layout));
        typeOnPad(s, "60");
        QCOMPARE(textOf(s, "Label4"), QString("60"));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QCOMPARE(textOf(s, "Text3"), QString("200×0.3＝60　　　約60"));
        QVERIFY(visible(s, "Text3"));
        QCOMPARE(kap::foreColour(find(s, "Text3")), kap::Colour(0x00FFFFC0));
        // After a right answer the digit keys hide and the mode buttons and Command1 show again,
        // ready for the next question.
        QVERIFY(!visible(s, "Command4(6)"));
        for (const char* n : {"Command22", "Command16(0)", "Command16(1)", "Shape3", "Command1"}) QVERIFY2(visible(s, n), n);
        screenshot(s, QString("form19_product_layout%1").arg(layout));

        QVERIFY(click(s, "Command16(1)"));
        // These five draws make 7488÷292. It rounds to 7500÷300 = 25, and 25 rounds up to the
        // estimate 30.
        t->rng->push({46, 1, 12, 8, 4});
        QVERIFY(click(s, "Command1"));
        QCOMPARE(textOf(s, "Label3"), QString("商を見積もりましょう。"));
        QCOMPARE(textOf(s, "Label6"), QString("　7488÷292"));
        QCOMPARE(kap::backColour(find(s, "Label4")), kap::Colour(0x00FFE0FF));
        typeOnPad(s, "30");
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QCOMPARE(textOf(s, "Text3"), QString("7500÷300＝25　　　約30"));
        screenshot(s, QString("form19_quotient_layout%1").arg(layout));

        const auto& st = t->app->state().statsOfForm(19);
        // Opening the hint before answering keeps the product out of Attempts[1]. The quotient,
        // answered without a hint, is counted once in Attempts[2] and Corrects[2].
        QCOMPARE(st.Attempts[1], int16_t(0)); // the product came after the hint
        QCOMPARE(st.Attempts[2], int16_t(1));
        QCOMPARE(st.Corrects[2], int16_t(1));
        QCOMPARE(st.Attempts[3], int16_t(0));
        QCOMPARE(textOf(s, "Text6(1)"), QString("1"));
        // The grid's second column shows 1 and 100 after the one counted, right answer.
        QCOMPARE(textOf(s, "Text8(1)"), QString("100"));
    }

    void theUnroundedQuotientIsWrongAndTheEstimateThenRight() {
        auto* s = open();
        QVERIFY(click(s, "Command16(1)"));
        // These draws make 4823÷23. The rounded division is 4800÷20 = 240, but the estimate is
        // about 200, so typing the exact 240 is marked wrong.
        t->rng->push({1, 3, 23, 3, 1});
        QVERIFY(click(s, "Command1"));
        QCOMPARE(textOf(s, "Label6"), QString("　4823÷23"));
        typeOnPad(s, "240");
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        QCOMPARE(textOf(s, "Label4"), QString("240")); // stays until the next key
        QVERIFY(visible(s, "Command14"));
        QVERIFY(!visible(s, "Command13"));
        QVERIFY(!visible(s, "Text3"));
        // The first key after a wrong answer replaces the kept answer instead of appending to it.
        // "2" then "00" gives 200.
        typeOnPad(s, "2");
        QCOMPARE(textOf(s, "Label4"), QString("2"));
        typeOnPad(s, "00");
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QCOMPARE(textOf(s, "Text3"), QString("4800÷20＝240　　　約200"));
        const auto& st = t->app->state().statsOfForm(19);
        QCOMPARE(st.Attempts[2], int16_t(1));
        // The first wrong answer counts this question as attempted but not right, even though the
        // later answer was right.
        QCOMPARE(st.Corrects[2], int16_t(0));
    }

    void theExactProductIsWrongAndSixDigitsAreTheMost() {
        auto* s = open();
        QVERIFY(click(s, "Command16(0)"));
        // These draws make 317×542, whose exact product 171814 is wrong. The estimate is 300×500 =
        // 150000.
        t->rng->push({3, 5, 17, 42, 1});
        QVERIFY(click(s, "Command1"));
        QCOMPARE(textOf(s, "Label6"), QString("　317×542"));
        typeOnPad(s, "171814");
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        // Command14 clears the answer box so the estimate can be typed afresh.
        QVERIFY(click(s, "Command14"));
        QCOMPARE(textOf(s, "Label4"), QString());
        // The answer box holds at most six digits, so the trailing 7 is dropped and 150000
        // remains.
        typeOnPad(s, "1500007");  // the seventh digit is ignored
        QCOMPARE(textOf(s, "Label4"), QString("150000"));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));

        // 949×942 rounds to 900×900 = 810000, a six-digit estimate that just fits the box.
        t->rng->push({9, 9, 49, 42, 1});
        QVERIFY(click(s, "Command1"));
        QCOMPARE(textOf(s, "Label6"), QString("　949×942"));
        typeOnPad(s, "810000");
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QCOMPARE(textOf(s, "Text3"), QString("900×900＝810000　　　約810000"));
    }

    void randomModeDrawsTheModeAndTintsTheAnswerBox() {
        auto* s = open();
        // The first draw, 1, picks the quotient mode. The rest make 326÷34, which rounds to 300÷30
        // = 10.
        t->rng->push({1, 33, 2, 4, 4, 3}); // mode 1, then its draws
        QVERIFY(click(s, "Command1"));
        QCOMPARE(int(s->state().CurrentMode), 1);
        QCOMPARE(textOf(s, "Label6"), QString("　326÷34"));
        // In random mode the answer box and the result text take a tint of their own, distinct
        // from the fixed product and quotient tints above.
        QCOMPARE(kap::backColour(find(s, "Label4")), kap::Colour(0x00C0E0FF));
        typeOnPad(s, "10");
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QCOMPARE(kap::foreColour(find(s, "Text3")), kap::Colour(0x00C0E0FF));
        // With no pupil name set, the title shows the question count where the name would stand.
        QCOMPARE(s->windowTitle(), QString("商と積の見積もり　　1問目　　　　"));
    }
};

// QTEST_MAIN builds the application and runs each private slot as a test, with init and cleanup
// around each one. The moc include is needed because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestEstimateUnit)
#include "test_estimate_unit.moc"
