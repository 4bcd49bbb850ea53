#pragma once
#include "drill/UnitDefinition.h"

namespace kap {

// The speed unit: kinds of speed, speed, distance and time.
const UnitDefinition& speedUnit();

} // namespace kap
