#pragma once
#include <array>
#include <span>

#include "core/Question.h"
#include "core/Random.h"

namespace kap {

// The fraction multiplication and division unit: every question is one
// problem of the chosen mode's fixed list.
//   mode 0 "分数×分数": a fraction times a fraction, nothing cancels (53);
//   mode 1 "分数×整数": a fraction times a whole number, nothing cancels (50;
//                       5/6×1 twice);
//   mode 2 "約分有かけ算": multiplications where numbers cancel (99);
//   mode 3 "わり算": divisions, the divisor turned over (103).
// In modes 2 and 3 a problem carries the hint kind: which numbers of the
// hint's working cancel (see MulDivHint).
struct MulDivProblem {
    int a, b;     // first fraction a/b
    int c, d;     // second operand c/d; d == 0: the whole number c
    int kind;     // hint kind 1..4 in modes 2 and 3, 0 in modes 0 and 1
    int num, den; // the expected answer num/den in lowest terms; den == 1: the whole number num
};
constexpr int kMulDivModes = 4;
constexpr int kMulDivDivision = 3; // the one mode that divides

// Hint kinds, in terms of the working a × c' over b × d' (the divisor turned
// over in a division, a whole number n written n/1):
//   1: a cancels with d' (both yellow);
//   2: b cancels with c' (both yellow);
//   3: both pairs (b, c' yellow; a, d' light blue);
//   4: nothing cancels (divisions only).
constexpr int kMulDivNoCancel = 4;
constexpr Colour kMulDivGrey = 0x00C0C0C0;   // the numbers of the screen
constexpr Colour kMulDivYellow = 0x00C0FFFF; // cancelling numbers
constexpr Colour kMulDivBlue = 0x00FFFFC0;   // the second cancelling pair of kind 3
constexpr Colour kMulDivHintBack = 0x00707040;

// The labels of the hint's working.
extern const std::array<const char*, 6> kMulDivWorkingLabels;

// The problem list of a mode (empty outside 0..3).
std::span<const MulDivProblem> mulDivProblems(int mode);

// The working the hint shows: top row a × c', bottom row b × d'.
struct MulDivWorking {
    int topLeft, topRight, bottomLeft, bottomRight;
};
MulDivWorking mulDivWorking(const MulDivProblem& p, bool divide);

// One question of mode 0..3: draws the problem index 1..n of the mode's list
// (kind = that index). Texts: Label4(0) the question; Label5(1)/Label5(0)
// the first numerator/denominator; Label5(3)/Label5(2) the second fraction or
// Label5(8) the whole number; Label5(4) the operator; Label5(5) "＝"; the
// working Label5(10) × Label5(12) over Label5(9) × Label5(11) ("×" in
// Label5(14) and Label5(13)); the hint lines Label8, Label3, Label7.
// expectedCells: numerator, denominator, whole number (-1: stays empty).
// values: "mode", "a", "b", "c", "d" (0: whole number c), "hintKind", "num",
// "den", "whole" (-1 without). Edits show the operands, the bars and the
// whole-number caption of modes 2 and 3 and hide what another question
// showed; the working is hidden (its colours are the screen's to make grey
// again, only where a hint changed them). The hint shows the working
// with its cancelling colours over a dark rectangle (hintFigure).
Question mulDivQuestion(RandomSource& rng, int mode);

} // namespace kap
