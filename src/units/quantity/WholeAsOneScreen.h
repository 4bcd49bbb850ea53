#pragma once
#include "drill/UnitDefinition.h"

namespace kap {

// The whole-as-one unit (Form14): a fraction of the whole typed into a
// numerator and a denominator cell, or minutes into one answer cell.
const UnitDefinition& wholeAsOneUnit();

} // namespace kap
