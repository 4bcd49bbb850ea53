#pragma once
#include "drill/UnitDefinition.h"

namespace kap {

// The estimating unit (Form19): estimating products and quotients, answered
// on the digits-only pad.
const UnitDefinition& estimateUnit();

} // namespace kap
