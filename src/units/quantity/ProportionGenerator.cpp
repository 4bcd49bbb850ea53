/*
 * Builds the questions of the proportion unit as a two-row table of eight columns, in three modes
 * chosen by proportionQuestion. Each mode's builder draws its numbers from the RandomSource. It
 * then writes the question, row-label and hint texts, fills expectedCells through setRows and
 * records its drawn numbers in values. proportionQuestion then sets the mode's answer-box colour.
 * It also shows or hides the row labels and backdrop with the question, using the "table" value
 * that each builder stored.
 */
#include "units/quantity/ProportionGenerator.h"

#include <string>

#include "core/NumberText.h"

namespace kap {

namespace {

using std::string;

// Short form of numText for the many text joins below.
string n(int v) { return numText(v); }

// Answer-box colour of each mode, indexed by the mode only after proportionQuestion has accepted
// it as 0..2.
constexpr Colour kBoxes[3] = {0x00FFFFC0, 0x00FFC0FF, 0x00C0FFC0};

void tableLabels(Question& q, const string& row1, const string& row2) {
    q.texts["Label7(0)"] = row1;
    q.texts["Label7(1)"] = row2;
}

// The row labels and the backdrop show with the table (the cells are the
// answer entry's, shown by the screen).
void showTableParts(ControlEdits& edits, bool shown) {
    // Sets the same three controls shown or hidden in the given edit list. The question's edits
    // and, in mode 2, its hint edits both go through here.
    for (const char* name : {"Label7(0)", "Label7(1)", "Shape2"}) editOf(edits, name).show(shown);
}

void setRows(Question& q, const int (&x)[8], const int (&y)[8], int answer) {
    // All 17 cells start at -1. Row 1 goes to 0..7, row 2 to 8..15 and the answer to 16, so
    // passing -1 as answer leaves the answer box empty.
    q.expectedCells.assign(kProportionCells, -1);
    for (int c = 0; c < 8; ++c) {
        q.expectedCells[size_t(c)] = x[c];
        q.expectedCells[size_t(8 + c)] = y[c];
    }
    q.expectedCells[kProportionAnswer] = answer;
}

// Mode 0: a story of a proportional relation; row 1 is 1 … 8 and the first
// value of row 2 is given.
void tableOfStory(RandomSource& rng, Question& q) {
    static const int kRates[3][6] = {{2, 3, 4, 5, 6, 8}, {100, 110, 50, 80, 60, 90}, {30, 40, 50, 60, 70, 80}};
    static const char* const kLines[3][3] = {
        {"", "水そうに水を入れたときの、１分ごとの水の深さを調べました。", "表を完成させましょう。"},
        {"次の表は、リボン用テープを買ったときの、", "リボンの長さと代金の関係を表しています。", "表を完成させましょう。"},
        {"次の表は、自動車の走った時間と道のりについての", "関係を表しています。", "表を完成させましょう。"},
    };
    static const char* const kLabels[3][2] = {
        {"時間（分）", "水の深さ（ｃｍ）"}, {"長さ（ｍ）", "代金（円）"}, {"時間（時間）", "道のり（ｋｍ）"}};
    // t picks the story and indexes all three tables; r is one of that story's six rates. Example:
    // t = 2 and a second draw of 4 give r = 80, so row 2 reads 80, 160, … 640.
    const int t = rng.draw(1, 3);
    const int r = kRates[t - 1][rng.draw(1, 6) - 1];
    q.kind = t;
    for (int i = 0; i < 3; ++i) q.texts["Label4(" + std::to_string(i) + ")"] = kLines[t - 1][i];
    q.texts["Label4(3)"] = "";
    tableLabels(q, kLabels[t - 1][0], kLabels[t - 1][1]);
    int x[8], y[8];
    for (int c = 0; c < 8; ++c) {
        x[c] = c + 1;
        y[c] = r * (c + 1);
    }
    setRows(q, x, y, -1);
    q.texts["Label6(0)"] = "一方の値÷他方の値 が同じ数になる２つの量は比例するという。";
    q.texts["Label6(1)"] = "また、一方の値÷他方の値 を「きまった値」とよび、";
    // With r = 80 this line reads 80÷1＝80、160÷2＝80、240÷3＝80, the first three columns each giving
    // the rate.
    string h = "この問題の場合は ";
    for (int c = 0; c < 3; ++c) {
        if (c) h += "、";
        h += n(y[c]) + "÷" + n(x[c]) + "＝" + n(r);
    }
    q.texts["Label6(2)"] = h;
    // "given" 8 marks cell 8, the first cell of row 2, as given. "table" 1 shows the table with
    // the question.
    q.values = {{"t", t}, {"r", r}, {"m", 1}, {"c", 1}, {"given", 8}, {"table", 1}};
}

// Mode 1: the table of a proportion from one given pair in column c (2..8).
void tableOfOnePair(RandomSource& rng, Question& q) {
    static const int kRates[6] = {2, 3, 4, 5, 6, 8};
    // The draws come in a fixed order: r from six rates, then the given column c in 2..8, then the
    // step m of row 1.
    const int r = kRates[rng.draw(1, 6) - 1];
    const int c = rng.draw(2, 8);
    const int m = rng.draw(1, 3);
    q.kind = 1;
    q.texts["Label4(0)"] = "";
    q.texts["Label4(1)"] = "次の表は、比例の関係になっています。";
    q.texts["Label4(2)"] = "表を完成させましょう。";
    q.texts["Label4(3)"] = "";
    tableLabels(q, "Ａ", "Ｂ");
    int x[8], y[8];
    // Example: r = 3, m = 2 and c = 5 give row 1 as 2, 4 … 16 and row 2 as 6, 12 … 48. Cell 12
    // (value 30) is given, and the hint reads 30÷10＝3.
    for (int k = 0; k < 8; ++k) {
        x[k] = m * (k + 1);
        y[k] = r * m * (k + 1);
    }
    setRows(q, x, y, -1);
    q.texts["Label6(0)"] = "　きまった数＝Ｂ÷Ａ";
    q.texts["Label6(1)"] = "　　　　　　＝" + n(y[c - 1]) + "÷" + n(x[c - 1]) + "＝" + n(r);
    // Writes the first two products in full and the next three without their results.
    q.texts["Label6(2)"] = "　" + n(x[0]) + "×" + n(r) + "＝" + n(y[0]) + "、" + n(x[1]) + "×" + n(r) + "＝" + n(y[1]) +
                           "、" + n(x[2]) + "×" + n(r) + "＝" + "、" + n(x[3]) + "×" + n(r) + "＝" + "、" + n(x[4]) +
                           "×" + n(r) + "＝、…";
    // given 7 + c is cell 8 + c - 1, the row-2 cell of column c.
    q.values = {{"t", 1}, {"r", r}, {"m", m}, {"c", c}, {"given", 7 + c}, {"table", 1}};
}

// Mode 2: is the relation of the table proportional? Types 1..8 describe a
// relation in words (the table shows with the hint), 9..13 show the table.
void isItProportional(RandomSource& rng, Question& q) {
    static const int kWalk[6] = {50, 40, 60, 70, 80, 90};
    // Types 1..8 give the relation in words and 9..13 a bare table. answer stays 1 (proportional)
    // unless a case sets it to 2.
    const int t = rng.draw(1, 13);
    q.kind = t;
    q.texts["Label4(0)"] = t <= 8 ? "次の関係は、比例しているでしょうか。" : "次の表の関係は、比例しているでしょうか。";
    q.texts["Label4(1)"] = "比例している場合は［１］を、";
    q.texts["Label4(2)"] = "比例していない場合は［２］を入れなさい。";
    string what, row1 = "Ａ", row2 = "Ｂ";
    int x[8], y[8];
    // s is the rate and m the step of row 1. Cases without a rate leave s at 0, and that 0 goes
    // out as "r".
    int answer = 1, s = 0, m = 1;
    // Row 1 defaults to 1..8. each fills row 2 from the current row 1, so cases 6, 11 and 12
    // rewrite x before calling it.
    for (int k = 0; k < 8; ++k) x[k] = k + 1;
    auto each = [&](auto f) {
        for (int k = 0; k < 8; ++k) y[k] = f(x[k]);
    };
    switch (t) {
    case 1:
        s = kWalk[rng.draw(1, 6) - 1];
        what = "「分速" + n(s) + "ｍで歩くとき、歩いた時間（分）と歩いた道のり（ｍ）」";
        row1 = "時間（分）", row2 = "道のり（ｍ）";
        each([&](int v) { return s * v; });
        break;
    case 2:
        what = "「正方形の１辺の長さ（ｃｍ）とまわりの長さ（ｃｍ）」";
        row1 = "１辺（ｃｍ）", row2 = "まわり（ｃｍ）";
        each([](int v) { return 4 * v; });
        break;
    case 3:
        s = rng.draw(10, 20);
        what = "「１ｍ" + n(s) + "ｇのはり金の長さ（ｍ）と重さ（ｇ）の関係。」";
        row1 = "長さ（ｍ）", row2 = "重さ（ｇ）";
        each([&](int v) { return s * v; });
        break;
    case 4:
        what = "「正三角形の１辺の長さ（ｃｍ）とまわりの長さ（ｃｍ）」";
        row1 = "１辺（ｃｍ）", row2 = "まわり（ｃｍ）";
        each([](int v) { return 3 * v; });
        break;
    case 5:
        s = 10 * rng.draw(5, 10);
        what = "「１個" + n(s) + "円のりんごの個数（個）と値段（円）の関係。」";
        row1 = "個数（個）", row2 = "値段（円）";
        each([&](int v) { return s * v; });
        break;
    case 6:
        what = "「200ページの本の、読んだページ数と残りのページ数」";
        row1 = "読んだページ数", row2 = "残りのページ数";
        // With x = 10..80, row 2 runs from 190 down to 120: the sum stays 200, but the quotient
        // changes.
        for (int k = 0; k < 8; ++k) x[k] = 10 * (k + 1);
        each([](int v) { return 200 - v; });
        answer = 2;
        break;
    case 7:
        what = "「お父さんの年れいと、みほさんの年れい」";
        row1 = "お父さん（才）", row2 = "みほさん（才）";
        // The two ages rise together but keep a constant difference of 29, so their quotient is
        // not constant.
        for (int k = 0; k < 8; ++k) {
            x[k] = 40 + k + 1;
            y[k] = 11 + k + 1;
        }
        answer = 2;
        break;
    case 8:
        what = "「正方形の１辺の長さと面積」";
        row1 = "１辺の長さ(ｃｍ)", row2 = "面積(ｃｍ2)";
        each([](int v) { return v * v; });
        answer = 2;
        break;
    case 9:
        s = rng.draw(4, 10);
        each([&](int v) { return s * v; });
        break;
    case 10:
        s = rng.draw(4, 10);
        // Adding 10 breaks the constant quotient: s = 5 gives 15÷1 but 20÷2.
        each([&](int v) { return s * v + 10; });
        answer = 2;
        break;
    case 11:
        m = rng.draw(2, 5);
        s = rng.draw(4, 10);
        for (int k = 0; k < 8; ++k) x[k] = m * (k + 1);
        each([&](int v) { return s * v; });
        break;
    case 12:
        m = rng.draw(2, 5);
        for (int k = 0; k < 8; ++k) x[k] = m * (k + 1);
        each([](int) { return 30; });
        answer = 2;
        break;
    default: // 13
        each([](int v) { return 9 - v; });
        answer = 2;
        break;
    }
    q.texts["Label4(3)"] = what;
    tableLabels(q, row1, row2);
    setRows(q, x, y, answer);
    q.texts["Label6(0)"] = "　きまった数を考えて、全て同じ数になれば比例している。";
    q.texts["Label6(1)"] = "　　きまった数＝" + row2 + "÷" + row1;
    q.texts["Label6(2)"] = "";
    // "table" is 1 only for types 9..13. Types 1..8 show the table only with the hint, through the
    // hintEdits below.
    q.values = {{"t", t}, {"r", s}, {"m", m}, {"c", 0}, {"given", -1}, {"table", t >= 9 ? 1 : 0}};
    showTableParts(q.hintEdits, true);
}

} // namespace

// A mode outside 0..2 returns the empty Question with no colour and no edits.
Question proportionQuestion(RandomSource& rng, int mode) {
    Question q;
    switch (mode) {
    case 0: tableOfStory(rng, q); break;
    case 1: tableOfOnePair(rng, q); break;
    case 2: isItProportional(rng, q); break;
    default: return q;
    }
    q.answerBox = kBoxes[mode];
    // Modes 0 and 1 always store "table" as 1; mode 2 stores it only for types 9..13.
    showTableParts(q.edits, q.value("table") == 1);
    return q;
}

} // namespace kap
