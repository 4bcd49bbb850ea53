#pragma once
#include "drill/UnitDefinition.h"

namespace kap {

// The template unit: a review of the times tables on the decimal pad.
const UnitDefinition& templateUnit();

} // namespace kap
