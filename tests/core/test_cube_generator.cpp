// The cube unit: the relations between faces and between edges checked
// against the geometry of a box; the questions of each mode; the order of
// the face picture, the edge picture and the preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "core/FigureKit.h"
#include "core/Random.h"
#include "units/geometry/CubeGenerator.h"

using kap::DrawStep;
using kap::Figure;
using kap::Question;
using kap::ScriptedRandom;
namespace cube = kap::cube;
namespace figkit = kap::figkit;

namespace {

using Vec = std::array<int, 3>; // width (right), height (down), depth (back)

// Outward normals of the faces front, right, top, back, left, bottom.
const Vec kNormals[6] = {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}};

// The edges of a unit box as end points (w, h, d), in the order of the picture.
const std::array<std::array<Vec, 2>, 12> kEdges = {{
    {{{0, 0, 0}, {1, 0, 0}}}, {{{1, 0, 0}, {1, 0, 1}}}, {{{0, 0, 1}, {1, 0, 1}}}, {{{0, 0, 0}, {0, 0, 1}}},
    {{{1, 0, 0}, {1, 1, 0}}}, {{{1, 0, 1}, {1, 1, 1}}}, {{{0, 0, 1}, {0, 1, 1}}}, {{{0, 0, 0}, {0, 1, 0}}},
    {{{0, 1, 0}, {1, 1, 0}}}, {{{1, 1, 0}, {1, 1, 1}}}, {{{0, 1, 1}, {1, 1, 1}}}, {{{0, 1, 0}, {0, 1, 1}}},
}};

int dot(Vec a, Vec b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec dir(int e) {
    const auto& [a, b] = kEdges[size_t(e)];
    return {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
}
bool meet(int e, int f) {
    for (const Vec& p : kEdges[size_t(e)])
        for (const Vec& q : kEdges[size_t(f)])
            if (p == q) return true;
    return false;
}

Question ask(int mode, int k) {
    ScriptedRandom rng{k};
    Question q = kap::cubeQuestion(rng, mode);
    EXPECT_TRUE(rng.empty());
    return q;
}

const kap::ControlEdit* editOf(const Question& q, const std::string& name) {
    for (const auto& e : q.edits)
        if (e.name == name) return &e;
    return nullptr;
}

// The colours of a figure's steps in order, runs of one colour folded into one.
std::vector<kap::Colour> colourRuns(const Figure& f) {
    std::vector<kap::Colour> out;
    for (const DrawStep& s : f.steps)
        if (out.empty() || out.back() != s.colour) out.push_back(s.colour);
    return out;
}

} // namespace

TEST(CubeRelations, AgreeWithTheGeometryOfABox) {
    // the edge table is the box's edges in the picture's order
    const figkit::Oblique o{14000, 9900};
    const auto drawn = figkit::boxEdges(o, 9, 10, 9);
    for (int e = 0; e < 12; ++e) {
        const auto& [a, b] = kEdges[size_t(e)];
        const figkit::Pt pa = o.at(9 * a[0], 9 * a[1], 10 * a[2]), pb = o.at(9 * b[0], 9 * b[1], 10 * b[2]);
        const bool same = (drawn[size_t(e)].a == pa && drawn[size_t(e)].b == pb) ||
                          (drawn[size_t(e)].a == pb && drawn[size_t(e)].b == pa);
        EXPECT_TRUE(same) << "edge " << e;
    }
    // faces: parallel pairs have opposite normals, perpendicular ones meet at right angles
    for (int f = 0; f < 6; ++f)
        for (int g = 0; g < 6; ++g) {
            if (f == g) continue;
            const int d = dot(kNormals[f], kNormals[g]);
            EXPECT_EQ(cube::parallelFace(f) == g, d == -1) << f << " " << g;
        }
    // hidden faces: those whose normal points away from the viewer (back, left, bottom)
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(cube::hiddenFace(f), kNormals[f][2] == 1 || kNormals[f][0] == -1 || kNormals[f][1] == 1) << f;
    // edges: parallel groups share their direction; the meeting edges are
    // exactly those that share a corner, and all of them are at right angles
    for (int e = 0; e < 12; ++e) {
        std::set<int> parallel, meeting;
        for (int f = 0; f < 12; ++f) {
            if (f == e) continue;
            if (std::abs(dot(dir(e), dir(f))) == 1) parallel.insert(f);
            if (meet(e, f)) {
                meeting.insert(f);
                EXPECT_EQ(dot(dir(e), dir(f)), 0) << e << " " << f;
            }
        }
        std::set<int> group;
        for (const auto& g : cube::kParallelEdges)
            if (std::count(g.begin(), g.end(), e))
                for (int f : g)
                    if (f != e) group.insert(f);
        EXPECT_EQ(group, parallel) << "edge " << e;
        const auto& m = cube::kMeetingEdges[size_t(e)];
        EXPECT_EQ(std::set<int>(m.begin(), m.end()), meeting) << "edge " << e;
    }
    // edges 6, 10 and 11 are the three at the corner behind the box
    for (int e = 0; e < 12; ++e) {
        const auto& [a, b] = kEdges[size_t(e)];
        const Vec corner = {0, 1, 1};
        EXPECT_EQ(figkit::isHiddenEdge(e), a == corner || b == corner) << e;
    }
}

TEST(CubeQuestions, EveryYellowFaceAndEdgeOfEveryMode) {
    struct ModeCase {
        int mode;
        int kinds;
        const char* ask;
        const char* label9;
        std::array<const char*, 3> hints;
        size_t answers;
    };
    const ModeCase modes[] = {
        {0, 6, "黄色の面と平行な面はどれですか。", "", {"平行の面とは、", "向かい合う面。", ""}, 1},
        {1, 6, "黄色の面と垂直な面はどれですか。", "", {"直角にまじわった", "となりあっている面。", "（４つあります）"}, 4},
        {2, 12, "黄色の辺と平行な辺はどれですか。", "　※辺の丸（四角）をクリックしましょう。",
         {"辺と辺の間のきょり", "が一定の辺。", "（３つあります）"}, 3},
        {3, 12, "黄色の辺と垂直な辺はどれですか。", "　※辺の丸（四角）をクリックしましょう。",
         {"直角にまじわっている", "辺を見つけましょう。", "（４つあります）"}, 4},
    };
    for (const ModeCase& m : modes)
        for (int k = 0; k < m.kinds; ++k) {
            SCOPED_TRACE("mode " + std::to_string(m.mode) + " k " + std::to_string(k));
            const Question q = ask(m.mode, k);
            EXPECT_EQ(q.kind, k);
            EXPECT_EQ(q.text("Label3"), m.ask);
            EXPECT_EQ(q.text("Label9"), m.label9);
            EXPECT_EQ(q.text("Label6"), m.hints[0]);
            EXPECT_EQ(q.text("Label7"), m.hints[1]);
            EXPECT_EQ(q.text("Label8"), m.hints[2]);
            ASSERT_EQ(q.expectedChoices.size(), m.answers);
            EXPECT_TRUE(std::is_sorted(q.expectedChoices.begin(), q.expectedChoices.end()));
            EXPECT_EQ(std::count(q.expectedChoices.begin(), q.expectedChoices.end(), k), 0);
            const bool faces = m.mode < 2;
            for (int c : q.expectedChoices) {
                if (m.mode == 0) EXPECT_EQ(dot(kNormals[c], kNormals[k]), -1);
                if (m.mode == 1) EXPECT_EQ(dot(kNormals[c], kNormals[k]), 0);
                if (m.mode == 2) EXPECT_EQ(std::abs(dot(dir(c), dir(k))), 1);
                if (m.mode == 3) EXPECT_TRUE(meet(c, k));
            }
            // the buttons or the markers shown, but not the yellow one's; unmarked colours
            for (int i = 0; i < 6; ++i) {
                const auto* e = editOf(q, cube::faceButton(i));
                ASSERT_TRUE(e);
                EXPECT_EQ(e->visible, std::optional<bool>(faces && i != k));
                EXPECT_EQ(e->back, std::optional<kap::Colour>(0x00C0C0C0));
            }
            for (int i = 0; i < 12; ++i) {
                const auto* e = editOf(q, cube::edgeMarker(i));
                ASSERT_TRUE(e);
                EXPECT_EQ(e->visible, std::optional<bool>(!faces && i != k));
                EXPECT_EQ(e->fore, std::optional<kap::Colour>(0x0080FF80));
            }
            // the picture: the face picture without marks, or the edge picture
            EXPECT_EQ(q.figure.steps, (faces ? kap::cubeFacePicture(k, {}) : kap::cubeEdgePicture(k)).steps);
        }
    ScriptedRandom tooFar{6};
    EXPECT_THROW(kap::cubeQuestion(tooFar, 0), std::logic_error);
    ScriptedRandom edge11{11};
    EXPECT_EQ(kap::cubeQuestion(edge11, 3).expectedChoices, (std::vector<int>{6, 7, 8, 10}));
}

TEST(CubePictures, TheFacePictureInItsOrder) {
    constexpr kap::Colour kArea = 0x00606060, kEdge = 0x0080FF80, kYellowHidden = 0x0070A0A0,
                          kYellowVisible = 0x00A0F0F0, kMarkedHidden = 0x00C08080, kMarkedVisible = 0x00FFC0C0;
    // yellow back face, the bottom and the front marked: the area, the yellow
    // face, the marked hidden face, the edges, the marked visible face, the
    // visible edges twice (nothing yellow in between)
    const Figure f = kap::cubeFacePicture(3, {true, false, false, false, false, true});
    EXPECT_EQ(colourRuns(f), (std::vector<kap::Colour>{kArea, kYellowHidden, kMarkedHidden, kEdge, kMarkedVisible, kEdge}));
    const DrawStep& area = f.steps[0];
    EXPECT_EQ(std::make_tuple(area.x1, area.y1, area.x2, area.y2), std::make_tuple(13800.0, 7800.0, 20900.0, 15300.0));
    // the back face is one filled box behind the front face
    const DrawStep& back = f.steps[1];
    EXPECT_EQ(back.kind, DrawStep::Kind::Fill);
    EXPECT_EQ(std::make_tuple(back.x1, back.y1, back.x2, back.y2), std::make_tuple(15800.0, 8020.0, 20300.0, 12970.0));

    // yellow top face and a marked left face: the marked hidden face, the
    // edges, the visible edges, the yellow face, the visible edges
    const Figure g = kap::cubeFacePicture(2, {false, false, false, false, true, false});
    EXPECT_EQ(colourRuns(g), (std::vector<kap::Colour>{kArea, kMarkedHidden, kEdge, kYellowVisible, kEdge}));
    // the twelve edges, then the nine visible ones twice
    EXPECT_EQ(std::count_if(g.steps.begin(), g.steps.end(), [](const DrawStep& s) { return s.colour == 0x0080FF80; }),
              12 + 9 + 9);

    // hatching: the visible faces every 150 units, the hidden ones every 20,
    // up to the edge the lines run along
    auto lines = [](const Figure& fig, kap::Colour c) {
        return std::count_if(fig.steps.begin(), fig.steps.end(), [c](const DrawStep& s) { return s.colour == c; });
    };
    EXPECT_EQ(lines(kap::cubeFacePicture(0, {}), kYellowVisible), 4950 / 150 + 1); // front: along the height
    EXPECT_EQ(lines(kap::cubeFacePicture(2, {}), kYellowVisible), 4500 / 150 + 1); // top: along the width
    EXPECT_EQ(lines(kap::cubeFacePicture(4, {}), kYellowHidden), 4950 / 20 + 1);   // left
    EXPECT_EQ(lines(kap::cubeFacePicture(5, {}), kYellowHidden), 4500 / 20 + 1);   // bottom
    // receding lines run 9 units of depth: (+1800, -1980)
    for (const DrawStep& s : kap::cubeFacePicture(1, {}).steps)
        if (s.colour == kYellowVisible) {
            EXPECT_EQ(s.x1, 18500);
            EXPECT_EQ(std::make_pair(s.x2 - s.x1, s.y2 - s.y1), std::make_pair(1800.0, -1980.0));
        }

    // the preview: a visible face hatched over the finished picture, a hidden
    // one painted before it
    const Figure pv = kap::cubeFacePicture(0, {}, 1);
    EXPECT_EQ(colourRuns(pv), (std::vector<kap::Colour>{kArea, kEdge, kYellowVisible, kEdge, kMarkedVisible}));
    const Figure ph = kap::cubeFacePicture(0, {}, 4);
    EXPECT_EQ(colourRuns(ph), (std::vector<kap::Colour>{kArea, kMarkedHidden, kEdge, kYellowVisible, kEdge}));
}

TEST(CubePictures, TheEdgePictureAndAMarkedEdge) {
    const Figure f = kap::cubeEdgePicture(10);
    ASSERT_EQ(f.steps.size(), 1u + 12 + 1);
    EXPECT_EQ(std::make_tuple(f.steps[0].x1, f.steps[0].y1, f.steps[0].x2, f.steps[0].y2, f.steps[0].colour),
              std::make_tuple(12000.0, 5400.0, 33080.0, 17600.0, kap::Colour(0x00606060)));
    // edge 10, back bottom: from (X + 200b, Y + 550c - 220b) to the right by 500a
    const DrawStep& y = f.steps.back();
    EXPECT_EQ(std::make_tuple(y.x1, y.y1, y.x2, y.y2), std::make_tuple(16000.0, 12650.0, 20500.0, 12650.0));
    EXPECT_EQ(y.colour, kap::Colour(0x0010F0F0));
    EXPECT_EQ(y.width, 3);
    EXPECT_TRUE(y.dotted);
    EXPECT_FALSE(kap::cubeEdgePicture(4).steps.back().dotted);
    // a marked edge: solid width 2, or dotted width 1 for the hidden ones
    const DrawStep s4 = kap::cubeEdgeStroke(4, 0x008080FF).steps.at(0);
    EXPECT_EQ(std::make_tuple(s4.width, s4.dotted, s4.colour), std::make_tuple(2, false, kap::Colour(0x008080FF)));
    EXPECT_EQ(std::make_tuple(s4.x1, s4.y1, s4.x2, s4.y2), std::make_tuple(18500.0, 9900.0, 18500.0, 14850.0));
    const DrawStep s11 = kap::cubeEdgeStroke(11, 0x0080FF80).steps.at(0);
    EXPECT_EQ(std::make_tuple(s11.width, s11.dotted), std::make_tuple(1, true));
}
