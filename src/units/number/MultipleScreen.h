#pragma once
#include "drill/UnitDefinition.h"

namespace kap {

// The multiples and divisors unit (Form7): a row of up to six answer cells.
const UnitDefinition& multipleUnit();

} // namespace kap
