#pragma once
// Checks of a generator's random draws, shared by the generator tests: every
// range is drawn at both ends and refused one step beyond, and a mode outside
// the unit gives an empty question without drawing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/Question.h"
#include "core/Random.h"

namespace kaptest {

struct RangeCase {
    int mode;
    int kind;
    int kindHi;
    std::vector<std::pair<int, int>> ranges; // after the kind
};

inline kap::ScriptedRandom script(const std::vector<int>& values) {
    kap::ScriptedRandom rng;
    for (int v : values) rng.push(v);
    return rng;
}

template <typename Generator>
void checkDrawRanges(Generator generate, const std::vector<RangeCase>& cases) {
    for (const RangeCase& r : cases) {
        SCOPED_TRACE("mode " + std::to_string(r.mode) + " kind " + std::to_string(r.kind));
        std::vector<int> lows = {r.kind}, highs = {r.kind};
        for (auto [lo, hi] : r.ranges) {
            lows.push_back(lo);
            highs.push_back(hi);
        }
        for (const auto& draws : {lows, highs}) {
            kap::ScriptedRandom rng = script(draws);
            kap::Question q;
            EXPECT_NO_THROW(q = generate(rng, r.mode));
            EXPECT_TRUE(rng.empty());
            EXPECT_EQ(q.kind, r.kind);
        }
        for (size_t i = 0; i < r.ranges.size(); ++i) {
            std::vector<int> below = lows, above = lows;
            below[i + 1] = r.ranges[i].first - 1;
            above[i + 1] = r.ranges[i].second + 1;
            kap::ScriptedRandom low = script(below), high = script(above);
            EXPECT_THROW(generate(low, r.mode), std::logic_error) << "draw " << i;
            EXPECT_THROW(generate(high, r.mode), std::logic_error) << "draw " << i;
        }
        std::vector<int> badKind = lows;
        badKind[0] = r.kindHi + 1;
        kap::ScriptedRandom bad = script(badKind);
        EXPECT_THROW(generate(bad, r.mode), std::logic_error);
    }
}

template <typename Generator>
void checkUnknownModes(Generator generate, std::initializer_list<int> modes) {
    for (int mode : modes) {
        kap::ScriptedRandom none; // any draw would throw
        kap::Question q;
        ASSERT_NO_THROW(q = generate(none, mode)) << mode;
        EXPECT_EQ(q.expectedMilli, 0) << mode;
        EXPECT_EQ(q.kind, 0) << mode;
        EXPECT_TRUE(q.texts.empty()) << mode;
    }
}

} // namespace kaptest
