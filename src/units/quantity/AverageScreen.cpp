/*
 * Builds the average unit once, on the first call, from the pad-unit kit, supplying four mode
 * captions, font settings and averageQuestion as the generator.
 */
#include "units/quantity/AverageScreen.h"

#include "drill/Kit.h"
#include "units/quantity/AverageGenerator.h"

namespace kap {

const UnitDefinition& averageUnit() {
    static const UnitDefinition u =
        kit::padUnit(formOf("averageUnit"), {"基本　１", "基本　２", "応用　１", "応用　２"}, 4,
                     {.hintPt = 18, .hintAlign = Qt::AlignCenter, .explanationPt = 20.25}, averageQuestion);
    return u;
}

} // namespace kap
