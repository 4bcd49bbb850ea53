#pragma once
#include "drill/UnitDefinition.h"

namespace kap {

// The proportion unit: tables of proportional relations.
const UnitDefinition& proportionUnit();

} // namespace kap
