#include "core/AppState.h"

#include <stdexcept>

namespace kap {

const std::array<UnitInfo, kUnitCount> kUnits = {{
    {3, 4, 4},  {4, 6, 4},  {5, 4, 4},  {6, 4, 4},  {7, 6, 6},   {8, 3, 3},
    {9, 5, 5},  {10, 6, 6}, {11, 5, 5}, {12, 8, 8}, {14, 10, 10}, {15, 4, 4},
    {16, 3, 3}, {17, 5, 5}, {18, 4, 4}, {19, 3, 3},
}};

void UnitStats::clear() {
    std::fill(Attempts.begin(), Attempts.end(), 0);
    std::fill(Corrects.begin(), Corrects.end(), 0);
}

int unitIndexOfForm(int form) {
    for (int i = 0; i < kUnitCount; ++i)
        if (kUnits[i].form == form) return i;
    return -1;
}

AppState::AppState() {
    for (int i = 0; i < kUnitCount; ++i) Stats[i] = LoadedStats[i] = UnitStats(kUnits[i].memorySlots);
}

UnitStats& AppState::statsOfForm(int form) {
    int i = unitIndexOfForm(form);
    if (i < 0) throw std::out_of_range("no unit screen with that number");
    return Stats[i];
}

const UnitStats& AppState::statsOfForm(int form) const {
    return const_cast<AppState*>(this)->statsOfForm(form);
}

} // namespace kap
