#pragma once
#include "core/Colour.h"
#include "core/Question.h"
#include "core/Random.h"

namespace kap {

// The proportion unit: a two-row table of values.
//   mode 0 "比例の表": complete the table of a story (row 1 is 1 … 8, the
//     first value of row 2 is given);
//   mode 1 "比例の考え方": complete the table from one given pair (row 1 is
//     m·1 … m·8, one value of row 2 in columns 2..8 is given);
//   mode 2 "比例？": is the relation proportional? (1 yes, 2 no, typed into
//     the answer box).
//
// expectedCells has 17 positions: 0..7 row 1, 8..15 row 2 (column c at
// 8 + c - 1), 16 the answer box (1 or 2 in mode 2, -1 otherwise).
// texts: Label4(0..3) the question lines, Label7(0)/Label7(1) the row
// labels, Label6(0..2) the hint lines.
// values: "t" the problem type (mode 0, 2), "r" the rate, "m" the step of
// row 1, "c" the given column, "given" the given row-2 cell (-1: none),
// "table" 1 when the table shows with the question.
// edits: the row labels and the backdrop Shape2 shown with the table;
// hintEdits: in mode 2 the same (the hint shows the table).
constexpr int kProportionCells = 17;
constexpr int kProportionAnswer = 16;
constexpr Colour kTableGiven = 0x00C0FFC0; // the given values of a table

Question proportionQuestion(RandomSource& rng, int mode);

} // namespace kap
