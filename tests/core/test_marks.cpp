// The marks of the marking screens: the three rules, the retry, the lock
// after a right answer, and the comparison with the expected choices.
#include <gtest/gtest.h>

#include "core/Marks.h"

using kap::MarkRule;
using kap::Marks;

namespace {

struct ClickCase {
    const char* name;
    MarkRule rule;
    std::vector<int> clicks;
    std::vector<int> marked;
};

const ClickCase kClickCases[] = {
    {"single: one click", MarkRule::Single, {3}, {3}},
    {"single: the second click moves the mark", MarkRule::Single, {3, 7}, {7}},
    {"single: clicking the marked one keeps it", MarkRule::Single, {3, 3}, {3}},
    {"add-only: a set grows", MarkRule::AddOnly, {1, 5, 9, 13}, {1, 5, 9, 13}},
    {"add-only: clicking a marked one keeps it", MarkRule::AddOnly, {1, 5, 1, 5, 1}, {1, 5}},
    {"toggle: marks and unmarks", MarkRule::Toggle, {2, 4, 2}, {4}},
    {"toggle: twice is nothing", MarkRule::Toggle, {11, 11}, {}},
    {"any rule: outside the choices ignored", MarkRule::Toggle, {-1, 15, 99, 0}, {0}},
};

} // namespace

TEST(MarkSet, ClicksFollowTheRule) {
    for (const ClickCase& c : kClickCases) {
        Marks m(15, c.rule);
        for (int i : c.clicks) m.click(i);
        EXPECT_EQ(m.chosen(), c.marked) << c.name;
        EXPECT_TRUE(m.equals(c.marked)) << c.name;
    }
}

TEST(MarkSet, ClickReportsWhetherAnythingChanged) {
    Marks single(6, MarkRule::Single);
    EXPECT_TRUE(single.click(2));
    EXPECT_FALSE(single.click(2));
    EXPECT_TRUE(single.click(4));
    Marks add(6, MarkRule::AddOnly);
    EXPECT_TRUE(add.click(2));
    EXPECT_FALSE(add.click(2));
    Marks toggle(6, MarkRule::Toggle);
    EXPECT_TRUE(toggle.click(2));
    EXPECT_TRUE(toggle.click(2));
    EXPECT_FALSE(toggle.click(6));
}

TEST(MarkSet, EqualsIsExactSetEquality) {
    Marks m(12, MarkRule::AddOnly);
    for (int i : {0, 2, 8}) m.click(i);
    EXPECT_TRUE(m.equals({8, 0, 2}));  // order does not matter
    EXPECT_FALSE(m.equals({0, 2}));    // one short
    EXPECT_FALSE(m.equals({0, 2, 8, 10})); // one more expected
    m.click(10);
    EXPECT_FALSE(m.equals({0, 2, 8})); // one marked too many
    EXPECT_FALSE(m.equals({0, 2, 8, 10, 12})); // a choice that does not exist
    Marks none(6, MarkRule::Toggle);
    EXPECT_TRUE(none.equals({}));
    EXPECT_FALSE(none.equals({3}));
}

TEST(MarkSet, ClearEmptiesUnlessLockedAndResetStartsAfresh) {
    Marks m(6, MarkRule::Toggle);
    m.click(1);
    m.click(3);
    m.clear();
    EXPECT_TRUE(m.chosen().empty());
    m.click(3);
    m.lock();
    EXPECT_FALSE(m.click(4)); // a right answer: nothing changes any more
    EXPECT_FALSE(m.click(3));
    m.clear();
    EXPECT_EQ(m.chosen(), std::vector<int>{3});
    m.reset(12, MarkRule::AddOnly);
    EXPECT_FALSE(m.locked());
    EXPECT_EQ(m.count(), 12);
    EXPECT_TRUE(m.chosen().empty());
    EXPECT_EQ(m.rule(), MarkRule::AddOnly);
}
