#pragma once
#include "core/Question.h"
#include "core/Random.h"

namespace kap {

// One question of the average unit.
//   mode 0: the average of measured values (kinds 1..15): 2, 3 or 4 weights
//           (kinds 1..3) or heights (4..6), books borrowed on five weekdays
//           (7..9), the average from a total weight (10..12) or height (13..15);
//   mode 1: a total from an average (kinds 1..3: books, absentees, exercises);
//   mode 2: a total predicted from a short record (kind 1: books on five
//           weekdays, kind 2: milk over three days);
//   mode 3: applied averages (kind 1: five people, 2: three people, 3 and 4:
//           weighted test scores, 5 and 6: the missing last test).
// Draws the kind first, then the numbers in this order:
//   mode 0 kinds 1..3:   A, then d1 (2 people), d1 d2 (3) or d1 d2 d3 (4);
//   mode 0 kinds 4..6:   the same (A 135..165; d1 -10..10 for 2 people);
//   mode 0 kinds 7..9:   A, d1, d2, d4;
//   mode 0 kinds 10..15: A, n;
//   mode 1:              a, m;
//   mode 2 kind 1:       a, d1, d2, d4, D;
//   mode 2 kind 2:       a, d1, d2, D;
//   mode 3 kinds 1, 2:   a, k;
//   mode 3 kinds 3, 4:   the score table 1..12;
//   mode 3 kinds 5, 6:   a, d.
// The texts hold all eight lines: Label3, Label6, Label7, Text1(0..2), Text3
// and Text9 (empty where a line is empty). Decimal numbers (an average of
// x.5, a weighted score of 94.4) are computed exactly in tenths. The expected
// answer is in `expectedMilli`, exactly. answerBox is the
// mode's own colour; random mode's colour is applied by the screen.
// A mode outside 0..3 gives an empty question with expectedMilli 0.
Question averageQuestion(RandomSource& rng, int mode);

} // namespace kap
