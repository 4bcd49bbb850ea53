#pragma once
#include "drill/UnitDefinition.h"

namespace kap {

// The average unit: averages of measured values, totals from averages,
// applied averages.
const UnitDefinition& averageUnit();

} // namespace kap
