/*
 * Packs and unpacks colours as 0x00BBGGRR words and holds the fixed colour tables the screens draw
 * with. rgb clamps each channel to 0..255 before packing, and schemeColours picks one of the nine
 * scheme pairs by number, falling back to the designed pair.
 */
#pragma once
#include <algorithm>
#include <cstdint>

namespace kap {

// Colours are kept as 0x00BBGGRR values, the form the screen tables use.
using Colour = uint32_t;

constexpr Colour rgb(int r, int g, int b) {
    // Out-of-range channels are clamped rather than masked: rgb(300, -5, 16) gives 0xFF, 0 and
    // 0x10, packed as 0x001000FF.
    auto c = [](int v) { return uint32_t(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    return c(r) | (c(g) << 8) | (c(b) << 16);
}
constexpr int red(Colour c) { return int(c & 0xFF); }
constexpr int green(Colour c) { return int((c >> 8) & 0xFF); }
constexpr int blue(Colour c) { return int((c >> 16) & 0xFF); }

// The nine colour schemes: screen background and answer-panel fill.
struct SchemeColours {
    Colour background;
    Colour panel;
};
constexpr SchemeColours kDesignedColours{0x00A0A040, 0x00C0C000};
constexpr SchemeColours kColourSchemeTable[9] = {
    {rgb(96, 128, 128), 0x00C0C000},  {rgb(100, 100, 115), 0x00C08080},
    {rgb(100, 85, 100), 0x00C060C0},  {rgb(150, 170, 170), 0x00C0C060},
    {rgb(155, 155, 170), 0x00C09090}, {rgb(185, 170, 155), 0x0080C0E0},
    {rgb(175, 190, 175), 0x00A0E0A0}, {rgb(160, 170, 180), 0x00F0C090},
    {rgb(185, 160, 170), 0x00C0A0E0},
};
// Any scheme outside 0..8, such as -1 or 9, gets kDesignedColours instead of reading past the
// table.
inline SchemeColours schemeColours(int scheme) {
    return scheme >= 0 && scheme <= 8 ? kColourSchemeTable[scheme] : kDesignedColours;
}

// Mode colours of the mode bar.
constexpr Colour kModeColours[6] = {0x00FFFF80, 0x00FF80FF, 0x0080FF80,
                                    0x00FF8080, 0x0080FFFF, 0x008080FF};
constexpr Colour kRandomColour = 0x0080C0FF;
constexpr Colour kGrey = 0x00C0C0C0;
constexpr Colour kRandomAnswerBox = 0x00C0E0FF;
constexpr Colour kVerdictRight = 0x00C0C000;
constexpr Colour kVerdictWrong = 0x000000FF;

} // namespace kap
