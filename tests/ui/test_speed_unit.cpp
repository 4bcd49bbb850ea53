// The speed unit as a pupil uses it: every mode answered by reading the
// question, both layouts, the enlargement, and buttons without pictures.
#include <QRegularExpression>
#include <QTest>
#include <set>

#include "drill/DrillScreen.h"
#include "drill/Widgets.h"
#include "support/TestApp.h"

using namespace kaptest;

namespace {

// Collects every run of digits in the text, in order, as a number. For the question
// "時速50ｋｍで走る自動車が200ｋｍ進むのにかかる時間は何時間でしょう。" it gives {50, 200}.
std::vector<long> numbersIn(const QString& s) {
    std::vector<long> v;
    auto it = QRegularExpression("\\d+").globalMatch(s);
    while (it.hasNext()) v.push_back(it.next().captured().toLong());
    return v;
}

// Works the answer out from the texts on the screen, the way a pupil would.
// Returns the mode recognised (0..3) and the answer.
std::pair<int, long> solve(QWidget* s) {
    // Label3 tells word questions from number questions, and Label6 holds the question sentence.
    // Label7 is only read to tell the word questions that mention 時速 from the others.
    const QString q3 = textOf(s, "Label3"), q6 = textOf(s, "Label6"), q7 = textOf(s, "Label7");
    const auto n = numbersIn(q6);
    // Word questions answer with a choice number rather than a quantity, and they all report mode
    // 0.
    if (q3.contains("言葉")) {
        if (q7.contains("時速")) {
            // The phrases are tested in order, so a sentence with 「１時間で」 gives choice 1 even if
            // 「１分で」 appears too. Anything else gives 3.
            if (q6.contains("１時間で")) return {0, 1};
            if (q6.contains("１分で")) return {0, 2};
            return {0, 3};
        }
        return {0, q6.contains("ｋｍを") ? 1 : 2};
    }
    // A number question's answer is the first number in its sentence.
    if (q3.contains("数字")) return {0, n.at(0)};
    // The division truncates, so the expected answer is right only when the question's numbers
    // divide exactly.
    if (q6.contains("ですか")) return {1, n.at(0) / n.at(1)};
    if (q6.contains("道のり")) return {2, n.at(0) * n.at(1)};
    // The time is distance over speed, taken from the second and first numbers. For {50, 200} this
    // gives 200 / 50 = 4.
    if (q6.contains("かかる時間")) return {3, n.at(1) / n.at(0)};
    // A mode of -1 marks a sentence no rule recognised. The caller fails on it and prints the
    // sentence.
    return {-1, -1};
}

} // namespace

class TestSpeedUnit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row's value is stored in ResolutionMode: 1 is the small layout and 2 the enlarged one.
    void everyModeAnsweredFromTheTexts_data() {
        QTest::addColumn<int>("layout");
        QTest::newRow("800x600") << 1;
        QTest::newRow("1024x768") << 2;
    }
    void everyModeAnsweredFromTheTexts() {
        QFETCH(int, layout);
        TestApp t;
        t.app->state().RecordMode = 1;
        t.app->state().ResolutionMode = int16_t(layout);
        t.app->setRandom(std::make_unique<kap::RealRandom>(20261212u + layout));
        t.app->openUnit(12);
        auto* s = qobject_cast<kap::DrillScreen*>(t.current());
        QVERIFY(s);
        std::set<int> modes;
        // Command1 starts a new question each round. The solver then reads it before anything is
        // typed.
        for (int i = 0; i < 60; ++i) {
            QVERIFY(click(s, "Command1"));
            auto [mode, answer] = solve(s);
            QVERIFY2(mode >= 0, qPrintable(textOf(s, "Label6")));
            // The mode recognised from the texts must agree with the screen's own CurrentMode.
            // This also checks that the text recognition is not fooled.
            QCOMPARE(int(s->state().CurrentMode), mode);
            modes.insert(mode);
            // Each decimal digit of the answer is one key press: 45 becomes Command4(4) then
            // Command4(5). Answers here are whole numbers, so the point key is never needed.
            for (QChar ch : QString::number(answer)) QVERIFY(click(s, QString("Command4(%1)").arg(ch.digitValue())));
            // Command13 checks the entry. A right answer shows ○ in Text2 and makes Text3 visible.
            QVERIFY(click(s, "Command13"));
            QCOMPARE(textOf(s, "Text2"), QString("○"));
            QVERIFY(visible(s, "Text3"));
        }
        QCOMPARE(modes.size(), size_t(4));
        const auto& st = t.app->state().statsOfForm(12);
        // The four Attempts slots from 1 to 4 together must count each of the 60 questions exactly
        // once.
        QCOMPARE(st.Attempts[1] + st.Attempts[2] + st.Attempts[3] + st.Attempts[4], 60);
        // After 60 right answers in a row, the score box Text8(0) reads 100.
        QCOMPARE(textOf(s, "Text8(0)"), QString("100"));
    }

    void decimalPointFollowedByZerosIsAccepted() {
        TestApp t;
        t.app->state().RecordMode = 1;
        // Queued values feed the test random source in the order the screen draws them. They are
        // queued before the screen opens and again before each start.
        t.rng->push({1, 1});
        t.app->openUnit(12);
        auto* s = t.current();
        QVERIFY(click(s, "Command16(0)"));
        t.rng->push({6, 45});
        QVERIFY(click(s, "Command1"));
        // The keys are 4, 5, the point key Command4(10), 0 and 0, typed one after another.
        for (const char* k : {"Command4(4)", "Command4(5)", "Command4(10)", "Command4(0)", "Command4(0)"}) QVERIFY(click(s, k));
        QCOMPARE(textOf(s, "Label4"), QString("45.00"));
        // The point key hides once used, so a second point cannot be typed.
        QVERIFY(!visible(s, "Command4(10)"));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        // "45.00" is judged equal to 45, and Text3 shows the answer without the trailing zeros.
        QCOMPARE(textOf(s, "Text3"), QString("答え　　45"));
    }

    void enlargedLayout() {
        TestApp small, large;
        for (auto* t : {&small, &large}) {
            t->app->state().RecordMode = 1;
            t->rng->push({1, 1});
        }
        large.app->state().ResolutionMode = 2;
        small.app->openUnit(12);
        large.app->openUnit(12);
        auto* a = qobject_cast<kap::DrillScreen*>(small.current());
        auto* b = qobject_cast<kap::DrillScreen*>(large.current());
        // The enlarged form is the small one times 1.25, rounded: 805 → 1006.25 → 1006 and 562 →
        // 702.5 → 703.
        QCOMPARE(a->size(), QSize(805, 562));
        QCOMPARE(b->size(), QSize(1006, 703));
        // pad buttons: 732×612 twips, 915×765 twips when enlarged
        QCOMPARE(find(a, "Command4(5)")->size(), QSize(49, 41));
        QCOMPARE(find(b, "Command4(5)")->size(), QSize(61, 51));
        // Integer arithmetic keeps this exact: 2520 × 5 / 4 = 3150, and 3150 / 15 = 210. Likewise
        // 4560 × 5 / 4 = 5700, and 5700 / 15 = 380.
        QCOMPARE(find(b, "Command4(5)")->pos(), QPoint(2520 * 5 / 4 / 15, 4560 * 5 / 4 / 15));
        // the menu picture's left edge × 1.28, the mode indicator's height × 1.3
        QCOMPARE(find(b, "Image10")->x(), int(std::lround(7080 * 1.28 / 15)));
        QCOMPARE(find(b, "Shape3")->height(), int(std::lround(find(a, "Shape3")->height() * 15 * 1.3 / 15)));
        // fonts × 1.25: the answer box 29.25 pt -> 36.5625 pt
        QCOMPARE(kap::fontPoints(find(a, "Label4")), 29.25);
        QCOMPARE(kap::fontPoints(find(b, "Label4")), 29.25 * 1.25);
        // The pixel size follows from the enlarged points at 96 dpi: 36.5625 × 96 / 72 = 48.75,
        // which rounds to 49.
        QCOMPARE(find(b, "Label4")->font().pixelSize(), int(std::lround(29.25 * 1.25 * 96 / 72)));
        // drawing units stay: a point lands 1.25 times further from the corner
        QPointF pa = a->surface().toPx(10000, 20000), pb = b->surface().toPx(10000, 20000);
        QCOMPARE(pb.x(), pa.x() * 1.25);
        QCOMPARE(pb.y(), pa.y() * 1.25);
        // pointer thresholds are the same in drawing units
        b->formMouseMove(b->surface().toUnits(QPointF(10, b->height() - 5)));
        QVERIFY(!visible(b, "Picture1"));
    }

    void picturesOnButtonsAndCaptionsWhenMissing() {
        TestApp t;
        t.app->state().RecordMode = 1;
        // This lambda is called at once: it queues the draw, opens the unit and returns its
        // screen.
        auto* good = [&] {
            t.rng->push({1, 1});
            t.app->openUnit(12);
            return t.current();
        }();
        QVERIFY(!qobject_cast<kap::KButton*>(find(good, "Command1"))->picture().isNull());
        QVERIFY(!qobject_cast<kap::KButton*>(find(good, "Command4(7)"))->picture().isNull());
        // The accessible names carry each key's meaning, whether or not a picture is shown.
        QCOMPARE(find(good, "Command4(7)")->accessibleName(), QString("７"));
        QCOMPARE(find(good, "Command4(10)")->accessibleName(), QString("小数点"));

        TestApp u;
        u.app->state().RecordMode = 1;
        // With these two pictures deleted, the buttons that used them fall back to text captions.
        std::filesystem::remove(u.workdir().pas6a() / "スタート.gif");
        std::filesystem::remove(u.workdir().pas6a() / "33.gif");
        u.rng->push({1, 1});
        u.app->openUnit(12);
        auto* s = u.current();
        auto* start = qobject_cast<kap::KButton*>(find(s, "Command1"));
        QVERIFY(start->picture().isNull());
        QCOMPARE(start->text(), QString("スタート"));
        QVERIFY(click(s, "Command16(0)"));
        // The buttons without pictures still work: typing 33 on the queued question and checking
        // it gives ○.
        u.rng->push({6, 33});
        QVERIFY(click(s, "Command1"));
        QCOMPARE(qobject_cast<kap::KButton*>(find(s, "Command4(3)"))->text(), QString("３"));
        QVERIFY(click(s, "Command4(3)"));
        QVERIFY(click(s, "Command4(3)"));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
    }

    void helpAndMenuPicturesCarryTheirMeaning() {
        TestApp t;
        t.app->state().RecordMode = 1;
        t.rng->push({1, 1});
        t.app->openUnit(12);
        QCOMPARE(find(t.current(), "Image10")->accessibleName(), QString("メニュー"));
        QCOMPARE(find(t.current(), "Image11")->accessibleName(), QString("使い方"));
    }
};

// This generates main(), which runs every private slot of TestSpeedUnit.
QTEST_MAIN(TestSpeedUnit)
#include "test_speed_unit.moc"
