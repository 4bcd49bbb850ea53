#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/UnitCatalogue.h"

namespace kap {

// Per unit: attempts (answered without a hint) and first-try corrects,
// indexed by mode + 1 (slot 0 is unused so the indices read as documented).
struct UnitStats {
    std::vector<int16_t> Attempts;
    std::vector<int16_t> Corrects;

    explicit UnitStats(int slots = 0) : Attempts(slots + 1, 0), Corrects(slots + 1, 0) {}
    int slots() const { return int(Attempts.size()) - 1; }
    void clear();
};

constexpr const char* kAppTitle = "カペロン算数　小学６年生　Ver.3.10";

struct AppState {
    int16_t HelpTopic = 0;
    int16_t ResolutionMode = 1;
    int16_t ColourScheme = 0;
    int16_t RecordMode = 0;
    int16_t QuestionCountOption = 0;
    std::string PupilName;   // UTF-8
    std::string PupilNumber; // UTF-8, as typed
    std::array<UnitStats, kUnitCount> Stats;
    // The counts of the record as it was read or last saved: a save adds
    // what was counted since (Stats less these) to the record on disk.
    std::array<UnitStats, kUnitCount> LoadedStats;
    // Seconds a question of each unit and mode was on the screen in this
    // run (indexed as the stats), and how many of them the last save put
    // into the learning history.
    std::array<std::vector<int32_t>, kUnitCount> Seconds;
    std::array<std::vector<int32_t>, kUnitCount> SavedSeconds;

    AppState();
    std::vector<int32_t>& secondsOfForm(int form);
    UnitStats& statsOfForm(int form);
    const UnitStats& statsOfForm(int form) const;
};

} // namespace kap
