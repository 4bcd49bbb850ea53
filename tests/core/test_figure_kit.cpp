/*
 * Exercises the oblique projection helpers: the point mapping, the twelve box edges with three
 * marked hidden, box drawing into a Figure, and dimension marks. A dimension mark is drawn as dots
 * along a half-sine with its middle left out. Expected coordinates follow from 500 per width unit
 * to the right, 550 per height unit downward and (200, -220) per depth unit.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/FigureKit.h"

using namespace kap::figkit;
using kap::DrawStep;
using kap::Figure;

namespace {

// Compares both coordinates within 1e-9, as the points are doubles.
void expectNear(Pt got, double x, double y) {
    EXPECT_NEAR(got.x, x, 1e-9);
    EXPECT_NEAR(got.y, y, 1e-9);
}

} // namespace

TEST(Oblique, WidthRightHeightDownDepthUpAndRight) {
    const Oblique o{14000, 8000};
    expectNear(o.at(0, 0, 0), 14000, 8000);
    expectNear(o.at(1, 0, 0), 14500, 8000);
    expectNear(o.at(0, 1, 0), 14000, 8550);
    expectNear(o.at(0, 0, 1), 14200, 7780);
    // Sums the three moves: 6×500 = 3000 and 5×200 = 1000 across, 7×550 = 3850 down and 5×220 =
    // 1100 up.
    expectNear(o.at(6, 7, 5), 14000 + 3000 + 1000, 8000 + 3850 - 1100);
}

TEST(Oblique, TwelveBoxEdgesInTheirOrderWithThreeHidden) {
    // a 6 wide, 5 deep, 7 high box at (14000, 8000): front face to
    // (17000, 11850), back face moved by (1000, -1100)
    const auto e = boxEdges(Oblique{14000, 8000}, 6, 5, 7);
    // Edges 0–3 bound the h=0 face, 4–7 run along the height, and 8–11 bound the h=7 face. Hidden
    // edges 6, 10 and 11 meet at (15000, 10750), which is at(0, 7, 5).
    const Segment expected[12] = {
        {{14000, 8000}, {17000, 8000}},   {{17000, 8000}, {18000, 6900}},
        {{15000, 6900}, {18000, 6900}},   {{14000, 8000}, {15000, 6900}},
        {{17000, 8000}, {17000, 11850}},  {{18000, 6900}, {18000, 10750}},
        {{15000, 6900}, {15000, 10750}},  {{14000, 8000}, {14000, 11850}},
        {{14000, 11850}, {17000, 11850}}, {{17000, 11850}, {18000, 10750}},
        {{15000, 10750}, {18000, 10750}}, {{14000, 11850}, {15000, 10750}},
    };
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e[size_t(i)], expected[i]);
        EXPECT_EQ(isHiddenEdge(i), i == 6 || i == 10 || i == 11);
    }
}

TEST(Oblique, DrawBoxSolidWidthTwoDottedWidthOneAndSkips) {
    Figure f;
    // The kBottomRight bit drops one edge, so 11 of the 12 remain. The dropped edge runs from
    // at(2,2,0) = (1000,1100) to at(2,2,2) = (1400,660).
    drawBox(f, Oblique{0, 0}, 2, 2, 2, 0x00123456, 1u << kBottomRight);
    ASSERT_EQ(f.steps.size(), 11u);
    int dotted = 0;
    for (const DrawStep& s : f.steps) {
        EXPECT_EQ(s.kind, DrawStep::Kind::Line);
        EXPECT_EQ(s.colour, 0x00123456u);
        EXPECT_EQ(s.width, s.dotted ? 1 : 2);
        dotted += s.dotted;
        // the skipped edge runs from (1000, 1100) to (1400, 660)
        EXPECT_FALSE(s.x1 == 1000 && s.y1 == 1100 && s.x2 == 1400 && s.y2 == 660);
    }
    EXPECT_EQ(dotted, 3);
}

struct MarkCase {
    const char* name;
    DimensionMark mark;
    std::vector<int> kept; // the dot numbers drawn
    // Dot i lies at start + step·i + bulge·sin(3.14·i/n).
    Pt start, step, bulge;
    // Dots in the whole mark: ten per width or depth unit and eleven per height unit. At 50 apart
    // that matches 500 and 550 per unit, and (20,-22)×10 = (200,-220).
    int n;
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class Marks : public ::testing::TestWithParam<MarkCase> {};

// Inclusive lo..hi, followed by any extra numbers.
std::vector<int> range(int lo, int hi, std::vector<int> more = {}) {
    std::vector<int> v;
    for (int i = lo; i <= hi; ++i) v.push_back(i);
    v.insert(v.end(), more.begin(), more.end());
    return v;
}

std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_P(Marks, DotsOfTheBrokenHalfSine) {
    const MarkCase& c = GetParam();
    const auto dots = c.mark.dots();
    ASSERT_EQ(dots.size(), c.kept.size());
    for (size_t k = 0; k < dots.size(); ++k) {
        const int i = c.kept[k];
        // The expectation uses 3.14 rather than π, so the last dot sits about 0.0016 of the bulge
        // off the straight line.
        const double s = std::sin(3.14 * i / c.n);
        SCOPED_TRACE(i);
        expectNear(dots[k], c.start.x + c.step.x * i + c.bulge.x * s, c.start.y + c.step.y * i + c.bulge.y * s);
    }
}

// Width and depth marks keep dots up to 2 per unit and from 8 per unit (1..12 and 48..60 for 6
// units); height marks keep dots up to 3 per unit and from 8 per unit (1..21 and 56..77 for 7).
INSTANTIATE_TEST_SUITE_P(
    FigureKit, Marks,
    ::testing::Values(
        // width 6: dots 1..12 and 48..60, 50 apart, bulging down by 1000
        MarkCase{"Width6", widthMark({14000, 11850}, 6), join(range(1, 12), range(48, 60)), {14000, 11850}, {50, 0},
                 {0, 1000}, 60},
        // height 7: dots 1..21 and 56..77, 50 apart downwards, bulging right
        MarkCase{"Height7", heightMark({18000, 6900}, 7), join(range(1, 21), range(56, 77)), {18000, 6900}, {0, 50},
                 {1000, 0}, 77},
        // a height mark on the left bulges the other way
        MarkCase{"Height8Left", heightMark({14000, 8000}, 8, -1000), join(range(1, 24), range(64, 88)),
                 {14000, 8000}, {0, 50}, {-1000, 0}, 88},
        // depth 5: dots 1..10 and 40..50 along (20, -22), bulging down
        MarkCase{"Depth5", depthMark({17000, 11850}, 5), join(range(1, 10), range(40, 50)), {17000, 11850},
                 {20, -22}, {0, 1000}, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Marks, DrawnAsWhiteDotsThenTheLabel) {
    Figure f;
    drawMark(f, widthMark({100, 200}, 1), {50, 60}, "1cm");
    // one unit: dots 1, 2 and 8, 9, 10
    ASSERT_EQ(f.steps.size(), 6u);
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(f.steps[k].kind, DrawStep::Kind::Point);
        EXPECT_EQ(f.steps[k].colour, 0x00FFFFFFu);
    }
    // The third step is dot 8, at 100 + 8×50 = 500 across; the bulge moves only y.
    EXPECT_NEAR(f.steps[2].x1, 100 + 400, 1e-9);
    const DrawStep& t = f.steps[5];
    EXPECT_EQ(t.kind, DrawStep::Kind::Text);
    EXPECT_EQ(t.text, "1cm");
    // The label goes where the caller asked, not onto the mark.
    EXPECT_EQ(t.x1, 50);
    EXPECT_EQ(t.y1, 60);
    EXPECT_EQ(t.pt, 15);
    EXPECT_EQ(t.colour, 0x00FFFFFFu);
}
