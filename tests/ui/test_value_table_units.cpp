// The two table screens as a pupil uses them, in both layouts: the
// proportion screen (Form17) with its clickable two-row table and its answer
// box, and the tables-of-change screen (Form16) with its answer box and the
// four-row table shown by the hint and as the worked solution.
#include <QAccessible>
#include <QTest>

#include "core/CellEntry.h"
#include "drill/DrillScreen.h"
#include "drill/Widgets.h"
#include "menu/MenuScreen.h"
#include "support/TestApp.h"
#include "support/UnitScreen.h"

using namespace kaptest;

namespace {

QString cell(int i) { return QString("Command4(%1)").arg(i); }
QString key(int d) { return QString("Command3(%1)").arg(d); }

// Types a number on the digit keys.
void typeNumber(QWidget* s, int value) {
    for (QChar ch : QString::number(value)) QVERIFY(click(s, key(ch.digitValue())));
}

// Chooses a cell of the table and types a number into it.
void typeInto(QWidget* s, int i, int value) {
    QVERIFY(click(s, cell(i)));
    QVERIFY(visible(s, key(0)));
    typeNumber(s, value);
}

kap::Colour colourOf(QWidget* s, const QString& name) { return kap::backColour(find(s, name)); }

bool keysShown(QWidget* s) {
    for (int d = 0; d <= 9; ++d)
        if (!visible(s, key(d))) return false;
    return true;
}
bool keysHidden(QWidget* s) {
    for (int d = 0; d <= 9; ++d)
        if (visible(s, key(d))) return false;
    return true;
}

const auto& stats(TestApp& t, int form) { return t.app->state().statsOfForm(form); }

// Everything the pupil sees of the proportion table: captions, colours, visibility.
QStringList tableState(QWidget* s) {
    QStringList out;
    for (int i = 0; i < 16; ++i)
        out << QString("%1:%2:%3:%4").arg(i).arg(textOf(s, cell(i))).arg(colourOf(s, cell(i))).arg(visible(s, cell(i)));
    out << textOf(s, "Label5") << QString::number(keysShown(s)) << QString::number(visible(s, "Command13"))
        << QString::number(visible(s, "Command8"));
    return out;
}

} // namespace

class TestValueTableUnits : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void layouts_data() {
        QTest::addColumn<int>("layout");
        QTest::newRow("800x600") << 1;
        QTest::newRow("1024x768") << 2;
    }

    // ---------------------------------------------------------------- Form17

    void proportionTableRightAndWrong_data() { layouts_data(); }
    void proportionTableRightAndWrong() {
        QFETCH(int, layout);
        TestApp t;
        auto* s = openUnit(t, 17, layout);
        QVERIFY(s);
        QCOMPARE(s->objectName(), QString("Form17"));
        QVERIFY(s->windowTitle().startsWith("比例　　　"));
        QCOMPARE(textOf(s, "Command16(0)"), QString("比例の表"));
        QCOMPARE(textOf(s, "Command16(1)"), QString("比例の考え方"));
        QCOMPARE(textOf(s, "Command16(2)"), QString("比例？"));
        QCOMPARE(textOf(s, "Label1(3)"), QString("表"));
        QCOMPARE(textOf(s, "Label1(4)"), QString("考え方"));
        QVERIFY(!visible(s, "Label51")); // the mode row shows at opening

        // mode 0, ribbon at 110 yen: 880 in column 8
        QVERIFY(click(s, "Command16(0)"));
        t.rng->push({2, 2});
        QVERIFY(click(s, "Command1"));
        QVERIFY(s->windowTitle().startsWith("比例　　1問目　　　　"));
        QCOMPARE(textOf(s, "Label4(0)"), QString("次の表は、リボン用テープを買ったときの、"));
        QCOMPARE(textOf(s, "Label7(0)"), QString("長さ（ｍ）"));
        QVERIFY(visible(s, "Label7(1)") && visible(s, "Shape2") && visible(s, "Shape6"));
        QVERIFY(visible(s, "Label51") && !visible(s, "Command16(0)") && !visible(s, "Shape5"));
        QCOMPARE(textOf(s, cell(0)), QString("1"));
        QCOMPARE(colourOf(s, cell(0)), kap::Colour(0x00C0FFC0));
        QCOMPARE(textOf(s, cell(8)), QString("110")); // given
        QCOMPARE(textOf(s, cell(9)), QString());
        QCOMPARE(colourOf(s, cell(9)), kap::kCellRest);
        QVERIFY(keysHidden(s));
        QVERIFY(!visible(s, "Label5"));
        QVERIFY(visible(s, "Command15"));
        // seven cells typed, the last one wrong; check only when all eight hold a value
        for (int c = 2; c <= 7; ++c) typeInto(s, 7 + c, 110 * c);
        QVERIFY(visible(s, "Command8"));
        QVERIFY(!visible(s, "Command13"));
        typeInto(s, 15, 800);
        QCOMPARE(colourOf(s, cell(15)), kap::kCellChosen);
        QVERIFY(visible(s, "Command13"));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        QCOMPARE(colourOf(s, cell(15)), kap::kCellWrong);
        QCOMPARE(colourOf(s, cell(9)), kap::kCellChecked);
        QCOMPARE(colourOf(s, cell(8)), kap::kCellChecked);
        QCOMPARE(colourOf(s, cell(0)), kap::Colour(0x00C0FFC0)); // row 1 keeps its colour
        QVERIFY(keysHidden(s));
        QVERIFY(!visible(s, "Command13"));
        // choosing the wrong cell brings the keys back and empties only it
        QVERIFY(click(s, cell(15)));
        QVERIFY(keysShown(s));
        QCOMPARE(textOf(s, cell(15)), QString());
        QCOMPARE(textOf(s, cell(14)), QString("770"));
        QCOMPARE(colourOf(s, cell(14)), kap::kCellRest);
        typeNumber(s, 880);
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QVERIFY(keysHidden(s));
        QCOMPARE(colourOf(s, cell(15)), kap::kCellChecked);
        QVERIFY(!visible(s, "Label51") && visible(s, "Command16(0)"));
        QCOMPARE(int(stats(t, 17).Attempts[1]), 1);
        QCOMPARE(int(stats(t, 17).Corrects[1]), 0);

        // mode 0 right at the first try
        t.rng->push({1, 1}); // water, 2 cm a minute
        QVERIFY(click(s, "Command1"));
        QCOMPARE(textOf(s, "Label4(0)"), QString());
        QCOMPARE(textOf(s, "Label4(1)"), QString("水そうに水を入れたときの、１分ごとの水の深さを調べました。"));
        for (int c = 2; c <= 8; ++c) typeInto(s, 7 + c, 2 * c);
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QCOMPARE(int(stats(t, 17).Attempts[1]), 2);
        QCOMPARE(int(stats(t, 17).Corrects[1]), 1);
        QCOMPARE(textOf(s, "Text5(0)"), QString("50"));
    }

    void proportionOnePairRightAndWrong_data() { layouts_data(); }
    void proportionOnePairRightAndWrong() {
        QFETCH(int, layout);
        TestApp t;
        auto* s = openUnit(t, 17, layout);
        QVERIFY(click(s, "Command16(1)"));
        t.rng->push({3, 5, 2}); // rate 4, column 5 given, step 2
        QVERIFY(click(s, "Command1"));
        QCOMPARE(textOf(s, "Label4(1)"), QString("次の表は、比例の関係になっています。"));
        QCOMPARE(textOf(s, "Label7(0)"), QString("Ａ"));
        QCOMPARE(textOf(s, cell(4)), QString("10"));
        QCOMPARE(textOf(s, cell(12)), QString("40"));
        QCOMPARE(textOf(s, cell(8)), QString());
        // wrong: column 1 typed as 6
        for (int c = 1; c <= 8; ++c)
            if (c != 5) typeInto(s, 7 + c, c == 1 ? 6 : 8 * c);
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        QCOMPARE(colourOf(s, cell(8)), kap::kCellWrong);
        QCOMPARE(colourOf(s, cell(12)), kap::kCellChecked);
        // the hint after the wrong answer: lines, columns 1 and 2 filled, nothing counted
        QVERIFY(click(s, "Command15"));
        QCOMPARE(textOf(s, "Label6(1)"), QString("　　　　　　＝40÷10＝4"));
        QCOMPARE(textOf(s, "Label6(2)"), QString("　2×4＝8、4×4＝16、6×4＝、8×4＝、10×4＝、…"));
        QVERIFY(visible(s, "Label6(0)"));
        QCOMPARE(textOf(s, cell(8)), QString("8"));
        QCOMPARE(colourOf(s, cell(8)), kap::kCellRest);
        QVERIFY(!s->state().hintTaken);
        // retry: row 2 empty but the given cell, the hint button back
        QVERIFY(click(s, "Command8"));
        QVERIFY(visible(s, "Command15"));
        QVERIFY(!visible(s, "Command8") && !visible(s, "Command13"));
        QVERIFY(keysHidden(s));
        QCOMPARE(textOf(s, cell(8)), QString());
        QCOMPARE(textOf(s, cell(12)), QString("40"));
        for (int c = 1; c <= 8; ++c)
            if (c != 5) typeInto(s, 7 + c, 8 * c);
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QCOMPARE(int(stats(t, 17).Attempts[2]), 1);
        QCOMPARE(int(stats(t, 17).Corrects[2]), 0);

        // right at the first try, typing the given cell again after erasing it
        t.rng->push({1, 2, 1}); // rate 2, column 2, step 1
        QVERIFY(click(s, "Command1"));
        QCOMPARE(textOf(s, cell(9)), QString("4"));
        for (int c = 1; c <= 8; ++c)
            if (c != 2) typeInto(s, 7 + c, 2 * c);
        QVERIFY(visible(s, "Command13"));
        QVERIFY(click(s, cell(9))); // the given cell is erased like the others
        QCOMPARE(textOf(s, cell(9)), QString());
        QVERIFY(visible(s, "Command13")); // choosing hides no button
        QVERIFY(click(s, key(4)));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QCOMPARE(int(stats(t, 17).Corrects[2]), 1);
    }

    void proportionIsItProportional_data() { layouts_data(); }
    void proportionIsItProportional() {
        QFETCH(int, layout);
        TestApp t;
        auto* s = openUnit(t, 17, layout);
        QVERIFY(click(s, "Command16(2)"));
        t.rng->push({9, 4}); // B = 4·A: proportional, the table shown at once
        QVERIFY(click(s, "Command1"));
        QCOMPARE(textOf(s, "Label4(0)"), QString("次の表の関係は、比例しているでしょうか。"));
        QCOMPARE(textOf(s, "Label4(1)"), QString("比例している場合は［１］を、"));
        QCOMPARE(textOf(s, "Label4(2)"), QString("比例していない場合は［２］を入れなさい。"));
        QVERIFY(visible(s, cell(0)) && visible(s, cell(15)) && visible(s, "Label7(0)"));
        QCOMPARE(textOf(s, cell(15)), QString("32"));
        QCOMPARE(colourOf(s, cell(15)), kap::Colour(0x00C0FFC0));
        QVERIFY(visible(s, "Label5"));
        QCOMPARE(colourOf(s, "Label5"), kap::Colour(0x00C0FFC0));
        QVERIFY(keysShown(s));
        // the table only shows values: a click on any cell changes nothing
        const QStringList before = tableState(s);
        for (int i : {0, 7, 8, 12, 15}) {
            QVERIFY(click(s, cell(i)));
            QCOMPARE(tableState(s), before);
        }
        // 11 is wrong; the keys stay and the next digit starts anew
        typeNumber(s, 11);
        QCOMPARE(textOf(s, "Label5"), QString("11"));
        QVERIFY(visible(s, "Command13") && visible(s, "Command8"));
        QVERIFY(click(s, cell(8))); // a click after typing takes nothing either
        QCOMPARE(textOf(s, cell(8)), QString("4"));
        QCOMPARE(textOf(s, "Label5"), QString("11"));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        QVERIFY(keysShown(s));
        QCOMPARE(colourOf(s, cell(8)), kap::Colour(0x00C0FFC0)); // no colouring
        QVERIFY(click(s, key(0)));
        QCOMPARE(textOf(s, "Label5"), QString("0"));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        // retry empties the box and shows the hint button
        QVERIFY(click(s, "Command15"));
        QVERIFY(click(s, key(2)));
        QVERIFY(click(s, "Command8"));
        QCOMPARE(textOf(s, "Label5"), QString());
        QVERIFY(visible(s, "Command15"));
        QVERIFY(click(s, key(1)));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QVERIFY(keysHidden(s));
        QCOMPARE(textOf(s, cell(8)), QString("4"));
        QCOMPARE(int(stats(t, 17).Attempts[3]), 1);
        QCOMPARE(int(stats(t, 17).Corrects[3]), 0);

        // a relation in words: the table waits for the hint; right at once
        t.rng->push({8}); // squares: not proportional
        QVERIFY(click(s, "Command1"));
        QCOMPARE(textOf(s, "Label4(0)"), QString("次の関係は、比例しているでしょうか。"));
        QCOMPARE(textOf(s, "Label4(3)"), QString("「正方形の１辺の長さと面積」"));
        QVERIFY(!visible(s, cell(0)) && !visible(s, "Label7(0)") && !visible(s, "Shape2"));
        QCOMPARE(textOf(s, "Label5"), QString());
        QVERIFY(click(s, key(2)));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QCOMPARE(int(stats(t, 17).Corrects[3]), 1);
        // the hint after the right answer shows the table and counts nothing
        QVERIFY(click(s, "Command15"));
        QVERIFY(visible(s, cell(0)) && visible(s, cell(15)) && visible(s, "Label7(1)") && visible(s, "Shape2"));
        QCOMPARE(textOf(s, cell(15)), QString("64"));
        QCOMPARE(textOf(s, "Label6(1)"), QString("　　きまった数＝面積(ｃｍ2)÷１辺の長さ(ｃｍ)"));
        QCOMPARE(int(stats(t, 17).Corrects[3]), 1);
    }

    void proportionHintAndRowOneCells_data() { layouts_data(); }
    void proportionHintAndRowOneCells() {
        QFETCH(int, layout);
        TestApp t;
        auto* s = openUnit(t, 17, layout);
        QVERIFY(click(s, "Command16(0)"));
        t.rng->push({1, 1}); // water, 2 cm a minute
        QVERIFY(click(s, "Command1"));
        // a row-1 cell takes no digits and puts the keys away
        QVERIFY(click(s, cell(9)));
        QVERIFY(keysShown(s));
        QVERIFY(click(s, cell(0)));
        QVERIFY(keysHidden(s));
        QCOMPARE(textOf(s, cell(0)), QString("1"));
        QCOMPARE(colourOf(s, cell(9)), kap::kCellRest);
        // the hint fills columns 2 and 3 and counts once
        QVERIFY(click(s, "Command15"));
        QCOMPARE(textOf(s, "Label6(0)"), QString("一方の値÷他方の値 が同じ数になる２つの量は比例するという。"));
        QCOMPARE(textOf(s, "Label6(2)"), QString("この問題の場合は 2÷1＝2、4÷2＝2、6÷3＝2"));
        QCOMPARE(textOf(s, cell(9)), QString("4"));
        QCOMPARE(textOf(s, cell(10)), QString("6"));
        QVERIFY(!visible(s, "Command15"));
        QCOMPARE(int(s->state().VisitHints), 1);
        QVERIFY(s->state().hintTaken && s->state().answerChecked);
        typeInto(s, 11, 8);
        QVERIFY(click(s, "Command8"));
        QCOMPARE(textOf(s, cell(9)), QString()); // the hint's values go with retry
        QCOMPARE(textOf(s, cell(8)), QString("2"));
        QVERIFY(visible(s, "Command15"));
        QVERIFY(click(s, "Command15"));
        QCOMPARE(int(s->state().VisitHints), 1);
        // the mode bar comes back with the pointer at the top, the title goes
        QVERIFY(visible(s, "Label51"));
        s->formMouseMove(QPointF(100, 3000));
        QVERIFY(visible(s, "Command16(2)") && visible(s, "Command22") && visible(s, "Shape5"));
        QVERIFY(!visible(s, "Label51") && !visible(s, "Label52") && !visible(s, "Label53"));
    }

    // ---------------------------------------------------------------- Form16

    void changeMakeTheTable_data() { layouts_data(); }
    void changeMakeTheTable() {
        QFETCH(int, layout);
        TestApp t;
        auto* s = openUnit(t, 16, layout);
        QVERIFY(s);
        QCOMPARE(s->objectName(), QString("Form16"));
        QVERIFY(s->windowTitle().startsWith("変わり方の表　　　"));
        QCOMPARE(textOf(s, "Command16(1)"), QString("変わり方のきまり　１"));
        QCOMPARE(textOf(s, "Label1(3)"), QString("表作り"));
        QCOMPARE(textOf(s, "Label1(5)"), QString("２"));

        // ribbons: (8, 4), 8 minutes, story 1; wrong first
        QVERIFY(click(s, "Command16(0)"));
        t.rng->push({1, 1, 8, 1});
        QVERIFY(click(s, "Command1"));
        QCOMPARE(textOf(s, "Label4(2)"), QString("２人が同時に作りはじめて、96個のリボンを作るのに何分かかるか、"));
        QCOMPARE(textOf(s, "Label4(4)"), QString("答え　　　　分"));
        QVERIFY(visible(s, "Label4(4)") && visible(s, "Label5") && visible(s, "Shape6"));
        QCOMPARE(colourOf(s, "Label5"), kap::Colour(0x00FFFFC0));
        QVERIFY(keysShown(s));
        QVERIFY(!visible(s, cell(0)) && !visible(s, "Label7(0)") && !visible(s, "Shape2") && !visible(s, "Shape3"));
        QVERIFY(!visible(s, "Command8") && !visible(s, "Command13"));
        QVERIFY(click(s, key(7)));
        QCOMPARE(textOf(s, "Label5"), QString("7"));
        QVERIFY(visible(s, "Command8") && visible(s, "Command13"));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        QCOMPARE(textOf(s, "Label5"), QString());
        QVERIFY(!visible(s, "Command8") && !visible(s, "Command13"));
        QVERIFY(keysShown(s));
        // rows 2 and 3 took their values; the table is still hidden
        QCOMPARE(textOf(s, cell(8)), QString("8"));
        QCOMPARE(textOf(s, cell(23)), QString("32"));
        QCOMPARE(textOf(s, cell(24)), QString());
        QVERIFY(!visible(s, cell(8)));
        // a further digit starts a new answer
        QVERIFY(click(s, key(8)));
        QCOMPARE(textOf(s, "Label5"), QString("8"));
        QVERIFY(visible(s, "Command8") && visible(s, "Command13"));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QVERIFY(keysHidden(s));
        // the worked solution: every row, all eight columns
        for (int i = 0; i < 32; ++i) QVERIFY(visible(s, cell(i)));
        QCOMPARE(textOf(s, cell(31)), QString("96"));
        QCOMPARE(textOf(s, cell(7)), QString("8"));
        QCOMPARE(textOf(s, "Label7(3)"), QString("あわせた数（個）"));
        QVERIFY(visible(s, "Label7(3)") && visible(s, "Shape2") && visible(s, "Shape3"));
        QCOMPARE(int(stats(t, 16).Attempts[1]), 1);
        QCOMPARE(int(stats(t, 16).Corrects[1]), 0);

        // evening out with D = 8: right at once; the solution ends at column 5
        t.rng->push({2, 30, 4, 1});
        QVERIFY(click(s, "Command1"));
        QVERIFY(!visible(s, cell(0)));
        QCOMPARE(textOf(s, cell(8)), QString());
        QCOMPARE(textOf(s, "Label4(4)"), QString("答え　　　　個"));
        QVERIFY(click(s, key(4)));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 8; ++c) QCOMPARE(visible(s, cell(8 * r + c)), c < 5);
        QCOMPARE(textOf(s, cell(28)), QString("0"));
        QCOMPARE(textOf(s, cell(0)), QString("0"));
        QCOMPARE(int(stats(t, 16).Corrects[1]), 1);
        // nothing more goes in
        QVERIFY(!visible(s, key(4)));
    }

    void changeTheHintShowsTheTable_data() { layouts_data(); }
    void changeTheHintShowsTheTable() {
        QFETCH(int, layout);
        TestApp t;
        auto* s = openUnit(t, 16, layout);
        // mode 0: the hint shows the whole table, three columns filled, no lines
        QVERIFY(click(s, "Command16(0)"));
        t.rng->push({2, 30, 4, 1});
        QVERIFY(click(s, "Command1"));
        QVERIFY(click(s, "Command15"));
        for (int i = 0; i < 32; ++i) QVERIFY(visible(s, cell(i)));
        QCOMPARE(textOf(s, cell(8)), QString("38"));
        QCOMPARE(textOf(s, cell(10)), QString("36"));
        QCOMPARE(textOf(s, cell(11)), QString());
        QCOMPARE(textOf(s, cell(26)), QString("4"));
        QVERIFY(!visible(s, "Label6(0)"));
        QVERIFY(s->state().hintTaken && s->state().answerChecked);
        QCOMPARE(int(s->state().VisitHints), 1);

        // mode 1: (7, 3), 15 minutes; the lines and the whole table
        QVERIFY(click(s, key(4)));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QCOMPARE(int(stats(t, 16).Attempts[1]), 0); // a hint before any wrong answer: not counted
        QVERIFY(click(s, "Command16(1)"));
        t.rng->push({5, 15});
        QVERIFY(click(s, "Command1"));
        QCOMPARE(colourOf(s, "Label5"), kap::Colour(0x00FFC0FF));
        QVERIFY(!visible(s, cell(0)));
        QVERIFY(click(s, key(1)));
        QVERIFY(click(s, key(4)));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        QVERIFY(click(s, "Command15"));
        QCOMPARE(textOf(s, "Label6(0)"), QString("　２台の間が１分間に4ｋｍずつ増えるので、"));
        QCOMPARE(textOf(s, "Label6(2)"), QString("　　　60÷4＝"));
        QVERIFY(visible(s, "Label6(2)"));
        for (int i = 0; i < 32; ++i) QVERIFY(visible(s, cell(i)));
        QCOMPARE(textOf(s, cell(31)), QString("32"));
        QVERIFY(click(s, key(1)));
        QVERIFY(click(s, key(5)));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QCOMPARE(int(stats(t, 16).Attempts[2]), 1);
        QCOMPARE(int(stats(t, 16).Corrects[2]), 0);
    }

    void changeRuleWithLargeNumbers_data() { layouts_data(); }
    void changeRuleWithLargeNumbers() {
        QFETCH(int, layout);
        TestApp t;
        auto* s = openUnit(t, 16, layout);
        QVERIFY(click(s, "Command16(2)"));
        // the sales mix: wrong, then the hint shows four columns of rows 2 to 4
        t.rng->push({4, 15, 6, 10});
        QVERIFY(click(s, "Command1"));
        QCOMPARE(textOf(s, "Label4(1)"), QString("その売上高は3400円です。"));
        QCOMPARE(textOf(s, "Label4(4)"), QString("答え　　　　本"));
        QCOMPARE(colourOf(s, "Label5"), kap::Colour(0x00C0FFC0));
        typeNumber(s, 24);
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        QCOMPARE(textOf(s, cell(8)), QString()); // only mode 0 fills rows on a wrong answer
        QVERIFY(click(s, "Command15"));
        QCOMPARE(textOf(s, "Label6(0)"), QString("　20本ずつの場合、売上は3200円になり、あと200円たりない。"));
        QVERIFY(!visible(s, cell(0)) && !visible(s, "Label7(0)") && !visible(s, "Shape2"));
        for (int r = 1; r < 4; ++r)
            for (int c = 0; c < 8; ++c) QCOMPARE(visible(s, cell(8 * r + c)), c < 4);
        QVERIFY(visible(s, "Label7(3)") && visible(s, "Shape3"));
        QCOMPARE(textOf(s, cell(27)), QString("3320"));
        typeNumber(s, 25);
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QVERIFY(!visible(s, cell(12))); // the solution table is mode 0's alone
        QCOMPARE(int(stats(t, 16).Attempts[3]), 1);
        QCOMPARE(int(stats(t, 16).Corrects[3]), 0);

        // the chase, right at once
        t.rng->push({3, 5});
        QVERIFY(click(s, "Command1"));
        QVERIFY(!visible(s, cell(8)));
        QCOMPARE(textOf(s, "Label4(1)"), QString("弟を追いかけました。弟は分速77ｍ、ごろうさんは分速132ｍです。"));
        typeNumber(s, 14);
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QCOMPARE(int(stats(t, 16).Corrects[3]), 1);
    }

    // A screen reader hears each cell by its row and column before what it
    // shows; a value that is only shown is text, a cell to fill a button.
    void cellsReadByTheirPlace_data() { layouts_data(); }
    void cellsReadByTheirPlace() {
        QFETCH(int, layout);
        TestApp t;
        auto* s = openUnit(t, 17, layout);
        auto said = [&](int i) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(find(s, cell(i)));
            return QString("%1|%2").arg(a->text(QAccessible::Name)).arg(a->role() == QAccessible::StaticText ? "text" : "button");
        };
        QVERIFY(click(s, "Command16(1)"));
        t.rng->push({3, 5, 2}); // rate 4, column 5 given, step 2
        QVERIFY(click(s, "Command1"));
        QCOMPARE(said(4), QString("Ａ、左から5番目　10|text"));
        QCOMPARE(said(0), QString("Ａ、左から1番目　2|text"));
        QCOMPARE(said(8), QString("Ｂ、左から1番目　空欄|button"));
        QCOMPARE(said(12), QString("Ｂ、左から5番目　40|button")); // given, but erased and typed like the others
        typeInto(s, 15, 64);
        QCOMPARE(said(15), QString("Ｂ、左から8番目　64|button"));

        // the tables of change: the whole table only shown
        s = openUnit(t, 16, layout);
        QVERIFY(click(s, "Command16(0)"));
        t.rng->push({2, 30, 4, 1});
        QVERIFY(click(s, "Command1"));
        QVERIFY(click(s, "Command15"));
        QCOMPARE(said(8), QString("赤（個）、左から1番目　38|text"));
        QCOMPARE(said(11), QString("赤（個）、左から4番目　空欄|text"));
        QCOMPARE(said(26), QString("ちがい（個）、左から3番目　4|text"));
    }

    void changeRandomModeNeverDrawsTheFirst() {
        TestApp t;
        auto* s = openUnit(t, 16, 1);
        t.app->setRandom(std::make_unique<kap::RealRandom>(11u));
        for (int n = 0; n < 40; ++n) {
            QVERIFY(click(s, "Command1"));
            QVERIFY(s->state().CurrentMode == 1 || s->state().CurrentMode == 2);
            QCOMPARE(colourOf(s, "Label5"), kap::kRandomAnswerBox);
            typeNumber(s, s->state().question.expectedCells[32]);
            QVERIFY(click(s, "Command13"));
            QCOMPARE(textOf(s, "Text2"), QString("○"));
        }
        QCOMPARE(int(stats(t, 16).Attempts[1]), 0);
        QCOMPARE(int(stats(t, 16).Attempts[2] + stats(t, 16).Attempts[3]), 40);
    }

    void theMenuOpensBoth() {
        for (int form : {16, 17}) {
            TestApp t;
            t.app->state().RecordMode = 1;
            t.app->showMenu();
            auto* m = qobject_cast<kap::MenuScreen*>(t.current());
            QVERIFY(m);
            t.rng->push({1, 1}); // the character frames
            QVERIFY(click(m, QString("Command2(%1)").arg(form)));
            for (int tick = 0; tick <= 6; ++tick) m->openingStep(); // the banner grows
            m->openingEnded();
            QCOMPARE(t.current()->objectName(), QString("Form%1").arg(form));
        }
    }

    void screenshots() {
        const QString out = qEnvironmentVariable("KAP_SHOTS");
        if (out.isEmpty()) QSKIP("KAP_SHOTS names no folder");
        for (int layout : {1, 2}) {
            TestApp t;
            auto* s = openUnit(t, 17, layout);
            s->show();
            QVERIFY(click(s, "Command16(0)"));
            t.rng->push({2, 2});
            QVERIFY(click(s, "Command1"));
            typeInto(s, 9, 220);
            QVERIFY(click(s, "Command15"));
            s->grab().save(QString("%1/form17-%2.png").arg(out).arg(layout));
        }
    }
};

QTEST_MAIN(TestValueTableUnits)
#include "test_value_table_units.moc"
