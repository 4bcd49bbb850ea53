#pragma once
#include <string>

#include "core/Figure.h"
#include "core/Question.h"
#include "core/Random.h"

namespace kap {

// The volume unit: four modes, every answer one whole number.
//   mode 0 "単位": which unit a length, area or volume is given in; the answer
//           is a number of the printed choice list (kinds e = 1..16);
//           draws a, b, c, then e;
//   mode 1 "基本": the volume of an a × b × c cuboid; draws u, a, b, c;
//   mode 2 "応用１": the volume of an L-shaped solid, a tall a × b × c block with
//           a lower d × b × h block at its right; draws u, a, b, c, d, h;
//   mode 3 "応用２": one edge of a cuboid from its volume V = a × b × c; draws
//           u, a, b, c, then the asked edge l (1 height, 2 depth, 3 width).
// u = 1 writes lengths in "cm", u = 2 in "m".
//
// The question holds the texts of Label3, Label6 and Label7; the expected
// answer (expectedMilli); the answer box colour of the mode; the
// edits of Label10 (unit word) and Label8 (superscript) with their tint; the
// figure (hyou) and, in mode 2, the pink division drawn by the hint. Its
// values hold "a", "b", "c", "d", "h", "V", "u" and "l" as drawn (0 where not
// drawn). A mode outside 0..3 gives an empty question.
Question volumeQuestion(RandomSource& rng, int mode);

// The tint of the answer labels Label4, Label10 and Label8 in each mode.
constexpr Colour kVolumeTints[4] = {0x00FFFFC0, 0x00FFC0FF, 0x00C0FFC0, 0x00FFC0C0};

// The numbers of one volume figure.
struct VolumeSolid {
    int mode = 1;
    int kind = 0;          // mode 0: e; mode 3: the asked edge l
    int a = 0, b = 0, c = 0; // width, depth, height
    int d = 0, h = 0;      // mode 2: width and height of the lower block
    int V = 0;             // mode 3: the volume
    std::string unit;      // the unit word of the labels
};

// Where and how the figures are drawn.
namespace volume {
constexpr double kAreaLeft = 2400, kAreaTop = 2500, kAreaRight = 33080, kAreaBottom = 17600;
constexpr Colour kAreaColour = 0x00606060;
constexpr Colour kEdgeColour = 0x0080FF80;
constexpr Colour kLabelColour = 0x00FFFFFF;
constexpr Colour kDivisionColour = 0x00FFC0FF;
constexpr double kMarkPt = 15;     // dimension labels
constexpr double kLinePt = 20;     // choice list, volume line
constexpr double kSuperPt = 13;    // superscripts
} // namespace volume

// The figure of a question (procedure hyou): the area filled, then the solid
// with its dimension marks, the choice list of mode 0 or the volume line of
// mode 3. Text sizes are those of the 800×600 layout; the drawing surface
// enlarges them with the layout.
Figure hyou(const VolumeSolid& s);

// Mode 2's hint: the lower block outlined in pink, so the solid is seen as
// two cuboids.
Figure volumeDivision(const VolumeSolid& s);

} // namespace kap
