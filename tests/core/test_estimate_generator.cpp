/*
 * Checks the estimate generator's two modes against scripted draws. Mode 0 builds a product whose
 * factors each round to one leading digit. Mode 1 builds a quotient whose dividend rounds to two
 * leading digits and whose divisor rounds to one. Parameterised cases pin each text line, the
 * kind, the estimate and the answer-box colour, and exhaustive loops recompute estimates in
 * integer arithmetic from the shown numbers. Range tests expect out-of-range draws to throw
 * std::logic_error, and a seeded run checks that estimates stay whole and fit six digits.
 */
#include <gtest/gtest.h>

#include "support/DrawRanges.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Random.h"
#include "units/number/EstimateGenerator.h"

using kap::estimatePairs;
using kap::estimateQuestion;
using kap::Question;
using kap::RealRandom;
using kap::ScriptedRandom;

namespace {

using kaptest::script;

// ---------------------------------------------------------------------------
// Known questions: every line, the estimate and the answer box.

struct TextCase {
    // The case name is also the gtest parameter name, so it must be unique and a valid test name.
    const char* name;
    // 0 asks for a product, 1 for a quotient.
    int mode;
    // Five draws in the order they are consumed. For products: leading digits a and b (2..9),
    // offsets c and d (1..49), kind k (1..28). For quotients: pair p (1..84), variant v (1..3),
    // two offsets, sign s (1..4).
    std::vector<int> draws;
    int kind;
    std::string question; // Label6
    std::string hint;     // Text10
    std::string answer;   // Text3
    // The estimate as a whole number; the question itself stores it in thousandths.
    long long estimate;
};

// Lets gtest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

// Suffix appended to every quotient hint; the exhaustive quotient test spells it out again.
const std::string kQuotientTail = "　　商は上から１けただけ答える。";

// Product draws {3,5,17,42,k} give 300+17 = 317 and 500+42 = 542. k picks the scale group (1, 5, 9
// … 25, in steps of four) and the signs within it, so k=2 makes 500-42 = 458 and k=3 makes 300-17
// = 283. Quotient draws {1,1,23,31,1} take pair 1 (4800÷200) and give 4823÷231.
const std::vector<TextCase>& textCases() {
    static const std::vector<TextCase> cases = {
        // ---- products: A = 300, B = 500, c = 17, d = 42 in every scale group
        {"WholeTimesWhole", 0, {3, 5, 17, 42, 1}, 1, "　317×542", "317→300　　　542→500",
         "300×500＝150000　　　約150000", 150000},
        {"WholeTimesTenths", 0, {3, 5, 17, 42, 5}, 5, "　317×54.2", "317→300　　　54.2→50",
         "300×50＝15000　　　約15000", 15000},
        {"WholeTimesHundredths", 0, {3, 5, 17, 42, 9}, 9, "　317×5.42", "317→300　　　5.42→5",
         "300×5＝1500　　　約1500", 1500},
        {"WholeTimesThousandths", 0, {3, 5, 17, 42, 13}, 13, "　317×0.542",
         "317→300　　　0.542→0.5", "300×0.5＝150　　　約150", 150},
        {"WholeTimesTenThousandths", 0, {3, 5, 17, 42, 17}, 17, "　317×0.0542",
         "317→300　　　0.0542→0.05", "300×0.05＝15　　　約15", 15},
        {"TenthsTimesTenths", 0, {3, 5, 17, 42, 21}, 21, "　31.7×54.2", "31.7→30　　　54.2→50",
         "30×50＝1500　　　約1500", 1500},
        {"HundredthsTimesHundredths", 0, {3, 5, 17, 42, 25}, 25, "　3.17×5.42",
         "3.17→3　　　5.42→5", "3×5＝15　　　約15", 15},
        // the four signs of a group
        {"SignsPlusMinus", 0, {3, 5, 17, 42, 2}, 2, "　317×458", "317→300　　　458→500",
         "300×500＝150000　　　約150000", 150000},
        {"SignsMinusPlus", 0, {3, 5, 17, 42, 3}, 3, "　283×542", "283→300　　　542→500",
         "300×500＝150000　　　約150000", 150000},
        {"SignsMinusMinus", 0, {3, 5, 17, 42, 28}, 28, "　2.83×4.58", "2.83→3　　　4.58→5",
         "3×5＝15　　　約15", 15},
        // the largest estimate needs all six digits
        {"LargestEstimate", 0, {9, 9, 49, 42, 1}, 1, "　949×942", "949→900　　　942→900",
         "900×900＝810000　　　約810000", 810000},
        // in single precision 200 × 0.3 is not 60
        {"TwoHundredTimesThreeTenths", 0, {2, 3, 12, 7, 14}, 14, "　212×0.293",
         "212→200　　　0.293→0.3", "200×0.3＝60　　　約60", 60},
        {"SmallestFactors", 0, {2, 2, 49, 49, 20}, 20, "　151×0.0151", "151→200　　　0.0151→0.02",
         "200×0.02＝4　　　約4", 4},

        // ---- quotients
        {"FirstPair", 1, {1, 1, 23, 31, 1}, 1, "　4823÷231",
         "4823→4800　　231→200" + kQuotientTail, "4800÷200＝24　　　約20", 20},
        {"TenthsOfThePair", 1, {1, 2, 3, 2, 1}, 1, "　483÷22", "483→480　　22→20" + kQuotientTail,
         "480÷20＝24　　　約20", 20},
        {"TenTimesTheQuotient", 1, {1, 3, 23, 3, 1}, 1, "　4823÷23",
         "4823→4800　　23→20" + kQuotientTail, "4800÷20＝240　　　約200", 200},
        {"HalfRoundsUp", 1, {46, 1, 12, 8, 4}, 46, "　7488÷292",
         "7488→7500　　292→300" + kQuotientTail, "7500÷300＝25　　　約30", 30},
        {"FifteenGivesTwenty", 1, {37, 1, 49, 49, 2}, 37, "　4549÷251",
         "4549→4500　　251→300" + kQuotientTail, "4500÷300＝15　　　約20", 20},
        {"MinusPlus", 1, {33, 2, 4, 4, 3}, 33, "　326÷34", "326→330　　34→30" + kQuotientTail,
         "330÷30＝11　　　約10", 10},
        {"LastPair", 1, {84, 3, 1, 1, 4}, 84, "　9099÷69", "9099→9100　　69→70" + kQuotientTail,
         "9100÷70＝130　　　約100", 100},
        {"FortySixGivesFifty", 1, {29, 1, 40, 10, 1}, 29, "　9240÷210",
         "9240→9200　　210→200" + kQuotientTail, "9200÷200＝46　　　約50", 50},
    };
    return cases;
}

class EstimateTexts : public testing::TestWithParam<TextCase> {};

TEST_P(EstimateTexts, LinesEstimateAndColour) {
    const TextCase& c = GetParam();
    ScriptedRandom rng = script(c.draws);
    const Question q = estimateQuestion(rng, c.mode);
    // Each listed draw must be consumed; a leftover means the generator drew fewer values than the
    // case lists.
    EXPECT_TRUE(rng.empty()) << rng.remaining() << " scripted values left over";
    EXPECT_EQ(q.kind, c.kind);
    // The instruction line depends only on the mode.
    EXPECT_EQ(q.text("Label3"), c.mode == 0 ? "積を見積もりましょう。" : "商を見積もりましょう。");
    EXPECT_EQ(q.text("Label6"), c.question);
    // Label7 must exist yet be empty; with Label3, Label6, Text9, Text10 and Text3 it makes the
    // six texts counted below.
    ASSERT_EQ(q.texts.count("Label7"), 1u);
    EXPECT_EQ(q.text("Label7"), "");
    EXPECT_EQ(q.text("Text9"), c.mode == 0 ? "かけられる数も、かける数も上から１けたのがい数にする。"
                                          : "わられる数は上から２けた、わる数は上から１けたにする。");
    EXPECT_EQ(q.text("Text10"), c.hint);
    EXPECT_EQ(q.text("Text3"), c.answer);
    EXPECT_EQ(q.texts.size(), 6u);
    // expectedMilli is the estimate times 1000, so 150000 is stored as 150000000.
    EXPECT_EQ(q.expectedMilli, c.estimate * 1000);
    EXPECT_EQ(q.answerBox, c.mode == 0 ? 0x00FFFFC0u : 0x00FFE0FFu);
}

// The lambda names each instance after its case, e.g.
// …/EstimateTexts.LinesEstimateAndColour/HalfRoundsUp.
INSTANTIATE_TEST_SUITE_P(Estimate, EstimateTexts, testing::ValuesIn(textCases()),
                         [](const testing::TestParamInfo<TextCase>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------
// Every pair and every kind, checked against the rounding rules applied to
// the shown numbers in exact integer arithmetic.

// A decimal text read as digits and a number of decimal places ("0.0542" -> 542, 4).
std::pair<long long, int> readDecimal(const std::string& s) {
    // Digits accumulate into m whether they come before or after the point.
    long long m = 0;
    // Stays -1 until a point is seen, then counts the digits after it.
    int places = -1;
    for (char ch : s) {
        if (ch == '.') {
            places = 0;
            continue;
        }
        // Only digits and the point are expected; anything else fails the current test.
        EXPECT_TRUE(ch >= '0' && ch <= '9') << s;
        m = m * 10 + (ch - '0');
        if (places >= 0) ++places;
    }
    // A number without a point reports zero places.
    return {m, places < 0 ? 0 : places};
}

// Rounds a positive whole number to `digits` leading digits, halves up.
long long tenTo(int e) {
    long long p = 1;
    while (e-- > 0) p *= 10;
    return p;
}

// Multiplies unit by ten until n/unit has at most `digits` digits, then adds half a unit and
// truncates. 4549 with 2 digits gives unit 100 and (4549+50)/100*100 = 4500, and 7488 gives 7500.
// 25 with 1 digit gives unit 10 and 30, so halves round up.
long long roundLeading(long long n, int digits) {
    long long unit = 1;
    while (n / unit >= tenTo(digits)) unit *= 10;
    return (n + unit / 2) / unit * unit;
}

// Splits "　a<op>b" at the operator.
std::pair<std::string, std::string> operands(const std::string& line, const std::string& op) {
    // The leading full-width space is the question line's indent; a line without it fails.
    const std::string lead = "　";
    EXPECT_EQ(line.substr(0, lead.size()), lead) << line;
    const std::string body = line.substr(lead.size());
    // The right operand starts op.size() bytes past the match, because × and ÷ span several bytes.
    const size_t at = body.find(op);
    EXPECT_NE(at, std::string::npos) << line;
    return {body.substr(0, at), body.substr(at + op.size())};
}

// Covers every leading digit and kind with the smallest, one middle and the largest offset.
TEST(EstimateAll, EveryProductKindMatchesTheRoundedFactors) {
    std::set<long long> estimates;
    for (int a = 2; a <= 9; ++a)
        for (int b = 2; b <= 9; ++b)
            for (int c : {1, 25, 49})
                for (int d : {1, 26, 49})
                    for (int k = 1; k <= 28; ++k) {
                        ScriptedRandom rng = script({a, b, c, d, k});
                        const Question q = estimateQuestion(rng, 0);
                        ASSERT_TRUE(rng.empty());
                        const auto [p, f] = operands(q.text("Label6"), "×");
                        const auto [pm, pp] = readDecimal(p);
                        const auto [fm, fp] = readDecimal(f);
                        // Each factor to one leading digit, multiplied exactly.
                        const long long product = roundLeading(pm, 1) * roundLeading(fm, 1);
                        // Works in mantissas: 317×0.0542 reads as 317 and 542 with 4 places, so
                        // 300×500 = 150000 over 10^4 gives 15.
                        const long long scale = tenTo(pp + fp);
                        ASSERT_EQ(product % scale, 0) << q.text("Label6");
                        const long long e = product / scale;
                        SCOPED_TRACE(q.text("Label6"));
                        EXPECT_EQ(q.expectedMilli, e * 1000);
                        // 4 comes from 151×0.0151 (digit 2 minus 49 in both factors, finest
                        // scale), 810000 from 949×942.
                        EXPECT_GE(e, 4);
                        EXPECT_LE(e, 810000);
                        const std::string es = std::to_string(e);
                        // Only the tail of the answer line is compared, since the estimate is
                        // written last.
                        EXPECT_EQ(q.text("Text3").substr(q.text("Text3").size() - es.size()), es);
                        estimates.insert(e);
                    }
    // Both bounds must actually be reached, so the range checked above is tight.
    EXPECT_TRUE(estimates.count(4));
    EXPECT_TRUE(estimates.count(810000));
}

TEST(EstimateAll, EveryQuotientPairMatchesTheRoundedNumbers) {
    // For each variant, the smallest and largest offset for the dividend, then for the divisor:
    // 1..49 on hundreds and 1..4 on tens, as FirstPair, TenthsOfThePair and TenTimesTheQuotient
    // show.
    const int offsets[3][2][2] = {{{1, 49}, {1, 49}}, {{1, 4}, {1, 4}}, {{1, 49}, {1, 4}}};
    // Covers every pair, variant and sign with only the extreme offsets.
    for (int p = 1; p <= 84; ++p)
        for (int v = 1; v <= 3; ++v)
            for (int c : {offsets[v - 1][0][0], offsets[v - 1][0][1]})
                for (int d : {offsets[v - 1][1][0], offsets[v - 1][1][1]})
                    for (int s = 1; s <= 4; ++s) {
                        ScriptedRandom rng = script({p, v, c, d, s});
                        const Question q = estimateQuestion(rng, 1);
                        ASSERT_TRUE(rng.empty());
                        EXPECT_EQ(q.kind, p);
                        const auto [n, m] = operands(q.text("Label6"), "÷");
                        SCOPED_TRACE(q.text("Label6"));
                        const long long dividend = std::stoll(n), divisor = std::stoll(m);
                        // The signs in order ++, +-, -+, --.
                        const long long rn = roundLeading(dividend, 2), rm = roundLeading(divisor, 1);
                        // s of 1 or 2 adds c to the dividend and 3 or 4 subtracts it; odd s adds d
                        // to the divisor. MinusPlus, s=3, gives 330-4 = 326 and 30+4 = 34.
                        EXPECT_EQ(dividend - rn, s <= 2 ? c : -c);
                        EXPECT_EQ(divisor - rm, s % 2 == 1 ? d : -d);
                        ASSERT_EQ(rn % rm, 0) << "the rounded numbers divide exactly";
                        const long long quotient = rn / rm;
                        // The answer keeps one leading digit of the exact quotient: 24→20, 15→20,
                        // 46→50, 130→100.
                        const long long e = roundLeading(quotient, 1);
                        EXPECT_EQ(q.expectedMilli, e * 1000);
                        EXPECT_EQ(q.text("Text3"), std::to_string(rn) + "÷" + std::to_string(rm) + "＝" +
                                                       std::to_string(quotient) + "　　　約" +
                                                       std::to_string(e));
                        EXPECT_EQ(q.text("Text10"), n + "→" + std::to_string(rn) + "　　" + m + "→" +
                                                        std::to_string(rm) +
                                                        "　　商は上から１けただけ答える。");
                        // The divisor is 200..700 or 20..70; the quotient 11..49 or ten times that.
                        const long long base = v == 3 ? quotient / 10 : quotient;
                        EXPECT_GE(base, 11);
                        EXPECT_LE(base, 49);
                    }
}

// Checks the quotient pair table itself, independent of any draw.
TEST(EstimateAll, PairListHoldsEightyFourDistinctPairsByDivisor) {
    std::set<std::pair<int, int>> seen;
    std::vector<int> perDivisor(8, 0);
    int last = 0;
    for (const kap::EstimatePair& pair : estimatePairs()) {
        EXPECT_TRUE(seen.insert({pair.dividend, pair.divisor}).second)
            << pair.dividend << "÷" << pair.divisor << " twice";
        EXPECT_GE(pair.divisor, last) << "grouped by divisor";
        last = pair.divisor;
        ASSERT_EQ(pair.divisor % 100, 0);
        // Indexed by the divisor in hundreds; entries 0 and 1 stay zero because divisors run
        // 200..700.
        ++perDivisor[pair.divisor / 100];
        EXPECT_EQ(pair.dividend % 100, 0);
    }
    // 32+21+13+9+6+3 = 84 pairs, with fewer pairs as the divisor grows.
    EXPECT_EQ(perDivisor, (std::vector<int>{0, 0, 32, 21, 13, 9, 6, 3}));
}

// ---------------------------------------------------------------------------
// Draw ranges and order.

TEST(EstimateRanges, DrawsOutsideTheRangesAreRefused) {
    // Each row moves one draw just past its range: a=1, b=10, c=50, d=0, k=29.
    const std::vector<std::vector<int>> productBad = {
        {1, 5, 17, 42, 1}, {3, 10, 17, 42, 1}, {3, 5, 50, 42, 1}, {3, 5, 17, 0, 1}, {3, 5, 17, 42, 29}};
    for (const auto& draws : productBad) {
        ScriptedRandom rng = script(draws);
        EXPECT_THROW(estimateQuestion(rng, 0), std::logic_error);
    }
    // Likewise pair 85, variant 4, dividend offset 5 in variant 2, divisor offset 5 in variant 3,
    // sign 5.
    const std::vector<std::vector<int>> quotientBad = {
        {85, 1, 1, 1, 1}, {1, 4, 1, 1, 1}, {1, 2, 5, 1, 1}, {1, 3, 1, 5, 1}, {1, 1, 1, 1, 5}};
    for (const auto& draws : quotientBad) {
        ScriptedRandom rng = script(draws);
        EXPECT_THROW(estimateQuestion(rng, 1), std::logic_error);
    }
}

TEST(EstimateRanges, UnknownModeDrawsNothing) {
    // Empty script; mode 2 is not a known mode, so the question comes back with no texts and no
    // expected value.
    ScriptedRandom rng;
    const Question q = estimateQuestion(rng, 2);
    EXPECT_TRUE(q.texts.empty());
    EXPECT_EQ(q.expectedMilli, 0);
}

TEST(EstimateRandom, EveryQuestionFitsTheSixDigitPad) {
    // A fixed seed makes any failure repeatable.
    RealRandom rng(19);
    for (int i = 0; i < 2000; ++i) {
        // Alternates products and quotients.
        const int mode = i % 2;
        const Question q = estimateQuestion(rng, mode);
        const long long e = q.expectedMilli / 1000;
        EXPECT_EQ(q.expectedMilli % 1000, 0);
        EXPECT_GE(e, 4);
        // An answer may have six digits at most; products peak at 810000.
        EXPECT_LE(e, 999999);
        EXPECT_FALSE(q.text("Label6").empty());
        EXPECT_FALSE(q.text("Text10").empty());
    }
}

} // namespace
