#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <vector>
#include <string>

#include "core/Random.h"
#include "units/number/FractionMulDivGenerator.h"

using kap::MulDivProblem;
using kap::mulDivProblems;
using kap::mulDivQuestion;
using kap::ScriptedRandom;

namespace {

struct Exact {
    long num, den; // lowest terms, den > 0
};
Exact make(long n, long d) {
    const long g = std::gcd(n, d);
    return {n / g, d / g};
}
// a/b × c/d, or a/b ÷ c/d; a whole number n is n/1.
Exact compute(const MulDivProblem& p, bool divide) {
    const long c = p.c, d = p.d == 0 ? 1 : p.d;
    return divide ? make(long(p.a) * d, long(p.b) * c) : make(long(p.a) * c, long(p.b) * d);
}

// Which numbers of the working cancel, worked out from the numbers alone:
// the first numerator with the lower right, the first denominator with the
// upper right.
int cancelKind(const MulDivProblem& p, bool divide) {
    const kap::MulDivWorking w = kap::mulDivWorking(p, divide);
    const bool across = std::gcd(w.topLeft, w.bottomRight) > 1;
    const bool back = std::gcd(w.bottomLeft, w.topRight) > 1;
    if (across && back) return 3;
    if (across) return 1;
    if (back) return 2;
    return kap::kMulDivNoCancel;
}

std::string show(const MulDivProblem& p, bool divide) {
    std::string s = std::to_string(p.a) + "/" + std::to_string(p.b) + (divide ? "÷" : "×") + std::to_string(p.c);
    if (p.d) s += "/" + std::to_string(p.d);
    s += "=" + std::to_string(p.num);
    if (p.den != 1) s += "/" + std::to_string(p.den);
    return s + " kind " + std::to_string(p.kind);
}

kap::Colour hintColourOf(const kap::Question& q, const std::string& name) {
    for (const kap::ControlEdit& e : q.hintEdits)
        if (e.name == name && e.fore) return *e.fore;
    return 0xFFFFFFFF;
}
bool shownBy(const kap::Question& q, const std::string& name) {
    for (const kap::ControlEdit& e : q.edits)
        if (e.name == name && e.visible) return *e.visible;
    return false;
}

} // namespace

// Every listed problem against exact arithmetic: the answer is the reduced
// product or quotient (whole results whole), and the hint kind names the
// numbers that really cancel in the working. Modes 0 and 1 cancel nothing,
// mode 1 multiplies by whole numbers only, only modes 2 and 3 have whole
// results.
TEST(FractionMulDivLists, EveryAnswerAndHintKindIsExact) {
    const size_t sizes[4] = {53, 50, 99, 103};
    for (int mode = 0; mode < 4; ++mode) {
        const auto list = mulDivProblems(mode);
        ASSERT_EQ(list.size(), sizes[mode]) << "mode " << mode;
        const bool divide = mode == kap::kMulDivDivision;
        for (const MulDivProblem& p : list) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " " + show(p, divide));
            ASSERT_GT(p.a, 0);
            ASSERT_GT(p.b, 0);
            ASSERT_GT(p.c, 0);
            const Exact r = compute(p, divide);
            EXPECT_EQ(p.num, r.num);
            EXPECT_EQ(p.den, r.den);
            const int kind = cancelKind(p, divide);
            switch (mode) {
            case 0:
            case 1:
                EXPECT_EQ(p.kind, 0);
                EXPECT_EQ(kind, kap::kMulDivNoCancel) << "something cancels";
                EXPECT_NE(p.den, 1) << "whole result";
                EXPECT_EQ(p.d == 0, mode == 1);
                break;
            case 2:
                EXPECT_EQ(p.kind, kind);
                EXPECT_NE(kind, kap::kMulDivNoCancel) << "a multiplication with nothing to cancel";
                break;
            case 3:
                EXPECT_EQ(p.kind, kind);
                break;
            }
        }
    }
    EXPECT_TRUE(mulDivProblems(4).empty());
    EXPECT_TRUE(mulDivProblems(-1).empty());
}

// 5/6×1 stands twice in mode 1, so it comes twice as often.
TEST(FractionMulDivLists, FiveSixthsTimesOneStandsTwice) {
    const auto list = mulDivProblems(1);
    const auto n = std::count_if(list.begin(), list.end(),
                                 [](const MulDivProblem& p) { return p.a == 5 && p.b == 6 && p.c == 1 && p.d == 0; });
    EXPECT_EQ(n, 2);
}

// Known questions, drawn by index: what the screen shows and expects, and
// which working numbers the hint colours.
struct QuestionCase {
    int mode, index;
    const char* question;
    const char* op;
    const char* first[2];  // numerator, denominator
    const char* second[2]; // numerator, denominator; {"n", ""} for a whole number
    const char* working[4]; // Label5(10), Label5(12), Label5(9), Label5(11)
    std::vector<int> cells;
    kap::Colour colours[4];      // hint colours of the working, same order
    const char* lines[3];
};

constexpr kap::Colour G = kap::kMulDivGrey, Y = kap::kMulDivYellow, B = kap::kMulDivBlue;

TEST(FractionMulDivQuestion, KnownProblemsShowTheirWorkingAndColours) {
    const char* turn = "　わる数の分母分子を入れかえ、";
    const char* asMul = "　かけ算になおして計算する。";
    const QuestionCase cases[] = {
        // mode 0, last: 5/8×7/9 = 35/72, no colours
        {0, 53, "次のかけ算をしましょう。", "×", {"5", "8"}, {"7", "9"}, {"5", "7", "8", "9"}, {35, 72, -1},
         {G, G, G, G}, {"←　分子どうしをかける。", "　", "←　分母どうしをかける。"}},
        // mode 1: 3/4×3 = 9/4, the 3 written 3/1 in the working
        {1, 8, "次のかけ算をしましょう。", "×", {"3", "4"}, {"3", ""}, {"3", "3", "4", "1"}, {9, 4, -1},
         {G, G, G, G}, {"", "　整数は分母が１の分数になおす。", ""}},
        // mode 2 first: 3/5×25 = 15 in the whole-number cell; kind 2: 5 and 25 yellow
        {2, 1, "次のかけ算をしましょう。", "×", {"3", "5"}, {"25", ""}, {"3", "25", "5", "1"}, {-1, -1, 15},
         {G, Y, Y, G},
         {"　分子どうし、分母どうしをかける。", "　かける前に、約分できる数を約分する。", "　黄色の数字を約分する。"}},
        // mode 2, kind 1: 9/4×11/6 = 33/8; 9 and 6 yellow
        {2, 59, "次のかけ算をしましょう。", "×", {"9", "4"}, {"11", "6"}, {"9", "11", "4", "6"}, {33, 8, -1},
         {Y, G, G, Y},
         {"　分子どうし、分母どうしをかける。", "　かける前に、約分できる数を約分する。", "　黄色の数字を約分する。"}},
        // mode 2, kind 3 with a whole result: 16/3×9/4 = 12
        {2, 97, "次のかけ算をしましょう。", "×", {"16", "3"}, {"9", "4"}, {"16", "9", "3", "4"}, {-1, -1, 12},
         {B, Y, Y, B},
         {"　分子どうし、分母どうしをかける。", "　かける前に、約分できる数を約分する。",
          "　黄色、水色の数字を約分する。"}},
        // mode 3 first: 3/2÷9/2 = 1/3; working 3×2 over 2×9, 2 and 2 yellow, 3 and 9 light blue
        {3, 1, "次のわり算をしましょう。", "÷", {"3", "2"}, {"9", "2"}, {"3", "2", "2", "9"}, {1, 3, -1},
         {B, Y, Y, B}, {turn, asMul, "　黄色、水色の数字を約分する。"}},
        // mode 3, kind 2: 2/5÷1/15 = 6
        {3, 18, "次のわり算をしましょう。", "÷", {"2", "5"}, {"1", "15"}, {"2", "15", "5", "1"}, {-1, -1, 6},
         {G, Y, Y, G}, {turn, asMul, "　黄色の数字を約分する。"}},
        // mode 3, kind 1: 3/2÷3 = 1/2; working 3×1 over 2×3, the two 3s yellow
        {3, 46, "次のわり算をしましょう。", "÷", {"3", "2"}, {"3", ""}, {"3", "1", "2", "3"}, {1, 2, -1},
         {Y, G, G, Y}, {turn, asMul, "　黄色の数字を約分する。"}},
        // mode 3, kind 4: 3/4÷7/5 = 15/28, nothing coloured, no third line
        {3, 89, "次のわり算をしましょう。", "÷", {"3", "4"}, {"7", "5"}, {"3", "5", "4", "7"}, {15, 28, -1},
         {G, G, G, G}, {turn, asMul, ""}},
    };
    const char* working[4] = {"Label5(10)", "Label5(12)", "Label5(9)", "Label5(11)"};
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " problem " + std::to_string(c.index));
        ScriptedRandom rng({c.index});
        const kap::Question q = mulDivQuestion(rng, c.mode);
        EXPECT_EQ(q.kind, c.index);
        EXPECT_EQ(q.text("Label4(0)"), c.question);
        EXPECT_EQ(q.text("Label5(4)"), c.op);
        EXPECT_EQ(q.text("Label5(5)"), "＝");
        EXPECT_EQ(q.text("Label5(1)"), c.first[0]);
        EXPECT_EQ(q.text("Label5(0)"), c.first[1]);
        const bool whole = std::string(c.second[1]).empty();
        if (whole) {
            EXPECT_EQ(q.text("Label5(8)"), c.second[0]);
            EXPECT_EQ(q.text("Label5(3)"), "");
        } else {
            EXPECT_EQ(q.text("Label5(3)"), c.second[0]);
            EXPECT_EQ(q.text("Label5(2)"), c.second[1]);
        }
        EXPECT_EQ(shownBy(q, "Label5(8)"), whole);
        EXPECT_EQ(shownBy(q, "Label5(3)"), !whole);
        EXPECT_EQ(shownBy(q, "Label5(2)"), !whole);
        EXPECT_EQ(shownBy(q, "Line2(1)"), !whole);
        EXPECT_EQ(shownBy(q, "Label5(6)"), c.mode >= 2);
        EXPECT_TRUE(shownBy(q, "Line2(2)"));
        EXPECT_EQ(q.expectedCells, c.cells);
        EXPECT_EQ(q.text("Label5(13)"), "×");
        EXPECT_EQ(q.text("Label5(14)"), "×");
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(working[i]);
            EXPECT_EQ(q.text(working[i]), c.working[i]);
            // hidden at the question, coloured by the hint
            EXPECT_FALSE(shownBy(q, working[i]));
            const kap::Colour hinted = hintColourOf(q, working[i]);
            EXPECT_EQ(hinted == 0xFFFFFFFF ? G : hinted, c.colours[i]);
        }
        EXPECT_EQ(q.text("Label8"), c.lines[0]);
        EXPECT_EQ(q.text("Label3"), c.lines[1]);
        EXPECT_EQ(q.text("Label7"), c.lines[2]);
        // the problem panel, and the hint's rectangle over its lower part
        ASSERT_EQ(q.figure.steps.size(), 1u);
        EXPECT_EQ(q.figure.steps[0].colour, 0x00606060u);
        ASSERT_EQ(q.hintFigure.steps.size(), 1u);
        EXPECT_EQ(q.hintFigure.steps[0].y1, 10000);
        EXPECT_EQ(q.hintFigure.steps[0].y2, 16000);
        EXPECT_EQ(q.hintFigure.steps[0].colour, kap::kMulDivHintBack);
    }
}

// Each mode draws uniformly over its own list: the draw asks for 1..n.
TEST(FractionMulDivQuestion, DrawsOverTheWholeList) {
    for (int mode = 0; mode < 4; ++mode) {
        const int n = int(mulDivProblems(mode).size());
        ScriptedRandom rng({n});
        const kap::Question q = mulDivQuestion(rng, mode);
        EXPECT_EQ(q.kind, n);
        ScriptedRandom beyond({n + 1});
        EXPECT_THROW(mulDivQuestion(beyond, mode), std::logic_error);
    }
}
