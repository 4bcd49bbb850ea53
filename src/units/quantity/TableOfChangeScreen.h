#pragma once
#include "drill/UnitDefinition.h"

namespace kap {

// The tables-of-change unit: word problems solved by tabulating.
const UnitDefinition& tableOfChangeUnit();

} // namespace kap
