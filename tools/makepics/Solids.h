#pragma once

#include "Pictures.h"

#include <vector>

// Pixel size of the solid pictures of the prisms-and-cylinders screen: twice
// the 1575×1575 twip picture box, which keeps its size in both layouts.
inline constexpr int kSolidSize = 210;

// Paints the seventeen pictures of the prisms-and-cylinders screen: the
// triangular prism, the square prism and the cylinder in two views each, and
// the first views with a base, a side face, a vertex, an edge or the height
// coloured.
std::vector<Picture> paintSolidPictures();
