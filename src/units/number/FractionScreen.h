#pragma once
#include "drill/UnitDefinition.h"

namespace kap {

// The fraction addition and subtraction unit (Form9): two fractions, the
// answer typed into a numerator and a denominator cell.
const UnitDefinition& fractionAddSubUnit();

} // namespace kap
