#pragma once

#include <QImage>
#include <QString>
#include <QVector>
#include <QRgb>

#include <cstdint>
#include <vector>

// A picture reduced to a palette of at most 256 entries, ready for a GIF file.
struct IndexedImage {
    int width = 0;
    int height = 0;
    QVector<QRgb> palette;          // opaque colours; the transparent slot is black
    int transparentIndex = -1;      // palette slot of see-through pixels, -1 if none
    std::vector<std::uint8_t> pixels;  // row by row, one palette index per pixel
};

// Reduces a picture to at most maxColours palette entries (2..256).
// Pixels less than half covered become the transparent slot; the others keep
// their own colour at full cover, so edges show no halo on any background.
// Pictures with few enough colours keep them exactly; others are reduced by a
// median cut over the colour histogram, splitting the box with the largest
// squared error at the pixel-weighted median of its widest channel.
IndexedImage quantise(const QImage& image, int maxColours = 256);

// Writes an indexed picture as a single-frame GIF89a file.
// Returns false and fills *error when giflib reports a failure.
bool writeGif(const IndexedImage& image, const QString& path, QString* error);
