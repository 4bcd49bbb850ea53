/*
 * Builds the questions of the average unit. averageQuestion hands the mode to questionOfMode with
 * one generator and one box colour per mode. Each generator draws a kind and picks numbers so the
 * average or total comes out exact. It then writes the eight text lines with setLines and stores
 * the expected value, either through answerWhole or, for weighted scores, directly in
 * expectedMilli. The weekday helpers serve the book-count questions of both mode 0 and mode 2.
 */
#include "units/quantity/AverageGenerator.h"

#include <string>
#include <vector>

#include "core/NumberText.h"
#include "core/QuestionKit.h"

namespace kap {

namespace {

// One box colour per mode, in the order of kModes.
constexpr Colour kBoxColour[4] = {0x00FFFFC0, 0x00FFE0FF, 0x00C0FFC0, 0x00FFD0D0};

// An answer that is a whole number.
std::string n(int v) { return numText(v); }

// Indexed by the person count, which is 2..4 in measured.
const char* const kCountWide[5] = {"０", "１", "２", "３", "４"};

const std::string kBooksAsked =
    "　よし子さんのクラスで、先週１週間に図書室から借りた本のさっ数を調べました。";

// Writes the five counts in weekday order, starting with Monday.
std::string weekdayBooks(const int b[5]) {
    return "　月曜 " + n(b[0]) + "さつ、火曜 " + n(b[1]) + "さつ、水曜 " + n(b[2]) + "さつ、木曜 " +
           n(b[3]) + "さつ、金曜 " + n(b[4]) + "さつでした｡ ";
}

// Builds the sum-over-five formula ending in an equals sign; the caller appends either the average
// or a box.
std::string weekdaySum(const int b[5]) {
    return "（" + n(b[0]) + "＋" + n(b[1]) + "＋" + n(b[2]) + "＋" + n(b[3]) + "＋" + n(b[4]) +
           "）÷5＝";
}

// Five weekday counts around the average a: a+d1, a+d2, a-d1-d2, a+d4, a-d4.
void drawWeekdays(RandomSource& rng, int a, int b[5]) {
    // The five counts always sum to 5a, so their average is exactly a. Both callers draw a as at
    // least 3 and no offset exceeds 3, so no count drops below zero. Example a=4, d1=2, d2=-1,
    // d4=3: counts 6, 3, 3, 7, 1, sum 20.
    const int d1 = rng.draw(-2, 2);
    const int d2 = rng.draw(-1, 1);
    const int d4 = rng.draw(-3, 3);
    b[0] = a + d1;
    b[1] = a + d2;
    b[2] = a - d1 - d2;
    b[3] = a + d4;
    b[4] = a - d4;
}

// Mode 0: the average of measured values.
void measured(RandomSource& rng, Question& q) {
    const int t = rng.draw(1, 15);
    q.kind = t;

    if (t <= 6) {
        const bool height = t >= 4;
        // Kinds 1..3 and 4..6 each give 2, 3 and 4 people in turn.
        const int people = (t - 1) % 3 + 2;
        int a = 0;
        if (height) a = rng.draw(135, 165);
        else a = rng.draw(people == 2 ? 30 : (people == 3 ? 40 : 45), 60);
        // Only the two-person heights spread by up to 10; every other group spreads by up to 5.
        const int spread = (t == 4) ? 10 : 5;
        std::vector<int> x;
        int sum = 0;
        for (int i = 0; i < people - 1; ++i) {
            const int d = rng.draw(-spread, spread);
            x.push_back(a + d);
            sum += d;
        }
        // The last value absorbs the other offsets so the mean is exactly a. Example a=50 with
        // offsets 2 and -1: values 52, 49, 49, total 150.
        x.push_back(a - sum);

        const std::string unit = height ? "ｃｍ" : "ｋｇ";
        const std::string what = height ? "身長" : "体重";
        const std::string count = kCountWide[people];
        std::string label3 = "　" + count + "人の" + what + "をはかったら、";
        std::string formula = "（";
        for (int i = 0; i < people; ++i) {
            const bool last = i == people - 1;
            label3 += n(x[size_t(i)]) + unit + (last ? "でした｡ " : "、");
            formula += (i > 0 ? "＋" : "") + n(x[size_t(i)]);
        }
        formula += "）÷" + count + "＝";
        setLines(q, label3, "　" + count + "人の" + what + "の平均は何" + unit + "でしょう。", "",
                 "平均＝合計÷人数（個数）", formula, "", formula + n(a), "答え　" + n(a) + unit);
        answerWhole(q, a);
        return;
    }

    // Kinds 7..9 use the weekday book counts.
    if (t <= 9) {
        const int a = rng.draw(3, 7);
        int b[5];
        drawWeekdays(rng, a, b);
        const std::string formula = weekdaySum(b);
        setLines(q, kBooksAsked, weekdayBooks(b), "　１日平均何さつ借りたことになるでしょう。",
                 "平均＝合計÷日数（個数）", formula, "", formula + n(a), "答え　" + n(a) + "さつ");
        answerWhole(q, a);
        return;
    }

    // Kinds 10..12 ask about weights and 13..15 about heights; the total is people × a, so the
    // division is exact.
    const bool height = t >= 13;
    const int a = height ? rng.draw(120, 180) : rng.draw(30, 60);
    const int people = rng.draw(2, 10);
    const int total = people * a;
    const std::string unit = height ? "ｃｍ" : "ｋｇ";
    const std::string what = height ? "身長" : "体重";
    const std::string formula = n(total) + "÷" + n(people) + "＝";
    setLines(q, "　" + n(people) + "人の" + what + "の合計は " + n(total) + unit + "です｡ ",
             "　１人の" + what + "は、平均何" + unit + "でしょう。", "", "平均＝合計÷人数", formula, "",
             formula + n(a), "答え　" + n(a) + unit);
    answerWhole(q, a);
}

// Mode 1: a total from an average.
void totalFromAverage(RandomSource& rng, Question& q) {
    const int u = rng.draw(1, 3);
    q.kind = u;
    int a = 0, m = 0;
    switch (u) {
    case 1: a = rng.draw(2, 6); m = rng.draw(3, 10); break;
    case 2: a = rng.draw(5, 10); m = rng.draw(3, 10); break;
    default: a = rng.draw(5, 20); m = rng.draw(5, 20); break;
    }
    // The total is a × m, so the answer is a whole number.
    const int total = a * m;
    std::string label3, label6, hint0, unit;
    switch (u) {
    case 1:
        label3 = "　たかしさんは、１ヶ月に平均 " + n(a) + "さつの本を借ります。";
        label6 = "　" + n(m) + "ヶ月間ではおよそ何さつの本を借りるでしょう。";
        hint0 = "１ヶ月平均さっ数が" + n(m) + "ヶ月間続いたと考える";
        unit = "さつ";
        break;
    case 2:
        label3 = "　みさ子さんのクラスの欠席者数を調べたら、１ヶ月に平均 " + n(a) + "人休んでいました。";
        label6 = "　" + n(m) + "ヶ月間ではおよそ何人が欠席すると考えられるでしょう。";
        hint0 = "１ヶ月平均欠席者数が" + n(m) + "ヶ月間続いたと考える";
        unit = "人";
        break;
    default:
        label3 = "　たくやさんは、１日に平均 " + n(a) + "問の計算問題を家でといています。";
        label6 = "　" + n(m) + "日間におよそ何問とくことになるでしょう。";
        hint0 = "１日の平均問題数を" + n(m) + "日間続けると考える";
        unit = "問";
        break;
    }
    const std::string formula = n(a) + "×" + n(m) + "＝";
    setLines(q, label3, label6, "", hint0, formula, "", formula + n(total), "答え　" + n(total) + unit);
    answerWhole(q, total);
}

// Mode 2: a total predicted from a short record.
void totalFromRecord(RandomSource& rng, Question& q) {
    // Kind 1 projects five weekday counts averaging a over a number of days; kind 2 does the same
    // with three days of milk.
    const int w = rng.draw(1, 2);
    q.kind = w;
    if (w == 1) {
        const int a = rng.draw(3, 7);
        int b[5];
        drawWeekdays(rng, a, b);
        const int days = rng.draw(10, 30);
        const int total = a * days;
        const std::string sum = weekdaySum(b);
        setLines(q, kBooksAsked, weekdayBooks(b),
                 "　この結果から、" + n(days) + "日間に何さつの本を借りると考えられるでしょう。",
                 "１日平均さっ数が" + n(days) + "日間続いた場合を考える", sum + "□",
                 "□×" + n(days) + "＝",
                 sum + n(a) + "　　" + n(a) + "×" + n(days) + "＝" + n(total),
                 "　答え　" + n(total) + "さつ");
        answerWhole(q, total);
        return;
    }
    const int a = rng.draw(3, 6);
    const int d1 = rng.draw(-2, 2);
    const int d2 = rng.draw(-1, 1);
    const int days = rng.draw(5, 20);
    // The three days sum to 3a, using the same first two offsets as the weekday counts.
    const int m1 = a + d1, m2 = a + d2, m3 = a - d1 - d2;
    const int total = a * days;
    const std::string sum = "（" + n(m1) + "＋" + n(m2) + "＋" + n(m3) + "）÷3＝";
    setLines(q, "　けんたさんが、１日に飲む牛乳の本数を３日間調べてみました。",
             "　１日目は " + n(m1) + "本、２日目は " + n(m2) + "本、３日目は " + n(m3) + "本でした。 ",
             "　この結果から、" + n(days) + "日間に何本の牛乳を飲むと予想できますか。", "", sum + "□",
             "□×" + n(days) + "＝", sum + n(a) + "　　" + n(a) + "×" + n(days) + "＝" + n(total),
             "　答え　" + n(total) + "本");
    answerWhole(q, total);
}

// A record of test scores s and how many times each score came, c.
struct ScoreTable {
    int s[3];
    int c[3];
};

// The twelve fixed records of test scores: each score and how often it came.
constexpr ScoreTable kScoreTables[12] = {
    {{60, 90, 100}, {1, 2, 3}}, {{75, 80, 90}, {1, 2, 2}},  {{70, 80, 90}, {2, 2, 1}},
    {{70, 75, 90}, {3, 2, 1}},  {{70, 78, 90}, {2, 1, 1}},  {{60, 68, 96}, {2, 1, 1}},
    {{86, 98, 100}, {1, 1, 2}}, {{90, 95, 100}, {2, 3, 5}}, {{80, 90, 100}, {2, 4, 4}},
    {{80, 95, 100}, {1, 5, 4}}, {{82, 95, 100}, {1, 2, 2}}, {{90, 96, 100}, {2, 1, 2}},
};

// Mode 3: applied averages.
void applied(RandomSource& rng, Question& q) {
    const int w = rng.draw(1, 6);
    q.kind = w;
    switch (w) {
    case 1: { // five people: three average X, two average Y (a half when k is odd)
        const int a = rng.draw(45, 65);
        const int k = rng.draw(1, 5);
        const int x = a + k;
        // The two-person average is a - 1.5k, held in tenths as 10a - 15k so an odd k keeps its
        // half; the totals come to 5a. Example a=50, k=1: 51 × 3 + 48.5 × 2 = 250, and 250 ÷ 5 =
        // 50.
        const std::string xs = n(x), ys = decimalText(10LL * a - 15LL * k, 1), ts = n(5 * a);
        setLines(q, "　５人の体重を調べました。そのうちの３人の平均体重は" + xs + "ｋｇ、",
                 "　それ以外の２人の平均体重は" + ys + "ｋｇです。", "　５人の体重の平均は何ｋｇでしょう。",
                 "５人の合計体重の求めかたに注意", xs + "×3＋" + ys + "×2＝",
                 "※たし算で表すと　" + xs + "＋" + xs + "＋" + xs + "＋" + ys + "＋" + ys + "＝",
                 xs + "×3＋" + ys + "×2＝" + ts + "　　" + ts + "÷5＝" + n(a), "　答え　" + n(a) + "ｋｇ");
        answerWhole(q, a);
        return;
    }
    case 2: { // three people: two average X, the third weighs Y
        const int a = rng.draw(45, 65);
        const int k = rng.draw(1, 5);
        // The third weight a - 2k cancels the extra 2k of the pair, so the three weights total 3a.
        const std::string xs = n(a + k), ys = n(a - 2 * k), ts = n(3 * a);
        setLines(q, "　３人の体重を調べました。そのうちの２人の平均体重は" + xs + "ｋｇ、",
                 "　残りの１人の体重は" + ys + "ｋｇです。", "　３人の体重の平均は何ｋｇでしょう。",
                 "３人の合計体重の求めかたに注意", xs + "×2＋" + ys + "＝",
                 "※たし算で表すと　" + xs + "＋" + xs + "＋" + ys + "＝",
                 xs + "×2＋" + ys + "＝" + ts + "　　" + ts + "÷3＝" + n(a), "　答え　" + n(a) + "ｋｇ");
        answerWhole(q, a);
        return;
    }
    case 3:
    case 4: { // weighted test scores
        // Draws 1..12 and subtracts one to index the twelve tables.
        const ScoreTable& st = kScoreTables[rng.draw(1, 12) - 1];
        const int tests = st.c[0] + st.c[1] + st.c[2];
        // Sums the total points and the test count. Example: the table {82, 95, 100} with counts
        // {1, 2, 2} gives 472 points over 5 tests.
        const long long points = 1LL * st.s[0] * st.c[0] + 1LL * st.s[1] * st.c[1] + 1LL * st.s[2] * st.c[2];
        // Every table's average is exact in tenths (94.4, 96.5, ...).
        const long long milli = points * 1000 / tests;
        const std::string answer = decimalText(milli, 3);
        const std::string s0 = n(st.s[0]), s1 = n(st.s[1]), s2 = n(st.s[2]);
        const std::string c0 = n(st.c[0]), c1 = n(st.c[1]), c2 = n(st.c[2]);
        setLines(q, "　しんごさんは、国語のテストを" + n(tests) + "回うけました。",
                 "　" + s0 + "点が" + c0 + "回、" + s1 + "点が" + c1 + "回、" + s2 + "点が" + c2 + "回でした。",
                 "　しんごさんの平均点は何点でしょう。", "　点数ごとに分けて考える",
                 s0 + "×" + c0 + "＝○　　　" + s1 + "×" + c1 + "＝△　　　" + s2 + "×" + c2 + "＝□",
                 "　（○＋△＋□）÷テストの回数　" + n(tests),
                 "（" + s0 + "×" + c0 + "＋" + s1 + "×" + c1 + "＋" + s2 + "×" + c2 + "）÷" + n(tests) +
                     "＝" + answer,
                 "　答え　" + answer + "点");
        // Set directly instead of through answerWhole because the average can carry a tenth: 472 ×
        // 1000 / 5 = 94400.
        q.expectedMilli = milli;
        return;
    }
    default: { // 5, 6: the missing last test
        const int a = rng.draw(50, 80);
        const int d = rng.draw(-5, 5);
        const int p = a + d;
        // The new total 4a minus the old total 3p = 3a + 3d leaves a - 3d, which ranges from 35 to
        // 95. Example a=60, d=2: p=62, last = 240 - 186 = 54.
        const int last = a - 3 * d;
        setLines(q, "　あやさんは、理科のテストを３回うけて、平均点は" + n(p) + "点でした。",
                 "　もう１回うけると平均点が" + n(a) + "点になりました。",
                 "　最後に受けたテストは何点だったのでしょう。", "４回分の合計と３回分の合計のちがいが",
                 "最後のテストの点数になる", n(a) + "×4－" + n(p) + "×3＝",
                 n(a) + "×4－" + n(p) + "×3＝" + n(last), "　答え　" + n(last) + "点");
        answerWhole(q, last);
        return;
    }
    }
}

} // namespace

Question averageQuestion(RandomSource& rng, int mode) {
    // Indexed by mode 0..3, in the order of the header's mode list.
    static constexpr ModePart kModes[] = {measured, totalFromAverage, totalFromRecord, applied};
    return questionOfMode(rng, mode, kModes, kBoxColour);
}

} // namespace kap
