#pragma once

#include <QImage>
#include <QString>

#include <vector>

// One picture to be written into the picture folder.
struct Picture {
    QString fileName;  // e.g. "77.gif", "ＯＫ１.gif"
    QImage image;      // ARGB32, see-through outside the key face
};

// Pixel sizes of the pictures. They are twice the size of their controls in
// the 1024×768 layout and keep the exact aspect ratio of those controls:
// pad keys 732×612 twips (61:51), wide buttons 1572×612 twips (131:51),
// menu and usage pictures 2:1.
inline constexpr int kKeyWidth = 122, kKeyHeight = 102;
inline constexpr int kWideWidth = 262, kWideHeight = 102;
inline constexpr int kImageWidth = 300, kImageHeight = 150;
// The climbing character beside the rating bars (a 420×420 twip picture).
inline constexpr int kCharacterSize = 70;

// The Japanese font family all texts are drawn in.
inline constexpr const char* kFontFamily = "IPAGothic";

// Paints every picture: the ten digit keys, the decimal point key, the five
// command buttons, the menu and usage pictures, the two frames of the
// climbing character, and the seventeen solids of the prisms-and-cylinders
// screen (37 in all). With scale 2 each is drawn
// afresh at twice its size (for screens with device pixel ratio 2): the
// same drawing, every line, letter and edge at the finer pixels.
std::vector<Picture> paintAllPictures(int scale = 1);

// A see-through image of a picture's size (in the picture's own pixels) for
// the scale being painted: its device pixel ratio is that scale, so painting
// on it is described in the picture's own pixels.
QImage blankPicture(int width, int height);
