// The prisms-and-cylinders unit as a pupil uses it: names cards that are
// uncovered and never counted, counting questions on the pad with the
// picture as the hint, the one grid column, sets of ten that count only
// counting questions, and the pictures in both layouts.
#include <QLabel>
#include <QTest>

#include "core/Scoring.h"
#include "drill/DrillScreen.h"
#include "drill/Layout.h"
#include "support/TestApp.h"

using namespace kaptest;

namespace {

void screenshot(QWidget* s, const QString& name) {
    if (qEnvironmentVariableIsSet("KAP_SCREENSHOTS")) s->grab().save("/tmp/" + name + ".png");
}

bool showsPicture(QWidget* s) {
    auto* im = qobject_cast<QLabel*>(find(s, "Image3"));
    return im && im->isVisibleTo(s) && !im->pixmap().isNull();
}

// Everything a names card must leave alone: the grid, the stored counts,
// the set and visit counters.
struct Counts {
    QStringList grid;
    std::vector<int16_t> attempts, corrects;
    int setAnswered, setFirstTry, visitFirstTry, visitAfterWrong, visitHints;
    bool operator==(const Counts&) const = default;
};

Counts countsOf(TestApp& t, kap::DrillScreen* s) {
    Counts c;
    for (int i = 0; i < 12; ++i) c.grid << textOf(s, QString("Text01(%1)").arg(i));
    const auto& st = t.app->state().statsOfForm(6);
    c.attempts = st.Attempts;
    c.corrects = st.Corrects;
    const kap::DrillState& d = s->state();
    c.setAnswered = d.SetAnswered;
    c.setFirstTry = d.SetFirstTry;
    c.visitFirstTry = d.VisitFirstTry;
    c.visitAfterWrong = d.VisitAfterWrong;
    c.visitHints = d.VisitHints;
    return c;
}

} // namespace

class TestPrismUnit : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApp> t;

    kap::DrillScreen* open(int layout = 1) {
        t->app->state().ResolutionMode = int16_t(layout);
        t->rng->push({1, 1}); // the two character-frame draws of the opening
        t->app->openUnit(6);
        return qobject_cast<kap::DrillScreen*>(t->current());
    }

private Q_SLOTS:
    void init() {
        t = std::make_unique<TestApp>();
        t->app->state().RecordMode = 1;
    }
    void cleanup() { t.reset(); }

    void opensWithTwoModesAndOneGridColumn() {
        auto* s = open();
        QVERIFY(s);
        QCOMPARE(s->objectName(), QString("Form6"));
        QCOMPARE(textOf(s, "Command16(0)"), QString("名称"));
        QCOMPARE(textOf(s, "Command16(1)"), QString("面・頂点・辺"));
        QCOMPARE(textOf(s, "Command22(0)"), QString("ランダム"));
        for (const char* n : {"Command16(2)", "Command16(3)"}) {
            QVERIFY2(!visible(s, n), n);
            QCOMPARE(textOf(s, n), QString());
        }
        QCOMPARE(textOf(s, "Label1(4)"), QString("面・頂点・辺"));
        for (int i = 0; i < 12; ++i) {
            const QString cell = QString("Text01(%1)").arg(i);
            QCOMPARE(visible(s, cell), i >= 3 && i <= 5);
        }
        for (const char* n : {"Label1(3)", "Label1(5)", "Label1(6)"}) QVERIFY2(!visible(s, n), n);
        QVERIFY(!visible(s, "Image3"));
        QVERIFY(!visible(s, "Command3"));
    }

    // One counting question in each layout: the cylinder has no edges, and
    // 0 typed alone is the right answer; the picture stays hidden.
    void countsOnThePad_data() {
        QTest::addColumn<int>("layout");
        QTest::newRow("800x600") << 1;
        QTest::newRow("1024x768") << 2;
    }
    void countsOnThePad() {
        QFETCH(int, layout);
        auto* s = open(layout);
        QVERIFY(click(s, "Command16(1)"));
        t->rng->push({9});
        QVERIFY(click(s, "Command1"));
        QCOMPARE(textOf(s, "Label3"), QString("円柱の辺の数を答えなさい。"));
        QVERIFY(!visible(s, "Image3"));
        QVERIFY(!visible(s, "Command3"));
        QVERIFY(visible(s, "Label4"));
        QVERIFY(visible(s, "Command10"));
        QCOMPARE(kap::backColour(find(s, "Label4")), kap::Colour(0x00FFC0FF));
        for (int d = 0; d <= 10; ++d) QVERIFY(visible(s, QString("Command4(%1)").arg(d)));
        QVERIFY(click(s, "Command4(0)"));
        QCOMPARE(textOf(s, "Label4"), QString("0"));
        screenshot(s, QString("form6_count_layout%1").arg(layout));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QVERIFY(!visible(s, "Image3"));
        const auto& st = t->app->state().statsOfForm(6);
        QCOMPARE(st.Attempts[2], int16_t(1));
        QCOMPARE(st.Corrects[2], int16_t(1));
        QCOMPARE(textOf(s, "Text01(3)"), QString("1"));
        QCOMPARE(textOf(s, "Text01(4)"), QString("1"));
        QCOMPARE(textOf(s, "Text01(5)"), QString("100"));
        // the picture box keeps its place and size in both layouts
        QCOMPARE(find(s, "Image3")->geometry(), QRect(960 / 15, 1560 / 15, 1575 / 15, 1575 / 15));
    }

    void theHintShowsThePictureAndTakesTheFirstTryCredit() {
        auto* s = open();
        QVERIFY(click(s, "Command16(1)"));
        t->rng->push({5});
        QVERIFY(click(s, "Command1"));
        QCOMPARE(textOf(s, "Label3"), QString("四角柱の側面の数を答えなさい。"));
        QVERIFY(!showsPicture(s));
        QVERIFY(click(s, "Command10"));
        QVERIFY(showsPicture(s));
        QVERIFY(!visible(s, "Command10"));
        screenshot(s, "form6_hint_layout1");
        QVERIFY(click(s, "Command4(3)"));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        QVERIFY(click(s, "Command4(4)"));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        const auto& st = t->app->state().statsOfForm(6);
        QCOMPARE(st.Attempts[2], int16_t(0));
        QCOMPARE(st.Corrects[2], int16_t(0));
        QCOMPARE(s->state().VisitHints, int16_t(1));
    }

    // Five names cards after a counted question: each is uncovered, and no
    // counter, grid text or set progress changes; only the caption number
    // advances.
    void namesCardsAreUncoveredAndNeverCounted() {
        t->app->state().QuestionCountOption = 1;
        auto* s = open();
        QVERIFY(click(s, "Command16(1)"));
        t->rng->push({2});
        QVERIFY(click(s, "Command1"));
        QVERIFY(click(s, "Command4(2)"));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QVERIFY(click(s, "Command16(0)"));
        const Counts before = countsOf(*t, s);
        QCOMPARE(before.grid.mid(3, 3), (QStringList{"1", "1", "100"}));

        struct Card {
            int kind;
            const char* question;
            const char* answer;
            bool pictureAtOnce;
        };
        const Card cards[] = {
            {1, "次の立体の名前を答えなさい。", "三角柱", true},
            {9, "色のついた部分の名前を答えなさい。", "底面", true},
            {16, "色のついた部分の名前を答えなさい。", "高さ", true},
            {18, "三角柱の底面の形を答えなさい。", "三角形", false},
            {20, "円柱の底面の形を答えなさい。", "円", false},
        };
        int number = 1;
        for (const Card& c : cards) {
            t->rng->push({c.kind});
            QVERIFY(click(s, "Command1"));
            ++number;
            QCOMPARE(s->windowTitle(), QString("角柱・円柱　　%1問目　　　　").arg(number));
            QCOMPARE(textOf(s, "Label3"), QString(c.question));
            QCOMPARE(textOf(s, "Command3"), QString("答えを見る"));
            QCOMPARE(kap::backColour(find(s, "Command3")), kap::Colour(0x0080FF80));
            QCOMPARE(showsPicture(s), c.pictureAtOnce);
            // nothing to type, check, retry or hint; no way on until uncovered
            for (int d = 0; d <= 10; ++d) QVERIFY(!visible(s, QString("Command4(%1)").arg(d)));
            for (const char* n : {"Label4", "Command13", "Command14", "Command10", "Command1", "Command16(0)"})
                QVERIFY2(!visible(s, n), n);
            // a check, hint or retry reaching the screen some other way changes nothing
            s->checkClick();
            s->hintClick();
            s->retryClick();
            QVERIFY(!visible(s, "Text2"));
            QCOMPARE(countsOf(*t, s), before);
            if (c.kind == 1) screenshot(s, "form6_card_layout1");

            QVERIFY(click(s, "Command3"));
            QCOMPARE(textOf(s, "Command3"), QString(c.answer));
            QCOMPARE(kap::backColour(find(s, "Command3")), kap::Colour(0x00FFC0FF));
            QVERIFY(showsPicture(s));
            QVERIFY(visible(s, "Command1"));
            QCOMPARE(find(s, "Command1")->accessibleName(), QString("次へ"));
            for (const char* n : {"Command16(0)", "Command16(1)", "Command22(0)", "Shape3"}) QVERIFY2(visible(s, n), n);
            QVERIFY(!visible(s, "Text2"));
            QCOMPARE(countsOf(*t, s), before);
            if (c.kind == 18) screenshot(s, "form6_card_uncovered_layout1");
        }
        QVERIFY(t->messages.isEmpty());
    }

    // In random mode a set of ten ends after ten counting questions, however
    // many names cards came between them.
    // A names card by keys alone: Enter uncovers it (Space does too), the
    // next Enter goes on to the next question.
    void namesCardByKeysAlone_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void namesCardByKeysAlone() {
        QFETCH(int, key);
        kap::DrillScreen* s = open(1);
        QVERIFY(click(s, "Command16(0)"));
        t->rng->push({7});
        QVERIFY(click(s, "Command1"));
        QVERIFY(visible(s, "Command3"));
        QVERIFY(!visible(s, "Command1"));
        QTest::keyClick(s, Qt::Key(key));
        QVERIFY(visible(s, "Command1"));
        QCOMPARE(textOf(s, "Command3"), QString("底面")); // kind 7: the triangular prism's base
        t->rng->push({9});
        QTest::keyClick(s, Qt::Key_Return);
        QVERIFY(!visible(s, "Command1"));
        QCOMPARE(int(s->state().QuestionNumber), 2);
    }

    void aSetCountsOnlyCountingQuestions() {
        t->app->state().QuestionCountOption = 1;
        auto* s = open();
        for (int i = 0; i < 10; ++i) {
            t->rng->push({0, 7});  // a names card
            QVERIFY(click(s, "Command1"));
            QVERIFY(click(s, "Command3"));
            t->rng->push({1, 10}); // a counting question: vertices of a triangular prism
            QVERIFY(click(s, "Command1"));
            QCOMPARE(kap::backColour(find(s, "Label4")), kap::Colour(0x00C0E0FF));
            QVERIFY(click(s, "Command4(6)"));
            QVERIFY(click(s, "Command13"));
            QCOMPARE(textOf(s, "Text2"), QString("○"));
            QVERIFY2(t->messages.isEmpty(), qPrintable(t->messages.join("|")));
        }
        t->rng->push({0, 3});
        QVERIFY(click(s, "Command1"));
        QCOMPARE(t->messages, QStringList{QString::fromStdString(kap::ratingMessage(100))});
    }

    // The pictures on the screen in both layouts (written out with
    // KAP_SCREENSHOTS for looking at): every names picture loads and shows.
    void everyPictureShowsInBothLayouts_data() {
        QTest::addColumn<int>("layout");
        QTest::newRow("800x600") << 1;
        QTest::newRow("1024x768") << 2;
    }
    void everyPictureShowsInBothLayouts() {
        QFETCH(int, layout);
        auto* s = open(layout);
        QVERIFY(click(s, "Command16(0)"));
        for (int kind = 1; kind <= 20; ++kind) {
            t->rng->push({kind});
            QVERIFY(click(s, "Command1"));
            QVERIFY(click(s, "Command3"));
            QVERIFY2(showsPicture(s), qPrintable(QString("kind %1").arg(kind)));
            auto* im = qobject_cast<QLabel*>(find(s, "Image3"));
            QCOMPARE(im->pixmap().size(), QSize(105, 105));
            screenshot(s, QString("form6_layout%1_kind%2").arg(layout).arg(kind));
        }
    }
};

QTEST_MAIN(TestPrismUnit)
#include "test_prism_unit.moc"
