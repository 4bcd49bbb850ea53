#include "units/quantity/PerUnitScreen.h"

#include "drill/Kit.h"
#include "units/quantity/PerUnitGenerator.h"

namespace kap {

const UnitDefinition& perUnitUnit() {
    static const UnitDefinition u = [] {
        // the fourth mode button stays hidden and is never used
        UnitDefinition d = kit::padUnit(formOf("perUnitUnit"), {"単位量あたり", "高い？・安い？", "人口密度"}, 4,
                                        {.hintPt = 14.25, .explanationPt = 18}, perUnitQuestion);
        d.gridCaptions = {"単位量あたり", "高い・安い", "人口密度"};
        return d;
    }();
    return u;
}

} // namespace kap
