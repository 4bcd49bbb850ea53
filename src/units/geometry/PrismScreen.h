#pragma once
#include "drill/UnitDefinition.h"

namespace kap {

class DrillScreen;

// The prisms-and-cylinders unit (Form6): names of solids and their parts as
// self-check cards, and counting bases, side faces, edges and vertices on the pad.
const UnitDefinition& prismUnit();

// The uncover button Command3 of a names card: the answer on its colour, the
// picture, then the next button and the mode bar.
void uncoverPrismAnswer(DrillScreen& s);

} // namespace kap
