/*
 * Builds the questions of the table-of-change unit. Each fills a four-row, eight-column table of
 * expected values, sets the question, row-label and hint texts, and keeps its answer both in the
 * answer cell and in values. tableOfChangeQuestion sizes the cells, seeds default values and calls
 * one of three mode builders. Mode 0 keeps the answer inside the table, while mode 1 puts it
 * beyond the eighth column so the rule must be found. The helpers lines, rowLabels, hints,
 * fillTable and answer write the shared texts and cells.
 */
#include "units/quantity/TableOfChangeGenerator.h"

#include <functional>
#include <string>

#include "core/NumberText.h"

namespace kap {

namespace {

using std::string;

string n(int v) { return numText(v); }

// Rate pairs (a, b) with a > b in each, so a - b ranges from 1 to 5 and the difference rows grow.
// changeRatePair reads them 1-based.
constexpr RatePair kPairs[11] = {{8, 4}, {8, 3}, {7, 5}, {7, 4}, {7, 3}, {6, 5}, {6, 4}, {6, 3}, {5, 4}, {5, 3}, {4, 3}};
constexpr Colour kBoxes[3] = {0x00FFFFC0, 0x00FFC0FF, 0x00C0FFC0};
const char* const kWorkOutOnNote = "ノートに表を書いて考えましょう。";
const char* const kFindTheRule = "ノートに表の一部を書いて、変わりのきまり見つけて求めましょう。";

void lines(Question& q, const string& l0, const string& l1, const string& l2, const string& l3) {
    q.texts["Label4(0)"] = l0;
    q.texts["Label4(1)"] = l1;
    q.texts["Label4(2)"] = l2;
    q.texts["Label4(3)"] = l3;
}

void rowLabels(Question& q, const string& r1, const string& r2, const string& r3, const string& r4) {
    q.texts["Label7(0)"] = r1;
    q.texts["Label7(1)"] = r2;
    q.texts["Label7(2)"] = r3;
    q.texts["Label7(3)"] = r4;
}

void hints(Question& q, const string& h0, const string& h1, const string& h2) {
    q.texts["Label6(0)"] = h0;
    q.texts["Label6(1)"] = h1;
    q.texts["Label6(2)"] = h2;
}

// Row r of the table for the columns x = first, first + 1, … (eight).
void fillTable(Question& q, int first, const std::function<int(int row, int x)>& value) {
    // Cell 8 * r + c holds row r, column c. The value function sees the row and x = first + c, so
    // first 1 gives x = 1..8 and first 0 gives x = 0..7.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c) q.expectedCells[size_t(8 * r + c)] = value(r, first + c);
}

void answer(Question& q, int v, const char* frame) {
    // The answer goes to the extra cell kChangeAnswer and to values["answer"], and its answer
    // frame goes to the fifth question line.
    q.expectedCells[kChangeAnswer] = v;
    q.values["answer"] = v;
    q.texts["Label4(4)"] = frame;
}

const char* const kMinutes = "答え　　　　分";
const char* const kPieces = "答え　　　　個";
const char* const kBottles = "答え　　　　本";

// Two rates over the minutes 1, 2, …: row 2 a·x, row 3 b·x, row 4 their
// sum or difference.
void twoRates(Question& q, int a, int b, bool sum) {
    // Example: a = 7 and b = 3 without sum give row 4 as 4, 8, … 32.
    fillTable(q, 1, [=](int r, int x) {
        switch (r) {
        case 0: return x;
        case 1: return a * x;
        case 2: return b * x;
        default: return (sum ? a + b : a - b) * x;
        }
    });
}

// The two trains travelling the same way (story 4 of mode 0, and mode 1).
void sameWayTrains(Question& q, int a, int b, int Q, const char* last) {
    lines(q, "新幹線の速さ実験をします。", "１分間に" + n(a) + "kmすすむ新幹線Ａと、" + n(b) + "km進む新幹線Ｂが同じ方向に",
          "同時に出発します。２台の間が" + n(Q) + "kmになるには何分かかるか、", last);
    rowLabels(q, "時間（分）", "Ａ（km）", "Ｂ（km）", "２台の間（km）");
}

// Evening out: R and B, one moved at a time, the difference D - 2x.
void evenOut(Question& q, int s, int B, int D) {
    // Red starts at B + D, so the difference starts at D and shrinks by 2 with each move, reaching
    // 0 at x = D/2. Both callers draw D as 2 times a number, so D / 2 is whole.
    const int R = B + D;
    fillTable(q, 0, [=](int r, int x) {
        switch (r) {
        case 0: return x;
        case 1: return R - x;
        case 2: return B + x;
        default: return D - 2 * x;
        }
    });
    if (s == 1) {
        lines(q, "ボールが赤い箱に" + n(R) + "個、青い箱に" + n(B) + "個はいっています。",
              "赤い箱から青い箱に１個ずつボールをうつします。", "何個うつすと、２つの箱のボールの数が等しくなりますか。",
              kWorkOutOnNote);
        rowLabels(q, "うつした数（個）", "赤（個）", "青（個）", "ちがい（個）");
    } else {
        lines(q, "みよ子さんはおはじきを" + n(R) + "個、妹は" + n(B) + "個持っています。",
              "みよ子さんが妹に何こあげると、２人のおはじきの数が", "等しくなるでしょう。", kWorkOutOnNote);
        rowLabels(q, "あげる数（個）", "みよ子（個）", "妹（個）", "ちがい（個）");
    }
    answer(q, D / 2, kPieces);
    q.values["s"] = s;
}

// Mode 0, "表作り".
void makeTheTable(RandomSource& rng, Question& q) {
    const int k = rng.draw(1, 2);
    q.values["k"] = k;
    if (k == 1) {
        const RatePair p = kPairs[rng.draw(1, 11) - 1];
        // T in 5..8 puts the answer inside the table, which starts at minute 1. Stories 1 and 3
        // add the rates; 2 and 4 subtract them. Example: pair (7, 3), T = 6 and s = 2 give Q = 24,
        // reached in row 4 at minute 6.
        const int T = rng.draw(5, 8);
        const int s = rng.draw(1, 4);
        const bool sum = s == 1 || s == 3;
        const int Q = (sum ? p.a + p.b : p.a - p.b) * T;
        twoRates(q, p.a, p.b, sum);
        const string ribbons = "１分間に、たかし君は" + n(p.a) + "個、ゆう子さんは" + n(p.b) + "個作ります。";
        switch (s) {
        case 1:
            lines(q, "赤と白のテープでリボンを作ります。", ribbons, "２人が同時に作りはじめて、" + n(Q) + "個のリボンを作るのに何分かかるか、",
                  kWorkOutOnNote);
            rowLabels(q, "時間（分）", "たかしの数（個）", "ゆう子の数（個）", "あわせた数（個）");
            break;
        case 2:
            lines(q, "赤と白のテープでリボンを作ります。", ribbons, "２人が同時に作りはじめて、作った数のちがいが" + n(Q) + "個になるには",
                  "何分かかるでしょう。ノートに表を書いて考えなさい。");
            rowLabels(q, "時間（分）", "たかしの数（個）", "ゆう子の数（個）", "ちがい（個）");
            break;
        case 3:
            lines(q, "新幹線の速さ実験をします。", "１分間に" + n(p.a) + "kmすすむ新幹線は東に、" + n(p.b) + "kmすすむ新幹線は西に進みます。",
                  "２台の間が" + n(Q) + "kmになるには何分かかるか、", kWorkOutOnNote);
            rowLabels(q, "時間（分）", "東方向（km）", "西方向（km）", "２台の間（km）");
            break;
        default:
            sameWayTrains(q, p.a, p.b, Q, kWorkOutOnNote);
            break;
        }
        answer(q, T, kMinutes);
        q.values["s"] = s;
        q.values["T"] = T;
        q.values["a"] = p.a;
        q.values["b"] = p.b;
    } else {
        const int B = rng.draw(20, 50);
        const int D = 2 * rng.draw(4, 7);
        const int s = rng.draw(1, 2);
        evenOut(q, s, B, D);
        // Here x starts at 0, so the answer D / 2 sits in column D / 2 + 1. D in 8..14 keeps that
        // column within 5..8.
        q.values["T"] = D / 2 + 1;
    }
    hints(q, "", "", "");
}

// Mode 1: the trains, the answer beyond the eight columns.
void ruleBeyondTheTable(RandomSource& rng, Question& q) {
    const RatePair p = kPairs[rng.draw(1, 11) - 1];
    // T in 11..20 lies beyond minute 8, so the learner extends the rule. The hints divide Q by the
    // gap per minute. Example: pair (8, 3) with T = 12 gives d = 5, Q = 60 and the hint 60÷5＝.
    const int T = rng.draw(11, 20);
    const int d = p.a - p.b;
    const int Q = d * T;
    twoRates(q, p.a, p.b, false);
    sameWayTrains(q, p.a, p.b, Q, kFindTheRule);
    answer(q, T, kMinutes);
    hints(q, "　２台の間が１分間に" + n(d) + "ｋｍずつ増えるので、", "　" + n(Q) + "ｋｍになるためには",
          "　　　" + n(Q) + "÷" + n(d) + "＝");
    // s 4 matches the same-way story number of mode 0.
    q.values["s"] = 4;
    q.values["a"] = p.a;
    q.values["b"] = p.b;
}

// Mode 2: the rule with larger numbers, a chase, a sales mix.
void ruleWithLargeNumbers(RandomSource& rng, Question& q) {
    const int p = rng.draw(1, 4);
    q.values["p"] = p;
    if (p <= 2) {
        const int B = rng.draw(50, 100);
        // D in 22..40 puts the even point D / 2 = 11..20 beyond the columns 0..7, and the fourth
        // line is replaced by the rule prompt.
        const int D = 2 * rng.draw(11, 20);
        evenOut(q, p, B, D);
        q.texts["Label4(3)"] = kFindTheRule;
        hints(q, p == 1 ? "　１個うつすごとにちがいが２個少なくなることがわかる。" : "　１個あげるたびにちがいが２個少なくなることがわかる。",
              "　最初のちがい" + n(D) + "個を２個ずつ少なくして０個にする。", "　　　" + n(D) + "÷2＝");
    } else if (p == 3) {
        // Each row holds the faster speed g, the slower speed s and the head start H in minutes.
        // In every row, lead = s × H is a multiple of g − s, so the answer is whole: for example
        // 60 × 30 = 1800, and 1800 ÷ 120 = 15 minutes.
        static const int kChases[8][3] = {{180, 60, 30}, {180, 60, 20}, {160, 60, 25}, {150, 50, 28},
                                          {132, 77, 10}, {99, 44, 20},  {104, 52, 10}, {104, 52, 20}};
        const int row = rng.draw(1, 8);
        const int g = kChases[row - 1][0], s = kChases[row - 1][1], H = kChases[row - 1][2];
        const int lead = s * H;
        fillTable(q, 0, [=](int r, int x) {
            switch (r) {
            case 0: return x;
            case 1: return lead + s * x;
            case 2: return g * x;
            default: return lead + s * x - g * x;
            }
        });
        lines(q, "弟が家を出発してから" + n(H) + "分後に、ごろうさんが自転車で",
              "弟を追いかけました。弟は分速" + n(s) + "ｍ、ごろうさんは分速" + n(g) + "ｍです。", "何分後に追いつくでしょう。",
              kFindTheRule);
        rowLabels(q, "ごろうが走る時間(分)", "", "ごろうの速さ（ｍ）", "差（ｍ）");
        answer(q, lead / (g - s), kMinutes);
        hints(q, "　" + n(H) + "分間で差がいくらになったかを考える。　" + n(s) + "×" + n(H) + "＝" + n(lead) + "（ｍ）",
              "　１分ごとに" + n(g - s) + "ｍ追いついていくので、" + n(lead) + "ｍ追いつくためには",
              "　　　" + n(lead) + "÷" + n(g - s) + "＝");
        q.values["row"] = row;
    } else {
        // cheap is the number of cheaper bottles, 10..15 of 40, and the table starts from 20 of
        // each. The shortfall S − 20(c + e) equals (e − c)(20 − cheap), so the hint's division is
        // exact. Adding its result to 20 gives 40 − cheap. Example: cheap 12, c 80 and e 110 give
        // S 4040, a shortfall of 240, 240 ÷ 30 = 8, and the answer 28.
        const int cheap = rng.draw(10, 15);
        const int c = 10 * rng.draw(6, 9);
        const int e = 10 * rng.draw(10, 12);
        const int S = c * cheap + e * (40 - cheap);
        fillTable(q, 0, [=](int r, int x) {
            switch (r) {
            case 0: return x;
            case 1: return 20 + x;
            case 2: return 20 - x;
            default: return e * (20 + x) + c * (20 - x);
            }
        });
        lines(q, n(e) + "円のジュースと" + n(c) + "円のジュースをあわせて４０本売りました。", "その売上高は" + n(S) + "円です。",
              n(e) + "円のジュースを何本売ったでしょう。", kFindTheRule);
        rowLabels(q, "", n(e) + "円のジュース（本）", n(c) + "円のジュース（本）", "売上高（円）");
        answer(q, 40 - cheap, kBottles);
        const int even = 20 * (c + e);
        hints(q, "　20本ずつの場合、売上は" + n(even) + "円になり、あと" + n(S - even) + "円たりない。",
              "　" + n(e) + "円の割合を１本増やすごとに" + n(e - c) + "円売上が増えるので、",
              "　　　" + n(S - even) + "÷" + n(e - c) + "＝");
        q.values["hintColumns"] = 4;
        q.values["row1"] = 0;
    }
}

} // namespace

// 1-based lookup; indices outside 1..11 give {0, 0}.
RatePair changeRatePair(int i) { return i >= 1 && i <= 11 ? kPairs[i - 1] : RatePair{0, 0}; }

Question tableOfChangeQuestion(RandomSource& rng, int mode) {
    Question q;
    // Modes outside 0..2 return an empty Question with no cells.
    if (mode < 0 || mode > 2) return q;
    // Sized one past kChangeTableCells; every cell stays -1 until a builder fills it.
    q.expectedCells.assign(kChangeTableCells + 1, -1);
    // These are defaults the builders may override. Mode 2's sales question sets hintColumns 4 and
    // row1 0, and mode 0 sets its own T.
    q.values = {{"hintColumns", 8}, {"row1", 1}, {"T", 8}};
    switch (mode) {
    case 0: makeTheTable(rng, q); break;
    case 1: ruleBeyondTheTable(rng, q); break;
    default: ruleWithLargeNumbers(rng, q); break;
    }
    // The kind is p in mode 2, k in mode 0, and 1 in mode 1, which sets neither.
    q.kind = q.value("p", q.value("k", 1));
    q.answerBox = kBoxes[mode];
    return q;
}

} // namespace kap
