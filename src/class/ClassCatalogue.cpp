/*
 * Builds the class table's units by walking kUnits in order and asking the lookup for each form's
 * definition; a form with none is skipped, so the result can be shorter than kUnits.
 */
#include "class/ClassCatalogue.h"

#include "core/AppState.h"
#include "drill/UnitDefinition.h"

namespace kap {

std::vector<ClassUnit> classUnits(const UnitLookup& definitionOf) {
    std::vector<ClassUnit> units;
    for (const UnitInfo& info : kUnits) {
        const UnitDefinition* d = definitionOf(info.form);
        if (!d) continue;
        ClassUnit u;
        u.form = info.form;
        u.title = d->title.toStdString();
        // Modes are numbered from 1 in the result, and only those whose grid column is shown are
        // kept.
        for (int mode = 0; mode < info.storedSlots; ++mode)
            if (d->gridColumnShown(mode)) u.modes.push_back({mode + 1, d->gridCaption(mode).toStdString()});
        // kept in the history only (the nets unit's levels 2 and 3)
        for (int mode = info.storedSlots; mode < info.memorySlots; ++mode)
            if (d->gridColumnShown(mode)) u.historyModes.push_back({mode + 1, d->gridCaption(mode).toStdString()});
        units.push_back(std::move(u));
    }
    return units;
}

} // namespace kap
