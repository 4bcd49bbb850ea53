#include "units/quantity/PerUnitScreen.h"

#include "drill/Kit.h"
#include "units/quantity/PerUnitGenerator.h"

namespace kap {

const UnitDefinition& perUnitUnit() {
    static const UnitDefinition u = [] {
        UnitDefinition d;
        d.form = 18;
        d.title = "単位量あたりの大小";
        d.modeButtons = 4; // the fourth stays hidden and is never used
        d.shownModes = {0, 1, 2};
        d.modeCaptions = {"単位量あたり", "高い？・安い？", "人口密度"};
        d.gridCaptions = {"単位量あたり", "高い・安い", "人口密度"};
        d.randomLo = 0;
        d.randomHi = 2;
        d.explanation = true;
        d.gridTints = {0x00FFFFC0, 0x00FFC0FF, 0x00C0FFC0, 0x00FFC0C0};
        d.generate = [](RandomSource& rng, int mode) { return perUnitQuestion(rng, mode); };
        d.layout = [] {
            LayoutTable t;
            kit::padScreen(t, perUnitUnit(), {.hintPt = 14.25, .explanationPt = 18});
            return t;
        };
        return d;
    }();
    return u;
}

} // namespace kap
