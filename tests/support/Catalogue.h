#pragma once
// The catalogue and the record file's layout as the tests know them: today's sixteen units
// written out here on purpose (so expected bytes do not come from the code
// under test), and after them whatever rows the catalogue has gained since,
// each unit added since storing its pairs at the end of the record.
#include <cstdint>
#include <string>
#include <vector>

#include "core/AppState.h"
#include "core/UnitCatalogue.h"

namespace kaptest {

// Today's units in record order: their forms and stored slots; the first
// fourteen's pairs come before the two settings, the last two's after them.
inline constexpr int kTodayUnitCount = 16;
inline constexpr int kTodayForms[kTodayUnitCount] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19};
inline constexpr int kTodayStoredSlots[kTodayUnitCount] = {4, 4, 4, 4, 6, 3, 5, 6, 5, 8, 10, 4, 3, 5, 4, 3};
inline constexpr int kTodayPairsBeforeSettings = 14;
inline constexpr int kTodayRecordLines = 159;

// Stored slots of the unit at record index k: today's table, then the
// catalogue's rows added since.
inline int storedSlots(int k) { return k < kTodayUnitCount ? kTodayStoredSlots[k] : kap::kUnits[size_t(k)].storedSlots; }

// Lines of a record written by this build: today's and two for each stored
// slot of a unit added since.
inline int recordLines() {
    int lines = kTodayRecordLines;
    for (int k = kTodayUnitCount; k < kap::kUnitCount; ++k) lines += 2 * storedSlots(k);
    return lines;
}

// Every stored value of a state in file order (after the name's line).
inline std::vector<int16_t*> valuesInFileOrder(kap::AppState& st) {
    std::vector<int16_t*> out;
    auto pairs = [&](int first, int last) {
        for (int k = first; k <= last; ++k)
            for (int i = 1; i <= storedSlots(k); ++i) {
                out.push_back(&st.Stats[size_t(k)].Attempts[size_t(i)]);
                out.push_back(&st.Stats[size_t(k)].Corrects[size_t(i)]);
            }
    };
    pairs(0, kTodayPairsBeforeSettings - 1);
    out.push_back(&st.QuestionCountOption);
    out.push_back(&st.ColourScheme);
    pairs(kTodayPairsBeforeSettings, kap::kUnitCount - 1);
    return out;
}

// The forms of the catalogue in record order (today's and those added since).
inline std::vector<int> forms() {
    std::vector<int> v;
    for (const kap::UnitInfo& u : kap::kUnits) v.push_back(u.form);
    return v;
}

} // namespace kaptest
