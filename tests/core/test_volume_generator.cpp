/*
 * Tests the volume question generator in its four modes by feeding it scripted draws and comparing
 * the texts, the expected answer, the control edits and the drawn figure with values worked out by
 * hand. Helpers turn a Figure's draw steps into lists that compare directly. Lines are normalized
 * and sorted, so drawing order does not matter for them, while labels and dots keep the order they
 * were drawn in. Every scripted case goes through ask, which also checks that the generator used
 * up exactly the draws given. Two more tests record the range of every draw and run many seeded
 * questions to check whole-number answers and the drawing bounds.
 */
#include <gtest/gtest.h>

#include "support/DrawRanges.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "core/Random.h"
#include "units/geometry/VolumeGenerator.h"

using kap::DrawStep;
using kap::Figure;
using kap::Question;
using kap::ScriptedRandom;
using kap::volumeQuestion;

namespace {

// kGreen is the default colour the line helpers expect for figure lines, kPink is the colour of
// the hint outline, and kWhite is required of every text and point step by labelsOf and dotsOf.
constexpr kap::Colour kGreen = 0x0080FF80, kWhite = 0x00FFFFFF, kPink = 0x00FFC0FF;

using kaptest::script;

// A leftover draw fails the case, because it means the mode consumed fewer draws than the list
// assumes.
Question ask(int mode, const std::vector<int>& draws) {
    ScriptedRandom rng = script(draws);
    Question q = volumeQuestion(rng, mode);
    EXPECT_TRUE(rng.empty()) << "draws left over";
    return q;
}

// A line as drawn: its end points in a fixed order, dotted, width, colour.
using Line = std::tuple<double, double, double, double, bool, int, kap::Colour>;

// The end points are swapped so that (x1, y1) is the lexicographically smaller one, which makes a
// line equal to itself drawn backwards; for example line(5, 0, 1, 9, false) gives (1, 9, 5, 0,
// false, 2, kGreen). The width is fixed at 1 for dotted lines and 2 for solid ones.
Line line(double x1, double y1, double x2, double y2, bool dotted, kap::Colour c = kGreen) {
    if (std::tie(x2, y2) < std::tie(x1, y1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    return {x1, y1, x2, y2, dotted, dotted ? 1 : 2, c};
}
Line solid(double x1, double y1, double x2, double y2, kap::Colour c = kGreen) { return line(x1, y1, x2, y2, false, c); }
Line dotted(double x1, double y1, double x2, double y2, kap::Colour c = kGreen) { return line(x1, y1, x2, y2, true, c); }

std::vector<Line> linesOf(const Figure& f) {
    std::vector<Line> out;
    for (const DrawStep& s : f.steps)
        if (s.kind == DrawStep::Kind::Line) {
            // Coordinates are rounded before normalizing, so that computed floating-point
            // positions match the integer expectations.
            Line l = line(std::round(s.x1), std::round(s.y1), std::round(s.x2), std::round(s.y2), s.dotted, s.colour);
            // The width from line() is overwritten with the step's real width, so a wrong width
            // shows up as a mismatch against the expected 1-or-2 rule instead of being assumed.
            std::get<5>(l) = s.width;
            out.push_back(l);
        }
    // Sorting removes the drawing order, so expected lists must also be passed through sorted().
    std::sort(out.begin(), out.end());
    return out;
}

// The vector is taken by value, so a brace list can be passed in directly and sorted in place.
std::vector<Line> sorted(std::vector<Line> v) {
    std::sort(v.begin(), v.end());
    return v;
}

struct Label {
    std::string text;
    double x, y, pt;
    // The defaulted equality compares text, position and point size exactly, with no tolerance.
    bool operator==(const Label&) const = default;
};
// Lets gtest print a mismatching label as its text, position and size.
void PrintTo(const Label& l, std::ostream* os) { *os << l.text << " @" << l.x << "," << l.y << " " << l.pt << "pt"; }

// Unlike linesOf, the labels are not sorted, so the expected label lists must be given in drawing
// order.
std::vector<Label> labelsOf(const Figure& f) {
    std::vector<Label> out;
    for (const DrawStep& s : f.steps)
        if (s.kind == DrawStep::Kind::Text) {
            EXPECT_EQ(s.colour, kWhite) << s.text;
            out.push_back({s.text, s.x1, s.y1, s.pt});
        }
    return out;
}

struct Dot {
    double x, y;
};
// Points are collected in drawing order, and each one must be white.
std::vector<Dot> dotsOf(const Figure& f) {
    std::vector<Dot> out;
    for (const DrawStep& s : f.steps)
        if (s.kind == DrawStep::Kind::Point) {
            EXPECT_EQ(s.colour, kWhite);
            out.push_back({s.x1, s.y1});
        }
    return out;
}

// The expected dots of one mark, from its formula: dot i at (x(i), y(i)) for
// i = 1..k1 and k2..n.
template <class FX, class FY>
std::vector<Dot> markDots(int k1, int k2, int n, FX x, FY y) {
    // Dots k1 + 1 through k2 − 1 are left out. For example, markDots(12, 48, 60, …) yields i =
    // 1..12 and 48..60, which is 25 dots.
    std::vector<Dot> out;
    for (int i = 1; i <= n; ++i)
        if (i <= k1 || i >= k2) out.push_back({x(i), y(i)});
    return out;
}

// The constant 3.14 is not exactly pi, so arc(n, n) is about 1.59 rather than 0. The expectations
// use this same formula so that they stay within the 1e-6 tolerance.
double arc(int i, int n) { return 1000 * std::sin(3.14 * i / n); }

void expectDots(const std::vector<Dot>& got, const std::vector<Dot>& want) {
    // The sizes are asserted first so the loop below never indexes past either vector.
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); ++k) {
        EXPECT_NEAR(got[k].x, want[k].x, 1e-6) << "dot " << k;
        EXPECT_NEAR(got[k].y, want[k].y, 1e-6) << "dot " << k;
    }
}

std::vector<Dot> concat(std::initializer_list<std::vector<Dot>> parts) {
    std::vector<Dot> out;
    // The parts are joined in the order the marks are drawn, since dotsOf keeps drawing order.
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The figure must open with the fill of the area (2400, 2500)–(33080, 17600).
// EveryAnswerIsAWholeNumber checks that every step stays inside these same bounds.
void expectAreaFilledFirst(const Figure& f) {
    ASSERT_FALSE(f.steps.empty());
    const DrawStep& s = f.steps.front();
    EXPECT_EQ(s.kind, DrawStep::Kind::Fill);
    EXPECT_EQ(s.x1, 2400);
    EXPECT_EQ(s.y1, 2500);
    EXPECT_EQ(s.x2, 33080);
    EXPECT_EQ(s.y2, 17600);
    EXPECT_EQ(s.colour, 0x00606060u);
}

// These are the six numbered unit choices in two columns at x 21000 and 27000, on rows y 5500,
// 7500 and 9500, followed by the four 13 pt superscripts "2" and "3" beside them, in drawing
// order.
const std::vector<Label> kChoices = {
    {"１：ｍ", 21000, 5500, 20}, {"２：ｍ", 21000, 7500, 20}, {"３：ｍ", 21000, 9500, 20},
    {"４：cｍ", 27000, 5500, 20}, {"５：cｍ", 27000, 7500, 20}, {"６：cｍ", 27000, 9500, 20},
    {"2", 25000, 7500, 13},      {"3", 25000, 9500, 13},      {"2", 31600, 7500, 13},
    {"3", 31600, 9500, 13},
};

const std::string kCuboidHint = "　直方体の体積＝たて×横×高さ";
const std::string kCubeHint = "　立方体の体積＝１辺×１辺×１辺";

// The cuboid of the given size at (X, Y): nine solid and three dotted edges.
std::vector<Line> cuboidLines(double X, double Y, int a, int b, int c) {
    // R is the right edge at 500 per unit of a, and D is the bottom edge at 550 per unit of c. The
    // depth b shifts the back face by (200, −220) per unit. For example, X = 14000, Y = 8000, a =
    // 6, b = 5, c = 7 gives R = 17000, D = 11850 and a shift of (1000, −1100), which is the cuboid
    // in CuboidTextsAnswerAndFigure.
    const double R = X + 500 * a, D = Y + 550 * c, dx = 200 * b, dy = 220 * b;
    // The three dotted edges are the ones that meet at the back face's bottom-left corner (X + dx,
    // D − dy).
    return sorted({
        solid(X, Y, R, Y), solid(R, Y, R, D), solid(X, D, R, D), solid(X, Y, X, D),
        solid(X + dx, Y - dy, R + dx, Y - dy), solid(R + dx, Y - dy, R + dx, D - dy),
        solid(X, Y, X + dx, Y - dy), solid(R, Y, R + dx, Y - dy), solid(R, D, R + dx, D - dy),
        dotted(X, D, X + dx, D - dy), dotted(X + dx, Y - dy, X + dx, D - dy), dotted(X + dx, D - dy, R + dx, D - dy),
    });
}

} // namespace

// ---------------------------------------------------------------------------
// Mode 0: the sixteen kinds.

struct UnitCase {
    // e is the kind drawn last, in the range 1..16. label3 is the question text, and answer is the
    // number of the correct choice.
    int e;
    std::string label3;
    int answer;
};

class ChooseUnit : public ::testing::TestWithParam<UnitCase> {};

TEST_P(ChooseUnit, TextsAnswerAndChoiceList) {
    const UnitCase& c = GetParam();
    // a = 6, b = 9, c = 7, then the kind
    const Question q = ask(0, {6, 9, 7, c.e});
    EXPECT_EQ(q.kind, c.e);
    EXPECT_EQ(q.text("Label3"), c.label3);
    EXPECT_EQ(q.text("Label6"), kCuboidHint);
    EXPECT_EQ(q.text("Label7"), kCubeHint);
    // expectedMilli holds the answer times 1000.
    EXPECT_EQ(q.expectedMilli, 1000LL * c.answer);
    EXPECT_EQ(q.answerBox, 0x00FFFFC0u);
    // Both answer edits are hidden in this mode, and each is given the answer box's background
    // colour.
    for (const char* name : {"Label10", "Label8"}) {
        const auto it = std::find_if(q.edits.begin(), q.edits.end(), [&](const auto& e) { return e.name == name; });
        ASSERT_NE(it, q.edits.end()) << name;
        EXPECT_EQ(it->visible, std::optional<bool>(false)) << name;
        EXPECT_EQ(it->back, std::optional<kap::Colour>(0x00FFFFC0)) << name;
    }
    expectAreaFilledFirst(q.figure);
    EXPECT_TRUE(q.hintFigure.empty());
    const auto labels = labelsOf(q.figure);
    // Kinds 3 to 16 draw no solid, only the fill and the choices.
    if (c.e >= 3) {
        // no solid: the fill and the six choices only
        EXPECT_TRUE(linesOf(q.figure).empty());
        EXPECT_TRUE(dotsOf(q.figure).empty());
        EXPECT_EQ(labels, kChoices);
        return;
    }
    // kinds 1 and 2: a 6 × 9 × 7 cuboid at (7000, 8000) in ｍ or ｃｍ
    const std::string unit = c.e == 1 ? "ｍ" : "ｃｍ";
    // For kinds 1 and 2, the first edit carries the unit text even though it is hidden.
    EXPECT_EQ(q.edits.front().text, std::optional<std::string>(unit));
    EXPECT_EQ(linesOf(q.figure), cuboidLines(7000, 8000, 6, 9, 7));
    // The marks sit relative to the cuboid. "6" is centred under the front width: 7000 + 3000/2 −
    // 700 = 7800, and 300 below the bottom edge at 8000 + 550·7 = 11850. "9" is at the middle of
    // the depth edge, which is half of (1800, −1980). "7" is to the right of the back face, at
    // half the height 1925 raised by the depth offset.
    const std::vector<Label> marks = {
        {"6" + unit, 7000 + 1500 - 700, 8000 + 3850 + 300, 15},
        {"7" + unit, 7000 + 3000 + 1800 + 200, 8000 + 1925 - 1980 - 500, 15},
        {"9" + unit, 7000 + 3000 + 900, 8000 + 3850 - 990 + 100, 15},
    };
    std::vector<Label> want = marks;
    want.insert(want.end(), kChoices.begin(), kChoices.end());
    EXPECT_EQ(labels, want);
}

// The last argument names each instance after its kind, for example Kind7.
INSTANTIATE_TEST_SUITE_P(
    Volume, ChooseUnit,
    ::testing::Values(
        UnitCase{1, "下の立体の体積はどの単位で答えたらよいですか。番号で答えなさい。", 3},
        UnitCase{2, "下の立体の体積はどの単位で答えたらよいですか。番号で答えなさい。", 6},
        UnitCase{3, "１辺が6ｍの立方体の体積はどの単位で答えたらよいですか。番号で答えなさい。", 3},
        UnitCase{4, "１辺が6ｃｍの立方体の体積はどの単位で答えたらよいですか。番号で答えなさい。", 6},
        UnitCase{5, "１辺が6ｍの正方形の面積はどの単位で答えたらよいですか。番号で答えなさい。", 2},
        UnitCase{6, "１辺が6ｃｍの正方形の面積はどの単位で答えたらよいですか。番号で答えなさい。", 5},
        UnitCase{7, "たて6ｍ、横9ｍの長方形の面積はどの単位で答えたらよいですか。番号で答えなさい。", 2},
        UnitCase{8, "たて6ｃｍ、横9ｃｍの長方形の面積はどの単位で答えたらよいですか。番号で答えなさい。", 5},
        UnitCase{9, "教科書のたての長さは、どの単位で答えたらよいですか。番号で答えなさい。", 4},
        UnitCase{10, "道路のはばの長さは、どの単位で答えたらよいですか。番号で答えなさい。", 1},
        UnitCase{11, "えんぴつの長さは、どの単位で答えたらよいですか。番号で答えなさい。", 4},
        UnitCase{12, "ビルの高さは、どの単位で答えたらよいですか。番号で答えなさい。", 1},
        UnitCase{13, "プールにたまっている水の体積は、どの単位で答えたらよいですか。番号で答えなさい。", 3},
        UnitCase{14, "コップに入っているジュースの体積は、どの単位で答えたらよいですか。番号で答えなさい。", 6},
        UnitCase{15, "テニスコートの面積は、どの単位で答えたらよいですか。番号で答えなさい。", 2},
        UnitCase{16, "ノートをひろげた面積は、どの単位で答えたらよいですか。番号で答えなさい。", 5}),
    [](const auto& info) { return "Kind" + std::to_string(info.param.e); });

// ---------------------------------------------------------------------------
// Mode 1: a cuboid.

TEST(Volume, CuboidTextsAnswerAndFigure) {
    // u = 1 (cm), a = 6, b = 5, c = 7
    const Question q = ask(1, {1, 6, 5, 7});
    // The answer is 6 × 5 × 7 = 210, stored as 210000.
    EXPECT_EQ(q.text("Label3"), "下のような立体の体積を求めましょう。");
    EXPECT_EQ(q.text("Label6"), kCuboidHint);
    EXPECT_EQ(q.text("Label7"), kCubeHint);
    EXPECT_EQ(q.expectedMilli, 210000);
    EXPECT_EQ(q.answerBox, 0x00FFC0FFu);
    // There are exactly two edits in this order: the unit label first, then the exponent label.
    ASSERT_EQ(q.edits.size(), 2u);
    EXPECT_EQ(q.edits[0].name, "Label10");
    EXPECT_EQ(q.edits[0].text, std::optional<std::string>("cm"));
    EXPECT_EQ(q.edits[0].visible, std::optional<bool>(true));
    EXPECT_EQ(q.edits[0].back, std::optional<kap::Colour>(0x00FFC0FF));
    EXPECT_EQ(q.edits[1].name, "Label8");
    EXPECT_EQ(q.edits[1].text, std::optional<std::string>("３"));
    EXPECT_EQ(q.edits[1].visible, std::optional<bool>(true));

    expectAreaFilledFirst(q.figure);
    // front face (14000, 8000) to (17000, 11850); back face moved by (1000, -1100)
    EXPECT_EQ(linesOf(q.figure), sorted({
        solid(14000, 8000, 17000, 8000), solid(17000, 8000, 17000, 11850),
        solid(14000, 11850, 17000, 11850), solid(14000, 8000, 14000, 11850),
        solid(15000, 6900, 18000, 6900), solid(18000, 6900, 18000, 10750),
        solid(14000, 8000, 15000, 6900), solid(17000, 8000, 18000, 6900),
        solid(17000, 11850, 18000, 10750),
        dotted(14000, 11850, 15000, 10750), dotted(15000, 6900, 15000, 10750),
        dotted(15000, 10750, 18000, 10750),
    }));
    // The three marks are one per dimension. The width a = 6 gives 60 steps of 50 (3000) under the
    // bottom edge. The height c = 7 gives 77 steps of 50 (3850) right of the back face. The depth
    // b = 5 gives 50 steps of (20, −22), which is (1000, −1100), from the front bottom-right
    // corner. Each mark skips its middle dots.
    expectDots(dotsOf(q.figure),
               concat({markDots(12, 48, 60, [](int i) { return 14000 + 50.0 * i; },
                                [](int i) { return 11850 + arc(i, 60); }),
                       markDots(21, 56, 77, [](int i) { return 18000 + arc(i, 77); },
                                [](int i) { return 6900 + 50.0 * i; }),
                       markDots(10, 40, 50, [](int i) { return 17000 + 20.0 * i; },
                                [](int i) { return 11850 - 22.0 * i + arc(i, 50); })}));
    // The labels carry the unit and are 15 pt, in the order width, height, depth.
    EXPECT_EQ(labelsOf(q.figure), (std::vector<Label>{{"6cm", 14800, 12150, 15},
                                                      {"7cm", 18200, 8325, 15},
                                                      {"5cm", 17500, 11400, 15}}));
    EXPECT_TRUE(q.hintFigure.empty());
}

TEST(Volume, CuboidInMetres) {
    const Question q = ask(1, {2, 10, 10, 10});
    // The answer is 10 × 10 × 10 = 1000, stored times 1000.
    EXPECT_EQ(q.expectedMilli, 1000000);
    EXPECT_EQ(q.edits[0].text, std::optional<std::string>("m"));
    const auto labels = labelsOf(q.figure);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].text, "10m");
}

// ---------------------------------------------------------------------------
// Mode 2: the L-shaped solid.

TEST(Volume, LShapedTextsAnswerAndFigure) {
    // u = 2 (m), a = 5, b = 6, c = 8, d = 4, h = 3: S = 10750, B = 12400,
    // depth moves by (1200, -1320)
    const Question q = ask(2, {2, 5, 6, 8, 4, 3});
    EXPECT_EQ(q.text("Label3"), "下のような立体の体積を求めましょう。");
    EXPECT_EQ(q.text("Label6"), "２つに分けて求める。");
    EXPECT_EQ(q.text("Label7"), "※大きい直方体から小さい直方体をひく考え方でも良い");
    // The bottom B = 8000 + 550·8 = 12400 and the step S = B − 550·3 = 10750. The tall block ends
    // at x 14000 + 500·5 = 16500, and the lower block reaches 16500 + 500·4 = 18500.
    EXPECT_EQ(q.expectedMilli, 312000); // 5×6×8 + 4×6×3
    EXPECT_EQ(q.answerBox, 0x00C0FFC0u);
    EXPECT_EQ(q.edits[0].text, std::optional<std::string>("m"));
    EXPECT_EQ(q.edits[1].text, std::optional<std::string>("３"));

    expectAreaFilledFirst(q.figure);
    EXPECT_EQ(linesOf(q.figure), sorted({
        // the tall block
        solid(14000, 8000, 16500, 8000), solid(16500, 8000, 17700, 6680), solid(15200, 6680, 17700, 6680),
        solid(14000, 8000, 15200, 6680), solid(14000, 8000, 14000, 12400), solid(14000, 12400, 16500, 12400),
        solid(16500, 8000, 16500, 10750), solid(17700, 6680, 17700, 9430),
        dotted(15200, 6680, 15200, 11080), dotted(15200, 11080, 17700, 11080), dotted(14000, 12400, 15200, 11080),
        // the lower block
        solid(16500, 10750, 17700, 9430), solid(18500, 10750, 19700, 9430), solid(18500, 12400, 19700, 11080),
        solid(18500, 10750, 18500, 12400), solid(19700, 9430, 19700, 11080), solid(16500, 10750, 18500, 10750),
        solid(17700, 9430, 19700, 9430), solid(16500, 12400, 18500, 12400),
        dotted(17700, 11080, 19700, 11080),
    }));
    // There are five marks: the top width, the full bottom width a + d (90 steps of 50 = 4500),
    // the left height c, the lower block's height h, and its depth.
    expectDots(dotsOf(q.figure),
               concat({markDots(10, 40, 50, [](int i) { return 14000 + 50.0 * i; },
                                [](int i) { return 8000 + arc(i, 50); }),
                       markDots(18, 72, 90, [](int i) { return 14000 + 50.0 * i; },
                                [](int i) { return 12400 + arc(i, 90); }),
                       markDots(24, 64, 88, [](int i) { return 14000 - arc(i, 88); },
                                [](int i) { return 8000 + 50.0 * i; }),
                       markDots(9, 24, 33, [](int i) { return 19700 + arc(i, 33); },
                                [](int i) { return 9430 + 50.0 * i; }),
                       markDots(12, 48, 60, [](int i) { return 18500 + 20.0 * i; },
                                [](int i) { return 12400 - 22.0 * i + arc(i, 60); })}));
    // The bottom label reads 9m because it shows a + d = 5 + 4.
    EXPECT_EQ(labelsOf(q.figure), (std::vector<Label>{{"5m", 14550, 8300, 15},
                                                      {"9m", 15550, 12700, 15},
                                                      {"8m", 11600, 9700, 15},
                                                      {"3m", 19900, 9755, 15},
                                                      {"6m", 19100, 11840, 15}}));

    // the hint outlines the lower block in pink, over the figure
    const Figure& hint = q.hintFigure;
    EXPECT_TRUE(dotsOf(hint).empty());
    EXPECT_TRUE(labelsOf(hint).empty());
    // The hint draws the lower block's twelve edges in pink, three of them dotted.
    EXPECT_EQ(linesOf(hint), sorted({
        dotted(16500, 12400, 17700, 11080, kPink), dotted(17700, 9430, 17700, 11080, kPink),
        dotted(17700, 11080, 19700, 11080, kPink),
        solid(16500, 10750, 17700, 9430, kPink), solid(16500, 10750, 16500, 12400, kPink),
        solid(18500, 10750, 19700, 9430, kPink), solid(18500, 12400, 19700, 11080, kPink),
        solid(18500, 10750, 18500, 12400, kPink), solid(19700, 9430, 19700, 11080, kPink),
        solid(16500, 10750, 18500, 10750, kPink), solid(17700, 9430, 19700, 9430, kPink),
        solid(16500, 12400, 18500, 12400, kPink),
    }));
}

// ---------------------------------------------------------------------------
// Mode 3: the missing edge.

struct EdgeCase {
    // name becomes the instance's test name and is all that PrintTo shows.
    const char* name;
    // The last draw, l, picks the missing edge: 1 is the height, 2 the depth and 3 the width in
    // the cases below. DrawOrderAndRanges shows that its range is 1..3.
    std::vector<int> draws; // u, a, b, c, l
    std::string label3, label6, label7, answer;
    // The marks use the same placement formula as the mode 0 cuboid, for example "8cm" at 14000 +
    // 2000 − 700 = 15300. The volume line is at (3000, 5500) at 20 pt. Its superscript "3" moves
    // with the text width: it is at x 10300 after a "cm" line and at 9900 after an "m" line.
    std::vector<Label> labels; // marks, the volume line, its superscript
};
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class MissingEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(MissingEdge, TextsAnswerAndQuestionMark) {
    const EdgeCase& c = GetParam();
    const Question q = ask(3, c.draws);
    EXPECT_EQ(q.text("Label3"), c.label3);
    EXPECT_EQ(q.text("Label6"), c.label6);
    EXPECT_EQ(q.text("Label7"), c.label7);
    // The answer string is parsed and scaled to the milli form.
    EXPECT_EQ(q.expectedMilli, 1000LL * std::stoll(c.answer));
    EXPECT_EQ(q.answerBox, 0x00FFC0C0u);
    EXPECT_EQ(q.edits[1].name, "Label8");
    // The exponent edit is emptied in this mode, because the answer is a length.
    EXPECT_EQ(q.edits[1].text, std::optional<std::string>(""));
    // The figure is the cuboid at (14000, 8000), built from a, b and c at draw indices 1 to 3.
    EXPECT_EQ(linesOf(q.figure), cuboidLines(14000, 8000, c.draws[1], c.draws[2], c.draws[3]));
    EXPECT_EQ(labelsOf(q.figure), c.labels);
    EXPECT_TRUE(q.hintFigure.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Volume, MissingEdge,
    ::testing::Values(
        // a = 8, b = 6, c = 5, V = 240
        EdgeCase{"HeightInCm", {1, 8, 6, 5, 1}, "下の立体の高さはいくらでしょう。", "　6×8×高さ＝240",
                 "　高さ＝240÷（6×8）＝", "5",
                 {{"8cm", 15300, 11050, 15}, {"?cm", 19400, 7555, 15}, {"6cm", 18600, 10190, 15},
                  {"体積：240cm", 3000, 5500, 20}, {"3", 10300, 5500, 13}}},
        EdgeCase{"DepthInM", {2, 8, 6, 5, 2}, "下の立体のたての長さはいくらでしょう。", "　たて×8×5＝240",
                 "　たて＝240÷（8×5）＝", "6",
                 {{"8m", 15300, 11050, 15}, {"5m", 19400, 7555, 15}, {"?m", 18600, 10190, 15},
                  {"体積：240m", 3000, 5500, 20}, {"3", 9900, 5500, 13}}},
        // a = 10, b = 9, c = 7, V = 630
        EdgeCase{"WidthInCm", {1, 10, 9, 7, 3}, "下の立体の横の長さはいくらでしょう。", "　9×横×7＝630",
                 "　横＝630÷（9×7）＝", "10",
                 {{"?cm", 15800, 12150, 15}, {"7cm", 21000, 7445, 15}, {"9cm", 19900, 10960, 15},
                  {"体積：630cm", 3000, 5500, 20}, {"3", 10300, 5500, 13}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Draws and ranges.

TEST(Volume, DrawOrderAndRanges) {
    // draws lists each expected (lo, hi) pair in the order it is requested.
    struct Range {
        int mode;
        std::vector<std::pair<int, int>> draws;
    };
    // each draw in its range, in the order of the unit: checked by a source
    // that records what was asked
    struct Recorder : kap::RandomSource {
        std::vector<std::pair<int, int>> asked;
        int draw(int lo, int hi) override {
            asked.push_back({lo, hi});
            return lo;
        }
    };
    // Modes 1 to 3 ask for the unit first, while mode 0 asks for the kind last.
    const Range ranges[] = {
        {0, {{5, 7}, {8, 10}, {5, 10}, {1, 16}}},
        {1, {{1, 2}, {5, 10}, {5, 10}, {5, 10}}},
        {2, {{1, 2}, {4, 8}, {5, 10}, {7, 10}, {4, 8}, {3, 6}}},
        {3, {{1, 2}, {5, 10}, {5, 9}, {5, 10}, {1, 3}}},
    };
    for (const Range& r : ranges) {
        Recorder rec;
        volumeQuestion(rec, r.mode);
        EXPECT_EQ(rec.asked, r.draws) << "mode " << r.mode;
    }
}

TEST(Volume, EveryAnswerIsAWholeNumber) {
    // The fixed seed 17 makes the 400 questions repeatable. n % 4 gives each of modes 0 to 3 one
    // hundred runs.
    kap::RealRandom rng(17);
    for (int n = 0; n < 400; ++n) {
        const int mode = n % 4;
        const Question q = volumeQuestion(rng, mode);
        ASSERT_GT(q.expectedMilli, 0);
        // Every answer must be a positive whole number, so its milli form must be a multiple of
        // 1000.
        ASSERT_EQ(q.expectedMilli % 1000, 0);
        const long long answer = q.expectedMilli / 1000;
        const int a = q.value("a"), b = q.value("b"), c = q.value("c");
        if (mode == 1) EXPECT_EQ(answer, a * b * c);
        if (mode == 2) {
            EXPECT_LT(q.value("h"), c);
            EXPECT_EQ(answer, a * b * c + q.value("d") * b * q.value("h"));
        }
        // Mode 3's given volume V must be exactly a·b·c, so the missing edge divides out evenly.
        if (mode == 3) EXPECT_EQ(q.value("V"), a * b * c);
        // everything drawn stays inside the filled area
        for (const DrawStep& s : q.figure.steps) {
            EXPECT_GE(std::min(s.x1, s.x2), 2400);
            EXPECT_LE(std::max(s.x1, s.x2), 33080);
            EXPECT_GE(std::min(s.y1, s.y2), 2500);
            EXPECT_LE(std::max(s.y1, s.y2), 17600);
        }
    }
}

TEST(Volume, ModeOutsideTheUnitGivesAnEmptyQuestion) {
    ScriptedRandom rng;
    // The script is empty. Mode 4 must yield a zero answer and an empty figure.
    const Question q = volumeQuestion(rng, 4);
    EXPECT_EQ(q.expectedMilli, 0);
    EXPECT_TRUE(q.figure.empty());
}
