#pragma once
#include "drill/UnitDefinition.h"

namespace kap {

// Quantities per unit: amounts per unit, the dearer or cheaper shop,
// population density.
const UnitDefinition& perUnitUnit();

} // namespace kap
