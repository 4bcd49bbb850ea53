// The catalogue of units gives today's record layout: the same units in the
// same order with the same counters in memory and in the file. The expected
// rows are written out here, not taken from the catalogue; a unit added since
// comes after them and stores its counts after today's.
#include <gtest/gtest.h>

#include <string>

#include "../support/Catalogue.h"
#include "core/AppState.h"
#include "core/UnitCatalogue.h"

namespace {

struct Row {
    int form, memory, stored;
    const char* title;
};
constexpr Row kRecordLayout[] = {
    {3, 4, 4, "体積"}, // record generation 1: before the two settings
    {4, 6, 4, "展開図の平行・垂直"},
    {5, 4, 4, "立方体"},
    {6, 4, 4, "角柱・円柱"},
    {7, 6, 6, "倍数・約数"},
    {8, 3, 3, "約分・通分・逆数"},
    {9, 5, 5, "分数のたし算・ひき算"},
    {10, 6, 6, "比"},
    {11, 5, 5, "分数のかけ算・わり算"},
    {12, 8, 8, "速さ"},
    {14, 10, 10, "全体を１と考える"},
    {15, 4, 4, "平均"},
    {16, 3, 3, "変わり方の表"},
    {17, 5, 5, "比例"},
    {18, 4, 4, "単位量あたりの大小"}, // generation 2: after the settings
    {19, 3, 3, "商と積の見積もり"},
};

TEST(UnitCatalogue, RowsGiveTodaysRecordLayout) {
    ASSERT_GE(kap::kUnitCount, 16);
    kap::AppState st;
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(kRecordLayout[i].form);
        const kap::UnitInfo& u = kap::kUnits[i];
        EXPECT_EQ(u.form, kRecordLayout[i].form);
        EXPECT_EQ(u.memorySlots, kRecordLayout[i].memory);
        EXPECT_EQ(u.storedSlots, kRecordLayout[i].stored);
        EXPECT_EQ(std::string(u.title), kRecordLayout[i].title);
        EXPECT_EQ(u.helpTopic(), u.form);
        EXPECT_EQ(kap::unitIndexOfForm(u.form), i);
        EXPECT_EQ(kap::unitInfo(u.form), &u);
        EXPECT_EQ(st.statsOfForm(u.form).slots(), kRecordLayout[i].memory);
        EXPECT_EQ(u.recordGeneration, i < 14 ? 1 : 2);
    }
    // units added since: later forms, a later generation of the record
    for (int i = 16; i < kap::kUnitCount; ++i) {
        SCOPED_TRACE(kap::kUnits[i].form);
        EXPECT_GT(kap::kUnits[i].form, 19);
        EXPECT_GE(kap::kUnits[i].recordGeneration, 3);
    }
    // the records, menu and usage screens and the tests' made-up units
    for (int form : {0, 1, 2, 13, 90, 99})
        EXPECT_EQ(kap::unitInfo(form), nullptr) << form;
}

TEST(UnitCatalogue, RecordLayoutGrowsAtItsEnd) {
    // today's record: 1 + 142 + 2 + 14 lines, after the first generation the
    // settings, and a record of the first generation only (written before
    // the last two units) ends right after them
    EXPECT_EQ(kap::recordLineCount(1), 145);
    EXPECT_EQ(kap::recordLineCount(2), kaptest::kTodayRecordLines);
    EXPECT_EQ(kap::recordLineCount(), kaptest::recordLines());
    std::vector<int> order;
    for (const kap::RecordStep& s : kap::kRecordSteps)
        order.push_back(s.kind == kap::RecordStep::UnitPairs ? kap::kUnits[size_t(s.unit)].form
                        : s.kind == kap::RecordStep::Settings ? -1
                                                              : 0);
    std::vector<int> expected = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, -1, 0, 18, 19};
    for (int i = 16; i < kap::kUnitCount; ++i) {
        if (kap::kUnits[i].recordGeneration != kap::kUnits[i - 1].recordGeneration) expected.push_back(0);
        expected.push_back(kap::kUnits[i].form);
    }
    expected.push_back(0);
    EXPECT_EQ(order, expected);
}

TEST(UnitCatalogue, DefinitionsTakeTheirFormFromTheRow) {
    static_assert(kap::formOf("volumeUnit") == 3);
    static_assert(kap::formOf("estimateUnit") == 19);
}

} // namespace
