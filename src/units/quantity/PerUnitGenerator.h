#pragma once
#include "core/Question.h"
#include "core/Random.h"

namespace kap {

// One question of the per-unit-quantity unit.
//   mode 0: an amount per unit (kinds 1..6): harvest per square metre (1),
//           field per kilogram (2), price of one sweet (3, 5) and sweets per
//           yen (4, 6);
//   mode 1: which shop is dearer or cheaper (kinds 1..12, answer 1 or 2);
//   mode 2: population density (kinds 1, 2: the density itself; kinds 3, 4:
//           which town is more crowded, answer 1 or 2).
// Draws the kind first, then the numbers in this order:
//   mode 0 kinds 1, 2:  r (tenths 5..15), then A (kind 1) or B (kind 2);
//   mode 0 kinds 3..6:  j (the price table index 1..6), then N;
//   mode 1:             j (the value pair 1..4);
//   mode 2 kinds 1, 2:  r (the density in tens), then the area A;
//   mode 2 kinds 3, 4:  u (300..499), then v (500..800).
// The texts hold all eight lines: Label3, Label6, Label7, Text1(0..2), Text3
// and Text9 (empty where a line is empty). Numbers with decimals (a harvest
// of 0.6 × 111 = 66.6 kg, 0.125 sweets per yen) are computed exactly in
// tenths, hundredths or thousandths and written from that exact value. The
// expected answer is in `expectedMilli`, exactly.
// answerBox is the mode's own colour; random mode's colour is applied by the
// screen. A mode outside 0..2 gives an empty question with expectedMilli 0.
Question perUnitQuestion(RandomSource& rng, int mode);

} // namespace kap
