/*
 * Builds the estimating unit's questions. estimateQuestion sends mode 0 to product and mode 1 to
 * quotient. Each draws its numbers, writes the question, hint and explanation texts, and ends with
 * finish, which stores the estimate and the mode's box colour. Products come from drawn leading
 * digits; quotients come from the fixed pair table, which estimatePairs also hands out.
 */
#include "units/number/EstimateGenerator.h"

#include <string>

#include "core/NumberText.h"

namespace kap {

namespace {

// Answer box colours indexed by mode, so finish may only be called with mode 0 or 1.
constexpr Colour kBoxColour[2] = {0x00FFFFC0, 0x00FFE0FF};

// The quotient pairs, grouped by divisor.
constexpr std::array<EstimatePair, 84> kPairs = {{
    // divisor 200
    {4800, 200, 20}, {4600, 200, 20}, {4400, 200, 20}, {4200, 200, 20},
    {3800, 200, 20}, {3600, 200, 20}, {3400, 200, 20}, {3200, 200, 20},
    {2800, 200, 10}, {2600, 200, 10}, {2400, 200, 10}, {2200, 200, 10},
    {5200, 200, 30}, {5400, 200, 30}, {5600, 200, 30}, {5800, 200, 30},
    {6200, 200, 30}, {6400, 200, 30}, {6600, 200, 30}, {6800, 200, 30},
    {7200, 200, 40}, {7400, 200, 40}, {7600, 200, 40}, {7800, 200, 40},
    {8200, 200, 40}, {8400, 200, 40}, {8600, 200, 40}, {8800, 200, 40},
    {9200, 200, 50}, {9400, 200, 50}, {9600, 200, 50}, {9800, 200, 50},
    // divisor 300
    {3300, 300, 10}, {3600, 300, 10}, {3900, 300, 10}, {4200, 300, 10},
    {4500, 300, 20}, {4800, 300, 20}, {5100, 300, 20}, {5400, 300, 20}, {5700, 300, 20},
    {6300, 300, 20}, {6600, 300, 20}, {6900, 300, 20}, {7200, 300, 20},
    {7500, 300, 30}, {7800, 300, 30}, {8100, 300, 30}, {8400, 300, 30},
    {8700, 300, 30}, {9300, 300, 30}, {9600, 300, 30}, {9900, 300, 30},
    // divisor 400
    {4400, 400, 10}, {4800, 400, 10}, {5200, 400, 10}, {5600, 400, 10},
    {6000, 400, 20}, {6400, 400, 20}, {6800, 400, 20}, {7200, 400, 20}, {7600, 400, 20},
    {8400, 400, 20}, {8800, 400, 20}, {9200, 400, 20}, {9600, 400, 20},
    // divisor 500
    {5500, 500, 10}, {6000, 500, 10}, {6500, 500, 10}, {7000, 500, 10},
    {7500, 500, 20}, {8000, 500, 20}, {8500, 500, 20}, {9000, 500, 20}, {9500, 500, 20},
    // divisor 600
    {6600, 600, 10}, {7200, 600, 10}, {7800, 600, 10}, {8400, 600, 10},
    {9000, 600, 20}, {9600, 600, 20},
    // divisor 700
    {7700, 700, 10}, {8400, 700, 10}, {9100, 700, 10},
}};

// 10 to the power e.
long long tenTo(int e) {
    // Multiplies up from 1, so any e of zero or less gives 1.
    long long p = 1;
    while (e-- > 0) p *= 10;
    return p;
}

void finish(Question& q, long long estimate, int mode) {
    // Stored in thousandths, so an estimate of 1200 becomes 1200000.
    q.expectedMilli = estimate * 1000;
    q.answerBox = kBoxColour[mode];
}

// Mode 0: a product of two factors, each rounded to its leading digit.
void product(RandomSource& rng, Question& q) {
    const int a = rng.draw(2, 9), b = rng.draw(2, 9);
    const int A = 100 * a, B = 100 * b;
    // Offsets stay under half of 100, so each shown factor rounds back to A or B at its leading
    // digit: with A = 300, c = 49 gives 349 or 251, and both round to 300.
    const int c = rng.draw(1, 49), d = rng.draw(1, 49);
    const int k = rng.draw(1, 28);
    q.kind = k;

    // Decimal places of each factor, by group of four kinds.
    static constexpr int kPlacesP[7] = {0, 0, 0, 0, 0, 1, 2};
    static constexpr int kPlacesQ[7] = {0, 1, 2, 3, 4, 1, 2};
    // The kind picks a row of the place tables and a sign pattern: k = 23 gives group 5 and signs
    // 2, so both factors carry one place, P shows A - c and Q shows B + d.
    const int group = (k - 1) / 4, signs = (k - 1) % 4;
    const int sp = kPlacesP[group], sq = kPlacesQ[group];
    const int shownP = signs < 2 ? A + c : A - c;
    const int shownQ = signs % 2 == 0 ? B + d : B - d;

    const std::string P = decimalText(shownP, sp), Q = decimalText(shownQ, sq);
    const std::string roundP = decimalText(A, sp), roundQ = decimalText(B, sq);
    // (A / 10^sp) × (B / 10^sq): a whole number, since A × B carries four zeros
    // and sp + sq never exceeds four.
    const long long estimate = (long long)A * B / tenTo(sp + sq);
    // For A = 300, B = 400 and k = 21 (group 5, one place each), the estimate is 120000 / 100 =
    // 1200.
    const std::string e = numText(estimate);

    q.texts["Label3"] = "積を見積もりましょう。";
    q.texts["Label6"] = "　" + P + "×" + Q;
    q.texts["Label7"] = "";
    q.texts["Text9"] = "かけられる数も、かける数も上から１けたのがい数にする。";
    q.texts["Text10"] = P + "→" + roundP + "　　　" + Q + "→" + roundQ;
    q.texts["Text3"] = roundP + "×" + roundQ + "＝" + e + "　　　約" + e;
    finish(q, estimate, 0);
}

// Mode 1: a quotient; the dividend rounded to two leading digits, the
// divisor to one, the quotient to one (halves up).
void quotient(RandomSource& rng, Question& q) {
    const int p = rng.draw(1, 84);
    q.kind = p;
    const EstimatePair& pair = kPairs[p - 1];
    // The variant scales the pair. Variant 1 keeps it. Variant 2 divides dividend and divisor by
    // ten, which leaves the quotient unchanged. Variant 3 divides only the divisor, which makes
    // the quotient ten times larger.
    const int v = rng.draw(1, 3);
    int c = 0, d = 0, dividend = pair.dividend, divisor = pair.divisor;
    long long estimate = pair.estimate;
    switch (v) {
    case 1:
        c = rng.draw(1, 49);
        d = rng.draw(1, 49);
        break;
    case 2:
        // Where a base was divided by ten, the offsets shrink to 1..4 so they stay under half of
        // the rounding step: the pair 4800, 200 becomes 480 and 20, shown as 476..484 and 16..24.
        c = rng.draw(1, 4);
        d = rng.draw(1, 4);
        dividend /= 10;
        divisor /= 10;
        break;
    default: // 3
        c = rng.draw(1, 49);
        d = rng.draw(1, 4);
        divisor /= 10;
        // Pair 4800, 200 with estimate 20 becomes 4800 ÷ 20 with estimate 200.
        estimate *= 10;
        break;
    }
    // s = 1 or 2 adds c to the dividend, 3 or 4 subtracts it; odd s adds d to the divisor, even s
    // subtracts it.
    const int s = rng.draw(1, 4);
    const int shownDividend = s <= 2 ? dividend + c : dividend - c;
    const int shownDivisor = s % 2 == 1 ? divisor + d : divisor - d;
    q.values["p"] = p;
    q.values["v"] = v;

    const std::string n = numText(shownDividend), m = numText(shownDivisor);
    const std::string rn = numText(dividend), rm = numText(divisor);
    const std::string e = numText(estimate);
    q.texts["Label3"] = "商を見積もりましょう。";
    q.texts["Label6"] = "　" + n + "÷" + m;
    q.texts["Label7"] = "";
    q.texts["Text9"] = "わられる数は上から２けた、わる数は上から１けたにする。";
    q.texts["Text10"] = n + "→" + rn + "　　" + m + "→" + rm + "　　商は上から１けただけ答える。";
    // The explanation shows the truncated quotient of the rounded numbers beside the table's
    // estimate: 4800 ÷ 200 = 24, about 20.
    q.texts["Text3"] = rn + "÷" + rm + "＝" + numText(dividend / divisor) + "　　　約" + e;
    finish(q, estimate, 1);
}

} // namespace

const std::array<EstimatePair, 84>& estimatePairs() { return kPairs; }

Question estimateQuestion(RandomSource& rng, int mode) {
    Question q;
    switch (mode) {
    case 0: product(rng, q); break;
    case 1: quotient(rng, q); break;
    default: break;
    }
    return q;
}

} // namespace kap
