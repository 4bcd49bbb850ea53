// The whole-as-one unit's generator: the minutes table and the two-pipe
// table against exact arithmetic, each mode's texts and cells for scripted
// draws, fractions checked in lowest terms, and the tape diagram of the hint.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "core/CellEntry.h"
#include "core/Random.h"
#include "units/quantity/WholeAsOneGenerator.h"

using kap::CellEntry;
using kap::DrawStep;
using kap::Question;
using kap::ScriptedRandom;
using kap::wholeAsOneCells;
using kap::wholeAsOneQuestion;

namespace {

// A leftover draw fails the case, because it means the mode used fewer draws than listed.
Question make(std::initializer_list<int> draws, int mode) {
    ScriptedRandom rng(draws);
    Question q = wholeAsOneQuestion(rng, mode);
    EXPECT_TRUE(rng.empty()) << "draws left over";
    return q;
}

// The first edit with that name decides the result. An unset visible flag counts as hidden, and a
// name with no edit gives false.
bool shows(const kap::ControlEdits& edits, const std::string& name) {
    for (const auto& e : edits)
        if (e.name == name) return e.visible.value_or(false);
    return false;
}

// L/K reduced is n/d, and (d - n)/d of the other means' W minutes is the
// listed rest, a whole number of minutes.
TEST(WholeTables, MinutesTableIsExact) {
    const auto rows = kap::wholeMinutesTable();
    ASSERT_EQ(rows.size(), 17u);
    for (size_t k = 0; k < rows.size(); ++k) {
        const auto& r = rows[k];
        // The trace shows the row number counted from 1.
        SCOPED_TRACE("k = " + std::to_string(k + 1));
        // L < K keeps L/K a proper fraction, so the rest (d − n)/d is positive.
        EXPECT_LT(r.L, r.K);
        const int g = std::gcd(r.L, r.K);
        EXPECT_EQ(r.n, r.L / g);
        EXPECT_EQ(r.d, r.K / g);
        // For example, row 1 has K = 18 and L = 12, so g = 6, giving n = 2 and d = 3. With W = 30,
        // (3 − 2)·30 = 30 divides by 3 and gives a rest of 10.
        EXPECT_EQ((r.d - r.n) * r.W % r.d, 0);
        EXPECT_EQ(r.rest, (r.d - r.n) * r.W / r.d);
    }
    // the rows of the table as listed
    const int K[] = {18, 18, 18, 18, 18, 15, 15, 15, 20, 20, 20, 20, 20, 24, 24, 24, 24};
    const int L[] = {12, 10, 9, 6, 4, 10, 5, 3, 15, 10, 12, 16, 14, 6, 12, 10, 16};
    const int W[] = {30, 45, 36, 42, 36, 39, 30, 35, 40, 50, 40, 45, 40, 44, 46, 48, 45};
    const int rest[] = {10, 20, 18, 28, 28, 13, 20, 28, 10, 25, 16, 9, 12, 33, 23, 28, 15};
    for (size_t k = 0; k < 17; ++k) {
        EXPECT_EQ(rows[k].K, K[k]) << k + 1;
        EXPECT_EQ(rows[k].L, L[k]) << k + 1;
        EXPECT_EQ(rows[k].W, W[k]) << k + 1;
        EXPECT_EQ(rows[k].rest, rest[k]) << k + 1;
    }
}

// Together the pipes need A·B / (A + B) minutes, a whole number.
TEST(WholeTables, PipesTableIsExact) {
    const auto rows = kap::wholePipesTable();
    ASSERT_EQ(rows.size(), 21u);
    for (size_t j = 0; j < rows.size(); ++j) {
        const auto& r = rows[j];
        // For example, row 3 has A = B = 10: 100 is a multiple of 20, and together = 5.
        EXPECT_EQ(r.A * r.B % (r.A + r.B), 0) << j + 1;
        EXPECT_EQ(r.together, r.A * r.B / (r.A + r.B)) << j + 1;
    }
    EXPECT_EQ(rows[2].A, 10);
    EXPECT_EQ(rows[2].B, 10);
    EXPECT_EQ(rows[2].together, 5);
}

// Mode 0: the part done in one minute, 1/T.
struct OneMinuteCase {
    std::vector<int> draws;
    const char *l0, *l1;
    // T is the denominator of the expected 1/T.
    int T;
};
// The first draw is the type, 1 to 4. In types 1 and 2 the walking time in the text is twice the
// second draw (18 gives 36, 10 gives 20). In types 3 and 4 the second and third draws appear as A
// and B unchanged.
const OneMinuteCase kOneMinute[] = {
    {{1, 18, 20}, "ともよさんは、家から公園まで行くのに、歩けば36分、自転車では20分かかります。",
     "１分間に歩く道のりは、家から公園までのどれだけにあたるでしょう。", 36},
    {{2, 10, 15}, "ともよさんは、家から公園まで行くのに、歩けば20分、自転車では15分かかります。",
     "１分間に自転車で進む道のりは、家から公園までのどれだけにあたるでしょう。", 15},
    {{3, 12, 25}, "水道管で水そうに水を入れます。Ａの管では12分、Ｂの管では25分かかります。",
     "１分間にＡの管から入る水の量は、水そう全体の量のどれだけにあたるでしょう。", 12},
    {{4, 20, 30}, "水道管で水そうに水を入れます。Ａの管では20分、Ｂの管では30分かかります。",
     "１分間にＢの管から入る水の量は、水そう全体の量のどれだけにあたるでしょう。", 30},
};
TEST(WholeOneMinute, EveryTypeTextsAndAnswer) {
    for (const OneMinuteCase& c : kOneMinute) {
        ScriptedRandom rng;
        for (int d : c.draws) rng.push(d);
        const Question q = wholeAsOneQuestion(rng, 0);
        EXPECT_TRUE(rng.empty());
        EXPECT_EQ(q.text("Label4(0)"), c.l0);
        EXPECT_EQ(q.text("Label4(1)"), c.l1);
        EXPECT_EQ(q.text("Label4(2)"), "分数で答えなさい。");
        // The cells are denominator, numerator and minutes, in that order. −1 marks the minutes
        // cell as not asked.
        EXPECT_EQ(q.expectedCells, (std::vector<int>{c.T, 1, -1})) << c.T;
        EXPECT_EQ(q.text("Label5(2)"), "　全体の何分の１になっているか考えよう。");
        EXPECT_EQ(q.text("Label5(1)"), "");
        EXPECT_EQ(q.text("Label5(3)"), "");
        EXPECT_TRUE(shows(q.edits, "Line1(0)"));
        EXPECT_FALSE(shows(q.edits, "Label3"));
        // The hint figure must equal the standalone tape diagram for the same T.
        EXPECT_EQ(q.hintFigure.steps, kap::wholeTapeDiagram(c.T).steps);
    }
    // 26 is outside the allowed range of the third draw, so the generator throws before make's
    // leftover check runs.
    EXPECT_THROW(make({1, 18, 26}, 0), std::logic_error); // B is W/2 .. W/2 + 5
}

// Modes 1 and 2: the type, the row, the other means' time.
struct PartCase {
    int mode;
    std::vector<int> draws;
    // l0 to l2 are the question lines, and h2 and h3 are the hint lines.
    const char *l0, *l1, *l2, *h2, *h3;
    // num and den are the expected fraction in lowest terms.
    int num, den;
    // calcWhole and calcUsed are the minute counts shown in the hint's calculation labels.
    const char *calcWhole, *calcUsed;
};
// The draws are the type, the table row and the other means' time. In the first case, row 1 has K
// = 18 and L = 12, so the answer is 12/18 = 2/3 and the text's walking time is the drawn 40. In
// the first mode 2 case, row 16 has K = 24 and L = 10, so the rest is 1 − 10/24 = 7/12.
const PartCase kParts[] = {
    {1, {1, 1, 40}, "ともよさんは、家から公園まで行くのに、歩けば40分、自転車では18分かかります。",
     "家から公園までの道のりを１とした場合、自転車で12分進む道のりは", "いくらでしょう。　分数で答えなさい。",
     "　１分間に進む道のりを求めて、何分進んだかを考える。", "　", 2, 3, "18", "12"},
    {1, {2, 13, 16}, "ともよさんは、家から公園まで行くのに、歩けば40分、自転車では16分かかります。",
     "家から公園までの道のりを１とした場合、歩いて28分進む道のりは", "いくらでしょう。　分数で答えなさい。",
     "　１分間に進む道のりを求めて、何分進んだかを考える。", "　", 7, 10, "40", "28"},
    {1, {3, 16, 12}, "水道管で水そうに水を入れます。Ａの管では12分、Ｂの管では24分かかります。",
     "水そう全体の量を１とした場合、Ｂの管で10分水を入れた量は", "いくらになるでしょう。　分数で答えなさい。",
     "　１分間に入る水の量を求めて、何分間入れたか考える。", "　", 5, 12, "24", "10"},
    {1, {4, 8, 10}, "水道管で水そうに水を入れます。Ａの管では15分、Ｂの管では10分かかります。",
     "水そう全体の量を１とした場合、Ａの管で3分水を入れた量は", "いくらになるでしょう。　分数で答えなさい。",
     "　１分間に入る水の量を求めて、何分間入れたか考える。", "　", 1, 5, "15", "3"},
    {2, {1, 16, 35}, "ともよさんは、家から公園まで行くのに、歩けば35分、自転車では24分かかります。",
     "はじめに自転車で10分進みました。家から公園までの道のりを１とした場合、",
     "残りの道のりはいくらでしょう。　分数で答えなさい。", "　はじめに、10分進んだ道のりを求める。※「□分の量」参照",
     "　その道のりを全体の道のり[1]から引いた量が残りの道のりになる。", 7, 12, "24", "10"},
    {2, {2, 1, 20}, "ともよさんは、家から公園まで行くのに、歩けば36分、自転車では20分かかります。",
     "はじめに歩いて24分進みました。家から公園までの道のりを１とした場合、",
     "残りの道のりはいくらでしょう。　分数で答えなさい。", "　はじめに、24分進んだ道のりを求める。※「□分の量」参照",
     "　その道のりを全体の道のり[1]から引いた量が残りの道のりになる。", 1, 3, "36", "24"},
    {2, {3, 9, 11}, "水道管で水そうに水を入れます。Ａの管では11分、Ｂの管では20分かかります。",
     "Ｂの管で15分間水を入れました。水そう全体の量を１とした場合、",
     "残りの量はいくらになるでしょう。　分数で答えなさい。", "　はじめに、15分入れた水の量を求める。※「□分の量」参照",
     "　その量を水そう全体の量[1]から引いた量が残りの水の量になる。", 1, 4, "20", "15"},
    {2, {4, 5, 14}, "水道管で水そうに水を入れます。Ａの管では18分、Ｂの管では14分かかります。",
     "Ａの管で4分間水を入れました。水そう全体の量を１とした場合、",
     "残りの量はいくらになるでしょう。　分数で答えなさい。", "　はじめに、4分入れた水の量を求める。※「□分の量」参照",
     "　その量を水そう全体の量[1]から引いた量が残りの水の量になる。", 7, 9, "18", "4"},
};
TEST(WholePart, EveryTypeOfModesOneAndTwo) {
    for (const PartCase& c : kParts) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " t = " + std::to_string(c.draws[0]));
        ScriptedRandom rng;
        for (int d : c.draws) rng.push(d);
        const Question q = wholeAsOneQuestion(rng, c.mode);
        EXPECT_TRUE(rng.empty());
        EXPECT_EQ(q.text("Label4(0)"), c.l0);
        EXPECT_EQ(q.text("Label4(1)"), c.l1);
        EXPECT_EQ(q.text("Label4(2)"), c.l2);
        EXPECT_EQ(q.text("Label5(0)"), "");
        EXPECT_EQ(q.text("Label5(1)"), "");
        EXPECT_EQ(q.text("Label5(2)"), c.h2);
        EXPECT_EQ(q.text("Label5(3)"), c.h3);
        // The cells are denominator first, then numerator, with the minutes cell not asked.
        EXPECT_EQ(q.expectedCells, (std::vector<int>{c.den, c.num, -1}));
        // This guards the table itself, so an expectation not in lowest terms cannot pass by
        // mistake.
        EXPECT_EQ(std::gcd(c.num, c.den), 1);
        EXPECT_EQ(q.text("Label2(1)"), "1");
        EXPECT_EQ(q.text("Label2(0)"), c.calcWhole);
        EXPECT_EQ(q.text("Label2(2)"), "×");
        EXPECT_EQ(q.text("Label2(3)"), c.calcUsed);
        const bool rest = c.mode == 2;
        // Only the rest mode adds the "1 －" labels in slots 4 and 5.
        if (rest) {
            EXPECT_EQ(q.text("Label2(4)"), "1");
            EXPECT_EQ(q.text("Label2(5)"), "－");
        }
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(shows(q.hintEdits, "Label2(" + std::to_string(i) + ")"), i <= 3 || (rest && i <= 5)) << i;
        EXPECT_TRUE(shows(q.hintEdits, "Line1(1)"));
        EXPECT_FALSE(shows(q.hintEdits, "Line1(2)"));
        ASSERT_EQ(q.hintFigure.steps.size(), 1u);
        // In these modes the hint figure is only the panel fill, matching the first step of the
        // tape diagram.
        EXPECT_EQ(q.hintFigure.steps[0], (DrawStep{DrawStep::Kind::Fill, 10000, 7500, 29050, 13000, 0x00707040}));
    }
}

// Modes 3 and 4: minutes in cell 2.
TEST(WholeMinutes, InTurnAndTogether) {
    // mode 3, t = 1, row 14: 33 minutes
    Question q = make({1, 14}, 3);
    EXPECT_EQ(q.text("Label4(0)"), "ともよさんは、家から公園まで行くのに、歩けば44分、自転車では24分かかります。");
    EXPECT_EQ(q.text("Label4(1)"), "自転車で出発して6分進みましたが、パンクしたので、そのあとは歩きました。");
    EXPECT_EQ(q.text("Label4(2)"), "歩いた時間は何分になるでしょう。");
    EXPECT_EQ(q.text("Label5(2)"), "　　　　　　　　　　　　　　残りの道のり ÷ １分間に歩く道のり");
    EXPECT_EQ(q.text("Label5(3)"), "　");
    EXPECT_EQ(q.expectedCells, (std::vector<int>{-1, -1, 33}));
    EXPECT_EQ(q.text("Label2(1)"), "3");
    EXPECT_EQ(q.text("Label2(0)"), "4");
    EXPECT_EQ(q.text("Label2(2)"), "÷");
    EXPECT_EQ(q.text("Label2(7)"), "1");
    EXPECT_EQ(q.text("Label2(6)"), "44");
    // The minutes modes show Label3 and hide Line1(0), the reverse of mode 0.
    EXPECT_TRUE(shows(q.edits, "Label3"));
    EXPECT_FALSE(shows(q.edits, "Line1(0)"));
    EXPECT_FALSE(shows(q.hintEdits, "Label5(0)"));
    for (const char* n : {"Label2(0)", "Label2(1)", "Label2(2)", "Label2(6)", "Label2(7)", "Line1(1)", "Line1(2)"})
        EXPECT_TRUE(shows(q.hintEdits, n)) << n;
    EXPECT_FALSE(shows(q.hintEdits, "Label2(3)"));
    // Here the hint panel starts at x 13000 instead of the 10000 used in modes 0 to 2.
    EXPECT_EQ(q.hintFigure.steps[0], (DrawStep{DrawStep::Kind::Fill, 13000, 7500, 29050, 13000, 0x00707040}));
    // mode 3, t = 2, row 12: 9 minutes
    q = make({2, 12}, 3);
    EXPECT_EQ(q.text("Label4(0)"), "水道管で水そうに水を入れるのに、Ａの管では45分、Ｂの管では20分かかります。");
    EXPECT_EQ(q.text("Label4(1)"), "Ｂの管で16分間水を入れた後、ＢをとめてＡの管で水を入れました。");
    EXPECT_EQ(q.text("Label4(2)"), "水そうをいっぱいにするには、Ａの管で水を入れはじめて何分かかるでしょう。");
    EXPECT_EQ(q.text("Label5(2)"), "　　　　　　　　　　　残りの量 ÷ Ａの管で１分間に入る水の量");
    EXPECT_EQ(q.expectedCells, (std::vector<int>{-1, -1, 9}));
    // mode 4, row 3: A = B = 10, 5 minutes
    q = make({3}, 4);
    EXPECT_EQ(q.text("Label4(0)"), "水道管で水そうに水を入れるのに、Ａの管では10分、Ｂの管では10分かかります。");
    EXPECT_EQ(q.text("Label4(1)"), "両方の管を同時に使って水を入れると、水そうは何分でいっぱいになるでしょう。");
    EXPECT_EQ(q.text("Label4(2)"), "");
    EXPECT_EQ(q.text("Label5(0)"), "１分間に入る水の量（Ａ、Ｂあわせた量）");
    EXPECT_EQ(q.text("Label5(1)"), "");
    EXPECT_EQ(q.text("Label5(2)"), "　　いっぱいになる時間 ＝ 全体の量[ 1 ] ÷ 1分間に入る水の量");
    EXPECT_EQ(q.text("Label5(3)"), "　");
    // A and B sit in slots 0 and 6 on either side of the plus sign.
    EXPECT_EQ(q.text("Label2(2)"), "＋");
    EXPECT_EQ(q.text("Label2(0)"), "10");
    EXPECT_EQ(q.text("Label2(6)"), "10");
    EXPECT_EQ(q.expectedCells, (std::vector<int>{-1, -1, 5}));
    for (const auto& e : q.hintEdits) EXPECT_NE(e.name, "Label5(0)"); // all four hint lines stay
}

// The check: fractions in lowest terms only; the minutes cell alone.
TEST(WholeCells, TheCheckOfEachKindOfAnswer) {
    // mode 0, W = 36: 1/36 right, 2/72 wrong
    Question q = make({1, 18, 20}, 0);
    CellEntry e;
    // setup takes the cells for this question and mode. In mode 0 only the two fraction cells are
    // shown.
    e.setup(wholeAsOneCells(q, 0));
    EXPECT_TRUE(e.shown(0));
    EXPECT_TRUE(e.shown(1));
    EXPECT_FALSE(e.shown(2));
    // Typing 72 and 2 enters 2/72. It equals 1/36 but is not in lowest terms, so both cells are
    // marked wrong and the unused minutes cell keeps the rest colour.
    e.choose(0), e.type(7), e.type(2), e.choose(1), e.type(2);
    EXPECT_FALSE(e.check());
    EXPECT_EQ(e.colour(0), kap::kCellWrong);
    EXPECT_EQ(e.colour(1), kap::kCellWrong);
    EXPECT_EQ(e.colour(2), kap::kCellRest);
    e.retry();
    // After retry, entering 36 and 1 passes.
    e.choose(0), e.type(3), e.type(6), e.choose(1), e.type(1);
    EXPECT_TRUE(e.check());
    // mode 1, row 1: 12/18 is wrong, 2/3 right
    q = make({1, 1, 40}, 1);
    e.setup(wholeAsOneCells(q, 1));
    // 12/18 is the right value but not reduced, so it fails.
    e.choose(0), e.type(1), e.type(8), e.choose(1), e.type(1), e.type(2);
    EXPECT_FALSE(e.check());
    EXPECT_EQ(e.colour(0), kap::kCellWrong);
    EXPECT_EQ(e.colour(1), kap::kCellWrong);
    // The wrong cells are entered again without a retry, and 3 over 2 then passes as 2/3.
    e.choose(0), e.type(3), e.choose(1), e.type(2);
    EXPECT_TRUE(e.check());
    // mode 4: the minutes cell only
    q = make({3}, 4);
    e.setup(wholeAsOneCells(q, 4));
    EXPECT_FALSE(e.shown(0));
    EXPECT_FALSE(e.shown(1));
    EXPECT_TRUE(e.shown(2));
    // Choosing the hidden cell 0 is refused.
    EXPECT_FALSE(e.choose(0));
    e.choose(2), e.type(6);
    EXPECT_FALSE(e.check());
    EXPECT_EQ(e.colour(2), kap::kCellWrong);
    // A hidden cell keeps the rest colour even after a failed check.
    EXPECT_EQ(e.colour(0), kap::kCellRest);
    e.choose(2), e.type(5);
    EXPECT_TRUE(e.check());
    // A right answer turns the minutes cell to the checked colour.
    EXPECT_EQ(e.colour(2), kap::kCellChecked);
}

// The tape diagram for T = 20: the panel, the whole with three ticks, the
// minute's part, 2 × 90 dots of the arcs, four texts.
TEST(WholeTape, TheDiagramStepByStep) {
    const kap::Figure f = kap::wholeTapeDiagram(20);
    // u is one minute's width: the bar from 15000 to 26000 is 11000 wide, and 11000 / 20 = 550.
    const double u = 550;
    // The steps are the panel, the bar, three ticks, the minute's part, 180 arc dots and four
    // texts, 190 in all.
    ASSERT_EQ(f.steps.size(), 1u + 1 + 3 + 1 + 180 + 4);
    EXPECT_EQ(f.steps[0], (DrawStep{DrawStep::Kind::Fill, 10000, 7500, 29050, 13000, 0x00707040}));
    EXPECT_EQ(f.steps[1], (DrawStep{DrawStep::Kind::Fill, 15000, 9500, 26000, 9550, 0x00FFFFFF}));
    EXPECT_EQ(f.steps[2], (DrawStep{DrawStep::Kind::Line, 15000, 9300, 15000, 9750, 0x00FFFFFF}));
    EXPECT_EQ(f.steps[3], (DrawStep{DrawStep::Kind::Line, 15000 + u, 9300, 15000 + u, 9750, 0x00FFFFFF}));
    EXPECT_EQ(f.steps[4], (DrawStep{DrawStep::Kind::Line, 26000, 9300, 26000, 9750, 0x00FFFFFF}));
    EXPECT_EQ(f.steps[5], (DrawStep{DrawStep::Kind::Fill, 15000, 9400, 15000 + u, 9650, 0x00FFFFC0}));
    // the arcs: i = 0..44 and 66..110, over and under the bar
    std::vector<int> xs;
    // Each over/under pair is mirrored about the bar at y 9500. The index i is recovered from x =
    // 15000 + 100·i, so i = 110 falls at the bar's right end, 26000.
    for (size_t s = 6; s < 186; s += 2) {
        const DrawStep& over = f.steps[s];
        const DrawStep& under = f.steps[s + 1];
        ASSERT_EQ(over.kind, DrawStep::Kind::Point);
        EXPECT_EQ(over.x1, under.x1);
        EXPECT_NEAR(9500 - over.y1, under.y1 - 9500, 1e-9);
        const int i = int(std::lround((over.x1 - 15000) / 100));
        // At i = 110 the angle is 110·180·3.14/19800 = 3.14, so the arc spans the whole bar. The
        // indices 45 to 65 are skipped.
        EXPECT_NEAR(9500 - over.y1, 1500 * std::sin(i * 180 * 3.14 / 19800), 1e-9);
        xs.push_back(i);
    }
    ASSERT_EQ(xs.size(), 90u);
    EXPECT_EQ(xs[44], 44);
    EXPECT_EQ(xs[45], 66);
    EXPECT_EQ(xs.back(), 110);
    // The four texts are "1" over the bar, "20分" under it, "？" over the minute's part in the
    // part's colour, and "1分" under the part, all at 12 pt.
    const auto text = [&](size_t s) { return f.steps[s]; };
    EXPECT_EQ(text(186).text, "1");
    EXPECT_EQ(text(186).x1, 20200);
    EXPECT_EQ(text(186).y1, 7800);
    EXPECT_EQ(text(187).text, "20分");
    EXPECT_EQ(text(187).x1, 19700);
    EXPECT_EQ(text(187).y1, 10600);
    EXPECT_EQ(text(188).text, "？");
    // The "？" is placed near the part's centre, 15000 + 275, shifted left by 250.
    EXPECT_EQ(text(188).x1, 15000 + u / 2 - 250);
    EXPECT_EQ(text(188).y1, 8300);
    EXPECT_EQ(text(188).colour, 0x00FFFFC0u);
    EXPECT_EQ(text(189).text, "1分");
    EXPECT_EQ(text(189).x1, 15000 + u / 2 - 500);
    EXPECT_EQ(text(189).y1, 10000);
    for (size_t s = 186; s < 190; ++s) EXPECT_EQ(text(s).pt, 12);
}

} // namespace
