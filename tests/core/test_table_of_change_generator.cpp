// The tables-of-change unit's questions from scripted draws: exact texts,
// the table of four rows, the answer and where the worked solution ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Random.h"
#include "units/quantity/TableOfChangeGenerator.h"

using kap::ScriptedRandom;
using kap::tableOfChangeQuestion;

namespace {

// expectedCells stores the four table rows of eight cells one after another, so row r covers cells
// 8r to 8r+7. Only r from 0 to 3 is valid.
std::vector<int> row(const kap::Question& q, int r) {
    return {q.expectedCells.begin() + 8 * r, q.expectedCells.begin() + 8 * r + 8};
}

// Also fails the calling test if any scripted draw was left unused, so each script must list
// exactly the draws the mode makes.
kap::Question ask(int mode, std::initializer_list<int> draws) {
    ScriptedRandom rng(draws);
    kap::Question q = tableOfChangeQuestion(rng, mode);
    EXPECT_TRUE(rng.empty());
    return q;
}

} // namespace

TEST(TableOfChangeGenerator, RibbonsMadeTogether) {
    // k = 1, pair (8, 4), T = 8, story 1: Q = 96
    const kap::Question q = ask(0, {1, 1, 8, 1});
    // (8 + 4) × 8 = 96, which is why row 3 reaches the stated total in its eighth column.
    EXPECT_EQ(q.text("Label4(0)"), "赤と白のテープでリボンを作ります。");
    EXPECT_EQ(q.text("Label4(1)"), "１分間に、たかし君は8個、ゆう子さんは4個作ります。");
    EXPECT_EQ(q.text("Label4(2)"), "２人が同時に作りはじめて、96個のリボンを作るのに何分かかるか、");
    EXPECT_EQ(q.text("Label4(3)"), "ノートに表を書いて考えましょう。");
    EXPECT_EQ(q.text("Label4(4)"), "答え　　　　分");
    EXPECT_EQ(q.text("Label7(0)"), "時間（分）");
    EXPECT_EQ(q.text("Label7(1)"), "たかしの数（個）");
    EXPECT_EQ(q.text("Label7(2)"), "ゆう子の数（個）");
    EXPECT_EQ(q.text("Label7(3)"), "あわせた数（個）");
    EXPECT_EQ(row(q, 0), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(row(q, 1), (std::vector<int>{8, 16, 24, 32, 40, 48, 56, 64}));
    EXPECT_EQ(row(q, 2), (std::vector<int>{4, 8, 12, 16, 20, 24, 28, 32}));
    EXPECT_EQ(row(q, 3), (std::vector<int>{12, 24, 36, 48, 60, 72, 84, 96}));
    EXPECT_EQ(q.expectedCells[kap::kChangeAnswer], 8);
    EXPECT_EQ(q.value("T"), 8); // all eight columns in the worked solution
    // The first solution line is empty for this mode 0 question.
    EXPECT_EQ(q.text("Label6(0)"), "");
    EXPECT_EQ(q.answerBox, 0x00FFFFC0u);
}

// All four stories use draws {1, 5, 6, s}: kind 1, rate pair 5, which is (7, 3), and T = 6. For
// the difference and same-direction stories the gap grows 4 per minute, so 4×6 = 24. Trains in
// opposite directions separate 7 + 3 = 10 per minute, so 10×6 = 60.
TEST(TableOfChangeGenerator, TheOtherTwoRateStories) {
    struct Case {
        int s;
        const char *l1, *l2, *l3, *r2, *r3, *r4;
        int row4at1;
    };
    // pair (7, 3), T = 6
    const Case cases[] = {
        {2, "１分間に、たかし君は7個、ゆう子さんは3個作ります。", "２人が同時に作りはじめて、作った数のちがいが24個になるには",
         "何分かかるでしょう。ノートに表を書いて考えなさい。", "たかしの数（個）", "ゆう子の数（個）", "ちがい（個）", 4},
        {3, "１分間に7kmすすむ新幹線は東に、3kmすすむ新幹線は西に進みます。", "２台の間が60kmになるには何分かかるか、",
         "ノートに表を書いて考えましょう。", "東方向（km）", "西方向（km）", "２台の間（km）", 10},
        {4, "１分間に7kmすすむ新幹線Ａと、3km進む新幹線Ｂが同じ方向に", "同時に出発します。２台の間が24kmになるには何分かかるか、",
         "ノートに表を書いて考えましょう。", "Ａ（km）", "Ｂ（km）", "２台の間（km）", 4},
    };
    for (const Case& c : cases) {
        // The source is built directly here, so unlike ask this loop does not check that every
        // draw was used.
        ScriptedRandom rng{1, 5, 6, c.s};
        const kap::Question q = tableOfChangeQuestion(rng, 0);
        EXPECT_EQ(q.text("Label4(1)"), c.l1) << c.s;
        EXPECT_EQ(q.text("Label4(2)"), c.l2) << c.s;
        EXPECT_EQ(q.text("Label4(3)"), c.l3) << c.s;
        EXPECT_EQ(q.text("Label7(1)"), c.r2) << c.s;
        EXPECT_EQ(q.text("Label7(2)"), c.r3) << c.s;
        EXPECT_EQ(q.text("Label7(3)"), c.r4) << c.s;
        // Cell 24 is the first column of row 3. It holds one minute's change in the gap.
        EXPECT_EQ(q.expectedCells[24], c.row4at1) << c.s;
        EXPECT_EQ(q.expectedCells[kap::kChangeAnswer], 6) << c.s;
        EXPECT_EQ(q.value("T"), 6) << c.s;
    }
}

// Draws {2, 30, 4, 1} give B = 30 and D = 8, twice the drawn 4, so R = 38. Each ball moved shrinks
// the difference by 2, so it reaches zero after 4 moves. Row 0 starts at 0 moves, so that zero
// sits in column 5, which is why T is 5 while the answer is 4.
TEST(TableOfChangeGenerator, EveningOutReachesZeroInTheAnswersColumn) {
    // k = 2, B = 30, D = 8, story 1: R = 38
    const kap::Question q = ask(0, {2, 30, 4, 1});
    EXPECT_EQ(q.text("Label4(0)"), "ボールが赤い箱に38個、青い箱に30個はいっています。");
    EXPECT_EQ(q.text("Label4(1)"), "赤い箱から青い箱に１個ずつボールをうつします。");
    EXPECT_EQ(q.text("Label4(2)"), "何個うつすと、２つの箱のボールの数が等しくなりますか。");
    EXPECT_EQ(q.text("Label4(3)"), "ノートに表を書いて考えましょう。");
    EXPECT_EQ(q.text("Label4(4)"), "答え　　　　個");
    EXPECT_EQ(q.text("Label7(0)"), "うつした数（個）");
    EXPECT_EQ(row(q, 0), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(row(q, 1), (std::vector<int>{38, 37, 36, 35, 34, 33, 32, 31}));
    EXPECT_EQ(row(q, 2), (std::vector<int>{30, 31, 32, 33, 34, 35, 36, 37}));
    EXPECT_EQ(row(q, 3), (std::vector<int>{8, 6, 4, 2, 0, -2, -4, -6}));
    EXPECT_EQ(q.expectedCells[kap::kChangeAnswer], 4);
    EXPECT_EQ(q.value("T"), 5);
    EXPECT_EQ(q.expectedCells[24 + 4], 0); // column 5

    // Draw 7 gives a difference of 14 and 20 + 14 = 34. The answer is 7, and T = 8 covers columns
    // 0 to 7.
    const kap::Question q2 = ask(0, {2, 20, 7, 2});
    EXPECT_EQ(q2.text("Label4(0)"), "みよ子さんはおはじきを34個、妹は20個持っています。");
    EXPECT_EQ(q2.text("Label4(1)"), "みよ子さんが妹に何こあげると、２人のおはじきの数が");
    EXPECT_EQ(q2.text("Label4(2)"), "等しくなるでしょう。");
    EXPECT_EQ(q2.text("Label7(0)"), "あげる数（個）");
    EXPECT_EQ(q2.text("Label7(1)"), "みよ子（個）");
    EXPECT_EQ(q2.text("Label7(2)"), "妹（個）");
    EXPECT_EQ(q2.text("Label7(3)"), "ちがい（個）");
    EXPECT_EQ(q2.expectedCells[kap::kChangeAnswer], 7);
    EXPECT_EQ(q2.value("T"), 8);
}

// Mode 1 draws only the pair and T: {5, 15} gives (7, 3) and 15 minutes. The gap grows 4 km per
// minute to 60 = 4×15. The table still stops at 32 in column eight, so the answer lies beyond it,
// and the solution lines give the rule 60÷4 instead.
TEST(TableOfChangeGenerator, TheRuleBeyondTheTableIsAlwaysTheSameWayTrains) {
    const kap::Question q = ask(1, {5, 15}); // (7, 3), T = 15
    EXPECT_EQ(q.text("Label4(0)"), "新幹線の速さ実験をします。");
    EXPECT_EQ(q.text("Label4(1)"), "１分間に7kmすすむ新幹線Ａと、3km進む新幹線Ｂが同じ方向に");
    EXPECT_EQ(q.text("Label4(2)"), "同時に出発します。２台の間が60kmになるには何分かかるか、");
    EXPECT_EQ(q.text("Label4(3)"), "ノートに表の一部を書いて、変わりのきまり見つけて求めましょう。");
    EXPECT_EQ(q.text("Label4(4)"), "答え　　　　分");
    EXPECT_EQ(q.text("Label7(0)"), "時間（分）");
    EXPECT_EQ(q.text("Label7(1)"), "Ａ（km）");
    EXPECT_EQ(q.text("Label7(2)"), "Ｂ（km）");
    EXPECT_EQ(q.text("Label7(3)"), "２台の間（km）");
    EXPECT_EQ(q.text("Label6(0)"), "　２台の間が１分間に4ｋｍずつ増えるので、");
    EXPECT_EQ(q.text("Label6(1)"), "　60ｋｍになるためには");
    EXPECT_EQ(q.text("Label6(2)"), "　　　60÷4＝");
    EXPECT_EQ(row(q, 3), (std::vector<int>{4, 8, 12, 16, 20, 24, 28, 32}));
    EXPECT_EQ(q.expectedCells[kap::kChangeAnswer], 15);
    EXPECT_EQ(q.answerBox, 0x00FFC0FFu);
}

// Draws {1, 50, 11}: B = 50, D = 2×11 = 22, so the red box holds 72, and 22÷2 gives 11. The second
// question follows the same rule: 140 − 100 = 40 and 40÷2 = 20.
TEST(TableOfChangeGenerator, EveningOutWithLargeNumbers) {
    const kap::Question q = ask(2, {1, 50, 11}); // B = 50, D = 22
    EXPECT_EQ(q.text("Label4(0)"), "ボールが赤い箱に72個、青い箱に50個はいっています。");
    EXPECT_EQ(q.text("Label4(3)"), "ノートに表の一部を書いて、変わりのきまり見つけて求めましょう。");
    EXPECT_EQ(q.text("Label6(0)"), "　１個うつすごとにちがいが２個少なくなることがわかる。");
    EXPECT_EQ(q.text("Label6(1)"), "　最初のちがい22個を２個ずつ少なくして０個にする。");
    EXPECT_EQ(q.text("Label6(2)"), "　　　22÷2＝");
    EXPECT_EQ(q.expectedCells[kap::kChangeAnswer], 11);
    const kap::Question q2 = ask(2, {2, 100, 20});
    EXPECT_EQ(q2.text("Label4(0)"), "みよ子さんはおはじきを140個、妹は100個持っています。");
    EXPECT_EQ(q2.text("Label6(0)"), "　１個あげるたびにちがいが２個少なくなることがわかる。");
    EXPECT_EQ(q2.text("Label6(2)"), "　　　40÷2＝");
    EXPECT_EQ(q2.expectedCells[kap::kChangeAnswer], 20);
    EXPECT_EQ(q2.answerBox, 0x00C0FFC0u);
}

// Set 5 gives (132, 77, 10). The head start is 77×10 = 770 m and the gap closes by 132 − 77 = 55 m
// per minute, so 770÷55 = 14. Row 1 starts at 770 and row 2 at 0, so row 3 shrinks by 55 per
// column.
TEST(TableOfChangeGenerator, TheChase) {
    const kap::Question q = ask(2, {3, 5}); // (132, 77, 10)
    EXPECT_EQ(q.text("Label4(0)"), "弟が家を出発してから10分後に、ごろうさんが自転車で");
    EXPECT_EQ(q.text("Label4(1)"), "弟を追いかけました。弟は分速77ｍ、ごろうさんは分速132ｍです。");
    EXPECT_EQ(q.text("Label4(2)"), "何分後に追いつくでしょう。");
    EXPECT_EQ(q.text("Label4(4)"), "答え　　　　分");
    EXPECT_EQ(q.text("Label7(0)"), "ごろうが走る時間(分)");
    EXPECT_EQ(q.text("Label7(1)"), "");
    EXPECT_EQ(q.text("Label7(2)"), "ごろうの速さ（ｍ）");
    EXPECT_EQ(q.text("Label7(3)"), "差（ｍ）");
    EXPECT_EQ(q.text("Label6(0)"), "　10分間で差がいくらになったかを考える。　77×10＝770（ｍ）");
    EXPECT_EQ(q.text("Label6(1)"), "　１分ごとに55ｍ追いついていくので、770ｍ追いつくためには");
    EXPECT_EQ(q.text("Label6(2)"), "　　　770÷55＝");
    EXPECT_EQ(row(q, 1), (std::vector<int>{770, 847, 924, 1001, 1078, 1155, 1232, 1309}));
    EXPECT_EQ(row(q, 2), (std::vector<int>{0, 132, 264, 396, 528, 660, 792, 924}));
    EXPECT_EQ(row(q, 3), (std::vector<int>{770, 715, 660, 605, 550, 495, 440, 385}));
    EXPECT_EQ(q.expectedCells[kap::kChangeAnswer], 14);
    // every chase comes out in whole minutes
    const int minutes[8] = {15, 10, 15, 14, 14, 16, 10, 20};
    // Sets 1 to 8 each give a whole number of minutes, and this list pins each one.
    for (int r = 1; r <= 8; ++r) {
        ScriptedRandom rng{3, r};
        EXPECT_EQ(tableOfChangeQuestion(rng, 2).expectedCells[kap::kChangeAnswer], minutes[r - 1]) << r;
    }
}

// With n = 15 bottles of the 60-yen juice, 40 − 15 = 25 are 100-yen, and 25×100 + 15×60 = 3400.
// From 20 of each, or 3200, every swap adds 100 − 60 = 40, so 200÷40 = 5 more bottles gives 25.
TEST(TableOfChangeGenerator, TheSalesMix) {
    const kap::Question q = ask(2, {4, 15, 6, 10}); // n = 15, c = 60, e = 100
    EXPECT_EQ(q.text("Label4(0)"), "100円のジュースと60円のジュースをあわせて４０本売りました。");
    EXPECT_EQ(q.text("Label4(1)"), "その売上高は3400円です。");
    EXPECT_EQ(q.text("Label4(2)"), "100円のジュースを何本売ったでしょう。");
    EXPECT_EQ(q.text("Label4(4)"), "答え　　　　本");
    EXPECT_EQ(q.text("Label7(0)"), "");
    EXPECT_EQ(q.text("Label7(1)"), "100円のジュース（本）");
    EXPECT_EQ(q.text("Label7(2)"), "60円のジュース（本）");
    EXPECT_EQ(q.text("Label7(3)"), "売上高（円）");
    EXPECT_EQ(q.text("Label6(0)"), "　20本ずつの場合、売上は3200円になり、あと200円たりない。");
    EXPECT_EQ(q.text("Label6(1)"), "　100円の割合を１本増やすごとに40円売上が増えるので、");
    EXPECT_EQ(q.text("Label6(2)"), "　　　200÷40＝");
    EXPECT_EQ(row(q, 1), (std::vector<int>{20, 21, 22, 23, 24, 25, 26, 27}));
    EXPECT_EQ(row(q, 2), (std::vector<int>{20, 19, 18, 17, 16, 15, 14, 13}));
    EXPECT_EQ(row(q, 3), (std::vector<int>{3200, 3240, 3280, 3320, 3360, 3400, 3440, 3480}));
    EXPECT_EQ(q.expectedCells[kap::kChangeAnswer], 25);
    EXPECT_EQ(q.value("hintColumns"), 4);
    EXPECT_EQ(q.value("row1"), 0);
}

// The eleven pairs run downward by a and then by b, always with a > b. Index 5, (7, 3), is the
// pair the stories above rely on.
TEST(TableOfChangeGenerator, TheRatePairs) {
    const int pairs[11][2] = {{8, 4}, {8, 3}, {7, 5}, {7, 4}, {7, 3}, {6, 5}, {6, 4}, {6, 3}, {5, 4}, {5, 3}, {4, 3}};
    for (int i = 1; i <= 11; ++i) {
        EXPECT_EQ(kap::changeRatePair(i).a, pairs[i - 1][0]);
        EXPECT_EQ(kap::changeRatePair(i).b, pairs[i - 1][1]);
    }
}
