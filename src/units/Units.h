#pragma once

namespace kap {

struct UnitDefinition;

// The definition of the unit screen with this number, as its row of the
// catalogue (src/catalogue/Units.inc) names it, or nullptr when there is none.
const UnitDefinition* unitDefinition(int form);

} // namespace kap
