#pragma once
#include <span>

#include "core/Question.h"
#include "core/Random.h"

namespace kap {

// The fraction addition and subtraction unit: every question is one problem
// A/B (+ or -) C/D of the chosen mode's fixed list.
//   mode 0 "通分たし算": additions over the least common denominator (25);
//   mode 1 "通分ひき算": subtractions over the least common denominator (74);
//   mode 2 "約分": same denominators, the result reduced (48; 3/8+1/8 twice);
//   mode 3 "通分＋約分": different denominators, the result reduced (35).
struct FractionProblem {
    int a, b;    // first fraction a/b
    int op;      // kFractionAdd or kFractionSub
    int c, d;    // second fraction c/d
    int num, den; // the expected answer num/den
};
constexpr int kFractionAdd = 0;
constexpr int kFractionSub = 1;
constexpr int kFractionModes = 4;

// The problem list of a mode (empty outside 0..3).
std::span<const FractionProblem> fractionProblems(int mode);

// Random mode draws 0..4 and takes 4 as mode 3.
int fractionRandomMode(int draw);

// One question of mode 0..3: draws the problem index 1..n of the mode's list
// (kind = that index). Texts: Label4(0) the question, Label5(1)/Label5(0) the
// first numerator/denominator, Label5(3)/Label5(2) the second, Label5(4) the
// operator, Label5(5) "＝", Label8 and Label3 the two hint lines.
// expectedCells: numerator, denominator, whole number (-1: takes no part).
// values: "a", "b", "c", "d", "op", "num", "den". Edits show the operand
// labels Label5(0..5) and the bars Line2(0..2); the figure is the problem
// panel.
Question fractionQuestion(RandomSource& rng, int mode);

} // namespace kap
