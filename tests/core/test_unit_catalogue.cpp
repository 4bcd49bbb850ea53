// The catalogue of units gives today's record layout: the same units in the
// same order with the same counters in memory and in the file. The expected
// rows are written out here, not taken from the catalogue.
#include <gtest/gtest.h>

#include <string>

#include "core/AppState.h"
#include "core/UnitCatalogue.h"

namespace {

struct Row {
    int form, memory, stored;
    const char* title;
};
constexpr Row kRecordLayout[] = {
    {3, 4, 4, "体積"},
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
    {18, 4, 4, "単位量あたりの大小"},
    {19, 3, 3, "商と積の見積もり"},
};

TEST(UnitCatalogue, RowsGiveTodaysRecordLayout) {
    ASSERT_EQ(kap::kUnitCount, 16);
    kap::AppState st;
    for (int i = 0; i < kap::kUnitCount; ++i) {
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
    }
    for (int form : {0, 1, 2, 13, 20})
        EXPECT_EQ(kap::unitInfo(form), nullptr) << form;
}

} // namespace
