// The ratio unit (Form10) and the whole-as-one unit (Form14) as a pupil uses
// them: in both layouts, one question of every mode answered right at once,
// one answered wrong first (a reduced ratio where the stated one is asked,
// an unreduced ratio or fraction where lowest terms are asked), the hint of
// each mode with what it shows, the check rules of the cells, and the tape
// diagram drawn by the hint of the first whole-as-one mode.
#include <QTest>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "core/CellEntry.h"
#include "drill/DrillScreen.h"
#include "drill/Widgets.h"
#include "support/TestApp.h"
#include "support/UnitScreen.h"

using namespace kaptest;

namespace {

QString cell(int i) { return QString("Command4(%1)").arg(i); }

// Chooses a cell and types a number into it on the digit keys.
void typeInto(QWidget* s, int c, int value) {
    QVERIFY(click(s, cell(c)));
    for (QChar ch : QString::number(value)) QVERIFY(click(s, QString("Command3(%1)").arg(ch.digitValue())));
}

// Types values into cells (cell, value pairs) and presses the check button.
void answer(QWidget* s, const std::vector<std::pair<int, int>>& values) {
    for (auto [c, v] : values) typeInto(s, c, v);
    QVERIFY(visible(s, "Command13"));
    QVERIFY(click(s, "Command13"));
}

kap::Colour colourOf(QWidget* s, const QString& name) { return kap::backColour(find(s, name)); }

void start(TestApp& t, QWidget* s, int mode, const std::vector<int>& draws) {
    QVERIFY(click(s, QString("Command16(%1)").arg(mode)));
    for (int d : draws) t.rng->push(d);
    QVERIFY(click(s, "Command1"));
}

void saveShot(QWidget* s, const QString& name) {
    const QString out = qEnvironmentVariable("KAP_SHOTS");
    if (!out.isEmpty()) s->grab().save(QString("%1/%2.png").arg(out, name));
}

// One mode of a unit: the draws of a question, its right and its wrong answer
// (vectors: a table of cases outlives the lists it was written with).
struct ModeCase {
    int mode;
    std::vector<int> draws;
    std::vector<std::pair<int, int>> right, wrong;
    std::vector<int> redAfterWrong; // cells red after the wrong answer
};

} // namespace

class TestRatioWholeUnits : public QObject {
    Q_OBJECT

    // Every mode of a unit: right at once, then wrong, the hint, retry, right.
    // `hint` checks what the hint of the mode shows.
    void everyMode(int form, int layout, const std::vector<ModeCase>& cases,
                   const std::function<void(QWidget*, int mode)>& afterHint) {
        TestApp t;
        auto* s = openUnit(t, form, layout);
        QVERIFY(s);
        QCOMPARE(s->objectName(), QString("Form%1").arg(form));
        QVERIFY(!visible(s, "Command16(5)"));
        QVERIFY(visible(s, "Command16(4)"));
        const auto& stats = t.app->state().statsOfForm(form);
        for (const ModeCase& c : cases) {
            const QString where = QString("mode %1").arg(c.mode);
            // right at the first check
            start(t, s, c.mode, c.draws);
            QVERIFY2(visible(s, "Picture2"), qPrintable(where)); // the keys under the cover
            answer(s, c.right);
            QVERIFY2(textOf(s, "Text2") == "○", qPrintable(where));
            for (auto [i, v] : c.right) QCOMPARE(colourOf(s, cell(i)), kap::kCellChecked);
            QCOMPARE(int(stats.Attempts[c.mode + 1]), 1);
            QCOMPARE(int(stats.Corrects[c.mode + 1]), 1);
            QCOMPARE(textOf(s, QString("Text5(%1)").arg(c.mode)), QString("100"));
            // wrong, then the hint, retry and the right answer
            start(t, s, c.mode, c.draws);
            answer(s, c.wrong);
            QVERIFY2(textOf(s, "Text2") == "×", qPrintable(where));
            for (int i : c.redAfterWrong) QCOMPARE(colourOf(s, cell(i)), kap::kCellWrong);
            QVERIFY(!visible(s, "Command13"));
            QVERIFY(visible(s, "Command8"));
            QVERIFY(visible(s, "Picture2"));
            QVERIFY(click(s, "Command15"));
            QVERIFY(!visible(s, "Command15"));
            QVERIFY(!s->state().hintTaken); // after a wrong answer the hint counts nothing
            afterHint(s, c.mode);
            saveShot(s, QString("form%1-mode%2-hint-%3").arg(form).arg(c.mode).arg(layout));
            QVERIFY(click(s, "Command8"));
            QVERIFY(!visible(s, "Command8"));
            QVERIFY(visible(s, "Picture2"));
            answer(s, c.right);
            QCOMPARE(textOf(s, "Text2"), QString("○"));
            QCOMPARE(int(stats.Attempts[c.mode + 1]), 2);
            QCOMPARE(int(stats.Corrects[c.mode + 1]), 1);
            QCOMPARE(textOf(s, QString("Text5(%1)").arg(c.mode)), QString("50"));
        }
        QCOMPARE(int(stats.Attempts[6]), 0);
    }

private Q_SLOTS:
    void layouts_data() {
        QTest::addColumn<int>("layout");
        QTest::newRow("800x600") << 1;
        QTest::newRow("1024x768") << 2;
    }

    void ratioEveryMode_data() { layouts_data(); }
    void ratioEveryMode() {
        QFETCH(int, layout);
        const std::vector<ModeCase> cases = {
            // 20 g of sugar and 40 g of salt: 1 : 2 is wrong
            {0, {1, 2, 4}, {{0, 20}, {1, 40}}, {{0, 1}, {1, 2}}, {0, 1}},
            // 3 : 4 = 15 : ?
            {1, {3, 4, 5, 1}, {{3, 20}}, {{3, 15}}, {3}},
            // 24 : 18 -> 4 : 3; 8 : 6 is not in lowest terms
            {2, {26, 6}, {{0, 4}, {1, 3}}, {{0, 8}, {1, 6}}, {0, 1}},
            // 90 cm and 80 cm -> 9 : 8; 18 : 16 is not
            {3, {54, 10}, {{0, 9}, {1, 8}}, {{0, 18}, {1, 16}}, {0, 1}},
            // 3 : 4, Sachiko has 90 yen: Minoru 120
            {4, {25, 3, 1}, {{4, 120}}, {{4, 90}}, {4}},
        };
        everyMode(10, layout, cases, [](QWidget* s, int mode) {
            auto line = [&](int i) { return visible(s, QString("Line1(%1)").arg(i)); };
            switch (mode) {
            case 0:
                for (int i = 0; i < 4; ++i) QVERIFY(visible(s, QString("Label5(%1)").arg(i)));
                QCOMPARE(textOf(s, "Label5(1)"), QString("　ａ：ｂ　（ａ対ｂと読む）　と表すとき、"));
                for (int i = 0; i < 16; ++i) QVERIFY(!line(i));
                break;
            case 1:
                QVERIFY(!visible(s, "Label5(0)"));
                QVERIFY(!visible(s, "Label5(1)"));
                QCOMPARE(textOf(s, "Label5(2)"), QString("　両方の数に同じ数をかけたり、わったりしても"));
                QVERIFY(visible(s, "Label5(3)"));
                for (int i = 0; i < 16; ++i) QCOMPARE(line(i), i < 12);
                QVERIFY(visible(s, "Label2(3)"));
                QCOMPARE(textOf(s, "Label2(3)"), QString("×5"));
                QCOMPARE(textOf(s, "Label2(4)"), QString("×5"));
                break;
            case 2:
            case 3:
                for (int i = 0; i < 4; ++i) QVERIFY(visible(s, QString("Label5(%1)").arg(i)));
                QCOMPARE(textOf(s, "Label5(2)"),
                         QString("　この問題の場合、最大公約数は %1").arg(mode == 2 ? 6 : 10));
                break;
            case 4: {
                // the ratio row of the story, only to look at
                const QStringList shown = {"3", "4", "90", "？"};
                for (int i = 0; i < 4; ++i) {
                    QVERIFY(visible(s, cell(i)));
                    QCOMPARE(textOf(s, cell(i)), shown[i]);
                }
                for (int i = 0; i < 3; ++i) QVERIFY(visible(s, QString("Label2(%1)").arg(i)));
                for (int i = 0; i < 16; ++i) QCOMPARE(line(i), i < 12);
                QCOMPARE(textOf(s, "Label2(3)"), QString("×30"));
                QVERIFY(!visible(s, "Label5(0)"));
                QCOMPARE(textOf(s, "Label5(2)"), QString("　さち子：みのる を考える"));
                QVERIFY(click(s, cell(2))); // a click on the diagram does nothing
                QCOMPARE(textOf(s, cell(2)), QString("90"));
                QCOMPARE(colourOf(s, cell(2)), kap::kCellRest);
                QVERIFY(visible(s, "Picture2"));
                QVERIFY(visible(s, cell(3)));
                break;
            }
            }
        });
    }

    void wholeEveryMode_data() { layouts_data(); }
    void wholeEveryMode() {
        QFETCH(int, layout);
        // cells: 0 denominator, 1 numerator, 2 minutes
        const std::vector<ModeCase> cases = {
            // walking 36 minutes: 1/36; 2/72 is not in lowest terms
            {0, {1, 18, 20}, {{0, 36}, {1, 1}}, {{0, 72}, {1, 2}}, {0, 1}},
            // 12 of 18 minutes: 2/3; 12/18 is not
            {1, {1, 1, 40}, {{0, 3}, {1, 2}}, {{0, 18}, {1, 12}}, {0, 1}},
            // 10 of 24 minutes, the rest: 7/12; 14/24 is not
            {2, {1, 16, 35}, {{0, 12}, {1, 7}}, {{0, 24}, {1, 14}}, {0, 1}},
            // row 14: 33 minutes
            {3, {1, 14}, {{2, 33}}, {{2, 32}}, {2}},
            // 10 and 10 minutes together: 5
            {4, {3}, {{2, 5}}, {{2, 10}}, {2}},
        };
        everyMode(14, layout, cases, [](QWidget* s, int mode) {
            auto shows = [&](int i) { return visible(s, QString("Label2(%1)").arg(i)); };
            QVERIFY(visible(s, "Label5(2)"));
            QCOMPARE(visible(s, "Label5(0)"), mode == 4);
            switch (mode) {
            case 0: {
                QCOMPARE(textOf(s, "Label5(2)"), QString("　全体の何分の１になっているか考えよう。"));
                for (int i = 0; i < 8; ++i) QVERIFY(!shows(i));
                // the tape diagram on the surface: the panel, the whole, the minute's part
                auto* d = static_cast<kap::DrillScreen*>(s);
                const QImage& img = d->surface().image();
                const double u = 11000.0 / 36;
                auto at = [&](double x, double y) { return img.pixelColor(d->surface().toPx(x, y).toPoint()); };
                QCOMPARE(at(12000, 8000), kap::toQColor(0x00707040));
                QCOMPARE(at(15000 + u / 2, 9600), kap::toQColor(0x00FFFFC0));
                QCOMPARE(at(22000, 9520), kap::toQColor(0x00FFFFFF));
                // a dot of the arc over the bar: i = 20
                const double y = 9500 - 1500 * std::sin(20 * 180 * 3.14 / 19800);
                const QPointF dot = d->surface().toPx(17000, y);
                QCOMPARE(img.pixelColor(int(dot.x()), int(dot.y())), kap::toQColor(0x00FFFFFF));
                break;
            }
            case 1:
            case 2: {
                const QString k = mode == 1 ? "18" : "24", l = mode == 1 ? "12" : "10";
                QCOMPARE(textOf(s, "Label2(1)"), QString("1"));
                QCOMPARE(textOf(s, "Label2(0)"), k);
                QCOMPARE(textOf(s, "Label2(2)"), QString("×"));
                QCOMPARE(textOf(s, "Label2(3)"), l);
                for (int i = 0; i < 8; ++i) QCOMPARE(shows(i), i <= 3 || (mode == 2 && i <= 5));
                QVERIFY(visible(s, "Line1(1)"));
                QVERIFY(!visible(s, "Line1(2)"));
                if (mode == 2) QCOMPARE(textOf(s, "Label2(5)"), QString("－"));
                break;
            }
            default:
                for (int i = 0; i < 8; ++i) QCOMPARE(shows(i), i <= 2 || i >= 6);
                QVERIFY(visible(s, "Line1(1)"));
                QVERIFY(visible(s, "Line1(2)"));
                QCOMPARE(textOf(s, "Label2(2)"), mode == 3 ? QString("÷") : QString("＋"));
                QCOMPARE(textOf(s, "Label2(6)"), mode == 3 ? QString("44") : QString("10"));
                break;
            }
        });
    }

    // What a question shows at its start and when the check button comes.
    void ratioCellsAndCheckButton() {
        TestApp t;
        auto* s = openUnit(t, 10, 1);
        // mode 0: cells 0 and 1 with "："; check only once both hold a value
        start(t, s, 0, {1, 2, 4});
        QCOMPARE(textOf(s, "Label4(0)"), QString("　さとう20ｇと塩40ｇの重さの割合を"));
        QVERIFY(visible(s, cell(0)) && visible(s, cell(1)));
        QVERIFY(!visible(s, cell(2)) && !visible(s, cell(3)) && !visible(s, cell(4)));
        QVERIFY(visible(s, "Label2(0)"));
        QVERIFY(!visible(s, "Label2(2)"));
        QVERIFY(!visible(s, "Label3"));
        typeInto(s, 0, 20);
        QVERIFY(visible(s, "Command8"));
        QVERIFY(!visible(s, "Command13"));
        typeInto(s, 1, 4000); // a fourth digit is ignored
        QCOMPARE(textOf(s, cell(1)), QString("400"));
        QVERIFY(visible(s, "Command13"));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(colourOf(s, cell(0)), kap::kCellChecked);
        QCOMPARE(colourOf(s, cell(1)), kap::kCellWrong);
        QVERIFY(click(s, "Command8"));
        answer(s, {{0, 20}, {1, 40}});
        QCOMPARE(textOf(s, "Text2"), QString("○"));

        // mode 1, t = 3 (3 : ? = 15 : 20): a given cell chosen is erased,
        // the check shows after any digit, retry gives it back
        start(t, s, 1, {3, 4, 5, 3});
        QCOMPARE(textOf(s, cell(0)), QString("3"));
        QCOMPARE(textOf(s, cell(1)), QString());
        QCOMPARE(textOf(s, cell(2)), QString("15"));
        QVERIFY(!visible(s, cell(4)));
        QVERIFY(!visible(s, "Label2(3)"));
        QVERIFY(visible(s, "Label2(1)") && visible(s, "Label2(2)"));
        QVERIFY(click(s, cell(0)));
        QCOMPARE(textOf(s, cell(0)), QString());
        typeInto(s, 1, 4);
        QVERIFY(visible(s, "Command13"));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        QCOMPARE(colourOf(s, cell(0)), kap::kCellWrong);
        QCOMPARE(colourOf(s, cell(1)), kap::kCellChecked);
        QCOMPARE(colourOf(s, cell(2)), kap::kCellChecked);
        QVERIFY(click(s, "Command8"));
        QCOMPARE(textOf(s, cell(0)), QString("3"));
        QCOMPARE(textOf(s, cell(1)), QString());
        // the hint points to the left: arrows into cells 0 and 1, "÷5"
        QVERIFY(click(s, "Command15"));
        for (int i = 0; i < 16; ++i) QCOMPARE(visible(s, QString("Line1(%1)").arg(i)), i < 8 || i >= 12);
        QCOMPARE(textOf(s, "Label2(4)"), QString("÷5"));
        answer(s, {{1, 4}});
        QCOMPARE(textOf(s, "Text2"), QString("○"));

        // mode 4: only cell 4 answers, in the frame; the next question hides the hint
        start(t, s, 4, {25, 3, 3});
        QCOMPARE(textOf(s, "Label3"), QString("答え　　　ｇ"));
        QVERIFY(visible(s, "Label3") && visible(s, cell(4)));
        for (int i = 0; i < 4; ++i) QVERIFY(!visible(s, cell(i)));
        for (int i = 0; i < 16; ++i) QVERIFY(!visible(s, QString("Line1(%1)").arg(i)));
        QVERIFY(!visible(s, "Label2(3)"));
        typeInto(s, 4, 1);
        QVERIFY(visible(s, "Command13"));
    }

    void wholeCellsAndCheckButton() {
        TestApp t;
        auto* s = openUnit(t, 14, 1);
        QVERIFY(s->windowTitle().startsWith("全体を１と考える　　　"));
        start(t, s, 1, {1, 1, 40});
        QVERIFY(s->windowTitle().startsWith("全体を１と考える　　1問目　　　　"));
        QVERIFY(visible(s, cell(0)) && visible(s, cell(1)) && visible(s, "Line1(0)"));
        QVERIFY(!visible(s, cell(2)) && !visible(s, "Label3"));
        for (int i = 3; i <= 5; ++i) QVERIFY(!visible(s, cell(i)));
        // the denominator alone does not bring the check button
        typeInto(s, 0, 3);
        QVERIFY(visible(s, "Command8"));
        QVERIFY(!visible(s, "Command13"));
        typeInto(s, 1, 2);
        QVERIFY(visible(s, "Command13"));
        // retry empties every cell and covers the keys again
        QVERIFY(click(s, "Command8"));
        QCOMPARE(textOf(s, cell(0)), QString());
        QCOMPARE(textOf(s, cell(1)), QString());
        QVERIFY(visible(s, "Picture2"));
        QVERIFY(!visible(s, "Command13"));
        // mode 3: the minutes cell in its frame; the check after the first digit
        answer(s, {{0, 3}, {1, 2}});
        start(t, s, 3, {2, 12});
        QVERIFY(visible(s, "Label3") && visible(s, cell(2)));
        QCOMPARE(textOf(s, "Label3"), QString("答え　　　分"));
        QVERIFY(!visible(s, cell(0)) && !visible(s, "Line1(0)"));
        typeInto(s, 2, 9);
        QVERIFY(visible(s, "Command13"));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
    }

    // The hint before any check also sets answerChecked: the hint is counted
    // once and the question no longer counts as an attempt.
    void hintBeforeTheCheck_data() {
        QTest::addColumn<int>("form");
        QTest::newRow("Form10") << 10;
        QTest::newRow("Form14") << 14;
    }
    void hintBeforeTheCheck() {
        QFETCH(int, form);
        TestApp t;
        auto* s = openUnit(t, form, 1);
        start(t, s, 4, form == 10 ? std::initializer_list<int>{25, 3, 1} : std::initializer_list<int>{3});
        QVERIFY(!s->state().answerChecked);
        QVERIFY(click(s, "Command15"));
        QVERIFY(s->state().hintTaken);
        QVERIFY(s->state().answerChecked);
        QCOMPARE(int(s->state().VisitHints), 1);
        answer(s, {{form == 10 ? 4 : 2, form == 10 ? 120 : 5}});
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        const auto& stats = t.app->state().statsOfForm(form);
        QCOMPARE(int(stats.Attempts[5]), 0);
        QCOMPARE(int(stats.Corrects[5]), 0);
        QCOMPARE(int(s->state().VisitHints), 1);
    }

    // The tape diagram in both layouts, for looking at (KAP_SHOTS=folder).
    void tapeDiagramPictures() {
        for (int layout : {1, 2}) {
            TestApp t;
            auto* s = openUnit(t, 14, layout);
            s->show();
            start(t, s, 0, {3, 12, 25});
            QVERIFY(click(s, "Command15"));
            // the texts of the diagram at 12 pt (15 pt enlarged) stand inside the panel
            const QImage& img = s->surface().image();
            QCOMPARE(img.pixelColor(s->surface().toPx(15000 + 11000.0 / 24, 9600).toPoint()),
                     kap::toQColor(0x00FFFFC0));
            saveShot(s, QString("form14-tape-%1").arg(layout));
        }
    }
};

QTEST_MAIN(TestRatioWholeUnits)
#include "test_ratio_whole_units.moc"
