#pragma once
#include "drill/UnitDefinition.h"

namespace kap {

class DrillScreen;

// The cube unit's screen (Form5): a box in the oblique view; faces are
// marked with six face buttons around it, edges with twelve markers on it.
const UnitDefinition& cubeUnit();

} // namespace kap
