#pragma once
#include "drill/UnitDefinition.h"

namespace kap {

// The fraction multiplication and division unit (Form11): a fraction times
// a fraction or a whole number, or divided by a fraction; the answer typed
// into a numerator and a denominator cell, or in the cancelling modes into a
// whole-number cell.
const UnitDefinition& fractionMulDivUnit();

} // namespace kap
