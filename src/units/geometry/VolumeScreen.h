#pragma once
#include "drill/UnitDefinition.h"

namespace kap {

// The volume unit's screen (Form3): the pad answers one whole number; the
// solid is drawn on the screen's surface (hyou).
const UnitDefinition& volumeUnit();

} // namespace kap
