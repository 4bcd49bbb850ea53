// The ratio unit's generator: the pair table against exact arithmetic, each
// mode's texts and cells for scripted draws, the cells each mode shows,
// gives and checks, and the arrows of the hint.
#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/CellEntry.h"
#include "core/Random.h"
#include "units/number/RatioGenerator.h"

using kap::CellEntry;
using kap::CellPaint;
using kap::Question;
using kap::ratioCells;
using kap::ratioQuestion;
using kap::ScriptedRandom;

namespace {

// Builds a question from scripted draws; EXPECT is used rather than ASSERT because gtest's ASSERT
// macros only work in functions returning void.
Question make(std::initializer_list<int> draws, int mode) {
    ScriptedRandom rng(draws);
    Question q = ratioQuestion(rng, mode);
    EXPECT_TRUE(rng.empty()) << "draws left over";
    return q;
}

// The first edit with the name decides; a name that is not edited, or is edited without a
// visibility, counts as hidden.
bool shows(const kap::ControlEdits& edits, const std::string& name) {
    for (const auto& e : edits)
        if (e.name == name) return e.visible.value_or(false);
    return false;
}

// Lists by index which of the sixteen Line1 arrows the hint edits show.
std::vector<int> shownArrows(const Question& q) {
    std::vector<int> v;
    for (int i = 0; i < 16; ++i)
        if (shows(q.hintEdits, "Line1(" + std::to_string(i) + ")")) v.push_back(i);
    return v;
}

// Every pair of different coprime numbers 1..9, both orders, each once, in
// the listed order: (1,x),(x,1) for x = 2..9, then by the smaller term.
TEST(RatioPairs, TheFiftyFourCoprimePairsInOrder) {
    std::vector<std::pair<int, int>> want;
    // Builds the expected order: smaller term first, then larger, each coprime pair followed at
    // once by its reverse.
    for (int lo = 1; lo <= 9; ++lo)
        for (int hi = lo + 1; hi <= 9; ++hi)
            if (std::gcd(lo, hi) == 1) {
                want.emplace_back(lo, hi);
                want.emplace_back(hi, lo);
            }
    const auto pairs = kap::ratioPairs();
    // 27 unordered coprime pairs below 10, taken in both orders, make 54; both sizes are asserted
    // before the loop indexes them.
    ASSERT_EQ(pairs.size(), 54u);
    ASSERT_EQ(want.size(), 54u);
    for (size_t i = 0; i < pairs.size(); ++i) {
        EXPECT_EQ(pairs[i].a, want[i].first) << i;
        EXPECT_EQ(pairs[i].b, want[i].second) << i;
    }
    EXPECT_EQ(pairs[16].a, 2); // (2,3) follows (9,1)
    EXPECT_EQ(pairs[16].b, 3);
}

// Mode 0: the ratio as stated, never reduced (30 : 30 stays 30 : 30).
struct BasicCase {
    const char* name;
    std::vector<int> draws;
    const char *l0, *l1, *l2;
    int a, b;
};
// Lets gtest print a case by its name in failure messages instead of as raw bytes.
void PrintTo(const BasicCase& c, std::ostream* os) { *os << c.name; }
// The first draw picks the story and the next two are the terms, times 10 for the first two
// stories (2 and 4 give 20 g and 40 g) and as drawn for the others.
const BasicCase kBasic[] = {
    {"Sugar", {1, 2, 4}, "　さとう20ｇと塩40ｇの重さの割合を", "　比を使って表しましょう。",
     "　　※比を簡単にしないで答えましょう。", 20, 40},
    {"EqualTapes", {2, 3, 3}, "　赤いテープ30ｃｍと青いテープ30ｃｍの長さの割合を", "　比を使って表しましょう。",
     "　　※比を簡単にしないで答えましょう。", 30, 30},
    {"Weights", {3, 60, 40}, "　お父さんの体重60ｋｇとあやさんの体重40ｋｇの", "　重さの割合を、比を使って表しましょう。",
     "　　※比を簡単にしないで答えましょう。", 60, 40},
    {"Rectangle", {4, 6, 12}, "　たて6ｃｍ、横12ｃｍの長方形があります。", "　この長方形のたてと横の比はいくらでしょう。",
     "　　※比を簡単にしないで答えなさい。", 6, 12},
};
class RatioBasic : public ::testing::TestWithParam<BasicCase> {};
TEST_P(RatioBasic, TextsAndCells) {
    const BasicCase& c = GetParam();
    ScriptedRandom rng;
    for (int d : c.draws) rng.push(d);
    const Question q = ratioQuestion(rng, 0);
    EXPECT_TRUE(rng.empty());
    EXPECT_EQ(q.text("Label4(0)"), c.l0);
    EXPECT_EQ(q.text("Label4(1)"), c.l1);
    EXPECT_EQ(q.text("Label4(2)"), c.l2);
    // Only cells 0 and 1 hold the ratio; -1 marks the three cells this mode does not use.
    EXPECT_EQ(q.expectedCells, (std::vector<int>{c.a, c.b, -1, -1, -1}));
    EXPECT_EQ(q.text("Label5(0)"), "２つの量の大きさの割合を、２つの数ａ、ｂを使って、");
    EXPECT_EQ(q.text("Label5(1)"), "　ａ：ｂ　（ａ対ｂと読む）　と表すとき、");
    EXPECT_EQ(q.text("Label5(2)"), "「ａとｂの比」といいます。");
    EXPECT_EQ(q.text("Label5(3)"), "");
    // Only the first row of labels is shown, and the hint draws no arrows.
    EXPECT_TRUE(shows(q.edits, "Label2(0)"));
    EXPECT_FALSE(shows(q.edits, "Label2(2)"));
    EXPECT_TRUE(shownArrows(q).empty());
}
INSTANTIATE_TEST_SUITE_P(Types, RatioBasic, ::testing::ValuesIn(kBasic),
                         [](const auto& info) { return std::string(info.param.name); });

// Mode 1: A, B, k, then t; three cells given, one asked; the operator and
// the arrows by the side of the asked cell.
struct EqualCase {
    // Types 1..4 put A : B on the left and kA : kB on the right, and 5..8 swap the sides; within
    // each half the type asks cell 3, 2, 1, then 0.
    int t;
    std::vector<int> cells; // A = 3, B = 4, k = 5
    int asked;
    // ×k when the asked cell lies in the pair kA : kB, ÷k when it lies in A : B.
    const char* mult;
    std::vector<int> arrows;
};
// Arrows 0..7 show for every type of mode 1; 8..11 join them when the asked cell is on the right
// (cell 2 or 3), 12..15 when it is on the left.
const std::vector<int> kRight = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
const std::vector<int> kLeft = {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15};
const EqualCase kEqual[] = {
    {1, {3, 4, 15, 20}, 3, "×5", kRight}, {2, {3, 4, 15, 20}, 2, "×5", kRight},
    {3, {3, 4, 15, 20}, 1, "÷5", kLeft},  {4, {3, 4, 15, 20}, 0, "÷5", kLeft},
    {5, {15, 20, 3, 4}, 3, "÷5", kRight}, {6, {15, 20, 3, 4}, 2, "÷5", kRight},
    {7, {15, 20, 3, 4}, 1, "×5", kLeft},  {8, {15, 20, 3, 4}, 0, "×5", kLeft},
};
TEST(RatioEqual, EveryTypeGivesThreeCellsAndAsksOne) {
    for (const EqualCase& c : kEqual) {
        SCOPED_TRACE("t = " + std::to_string(c.t));
        const Question q = make({3, 4, 5, c.t}, 1);
        // kind records the drawn type.
        EXPECT_EQ(q.kind, c.t);
        EXPECT_EQ(q.text("Label4(0)"), "");
        EXPECT_EQ(q.text("Label4(1)"), "　次の比の式を完成させましょう。");
        EXPECT_EQ(q.text("Label4(2)"), "");
        EXPECT_EQ(q.text("Label2(3)"), c.mult);
        EXPECT_EQ(q.text("Label2(4)"), c.mult);
        EXPECT_EQ(q.text("Label5(2)"), "　両方の数に同じ数をかけたり、わったりしても");
        EXPECT_EQ(q.text("Label5(3)"), "　同じ比であるといえる。");
        EXPECT_EQ(q.expectedCells, (std::vector<int>{c.cells[0], c.cells[1], c.cells[2], c.cells[3], -1}));
        EXPECT_EQ(q.value("asked"), c.asked);
        EXPECT_EQ(shownArrows(q), c.arrows);
        for (const char* l : {"Label2(0)", "Label2(1)", "Label2(2)"}) EXPECT_TRUE(shows(q.edits, l)) << l;
        EXPECT_TRUE(shows(q.hintEdits, "Label2(3)"));
        EXPECT_TRUE(shows(q.hintEdits, "Label2(4)"));
        EXPECT_FALSE(shows(q.edits, "Label2(3)")); // with the hint only
        // the cells: the given ones show their numbers, the asked one is blank
        CellEntry e;
        // The four cells of the equation are shown; the given ones are captioned with their
        // numbers and the asked one is blank.
        e.setup(ratioCells(q, 1));
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(e.shown(i));
            EXPECT_EQ(e.caption(i), i == c.asked ? "" : std::to_string(c.cells[size_t(i)])) << i;
        }
        EXPECT_FALSE(e.shown(4));
        // Cell 4 is hidden and left out of the check.
        EXPECT_FALSE(e.cell(4).rule.takesPart);
    }
}

// Modes 2 and 3: the pair, then k; the expected terms are the pair.
TEST(RatioReduce, TextsCellsAndTheCommonDivisor) {
    // pair 26: (4,3); k = 6
    Question q = make({26, 6}, 2);
    // Pair 26 is (4, 3) and k = 6, so the ratio is shown as 24 : 18 and reduces back to 4 : 3.
    EXPECT_EQ(q.text("Label4(0)"), "　次の比を簡単にしましょう。");
    EXPECT_EQ(q.text("Label4(1)"), "　　24：18");
    EXPECT_EQ(q.text("Label4(2)"), "");
    EXPECT_EQ(q.expectedCells, (std::vector<int>{4, 3, -1, -1, -1}));
    EXPECT_EQ(q.text("Label5(0)"), "");
    EXPECT_EQ(q.text("Label5(1)"), "　２つの数字の最大公約数でわる。");
    // Every pair is coprime, so k is exactly the greatest common divisor the hint names.
    EXPECT_EQ(q.text("Label5(2)"), "　この問題の場合、最大公約数は 6");
    EXPECT_EQ(q.text("Label5(3)"), "");
    // pair 54: (9,8); k = 10
    q = make({54, 10}, 3);
    // Mode 3 states the same reduction as a story: (9, 8) times 10 gives 90 cm and 80 cm.
    EXPECT_EQ(q.text("Label4(0)"), "　緑色のテープ90ｃｍと黄色のテープ80ｃｍの長さの割合を");
    EXPECT_EQ(q.text("Label4(1)"), "　もっとも簡単な比を使って表しましょう。");
    EXPECT_EQ(q.text("Label4(2)"), "　");
    EXPECT_EQ(q.expectedCells, (std::vector<int>{9, 8, -1, -1, -1}));
    EXPECT_EQ(q.text("Label5(2)"), "　この問題の場合、最大公約数は 10");
    EXPECT_THROW(make({1, 4}, 3), std::logic_error); // k of mode 3 is 5..10
}

// Mode 4: the pair, k = 10·(2..9), then t; only cell 4 answers.
struct AppliedCase {
    // Types 1..4 give one part and ask the other; types 5..8 give the total, 3 + 4 = 7 parts or
    // 210, and ask one part. Cells 0..3 form the diagram and cell 4 holds the answer.
    int t;
    const char *l0, *l1, *l2, *frame, *hint;
    std::vector<int> cells;
    // Index of the diagram cell captioned "？": cell 2 when the first term is asked from the
    // second, otherwise cell 3.
    int unknown;
};
// pair 25: (3,4); k = 10·3 = 30
const AppliedCase kApplied[] = {
    {1, "　さち子さんとみのるさんの持っているお金の比は3：4で", "　さち子さんは90円持っています。",
     "　みのるさんは何円持っているでしょう。", "答え　　　円", "　さち子：みのる を考える", {3, 4, 90, 120, 120}, 3},
    {2, "　さち子さんとみのるさんの持っているお金の比は3：4で", "　みのるさんは120円持っています。",
     "　さち子さんは何円持っているでしょう。", "答え　　　円", "　さち子：みのる を考える", {3, 4, 90, 120, 90}, 2},
    {3, "　かべにぬるためのペンキを青と白のペンキを3：4の比に", "　混ぜてつくろうと思います。青のペンキを90ｇ使用した場合、",
     "　白のペンキを何ｇ使用することになりますか。", "答え　　　ｇ", "　青のペンキ：白のペンキ を考える",
     {3, 4, 90, 120, 120}, 3},
    {4, "　かべにぬるためのペンキを青と白のペンキを3：4の比に", "　混ぜてつくろうと思います。白のペンキを120ｇ使用した場合、",
     "　青のペンキを何ｇ使用することになりますか。", "答え　　　ｇ", "　青のペンキ：白のペンキ を考える",
     {3, 4, 90, 120, 90}, 2},
    {5, "　さち子さんとみのるさんの持っているお金の比は3：4で", "　２人のお金をあわせると210円になります。",
     "　みのるさんは何円持っているでしょう。", "答え　　　円", "　合計(3＋4)：みのる(4) を考える", {7, 4, 210, 120, 120}, 3},
    {6, "　さち子さんとみのるさんの持っているお金の比は3：4で", "　２人のお金をあわせると210円になります。",
     "　さち子さんは何円持っているでしょう。", "答え　　　円", "　合計(3＋4)：さち子(3) を考える", {7, 3, 210, 90, 90}, 3},
    {7, "　かべにぬるためのペンキを青と白のペンキを3：4の比に", "　混ぜてつくろうと思います。あわせて210ｇのペンキをつくるとき、",
     "　白のペンキは何ｇ必要でしょう。", "答え　　　ｇ", "　合計(3＋4)：白(4) を考える", {7, 4, 210, 120, 120}, 3},
    {8, "　かべにぬるためのペンキを青と白のペンキを3：4の比に", "　混ぜてつくろうと思います。あわせて210ｇのペンキをつくるとき、",
     "　青のペンキは何ｇ必要でしょう。", "答え　　　ｇ", "　合計(3＋4)：青(3) を考える", {7, 3, 210, 90, 90}, 3},
};
TEST(RatioApplied, EveryStoryTextsDiagramAndAnswer) {
    for (const AppliedCase& c : kApplied) {
        SCOPED_TRACE("t = " + std::to_string(c.t));
        // Pair 25 is (3, 4) and the draw 3 gives k = 30, so the parts are 90 and 120 and the total
        // is 210.
        const Question q = make({25, 3, c.t}, 4);
        EXPECT_EQ(q.text("Label4(0)"), c.l0);
        EXPECT_EQ(q.text("Label4(1)"), c.l1);
        EXPECT_EQ(q.text("Label4(2)"), c.l2);
        EXPECT_EQ(q.text("Label3"), c.frame);
        EXPECT_EQ(q.text("Label5(2)"), c.hint);
        EXPECT_EQ(q.text("Label5(3)"), "　");
        // The hint shows k as a multiplier on both sides.
        EXPECT_EQ(q.text("Label2(3)"), "×30");
        EXPECT_EQ(q.text("Label2(4)"), "×30");
        EXPECT_EQ(q.expectedCells, c.cells);
        EXPECT_TRUE(shows(q.edits, "Label3"));
        EXPECT_EQ(shownArrows(q), kRight);
        for (const char* n : {"Command4(0)", "Command4(1)", "Command4(2)", "Command4(3)", "Label2(0)", "Label2(1)",
                              "Label2(2)", "Label2(3)", "Label2(4)"})
            EXPECT_TRUE(shows(q.hintEdits, n)) << n;
        EXPECT_FALSE(shows(q.hintEdits, "Label5(0)"));
        EXPECT_FALSE(shows(q.hintEdits, "Label5(1)"));
        ASSERT_EQ(q.hintFigure.steps.size(), 1u);
        // The hint adds one filled rectangle behind the diagram.
        EXPECT_EQ(q.hintFigure.steps[0], (kap::DrawStep{kap::DrawStep::Kind::Fill, 1760, 4000, 29050, 15000, 0x00707040}));
        // the diagram: numbers and one "？", shown by the hint, not choosable
        CellEntry e;
        e.setup(ratioCells(q, 4));
        for (int i = 0; i < 4; ++i) {
            // The diagram cells start hidden for the hint to show, and even when shown they cannot
            // be chosen for typing.
            EXPECT_FALSE(e.shown(i));
            EXPECT_EQ(e.caption(i), i == c.unknown ? "？" : std::to_string(c.cells[size_t(i)])) << i;
            e.setShown(i, true);
            EXPECT_FALSE(e.choose(i)) << i;
        }
        // Cell 4 alone is shown from the start, blank for the answer.
        EXPECT_TRUE(e.shown(4));
        EXPECT_EQ(e.caption(4), "");
    }
}

// Every applied answer fits three digits; the largest is 9 · 90.
TEST(RatioApplied, AnswersAtMostThreeDigits) {
    // Tries all 54 pairs, k draws 2..9 and all 8 types, 3456 questions in all; the largest answer
    // is the term 9 times k = 90.
    int most = 0;
    for (int p = 1; p <= 54; ++p)
        for (int k = 2; k <= 9; ++k)
            for (int t = 1; t <= 8; ++t) most = std::max(most, make({p, k, t}, 4).expectedCells[4]);
    EXPECT_EQ(most, 810);
}

// The check of each mode: what takes part, what is coloured, a non-reduced
// ratio or a reduced one where the stated one is asked.
TEST(RatioCells, TheCheckOfEachMode) {
    // mode 0: 20 g and 40 g; 1 : 2 is wrong, both cells red, the others untouched
    {
        const Question q = make({1, 2, 4}, 0);
        CellEntry e;
        e.setup(ratioCells(q, 0));
        EXPECT_EQ(std::vector<bool>({e.shown(0), e.shown(1), e.shown(2), e.shown(3), e.shown(4)}),
                  std::vector<bool>({true, true, false, false, false}));
        // The comma operator runs these calls left to right: choose cell 0, type 1, choose cell 1,
        // type 2, giving 1 : 2.
        e.choose(0), e.type(1), e.choose(1), e.type(2);
        // 1 : 2 equals 20 : 40, but mode 0 wants the ratio as stated, so it is marked wrong.
        EXPECT_FALSE(e.check());
        EXPECT_EQ(e.colour(0), kap::kCellWrong);
        EXPECT_EQ(e.colour(1), kap::kCellWrong);
        for (int i = 2; i < 5; ++i) EXPECT_EQ(e.colour(i), kap::kCellRest);
        // After retry both cells are entered again, one digit per type() call: 2 and 0, then 4 and
        // 0.
        e.retry(), e.choose(0), e.type(2), e.type(0), e.choose(1), e.type(4), e.type(0);
        EXPECT_TRUE(e.check());
        EXPECT_EQ(e.colour(0), kap::kCellChecked);
    }
    // mode 2: 24 : 18 -> 4 : 3; 8 : 6 is not in lowest terms
    {
        const Question q = make({26, 6}, 2);
        CellEntry e;
        e.setup(ratioCells(q, 2));
        e.choose(0), e.type(8), e.choose(1), e.type(6);
        // 8 : 6 is the same ratio but not in lowest terms, so mode 2 rejects it.
        EXPECT_FALSE(e.check());
        e.choose(0), e.type(4), e.choose(1), e.type(3);
        EXPECT_TRUE(e.check());
    }
    // mode 1, t = 3: a given cell chosen is erased and must be typed again;
    // retry restores it; only the wrong cell turns red
    {
        const Question q = make({3, 4, 5, 3}, 1);
        CellEntry e;
        e.setup(ratioCells(q, 1));
        // Cell 0 holds the given 3; choosing it succeeds and erases it.
        EXPECT_TRUE(e.choose(0));
        EXPECT_EQ(e.caption(0), "");
        e.choose(1), e.type(4);
        EXPECT_FALSE(e.check());
        EXPECT_EQ(e.colour(0), kap::kCellWrong);
        // Cells 1..3 hold correct values and are coloured as checked; only the erased cell 0 is
        // wrong.
        for (int i = 1; i < 4; ++i) EXPECT_EQ(e.colour(i), kap::kCellChecked) << i;
        EXPECT_EQ(e.colour(4), kap::kCellRest);
        e.retry();
        // Retry brings back the given 3 and clears what was typed into the asked cell 1.
        EXPECT_EQ(e.caption(0), "3");
        EXPECT_EQ(e.caption(1), "");
        e.choose(1), e.type(4);
        EXPECT_TRUE(e.check());
    }
    // mode 4: only cell 4; a wrong answer colours it alone
    {
        // Pair (3, 4) with k = 30 and type 1 asks for 120.
        const Question q = make({25, 3, 1}, 4);
        CellEntry e;
        e.setup(ratioCells(q, 4));
        EXPECT_TRUE(e.choose(4));
        // 90 is the given part, not the asked one.
        e.type(9), e.type(0);
        EXPECT_FALSE(e.check());
        EXPECT_EQ(e.colour(4), kap::kCellWrong);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(e.colour(i), kap::kCellRest);
        EXPECT_EQ(e.caption(3), "？");
        e.choose(4), e.type(1), e.type(2), e.type(0);
        EXPECT_TRUE(e.check());
        EXPECT_EQ(e.colour(4), kap::kCellChecked);
    }
}

TEST(RatioQuestion, EveryModeDrawsTheBackdropAndHidesTheLastHint) {
    // One script per mode, as long as that mode's draws: modes 0 and 4 take three, mode 1 four,
    // modes 2 and 3 two.
    const std::vector<std::vector<int>> draws = {{1, 1, 1}, {2, 2, 2, 1}, {1, 2}, {1, 5}, {1, 2, 1}};
    for (int mode = 0; mode < 5; ++mode) {
        ScriptedRandom rng;
        for (int d : draws[size_t(mode)]) rng.push(d);
        const Question q = ratioQuestion(rng, mode);
        ASSERT_FALSE(q.figure.steps.empty());
        EXPECT_EQ(q.figure.steps[0], (kap::DrawStep{kap::DrawStep::Kind::Fill, 1760, 4000, 29050, 16000, 0x00606060}));
        // No arrow is shown before the hint in any mode.
        for (int i = 0; i < 16; ++i)
            EXPECT_FALSE(shows(q.edits, "Line1(" + std::to_string(i) + ")")) << mode << " " << i;
        // The answer frame Label3 is shown in mode 4 only.
        EXPECT_EQ(shows(q.edits, "Label3"), mode == 4);
    }
    ScriptedRandom none;
    // Mode 5 lies past the last mode and gives no expected cells.
    EXPECT_TRUE(ratioQuestion(none, 5).expectedCells.empty());
}

} // namespace
