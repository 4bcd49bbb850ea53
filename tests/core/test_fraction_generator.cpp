/*
 * Tests the fraction addition and subtraction generator. Each mode's problem list is checked
 * against exact rational arithmetic and the answer form that mode wants, and the order of
 * operations and the one duplicate are pinned. fractionQuestion must place the problem chosen by
 * its 1-based draw into named labels and answer cells. fractionRandomMode maps 4 to 3, and modes
 * outside 0..3 give empty lists.
 */
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <string>
#include <utility>

#include "core/Random.h"
#include "units/number/FractionGenerator.h"

using kap::FractionProblem;
using kap::fractionProblems;
using kap::fractionQuestion;
using kap::ScriptedRandom;

namespace {

struct Exact {
    long num, den; // den > 0, lowest terms
};
// Divides by the non-negative gcd, so the sign stays on n when d > 0; (2, 4) gives 1/2.
Exact make(long n, long d) {
    const long g = std::gcd(n, d);
    return {n / g, d / g};
}
// a/b ± c/d = (ad ± cb)/bd in long, then reduced: 1/2 + 1/3 = 5/6.
Exact combine(const FractionProblem& p) {
    const long n = p.op == kap::kFractionAdd ? long(p.a) * p.d + long(p.c) * p.b
                                             : long(p.a) * p.d - long(p.c) * p.b;
    return make(n, long(p.b) * p.d);
}

// The problem as text, e.g. "3/8+1/8=1/2"; used both as trace and as the duplicate key.
std::string show(const FractionProblem& p) {
    return std::to_string(p.a) + "/" + std::to_string(p.b) + (p.op == kap::kFractionAdd ? "+" : "-") +
           std::to_string(p.c) + "/" + std::to_string(p.d) + "=" + std::to_string(p.num) + "/" +
           std::to_string(p.den);
}

// Every listed answer is the exact sum or difference, in the form the mode
// asks for: over the least common denominator (modes 0, 1) or reduced
// (modes 2, 3); never whole, zero or negative; the operands proper.
TEST(FractionLists, EveryAnswerIsExactInTheModesForm) {
    // List lengths for modes 0..3.
    const size_t sizes[4] = {25, 74, 48, 35};
    for (int mode = 0; mode < 4; ++mode) {
        const auto list = fractionProblems(mode);
        ASSERT_EQ(list.size(), sizes[mode]) << "mode " << mode;
        for (const FractionProblem& p : list) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " " + show(p));
            EXPECT_GT(p.a, 0);
            EXPECT_LT(p.a, p.b);
            EXPECT_GT(p.c, 0);
            EXPECT_LT(p.c, p.d);
            const Exact r = combine(p);
            EXPECT_GT(r.num, 0);
            // A zero result reduces to 0/1, so this and the check above exclude whole and zero
            // answers.
            EXPECT_NE(r.den, 1) << "whole result";
            // the stated answer equals the exact result
            EXPECT_EQ(long(p.num) * r.den, r.num * long(p.den));
            // This also holds in modes 0 and 1, so there the result over the lcm is already in
            // lowest terms, e.g. 1/2 + 1/3 = 5/6.
            EXPECT_EQ(std::gcd(p.num, p.den), 1) << "answer not in lowest terms";
            const int lcm = std::lcm(p.b, p.d);
            switch (mode) {
            case 0:
                EXPECT_EQ(p.op, kap::kFractionAdd);
                EXPECT_NE(p.b, p.d);
                EXPECT_EQ(p.den, lcm) << "not over the least common denominator";
                break;
            case 1:
                EXPECT_EQ(p.op, kap::kFractionSub);
                EXPECT_NE(p.b, p.d);
                EXPECT_EQ(p.den, lcm) << "not over the least common denominator";
                break;
            case 2:
                EXPECT_EQ(p.b, p.d);
                // Equal denominators plus a smaller answer denominator mean reduction happened:
                // 3/4 - 1/4 = 2/4 = 1/2.
                EXPECT_LT(p.den, p.b) << "nothing to reduce";
                break;
            case 3:
                EXPECT_NE(p.b, p.d);
                // Below the lcm means the common-denominator result still reduced: 1/2 - 1/6 = 2/6
                // = 1/3.
                EXPECT_LT(p.den, lcm) << "nothing to reduce";
                break;
            }
        }
    }
}

TEST(FractionLists, OperationsInOrderAndTheDoubledProblem) {
    const auto reduce = fractionProblems(2);
    // In modes 2 and 3 the first 21 problems subtract and the rest add.
    for (size_t i = 0; i < reduce.size(); ++i)
        EXPECT_EQ(reduce[i].op, i < 21 ? kap::kFractionSub : kap::kFractionAdd) << i;
    const auto both = fractionProblems(3);
    for (size_t i = 0; i < both.size(); ++i)
        EXPECT_EQ(both[i].op, i < 21 ? kap::kFractionSub : kap::kFractionAdd) << i;
    // within each list every problem stands once, but 3/8+1/8 twice in mode 2
    for (int mode = 0; mode < 4; ++mode) {
        std::map<std::string, int> seen;
        for (const FractionProblem& p : fractionProblems(mode)) ++seen[show(p)];
        for (const auto& [text, n] : seen)
            EXPECT_EQ(n, mode == 2 && text == "3/8+1/8=1/2" ? 2 : 1) << mode << " " << text;
    }
    // Modes outside 0..3 give no problems.
    EXPECT_TRUE(fractionProblems(4).empty());
    EXPECT_TRUE(fractionProblems(-1).empty());
}

TEST(FractionLists, RandomModeTakesFourAsThree) {
    EXPECT_EQ(kap::fractionRandomMode(0), 0);
    EXPECT_EQ(kap::fractionRandomMode(1), 1);
    EXPECT_EQ(kap::fractionRandomMode(2), 2);
    EXPECT_EQ(kap::fractionRandomMode(3), 3);
    // 0..3 map to themselves, and 4 maps to 3.
    EXPECT_EQ(kap::fractionRandomMode(4), 3);
}

struct QuestionCase {
    const char* name;
    int mode, index;
    const char* ask;
    // The operand texts; fractionQuestion places a over b and c over d.
    const char* a; const char* b; const char* op; const char* c; const char* d;
    int num, den;
    const char* hint1; const char* hint2;
};
void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.name; }

const QuestionCase kQuestions[] = {
    {"FirstAddition", 0, 1, "次のたし算をしましょう。", "1", "2", "＋", "1", "3", 5, 6,
     "　はじめに通分をする。", "　通分した後に、たし算をする。"},
    {"LastSubtraction", 1, 74, "次のひき算をしましょう。", "1", "6", "－", "1", "9", 1, 18,
     "　はじめに通分をする。", "　通分した後に、ひき算をする。"},
    {"ReduceSubtraction", 2, 1, "次のひき算をしましょう。", "3", "4", "－", "1", "4", 1, 2,
     "　答えを約分する。", "　"},
    {"ReduceAddition", 2, 48, "次のたし算をしましょう。", "7", "16", "＋", "3", "16", 5, 8,
     "　答えを約分する。", "　"},
    {"BothSteps", 3, 35, "次のたし算をしましょう。", "11", "20", "＋", "1", "5", 3, 4,
     "　ステップ１：通分して計算する。", "　ステップ２：答えを約分する。"},
    {"BothStepsSubtraction", 3, 1, "次のひき算をしましょう。", "1", "2", "－", "1", "6", 1, 3,
     "　ステップ１：通分して計算する。", "　ステップ２：答えを約分する。"},
};

class FractionQuestionCase : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(FractionQuestionCase, TextsAndCells) {
    const QuestionCase& c = GetParam();
    // The single scripted draw is the 1-based problem index.
    ScriptedRandom rng{c.index};
    const kap::Question q = fractionQuestion(rng, c.mode);
    EXPECT_TRUE(rng.empty());
    // kind reports the drawn index.
    EXPECT_EQ(q.kind, c.index);
    EXPECT_EQ(q.text("Label4(0)"), c.ask);
    // Label5(1) and Label5(0) hold the first numerator and denominator, Label5(3) and Label5(2)
    // the second, Label5(4) the sign and Label5(5) the equals sign.
    EXPECT_EQ(q.text("Label5(1)"), c.a);
    EXPECT_EQ(q.text("Label5(0)"), c.b);
    EXPECT_EQ(q.text("Label5(4)"), c.op);
    EXPECT_EQ(q.text("Label5(3)"), c.c);
    EXPECT_EQ(q.text("Label5(2)"), c.d);
    EXPECT_EQ(q.text("Label5(5)"), "＝");
    EXPECT_EQ(q.text("Label8"), c.hint1);
    EXPECT_EQ(q.text("Label3"), c.hint2);
    // Numerator, denominator, then -1, as no listed answer is whole.
    EXPECT_EQ(q.expectedCells, (std::vector<int>{c.num, c.den, -1}));
}

INSTANTIATE_TEST_SUITE_P(Problems, FractionQuestionCase, ::testing::ValuesIn(kQuestions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FractionQuestion, EveryProblemReachableByItsIndex) {
    for (int mode = 0; mode < 4; ++mode) {
        const auto list = fractionProblems(mode);
        for (size_t i = 0; i < list.size(); ++i) {
            // Draws are 1-based, so list entry i needs draw i+1.
            ScriptedRandom rng{int(i) + 1};
            const kap::Question q = fractionQuestion(rng, mode);
            EXPECT_EQ(q.value("num"), list[i].num);
            EXPECT_EQ(q.value("den"), list[i].den);
            EXPECT_EQ(q.value("a"), list[i].a);
        }
    }
    // Empty script with mode 4: the list is empty, so no cells are expected.
    ScriptedRandom none;
    EXPECT_TRUE(fractionQuestion(none, 4).expectedCells.empty());
}

} // namespace
