// The fraction multiplication and division unit as a pupil uses it: each
// mode answered from the shown problem, a whole-number answer, the cells of
// the two answer forms hiding each other, the hint's working with its
// cancelling colours for every hint kind, both layouts; the menu opens it.
#include <QTest>
#include <numeric>

#include "drill/CellEntryWidgets.h"
#include "drill/DrillScreen.h"
#include "drill/Widgets.h"
#include "menu/MenuScreen.h"
#include "support/TestApp.h"
#include "support/UnitScreen.h"

using namespace kaptest;

namespace {

const QString kNum = "Command5(0)", kDen = "Command5(1)", kWhole = "Command5(2)";
const QString kCaption = "Label5(6)";
const QStringList kWorking = {"Label5(9)", "Label5(10)", "Label5(11)", "Label5(12)", "Label5(13)", "Label5(14)"};
constexpr kap::Colour kGreyText = 0x00C0C0C0, kYellow = 0x00C0FFFF, kLightBlue = 0x00FFFFC0;

// A question of a chosen mode: the mode button, then problem `index` of its list.
void ask(TestApp& t, QWidget* s, int mode, int index) {
    QVERIFY(click(s, QString("Command16(%1)").arg(mode)));
    t.rng->push(index);
    QVERIFY(click(s, "Command1"));
}

void typeDigits(QWidget* s, int value) {
    for (QChar ch : QString::number(value)) QVERIFY(click(s, QString("Command3(%1)").arg(ch.digitValue())));
}
void typeInto(QWidget* s, const QString& cell, int value) {
    QVERIFY(click(s, cell));
    typeDigits(s, value);
}

// The problem as the screen shows it, worked out exactly: the reduced
// product or quotient {numerator, denominator}, denominator 1 when whole.
std::pair<int, int> solve(QWidget* s) {
    const int a = textOf(s, "Label5(1)").toInt(), b = textOf(s, "Label5(0)").toInt();
    int c, d;
    if (visible(s, "Label5(8)")) {
        c = textOf(s, "Label5(8)").toInt();
        d = 1;
    } else {
        c = textOf(s, "Label5(3)").toInt();
        d = textOf(s, "Label5(2)").toInt();
    }
    const bool divide = textOf(s, "Label5(4)") == "÷";
    const int n = divide ? a * d : a * c, m = divide ? b * c : b * d;
    const int g = std::gcd(n, m);
    return {n / g, m / g};
}

// Types the answer the way a pupil does: a whole number into its cell, a
// fraction as denominator then numerator.
void answer(QWidget* s, std::pair<int, int> r) {
    if (r.second == 1) {
        typeInto(s, kWhole, r.first);
    } else {
        typeInto(s, kDen, r.second);
        typeInto(s, kNum, r.first);
    }
    QVERIFY(visible(s, "Command13"));
    QVERIFY(click(s, "Command13"));
}

QString problem(QWidget* s) {
    QString second = visible(s, "Label5(8)") ? textOf(s, "Label5(8)")
                                             : textOf(s, "Label5(3)") + "/" + textOf(s, "Label5(2)");
    return textOf(s, "Label5(1)") + "/" + textOf(s, "Label5(0)") + textOf(s, "Label5(4)") + second;
}

kap::Colour back(QWidget* s, const QString& name) { return kap::backColour(find(s, name)); }
kap::Colour fore(QWidget* s, const QString& name) { return kap::foreColour(find(s, name)); }

// The colour the drawing surface shows at a point in drawing units.
kap::Colour surfaceAt(kap::DrillScreen* s, double x, double y) {
    const QPointF p = s->surface().toPx(x, y);
    const QColor c = s->surface().image().pixelColor(p.toPoint());
    return kap::rgb(c.red(), c.green(), c.blue());
}

const auto& stats(TestApp& t) { return t.app->state().statsOfForm(11); }

} // namespace

class TestFractionMulDivUnit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void layouts_data() {
        QTest::addColumn<int>("layout");
        QTest::newRow("800x600") << 1;
        QTest::newRow("1024x768") << 2;
    }

    // One problem of each mode answered right from what the screen shows.
    void eachModeAnsweredRight_data() { layouts_data(); }
    void eachModeAnsweredRight() {
        QFETCH(int, layout);
        TestApp t;
        auto* s = openUnit(t, 11, layout);
        QVERIFY(s);
        QCOMPARE(s->objectName(), QString("Form11"));
        QVERIFY(s->windowTitle().startsWith("分数のかけ算・わり算　　　"));
        QVERIFY(visible(s, "Picture2"));
        QVERIFY(!visible(s, "Command16(4)"));
        QVERIFY(!visible(s, "Text3(4)"));
        struct Case {
            int mode, index;
            QString shown, question;
            std::pair<int, int> answer;
        };
        const Case cases[] = {
            {0, 53, "5/8×7/9", "次のかけ算をしましょう。", {35, 72}},
            {1, 8, "3/4×3", "次のかけ算をしましょう。", {9, 4}},
            {2, 59, "9/4×11/6", "次のかけ算をしましょう。", {33, 8}},
            {3, 1, "3/2÷9/2", "次のわり算をしましょう。", {1, 3}},
        };
        for (const Case& c : cases) {
            ask(t, s, c.mode, c.index);
            QVERIFY(s->windowTitle().startsWith(QString("分数のかけ算・わり算　　%1問目　　　　").arg(c.mode + 1)));
            QCOMPARE(textOf(s, "Label4(0)"), c.question);
            QCOMPARE(problem(s), c.shown);
            QCOMPARE(textOf(s, "Label5(5)"), QString("＝"));
            // a whole second operand stands alone, without a bar
            const bool whole = c.mode == 1;
            QCOMPARE(visible(s, "Label5(8)"), whole);
            QCOMPARE(visible(s, "Line2(1)"), !whole);
            QCOMPARE(visible(s, "Label5(3)"), !whole);
            // the denominator cell, and in modes 2 and 3 the whole-number cell with its caption
            QVERIFY(visible(s, kDen));
            QVERIFY(!visible(s, kNum));
            QVERIFY(visible(s, "Line2(2)"));
            QCOMPARE(visible(s, kWhole), c.mode >= 2);
            QCOMPARE(visible(s, kCaption), c.mode >= 2);
            QCOMPARE(textOf(s, kCaption), QString("整数の場合はこちらへ"));
            for (const QString& w : kWorking) QVERIFY(!visible(s, w));
            QCOMPARE(solve(s), c.answer);

            // the denominator hides the whole-number cell; its first digit brings the numerator
            QVERIFY(click(s, kDen));
            QVERIFY(!visible(s, kWhole));
            QVERIFY(!visible(s, kCaption));
            typeDigits(s, c.answer.second);
            QVERIFY(visible(s, kNum));
            QVERIFY(visible(s, "Command8"));
            QVERIFY(!visible(s, "Command13"));
            typeInto(s, kNum, c.answer.first);
            QVERIFY(visible(s, "Command13"));
            QVERIFY(click(s, "Command13"));
            QCOMPARE(textOf(s, "Text2"), QString("○"));
            QCOMPARE(back(s, kNum), kap::kCellChecked);
            QCOMPARE(back(s, kDen), kap::kCellChecked);
            QCOMPARE(int(stats(t).Attempts[c.mode + 1]), 1);
            QCOMPARE(int(stats(t).Corrects[c.mode + 1]), 1);
            QCOMPARE(textOf(s, QString("Text5(%1)").arg(c.mode)), QString("100"));
        }
        // the fifth slot belongs to no mode
        QCOMPARE(int(stats(t).Attempts[5]), 0);
        QCOMPARE(int(stats(t).Corrects[5]), 0);
    }

    // A whole result goes into the whole-number cell; the same value typed
    // as a fraction over 1 is wrong; retry brings both answer forms back.
    void wholeNumberAnswers_data() { layouts_data(); }
    void wholeNumberAnswers() {
        QFETCH(int, layout);
        TestApp t;
        auto* s = openUnit(t, 11, layout);
        // mode 2, 3/5×25 = 15
        ask(t, s, 2, 1);
        QCOMPARE(problem(s), QString("3/5×25"));
        QVERIFY(click(s, kWhole));
        QVERIFY(!visible(s, kNum));
        QVERIFY(!visible(s, kDen));
        QVERIFY(!visible(s, "Line2(2)"));
        QCOMPARE(back(s, kWhole), kap::kCellChosen);
        typeDigits(s, 15);
        QVERIFY(!visible(s, kNum)); // no numerator for a whole number
        QVERIFY(visible(s, "Command13"));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QCOMPARE(textOf(s, kWhole), QString("15"));
        QCOMPARE(back(s, kWhole), kap::kCellChecked);
        QCOMPARE(int(stats(t).Corrects[3]), 1);

        // mode 3, 3/2÷3/2 = 1: 1 over 1 is wrong
        ask(t, s, 3, 70);
        QCOMPARE(problem(s), QString("3/2÷3/2"));
        typeInto(s, kDen, 1);
        typeInto(s, kNum, 1);
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        QCOMPARE(back(s, kNum), kap::kCellWrong);
        QCOMPARE(back(s, kDen), kap::kCellWrong);
        QCOMPARE(textOf(s, kNum), QString("1")); // the values stay
        QVERIFY(visible(s, "Command8"));
        QVERIFY(!visible(s, "Command13"));
        // retry: the denominator and the bar, the whole-number cell and its caption again
        QVERIFY(click(s, "Command8"));
        QVERIFY(visible(s, kDen));
        QVERIFY(visible(s, "Line2(2)"));
        QVERIFY(!visible(s, kNum));
        QVERIFY(visible(s, kWhole));
        QVERIFY(visible(s, kCaption));
        QCOMPARE(textOf(s, kDen), QString());
        QCOMPARE(textOf(s, "Text2"), QString("×")); // the mark stays
        // the whole-number cell puts the fraction away; retry brings it back
        QVERIFY(click(s, kWhole));
        QVERIFY(!visible(s, kDen));
        QVERIFY(click(s, "Command3(4)"));
        QVERIFY(click(s, "Command8"));
        QVERIFY(visible(s, kDen));
        QVERIFY(visible(s, kWhole));
        QCOMPARE(textOf(s, kWhole), QString());
        typeInto(s, kWhole, 1);
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QCOMPARE(int(stats(t).Attempts[4]), 1);
        QCOMPARE(int(stats(t).Corrects[4]), 0);

        // modes 0 and 1 never show the whole-number cell; retry keeps it away
        ask(t, s, 1, 8);
        typeInto(s, kDen, 3);
        QVERIFY(click(s, "Command8"));
        QVERIFY(!visible(s, kWhole));
        QVERIFY(!visible(s, kCaption));
        QVERIFY(visible(s, kDen));
    }

    // A denominator left in the hidden cell when the whole-number cell is
    // chosen keeps its value: the right whole number is still judged wrong,
    // and retry empties every cell.
    void aHiddenDenominatorKeepsItsValue_data() { layouts_data(); }
    void aHiddenDenominatorKeepsItsValue() {
        QFETCH(int, layout);
        TestApp t;
        auto* s = openUnit(t, 11, layout);
        ask(t, s, 2, 1); // 3/5×25 = 15
        auto& e = dynamic_cast<kap::CellEntryWidgets&>(s->entry());
        QVERIFY(click(s, kDen));
        typeDigits(s, 5);
        // the whole-number cell is hidden by the denominator; bring it into
        // the machine's reach again the way another path of the screen would
        e.applyEdits(*s, {kap::ControlEdit{"Command5(2)"}.show()});
        QVERIFY(click(s, kWhole));
        QVERIFY(!visible(s, kDen));
        QCOMPARE(e.cells().entered(1), 5);
        typeDigits(s, 15);
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        QCOMPARE(back(s, kWhole), kap::kCellChecked);
        QCOMPARE(back(s, kDen), kap::kCellWrong);
        QVERIFY(click(s, "Command8"));
        for (int i = 0; i < 3; ++i) QCOMPARE(e.cells().entered(i), kap::kCellEmpty);
        QCOMPARE(textOf(s, kDen), QString());
        QCOMPARE(textOf(s, kWhole), QString());
    }

    // The hint of each kind: the working written as one multiplication, the
    // cancelling numbers coloured, the lines, the dark rectangle; retry
    // keeps the working and hides the lines; the next question makes the
    // working grey and hidden again.
    void hintColoursOfEveryKind_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("working"); // Label5(10), Label5(12), Label5(9), Label5(11)
        QTest::addColumn<QList<uint>>("colours");  // same order
        QTest::addColumn<QStringList>("lines");
        const uint G = kGreyText, Y = kYellow, B = kLightBlue;
        const QString turn = "　わる数の分母分子を入れかえ、", asMul = "　かけ算になおして計算する。";
        for (int layout : {1, 2}) {
            const char* l = layout == 1 ? "800x600" : "1024x768";
            QTest::addRow("%s kind 1: 3/2÷3", l)
                << layout << 3 << 46 << QStringList{"3", "1", "2", "3"} << QList<uint>{Y, G, G, Y}
                << QStringList{turn, asMul, "　黄色の数字を約分する。"};
            QTest::addRow("%s kind 2: 3/5×25", l)
                << layout << 2 << 1 << QStringList{"3", "25", "5", "1"} << QList<uint>{G, Y, Y, G}
                << QStringList{"　分子どうし、分母どうしをかける。", "　かける前に、約分できる数を約分する。",
                               "　黄色の数字を約分する。"};
            QTest::addRow("%s kind 3: 3/2÷9/2", l)
                << layout << 3 << 1 << QStringList{"3", "2", "2", "9"} << QList<uint>{B, Y, Y, B}
                << QStringList{turn, asMul, "　黄色、水色の数字を約分する。"};
            QTest::addRow("%s kind 4: 3/4÷7/5", l)
                << layout << 3 << 89 << QStringList{"3", "5", "4", "7"} << QList<uint>{G, G, G, G}
                << QStringList{turn, asMul, ""};
            QTest::addRow("%s mode 0: 1/2×1/2", l)
                << layout << 0 << 1 << QStringList{"1", "1", "2", "2"} << QList<uint>{G, G, G, G}
                << QStringList{"←　分子どうしをかける。", "　", "←　分母どうしをかける。"};
            QTest::addRow("%s mode 1: 3/4×3", l)
                << layout << 1 << 8 << QStringList{"3", "3", "4", "1"} << QList<uint>{G, G, G, G}
                << QStringList{"", "　整数は分母が１の分数になおす。", ""};
        }
    }
    void hintColoursOfEveryKind() {
        QFETCH(int, layout);
        QFETCH(int, mode);
        QFETCH(int, index);
        QFETCH(QStringList, working);
        QFETCH(QList<uint>, colours);
        QFETCH(QStringList, lines);
        TestApp t;
        auto* s = openUnit(t, 11, layout);
        ask(t, s, mode, index);
        const QStringList order = {"Label5(10)", "Label5(12)", "Label5(9)", "Label5(11)"};
        const QStringList hintLines = {"Label8", "Label3", "Label7"};
        for (const QString& n : hintLines) QVERIFY(!visible(s, n));
        QCOMPARE(surfaceAt(s, 10000, 13000), kap::Colour(0x00606060)); // the problem panel
        QVERIFY(click(s, "Command15"));
        QVERIFY(!visible(s, "Command15"));
        for (const QString& n : kWorking) QVERIFY(visible(s, n));
        QVERIFY(visible(s, "Line2(3)"));
        QCOMPARE(textOf(s, "Label5(13)"), QString("×"));
        QCOMPARE(textOf(s, "Label5(14)"), QString("×"));
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(textOf(s, order[i]), working[i]);
            QCOMPARE(fore(s, order[i]), kap::Colour(colours[i]));
        }
        QCOMPARE(fore(s, "Label5(13)"), kGreyText);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(visible(s, hintLines[i]));
            QCOMPARE(textOf(s, hintLines[i]), lines[i]);
        }
        QCOMPARE(surfaceAt(s, 10000, 13000), kap::Colour(0x00707040)); // the hint's rectangle
        QCOMPARE(surfaceAt(s, 10000, 6000), kap::Colour(0x00606060));   // the panel above it stays
        // a digit and retry: the hint lines go, the working and its colours stay
        typeInto(s, kDen, 7);
        QVERIFY(click(s, "Command8"));
        for (const QString& n : hintLines) QVERIFY(!visible(s, n));
        for (int i = 0; i < 4; ++i) {
            QVERIFY(visible(s, order[i]));
            QCOMPARE(fore(s, order[i]), kap::Colour(colours[i]));
        }
        QCOMPARE(surfaceAt(s, 10000, 13000), kap::Colour(0x00707040));
        // answered, then the next question: the working is hidden and grey again
        answer(s, solve(s));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QCOMPARE(int(stats(t).Attempts[mode + 1]), 0); // a hint before any mistake does not count
        ask(t, s, mode, index);
        for (const QString& n : kWorking) {
            QVERIFY(!visible(s, n));
            QCOMPARE(fore(s, n), kGreyText);
        }
        QVERIFY(!visible(s, "Line2(3)"));
        QVERIFY(visible(s, "Command15"));
        QCOMPARE(surfaceAt(s, 10000, 13000), kap::Colour(0x00606060));
    }

    // Random mode draws the mode from 0..3, each once in four.
    void randomModeDrawsEveryMode() {
        TestApp t;
        auto* s = openUnit(t, 11, 1);
        const int sizes[4] = {53, 50, 99, 103};
        for (int mode : {3, 0, 2, 1}) {
            t.rng->push({mode, sizes[mode]});
            QVERIFY(click(s, "Command1"));
            QCOMPARE(int(s->state().CurrentMode), mode);
            QCOMPARE(visible(s, kWhole), mode >= 2);
            answer(s, solve(s));
            QCOMPARE(textOf(s, "Text2"), QString("○"));
        }
        for (int i = 1; i <= 4; ++i) QCOMPARE(int(stats(t).Corrects[i]), 1);
        QCOMPARE(int(stats(t).Attempts[5]), 0);
    }

    void theMenuButtonOpensTheUnit() {
        TestApp t;
        t.app->state().RecordMode = 1;
        t.app->showMenu();
        auto* m = qobject_cast<kap::MenuScreen*>(t.current());
        QVERIFY(m);
        QCOMPARE(textOf(m, "Command2(11)"), QString("分数のかけ算・わり算"));
        QVERIFY(click(m, "Command2(11)"));
        for (int tick = 0; tick < 7; ++tick) m->openingStep();
        t.rng->push({1, 1});
        m->openingEnded();
        QCOMPARE(t.current()->objectName(), QString("Form11"));
        QCOMPARE(t.current()->windowTitle(), QString("分数のかけ算・わり算　　　"));
    }

    void screenshots() {
        const QString out = qEnvironmentVariable("KAP_SHOTS");
        if (out.isEmpty()) QSKIP("KAP_SHOTS names no folder");
        for (int layout : {1, 2}) {
            TestApp t;
            auto* s = openUnit(t, 11, layout);
            s->show();
            ask(t, s, 2, 97); // 16/3×9/4 = 12, kind 3
            typeInto(s, kDen, 4);
            typeInto(s, kNum, 48);
            QVERIFY(click(s, "Command13"));
            QVERIFY(click(s, "Command15"));
            s->grab().save(QString("%1/form11-%2.png").arg(out).arg(layout));
        }
    }
};

QTEST_MAIN(TestFractionMulDivUnit)
#include "test_fraction_mul_div_unit.moc"
