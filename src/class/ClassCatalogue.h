#pragma once
#include <functional>
#include <vector>

#include "core/ClassTable.h"

namespace kap {

struct UnitDefinition;

// The definition of the unit screen with a form number, nullptr when there
// is none (the program passes the units' own, unitDefinition).
using UnitLookup = std::function<const UnitDefinition*(int form)>;

// The units of the class table in record order, each with the modes its
// score grid counts and their grid captions, taken from the unit
// definitions so the teacher reads the same headings as the pupil. Modes
// the record file does not keep are left out.
std::vector<ClassUnit> classUnits(const UnitLookup& definitionOf);

} // namespace kap
