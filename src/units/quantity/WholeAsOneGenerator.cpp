/*
 * Builds the questions of the whole-as-one unit from two fixed tables of story numbers.
 * wholeAsOneQuestion first hides every calculation label and bar, and the answer frame, that an
 * earlier question showed. It then hands the question to the mode's builder, which fills the
 * question and hint lines, the expected cells and the values. Last, it shows either the fraction
 * bar or the minutes frame. wholeAsOneCells later turns the expected cells into cell rules and
 * hides the cells the mode does not use.
 */
#include "units/quantity/WholeAsOneGenerator.h"

#include <cmath>
#include <string>

#include "core/NumberText.h"

namespace kap {

namespace {

// Each row keeps L/K = n/d in lowest terms and rest = (d − n)/d × W; in the first row 12/18 = 2/3,
// and (3 − 2)/3 × 30 = 10. Rows are picked as k − 1 from a draw of 1..17, so that draw must match
// the 17 rows.
const WholeMinutesRow kMinutes[] = {
    {18, 12, 2, 3, 30, 10}, {18, 10, 5, 9, 45, 20}, {18, 9, 1, 2, 36, 18},  {18, 6, 1, 3, 42, 28},
    {18, 4, 2, 9, 36, 28},  {15, 10, 2, 3, 39, 13}, {15, 5, 1, 3, 30, 20},  {15, 3, 1, 5, 35, 28},
    {20, 15, 3, 4, 40, 10}, {20, 10, 1, 2, 50, 25}, {20, 12, 3, 5, 40, 16}, {20, 16, 4, 5, 45, 9},
    {20, 14, 7, 10, 40, 12}, {24, 6, 1, 4, 44, 33}, {24, 12, 1, 2, 46, 23}, {24, 10, 5, 12, 48, 28},
    {24, 16, 2, 3, 45, 15},
};

// Each row keeps together = A·B ÷ (A + B) as a whole number, e.g. 30·20 ÷ 50 = 12; the draw of
// 1..21 in together matches the 21 rows.
const WholePipesRow kPipes[] = {
    {30, 20, 12}, {20, 30, 12}, {10, 10, 5},  {40, 10, 8},  {10, 40, 8},  {15, 60, 12}, {60, 15, 12},
    {15, 10, 6},  {10, 15, 6},  {60, 40, 24}, {40, 60, 24}, {36, 12, 9},  {12, 36, 9},  {48, 16, 12},
    {16, 48, 12}, {15, 30, 10}, {30, 15, 10}, {36, 18, 12}, {18, 36, 12}, {42, 21, 14}, {21, 42, 14},
};

constexpr Colour kBackdrop = 0x00606060;
constexpr Colour kHintPanel = 0x00707040;
constexpr Colour kWhite = 0x00FFFFFF;
constexpr Colour kPale = 0x00FFFFC0;

std::string n(int v) { return numText(v); }
std::string label2(int i) { return "Label2(" + std::to_string(i) + ")"; }

const char* const kWalk = "ともよさんは、家から公園まで行くのに、歩けば";
const char* const kPipes0 = "水道管で水そうに水を入れます。Ａの管では";
const char* const kPipesFill = "水道管で水そうに水を入れるのに、Ａの管では";

void lines(Question& q, std::string l0, std::string l1, std::string l2) {
    q.texts["Label4(0)"] = std::move(l0);
    q.texts["Label4(1)"] = std::move(l1);
    q.texts["Label4(2)"] = std::move(l2);
}

void hints(Question& q, std::string h0, std::string h1, std::string h2, std::string h3) {
    q.texts["Label5(0)"] = std::move(h0);
    q.texts["Label5(1)"] = std::move(h1);
    q.texts["Label5(2)"] = std::move(h2);
    q.texts["Label5(3)"] = std::move(h3);
}

// The hint calculation: which labels and bars show, and the panel behind them.
void calculation(Question& q, std::initializer_list<int> labels, std::initializer_list<int> bars, double panelLeft,
                 bool firstHintLine) {
    for (int i : labels) q.hintEdit(label2(i)).show();
    for (int i : bars) q.hintEdit("Line1(" + std::to_string(i) + ")").show();
    // Only mode 4 fills Label5(0); modes 1 to 3 pass false and hide it.
    if (!firstHintLine) q.hintEdit("Label5(0)").hide();
    q.hintFigure.fill(panelLeft, 7500, 29050, 13000, kHintPanel);
}

// The order is denominator, numerator, minutes; -1 leaves the minutes cell with no expected value.
void fractionAnswer(Question& q, int num, int den) { q.expectedCells = {den, num, -1}; }

// mode 0: the part done in one minute
void oneMinute(RandomSource& rng, Question& q) {
    const int t = rng.draw(1, 4);
    q.kind = t;
    int first = 0, second = 0;
    if (t <= 2) {
        // The walking time is even (20..40), so its half, the lower end of the bicycle draw, is a
        // whole number.
        first = 2 * rng.draw(10, 20);
        second = rng.draw(first / 2, first / 2 + 5);
        q.texts["Label4(0)"] = std::string(kWalk) + n(first) + "分、自転車では" + n(second) + "分かかります。";
        q.texts["Label4(1)"] = t == 1 ? "１分間に歩く道のりは、家から公園までのどれだけにあたるでしょう。"
                                      : "１分間に自転車で進む道のりは、家から公園までのどれだけにあたるでしょう。";
    } else {
        first = rng.draw(10, 20);
        second = rng.draw(20, 30);
        q.texts["Label4(0)"] = std::string(kPipes0) + n(first) + "分、Ｂの管では" + n(second) + "分かかります。";
        q.texts["Label4(1)"] = t == 3 ? "１分間にＡの管から入る水の量は、水そう全体の量のどれだけにあたるでしょう。"
                                      : "１分間にＢの管から入る水の量は、水そう全体の量のどれだけにあたるでしょう。";
    }
    q.texts["Label4(2)"] = "分数で答えなさい。";
    // T is the time of the means being asked about: walking or pipe A (t 1, 3) is the first time,
    // cycling or pipe B the second. For example, t 2 with 30 and 17 expects 1/17.
    const int T = (t == 1 || t == 3) ? first : second;
    hints(q, "", "", "　全体の何分の１になっているか考えよう。", "");
    fractionAnswer(q, 1, T);
    // Mode 0 has no calculation; its hint is the tape diagram, so the first hint line stays
    // hidden.
    q.hintEdit("Label5(0)").hide();
    q.hintFigure = wholeTapeDiagram(T);
    q.values = {{"t", t}, {"row", 0}, {"first", first}, {"second", second}, {"T", T}};
}

// modes 1 and 2: the part done in L minutes, or what remains of the whole
void partOrRest(RandomSource& rng, Question& q, bool rest) {
    const int t = rng.draw(1, 4);
    const int k = rng.draw(1, 17);
    const WholeMinutesRow& r = kMinutes[k - 1];
    q.kind = t;
    int K = r.K, L = r.L, other = 0;
    std::string l0;
    switch (t) {
    case 1:
        other = rng.draw(35, 45);
        l0 = std::string(kWalk) + n(other) + "分、自転車では" + n(r.K) + "分かかります。";
        break;
    case 2:
        other = rng.draw(15, 20);
        // Both walking times are the row's times doubled; this keeps L/K = n/d, so the row's
        // fraction is still the answer (row 1 gives 36 and 24, still 2/3).
        K = 2 * r.K, L = 2 * r.L;
        l0 = std::string(kWalk) + n(K) + "分、自転車では" + n(other) + "分かかります。";
        break;
    case 3:
        other = rng.draw(10, 15);
        l0 = std::string(kPipes0) + n(other) + "分、Ｂの管では" + n(r.K) + "分かかります。";
        break;
    default:
        other = rng.draw(10, 15);
        l0 = std::string(kPipes0) + n(r.K) + "分、Ｂの管では" + n(other) + "分かかります。";
        break;
    }
    const bool road = t <= 2;
    std::string l1, l2;
    if (!rest) {
        static const char* const kUsed[] = {"", "家から公園までの道のりを１とした場合、自転車で",
                                            "家から公園までの道のりを１とした場合、歩いて",
                                            "水そう全体の量を１とした場合、Ｂの管で", "水そう全体の量を１とした場合、Ａの管で"};
        l1 = kUsed[t] + n(L) + (road ? "分進む道のりは" : "分水を入れた量は");
        l2 = road ? "いくらでしょう。　分数で答えなさい。" : "いくらになるでしょう。　分数で答えなさい。";
        hints(q, "", "",
              road ? "　１分間に進む道のりを求めて、何分進んだかを考える。"
                   : "　１分間に入る水の量を求めて、何分間入れたか考える。",
              "　");
        fractionAnswer(q, r.n, r.d);
        calculation(q, {0, 1, 2, 3}, {1}, 10000, false);
    } else {
        static const char* const kFirst[] = {"", "はじめに自転車で", "はじめに歩いて", "Ｂの管で", "Ａの管で"};
        l1 = kFirst[t] + n(L) +
             (road ? "分進みました。家から公園までの道のりを１とした場合、" : "分間水を入れました。水そう全体の量を１とした場合、");
        l2 = road ? "残りの道のりはいくらでしょう。　分数で答えなさい。" : "残りの量はいくらになるでしょう。　分数で答えなさい。";
        hints(q, "", "",
              road ? "　はじめに、" + n(L) + "分進んだ道のりを求める。※「□分の量」参照"
                   : "　はじめに、" + n(L) + "分入れた水の量を求める。※「□分の量」参照",
              road ? "　その道のりを全体の道のり[1]から引いた量が残りの道のりになる。"
                   : "　その量を水そう全体の量[1]から引いた量が残りの水の量になる。");
        // The answer is what is left of the whole; row 1 gives (3 − 2)/3 = 1/3.
        fractionAnswer(q, r.d - r.n, r.d);
        // With these two labels on the left of the fraction, the hint reads 1 − 1/K × L.
        q.texts[label2(4)] = "1";
        q.texts[label2(5)] = "－";
        calculation(q, {0, 1, 2, 3, 4, 5}, {1}, 10000, false);
    }
    lines(q, l0, l1, l2);
    // Label2(1) over Label2(0), with bar Line1(1), shows 1/K, then × L; for t 2 it shows the
    // doubled K.
    q.texts[label2(1)] = "1";
    q.texts[label2(0)] = n(K);
    q.texts[label2(2)] = "×";
    q.texts[label2(3)] = n(L);
    q.values = {{"t", t}, {"row", k}, {"K", K}, {"L", L}, {"other", other}};
}

// mode 3: the other means finishes the rest
void inTurn(RandomSource& rng, Question& q) {
    const int t = rng.draw(1, 2);
    const int k = rng.draw(1, 17);
    const WholeMinutesRow& r = kMinutes[k - 1];
    q.kind = t;
    if (t == 1)
        lines(q, std::string(kWalk) + n(r.W) + "分、自転車では" + n(r.K) + "分かかります。",
              "自転車で出発して" + n(r.L) + "分進みましたが、パンクしたので、そのあとは歩きました。",
              "歩いた時間は何分になるでしょう。");
    else
        lines(q, std::string(kPipesFill) + n(r.W) + "分、Ｂの管では" + n(r.K) + "分かかります。",
              "Ｂの管で" + n(r.L) + "分間水を入れた後、ＢをとめてＡの管で水を入れました。",
              "水そうをいっぱいにするには、Ａの管で水を入れはじめて何分かかるでしょう。");
    hints(q, "", "",
          t == 1 ? "　　　　　　　　　　　　　　残りの道のり ÷ １分間に歩く道のり"
                 : "　　　　　　　　　　　残りの量 ÷ Ａの管で１分間に入る水の量",
          "　");
    // The hint shows (d − n)/d ÷ 1/W, the remaining part divided by the other means' part per
    // minute; row 1 gives 1/3 ÷ 1/30 = 10, the row's rest.
    q.texts[label2(1)] = n(r.d - r.n);
    q.texts[label2(0)] = n(r.d);
    q.texts[label2(2)] = "÷";
    q.texts[label2(7)] = "1";
    q.texts[label2(6)] = n(r.W);
    q.expectedCells = {-1, -1, r.rest};
    calculation(q, {0, 1, 2, 6, 7}, {1, 2}, 13000, false);
    q.values = {{"t", t}, {"row", k}, {"K", r.K}, {"L", r.L}, {"W", r.W}};
}

// mode 4: two pipes together
void together(RandomSource& rng, Question& q) {
    const int j = rng.draw(1, 21);
    const WholePipesRow& r = kPipes[j - 1];
    // The story type is fixed here, so no t is drawn and the kind is 0.
    q.kind = 0;
    lines(q, std::string(kPipesFill) + n(r.A) + "分、Ｂの管では" + n(r.B) + "分かかります。",
          "両方の管を同時に使って水を入れると、水そうは何分でいっぱいになるでしょう。", "");
    hints(q, "１分間に入る水の量（Ａ、Ｂあわせた量）", "", "　　いっぱいになる時間 ＝ 全体の量[ 1 ] ÷ 1分間に入る水の量",
          "　");
    q.texts[label2(1)] = "1";
    q.texts[label2(0)] = n(r.A);
    q.texts[label2(2)] = "＋";
    q.texts[label2(7)] = "1";
    q.texts[label2(6)] = n(r.B);
    q.expectedCells = {-1, -1, r.together};
    calculation(q, {0, 1, 2, 6, 7}, {1, 2}, 13000, true);
    q.values = {{"t", 0}, {"row", j}, {"A", r.A}, {"B", r.B}};
}

} // namespace

std::span<const WholeMinutesRow> wholeMinutesTable() { return kMinutes; }
std::span<const WholePipesRow> wholePipesTable() { return kPipes; }

Figure wholeTapeDiagram(int T) {
    Figure f;
    // u is the width of one minute on the tape from 15000 to 26000; T = 20 puts the one-minute
    // tick at 15550.
    const double u = 11000.0 / T;
    f.fill(10000, 7500, 29050, 13000, kHintPanel);
    // the whole, with ticks at its ends and after one minute
    f.fill(15000, 9500, 26000, 9550, kWhite);
    for (double x : {15000.0, 15000 + u, 26000.0}) f.line(x, 9300, x, 9750, kWhite);
    // the part done in one minute
    f.fill(15000, 9400, 15000 + u, 9650, kPale);
    // arcs of dots over and under the whole, open in the middle for the labels
    for (int i = 0; i <= 110; ++i) {
        // The angle i·180·3.14/19800 runs from 0 to about π as i goes 0..110, so the arcs would
        // peak near 1500 at i = 55. The skipped range 45..65 leaves that middle open for the
        // labels.
        if (i > 44 && i < 66) continue;
        const double x = 15000 + 100.0 * i;
        const double h = 1500 * std::sin(i * 180 * 3.14 / 19800);
        f.point(x, 9500 - h, kWhite);
        f.point(x, 9500 + h, kWhite);
    }
    f.text(20200, 7800, "1", 12, kWhite);
    f.text(19700, 10600, n(T) + "分", 12, kWhite);
    f.text(15000 + u / 2 - 250, 8300, "？", 12, kPale);
    f.text(15000 + u / 2 - 500, 10000, "1分", 12, kPale);
    return f;
}

Question wholeAsOneQuestion(RandomSource& rng, int mode) {
    Question q;
    // A mode outside 0..4 returns the empty question before any draw or edit.
    if (mode < 0 || mode >= kWholeModes) return q;
    // what an earlier question or hint showed goes away
    for (int i = 0; i < 8; ++i) q.edit(label2(i)).hide();
    for (const char* l : {"Line1(0)", "Line1(1)", "Line1(2)", "Label3"}) q.edit(l).hide();
    switch (mode) {
    case 0: oneMinute(rng, q); break;
    case 1: partOrRest(rng, q, false); break;
    case 2: partOrRest(rng, q, true); break;
    case 3: inTurn(rng, q); break;
    default: together(rng, q); break;
    }
    // Modes 0 to 2 answer with a fraction and show its bar; modes 3 and 4 show the minutes frame
    // Label3.
    q.edit(mode <= 2 ? "Line1(0)" : "Label3").show();
    q.figure.fill(1760, 4000, 29050, 16000, kBackdrop);
    return q;
}

std::vector<CellSpec> wholeAsOneCells(const Question& q, int mode) {
    // Indexes past the end of expectedCells read as kCellEmpty.
    auto at = [&](int i) { return size_t(i) < q.expectedCells.size() ? q.expectedCells[size_t(i)] : kCellEmpty; };
    std::vector<CellSpec> rules;
    const bool fraction = mode <= 2;
    for (int i = 0; i < kWholeCells; ++i) {
        CellSpec c = CellSpec::expect(at(i));
        // A cell of the other answer form is hidden, left out of the check and never painted: in
        // mode 1 the minutes cell (true == true), in mode 3 the denominator and numerator (false
        // == false).
        if ((i == kWholeMinutes) == fraction) c.noPart().hidden().painted(CellPaint::Never);
        rules.push_back(c);
    }
    return rules;
}

} // namespace kap
