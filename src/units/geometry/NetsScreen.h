#pragma once
#include "drill/UnitDefinition.h"

namespace kap {

// The nets unit's screen (Form4): the net on fifteen square cells; the
// answer is one cell (parallel modes) or a set of cells (perpendicular
// modes), marked by clicking.
const UnitDefinition& netsUnit();

} // namespace kap
