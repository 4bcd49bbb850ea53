#pragma once

#include <QImage>
#include <QString>

#include <array>

// The program's icon: a pad key carrying the four signs of arithmetic.
// It is described once in a 256×256 square and drawn from that description
// both as pixels (the sizes of the hicolor theme) and as an SVG file, so the
// scalable icon and the fixed sizes look alike.

// Pixel sizes written into icons/hicolor/<n>x<n>/apps.
inline constexpr std::array<int, 8> kIconSizes{16, 22, 24, 32, 48, 64, 128, 256};
// The largest of them a window's icon takes (title bar, task bar, switcher).
inline constexpr int kWindowIconLargest = 48;

// The icon painted into a square of side pixels (ARGB32, see-through corners).
// Up to 32 pixels it is drawn for its size on whole pixels (the same key and
// signs, each sign a crisp 5×5 pattern) rather than shrunk from 256.
QImage paintIcon(int side);

// The same icon as the text of an SVG file.
QString iconSvg();
