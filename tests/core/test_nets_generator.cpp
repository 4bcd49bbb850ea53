// The nets unit: every net of every level folded in code, so the tables of
// (pink, opposite) faces are checked against a real cube; the questions of
// each mode with their cells, colours, texts and expected answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "core/Random.h"
#include "units/geometry/NetsGenerator.h"

using kap::Question;
using kap::ScriptedRandom;
namespace nets = kap::nets;

namespace {

using Vec = std::array<int, 3>;
Vec neg(Vec v) { return {-v[0], -v[1], -v[2]}; }

// Folds a net by rolling a cube over its squares: the face lying on the
// square it stands on is that square's face. Rolling onto the square to the
// right puts the face that looked right on the paper, and so on. Returns the
// outward direction of each square's face; fails when the squares are not
// connected.
std::map<int, Vec> fold(const std::array<int, 6>& cells) {
    struct Pose {
        Vec down, right, up; // "up": towards the top of the screen, in the paper's plane
    };
    std::map<int, Vec> face;
    std::map<int, Pose> pose;
    const std::set<int> inNet(cells.begin(), cells.end());
    auto cellAt = [&](int row, int col) {
        for (int c : cells) {
            const nets::CellPlace p = nets::placeOfCell(c);
            if (p.row == row && p.column == col) return c;
        }
        return -1;
    };
    std::vector<int> todo = {cells[0]};
    pose[cells[0]] = Pose{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}};
    while (!todo.empty()) {
        const int c = todo.back();
        todo.pop_back();
        const Pose p = pose[c];
        face[c] = p.down;
        const nets::CellPlace at = nets::placeOfCell(c);
        const struct {
            int dr, dc;
            Pose next;
        } moves[] = {
            {0, 1, {p.right, neg(p.down), p.up}},  // roll right
            {0, -1, {neg(p.right), p.down, p.up}}, // roll left
            {-1, 0, {p.up, p.right, neg(p.down)}}, // roll up the screen
            {1, 0, {neg(p.up), p.right, p.down}},  // roll down the screen
        };
        for (const auto& m : moves) {
            const int n = cellAt(at.row + m.dr, at.column + m.dc);
            if (n < 0 || pose.count(n)) continue;
            pose[n] = m.next;
            todo.push_back(n);
        }
    }
    EXPECT_EQ(face.size(), 6u) << "the squares of a net are connected";
    return face;
}

Question ask(int mode, int n, int l) {
    ScriptedRandom rng{n, l};
    Question q = kap::netsQuestion(rng, mode);
    EXPECT_TRUE(rng.empty());
    return q;
}

} // namespace

TEST(NetsTables, EveryNetFoldsIntoACubeAndItsPairsAreOpposite) {
    const size_t counts[] = {0, 4, 12, 4};
    for (int level = 1; level <= 3; ++level) {
        const auto& list = nets::netsOfLevel(level);
        ASSERT_EQ(list.size(), counts[level]);
        for (size_t n = 0; n < list.size(); ++n) {
            SCOPED_TRACE("level " + std::to_string(level) + " net " + std::to_string(n + 1));
            const nets::Net& net = list[n];
            const std::map<int, Vec> face = fold(net.cells);
            // six different squares of the grid, six different faces of the cube
            std::set<Vec> faces;
            for (const auto& [cell, v] : face) {
                EXPECT_GE(cell, 0);
                EXPECT_LT(cell, nets::kCellCount);
                faces.insert(v);
            }
            EXPECT_EQ(faces.size(), 6u);
            // each entry of the list: the pink face and the one opposite it
            std::set<int> pinks;
            for (const auto& [pink, opposite] : net.pairs) {
                ASSERT_TRUE(face.count(pink));
                ASSERT_TRUE(face.count(opposite));
                EXPECT_EQ(face.at(opposite), neg(face.at(pink))) << pink << " / " << opposite;
                pinks.insert(pink);
            }
            EXPECT_EQ(pinks, std::set<int>(net.cells.begin(), net.cells.end())) << "every face is pink once";
        }
    }
}

TEST(NetsQuestions, EveryNetOfEveryModeAsksItsOppositeOrItsFourNeighbours) {
    for (int mode = 0; mode <= 5; ++mode) {
        const int level = mode % 3 + 1;
        const auto& list = nets::netsOfLevel(level);
        for (int n = 1; n <= int(list.size()); ++n)
            for (int l = 1; l <= 6; ++l) {
                SCOPED_TRACE("mode " + std::to_string(mode) + " net " + std::to_string(n) + " l " + std::to_string(l));
                const Question q = ask(mode, n, l);
                const nets::Net& net = list[size_t(n - 1)];
                const auto [pink, opposite] = net.pairs[size_t(l - 1)];
                const std::map<int, Vec> face = fold(net.cells);
                EXPECT_EQ(q.kind, n);
                EXPECT_EQ(q.value("level"), level);
                EXPECT_EQ(q.value("pink"), pink);
                EXPECT_EQ(q.value("opposite"), opposite);
                // the cells: the six of the net shown, the pink one pink, all others hidden
                for (int i = 0; i < nets::kCellCount; ++i) {
                    const auto* e = &q.edits[0];
                    for (const auto& ed : q.edits)
                        if (ed.name == nets::cellName(i)) e = &ed;
                    ASSERT_EQ(e->name, nets::cellName(i));
                    const bool inNet = std::count(net.cells.begin(), net.cells.end(), i) > 0;
                    EXPECT_EQ(e->visible, std::optional<bool>(inNet));
                    EXPECT_EQ(e->back, std::optional<kap::Colour>(i == pink ? nets::kPinkColour : nets::kFaceColour));
                }
                if (mode < 3) {
                    EXPECT_EQ(q.expectedChoices, std::vector<int>{opposite});
                } else {
                    // the perpendicular faces: the four others, each at a right angle to the pink one
                    ASSERT_EQ(q.expectedChoices.size(), 4u);
                    for (int c : q.expectedChoices) {
                        const Vec a = face.at(c), b = face.at(pink);
                        EXPECT_EQ(a[0] * b[0] + a[1] * b[1] + a[2] * b[2], 0) << c;
                        EXPECT_NE(c, pink);
                        EXPECT_NE(c, opposite);
                    }
                    EXPECT_TRUE(std::is_sorted(q.expectedChoices.begin(), q.expectedChoices.end()));
                }
            }
    }
}

TEST(NetsQuestions, TextsPanelAndDraws) {
    struct Case {
        int mode;
        std::vector<int> draws;
        const char* line;
        const char* hint;
        std::vector<int> expected;
    };
    const Case cases[] = {
        // level 1, net 3 (T 2, B 10), l 1: pink 2, opposite 10
        {0, {3, 1}, "ピンク色の面と平行な面はどれでしょう。", "はこを組み立てたときに、向かい合う面を考える。", {10}},
        // level 2, net 12 (T 3, B 10), l 3: pink 5, opposite 7
        {1, {12, 3}, "ピンク色の面と平行な面はどれでしょう。", "はこを組み立てたときに、向かい合う面を考える。", {7}},
        // level 3, net 4, l 3: pink 12, opposite 2
        {2, {4, 3}, "ピンク色の面と平行な面はどれでしょう。", "はこを組み立てたときに、向かい合う面を考える。", {2}},
        {3, {1, 6}, "ピンク色の面と垂直な面はどれでしょう。すべて答えなさい。",
         "となりあう面を考える。※向かい合う面以外の４つの面", {4, 5, 6, 7}},
        {4, {5, 2}, "ピンク色の面と垂直な面はどれでしょう。すべて答えなさい。",
         "となりあう面を考える。※向かい合う面以外の４つの面", {1, 5, 7, 10}},
        {5, {2, 4}, "ピンク色の面と垂直な面はどれでしょう。すべて答えなさい。",
         "となりあう面を考える。※向かい合う面以外の４つの面", {2, 3, 5, 9}},
    };
    for (const Case& c : cases) {
        ScriptedRandom rng;
        for (int v : c.draws) rng.push(v);
        const Question q = kap::netsQuestion(rng, c.mode);
        EXPECT_TRUE(rng.empty());
        EXPECT_EQ(q.text("Label12"), c.line) << c.mode;
        EXPECT_EQ(q.text("Label3"), c.hint) << c.mode;
        EXPECT_EQ(q.expectedChoices, c.expected) << c.mode;
        ASSERT_EQ(q.figure.steps.size(), 1u);
        const kap::DrawStep& panel = q.figure.steps[0];
        EXPECT_EQ(panel.kind, kap::DrawStep::Kind::Fill);
        EXPECT_EQ(std::make_tuple(panel.x1, panel.y1, panel.x2, panel.y2, panel.colour),
                  std::make_tuple(1600.0, 4000.0, 33800.0, 19500.0, kap::Colour(0x00606060)));
    }
    // the ranges: net 1..4, 1..12, 1..4; l 1..6 (a draw outside throws)
    ScriptedRandom tooFar{5, 1};
    EXPECT_THROW(kap::netsQuestion(tooFar, 0), std::logic_error);
    ScriptedRandom level2{12, 6};
    EXPECT_NO_THROW(kap::netsQuestion(level2, 4));
    ScriptedRandom none;
    EXPECT_TRUE(kap::netsQuestion(none, 6).expectedChoices.empty());
}
