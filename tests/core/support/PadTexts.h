#pragma once
// The table test shared by the generators of the pad screens (average,
// quantities per unit, speed): for every mode and kind, the eight lines, the
// answer and the answer box colour of the question that scripted draws give.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/Colour.h"
#include "core/Question.h"
#include "DrawRanges.h"

namespace kaptest {

// The eight lines of a pad screen, in the order a case lists them.
inline const char* const kPadLines[8] = {"Label3",   "Label6",   "Label7", "Text1(0)",
                                         "Text1(1)", "Text1(2)", "Text3",  "Text9"};

struct PadTextCase {
    const char* name;
    int mode;
    std::vector<int> draws; // kind first, then the numbers
    int kind;
    std::string lines[8]; // in the order of kPadLines
    long long milli;      // the answer in thousandths
    kap::Colour box;
};

// Keeps the test names in the runner's listing short.
inline void PrintTo(const PadTextCase& c, std::ostream* os) { *os << c.name; }
inline std::string padCaseName(const testing::TestParamInfo<PadTextCase>& info) { return info.param.name; }

// The question of case c, every scripted draw used.
template <typename Generator>
void checkPadTexts(Generator generate, const PadTextCase& c) {
    kap::ScriptedRandom rng = script(c.draws);
    const kap::Question q = generate(rng, c.mode);
    EXPECT_TRUE(rng.empty()) << rng.remaining() << " scripted values left over";
    EXPECT_EQ(q.kind, c.kind);
    EXPECT_EQ(q.texts.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(q.texts.count(kPadLines[i]), 1u) << kPadLines[i] << " not set";
        EXPECT_EQ(q.texts.at(kPadLines[i]), c.lines[i]) << kPadLines[i];
    }
    EXPECT_EQ(q.expectedMilli, c.milli);
    EXPECT_EQ(q.answerBox, c.box);
}

} // namespace kaptest
