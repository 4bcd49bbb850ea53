/*
 * Checks ratingBars, which turns one visit's counts (DrillState) and a unit's stored totals
 * (UnitStats) into columns of 26 shaded rectangles, and checks barShade and rampColour, which set
 * each rectangle's half width and colour. The visit column at x 31600 is green whenever the visit
 * counted anything. Pink for answers given after a wrong one is drawn down from y 10000, and blue
 * for first tries is drawn up from y 24000. The all-work column at x 33200 is pink with blue for
 * the correct share. characterTop comes only from the visit column, and a narrow screen stretches
 * x alone by 1.14.
 */
#include "core/RatingBars.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kap;

namespace {

constexpr int kRects = 26; // rectangles per column

// Checks one shaded column: 26 rectangles from `first` on, centred on xc,
// spanning y1..y2, coloured by the ramp.
void expectColumn(const BarsPicture& p, size_t first, Ramp ramp, double xc, double y1, double y2,
                  double fx = 1.0) {
    ASSERT_GE(p.rects.size(), first + kRects);
    for (int k = 0; k < kRects; ++k) {
        SCOPED_TRACE("k = " + std::to_string(k));
        const BarRect& r = p.rects[first + k];
        // Half width is 800 times barShade(k): at k = 0 the angle is 282.6·25/4500 = 1.57, just
        // under π/2, so about 800; at k = 25 it is 0.
        const double half = 800.0 * std::sin(282.6 * (25 - k) / 4500.0);
        // Only x is scaled by fx; the y bounds are compared as given.
        EXPECT_NEAR(r.x1, (xc - half) * fx, 1e-6);
        EXPECT_NEAR(r.x2, (xc + half) * fx, 1e-6);
        EXPECT_NEAR(r.y1, y1, 1e-6);
        EXPECT_NEAR(r.y2, y2, 1e-6);
        // Rectangle k of a column takes step k of its ramp.
        EXPECT_EQ(r.colour, rampColour(ramp, k));
    }
}

// A state with only the three visit counters set and every other field left at its default.
DrillState visit(int firstTry, int afterWrong, int hints) {
    DrillState s;
    s.VisitFirstTry = int16_t(firstTry);
    s.VisitAfterWrong = int16_t(afterWrong);
    s.VisitHints = int16_t(hints);
    return s;
}

} // namespace

TEST(BarShade, WidestAtTheBackNarrowingToNothing) {
    // sin(1.57) is just under 1, so the back rectangle is nearly, but never over, full width.
    EXPECT_GT(barShade(0), 0.99);
    EXPECT_LE(barShade(0), 1.0);
    EXPECT_EQ(barShade(25), 0.0);
    // Each step forward is strictly narrower than the one behind it.
    for (int k = 1; k <= 25; ++k) EXPECT_LT(barShade(k), barShade(k - 1)) << k;
}

TEST(RampColour, TheThreeRampsAtBothEndsAndThePinkClamp) {
    struct Case {
        Ramp ramp;
        int k;
        int r, g, b;
    };
    // Each ramp raises one channel by 5 and another by 3 per step and keeps the third at 255:
    // green at k = 25 gives red 50 + 125 = 175 and blue 150 + 75 = 225.
    const Case cases[] = {
        {Ramp::Green, 0, 50, 255, 150}, {Ramp::Green, 25, 175, 255, 225},
        {Ramp::Pink, 0, 255, 100, 200}, {Ramp::Pink, 18, 255, 190, 254},
        {Ramp::Blue, 0, 50, 150, 255},  {Ramp::Blue, 25, 175, 225, 255},
    };
    for (const Case& c : cases) {
        Colour col = rampColour(c.ramp, c.k);
        EXPECT_EQ(red(col), c.r) << "k " << c.k;
        EXPECT_EQ(green(col), c.g) << "k " << c.k;
        EXPECT_EQ(blue(col), c.b) << "k " << c.k;
    }
    // 3k + 200 passes 255 from k = 19: held at 255, never wrapped
    for (int k = 19; k <= 25; ++k) {
        Colour col = rampColour(Ramp::Pink, k);
        EXPECT_EQ(red(col), 255) << k;
        // Green keeps rising by 5 after blue is held, reaching 225 at k = 25.
        EXPECT_EQ(green(col), 5 * k + 100) << k;
        EXPECT_EQ(blue(col), 255) << k;
    }
    EXPECT_EQ(rampColour(Ramp::Pink, 25), 0x00FFE1FFu);
}

TEST(RatingBars, NothingToShowDrawsNothing) {
    UnitStats stats(4);
    // With no visit counts and no attempts nothing is drawn and there is no place for the
    // character.
    BarsPicture p = ratingBars(DrillState{}, stats, 4, false);
    EXPECT_TRUE(p.rects.empty());
    EXPECT_FALSE(p.characterTop.has_value());
}

TEST(RatingBars, OneHintedQuestionOnlyIsAllGreen) {
    UnitStats stats(4);
    BarsPicture p = ratingBars(visit(0, 0, 1), stats, 4, false);
    ASSERT_EQ(p.rects.size(), size_t(kRects));
    // The visit column spans the full height, 10000..24000, at x 31600.
    expectColumn(p, 0, Ramp::Green, 31600, 10000, 24000);
    ASSERT_TRUE(p.characterTop.has_value());
    // No first tries means no blue part, so the character stands at the bottom, 24000.
    EXPECT_DOUBLE_EQ(*p.characterTop, 24000);
}

TEST(RatingBars, ThisVisitSharesBlueFromBelowPinkFromAbove) {
    UnitStats stats(4);
    // 1 first try, 1 after a wrong answer, 2 hints
    BarsPicture p = ratingBars(visit(1, 1, 2), stats, 4, false);
    ASSERT_EQ(p.rects.size(), size_t(3 * kRects));
    expectColumn(p, 0, Ramp::Green, 31600, 10000, 24000);
    // Pink takes 1 of the 4 counted items: 14000 · 1/4 = 3500, from 10000 down to 13500.
    expectColumn(p, kRects, Ramp::Pink, 31600, 10000, 13500);
    // Blue likewise takes 1/4, from 24000 up to 20500, and the character stands on its top.
    expectColumn(p, 2 * kRects, Ramp::Blue, 31600, 20500, 24000);
    EXPECT_DOUBLE_EQ(*p.characterTop, 20500);
}

TEST(RatingBars, ThisVisitWithoutFirstTriesOrWithoutWrongs) {
    UnitStats stats(4);
    {
        BarsPicture p = ratingBars(visit(0, 3, 1), stats, 4, false);
        // Without first tries there is no blue column, only green then pink; pink takes 3 of 4
        // items, 10500, down to 20500.
        ASSERT_EQ(p.rects.size(), size_t(2 * kRects));
        expectColumn(p, kRects, Ramp::Pink, 31600, 10000, 20500);
        EXPECT_DOUBLE_EQ(*p.characterTop, 24000);
    }
    {
        BarsPicture p = ratingBars(visit(2, 0, 0), stats, 4, false);
        ASSERT_EQ(p.rects.size(), size_t(2 * kRects));
        // Two first tries out of two fill the column with blue and lift the character to the top,
        // 10000.
        expectColumn(p, kRects, Ramp::Blue, 31600, 10000, 24000);
        EXPECT_DOUBLE_EQ(*p.characterTop, 10000);
    }
}

TEST(RatingBars, AllWorkBarIsPinkWithBlueForTheCorrectShare) {
    UnitStats stats(4);
    stats.Attempts = {0, 2, 1, 0, 1}; // A = 4
    stats.Corrects = {0, 1, 0, 0, 2}; // C = 3, the fourth mode included
    BarsPicture p = ratingBars(DrillState{}, stats, 4, false);
    ASSERT_EQ(p.rects.size(), size_t(2 * kRects));
    // Pink fills the all-work column; blue takes C/A = 3/4 of 14000 = 10500, from 24000 up to
    // 13500.
    expectColumn(p, 0, Ramp::Pink, 33200, 10000, 24000);
    expectColumn(p, kRects, Ramp::Blue, 33200, 13500, 24000);
    // No visit counts, so no character even though a column is drawn.
    EXPECT_FALSE(p.characterTop.has_value());
}

TEST(RatingBars, AllWorkBarSumsEveryModeButtonAndNoMore) {
    // a unit with four mode buttons and eight slots in memory
    UnitStats stats(8);
    stats.Attempts = {0, 1, 0, 0, 1, 0, 50, 0, 0};
    stats.Corrects = {0, 0, 0, 0, 1, 0, 50, 0, 0};
    BarsPicture four = ratingBars(DrillState{}, stats, 4, false);
    // Four buttons sum slots 1..4: A = 2 and C = 1, so blue is 7000 high, from 17000; the 50s in
    // slot 6 are not counted.
    expectColumn(four, kRects, Ramp::Blue, 33200, 17000, 24000); // 1 of 2
    BarsPicture three = ratingBars(DrillState{}, stats, 3, false);
    // Three buttons sum slots 1..3: A = 1 and C = 0, so blue is still drawn, with zero height at
    // 24000.
    expectColumn(three, kRects, Ramp::Blue, 33200, 24000, 24000); // 0 of 1
}

TEST(RatingBars, LargeCountsKeepTheShare) {
    UnitStats stats(4);
    // The totals leave the int16 range: 4 · 32767 = 131068 attempts and 120000 correct, so the
    // expected blue height is 14000 · 120000/131068.
    stats.Attempts = {0, 32767, 32767, 32767, 32767};
    stats.Corrects = {0, 30000, 30000, 30000, 30000};
    DrillState s = visit(32767, 32767, 32767);
    BarsPicture p = ratingBars(s, stats, 4, false);
    // Five columns: the visit's green, pink and blue, then the all-work pink and blue.
    ASSERT_EQ(p.rects.size(), size_t(5 * kRects));
    // Each visit counter is one third of 98301, so pink and blue each take 14000/3.
    expectColumn(p, kRects, Ramp::Pink, 31600, 10000, 10000 + 14000.0 / 3);
    expectColumn(p, 2 * kRects, Ramp::Blue, 31600, 24000 - 14000.0 / 3, 24000);
    expectColumn(p, 4 * kRects, Ramp::Blue, 33200, 24000 - 14000.0 * 120000 / 131068, 24000);
}

TEST(RatingBars, NarrowScreensStretchEveryXBy114) {
    UnitStats stats(4);
    stats.Attempts = {0, 1, 0, 0, 0};
    stats.Corrects = {0, 1, 0, 0, 0};
    BarsPicture p = ratingBars(visit(1, 0, 0), stats, 4, true);
    // No wrong answers this visit, so the visit column has green and blue only, followed by the
    // all-work pink and blue.
    ASSERT_EQ(p.rects.size(), size_t(4 * kRects));
    expectColumn(p, 0, Ramp::Green, 31600, 10000, 24000, 1.14);
    expectColumn(p, kRects, Ramp::Blue, 31600, 10000, 24000, 1.14);
    expectColumn(p, 2 * kRects, Ramp::Pink, 33200, 10000, 24000, 1.14);
    expectColumn(p, 3 * kRects, Ramp::Blue, 33200, 10000, 24000, 1.14);
    EXPECT_DOUBLE_EQ(*p.characterTop, 10000); // y is not stretched
    EXPECT_NEAR(p.rects[0].x1, 1.14 * (31600 - 800 * barShade(0)), 1e-6);
}
