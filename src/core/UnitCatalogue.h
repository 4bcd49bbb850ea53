#pragma once
#include <array>

namespace kap {

// One unit of the catalogue (src/catalogue/Units.inc) without its screen:
// what the record file, the menu and the usage explanation need.
struct UnitInfo {
    int form;          // screen number, menu button index and help topic
    const char* title; // UTF-8: window caption, menu button, usage title
    int menuColumn;    // 0 left, 1 right
    int menuRow;       // 0 top .. 7
    int memorySlots;   // counters kept in memory
    int storedSlots;   // counters stored in the record file

    int helpTopic() const { return form; }
};

constexpr int kUnitCount = 0
#define KAP_UNIT(form, title, column, row, memory, stored, definition) +1
#include "catalogue/Units.inc"
#undef KAP_UNIT
    ;

// The units in record order.
inline constexpr std::array<UnitInfo, kUnitCount> kUnits = {{
#define KAP_UNIT(form, title, column, row, memory, stored, definition) {form, title, column, row, memory, stored},
#include "catalogue/Units.inc"
#undef KAP_UNIT
}};

// Record-order index (0..kUnitCount-1) of a unit screen number, or -1.
constexpr int unitIndexOfForm(int form) {
    for (int i = 0; i < kUnitCount; ++i)
        if (kUnits[i].form == form) return i;
    return -1;
}

// The catalogue row of a unit screen number, or nullptr.
constexpr const UnitInfo* unitInfo(int form) {
    const int i = unitIndexOfForm(form);
    return i < 0 ? nullptr : &kUnits[i];
}

namespace catalogue_checks {
constexpr bool rowsAreSound() {
    for (int i = 0; i < kUnitCount; ++i) {
        const UnitInfo& u = kUnits[i];
        if (i > 0 && kUnits[i - 1].form >= u.form) return false; // record order is form order
        if (u.form == 1 || u.form == 2 || u.form == 13) return false; // records, menu, usage screens
        if (u.menuColumn < 0 || u.menuColumn > 1 || u.menuRow < 0 || u.menuRow > 7) return false;
        if (u.storedSlots > u.memorySlots) return false;
        for (int j = 0; j < i; ++j)
            if (kUnits[j].menuColumn == u.menuColumn && kUnits[j].menuRow == u.menuRow) return false;
    }
    return true;
}
static_assert(rowsAreSound(), "unit catalogue: forms ascending and free, menu places distinct, stored <= memory");
} // namespace catalogue_checks

} // namespace kap
