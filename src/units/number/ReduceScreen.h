#pragma once
#include "drill/UnitDefinition.h"

namespace kap {

// The reducing, common denominator and reciprocal unit (Form8): one or two
// answer fractions and a whole-number cell.
const UnitDefinition& reduceUnit();

} // namespace kap
