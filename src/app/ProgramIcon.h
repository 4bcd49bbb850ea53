#pragma once
#include <QIcon>
#include <filesystem>

namespace kap {

// The program's icon, drawn at build time into the hicolor icon theme beside
// the pictures: assetDir is share/kaperon6, the icon files are in
// share/icons/hicolor/<n>x<n>/apps/kaperon6.png. Falls back to the icon
// theme's "kaperon6" when none of the files is there.
// It holds the window icon's sizes only (the build draws 64, 128 and 256 as
// well, for the theme).
inline constexpr int kWindowIconSizes[] = {16, 22, 24, 32, 48};
// The same sizes as the build wrote them undecoded, read first (no image
// decoder at start): in assetDir, "KAPICON1", then per size its side and
// side × side premultiplied ARGB pixels, each 32-bit little-endian.
inline constexpr const char* kWindowIconFile = "window-icon.argb";
QIcon programIcon(const std::filesystem::path& assetDir);

// Makes programIcon(assetDir) the icon of every window of the program and
// names the desktop entry the windows belong to.
void setProgramIcon(const std::filesystem::path& assetDir);

} // namespace kap
