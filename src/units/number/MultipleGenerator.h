#pragma once
#include <span>
#include <vector>

#include "core/CellEntry.h"
#include "core/Colour.h"
#include "core/Question.h"
#include "core/Random.h"

namespace kap {

// The multiples and divisors unit: six modes, each answered with a short row
// of whole numbers in up to six cells Command4(0..5).
//   0 "倍数":       the first three multiples of x (2..11)
//   1 "公倍数":     the first three common multiples of a pair (21 pairs)
//   2 "最小公倍数": the least common multiple of a pair (the same 21)
//   3 "約数":       every divisor of N (2..22), increasing, the rest empty
//   4 "公約数":     every common divisor of a pair (26 pairs), the rest empty
//   5 "最大公約数": the greatest common divisor of a pair (the same 26)
constexpr int kMultipleModes = 6;
constexpr int kMultipleCells = 6;

struct NumberPair {
    int x, y; // x < y
};

// The pairs of the multiple modes (1, 2) and of the divisor modes (4, 5).
std::span<const NumberPair> multiplePairs();
std::span<const NumberPair> divisorPairs();

// The text colour of the answer caption Label4(1) in mode 0..5 (the pale
// tint of the mode's grid column too).
Colour multipleCaptionColour(int mode);

// One question of mode 0..5. Draws: mode 0 x from 2..11; mode 3 N from
// 2..22; the pair modes the pair index (1..21 or 1..26), then a coin 1..2
// (1: the smaller number named first, 2: the larger).
// Texts: Label4(0) the question, Label4(1) the answer caption, Label5(0..3)
// the hint lines. expectedCells: six values, -1 for a cell due empty.
// values: "mode", "x", "y" (pair modes), "n" (mode 3), "first", "second"
// (as named), "cells" (how many cells show). Edits tint and show the answer
// caption; the figure is the problem panel.
Question multipleQuestion(RandomSource& rng, int mode);

// The cells of a question: which show, which take part in the check and
// which take the checked colour (modes 3 and 4: only the cells holding a
// value, and every cell that differs turns red).
std::vector<CellSpec> multipleCellSpecs(const Question& q);

} // namespace kap
