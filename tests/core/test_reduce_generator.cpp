/*
 * Checks the fraction question generator in its three modes: mode 0 reduces one fraction, mode 1
 * brings two fractions to their least common denominator, and mode 2 asks for the reciprocal of a
 * fraction, a decimal or a whole number. Each test feeds reduceQuestion a ScriptedRandom whose
 * pushed draws choose the list entry; in mode 2 a first draw chooses the kind. The results are
 * compared against exact arithmetic, against texts and visibility edits looked up by control name,
 * and, through CellEntry, against how typed answers are checked and coloured.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "core/CellEntry.h"
#include "core/Random.h"
#include "units/number/ReduceGenerator.h"

using kap::CellEntry;
using kap::reduceCellSpecs;
using kap::reduceQuestion;
using kap::ScriptedRandom;

namespace {

// Builds the "n/d" text, so generated values can be compared with the literal tables below.
std::string frac(int n, int d) { return std::to_string(n) + "/" + std::to_string(d); }

// The visibility an edit list leaves on a control (nullopt: untouched).
std::optional<bool> shownBy(const kap::ControlEdits& edits, const std::string& name) {
    std::optional<bool> v;
    // Every matching edit that sets a visibility overwrites the previous one, so the last edit
    // wins; with no such edit the result stays nullopt.
    for (const auto& e : edits)
        if (e.name == name && e.visible) v = e.visible;
    return v;
}

// Cells 0..4 from a question: denominator, numerator, second denominator,
// second numerator, whole number.
bool enter(CellEntry& e, const kap::Question& q, const std::vector<int>& values) {
    // setup starts the cells again from the question's specs, so one CellEntry can be reused
    // between calls.
    e.setup(reduceCellSpecs(q));
    for (int i = 0; i < int(values.size()); ++i) {
        // A negative value leaves its cell untouched, for example -1 to skip cells 0 to 3 and type
        // only the whole number.
        if (values[size_t(i)] < 0) continue;
        EXPECT_TRUE(e.choose(i)) << "cell " << i;
        // Each digit is typed separately, so 12 becomes type(1) and then type(2).
        for (char c : std::to_string(values[size_t(i)])) e.type(c - '0');
    }
    // The tests read the cell colours after this check.
    return e.check();
}

} // namespace

// Every listed fraction and pair against exact arithmetic: the reduced
// forms, the common denominators, the reciprocals as the lists state them.
TEST(ReduceLists, EveryEntryAgainstExactArithmetic) {
    // One "given=reduced" entry for each listed fraction, in the list's order, so draw k must
    // yield entry k-1.
    const char* reduced[] = {
        "2/4=1/2",   "3/6=1/2",   "4/6=2/3",   "4/8=1/2",   "5/10=1/2",  "6/12=1/2",  "6/8=3/4",   "6/9=2/3",
        "7/14=1/2",  "8/16=1/2",  "8/12=2/3",  "8/10=4/5",  "9/18=1/2",  "9/12=3/4",  "9/15=3/5",  "10/20=1/2",
        "10/12=5/6", "10/15=2/3", "12/24=1/2", "12/15=4/5", "12/16=3/4", "12/18=2/3", "14/21=2/3", "15/20=3/4",
        "15/18=5/6", "15/30=1/2", "15/45=1/3", "16/20=4/5", "16/24=2/3", "16/32=1/2", "18/27=2/3", "18/24=3/4",
        "18/30=3/5", "18/36=1/2", "20/30=2/3", "20/25=4/5", "20/40=1/2",
    };
    const auto list = kap::reduceFractions();
    ASSERT_EQ(list.size(), std::size(reduced));
    for (int k = 1; k <= int(list.size()); ++k) {
        const kap::SimpleFraction f = list[size_t(k - 1)];
        SCOPED_TRACE(reduced[k - 1]);
        ScriptedRandom rng{k};
        const kap::Question q = reduceQuestion(rng, 0);
        // Cell 0 holds the denominator and cell 1 the numerator.
        const int num = q.expectedCells[1], den = q.expectedCells[0];
        EXPECT_EQ(frac(f.num, f.den) + "=" + frac(num, den), reduced[k - 1]);
        EXPECT_EQ(std::gcd(num, den), 1);
        // Cross-multiplying in long compares the two values exactly, with no rounding.
        EXPECT_EQ(long(num) * f.den, long(den) * f.num); // the same value
        EXPECT_LT(den, f.den);                            // something to reduce
        EXPECT_EQ(q.text("Label4(3)"), std::to_string(f.num));
        EXPECT_EQ(q.text("Label4(2)"), std::to_string(f.den));
        // Because den is already in lowest terms, f.den / den is the greatest common divisor: for
        // 6/8 to 3/4 it is 8/4 = 2, and the hint reads "8と6の最大公約数は2。".
        const int g = f.den / den;
        EXPECT_EQ(q.text("Label4(8)"), "　　" + std::to_string(f.den) + "と" + std::to_string(f.num) + "の最大公約数は" +
                                           std::to_string(g) + "。");
        // Both division hints show the same divisor, one for the numerator and one for the
        // denominator.
        EXPECT_EQ(q.text("Label5(1)"), "÷" + std::to_string(g));
        EXPECT_EQ(q.text("Label5(0)"), "÷" + std::to_string(g));
    }

    // Each entry is "given pair>pair over the common denominator", in the order of
    // commonDenominatorPairs.
    const char* common[] = {
        "1/2,2/3>3/6,4/6",     "1/2,1/4>2/4,1/4",     "1/2,3/5>5/10,6/10",   "1/2,1/6>3/6,1/6",
        "1/2,5/7>7/14,10/14",  "1/2,3/8>4/8,3/8",     "1/2,2/9>9/18,4/18",   "1/2,7/10>5/10,7/10",
        "2/3,1/4>8/12,3/12",   "1/3,4/5>5/15,12/15",  "2/3,5/6>4/6,5/6",     "1/3,1/7>7/21,3/21",
        "2/3,5/8>16/24,15/24", "1/3,5/9>3/9,5/9",     "2/3,3/10>20/30,9/30", "1/4,1/5>5/20,4/20",
        "3/4,1/6>9/12,2/12",   "1/4,6/7>7/28,24/28",  "3/4,3/8>6/8,3/8",     "1/4,7/9>9/36,28/36",
        "3/4,1/10>15/20,2/20", "1/5,5/6>6/30,25/30",  "2/5,4/7>14/35,20/35", "3/5,1/8>24/40,5/40",
        "4/5,7/9>36/45,35/45", "1/5,3/10>2/10,3/10",  "1/6,6/7>7/42,36/42",  "5/6,7/8>20/24,21/24",
        "1/6,1/9>3/18,2/18",   "5/6,1/10>25/30,3/30",
    };
    const auto pairs = kap::commonDenominatorPairs();
    ASSERT_EQ(pairs.size(), std::size(common));
    int denominatorPairs = 0;
    for (int k = 1; k <= int(pairs.size()); ++k) {
        const kap::FractionPair p = pairs[size_t(k - 1)];
        SCOPED_TRACE(common[k - 1]);
        ScriptedRandom rng{k};
        const kap::Question q = reduceQuestion(rng, 1);
        const auto& c = q.expectedCells;
        EXPECT_EQ(frac(p.first.num, p.first.den) + "," + frac(p.second.num, p.second.den) + ">" + frac(c[1], c[0]) + "," +
                      frac(c[3], c[2]),
                  common[k - 1]);
        // over the least common denominator, each the same value as given
        int l = p.second.den;
        while (l % p.first.den != 0) l += p.second.den;
        // l is reached by stepping through multiples of the second denominator until the first
        // divides it: for 2/3 and 5/8 the steps are 8, 16, 24, so l = 24, and both denominator
        // cells must hold it.
        EXPECT_EQ(c[0], l);
        EXPECT_EQ(c[2], l);
        EXPECT_EQ(long(c[1]) * p.first.den, long(l) * p.first.num);
        EXPECT_EQ(long(c[3]) * p.second.den, long(l) * p.second.num);
        // Mode 1 has no whole-number answer.
        EXPECT_EQ(c[4], -1);
        EXPECT_LT(p.first.den, p.second.den);
        // This counts pairs whose first denominator is 2 to 6 and whose second is at most 10; the
        // check below requires all 30 pairs to lie in that range.
        if (p.first.den >= 2 && p.first.den <= 6 && p.second.den <= 10) ++denominatorPairs;
        EXPECT_EQ(q.text("Label4(1)"), "　分母どうしの最小公倍数を考える。" + std::to_string(p.first.den) + "と" +
                                           std::to_string(p.second.den) + "の最小公倍数は" + std::to_string(l) + "。");
        // Each multiplier hint is l over its own denominator: for 2/3 and 5/8 these are ×8 and ×3.
        EXPECT_EQ(q.text("Label5(1)"), "×" + std::to_string(l / p.first.den));
        EXPECT_EQ(q.text("Label5(2)"), "×" + std::to_string(l / p.second.den));
    }
    EXPECT_EQ(denominatorPairs, 30);

    // reciprocals of the fractions: proper ones swapped, unit fractions whole
    const auto fr = kap::reciprocalFractions();
    // Entries 1 to 19 are proper fractions with a numerator above 1; entries 20 to 27 are the unit
    // fractions.
    ASSERT_EQ(fr.size(), 27u);
    for (int k = 1; k <= 27; ++k) {
        const kap::SimpleFraction f = fr[size_t(k - 1)];
        SCOPED_TRACE(frac(f.num, f.den));
        // The first draw, 1, picks the fraction kind and the second picks entry k.
        ScriptedRandom rng{1, k};
        const kap::Question q = reduceQuestion(rng, 2);
        EXPECT_EQ(q.kind, 1);
        EXPECT_EQ(std::gcd(f.num, f.den), 1);
        EXPECT_LT(f.num, f.den);
        if (k <= 19) {
            EXPECT_GT(f.num, 1);
            // The reciprocal swaps the two numbers: the given numerator goes into the denominator
            // cell 0 and the given denominator into cell 1.
            EXPECT_EQ(q.expectedCells, (std::vector<int>{f.num, f.den, -1, -1, -1}));
        } else {
            EXPECT_EQ(f.num, 1);
            // Entry 20 is 1/2, so k - 18 gives the denominator; its reciprocal is the whole number
            // in cell 4.
            EXPECT_EQ(f.den, k - 18); // 1/2 … 1/9
            EXPECT_EQ(q.expectedCells, (std::vector<int>{-1, -1, -1, -1, f.den}));
        }
    }
    // the decimals: 10/t reduced, or the whole number
    const struct { const char* text; std::vector<int> cells; } decimals[] = {
        {"0.3", {3, 10, -1, -1, -1}}, {"0.7", {7, 10, -1, -1, -1}}, {"0.9", {9, 10, -1, -1, -1}},
        {"0.4", {2, 5, -1, -1, -1}},  {"0.6", {3, 5, -1, -1, -1}},  {"0.8", {4, 5, -1, -1, -1}},
        {"0.2", {-1, -1, -1, -1, 5}}, {"0.5", {-1, -1, -1, -1, 2}},
    };
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(decimals[k - 1].text);
        // Kind 2 is the decimals, and the second draw picks the k-th tenth.
        ScriptedRandom rng{2, k};
        const kap::Question q = reduceQuestion(rng, 2);
        EXPECT_EQ(q.kind, 2);
        EXPECT_EQ(q.text("Label4(0)"), std::string("　") + decimals[k - 1].text + "の逆数を求めましょう。");
        EXPECT_EQ(q.expectedCells, decimals[k - 1].cells);
        // t counts tenths, so the decimal is t/10. A whole answer w must give w·t = 10, as with
        // 0.5 → 2·5; a fraction answer needs numerator·t = denominator·10, as with 0.4 → 5/2,
        // where 5·4 = 2·10.
        const int t = kap::reciprocalTenths()[size_t(k - 1)];
        const auto& c = q.expectedCells;
        // exact: the reciprocal times the decimal is one
        if (c[4] > 0) EXPECT_EQ(c[4] * t, 10);
        else EXPECT_EQ(c[1] * t, c[0] * 10);
        // The decimal is also given as the fraction t over 10.
        EXPECT_EQ(q.text("Label4(3)"), std::to_string(t));
        EXPECT_EQ(q.text("Label4(2)"), "10");
    }
    // Kind 3 is the whole numbers 2 to 10: the answer is 1 over w, entered as denominator w and
    // numerator 1, and the given number is shown as w over 1.
    for (int w = 2; w <= 10; ++w) {
        ScriptedRandom rng{3, w};
        const kap::Question q = reduceQuestion(rng, 2);
        EXPECT_EQ(q.kind, 3);
        EXPECT_EQ(q.text("Label4(0)"), "　" + std::to_string(w) + "の逆数を求めましょう。");
        EXPECT_EQ(q.expectedCells, (std::vector<int>{w, 1, -1, -1, -1}));
        EXPECT_EQ(q.text("Label4(3)"), std::to_string(w));
        EXPECT_EQ(q.text("Label4(2)"), "1");
    }
}

// One question of each mode and kind: its texts, what shows at the start
// and what the hint shows.
TEST(ReduceQuestions, ExactTextsAndWhatShows) {
    // draws are pushed in order; shown and hidden are looked up in edits, hintShown in hintEdits,
    // and cellsShown lists the five cells in cell order.
    struct Case {
        int mode;
        std::vector<int> draws;
        std::string question, hint1, hint8, sign;
        std::vector<std::string> shown, hidden, hintShown;
        std::vector<bool> cellsShown;
    };
    // The draws pick 6/8, then the pair 1/2 and 1/4, then 1/5 (a unit fraction, so cell 4 is
    // offered), then 0.4, then the whole number 7.
    const Case cases[] = {
        {0, {7}, "　次の分数を約分しましょう。", "　分母と分子の数の最大公約数を考える。", "　　8と6の最大公約数は2。", "＝",
         {"Label4(2)", "Label4(3)", "Label4(6)", "Line1(0)", "Line1(1)"},
         {"Label4(4)", "Label4(5)", "Label4(7)", "Label4(9)", "Line1(2)", "Line1(3)", "Label5(0)", "Label5(4)"},
         {"Label5(0)", "Label5(1)", "Label5(4)", "Label5(5)"},
         {true, true, false, false, false}},
        {1, {2}, "　次の分数を通分しましょう。", "　分母どうしの最小公倍数を考える。2と4の最小公倍数は4。",
         "　　分母を4にするために何倍にしたらよいか考えましょう。", "＝",
         {"Label4(2)", "Label4(3)", "Label4(4)", "Label4(5)", "Label4(6)", "Label4(7)", "Line1(0)", "Line1(1)",
          "Line1(2)", "Line1(3)"},
         {"Label4(9)", "Label5(2)", "Label5(7)"},
         {"Label5(0)", "Label5(1)", "Label5(2)", "Label5(3)", "Label5(4)", "Label5(5)", "Label5(6)", "Label5(7)"},
         {true, true, true, true, false}},
        {2, {1, 23}, "　次の分数の逆数を求めましょう。", "　分母と分子を入れかえます。", "", "→",
         {"Label4(2)", "Label4(3)", "Label4(6)", "Line1(0)", "Line1(1)", "Label4(9)"},
         {"Label4(4)", "Label4(7)", "Line1(3)", "Label5(0)"},
         {"Label4(2)", "Label4(3)", "Label4(6)", "Line1(0)"},
         {true, true, false, false, true}},
        {2, {2, 4}, "　0.4の逆数を求めましょう。", "　小数を分数になおして、分母と分子を入れかえます。",
         "　　約分できる場合は約分しましょう。", "→", {"Line1(1)", "Label4(9)"},
         {"Label4(2)", "Label4(3)", "Label4(6)", "Line1(0)", "Label5(0)"},
         {"Label4(2)", "Label4(3)", "Label4(6)", "Line1(0)"},
         {true, true, false, false, true}},
        {2, {3, 7}, "　7の逆数を求めましょう。", "　整数を分数になおして、分母と分子を入れかえます。", "", "→",
         {"Line1(1)"}, {"Label4(2)", "Label4(3)", "Label4(6)", "Line1(0)", "Label4(9)"},
         {"Label4(2)", "Label4(3)", "Label4(6)", "Line1(0)"},
         {true, true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        ScriptedRandom rng;
        for (int d : c.draws) rng.push(d);
        const kap::Question q = reduceQuestion(rng, c.mode);
        // The question must use up every pushed draw.
        EXPECT_TRUE(rng.empty());
        EXPECT_EQ(q.text("Label4(0)"), c.question);
        EXPECT_EQ(q.text("Label4(1)"), c.hint1);
        EXPECT_EQ(q.text("Label4(8)"), c.hint8);
        EXPECT_EQ(q.text("Label4(6)"), c.sign);
        for (const auto& n : c.shown) EXPECT_EQ(shownBy(q.edits, n), true) << n;
        for (const auto& n : c.hidden) EXPECT_EQ(shownBy(q.edits, n), false) << n;
        for (const auto& n : c.hintShown) EXPECT_EQ(shownBy(q.hintEdits, n), true) << n;
        const auto rules = reduceCellSpecs(q);
        ASSERT_EQ(rules.size(), 5u);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(rules[size_t(i)].shown, c.cellsShown[size_t(i)]) << "cell " << i;
        // the given numbers in the mode's colour
        for (const char* n : {"Label4(2)", "Label4(3)", "Label4(4)", "Label4(5)"}) {
            // The four given-number labels must carry the mode's colour.
            const auto& e = *std::find_if(q.edits.begin(), q.edits.end(), [&](const auto& x) { return x.name == n; });
            EXPECT_EQ(e.fore, kap::reduceNumberColour(c.mode)) << n;
        }
        EXPECT_FALSE(q.figure.steps.empty());
    }
    const kap::Colour tints[3] = {0x00FFFFC0, 0x00FFC0FF, 0x00C0FFC0};
    for (int m = 0; m < 3; ++m) EXPECT_EQ(kap::reduceNumberColour(m), tints[m]);
}

// The checks of the listed edge cases and their colours.
TEST(ReduceCells, CheckAndColours) {
    // One entry object serves every block, because enter sets it up again for each question.
    CellEntry e;
    {
        // 6/8: 3 over 4 right; 6 over 8 typed back wrong
        ScriptedRandom rng{7};
        const kap::Question q = reduceQuestion(rng, 0);
        // Typing back the given 6/8 unreduced marks both cells wrong; cell 2 is not used in mode 0
        // and stays at rest.
        EXPECT_FALSE(enter(e, q, {8, 6}));
        EXPECT_EQ(e.colour(0), kap::kCellWrong);
        EXPECT_EQ(e.colour(1), kap::kCellWrong);
        EXPECT_EQ(e.colour(2), kap::kCellRest);
        EXPECT_EQ(e.colour(4), kap::kCellChecked); // takes no part, always agrees
        EXPECT_TRUE(enter(e, q, {4, 3}));
    }
    {
        // 8/12 reduced to 4/6 is wrong
        ScriptedRandom rng{11};
        const kap::Question q = reduceQuestion(rng, 0);
        EXPECT_EQ(q.text("Label4(3)") + "/" + q.text("Label4(2)"), "8/12");
        // 4/6 has the right value but is not in lowest terms, so it fails.
        EXPECT_FALSE(enter(e, q, {6, 4}));
        EXPECT_TRUE(enter(e, q, {3, 2}));
    }
    {
        // 1/2 and 1/4: 1 over 4 must still be typed into the second cells
        ScriptedRandom rng{2};
        const kap::Question q = reduceQuestion(rng, 1);
        // Leaving the second fraction's cells empty marks them wrong, even though 1/4 already has
        // the common denominator.
        EXPECT_FALSE(enter(e, q, {4, 2}));
        EXPECT_EQ(e.colour(2), kap::kCellWrong);
        EXPECT_EQ(e.colour(3), kap::kCellWrong);
        EXPECT_EQ(e.colour(4), kap::kCellRest);
        EXPECT_TRUE(enter(e, q, {4, 2, 4, 1}));
        // 12 instead of 6 for halves and thirds is wrong
        ScriptedRandom r2{1};
        const kap::Question q6 = reduceQuestion(r2, 1);
        // 12 is a common denominator of 2 and 3 but not the least one, so the answer is refused.
        EXPECT_FALSE(enter(e, q6, {12, 6, 12, 8}));
        EXPECT_TRUE(enter(e, q6, {6, 3, 6, 4}));
    }
    {
        // 1/5: 5 in the whole-number cell; 5 over 1 is wrong
        ScriptedRandom rng{1, 23};
        const kap::Question q = reduceQuestion(rng, 2);
        EXPECT_EQ(q.text("Label4(3)") + "/" + q.text("Label4(2)"), "1/5");
        // Entering 5 over 1 as a fraction is wrong, and the whole-number cell, left empty, is
        // marked wrong too.
        EXPECT_FALSE(enter(e, q, {1, 5}));
        EXPECT_EQ(e.colour(0), kap::kCellWrong);
        EXPECT_EQ(e.colour(1), kap::kCellWrong);
        EXPECT_EQ(e.colour(4), kap::kCellWrong);
        EXPECT_TRUE(enter(e, q, {-1, -1, -1, -1, 5}));
    }
    {
        // 0.4: 5/2 right, 10/4 wrong; 0.5: the whole number 2
        ScriptedRandom rng{2, 4, 2, 8};
        // The draws 2 and 4 give 0.4; the next question uses 2 and 8, the eighth decimal, 0.5.
        const kap::Question q = reduceQuestion(rng, 2);
        // 10/4 has the right value but is not reduced.
        EXPECT_FALSE(enter(e, q, {4, 10}));
        EXPECT_EQ(e.colour(0), kap::kCellWrong);
        EXPECT_EQ(e.colour(1), kap::kCellWrong);
        EXPECT_EQ(e.colour(4), kap::kCellChecked);
        EXPECT_TRUE(enter(e, q, {2, 5}));
        const kap::Question half = reduceQuestion(rng, 2);
        EXPECT_TRUE(enter(e, half, {-1, -1, -1, -1, 2}));
    }
    {
        // 7: 1/7, the whole-number cell not offered
        ScriptedRandom rng{3, 7};
        const kap::Question q = reduceQuestion(rng, 2);
        e.setup(reduceCellSpecs(q));
        // A whole number's reciprocal is a fraction, so cell 4 cannot be chosen.
        EXPECT_FALSE(e.choose(4));
        EXPECT_TRUE(enter(e, q, {7, 1}));
    }
}

TEST(ReduceQuestions, OutsideTheModes) {
    // A mode outside 0 to 2 yields no texts and no expected cells.
    ScriptedRandom rng;
    EXPECT_TRUE(reduceQuestion(rng, 3).texts.empty());
    EXPECT_TRUE(reduceQuestion(rng, -1).expectedCells.empty());
}
