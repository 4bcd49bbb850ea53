/*
 * Builds the questions of the per-unit-quantity unit. perUnitQuestion passes the mode to
 * questionOfMode with one generator and one box colour per mode. Each generator draws a kind and
 * builds numbers so every quotient is exact. It then writes eight lines with setLines and records
 * the answer in thousandths through answerMilli. Comparison questions expect 1 for shop or town A
 * and 2 for B.
 */
#include "units/quantity/PerUnitGenerator.h"

#include <string>

#include "core/NumberText.h"
#include "core/QuestionKit.h"

namespace kap {

namespace {

// One box colour per mode, in kModes order.
constexpr Colour kBoxColour[3] = {0x00FFFFC0, 0x00FFE0FF, 0x00C0FFC0};

// The answer given in thousandths.
std::string n(int v) { return numText(v); }

// Hint prefix shared by the amount-per-unit questions of mode 0.
const std::string kDivisorHint = "考え方①　「～あたり」のほうがわる数　";
const std::string kSquareMetre = "　　　　　　※ ｍ2 は平方メートル";

// Mode 0: an amount per unit.
void perUnit(RandomSource& rng, Question& q) {
    // Every price divides 1000, so 1 ÷ p is exact in thousandths.
    static const int kPrices[6] = {2, 4, 5, 8, 10, 20};
    const int k = rng.draw(1, 6);
    q.kind = k;

    if (k <= 2) {
        // r' = r / 10 per unit; the other amount r' × A is held in tenths.
        const int r = rng.draw(5, 15);
        const int whole = rng.draw(50, 150);
        const std::string ws = n(whole), part = decimalText(1LL * r * whole, 1),
                          ans = decimalText(r, 1);
        const std::string text3 = part + "÷" + ws + "＝" + ans;
        if (k == 1) { // whole = A square metres, part = T kilograms
            setLines(q, "　" + ws + " ｍ2 の畑から" + part + "ｋｇのさつまいもがとれました｡ ",
                     "　１ ｍ2 あたりにとれるさつまいものとれ高はいくらでしょう。", kSquareMetre,
                     kDivisorHint + part + "÷" + ws + "＝",
                     "考え方②　" + ws + " ｍ2 の" + ws + "分割が 1 ｍ2 なので" + part + "ｋｇも" + ws + "分割する",
                     "", text3, "答え　" + ans + "ｋｇ");
        } else { // whole = B kilograms, part = S square metres
            setLines(q, "　" + part + " ｍ2 の畑から" + ws + "ｋｇのさつまいもがとれました｡ ",
                     "　１ｋｇがとれる畑の広さを求めましょう。", kSquareMetre,
                     kDivisorHint + part + "÷" + ws + "＝",
                     "　　　　　　※問題を言いかえると「１ｋｇあたりの畑の広さを～」",
                     "考え方②　" + ws + "ｋｇの" + ws + "分割が 1ｋｇなので" + part + " ｍ2 も" + ws + "分割する",
                     text3, "答え　" + ans + " ｍ2 ");
        }
        answerMilli(q, 100LL * r);
        return;
    }

    // The price comes from kPrices, and yen = count × p keeps the price of one a whole number.
    const int p = kPrices[rng.draw(1, 6) - 1];
    const int count = rng.draw(3, 20);
    const int yen = count * p;
    const std::string ns = n(count), ys = n(yen);
    std::string label3, label6, label7;
    if (k <= 4) {
        label3 = "　" + ns + "個で" + ys + "円のあめ玉があります｡ ";
        label6 = k == 3 ? "　１個の値段を求めましょう。" : "　１円あたりの個数を求めましょう。";
    } else {
        label3 = "　１はこ" + ys + "円のチョコレートを買いました。";
        label6 = "　はこの中には" + ns + "個入っています。";
        label7 = k == 5 ? "　チョコレート１個の値段はいくらでしょう。"
                        : "　１円あたりのチョコレートの個数を求めましょう。";
    }
    if (k == 3 || k == 5) { // the price of one
        const std::string ans = n(p);
        setLines(q, label3, label6, label7, kDivisorHint + ys + "÷" + ns + "＝",
                 k == 3 ? "　　　　　　※問題を言いかえると「１個あたりの値段を～」"
                        : "　　　　　　※問題を言いかえると「～１個あたりの値段は～」",
                 "考え方②　" + ns + "個の" + ns + "分割が 1個なので" + ys + "円も" + ns + "分割する",
                 ys + "÷" + ns + "＝" + ans, "答え　" + ans + "円");
        answerMilli(q, 1000LL * p);
    } else { // 4, 6: sweets per yen, 1 / p (0.5 ... 0.05, exact in thousandths)
        // 1000 ÷ p for p = 2, 4, 5, 8, 10, 20 gives 500, 250, 200, 125, 100, 50, all exact.
        const long long milli = 1000 / p;
        const std::string ans = decimalText(milli, 3);
        setLines(q, label3, label6, label7, kDivisorHint + ns + "÷" + ys + "＝",
                 "考え方②　" + ys + "円の" + ys + "分割が 1円なので" + ns + "個も" + ys + "分割する", "",
                 ns + "÷" + ys + "＝" + ans, "答え　" + ans + "個");
        answerMilli(q, milli);
    }
}

// Mode 1: which shop is dearer or cheaper.
void dearerOrCheaper(RandomSource& rng, Question& q) {
    // Sweets per yen in hundredths (kinds 1..8) and prices per sweet in yen (9..12).
    static const int kPerYen[4][2] = {{10, 20}, {5, 20}, {10, 15}, {5, 15}};
    static const int kPerPiece[4][2] = {{5, 10}, {10, 20}, {10, 15}, {5, 15}};
    const int k = rng.draw(1, 12);
    q.kind = k;
    // j picks one value pair; in every pair the first value is the smaller.
    const int j = rng.draw(1, 4) - 1;

    // Even kinds up to 8 and kinds 11 and 12 put the larger value at shop A.
    const bool swapped = k == 2 || k == 4 || k == 6 || k == 8 || k >= 11;
    std::string label3, label6;
    if (k <= 8) {
        // For ten yen, the values in hundredths are scaled by 10, so the pair 10, 20 stands for 1
        // and 2 sweets instead of 0.1 and 0.2.
        const bool perTen = (k - 1) % 4 >= 2; // kinds 3, 4, 7, 8
        const int scale = perTen ? 10 : 1;
        const int a = kPerYen[j][0] * scale, b = kPerYen[j][1] * scale;
        const std::string xs = decimalText(swapped ? b : a, 2), ys = decimalText(swapped ? a : b, 2);
        const std::string per = perTen ? "１０円あたり" : "１円あたり";
        label3 = "　Ａの店ではあめ玉を" + per + xs + "個、";
        label6 = "　Ｂの店ではあめ玉を" + per + ys + "個で売っています。";
    } else {
        const int a = kPerPiece[j][0], b = kPerPiece[j][1];
        label3 = "　Ａの店ではあめ玉を１個あたり" + n(swapped ? b : a) + "円、";
        label6 = "　Ｂの店ではあめ玉を１個あたり" + n(swapped ? a : b) + "円で売っています。";
    }

    // Kinds 5..8 ask for the cheaper shop; all other kinds ask for the dearer one.
    const bool cheaper = k >= 5 && k <= 8;
    const std::string label7 = cheaper ? "　どちらが安いでしょう。　Ａの場合は「１」をＢの場合は「２」を入れなさい。"
                                       : "　どちらが高いでしょう。　Ａの場合は「１」をＢの場合は「２」を入れなさい。";
    std::string hint, text3;
    int answer = 0;
    // Kinds 1..4: fewer sweets per yen means dearer, so A, which holds the smaller value, is the
    // answer unless swapped.
    if (k <= 4) {
        hint = "値段が高いものは、同じお金で少ししか買えない";
        answer = swapped ? 2 : 1;
        text3 = swapped ? "Ｂの店のほうが買える個数が少ないので高い" : "Ａの店のほうが買える個数が少ないので高い";
    } else if (k <= 8) {
        hint = "値段が安いものは、同じお金でたくさん買える";
        answer = swapped ? 1 : 2;
        text3 = swapped ? "Ａの店のほうが買える個数が多いで安い" : "Ｂの店のほうが買える個数が多いので安い";
    } else {
        hint = "１個あたりの値段が高いほうが答えになる";
        answer = swapped ? 1 : 2;
        text3 = swapped ? "Ａの店が高い" : "Ｂの店が高い";
    }
    setLines(q, label3, label6, label7, hint, "", "", text3, "");
    answerMilli(q, 1000LL * answer);
}

// Mode 2: population density.
void density(RandomSource& rng, Question& q) {
    const int k = rng.draw(1, 4);
    q.kind = k;
    if (k <= 2) {
        // The density is a multiple of 10 in 100..500 and people = d × area, so the division is
        // exact.
        const int d = 10 * rng.draw(10, 50);
        const int area = rng.draw(30, 50);
        const int people = d * area;
        setLines(q, "　Ａ町の面積は" + n(area) + " ｋｍ2 で人口は" + n(people) + "人です｡ ",
                 "　人口密度を求めましょう。", "　　　　　　※ ｋｍ2 は平方キロメートル",
                 "　人口密度とは、単位面積（１ｋｍ2） あたりに住む人数", "　　人口密度＝人口÷面積", "",
                 n(people) + "÷" + n(area) + "＝" + n(d), "答え　" + n(d) + "人");
        answerMilli(q, 1000LL * d);
        return;
    }
    const int u = rng.draw(300, 499);
    const int v = rng.draw(500, 800);
    // u is always below v, so kind 3 puts the denser town at B (answer 2) and kind 4 puts it at A
    // (answer 1).
    const int x = k == 3 ? u : v, y = k == 3 ? v : u;
    setLines(q, "　Ａ町の人口密度は" + n(x) + "人、Ｂ町の人口密度は" + n(y) + "人です｡ ",
             "　面積のわりに人口が多いのは、どちらでしょう。　※ ｋｍ2 は平方キロメートル",
             "　　Ａ町の場合は「１」、Ｂ町の場合は「２」を入れなさい。",
             "　単位面積あたりに住んでいる人数が多いほど", "　こんでいるといえる。",
             "　つまり、人口密度が高いほど人がこんでいる。", k == 3 ? "Ｂ町" : "Ａ町", "");
    answerMilli(q, k == 3 ? 2000 : 1000);
}

} // namespace

Question perUnitQuestion(RandomSource& rng, int mode) {
    static constexpr ModePart kModes[] = {perUnit, dearerOrCheaper, density};
    return questionOfMode(rng, mode, kModes, kBoxColour);
}

} // namespace kap
