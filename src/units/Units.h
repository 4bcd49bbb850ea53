#pragma once

namespace kap {

struct UnitDefinition;

// The definition of the unit screen with this number, or nullptr when there
// is none.
const UnitDefinition* unitDefinition(int form);

} // namespace kap
