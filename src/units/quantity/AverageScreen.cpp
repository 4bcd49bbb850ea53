#include "units/quantity/AverageScreen.h"

#include "drill/Kit.h"
#include "units/quantity/AverageGenerator.h"

namespace kap {

const UnitDefinition& averageUnit() {
    static const UnitDefinition u = [] {
        UnitDefinition d;
        d.form = 15;
        d.title = "平均";
        d.modeButtons = 4;
        d.shownModes = {0, 1, 2, 3};
        d.modeCaptions = {"基本　１", "基本　２", "応用　１", "応用　２"};
        d.randomLo = 0;
        d.randomHi = 3;
        d.explanation = true;
        d.gridTints = {0x00FFFFC0, 0x00FFC0FF, 0x00C0FFC0, 0x00FFC0C0};
        d.generate = [](RandomSource& rng, int mode) { return averageQuestion(rng, mode); };
        d.layout = [] {
            LayoutTable t;
            kit::padScreen(t, averageUnit(), {.hintPt = 18, .hintAlign = Qt::AlignCenter, .explanationPt = 20.25});
            return t;
        };
        return d;
    }();
    return u;
}

} // namespace kap
