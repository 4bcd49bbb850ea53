/*
 * Builds the speed unit once, as a pad-entry unit with four modes whose questions come from
 * speedQuestion.
 */
#include "units/quantity/SpeedScreen.h"

#include "drill/Kit.h"
#include "units/quantity/SpeedGenerator.h"

namespace kap {

const UnitDefinition& speedUnit() {
    static const UnitDefinition u =
        kit::padUnit(formOf("speedUnit"), {"基本", "速さ", "道のり", "時間"}, 4, {.hintPt = 14.25, .explanationPt = 20.25},
                     speedQuestion);
    return u;
}

} // namespace kap
