#pragma once
#include "core/Question.h"
#include "core/Random.h"

namespace kap {

// The tables-of-change unit: word problems solved by tabulating how two
// quantities change step by step. The pupil types one whole number; a
// four-row table of eight columns shows with the hint and, in mode 0, as
// the worked solution after a right answer.
//   mode 0 "表作り": two rates (k = 1) or evening out (k = 2), the answer
//     inside the eight columns;
//   mode 1 "変わり方のきまり　１": two trains, the answer beyond the table;
//   mode 2 "変わり方のきまり　２": evening out with large numbers (p = 1, 2),
//     a chase (p = 3), a sales mix (p = 4).
//
// expectedCells: the 32 table values, row r (0..3) column c (0..7) at
// 8·r + c, then the answer at kChangeAnswer.
// texts: Label4(0..3) the question, Label4(4) the answer frame, Label7(0..3)
// the row labels, Label6(0..2) the hint lines (empty in mode 0).
// values: "k" (mode 0), "s" the story, "p" the problem (mode 2), "answer",
// "T" the column (1..8) where the worked solution ends (mode 0),
// "hintColumns" the columns the hint fills (8, or 4 for the sales mix),
// "row1" 1 when the hint shows row 1 (0 for the sales mix).
constexpr int kChangeTableCells = 32;
constexpr int kChangeAnswer = 32;

Question tableOfChangeQuestion(RandomSource& rng, int mode);

// The rate pairs (a, b) of modes 0 and 1, i = 1..11.
struct RatePair {
    int a, b;
};
RatePair changeRatePair(int i);

} // namespace kap
