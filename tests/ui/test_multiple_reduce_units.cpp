// The multiples and divisors unit (Form7) and the reducing, common
// denominator and reciprocal unit (Form8) as a pupil uses them: every mode
// answered from what the screen shows, the wrong answers of the usual
// slips with their red cells, the tints, the hints, both layouts.
#include <QRegularExpression>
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

// Entry cells are addressed by index, so the position in the vectors that answer() and the solvers
// return is the position of the cell on screen.
QString cellName(int i) { return QString("Command4(%1)").arg(i); }

// Chooses a cell and types a number on the digit keys.
void typeInto(QWidget* s, int cell, int value) {
    // QVERIFY inside a void helper returns only from the helper; the failure is still recorded and
    // marks the calling test as failed.
    QVERIFY(click(s, cellName(cell)));
    // Choosing a cell must leave Picture2 hidden, although it shows again after a check (see the
    // wrong-answer test).
    QVERIFY(!visible(s, "Picture2"));
    // Each decimal digit of the value is pressed on its own key, so 13 presses Command3(1) and
    // then Command3(3).
    for (QChar ch : QString::number(value)) QVERIFY(click(s, QString("Command3(%1)").arg(ch.digitValue())));
}

// Types the values into their cells (-1 left alone) and presses the check.
void answer(QWidget* s, const std::vector<int>& cells) {
    // A -1 entry skips its cell, so {-1, -1, -1, -1, 5} types only 5, and only into cell 4.
    for (int i = 0; i < int(cells.size()); ++i)
        if (cells[size_t(i)] >= 0) typeInto(s, i, cells[size_t(i)]);
    QVERIFY(visible(s, "Command13"));
    QVERIFY(click(s, "Command13"));
}

// The background colour is what tells checked, wrong and untouched cells apart.
kap::Colour colourOf(QWidget* s, const QString& name) { return kap::backColour(find(s, name)); }

// The whole numbers in a text, in order.
std::vector<int> numbersIn(const QString& text) {
    std::vector<int> v;
    // Static, so the pattern is compiled once. Because "\d+" stops at the point, "0.4" yields 0
    // and then 4.
    static const QRegularExpression re("\\d+");
    for (auto it = re.globalMatch(text); it.hasNext();) v.push_back(it.next().captured().toInt());
    return v;
}

// Trial division from 1 up gives the divisors in ascending order, the order the question asks for;
// 13 gives {1, 13}, and a value of 0 or less gives an empty list.
std::vector<int> divisors(int v) {
    std::vector<int> d;
    for (int k = 1; k <= v; ++k)
        if (v % k == 0) d.push_back(k);
    return d;
}

// The answer of a multiples and divisors question worked out from its text.
std::vector<int> solveMultiple(QWidget* s, int mode) {
    // The operands are read from the question text the pupil sees, so the test never needs the
    // drawn numbers themselves.
    const std::vector<int> n = numbersIn(textOf(s, "Label4(0)"));
    // Single-number modes (multiples, divisors) have no second number, so b falls back to 0 and is
    // unused there.
    const int a = n.at(0), b = n.size() > 1 ? n.at(1) : 0;
    switch (mode) {
    case 0: return {a, 2 * a, 3 * a};
    // Common multiples are the first three multiples of the lcm; 2 and 3 give {6, 12, 18}.
    case 1: { const int l = std::lcm(a, b); return {l, 2 * l, 3 * l}; }
    case 2: return {std::lcm(a, b)};
    case 3: return divisors(a);
    // Common divisors are the divisors of the gcd; 12 and 8 give gcd 4 and so {1, 2, 4}.
    case 4: return divisors(std::gcd(a, b));
    default: return {std::gcd(a, b)};
    }
}

// The answer of a reducing question worked out from the shown fractions or
// the question text: cells denominator, numerator (twice), whole number.
std::vector<int> solveReduce(QWidget* s, int mode) {
    // a is the shown numerator (Label4(3), above the line) and b the shown denominator
    // (Label4(2)); each mode returns the denominator before the numerator.
    const int a = textOf(s, "Label4(3)").toInt(), b = textOf(s, "Label4(2)").toInt();
    if (mode == 0) {
        const int g = std::gcd(a, b);
        // 12/15: g = 3, giving {5, 4}, that is 4/5.
        return {b / g, a / g};
    }
    if (mode == 1) {
        const int c = textOf(s, "Label4(5)").toInt(), d = textOf(s, "Label4(4)").toInt();
        const int l = std::lcm(b, d);
        // 1/2 and 1/4: l = 4, giving {4, 2, 4, 1}, that is 2/4 and 1/4.
        return {l, a * (l / b), l, c * (l / d)};
    }
    // the reciprocal of what the question names
    int num = a, den = b;
    const QString q = textOf(s, "Label4(0)");
    // A decimal is taken as tenths over 10: 0.4 becomes num 4 and den 10, and the reciprocal is
    // then 10/4 reduced.
    if (q.contains("0.")) {
        num = numbersIn(q).at(1); // "0.4" -> tenths 4
        den = 10;
    } else if (!q.contains("分数")) {
        num = numbersIn(q).at(0);
        den = 1;
    }
    const int g = std::gcd(num, den);
    // When the reduced numerator is 1 the reciprocal is whole, so the four fraction cells stay
    // empty and the denominator goes to cell 4; 0.5 gives 5/10, then 1/2, then 2.
    if (num / g == 1) return {-1, -1, -1, -1, den / g};
    // Swapping roles gives the reciprocal: num becomes the new denominator cell. 0.4 gives g = 2
    // and {2, 5}, that is 5/2.
    return {num / g, den / g};
}

// Per-form statistics live in the application state; slot mode + 1 holds each mode, so slot 0 is
// never read here.
const auto& stats(TestApp& t, int form) { return t.app->state().statsOfForm(form); }

} // namespace

// Each test builds a fresh TestApp, so counts and random draws never carry over between tests or
// data rows.
class TestMultipleReduceUnits : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The column value is passed to openUnit as the layout; 2 is the larger screen.
    void layouts_data() {
        QTest::addColumn<int>("layout");
        QTest::newRow("800x600") << 1;
        QTest::newRow("1024x768") << 2;
    }

    void everyMultipleModeAnswered_data() { layouts_data(); }
    void everyMultipleModeAnswered() {
        QFETCH(int, layout);
        TestApp t;
        auto* s = openUnit(t, 7, layout);
        QVERIFY(s);
        QCOMPARE(s->objectName(), QString("Form7"));
        QVERIFY(s->windowTitle().startsWith("倍数・約数　　　"));
        QVERIFY(visible(s, "Picture2"));
        const QStringList captions = {"倍数", "公倍数", "最小公倍数", "約数", "公約数", "最大公約数"};
        // Visible cell counts per mode, matching the length of each solveMultiple result for these
        // draws (13 and 12 both need six divisor cells).
        const int shown[6] = {3, 3, 1, 6, 6, 1};
        // Caption foreground tint of each mode; random mode uses its own tint (checked later).
        const kap::Colour tints[6] = {0x00FFFFC0, 0x00FFC0FF, 0x00C0FFC0, 0x00FFC0C0, 0x00C0FFFF, 0x00C0C0FF};
        // a draw in the middle of each range, the larger number named first
        const std::vector<int> draws[6] = {{7}, {11, 2}, {13, 1}, {12}, {13, 2}, {19, 1}};
        for (int mode = 0; mode < 6; ++mode) {
            QCOMPARE(textOf(s, QString("Command16(%1)").arg(mode)), captions[mode]);
            QVERIFY(click(s, QString("Command16(%1)").arg(mode)));
            // The draws are queued before the new-question button; the empty check next proves
            // that exactly these draws were used.
            for (int d : draws[mode]) t.rng->push(d);
            QVERIFY(click(s, "Command1"));
            QVERIFY(t.rng->empty());
            // One question per mode, so the question number in the title is mode + 1.
            QVERIFY(s->windowTitle().startsWith(QString("倍数・約数　　%1問目　　　　").arg(mode + 1)));
            QVERIFY(visible(s, "Label4(0)"));
            QVERIFY(visible(s, "Label4(1)"));
            QCOMPARE(kap::foreColour(find(s, "Label4(1)")), tints[mode]);
            for (int i = 0; i < 6; ++i) QCOMPARE(visible(s, cellName(i)), i < shown[mode]);
            QVERIFY(visible(s, "Picture2"));
            QVERIFY(!visible(s, "Command8"));
            QVERIFY(!visible(s, "Command13"));
            // Solved before typing, from the text as first shown.
            const std::vector<int> right = solveMultiple(s, mode);
            // the first digit shows retry and check at once
            QVERIFY(click(s, cellName(0)));
            QVERIFY(click(s, "Command3(1)"));
            QVERIFY(visible(s, "Command8"));
            QVERIFY(visible(s, "Command13"));
            // answer() picks cell 0 again and types the full answer; the expected ○ requires the
            // earlier stray 1 to be replaced, not kept in front.
            answer(s, right);
            QCOMPARE(textOf(s, "Text2"), QString("○"));
            // Only the cells the answer uses are checked; the hidden ones are not looked at.
            for (int i = 0; i < int(right.size()); ++i) QCOMPARE(colourOf(s, cellName(i)), kap::kCellChecked);
            QCOMPARE(int(stats(t, 7).Attempts[mode + 1]), 1);
            QCOMPARE(int(stats(t, 7).Corrects[mode + 1]), 1);
            // One right out of one attempt shows a rate of 100 in that mode's column.
            QCOMPARE(textOf(s, QString("Text5(%1)").arg(mode)), QString("100"));
        }
    }

    void multipleWrongAnswersAndHints_data() { layouts_data(); }
    void multipleWrongAnswersAndHints() {
        QFETCH(int, layout);
        TestApp t;
        auto* s = openUnit(t, 7, layout);
        // the divisors of 13: 13, 1 is wrong with both cells red
        QVERIFY(click(s, "Command16(3)"));
        t.rng->push(13);
        QVERIFY(click(s, "Command1"));
        QCOMPARE(textOf(s, "Label4(0)"), QString("　13の約数を小さい順からすべて書きましょう。"));
        QCOMPARE(textOf(s, "Label4(1)"), QString("６こより少ない場合はあけておいて下さい"));
        // The right set is 1 then 13; the reversed order fails both cells, which shows the order
        // matters.
        answer(s, {13, 1});
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        QCOMPARE(colourOf(s, cellName(0)), kap::kCellWrong);
        QCOMPARE(colourOf(s, cellName(1)), kap::kCellWrong);
        // Cells beyond what was typed keep the resting colour.
        for (int i = 2; i < 6; ++i) QCOMPARE(colourOf(s, cellName(i)), kap::kCellRest);
        QCOMPARE(textOf(s, cellName(0)), QString("13"));
        QVERIFY(visible(s, "Command8"));
        QVERIFY(!visible(s, "Command13"));
        QVERIFY(visible(s, "Picture2"));
        // The low 7 bits of the second byte of the last packed MIDI message are compared against
        // 64.
        QCOMPARE(int((t.midi->messages.back() >> 8) & 0x7F), 64);
        // the hint: four lines, an empty one a bare strip
        QVERIFY(click(s, "Command15"));
        QVERIFY(!visible(s, "Command15"));
        for (int i = 0; i < 4; ++i) QVERIFY(visible(s, QString("Label5(%1)").arg(i)));
        QCOMPARE(textOf(s, "Label5(0)"), QString());
        QCOMPARE(textOf(s, "Label5(1)"), QString("　わり切れる数字をさがす"));
        QCOMPARE(textOf(s, "Label5(2)"), QString("　　13÷1,13÷2,・・・　と順々に調べる"));
        // retry empties every cell; the hint stays
        QVERIFY(click(s, "Command8"));
        QCOMPARE(textOf(s, cellName(0)), QString());
        QCOMPARE(colourOf(s, cellName(0)), kap::kCellRest);
        QVERIFY(visible(s, "Label5(1)"));
        // a divisor left out: its empty cell turns red
        answer(s, {1});
        QCOMPARE(colourOf(s, cellName(0)), kap::kCellChecked);
        QCOMPARE(colourOf(s, cellName(1)), kap::kCellWrong);
        QCOMPARE(colourOf(s, cellName(2)), kap::kCellRest);
        typeInto(s, 1, 13);
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        // The check after a retry does not add an attempt, and a question first answered wrong
        // earns no correct, even though the later check shows ○.
        QCOMPARE(int(stats(t, 7).Attempts[4]), 1);
        QCOMPARE(int(stats(t, 7).Corrects[4]), 0);

        // random mode: the caption takes the random tint whatever was drawn
        QVERIFY(click(s, "Command22"));
        t.rng->push({2, 1, 1}); // mode 2, 2 and 3
        QVERIFY(click(s, "Command1"));
        QCOMPARE(int(s->state().CurrentMode), 2);
        QCOMPARE(textOf(s, "Label4(0)"), QString("　2と3の最小公倍数を書きましょう。"));
        QCOMPARE(textOf(s, "Label4(1)"), QString("最小公倍数"));
        // The random tint replaces mode 2's own tint 0x00C0FFC0.
        QCOMPARE(kap::foreColour(find(s, "Label4(1)")), kap::Colour(0x00C0E0FF));
        QVERIFY(!visible(s, cellName(1)));
        QVERIFY(!visible(s, "Label5(0)"));
        QVERIFY(click(s, "Command15"));
        QCOMPARE(textOf(s, "Label5(2)"), QString("　　公倍数　　6,12,18,・・・"));
        // 12 is a common multiple but not the least one, so it is marked wrong.
        answer(s, {12});
        QCOMPARE(colourOf(s, cellName(0)), kap::kCellWrong);
        QVERIFY(click(s, "Command8"));
        answer(s, {6});
        QCOMPARE(textOf(s, "Text2"), QString("○"));
    }

    void everyReduceModeAnswered_data() { layouts_data(); }
    void everyReduceModeAnswered() {
        QFETCH(int, layout);
        TestApp t;
        auto* s = openUnit(t, 8, layout);
        QVERIFY(s);
        QCOMPARE(s->objectName(), QString("Form8"));
        QVERIFY(s->windowTitle().startsWith("約分・通分・逆数　　　"));
        // Only three modes; the first three tints of Form7 reappear.
        const kap::Colour tints[3] = {0x00FFFFC0, 0x00FFC0FF, 0x00C0FFC0};
        struct Step {
            int mode;
            std::vector<int> draws;
            std::vector<bool> cells; // which of the five cells show
            // False where the question is a decimal or a whole number, so no given fraction or its
            // line is drawn.
            bool givenShown;
        };
        const Step steps[] = {
            {0, {20}, {true, true, false, false, false}, true},            // 12/15
            {1, {9}, {true, true, true, true, false}, true},               // 2/3 and 1/4
            {2, {1, 8}, {true, true, false, false, true}, true},           // 3/8
            {2, {1, 25}, {true, true, false, false, true}, true},          // 1/7
            {2, {2, 5}, {true, true, false, false, true}, false},          // 0.6
            {2, {2, 8}, {true, true, false, false, true}, false},          // 0.5
            {2, {3, 9}, {true, true, false, false, false}, false},         // 9
        };
        // n labels each step in failure messages.
        int n = 0;
        for (const Step& st : steps) {
            ++n;
            const QString at = QString("step %1").arg(n);
            QVERIFY(click(s, QString("Command16(%1)").arg(st.mode)));
            for (int d : st.draws) t.rng->push(d);
            QVERIFY(click(s, "Command1"));
            QVERIFY2(t.rng->empty(), qPrintable(at));
            for (int i = 0; i < 5; ++i) QCOMPARE(visible(s, cellName(i)), bool(st.cells[size_t(i)]));
            // Label4(9) explains the whole-number cell, so it shows exactly when cell 4 does.
            QCOMPARE(visible(s, "Label4(9)"), bool(st.cells[4]));
            QCOMPARE(visible(s, "Label4(3)"), st.givenShown);
            QCOMPARE(visible(s, "Line1(0)"), st.givenShown);
            // Only common denominators show a second fraction and its line Line1(3).
            QCOMPARE(visible(s, "Label4(5)"), st.mode == 1);
            QVERIFY(visible(s, "Line1(1)"));
            QCOMPARE(visible(s, "Line1(3)"), st.mode == 1);
            QVERIFY(!visible(s, "Label4(1)"));
            QVERIFY(!visible(s, "Label5(0)"));
            for (const char* c : {"Label4(2)", "Label4(3)", "Label4(4)", "Label4(5)"})
                QCOMPARE(kap::foreColour(find(s, c)), tints[st.mode]);
            // The reciprocal uses an arrow, and reducing and common denominators use an equals
            // sign.
            QCOMPARE(textOf(s, "Label4(6)"), st.mode == 2 ? QString("→") : QString("＝"));
            const std::vector<int> right = solveReduce(s, st.mode);
            answer(s, right);
            QVERIFY2(textOf(s, "Text2") == "○", qPrintable(at));
            // Cells left at -1 were never typed, so their colour is not asserted.
            for (int i = 0; i < int(right.size()); ++i)
                if (right[size_t(i)] >= 0) QCOMPARE(colourOf(s, cellName(i)), kap::kCellChecked);
        }
        QCOMPARE(int(stats(t, 8).Corrects[1]), 1);
        QCOMPARE(int(stats(t, 8).Corrects[2]), 1);
        // The five reciprocal steps, each right at the first check, all count in slot 3.
        QCOMPARE(int(stats(t, 8).Corrects[3]), 5);
        QCOMPARE(textOf(s, "Text5(2)"), QString("100"));
    }

    void reduceWrongAnswersAndHints_data() { layouts_data(); }
    void reduceWrongAnswersAndHints() {
        QFETCH(int, layout);
        TestApp t;
        auto* s = openUnit(t, 8, layout);
        // the reciprocal of 1/5: 5 over 1 is wrong, 5 in the whole-number cell right
        QVERIFY(click(s, "Command16(2)"));
        t.rng->push({1, 23});
        QVERIFY(click(s, "Command1"));
        QCOMPARE(textOf(s, "Label4(0)"), QString("　次の分数の逆数を求めましょう。"));
        // The shown fraction is read numerator/denominator.
        QCOMPARE(textOf(s, "Label4(3)") + "/" + textOf(s, "Label4(2)"), QString("1/5"));
        QCOMPARE(textOf(s, "Label4(9)"), QString("答えが整数の場合はこちらへ"));
        // Typed as denominator 1 and numerator 5, that is 5/1. Both cells fail, and so does the
        // empty cell 4, which the whole answer 5 belongs in.
        answer(s, {1, 5});
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        QCOMPARE(colourOf(s, cellName(0)), kap::kCellWrong);
        QCOMPARE(colourOf(s, cellName(1)), kap::kCellWrong);
        QCOMPARE(colourOf(s, cellName(4)), kap::kCellWrong);
        QVERIFY(click(s, "Command8"));
        answer(s, {-1, -1, -1, -1, 5});
        QCOMPARE(textOf(s, "Text2"), QString("○"));

        // 0.4: 10/4 wrong, 5/2 right; the hint shows the given fraction 4/10
        t.rng->push({2, 4});
        QVERIFY(click(s, "Command1"));
        QCOMPARE(textOf(s, "Label4(0)"), QString("　0.4の逆数を求めましょう。"));
        QVERIFY(!visible(s, "Label4(3)"));
        // 10/4 is not reduced and so is wrong; the empty whole-number cell is right, because the
        // answer 5/2 is not whole.
        answer(s, {4, 10});
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        QCOMPARE(colourOf(s, cellName(0)), kap::kCellWrong);
        QCOMPARE(colourOf(s, cellName(1)), kap::kCellWrong);
        QCOMPARE(colourOf(s, cellName(4)), kap::kCellChecked);
        QVERIFY(click(s, "Command15"));
        QVERIFY(!visible(s, "Command15"));
        for (const char* c : {"Label4(2)", "Label4(3)", "Label4(6)", "Line1(0)", "Label4(1)", "Label4(8)"})
            QVERIFY2(visible(s, c), c);
        QCOMPARE(textOf(s, "Label4(3)") + "/" + textOf(s, "Label4(2)"), QString("4/10"));
        QCOMPARE(textOf(s, "Label4(1)"), QString("　小数を分数になおして、分母と分子を入れかえます。"));
        QCOMPARE(textOf(s, "Label4(8)"), QString("　　約分できる場合は約分しましょう。"));
        QVERIFY(click(s, "Command8"));
        answer(s, {2, 5});
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        // Two reciprocal questions in this test, each answered wrong first.
        QCOMPARE(int(stats(t, 8).Attempts[3]), 2);
        QCOMPARE(int(stats(t, 8).Corrects[3]), 0); // both right only after a wrong answer

        // reducing 6/8: the factors and arrows of the hint; 6/8 typed back is wrong
        QVERIFY(click(s, "Command16(0)"));
        t.rng->push(7);
        QVERIFY(click(s, "Command1"));
        QVERIFY(!visible(s, "Label4(9)")); // nothing of the reciprocal stays
        QVERIFY(!visible(s, "Label4(1)"));
        QVERIFY(click(s, "Command15"));
        QCOMPARE(textOf(s, "Label4(1)"), QString("　分母と分子の数の最大公約数を考える。"));
        QCOMPARE(textOf(s, "Label4(8)"), QString("　　8と6の最大公約数は2。"));
        // A single fraction uses only the factor and arrow labels of the first group; 2, 3, 6 and
        // 7 stay hidden.
        for (const char* c : {"Label5(0)", "Label5(1)", "Label5(4)", "Label5(5)"}) QVERIFY2(visible(s, c), c);
        for (const char* c : {"Label5(2)", "Label5(3)", "Label5(6)", "Label5(7)"}) QVERIFY2(!visible(s, c), c);
        QCOMPARE(textOf(s, "Label5(1)"), QString("÷2"));
        QCOMPARE(textOf(s, "Label5(4)"), QString("→"));
        // Typing 6/8 back unreduced counts as wrong.
        answer(s, {8, 6});
        QCOMPARE(colourOf(s, cellName(0)), kap::kCellWrong);
        QCOMPARE(colourOf(s, cellName(1)), kap::kCellWrong);
        QVERIFY(click(s, "Command8"));
        answer(s, {4, 3});
        QCOMPARE(textOf(s, "Text2"), QString("○"));

        // common denominators of 1/2 and 1/4 in random mode: the tint, the
        // four factors, and 1 over 4 typed into the second fraction's cells
        QVERIFY(click(s, "Command22"));
        t.rng->push({1, 2});
        QVERIFY(click(s, "Command1"));
        // The draws {1, 2} made the random mode choose common denominators.
        QCOMPARE(int(s->state().CurrentMode), 1);
        QVERIFY(!visible(s, "Label5(0)")); // the factors of the last hint went
        for (const char* c : {"Label4(2)", "Label4(3)", "Label4(4)", "Label4(5)"})
            QCOMPARE(kap::foreColour(find(s, c)), kap::Colour(0x00C0E0FF));
        QVERIFY(click(s, "Command15"));
        // Two fractions use all eight factor labels; ×1 belongs to 1/4, whose denominator already
        // equals the lcm 4.
        for (int i = 0; i < 8; ++i) QVERIFY(visible(s, QString("Label5(%1)").arg(i)));
        QCOMPARE(textOf(s, "Label5(3)"), QString("×1"));
        QCOMPARE(textOf(s, "Label4(1)"), QString("　分母どうしの最小公倍数を考える。2と4の最小公倍数は4。"));
        // Cells 2 and 3 are left empty, so the second fraction is wrong even though the first is
        // right.
        answer(s, {4, 2});
        QCOMPARE(colourOf(s, cellName(2)), kap::kCellWrong);
        QCOMPARE(colourOf(s, cellName(3)), kap::kCellWrong);
        QVERIFY(click(s, "Command8"));
        answer(s, {4, 2, 4, 1});
        QCOMPARE(textOf(s, "Text2"), QString("○"));

        // the whole number 7: 1/7 with the whole-number cell not offered
        QVERIFY(click(s, "Command16(2)"));
        t.rng->push({3, 7});
        QVERIFY(click(s, "Command1"));
        // The answer 1/7 is not whole, so the whole-number cell is not offered.
        QVERIFY(!visible(s, cellName(4)));
        QVERIFY(!visible(s, "Label4(3)"));
        QVERIFY(click(s, "Command15"));
        // The hint shows the whole number 7 as the fraction 7/1.
        QCOMPARE(textOf(s, "Label4(3)") + "/" + textOf(s, "Label4(2)"), QString("7/1"));
        answer(s, {7, 1});
        QCOMPARE(textOf(s, "Text2"), QString("○"));
    }

    void menuButtonsOpenBothUnits() {
        for (int form : {7, 8}) {
            TestApp t;
            // RecordMode is set to 1 before the menu is shown.
            t.app->state().RecordMode = 1;
            t.app->showMenu();
            auto* m = qobject_cast<kap::MenuScreen*>(t.current());
            QVERIFY(m);
            QVERIFY(find(m, QString("Command2(%1)").arg(form))->isEnabled());
            QVERIFY(click(m, QString("Command2(%1)").arg(form)));
            // Seven opening steps are run before openingEnded; the {1, 1} draws queued next are
            // used when the unit opens.
            for (int tick = 0; tick <= 6; ++tick) m->openingStep();
            t.rng->push({1, 1});
            m->openingEnded();
            QCOMPARE(t.current()->objectName(), QString("Form%1").arg(form));
        }
    }

    // Pictures of both screens after a wrong answer and the hint (KAP_SHOTS=folder).
    void screenshots() {
        const QString out = qEnvironmentVariable("KAP_SHOTS");
        // Without the variable the test is skipped rather than failed.
        if (out.isEmpty()) QSKIP("KAP_SHOTS names no folder");
        for (int layout : {1, 2}) {
            TestApp t;
            auto* s = openUnit(t, 7, layout);
            s->show();
            QVERIFY(click(s, "Command16(3)"));
            t.rng->push(13);
            QVERIFY(click(s, "Command1"));
            answer(s, {13, 1});
            QVERIFY(click(s, "Command15"));
            // Files are named by form and layout, for example form7-2.png.
            s->grab().save(QString("%1/form7-%2.png").arg(out).arg(layout));
        }
        for (int layout : {1, 2}) {
            TestApp t;
            auto* s = openUnit(t, 8, layout);
            s->show();
            QVERIFY(click(s, "Command16(2)"));
            t.rng->push({1, 23});
            QVERIFY(click(s, "Command1"));
            answer(s, {1, 5});
            QVERIFY(click(s, "Command15"));
            s->grab().save(QString("%1/form8-%2.png").arg(out).arg(layout));
        }
    }
};

// The generated .moc include that follows is needed because the Q_OBJECT class is declared in this
// .cpp file.
QTEST_MAIN(TestMultipleReduceUnits)
#include "test_multiple_reduce_units.moc"
