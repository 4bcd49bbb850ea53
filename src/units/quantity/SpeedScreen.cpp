#include "units/quantity/SpeedScreen.h"

#include "drill/Kit.h"
#include "units/quantity/SpeedGenerator.h"

namespace kap {

const UnitDefinition& speedUnit() {
    static const UnitDefinition u = [] {
        UnitDefinition d;
        d.form = 12;
        d.title = "速さ";
        d.modeButtons = 4;
        d.shownModes = {0, 1, 2, 3};
        d.modeCaptions = {"基本", "速さ", "道のり", "時間"};
        d.randomLo = 0;
        d.randomHi = 3;
        d.T = 3500;
        d.B = 23000;
        d.entryStyle = EntryStyle::Decimal;
        d.compare = CompareStyle::ThousandthsText;
        d.explanation = true;
        d.gridTints = {0x00FFFFC0, 0x00FFC0FF, 0x00C0FFC0, 0x00FFC0C0};
        d.generate = [](RandomSource& rng, int mode) { return speedQuestion(rng, mode); };
        d.layout = [] {
            LayoutTable t;
            kit::padScreen(t, speedUnit(), {.hintPt = 14.25, .explanationPt = 20.25});
            return t;
        };
        return d;
    }();
    return u;
}

} // namespace kap
