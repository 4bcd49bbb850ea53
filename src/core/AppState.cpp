/*
 * Sizes each unit's counts and seconds from its catalogue entry. Maps a screen number to that
 * unit's counts, throwing out_of_range for a screen that is no unit.
 */
#include "core/AppState.h"

#include <stdexcept>

namespace kap {

void UnitStats::clear() {
    std::fill(Attempts.begin(), Attempts.end(), 0);
    std::fill(Corrects.begin(), Corrects.end(), 0);
}

AppState::AppState() {
    for (int i = 0; i < kUnitCount; ++i) {
        Stats[i] = LoadedStats[i] = UnitStats(kUnits[i].memorySlots);
        // memorySlots + 1 entries, indexed like UnitStats by mode + 1 with slot 0 unused.
        Seconds[i] = SavedSeconds[i] = std::vector<int32_t>(size_t(kUnits[i].memorySlots + 1), 0);
    }
}

std::vector<int32_t>& AppState::secondsOfForm(int form) {
    int i = unitIndexOfForm(form);
    if (i < 0) throw std::out_of_range("no unit screen with that number");
    return Seconds[i];
}

UnitStats& AppState::statsOfForm(int form) {
    int i = unitIndexOfForm(form);
    if (i < 0) throw std::out_of_range("no unit screen with that number");
    return Stats[i];
}

const UnitStats& AppState::statsOfForm(int form) const {
    // The const form reuses the non-const lookup, including its throw.
    return const_cast<AppState*>(this)->statsOfForm(form);
}

} // namespace kap
