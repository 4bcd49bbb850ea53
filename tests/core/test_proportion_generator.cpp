// The proportion unit's questions from scripted draws: exact texts, the two
// rows of the table, the given cell and the answer of every mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Random.h"
#include "units/quantity/ProportionGenerator.h"

using kap::proportionQuestion;
using kap::ScriptedRandom;

namespace {

// Cuts one row of the table out of expectedCells, which holds row one in cells 0..7 and row two in
// cells 8..15; r = 1 gives cells 8 through 15.
std::vector<int> row(const kap::Question& q, int r) {
    return {q.expectedCells.begin() + 8 * r, q.expectedCells.begin() + 8 * r + 8};
}

} // namespace

TEST(ProportionGenerator, StoryTableGivesTheFirstValueOfRowTwo) {
    ScriptedRandom rng{2, 2}; // type 2 (ribbon), rate 110
    const kap::Question q = proportionQuestion(rng, 0);
    // Mode 0 must take exactly the two scripted draws, type then rate; a draw left over would mean
    // the generator read fewer values than the script supplies.
    EXPECT_TRUE(rng.empty());
    // Asserted rather than expected because row() reads sixteen cells and would run past a shorter
    // vector.
    ASSERT_EQ(q.expectedCells.size(), size_t(kap::kProportionCells));
    EXPECT_EQ(row(q, 0), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(row(q, 1), (std::vector<int>{110, 220, 330, 440, 550, 660, 770, 880})); // the largest of the unit
    // Mode 0 asks nothing beyond the table itself, so the answer cell holds -1.
    EXPECT_EQ(q.expectedCells[kap::kProportionAnswer], -1);
    // given is an index into expectedCells: 8 is the first cell of row two, the value 110 the
    // pupil is shown.
    EXPECT_EQ(q.value("given"), 8);
    EXPECT_EQ(q.value("table"), 1);
    EXPECT_EQ(q.text("Label4(0)"), "次の表は、リボン用テープを買ったときの、");
    EXPECT_EQ(q.text("Label4(1)"), "リボンの長さと代金の関係を表しています。");
    EXPECT_EQ(q.text("Label4(2)"), "表を完成させましょう。");
    EXPECT_EQ(q.text("Label4(3)"), "");
    EXPECT_EQ(q.text("Label7(0)"), "長さ（ｍ）");
    EXPECT_EQ(q.text("Label7(1)"), "代金（円）");
    EXPECT_EQ(q.text("Label6(0)"), "一方の値÷他方の値 が同じ数になる２つの量は比例するという。");
    EXPECT_EQ(q.text("Label6(1)"), "また、一方の値÷他方の値 を「きまった値」とよび、");
    // The hint divides the first three prices by their lengths, 110÷1, 220÷2 and 330÷3, each
    // giving the rate 110.
    EXPECT_EQ(q.text("Label6(2)"), "この問題の場合は 110÷1＝110、220÷2＝110、330÷3＝110");
    // Each mode sets its own answerBox value; modes 0, 1 and 2 in these tests expect three
    // different ones.
    EXPECT_EQ(q.answerBox, 0x00FFFFC0u);
}

// The first draw picks the story type and the second picks a rate for that type, so the same
// second draw gives different rates for different types; ribbon with 2 gives 110 above, with 3
// gives 50 here.
TEST(ProportionGenerator, StoryTypesAndTheirRates) {
    struct Case {
        int t, i;
        const char *line0, *line1, *label0, *label1;
        int rate;
    };
    const Case cases[] = {
        {1, 6, "", "水そうに水を入れたときの、１分ごとの水の深さを調べました。", "時間（分）", "水の深さ（ｃｍ）", 8},
        {2, 3, "次の表は、リボン用テープを買ったときの、", "リボンの長さと代金の関係を表しています。", "長さ（ｍ）", "代金（円）", 50},
        {3, 1, "次の表は、自動車の走った時間と道のりについての", "関係を表しています。", "時間（時間）", "道のり（ｋｍ）", 30},
    };
    for (const Case& c : cases) {
        ScriptedRandom rng{c.t, c.i};
        const kap::Question q = proportionQuestion(rng, 0);
        EXPECT_EQ(q.text("Label4(0)"), c.line0) << c.t;
        EXPECT_EQ(q.text("Label4(1)"), c.line1) << c.t;
        EXPECT_EQ(q.text("Label7(0)"), c.label0) << c.t;
        EXPECT_EQ(q.text("Label7(1)"), c.label1) << c.t;
        // Cell 8 holds the rate itself because row one starts at 1, and cell 15, the last column,
        // holds eight times it.
        EXPECT_EQ(q.expectedCells[8], c.rate) << c.t;
        EXPECT_EQ(q.expectedCells[15], 8 * c.rate) << c.t;
    }
}

TEST(ProportionGenerator, OnePairGivesItsColumnAndTheHintOfTheRule) {
    ScriptedRandom rng{3, 5, 2}; // rate 4, column 5 given, step 2
    const kap::Question q = proportionQuestion(rng, 1);
    EXPECT_TRUE(rng.empty());
    // Row one counts in the drawn step, 2, 4, …, 16, and row two is each of those times the rate
    // 4.
    EXPECT_EQ(row(q, 0), (std::vector<int>{2, 4, 6, 8, 10, 12, 14, 16}));
    EXPECT_EQ(row(q, 1), (std::vector<int>{8, 16, 24, 32, 40, 48, 56, 64}));
    // The given cell is row two's column 5: index 8 + 5 − 1 = 12, while value c records the column
    // number itself.
    EXPECT_EQ(q.value("given"), 12);
    EXPECT_EQ(q.value("c"), 5);
    EXPECT_EQ(q.text("Label4(0)"), "");
    EXPECT_EQ(q.text("Label4(1)"), "次の表は、比例の関係になっています。");
    EXPECT_EQ(q.text("Label4(2)"), "表を完成させましょう。");
    EXPECT_EQ(q.text("Label7(0)"), "Ａ");
    EXPECT_EQ(q.text("Label7(1)"), "Ｂ");
    EXPECT_EQ(q.text("Label6(0)"), "　きまった数＝Ｂ÷Ａ");
    // The hint works out the rate from the given column: 40 ÷ 10 = 4.
    EXPECT_EQ(q.text("Label6(1)"), "　　　　　　＝40÷10＝4");
    EXPECT_EQ(q.text("Label6(2)"), "　2×4＝8、4×4＝16、6×4＝、8×4＝、10×4＝、…");
    EXPECT_EQ(q.answerBox, 0x00FFC0FFu);
}

TEST(ProportionGenerator, OnePairNeverGivesColumnOne) {
    // For columns 2..8 the given index is 8 + (c − 1) = 7 + c; column 1 lies outside the drawn
    // range, so scripting it throws.
    for (int c = 2; c <= 8; ++c) {
        ScriptedRandom rng{1, c, 1};
        const kap::Question q = proportionQuestion(rng, 1);
        EXPECT_EQ(q.value("given"), 7 + c);
    }
    ScriptedRandom rng{1, 1, 1};
    EXPECT_THROW(proportionQuestion(rng, 1), std::logic_error); // 1 is outside the drawn range
}

// Mode 2 covers thirteen types, stories 1..8 and bare tables 9..13, each taking as many draws as
// its case lists; answer 1 means proportional and 2 means not.
TEST(ProportionGenerator, IsItProportionalEveryType) {
    struct Case {
        std::vector<int> draws;
        const char *description, *label0, *label1;
        std::vector<int> row1, row2;
        int answer;
    };
    const std::vector<int> x = {1, 2, 3, 4, 5, 6, 7, 8};
    const Case cases[] = {
        {{1, 1}, "「分速50ｍで歩くとき、歩いた時間（分）と歩いた道のり（ｍ）」", "時間（分）", "道のり（ｍ）", x,
         {50, 100, 150, 200, 250, 300, 350, 400}, 1},
        {{2}, "「正方形の１辺の長さ（ｃｍ）とまわりの長さ（ｃｍ）」", "１辺（ｃｍ）", "まわり（ｃｍ）", x,
         {4, 8, 12, 16, 20, 24, 28, 32}, 1},
        {{3, 13}, "「１ｍ13ｇのはり金の長さ（ｍ）と重さ（ｇ）の関係。」", "長さ（ｍ）", "重さ（ｇ）", x,
         {13, 26, 39, 52, 65, 78, 91, 104}, 1},
        {{4}, "「正三角形の１辺の長さ（ｃｍ）とまわりの長さ（ｃｍ）」", "１辺（ｃｍ）", "まわり（ｃｍ）", x,
         {3, 6, 9, 12, 15, 18, 21, 24}, 1},
        {{5, 6}, "「１個60円のりんごの個数（個）と値段（円）の関係。」", "個数（個）", "値段（円）", x,
         {60, 120, 180, 240, 300, 360, 420, 480}, 1},
        {{6}, "「200ページの本の、読んだページ数と残りのページ数」", "読んだページ数", "残りのページ数",
         {10, 20, 30, 40, 50, 60, 70, 80}, {190, 180, 170, 160, 150, 140, 130, 120}, 2},
        {{7}, "「お父さんの年れいと、みほさんの年れい」", "お父さん（才）", "みほさん（才）",
         {41, 42, 43, 44, 45, 46, 47, 48}, {12, 13, 14, 15, 16, 17, 18, 19}, 2},
        {{8}, "「正方形の１辺の長さと面積」", "１辺の長さ(ｃｍ)", "面積(ｃｍ2)", x, {1, 4, 9, 16, 25, 36, 49, 64}, 2},
        {{9, 4}, "", "Ａ", "Ｂ", x, {4, 8, 12, 16, 20, 24, 28, 32}, 1},
        {{10, 5}, "", "Ａ", "Ｂ", x, {15, 20, 25, 30, 35, 40, 45, 50}, 2},
        {{11, 3, 10}, "", "Ａ", "Ｂ", {3, 6, 9, 12, 15, 18, 21, 24}, {30, 60, 90, 120, 150, 180, 210, 240}, 1},
        {{12, 2}, "", "Ａ", "Ｂ", {2, 4, 6, 8, 10, 12, 14, 16}, {30, 30, 30, 30, 30, 30, 30, 30}, 2},
        {{13}, "", "Ａ", "Ｂ", x, {8, 7, 6, 5, 4, 3, 2, 1}, 2},
    };
    for (const Case& c : cases) {
        ScriptedRandom rng;
        // Pushed one by one because each type takes a different number of draws.
        for (int d : c.draws) rng.push(d);
        const kap::Question q = proportionQuestion(rng, 2);
        const int t = c.draws[0];
        EXPECT_TRUE(rng.empty()) << t;
        EXPECT_EQ(q.text("Label4(0)"), t <= 8 ? "次の関係は、比例しているでしょうか。" : "次の表の関係は、比例しているでしょうか。") << t;
        EXPECT_EQ(q.text("Label4(1)"), "比例している場合は［１］を、") << t;
        EXPECT_EQ(q.text("Label4(2)"), "比例していない場合は［２］を入れなさい。") << t;
        EXPECT_EQ(q.text("Label4(3)"), c.description) << t;
        EXPECT_EQ(q.text("Label7(0)"), c.label0) << t;
        EXPECT_EQ(q.text("Label7(1)"), c.label1) << t;
        EXPECT_EQ(row(q, 0), c.row1) << t;
        EXPECT_EQ(row(q, 1), c.row2) << t;
        EXPECT_EQ(q.expectedCells[kap::kProportionAnswer], c.answer) << t;
        // Mode 2 gives no cell to the pupil, so given is -1.
        EXPECT_EQ(q.value("given"), -1) << t;
        // table is 1 only for the bare-table types 9..13, which have no story line.
        EXPECT_EQ(q.value("table"), t >= 9 ? 1 : 0) << t;
        EXPECT_EQ(q.text("Label6(0)"), "　きまった数を考えて、全て同じ数になれば比例している。") << t;
        // The rule line is built from the row labels, second over first, so it reads Ｂ÷Ａ for the
        // bare tables.
        EXPECT_EQ(q.text("Label6(1)"), std::string("　　きまった数＝") + c.label1 + "÷" + c.label0) << t;
        EXPECT_EQ(q.text("Label6(2)"), "") << t;
        EXPECT_EQ(q.answerBox, 0x00C0FFC0u);
    }
}

TEST(ProportionGenerator, TheRowLabelsAndBackdropShowWithTheTable) {
    ScriptedRandom rng{1, 1};
    const kap::Question hidden = proportionQuestion(rng, 2); // type 1: shown by the hint
    for (const char* n : {"Label7(0)", "Label7(1)", "Shape2"}) {
        bool edited = false, hinted = false;
        // Only an edit that explicitly sets visibility to false counts; with several edits of one
        // name the last decides, since each match overwrites the flag.
        for (const auto& e : hidden.edits)
            if (e.name == n) edited = e.visible && !*e.visible;
        for (const auto& e : hidden.hintEdits)
            if (e.name == n) hinted = e.visible && *e.visible;
        EXPECT_TRUE(edited) << n;
        EXPECT_TRUE(hinted) << n;
    }
}

TEST(ProportionGenerator, ThreeDigitsAlwaysSuffice) {
    for (int t = 1; t <= 3; ++t)
        for (int i = 1; i <= 6; ++i) {
            ScriptedRandom rng{t, i};
            for (int v : proportionQuestion(rng, 0).expectedCells) EXPECT_LE(v, 999);
        }
    for (int i = 1; i <= 6; ++i)
        for (int m = 1; m <= 3; ++m) {
            ScriptedRandom rng{i, 8, m};
            for (int v : proportionQuestion(rng, 1).expectedCells) EXPECT_LE(v, 999);
        }
}
