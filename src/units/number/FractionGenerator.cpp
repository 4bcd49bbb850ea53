/*
 * Serves fraction addition and subtraction from four fixed problem lists, one per mode: unlike
 * denominators added, unlike denominators subtracted, like denominators with an answer to reduce,
 * and unlike denominators with an answer to reduce. fractionProblems picks the list for a mode.
 * fractionQuestion draws one entry from it and writes its numbers, operator, heading and two hint
 * lines into the Question. It then sets the expected numerator and denominator, shows the
 * problem's controls and fills the figure area. fractionRandomMode turns a random draw into a
 * mode.
 */
#include "units/number/FractionGenerator.h"

#include "core/NumberText.h"

namespace kap {

namespace {

// Short names, so each table row reads as a, b, operation, c, d, num, den, the order in which
// fractionQuestion reads the fields.
constexpr int kAdd = kFractionAdd;
constexpr int kSub = kFractionSub;

// The lists as the pupil meets them: A/B, operation, C/D = answer.
// mode 0
const FractionProblem kMode0[] = {
    {1, 2, kAdd, 1, 3, 5, 6}, {1, 2, kAdd, 1, 4, 3, 4}, {1, 2, kAdd, 2, 5, 9, 10},
    {1, 2, kAdd, 2, 7, 11, 14}, {1, 2, kAdd, 3, 8, 7, 8}, {1, 2, kAdd, 2, 9, 13, 18},
    {1, 2, kAdd, 2, 10, 7, 10}, {1, 3, kAdd, 1, 4, 7, 12}, {1, 3, kAdd, 2, 5, 11, 15},
    {2, 3, kAdd, 1, 6, 5, 6}, {1, 3, kAdd, 2, 7, 13, 21}, {2, 3, kAdd, 1, 8, 19, 24},
    {1, 3, kAdd, 4, 9, 7, 9}, {2, 3, kAdd, 3, 10, 29, 30}, {1, 4, kAdd, 1, 5, 9, 20},
    {3, 4, kAdd, 1, 6, 11, 12}, {1, 4, kAdd, 3, 7, 19, 28}, {1, 4, kAdd, 3, 8, 5, 8},
    {3, 4, kAdd, 1, 10, 17, 20}, {4, 5, kAdd, 1, 6, 29, 30}, {2, 5, kAdd, 3, 7, 29, 35},
    {3, 5, kAdd, 1, 8, 29, 40}, {2, 5, kAdd, 3, 10, 7, 10}, {1, 6, kAdd, 5, 8, 19, 24},
    {1, 6, kAdd, 4, 9, 11, 18},
};

// mode 1
const FractionProblem kMode1[] = {
    {1, 2, kSub, 1, 3, 1, 6}, {1, 2, kSub, 1, 4, 1, 4}, {3, 4, kSub, 1, 2, 1, 4},
    {1, 2, kSub, 1, 5, 3, 10}, {1, 2, kSub, 2, 5, 1, 10}, {3, 5, kSub, 1, 2, 1, 10},
    {4, 5, kSub, 1, 2, 3, 10}, {1, 2, kSub, 1, 7, 5, 14}, {1, 2, kSub, 2, 7, 3, 14},
    {1, 2, kSub, 3, 7, 1, 14}, {4, 7, kSub, 1, 2, 1, 14}, {5, 7, kSub, 1, 2, 3, 14},
    {6, 7, kSub, 1, 2, 5, 14}, {1, 2, kSub, 1, 8, 3, 8}, {1, 2, kSub, 3, 8, 1, 8},
    {5, 8, kSub, 1, 2, 1, 8}, {7, 8, kSub, 1, 2, 3, 8}, {7, 9, kSub, 1, 6, 11, 18},
    {5, 9, kSub, 1, 6, 7, 18}, {1, 2, kSub, 1, 9, 7, 18}, {1, 2, kSub, 2, 9, 5, 18},
    {1, 2, kSub, 4, 9, 1, 18}, {5, 9, kSub, 1, 2, 1, 18}, {7, 9, kSub, 1, 2, 5, 18},
    {8, 9, kSub, 1, 2, 7, 18}, {1, 3, kSub, 1, 4, 1, 12}, {2, 3, kSub, 1, 4, 5, 12},
    {3, 4, kSub, 1, 3, 5, 12}, {3, 4, kSub, 2, 3, 1, 12}, {1, 3, kSub, 1, 5, 2, 15},
    {2, 3, kSub, 1, 5, 7, 15}, {2, 3, kSub, 2, 5, 4, 15}, {2, 3, kSub, 3, 5, 1, 15},
    {2, 5, kSub, 1, 3, 1, 15}, {3, 5, kSub, 1, 3, 4, 15}, {4, 5, kSub, 1, 3, 7, 15},
    {4, 5, kSub, 2, 3, 2, 15}, {1, 3, kSub, 1, 6, 1, 6}, {5, 6, kSub, 1, 9, 13, 18},
    {5, 6, kSub, 2, 9, 11, 18}, {1, 3, kSub, 1, 7, 4, 21}, {2, 3, kSub, 1, 7, 11, 21},
    {2, 3, kSub, 2, 7, 8, 21}, {1, 3, kSub, 1, 8, 5, 24}, {2, 3, kSub, 1, 8, 13, 24},
    {7, 8, kSub, 2, 3, 5, 24}, {1, 3, kSub, 1, 9, 2, 9}, {2, 3, kSub, 1, 9, 5, 9},
    {7, 9, kSub, 2, 3, 1, 9}, {1, 4, kSub, 1, 5, 1, 20}, {3, 4, kSub, 2, 5, 7, 20},
    {4, 5, kSub, 1, 4, 11, 20}, {1, 4, kSub, 1, 6, 1, 12}, {3, 4, kSub, 1, 6, 7, 12},
    {5, 6, kSub, 1, 4, 7, 12}, {5, 6, kSub, 3, 4, 1, 12}, {1, 4, kSub, 1, 7, 3, 28},
    {3, 4, kSub, 1, 7, 17, 28}, {6, 7, kSub, 1, 4, 17, 28}, {1, 4, kSub, 1, 8, 1, 8},
    {3, 4, kSub, 1, 8, 5, 8}, {5, 8, kSub, 1, 4, 3, 8}, {1, 5, kSub, 1, 6, 1, 30},
    {3, 5, kSub, 1, 6, 13, 30}, {5, 6, kSub, 1, 5, 19, 30}, {1, 5, kSub, 1, 7, 2, 35},
    {4, 5, kSub, 1, 7, 23, 35}, {6, 7, kSub, 3, 5, 9, 35}, {1, 5, kSub, 1, 8, 3, 40},
    {7, 8, kSub, 2, 5, 19, 40}, {1, 6, kSub, 1, 8, 1, 24}, {5, 6, kSub, 1, 8, 17, 24},
    {3, 8, kSub, 1, 6, 5, 24}, {1, 6, kSub, 1, 9, 1, 18},
};

// mode 2
const FractionProblem kMode2[] = {
    {3, 4, kSub, 1, 4, 1, 2}, {3, 8, kSub, 1, 8, 1, 4}, {3, 10, kSub, 1, 10, 1, 5},
    {5, 10, kSub, 1, 10, 2, 5}, {7, 10, kSub, 1, 10, 3, 5}, {9, 10, kSub, 1, 10, 4, 5},
    {7, 12, kSub, 1, 12, 1, 2}, {5, 12, kSub, 1, 12, 1, 3}, {3, 14, kSub, 1, 14, 1, 7},
    {5, 14, kSub, 1, 14, 2, 7}, {9, 14, kSub, 3, 14, 3, 7}, {7, 15, kSub, 4, 15, 1, 5},
    {6, 15, kSub, 1, 15, 1, 3}, {11, 15, kSub, 1, 15, 2, 3}, {4, 9, kSub, 1, 9, 1, 3},
    {7, 9, kSub, 1, 9, 2, 3}, {5, 9, kSub, 2, 9, 1, 3}, {5, 16, kSub, 3, 16, 1, 8},
    {9, 16, kSub, 5, 16, 1, 4}, {11, 16, kSub, 3, 16, 1, 2}, {7, 16, kSub, 1, 16, 3, 8},
    {1, 4, kAdd, 1, 4, 1, 2}, {1, 8, kAdd, 1, 8, 1, 4}, {3, 8, kAdd, 1, 8, 1, 2},
    {3, 8, kAdd, 1, 8, 1, 2}, {3, 8, kAdd, 3, 8, 3, 4}, {1, 10, kAdd, 1, 10, 1, 5},
    {3, 10, kAdd, 1, 10, 2, 5}, {3, 10, kAdd, 3, 10, 3, 5}, {7, 10, kAdd, 1, 10, 4, 5},
    {1, 6, kAdd, 1, 6, 1, 3}, {1, 12, kAdd, 1, 12, 1, 6}, {5, 12, kAdd, 1, 12, 1, 2},
    {7, 12, kAdd, 1, 12, 2, 3}, {1, 14, kAdd, 1, 14, 1, 7}, {3, 14, kAdd, 5, 14, 4, 7},
    {9, 14, kAdd, 1, 14, 5, 7}, {3, 14, kAdd, 9, 14, 6, 7}, {1, 15, kAdd, 2, 15, 1, 5},
    {1, 15, kAdd, 4, 15, 1, 3}, {6, 15, kAdd, 4, 15, 2, 3}, {2, 9, kAdd, 1, 9, 1, 3},
    {5, 9, kAdd, 1, 9, 2, 3}, {4, 9, kAdd, 2, 9, 2, 3}, {1, 16, kAdd, 1, 16, 1, 8},
    {1, 16, kAdd, 3, 16, 1, 4}, {3, 16, kAdd, 5, 16, 1, 2}, {7, 16, kAdd, 3, 16, 5, 8},
};

// mode 3
const FractionProblem kMode3[] = {
    {1, 2, kSub, 1, 6, 1, 3}, {5, 6, kSub, 1, 2, 1, 3}, {2, 3, kSub, 1, 6, 1, 2},
    {5, 6, kSub, 1, 3, 1, 2}, {7, 10, kSub, 1, 2, 1, 5}, {7, 10, kSub, 1, 5, 1, 2},
    {5, 12, kSub, 1, 4, 1, 6}, {3, 4, kSub, 5, 12, 1, 3}, {5, 6, kSub, 1, 12, 3, 4},
    {9, 14, kSub, 1, 7, 1, 2}, {1, 2, kSub, 1, 14, 3, 7}, {1, 2, kSub, 3, 14, 2, 7},
    {8, 15, kSub, 1, 5, 1, 3}, {8, 15, kSub, 1, 3, 1, 5}, {2, 3, kSub, 7, 15, 1, 5},
    {13, 15, kSub, 1, 5, 2, 3}, {11, 18, kSub, 1, 9, 1, 2}, {1, 2, kSub, 5, 18, 2, 9},
    {1, 2, kSub, 7, 18, 1, 9}, {9, 20, kSub, 1, 5, 1, 4}, {9, 20, kSub, 1, 4, 1, 5},
    {1, 6, kAdd, 1, 2, 2, 3}, {1, 10, kAdd, 2, 5, 1, 2}, {1, 10, kAdd, 1, 2, 3, 5},
    {1, 12, kAdd, 1, 6, 1, 4}, {5, 12, kAdd, 1, 4, 2, 3}, {1, 12, kAdd, 3, 4, 5, 6},
    {5, 14, kAdd, 1, 7, 1, 2}, {1, 2, kAdd, 1, 14, 4, 7}, {3, 14, kAdd, 1, 2, 5, 7},
    {2, 15, kAdd, 1, 5, 1, 3}, {7, 15, kAdd, 1, 5, 2, 3}, {7, 18, kAdd, 1, 9, 1, 2},
    {1, 2, kAdd, 7, 18, 8, 9}, {11, 20, kAdd, 1, 5, 3, 4},
};

// Two hint lines per mode, the first written to Label8 and the second to Label3; mode 2 has a
// single hint, and its second line is only a full-width space.
const char* const kHints[kFractionModes][2] = {
    {"　はじめに通分をする。", "　通分した後に、たし算をする。"},
    {"　はじめに通分をする。", "　通分した後に、ひき算をする。"},
    {"　答えを約分する。", "　"},
    {"　ステップ１：通分して計算する。", "　ステップ２：答えを約分する。"},
};

} // namespace

// Returns an empty span for modes outside 0..3, which fractionQuestion takes as the signal to
// return an empty question.
std::span<const FractionProblem> fractionProblems(int mode) {
    switch (mode) {
    case 0: return kMode0;
    case 1: return kMode1;
    case 2: return kMode2;
    case 3: return kMode3;
    default: return {};
    }
}

// A draw of 4 becomes mode 3; every other draw passes through unchanged, so 0..3 map to
// themselves.
int fractionRandomMode(int draw) { return draw == 4 ? 3 : draw; }

Question fractionQuestion(RandomSource& rng, int mode) {
    Question q;
    const auto list = fractionProblems(mode);
    // Returning here also keeps kHints[mode] from being read for a mode outside 0..3.
    if (list.empty()) return q;
    // k runs over the whole list, so mode 0, with 25 entries, gives kinds 1..25; an entry listed
    // twice, as 3/8 + 1/8 is in mode 2, is drawn twice as often.
    const int k = rng.draw(1, int(list.size()));
    const FractionProblem& p = list[size_t(k - 1)];
    q.kind = k;
    // The heading follows the entry's own operation rather than the mode, since modes 2 and 3 mix
    // additions and subtractions.
    q.texts["Label4(0)"] = p.op == kAdd ? "次のたし算をしましょう。" : "次のひき算をしましょう。";
    // The fields cross their control indices: a goes to Label5(1), b to Label5(0), c to Label5(3)
    // and d to Label5(2). For mode 0 kind 2, the entry 1, 2, add, 1, 4, 3, 4 puts "1" and "2" in
    // Label5(1) and Label5(0), "1" and "4" in Label5(3) and Label5(2), and expects 3 and 4.
    q.texts["Label5(1)"] = numText(p.a);
    q.texts["Label5(0)"] = numText(p.b);
    q.texts["Label5(3)"] = numText(p.c);
    q.texts["Label5(2)"] = numText(p.d);
    q.texts["Label5(4)"] = p.op == kAdd ? "＋" : "－";
    q.texts["Label5(5)"] = "＝";
    q.texts["Label8"] = kHints[mode][0];
    q.texts["Label3"] = kHints[mode][1];
    // The expected cells hold the entry's num and den; for 3/4 − 1/4 in mode 2 they are 1 and 2,
    // the reduced form.
    q.expectedCells = {p.num, p.den, -1};
    // the operands, the operator, "＝" and the three bars show; the problem
    // panel lies behind them
    for (const char* name : {"Label5(0)", "Label5(1)", "Label5(2)", "Label5(3)", "Label5(4)", "Label5(5)",
                             "Line2(0)", "Line2(1)", "Line2(2)"})
        q.edit(name).show();
    // The figure holds only this one filled rectangle, the area behind the problem.
    q.figure.fill(1760, 4000, 29050, 16000, 0x00606060);
    // The values keep the whole entry, with op holding kFractionAdd or kFractionSub.
    q.values = {{"a", p.a}, {"b", p.b}, {"c", p.c}, {"d", p.d},
                {"op", p.op}, {"num", p.num}, {"den", p.den}};
    return q;
}

} // namespace kap
