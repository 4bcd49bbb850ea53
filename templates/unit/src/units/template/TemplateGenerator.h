#pragma once
#include "core/Question.h"
#include "core/Random.h"

namespace kap {

// One question of the template unit, a review of the times tables.
//   mode 0: a product a × b;
//   mode 1: a quotient (a × b) ÷ a.
// Draws the kind (always 1), then a (2..9), then b (2..9).
// The texts hold all eight lines of the pad screen: Label3 the question,
// Text1(0) the hint, Text3 the explanation, the others empty. The expected
// answer is in `expected` and, exactly, in `expectedMilli`; answerBox is the
// mode's own colour. A mode outside 0..1 gives an empty question without
// drawing.
Question templateQuestion(RandomSource& rng, int mode);

} // namespace kap
