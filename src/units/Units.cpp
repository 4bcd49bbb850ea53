#include "units/Units.h"

#include "units/geometry/CubeScreen.h"
#include "units/geometry/NetsScreen.h"
#include "units/geometry/PrismScreen.h"
#include "units/geometry/VolumeScreen.h"
#include "units/number/EstimateScreen.h"
#include "units/number/FractionMulDivScreen.h"
#include "units/number/FractionScreen.h"
#include "units/number/MultipleScreen.h"
#include "units/number/RatioScreen.h"
#include "units/number/ReduceScreen.h"
#include "units/quantity/AverageScreen.h"
#include "units/quantity/PerUnitScreen.h"
#include "units/quantity/ProportionScreen.h"
#include "units/quantity/SpeedScreen.h"
#include "units/quantity/TableOfChangeScreen.h"
#include "units/quantity/WholeAsOneScreen.h"

namespace kap {

const UnitDefinition* unitDefinition(int form) {
    switch (form) {
    case 3: return &volumeUnit();
    case 4: return &netsUnit();
    case 5: return &cubeUnit();
    case 6: return &prismUnit();
    case 7: return &multipleUnit();
    case 8: return &reduceUnit();
    case 9: return &fractionAddSubUnit();
    case 10: return &ratioUnit();
    case 11: return &fractionMulDivUnit();
    case 12: return &speedUnit();
    case 14: return &wholeAsOneUnit();
    case 15: return &averageUnit();
    case 16: return &tableOfChangeUnit();
    case 17: return &proportionUnit();
    case 18: return &perUnitUnit();
    case 19: return &estimateUnit();
    default: return nullptr;
    }
}

} // namespace kap
