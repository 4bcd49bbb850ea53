#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/Colour.h"
#include "core/Figure.h"
#include "core/FigureKit.h"
#include "core/Question.h"
#include "core/Random.h"

namespace kap {

// The cube unit: a box in the oblique view with one face or one edge in
// yellow; the pupil marks every face or edge in the asked relation to it.
//   mode 0 "平行の面": the face parallel to the yellow face k (0..5);
//   mode 1 "垂直の面": the four faces perpendicular to it;
//   mode 2 "平行の辺": the three other edges parallel to the yellow edge k (0..11);
//   mode 3 "垂直の辺": the four edges that meet it.
// Faces: 0 front, 1 right, 2 top, 3 back, 4 left, 5 bottom. Edges in the
// order of figkit::BoxEdge.
namespace cube {

constexpr int kFaceCount = 6;
constexpr int kEdgeCount = 12;

inline bool faceMode(int mode) { return mode == 0 || mode == 1; }
inline int parallelFace(int face) { return (face + 3) % 6; }
// Faces 3, 4 and 5 lie behind the box in this view.
inline bool hiddenFace(int face) { return face >= 3; }

// The three groups of parallel edges, and the four edges that meet each edge.
extern const std::array<std::array<int, 4>, 3> kParallelEdges;
extern const std::array<std::array<int, 4>, 12> kMeetingEdges;

// Face buttons Command5(i) and edge markers Label11(i), with their colours.
std::string faceButton(int i);
std::string edgeMarker(int i);
constexpr Colour kFaceButton = 0x00C0C0C0, kFaceButtonMarked = 0x00C0FFFF;
constexpr Colour kMarker = 0x0080FF80, kMarkerMarked = 0x008080FF;

// The picture.
constexpr Colour kAreaColour = 0x00606060;
constexpr Colour kEdgeColour = 0x0080FF80;
constexpr Colour kYellowHidden = 0x0070A0A0, kYellowVisible = 0x00A0F0F0;
constexpr Colour kMarkedHidden = 0x00C08080, kMarkedVisible = 0x00FFC0C0;
constexpr Colour kYellowEdge = 0x0010F0F0;
constexpr int kYellowEdgeWidth = 3;

} // namespace cube

// One question of a mode (0..3): draws k. The question holds Label3 and
// Label9, the hint lines Label6, Label7 and Label8, the edits of the face
// buttons and edge markers (unmarked colours; shown or hidden by mode, the
// yellow one hidden), the picture without marks (face or edge picture), the
// expected choices (faces or edges, in increasing order) and the value
// "yellow" (k). kind is k. A mode outside 0..3 gives an empty question.
Question cubeQuestion(RandomSource& rng, int mode);

// The face picture (hyou, hyou4): the area filled, then the yellow face k,
// the marked faces and the box's edges in their order. `preview` (-1 none)
// is a face painted as if marked, the pointer being on its button.
Figure cubeFacePicture(int yellow, const std::vector<bool>& marked, int preview = -1);

// The edge picture (hyou, hyou2, hyou5): the area filled, the box's edges,
// the yellow edge.
Figure cubeEdgePicture(int yellow);

// Edge i drawn again in colour c, solid or dotted as the edge is drawn (a
// marker clicked).
Figure cubeEdgeStroke(int edge, Colour c);

// The two boxes: 9 × 9 × 9 at (14000, 10000) for the faces, 9 wide, 10 deep,
// 9 high at (14000, 9900) for the edges.
struct CubeBox {
    figkit::Oblique o;
    double a, b, c; // width, depth, height
};
CubeBox faceBox();
CubeBox edgeBox();

} // namespace kap
