#pragma once
#include <array>

#include "core/Question.h"
#include "core/Random.h"

namespace kap {

// One question of the estimating unit (Form19).
//   mode 0: estimate a product; draws A = 100 × (2..9), B = 100 × (2..9),
//           c = 1..49, d = 1..49, then the kind k = 1..28 (scales and signs);
//   mode 1: estimate a quotient; draws the pair p = 1..84, the variant
//           v = 1..3, the offsets (c, d) and the signs 1..4.
// Texts: Label3, Label6, Label7 (empty), the hint lines Text9 and Text10 and
// the explanation line Text3. The estimate is a whole number computed exactly
// in integers (rounded operands times a power of ten); `expectedMilli` holds
// it in thousandths.
// In mode 1 `values` holds the pair "p" and the variant "v". A mode outside
// 0..1 gives an empty question.
Question estimateQuestion(RandomSource& rng, int mode);

// One line of the quotient pairs: dividend base, divisor base, estimate.
struct EstimatePair {
    int dividend, divisor, estimate;
};
const std::array<EstimatePair, 84>& estimatePairs();

} // namespace kap
