#pragma once
#include "drill/UnitDefinition.h"

namespace kap {

// The ratio unit (Form10): ratios typed into the cells of a ratio row
// (cell : cell = cell : cell), or one answer cell in an answer frame.
const UnitDefinition& ratioUnit();

} // namespace kap
