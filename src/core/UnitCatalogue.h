#pragma once
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace kap {

// One unit of the catalogue (src/catalogue/Units.inc) without its screen:
// what the record file, the menu and the usage explanation need.
struct UnitInfo {
    int form;               // screen number, menu button index and help topic
    const char* title;      // UTF-8: window caption, menu button, usage title
    int menuColumn;         // 0 left, 1 right
    int menuRow;            // 0 top, downwards
    int memorySlots;        // counters kept in memory
    int storedSlots;        // counters stored in the record file
    int recordGeneration;   // 1, 2, ...: the record's part holding the counts
    const char* definition; // the name of the function giving the screen

    int helpTopic() const { return form; }
};

constexpr int kUnitCount = 0
#define KAP_UNIT(form, title, column, row, memory, stored, generation, definition) +1
#include "catalogue/Units.inc"
#undef KAP_UNIT
    ;

// The units in record order.
inline constexpr std::array<UnitInfo, kUnitCount> kUnits = {{
#define KAP_UNIT(form, title, column, row, memory, stored, generation, definition) \
    {form, title, column, row, memory, stored, generation, #definition},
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

// The form of the row naming this definition function: a unit's definition
// takes its number from the catalogue, so the number is written only there.
// A name the catalogue does not hold does not compile.
consteval int formOf(std::string_view definition) {
    for (const UnitInfo& u : kUnits)
        if (std::string_view(u.definition) == definition) return u.form;
    throw "formOf: no row of src/catalogue/Units.inc names this definition";
}

// The menu's places: two columns, of nine rows on the left (room for a
// ninth button above the question count) and eight on the right (the
// colours' label is below it); the window keeps its size.
constexpr int kMenuColumns = 2;
constexpr int kMenuRowsInColumn[kMenuColumns] = {9, 8};

// ---- The record file's layout ---------------------------------------------
//
// After the name's line, one value a line: the pairs of the first
// generation's units in record order (Attempts(i) then Corrects(i) for every
// stored slot i), the two settings (QuestionCountOption, ColourScheme), then
// the pairs of each later generation. A record written before a generation
// existed ends right before its pairs (MayEnd) and reads whole; values after
// the last pair this version knows belong to a newer version and are kept.
struct RecordStep {
    enum Kind { UnitPairs, Settings, MayEnd } kind;
    int unit; // record-order index for UnitPairs
};

constexpr int recordGenerationCount() {
    int g = 0;
    for (const UnitInfo& u : kUnits) g = u.recordGeneration > g ? u.recordGeneration : g;
    return g;
}

inline constexpr int kRecordStepCount = kUnitCount + 1 + recordGenerationCount();

inline constexpr std::array<RecordStep, kRecordStepCount> kRecordSteps = [] {
    std::array<RecordStep, kRecordStepCount> steps{};
    int n = 0;
    for (int i = 0; i < kUnitCount; ++i) {
        if (i > 0 && kUnits[i].recordGeneration != kUnits[i - 1].recordGeneration) {
            if (kUnits[i - 1].recordGeneration == 1) steps[n++] = {RecordStep::Settings, -1};
            steps[n++] = {RecordStep::MayEnd, -1};
        }
        steps[n++] = {RecordStep::UnitPairs, i};
    }
    if (kUnitCount == 0 || kUnits[kUnitCount - 1].recordGeneration == 1) steps[n++] = {RecordStep::Settings, -1};
    steps[n++] = {RecordStep::MayEnd, -1};
    return steps;
}();

// Lines of a record written by this version (the name's line included), and
// of one written when only the generations up to g existed.
constexpr int recordLineCount(int generations = recordGenerationCount()) {
    int lines = 1 + 2;
    for (const UnitInfo& u : kUnits)
        if (u.recordGeneration <= generations) lines += 2 * u.storedSlots;
    return lines;
}

// ---- The catalogue's own checks ---------------------------------------------
//
// Each row is checked by itself: a failing rule stops the build with the
// rule's text, "In instantiation of RowCheck<index, form>" naming the row.
namespace catalogue_checks {
constexpr bool formIsTakenBefore(std::size_t r) {
    for (std::size_t j = 0; j < r; ++j)
        if (kUnits[j].form == kUnits[r].form) return true;
    return false;
}
constexpr bool placeIsTakenBefore(std::size_t r) {
    for (std::size_t j = 0; j < r; ++j)
        if (kUnits[j].menuColumn == kUnits[r].menuColumn && kUnits[j].menuRow == kUnits[r].menuRow) return true;
    return false;
}
constexpr bool definitionIsNamedBefore(std::size_t r) {
    for (std::size_t j = 0; j < r; ++j)
        if (std::string_view(kUnits[j].definition) == kUnits[r].definition) return true;
    return false;
}

template <std::size_t R, int Form>
struct RowCheck {
    static constexpr const UnitInfo& u = kUnits[R];
    static_assert(Form != 1 && Form != 2 && Form != 13,
                  "catalogue row: forms 1, 2 and 13 are the records, menu and usage screens");
    static_assert(Form > 0 && Form < 90, "catalogue row: a unit's form is 3..89 (90 and up are the tests')");
    static_assert(!formIsTakenBefore(R), "catalogue row: this form is taken by an earlier row");
    static_assert(R == 0 || kUnits[R - 1].form < Form,
                  "catalogue row: rows go in record order, which is ascending form order");
    static_assert(u.menuColumn >= 0 && u.menuColumn < kMenuColumns, "catalogue row: the menu column is 0 or 1");
    static_assert(u.menuRow >= 0 && u.menuRow < kMenuRowsInColumn[u.menuColumn < 0 || u.menuColumn > 1 ? 0 : u.menuColumn],
                  "catalogue row: no place there: the menu's left column has rows 0..8, the right one 0..7 (the "
                  "window keeps its size; free a place to go further)");
    static_assert(!placeIsTakenBefore(R), "catalogue row: this menu place is taken by an earlier row");
    static_assert(u.storedSlots >= 0 && u.storedSlots <= u.memorySlots,
                  "catalogue row: stored counters are at most the counters kept");
    static_assert(u.recordGeneration >= 1, "catalogue row: the record generation is 1 or more");
    static_assert(R == 0 ? u.recordGeneration == 1
                         : u.recordGeneration == kUnits[R - 1].recordGeneration ||
                               u.recordGeneration == kUnits[R - 1].recordGeneration + 1,
                  "catalogue row: a row's record generation is its previous row's or the next one (the first "
                  "row's is 1): the record only grows at its end");
    static_assert(!definitionIsNamedBefore(R), "catalogue row: this definition is named by an earlier row");
    static constexpr bool ok = true;
};

template <std::size_t... R>
constexpr bool rowsAreSound(std::index_sequence<R...>) {
    return (RowCheck<R, kUnits[R].form>::ok && ... && true);
}
static_assert(rowsAreSound(std::make_index_sequence<kUnitCount>{}));
// Every column's places are filled from the top: a gap would leave a hole in
// the menu.
constexpr bool menuHasNoHoles() {
    for (int c = 0; c < kMenuColumns; ++c) {
        int count = 0, deepest = -1;
        for (const UnitInfo& u : kUnits)
            if (u.menuColumn == c) ++count, deepest = u.menuRow > deepest ? u.menuRow : deepest;
        if (count != deepest + 1) return false;
    }
    return true;
}
static_assert(menuHasNoHoles(), "catalogue: a menu column has an empty place above a unit (rows from 0 down)");
} // namespace catalogue_checks

} // namespace kap
