#pragma once
#include <array>
#include <utility>
#include <vector>

#include "core/Colour.h"
#include "core/Question.h"
#include "core/Random.h"

namespace kap {

// The nets unit: the net of a cube as six squares on a grid of fifteen
// cells, one face pink; the pupil finds the face parallel to it (modes 0 to
// 2) or the four faces perpendicular to it (modes 3 to 5), at three levels
// of nets (modes 0 and 3: level 1, 1 and 4: level 2, 2 and 5: level 3).
//
// The grid cells, by row and column:
//      0  1  2  3 12
//      4  5  6  7 13
//      8  9 10 11 14
namespace nets {

constexpr int kCellCount = 15;
constexpr Colour kFaceColour = 0x00C0FFC0;
constexpr Colour kPinkColour = 0x00FFC0FF;
constexpr Colour kSelectedColour = 0x00FFFFC0;
constexpr Colour kPanelColour = 0x00606060;
constexpr double kPanelLeft = 1600, kPanelTop = 4000, kPanelRight = 33800, kPanelBottom = 19500;

// A net: its six cells and its list of (pink face, opposite face), in the
// order the draw l = 1..6 picks them.
struct Net {
    std::array<int, 6> cells;
    std::array<std::pair<int, int>, 6> pairs;
};

// The nets of a level (1, 2 or 3): 4, 12 and 4 nets.
const std::vector<Net>& netsOfLevel(int level);
int levelOfMode(int mode);
inline bool perpendicularMode(int mode) { return mode >= 3; }

// Row (0..2) and column (0..4) of a grid cell.
struct CellPlace {
    int row, column;
};
CellPlace placeOfCell(int cell);

// The name of grid cell i: "Picture2(i)".
std::string cellName(int i);

} // namespace nets

// One question of a mode (0..5): draws the net number n of the mode's level,
// then l = 1..6, the entry of the net's list. The question holds the
// question line (Label12) and the hint line (Label3); the edits of the
// fifteen cells (the net's six shown, the pink one coloured, the others
// hidden); the dark panel as its figure; the expected choices (the opposite
// cell, or the four perpendicular cells, in increasing order); and the
// values "level", "net", "l", "pink" and "opposite". kind is the net number.
// A mode outside 0..5 gives an empty question.
Question netsQuestion(RandomSource& rng, int mode);

} // namespace kap
