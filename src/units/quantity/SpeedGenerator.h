#pragma once
#include "core/Question.h"
#include "core/Random.h"

namespace kap {

// One question of the speed unit.
//   mode 0: basics - the kind of speed (per hour / minute / second), its unit,
//           or the number itself (kinds 1..8);
//   mode 1: find the speed from a distance and a time (kinds 1..6);
//   mode 2: find the distance from a speed and a time (kinds 1..3);
//   mode 3: find the time in hours from a speed and a distance (kind 1).
// Draws the kind first, then the numbers (mode 0: a; modes 1..3: v, then t).
// The texts hold all eight lines: Label3, Label6, Label7, Text1(0..2),
// Text3 and Text9 (empty where a line is empty). The expected answer
// (expectedMilli, in thousandths) is the choice number (mode 0 kinds 1..5),
// a (kinds 6..8), v, d or t. answerBox is the mode's own colour; random mode's colour is applied by the screen.
// A mode outside 0..3 gives an empty question with expectedMilli 0.
Question speedQuestion(RandomSource& rng, int mode);

} // namespace kap
