/*
 * Builds oblique box drawings and broken dotted dimension arcs as Figure steps. boxEdges projects
 * a box's twelve edges through an Oblique, and drawBox draws them solid or dotted as isHiddenEdge
 * says. The mark builders fill in a DimensionMark; its dots() places the dots, and drawMark emits
 * them as points.
 */
#include "core/FigureKit.h"

#include <algorithm>
#include <cmath>

namespace kap::figkit {

std::array<Segment, 12> boxEdges(const Oblique& o, double a, double b, double c) {
    // The array order must match BoxEdge, because drawBox's skip bits and isHiddenEdge address
    // edges by this index.
    return {{
        o.seg(0, 0, 0, a, 0, 0), // 0 front top
        o.seg(a, 0, 0, a, 0, b), // 1 top right, receding
        o.seg(0, 0, b, a, 0, b), // 2 back top
        o.seg(0, 0, 0, 0, 0, b), // 3 top left, receding
        o.seg(a, 0, 0, a, c, 0), // 4 front right
        o.seg(a, 0, b, a, c, b), // 5 back right
        o.seg(0, 0, b, 0, c, b), // 6 back left
        o.seg(0, 0, 0, 0, c, 0), // 7 front left
        o.seg(0, c, 0, a, c, 0), // 8 front bottom
        o.seg(a, c, 0, a, c, b), // 9 bottom right, receding
        o.seg(0, c, b, a, c, b), // 10 back bottom
        o.seg(0, c, 0, 0, c, b), // 11 bottom left, receding
    }};
}

void solidEdge(Figure& f, const Segment& s, Colour c) { f.line(s.a.x, s.a.y, s.b.x, s.b.y, c, kSolidWidth, false); }

void dottedEdge(Figure& f, const Segment& s, Colour c) { f.line(s.a.x, s.a.y, s.b.x, s.b.y, c, kDottedWidth, true); }

void drawBox(Figure& f, const Oblique& o, double a, double b, double c, Colour colour, unsigned skip) {
    const auto edges = boxEdges(o, a, b, c);
    // Bit i of skip leaves out edge i, so skip = 1u << kBackTop omits edge 2; bits above 11 have
    // no effect.
    for (int i = 0; i < 12; ++i)
        if (!(skip & (1u << i))) edge(f, edges[size_t(i)], colour, isHiddenEdge(i));
}

std::vector<Pt> DimensionMark::dots() const {
    std::vector<Pt> out;
    if (n <= 0) return out;
    auto dot = [&](int i) {
        const double s = std::sin(3.14 * i / n);
        out.push_back({start.x + step.x * i + bulge.x * s, start.y + step.y * i + bulge.y * s});
    };
    for (int i = 1; i <= firstEnd && i <= n; ++i) dot(i);
    // Starting the second run at firstEnd + 1 or later keeps overlapping ranges from placing a dot
    // twice; a one-unit width mark (n 10, firstEnd 2, secondStart 8) places dots 1, 2, 8, 9 and
    // 10.
    for (int i = std::max(secondStart, firstEnd + 1); i <= n; ++i) dot(i);
    return out;
}

DimensionMark widthMark(Pt start, int units, double bulge) {
    // Ten dots per unit of 500 gives a step of 50 across; a two-unit mark has n 20 and keeps dots
    // 1..4 and 16..20.
    return {start, {Oblique::kWidthX / 10, 0}, {0, bulge}, 10 * units, 2 * units, 8 * units};
}

DimensionMark heightMark(Pt start, int units, double bulge) {
    return {start, {0, Oblique::kHeightY / 11}, {bulge, 0}, 11 * units, 3 * units, 8 * units};
}

DimensionMark depthMark(Pt start, int units, double bulge) {
    return {start, {Oblique::kDepthX / 10, Oblique::kDepthY / 10}, {0, bulge}, 10 * units, 2 * units, 8 * units};
}

void drawMark(Figure& f, const DimensionMark& m, Colour c) {
    for (const Pt& p : m.dots()) f.point(p.x, p.y, c);
}

void drawMark(Figure& f, const DimensionMark& m, Pt at, const std::string& label, const LabelStyle& style) {
    drawMark(f, m, style.colour);
    f.text(at.x, at.y, label, style.pt, style.colour);
}

} // namespace kap::figkit
