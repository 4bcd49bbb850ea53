#include "units/template/TemplateScreen.h"

#include "drill/Kit.h"
#include "units/template/TemplateGenerator.h"

namespace kap {

const UnitDefinition& templateUnit() {
    // four mode buttons, as every pad screen has: the two of this unit shown
    static const UnitDefinition u =
        kit::padUnit(formOf("templateUnit"), {"かけ算", "わり算"}, 4, {}, templateQuestion);
    return u;
}

} // namespace kap
