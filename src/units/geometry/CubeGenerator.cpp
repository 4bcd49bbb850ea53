/*
 * Builds the cube unit's pictures and questions. cubeQuestion picks the yellow face or edge and
 * fills the question's texts and control edits. It works out the expected choices from
 * parallelFace, kParallelEdges or kMeetingEdges, and attaches a picture without marks. The picture
 * functions fill their area, hatch faces with paintFace and draw the box's edges with figkit.
 * faceBox and edgeBox give the geometry that the pictures and cubeEdgeStroke share.
 */
#include "units/geometry/CubeGenerator.h"

#include <algorithm>

namespace kap {

namespace cube {

// Every edge 0..11 appears in exactly one group, so the group holding k yields its three parallel
// partners.
const std::array<std::array<int, 4>, 3> kParallelEdges = {{{0, 2, 8, 10}, {1, 3, 9, 11}, {4, 5, 6, 7}}};
// Row e lists the four edges meeting edge e, never e itself, in increasing order; for example,
// edge 0 meets 1, 3, 4 and 7.
const std::array<std::array<int, 4>, 12> kMeetingEdges = {{
    {1, 3, 4, 7}, {0, 2, 4, 5}, {1, 3, 5, 6}, {0, 2, 6, 7},
    {0, 1, 8, 9}, {1, 2, 9, 10}, {2, 3, 10, 11}, {0, 3, 8, 11},
    {4, 7, 9, 11}, {4, 5, 8, 10}, {5, 6, 9, 11}, {6, 7, 8, 10},
}};

// The index goes in parentheses to match the layout's control names; for example, faceButton(2)
// gives "Command5(2)".
std::string faceButton(int i) { return "Command5(" + std::to_string(i) + ")"; }
std::string edgeMarker(int i) { return "Label11(" + std::to_string(i) + ")"; }

} // namespace cube

namespace {

using figkit::Pt;

constexpr double kFaceAreaLeft = 13800, kFaceAreaTop = 7800, kFaceAreaRight = 20900, kFaceAreaBottom = 15300;
// the edge area begins right of the hint lines (3540 twips across)
constexpr double kEdgeAreaLeft = 12000, kEdgeAreaTop = 5400, kEdgeAreaRight = 33080, kEdgeAreaBottom = 17600;
// Twips between hatch lines: visible faces get sparse lines, hidden faces dense ones.
constexpr double kVisibleStep = 150, kHiddenStep = 20;
// Bits for figkit's kBackLeft, kBackBottom and kBottomLeft edges, given as the mask to the later
// drawBox calls.
constexpr unsigned kHiddenEdges = (1u << figkit::kBackLeft) | (1u << figkit::kBackBottom) | (1u << figkit::kBottomLeft);

// Face f of the box painted in colour c: hatching in the view (sparse on the
// visible faces, dense on the hidden ones), the back face filled.
void paintFace(Figure& f, const CubeBox& box, int face, Colour c) {
    const double X = box.o.X, Y = box.o.Y;
    // The front face spans W by H from the origin, and each receding line runs along the depth
    // vector (dx, dy).
    const double W = figkit::Oblique::kWidthX * box.a, H = figkit::Oblique::kHeightY * box.c;
    const double dx = figkit::Oblique::kDepthX * box.b, dy = figkit::Oblique::kDepthY * box.b;
    const double step = cube::hiddenFace(face) ? kHiddenStep : kVisibleStep;
    auto receding = [&](double x, double y) { f.line(x, y, x + dx, y + dy, c); };
    switch (face) {
    case 0:
        // t <= H also draws the closing line; if H were 1000, lines would fall at 0, 150, …, 900.
        for (double t = 0; t <= H; t += step) f.line(X, Y + t, X + W, Y + t, c);
        break;
    case 1:
        for (double t = 0; t <= H; t += step) receding(X + W, Y + t);
        break;
    case 2:
        for (double t = 0; t <= W; t += step) receding(X + t, Y);
        break;
    // The back face is filled as a rectangle shifted by the depth vector instead of being hatched.
    case 3: f.fill(X + dx, Y + dy, X + W + dx, Y + dy + H, c); break;
    case 4:
        for (double t = 0; t <= H; t += step) receding(X, Y + t);
        break;
    case 5:
        for (double t = 0; t <= W; t += step) receding(X + t, Y + H);
        break;
    // Any face outside 0..5 paints nothing.
    default: break;
    }
}

// Out-of-range indices count as unmarked, so the empty vector that cubeQuestion passes marks
// nothing.
bool isMarked(const std::vector<bool>& marked, int i) { return i >= 0 && i < int(marked.size()) && marked[size_t(i)]; }

} // namespace

// The edge box is one unit deeper and 100 twips higher than the face box.
CubeBox faceBox() { return CubeBox{figkit::Oblique{14000, 10000}, 9, 9, 9}; }
CubeBox edgeBox() { return CubeBox{figkit::Oblique{14000, 9900}, 9, 10, 9}; }

Figure cubeFacePicture(int yellow, const std::vector<bool>& marked, int preview) {
    const CubeBox box = faceBox();
    Figure f;
    f.fill(kFaceAreaLeft, kFaceAreaTop, kFaceAreaRight, kFaceAreaBottom, cube::kAreaColour);
    // Later paint covers earlier paint, so hidden faces go first with the full box edges over
    // them, and visible faces follow.
    if (preview >= 0 && cube::hiddenFace(preview)) paintFace(f, box, preview, cube::kMarkedHidden);
    // No bounds check is needed here: hiddenFace(-1) is false, and a face above 5 reaches
    // paintFace's default.
    if (cube::hiddenFace(yellow)) paintFace(f, box, yellow, cube::kYellowHidden);
    for (int i = 0; i < cube::kFaceCount; ++i)
        if (cube::hiddenFace(i) && isMarked(marked, i)) paintFace(f, box, i, cube::kMarkedHidden);
    figkit::drawBox(f, box.o, box.a, box.b, box.c, cube::kEdgeColour);
    for (int i = 0; i < cube::kFaceCount; ++i)
        if (!cube::hiddenFace(i) && isMarked(marked, i)) paintFace(f, box, i, cube::kMarkedVisible);
    figkit::drawBox(f, box.o, box.a, box.b, box.c, cube::kEdgeColour, kHiddenEdges);
    // This check is needed because !hiddenFace(-1) is true.
    if (yellow >= 0 && yellow < cube::kFaceCount && !cube::hiddenFace(yellow))
        paintFace(f, box, yellow, cube::kYellowVisible);
    figkit::drawBox(f, box.o, box.a, box.b, box.c, cube::kEdgeColour, kHiddenEdges);
    // The preview is painted last, over the final edges.
    if (preview >= 0 && preview < cube::kFaceCount && !cube::hiddenFace(preview))
        paintFace(f, box, preview, cube::kMarkedVisible);
    return f;
}

Figure cubeEdgePicture(int yellow) {
    const CubeBox box = edgeBox();
    Figure f;
    f.fill(kEdgeAreaLeft, kEdgeAreaTop, kEdgeAreaRight, kEdgeAreaBottom, cube::kAreaColour);
    figkit::drawBox(f, box.o, box.a, box.b, box.c, cube::kEdgeColour);
    if (yellow >= 0 && yellow < cube::kEdgeCount) {
        const figkit::Segment s = figkit::boxEdges(box.o, box.a, box.b, box.c)[size_t(yellow)];
        // The yellow edge is drawn over the box, thick, with the hidden-edge flag passed for edges
        // behind the box.
        f.line(s.a.x, s.a.y, s.b.x, s.b.y, cube::kYellowEdge, cube::kYellowEdgeWidth, figkit::isHiddenEdge(yellow));
    }
    return f;
}

Figure cubeEdgeStroke(int edge, Colour c) {
    Figure f;
    // An edge outside 0..11 gives an empty figure.
    if (edge < 0 || edge >= cube::kEdgeCount) return f;
    const CubeBox box = edgeBox();
    figkit::edge(f, figkit::boxEdges(box.o, box.a, box.b, box.c)[size_t(edge)], c, figkit::isHiddenEdge(edge));
    return f;
}

Question cubeQuestion(RandomSource& rng, int mode) {
    Question q;
    // An invalid mode returns before any draw from rng.
    if (mode < 0 || mode > 3) return q;
    const bool faces = cube::faceMode(mode);
    const int k = faces ? rng.draw(0, 5) : rng.draw(0, 11);
    q.kind = k;
    q.values["yellow"] = k;

    static const char* kAsk[4] = {"黄色の面と平行な面はどれですか。", "黄色の面と垂直な面はどれですか。",
                                  "黄色の辺と平行な辺はどれですか。", "黄色の辺と垂直な辺はどれですか。"};
    static const char* kHints[4][3] = {
        {"平行の面とは、", "向かい合う面。", ""},
        {"直角にまじわった", "となりあっている面。", "（４つあります）"},
        {"辺と辺の間のきょり", "が一定の辺。", "（３つあります）"},
        {"直角にまじわっている", "辺を見つけましょう。", "（４つあります）"},
    };
    q.texts["Label3"] = kAsk[mode];
    q.texts["Label9"] = faces ? "" : "　※辺の丸（四角）をクリックしましょう。";
    q.texts["Label6"] = kHints[mode][0];
    q.texts["Label7"] = kHints[mode][1];
    q.texts["Label8"] = kHints[mode][2];

    // The yellow face or edge keeps its control hidden, so it can never be chosen.
    for (int i = 0; i < cube::kFaceCount; ++i)
        q.edit(cube::faceButton(i)).show(faces && i != k).backColour(cube::kFaceButton);
    for (int i = 0; i < cube::kEdgeCount; ++i)
        q.edit(cube::edgeMarker(i)).show(!faces && i != k).foreColour(cube::kMarker);

    // For k=1, mode 0 gives {4} and mode 1 gives {0,2,3,5}; for k=9, mode 2 gives {1,3,11}; for
    // k=0, mode 3 gives {1,3,4,7}.
    switch (mode) {
    case 0: q.expectedChoices = {cube::parallelFace(k)}; break;
    case 1:
        for (int i = 0; i < cube::kFaceCount; ++i)
            if (i != k && i != cube::parallelFace(k)) q.expectedChoices.push_back(i);
        break;
    case 2:
        for (const auto& group : cube::kParallelEdges)
            if (std::find(group.begin(), group.end(), k) != group.end())
                for (int e : group)
                    if (e != k) q.expectedChoices.push_back(e);
        break;
    case 3:
        q.expectedChoices.assign(cube::kMeetingEdges[size_t(k)].begin(), cube::kMeetingEdges[size_t(k)].end());
        break;
    }
    // The sort guarantees the increasing order the header promises, whichever mode filled the
    // choices.
    std::sort(q.expectedChoices.begin(), q.expectedChoices.end());
    q.figure = faces ? cubeFacePicture(k, {}) : cubeEdgePicture(k);
    return q;
}

} // namespace kap
