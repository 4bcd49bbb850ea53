#pragma once
#include <vector>

#include "core/ClassTable.h"

namespace kap {

// The units of the class table in record order, each with the modes its
// score grid counts and their grid captions, taken from the unit
// definitions so the teacher reads the same headings as the pupil. Modes
// the record file does not keep are left out.
std::vector<ClassUnit> classUnits();

} // namespace kap
