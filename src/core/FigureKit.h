#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/Figure.h"

// Helpers for the solids drawn by the geometry units: the oblique view of a
// box and the broken arcs of dots that mark an edge's length. Everything is
// in the screen's drawing units and produces Figure steps; nothing here
// needs a window.
namespace kap::figkit {

struct Pt {
    double x = 0, y = 0;
    bool operator==(const Pt&) const = default;
};

struct Segment {
    Pt a, b;
    bool operator==(const Segment&) const = default;
};

// ---------------------------------------------------------------------------
// Oblique view.
//
// The origin (X, Y) is the top left corner of a box's front face. One unit of
// width (横) is 500 to the right, one unit of height (高さ) 550 downwards, and
// one unit of depth (たて) moves a point by (+200, −220): up and to the right.
struct Oblique {
    static constexpr double kWidthX = 500;
    static constexpr double kHeightY = 550;
    static constexpr double kDepthX = 200;
    static constexpr double kDepthY = -220;

    double X = 0, Y = 0;

    // The point w units to the right, h units down and d units back from the origin.
    Pt at(double w, double h, double d) const {
        return {X + kWidthX * w + kDepthX * d, Y + kHeightY * h + kDepthY * d};
    }
    // A segment between two such points.
    Segment seg(double w1, double h1, double d1, double w2, double h2, double d2) const {
        return {at(w1, h1, d1), at(w2, h2, d2)};
    }
};

// The twelve edges of an a (width) × b (depth) × c (height) box, in this order:
//   0 front top        1 top right, receding    2 back top      3 top left, receding
//   4 front right      5 back right             6 back left     7 front left
//   8 front bottom     9 bottom right, receding 10 back bottom  11 bottom left, receding
// Vertical edges run downwards, horizontal ones to the right, receding ones
// from front to back.
enum BoxEdge {
    kFrontTop = 0, kTopRight, kBackTop, kTopLeft,
    kFrontRight, kBackRight, kBackLeft, kFrontLeft,
    kFrontBottom, kBottomRight, kBackBottom, kBottomLeft,
};
std::array<Segment, 12> boxEdges(const Oblique& o, double a, double b, double c);

// Edges 6, 10 and 11 lie behind the box in this view.
constexpr bool isHiddenEdge(int edge) { return edge == kBackLeft || edge == kBackBottom || edge == kBottomLeft; }

// How edges are drawn: a visible edge solid with width 2, a hidden one dotted
// with width 1.
constexpr int kSolidWidth = 2;
constexpr int kDottedWidth = 1;
void solidEdge(Figure& f, const Segment& s, Colour c);
void dottedEdge(Figure& f, const Segment& s, Colour c);
inline void edge(Figure& f, const Segment& s, Colour c, bool hidden) {
    hidden ? dottedEdge(f, s, c) : solidEdge(f, s, c);
}

// The whole box, edge 0 to 11, the hidden ones dotted. Edges whose bit is
// set in `skip` (1 << edge) are left out.
void drawBox(Figure& f, const Oblique& o, double a, double b, double c, Colour colour, unsigned skip = 0);

// ---------------------------------------------------------------------------
// Dimension marks.
//
// A mark is a half sine arc of single dots beside an edge, with its middle
// left out so that the edge's label can stand there: dot i (i = 1 .. n) lies at
//   start + i × step + sin(3.14 × i / n) × bulge
// and only the dots i = 1 .. firstEnd and i = secondStart .. n are drawn.
struct DimensionMark {
    Pt start;  // where dot 0 would lie: one end of the edge
    Pt step;   // the move from one dot to the next, along the edge
    Pt bulge;  // the arc's deepest displacement (where the sine is 1)
    int n = 0;
    int firstEnd = 0;
    int secondStart = 1;

    std::vector<Pt> dots() const;
};

// Marks along the three directions of the oblique view, for an edge of
// `units` units starting at `start` (its left, top or front end). Width and
// depth marks have ten dots per unit and keep the first and the last fifth
// of the arc; height marks have eleven dots per unit and keep dots 1 .. 3u and
// 8u .. 11u. `bulge` is the arc's amplitude: downwards for width and depth
// marks, to the right for height marks (negative: the other way).
DimensionMark widthMark(Pt start, int units, double bulge = 1000);
DimensionMark heightMark(Pt start, int units, double bulge = 1000);
DimensionMark depthMark(Pt start, int units, double bulge = 1000);

// The mark's dots in colour c.
void drawMark(Figure& f, const DimensionMark& m, Colour c);

// A mark with its label: the dots, then the text with its top left corner at `at`.
struct LabelStyle {
    double pt = 15;
    Colour colour = 0x00FFFFFF;
};
void drawMark(Figure& f, const DimensionMark& m, Pt at, const std::string& label, const LabelStyle& style = {});

} // namespace kap::figkit
