#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "core/CellEntry.h"
#include "core/Random.h"
#include "units/number/MultipleGenerator.h"

using kap::CellEntry;
using kap::multipleCellSpecs;
using kap::multipleQuestion;
using kap::ScriptedRandom;

namespace {

// The divisors of v by trial division, increasing.
std::vector<int> divisors(int v) {
    std::vector<int> d;
    for (int k = 1; k <= v; ++k)
        if (v % k == 0) d.push_back(k);
    return d;
}

// The six cells: the values, then -1 up to six.
std::vector<int> six(std::vector<int> v) {
    v.resize(6, -1);
    return v;
}

std::string pairText(kap::NumberPair p) { return std::to_string(p.x) + " and " + std::to_string(p.y); }

// Sets a CellEntry up with the question's cells and types the values in,
// each into its chosen cell (-1: left alone), then checks.
bool enter(CellEntry& e, const kap::Question& q, const std::vector<int>& values) {
    e.setup(multipleCellSpecs(q));
    for (int i = 0; i < int(values.size()); ++i) {
        if (values[size_t(i)] < 0) continue;
        EXPECT_TRUE(e.choose(i)) << "cell " << i;
        for (char c : std::to_string(values[size_t(i)])) e.type(c - '0');
    }
    return e.check();
}

} // namespace

// Every listed pair against exact arithmetic: the least common multiples
// and the common divisors the lists are meant to give.
TEST(MultipleLists, EveryPairAgainstExactArithmetic) {
    // (pair, least common multiple) as the unit's list states them
    const struct { int x, y, lcm; } multiples[] = {
        {2, 3, 6},   {2, 4, 4},  {2, 5, 10}, {2, 6, 6},  {2, 7, 14}, {2, 8, 8},  {2, 9, 18},
        {2, 10, 10}, {3, 4, 12}, {3, 5, 15}, {3, 6, 6},  {3, 7, 21}, {3, 8, 24}, {3, 9, 9},
        {3, 10, 30}, {4, 5, 20}, {4, 6, 12}, {4, 7, 28}, {4, 8, 8},  {5, 6, 30}, {6, 8, 24},
    };
    const auto mp = kap::multiplePairs();
    ASSERT_EQ(mp.size(), std::size(multiples));
    for (size_t i = 0; i < mp.size(); ++i) {
        SCOPED_TRACE(pairText(mp[i]));
        EXPECT_EQ(mp[i].x, multiples[i].x);
        EXPECT_EQ(mp[i].y, multiples[i].y);
        EXPECT_LT(mp[i].x, mp[i].y);
        // the smallest number both divide, by search
        int l = mp[i].y;
        while (l % mp[i].x != 0) l += mp[i].y;
        EXPECT_EQ(l, multiples[i].lcm);
    }
    const struct { int x, y; std::vector<int> common; } divs[] = {
        {2, 4, {1, 2}},       {3, 6, {1, 3}},          {4, 6, {1, 2}},    {4, 8, {1, 2, 4}},
        {5, 10, {1, 5}},      {6, 12, {1, 2, 3, 6}},   {6, 8, {1, 2}},    {6, 9, {1, 3}},
        {7, 14, {1, 7}},      {8, 16, {1, 2, 4, 8}},   {8, 12, {1, 2, 4}}, {8, 10, {1, 2}},
        {9, 18, {1, 3, 9}},   {9, 12, {1, 3}},         {9, 15, {1, 3}},   {10, 20, {1, 2, 5, 10}},
        {10, 12, {1, 2}},     {10, 15, {1, 5}},        {12, 24, {1, 2, 3, 4, 6, 12}}, {12, 15, {1, 3}},
        {12, 16, {1, 2, 4}},  {12, 18, {1, 2, 3, 6}},  {14, 21, {1, 7}},  {15, 20, {1, 5}},
        {15, 18, {1, 3}},     {16, 20, {1, 2, 4}},
    };
    const auto dp = kap::divisorPairs();
    ASSERT_EQ(dp.size(), std::size(divs));
    for (size_t i = 0; i < dp.size(); ++i) {
        SCOPED_TRACE(pairText(dp[i]));
        EXPECT_EQ(dp[i].x, divs[i].x);
        EXPECT_EQ(dp[i].y, divs[i].y);
        std::vector<int> common;
        for (int k = 1; k <= dp[i].x; ++k)
            if (dp[i].x % k == 0 && dp[i].y % k == 0) common.push_back(k);
        EXPECT_EQ(common, divs[i].common);
        EXPECT_LE(common.size(), 6u);
    }
}

// Each pair drawn in each of its modes gives the cells and texts the exact
// arithmetic asks for, named in the coin's order.
TEST(MultipleQuestions, EveryPairInEveryModeAndOrder) {
    for (int mode : {1, 2, 4, 5}) {
        const auto list = mode <= 2 ? kap::multiplePairs() : kap::divisorPairs();
        for (int k = 1; k <= int(list.size()); ++k)
            for (int coin : {1, 2}) {
                const kap::NumberPair p = list[size_t(k - 1)];
                SCOPED_TRACE("mode " + std::to_string(mode) + " " + pairText(p) + " coin " + std::to_string(coin));
                ScriptedRandom rng{k, coin};
                const kap::Question q = multipleQuestion(rng, mode);
                EXPECT_TRUE(rng.empty());
                const int first = coin == 1 ? p.x : p.y, second = coin == 1 ? p.y : p.x;
                const std::string named = "　" + std::to_string(first) + "と" + std::to_string(second);
                const int l = std::lcm(p.x, p.y), g = std::gcd(p.x, p.y);
                std::vector<int> common;
                for (int d : divisors(g)) common.push_back(d);
                switch (mode) {
                case 1:
                    EXPECT_EQ(q.text("Label4(0)"), named + "の公倍数を小さい順に３つ書きましょう。");
                    EXPECT_EQ(q.expectedCells, six({l, 2 * l, 3 * l}));
                    break;
                case 2:
                    EXPECT_EQ(q.text("Label4(0)"), named + "の最小公倍数を書きましょう。");
                    EXPECT_EQ(q.expectedCells, six({l}));
                    break;
                case 4:
                    EXPECT_EQ(q.text("Label4(0)"), named + "の公約数を小さい順からすべて書きましょう。");
                    EXPECT_EQ(q.expectedCells, six(common));
                    break;
                case 5:
                    EXPECT_EQ(q.text("Label4(0)"), named + "の最大公約数を書きましょう。");
                    EXPECT_EQ(q.expectedCells, six({g}));
                    break;
                }
            }
    }
}

// Modes 0 and 3 over their whole ranges: multiples and divisor lists.
TEST(MultipleQuestions, MultiplesAndDivisorsOverTheRanges) {
    for (int x = 2; x <= 11; ++x) {
        ScriptedRandom rng{x};
        const kap::Question q = multipleQuestion(rng, 0);
        EXPECT_EQ(q.text("Label4(0)"), "　" + std::to_string(x) + "の倍数を小さい順に３つ書きましょう。");
        EXPECT_EQ(q.expectedCells, six({x, 2 * x, 3 * x}));
        EXPECT_EQ(q.text("Label4(1)"), "");
    }
    int sixes = 0;
    for (int n = 2; n <= 22; ++n) {
        SCOPED_TRACE(n);
        ScriptedRandom rng{n};
        const kap::Question q = multipleQuestion(rng, 3);
        EXPECT_EQ(q.text("Label4(0)"), "　" + std::to_string(n) + "の約数を小さい順からすべて書きましょう。");
        const std::vector<int> d = divisors(n);
        ASSERT_LE(d.size(), 6u);
        if (d.size() == 6) ++sixes;
        EXPECT_EQ(q.expectedCells, six(d));
    }
    EXPECT_EQ(sixes, 3); // 12, 18 and 20
}

// The exact texts of one question of every mode: question, answer caption
// and the four hint lines.
TEST(MultipleQuestions, ExactTextsOfEveryMode) {
    struct Case {
        int mode;
        std::vector<int> draws;
        std::string question, caption, h0, h1, h2, h3;
        std::vector<int> cells;
        int shown;
    };
    const std::string fewer = "６こより少ない場合はあけておいて下さい";
    const Case cases[] = {
        {0, {11}, "　11の倍数を小さい順に３つ書きましょう。", "", "", "　11×1＝　　　11×2＝　　　11×3＝", "", "",
         {11, 22, 33}, 3},
        // pair 17 is 4 and 6, the larger named first
        {1, {17, 2}, "　6と4の公倍数を小さい順に３つ書きましょう。", "", "　大きいほうの数字の倍数を元に考えるとよい",
         "　　6の倍数　　6,12,18,24,30,36,・・・", "　　6の倍数が4の倍数になっているか？",
         "　　つまり6の倍数の中で4で割れる数字が公倍数になる", {12, 24, 36}, 3},
        {2, {1, 1}, "　2と3の最小公倍数を書きましょう。", "最小公倍数", "", "　公倍数の中で一番小さい数字",
         "　　公倍数　　6,12,18,・・・", "", {6}, 1},
        {3, {13}, "　13の約数を小さい順からすべて書きましょう。", fewer, "", "　わり切れる数字をさがす",
         "　　13÷1,13÷2,・・・　と順々に調べる", "", {1, 13}, 6},
        // pair 19 is 12 and 24
        {4, {19, 1}, "　12と24の公約数を小さい順からすべて書きましょう。", fewer, "",
         "　小さいほうの数字の約数を元に考えるとよい", "　　12の約数の中で24も割れる数をさがす", "",
         {1, 2, 3, 4, 6, 12}, 6},
        {5, {22, 2}, "　18と12の最大公約数を書きましょう。", "最大公約数", "", "　公約数の中で一番大きい数字が最大公約数",
         "", "", {6}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        ScriptedRandom rng;
        for (int d : c.draws) rng.push(d);
        const kap::Question q = multipleQuestion(rng, c.mode);
        EXPECT_TRUE(rng.empty());
        EXPECT_EQ(q.text("Label4(0)"), c.question);
        EXPECT_EQ(q.text("Label4(1)"), c.caption);
        EXPECT_EQ(q.text("Label5(0)"), c.h0);
        EXPECT_EQ(q.text("Label5(1)"), c.h1);
        EXPECT_EQ(q.text("Label5(2)"), c.h2);
        EXPECT_EQ(q.text("Label5(3)"), c.h3);
        EXPECT_EQ(q.expectedCells, six(c.cells));
        const auto rules = multipleCellSpecs(q);
        ASSERT_EQ(rules.size(), 6u);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(rules[size_t(i)].shown, i < c.shown) << "cell " << i;
        // the answer caption shows in the mode's colour, the problem panel is drawn
        ASSERT_EQ(q.edits.size(), 1u);
        EXPECT_EQ(q.edits[0].name, "Label4(1)");
        EXPECT_EQ(q.edits[0].visible, true);
        EXPECT_EQ(q.edits[0].fore, kap::multipleCaptionColour(c.mode));
        EXPECT_FALSE(q.figure.steps.empty());
    }
    const kap::Colour tints[6] = {0x00FFFFC0, 0x00FFC0FF, 0x00C0FFC0, 0x00FFC0C0, 0x00C0FFFF, 0x00C0C0FF};
    for (int m = 0; m < 6; ++m) EXPECT_EQ(kap::multipleCaptionColour(m), tints[m]);
}

// The check and its colours in each kind of mode.
TEST(MultipleCells, CheckAndColours) {
    CellEntry e;
    {
        // 13: 1 and 13 right with the rest empty; 13 and 1 wrong, both red
        ScriptedRandom rng{13};
        const kap::Question q = multipleQuestion(rng, 3);
        EXPECT_FALSE(enter(e, q, {13, 1}));
        EXPECT_EQ(e.colour(0), kap::kCellWrong);
        EXPECT_EQ(e.colour(1), kap::kCellWrong);
        for (int i = 2; i < 6; ++i) EXPECT_EQ(e.colour(i), kap::kCellRest) << i;
        EXPECT_TRUE(enter(e, q, {1, 13}));
        EXPECT_EQ(e.colour(0), kap::kCellChecked);
        EXPECT_EQ(e.colour(1), kap::kCellChecked);
        EXPECT_EQ(e.colour(2), kap::kCellRest);
        // a divisor left out: its empty cell turns red; a gap too
        EXPECT_FALSE(enter(e, q, {1}));
        EXPECT_EQ(e.colour(0), kap::kCellChecked);
        EXPECT_EQ(e.colour(1), kap::kCellWrong);
        EXPECT_FALSE(enter(e, q, {1, -1, 13}));
        EXPECT_EQ(e.colour(1), kap::kCellWrong);
        EXPECT_EQ(e.colour(2), kap::kCellWrong);
        // a number where the cell is due empty
        EXPECT_FALSE(enter(e, q, {1, 13, 0, -1, -1, 26}));
        EXPECT_EQ(e.colour(2), kap::kCellWrong);
        EXPECT_EQ(e.colour(3), kap::kCellRest);
        EXPECT_EQ(e.colour(5), kap::kCellWrong);
    }
    {
        // 12 and 24 in mode 4: all six cells due
        ScriptedRandom rng{19, 1};
        const kap::Question q = multipleQuestion(rng, 4);
        EXPECT_TRUE(enter(e, q, {1, 2, 3, 4, 6, 12}));
        for (int i = 0; i < 6; ++i) EXPECT_EQ(e.colour(i), kap::kCellChecked);
    }
    {
        // mode 0, 11: 11, 22, 33; the hidden cells 3..5 take no part and keep their colour
        ScriptedRandom rng{11};
        const kap::Question q = multipleQuestion(rng, 0);
        EXPECT_FALSE(enter(e, q, {11, 23}));
        EXPECT_EQ(e.colour(0), kap::kCellChecked);
        EXPECT_EQ(e.colour(1), kap::kCellWrong);
        EXPECT_EQ(e.colour(2), kap::kCellWrong);
        for (int i = 3; i < 6; ++i) EXPECT_EQ(e.colour(i), kap::kCellRest);
        EXPECT_TRUE(enter(e, q, {11, 22, 33}));
    }
    {
        // modes 2 and 5: the one cell alone decides
        ScriptedRandom rng{20, 1, 22, 1}; // 5 and 6; 12 and 18
        const kap::Question lcm = multipleQuestion(rng, 2);
        const kap::Question gcd = multipleQuestion(rng, 5);
        EXPECT_TRUE(enter(e, lcm, {30}));
        EXPECT_EQ(e.colour(0), kap::kCellChecked);
        EXPECT_FALSE(enter(e, lcm, {60}));
        EXPECT_EQ(e.colour(0), kap::kCellWrong);
        EXPECT_EQ(e.colour(1), kap::kCellChecked); // hidden, takes no part
        EXPECT_TRUE(enter(e, gcd, {6}));
        EXPECT_FALSE(enter(e, gcd, {3}));
    }
}

// Random draws: nothing outside a mode's range, an empty question outside the modes.
TEST(MultipleQuestions, OutsideTheModes) {
    ScriptedRandom rng;
    EXPECT_TRUE(multipleQuestion(rng, 6).texts.empty());
    EXPECT_TRUE(multipleQuestion(rng, -1).expectedCells.empty());
}
