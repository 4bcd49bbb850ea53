/*
 * Reduces a picture to at most 256 colours and writes it as a one-frame GIF through giflib.
 * quantise counts the pixels of each opaque colour and keeps those colours as they are when they
 * fit. Otherwise it splits them with a pixel-weighted median cut (measure, meanColour, medianCut),
 * then maps each colour to its nearest palette entry. Pixels with alpha under 128 all go to a
 * reserved index 0. writeGif checks the IndexedImage, pads the palette to a power of two, and
 * streams the header, an optional transparency block and the rows into a QSaveFile through
 * writeToSaveFile, committing only after giflib closes cleanly.
 */
#include "GifWriter.h"

#include <QSaveFile>

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <unordered_map>

namespace {

// One distinct opaque colour and the number of pixels that have it.
struct ColourCount {
    std::array<int, 3> c;  // red, green, blue
    std::uint64_t count;
};

// A box of the median cut: a run [begin, end) of the colour list.
struct Box {
    std::size_t begin;
    std::size_t end;
    double error;  // sum over pixels of the squared distance to the box mean
    int widest;    // channel with the largest spread (by squared error)
};

// sumSq - sum²/n per channel is the weighted squared distance to the mean: for red values 0 and 10
// with one pixel each, sum 10, sumSq 100, n 2 gives 50, which is 5² + 5². The std::max guards
// against a small negative from rounding. On a tie the earlier channel stays widest, because the
// comparison is strict.
Box measure(const std::vector<ColourCount>& colours, std::size_t begin, std::size_t end)
{
    double n = 0;
    std::array<double, 3> sum{}, sumSq{};
    for (std::size_t i = begin; i < end; ++i) {
        const double w = double(colours[i].count);
        n += w;
        for (int ch = 0; ch < 3; ++ch) {
            sum[ch] += w * colours[i].c[ch];
            sumSq[ch] += w * colours[i].c[ch] * colours[i].c[ch];
        }
    }
    Box box{begin, end, 0.0, 0};
    double best = -1;
    for (int ch = 0; ch < 3; ++ch) {
        const double e = std::max(0.0, sumSq[ch] - sum[ch] * sum[ch] / n);
        box.error += e;
        if (e > best) {
            best = e;
            box.widest = ch;
        }
    }
    // A zero error makes medianCut pass over this box; with one colour there would be no split
    // point.
    if (end - begin < 2)
        box.error = 0;  // a single colour cannot be split
    return box;
}

QRgb meanColour(const std::vector<ColourCount>& colours, const Box& box)
{
    std::array<double, 3> sum{};
    double n = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
        const double w = double(colours[i].count);
        n += w;
        for (int ch = 0; ch < 3; ++ch)
            sum[ch] += w * colours[i].c[ch];
    }
    // Rounds the pixel-weighted mean to the nearest integer.
    auto chan = [&](int ch) { return std::clamp(int(sum[ch] / n + 0.5), 0, 255); };
    return qRgb(chan(0), chan(1), chan(2));
}

// Takes the list by value because it re-sorts runs of it. Stops at room boxes, or earlier when
// every box has zero error, so the palette holds at most room entries.
std::vector<QRgb> medianCut(std::vector<ColourCount> colours, int room)
{
    std::vector<Box> boxes{measure(colours, 0, colours.size())};
    while (int(boxes.size()) < room) {
        auto worst = std::max_element(boxes.begin(), boxes.end(),
            [](const Box& a, const Box& b) { return a.error < b.error; });
        if (worst->error <= 0)
            break;
        const Box box = *worst;
        const int ch = box.widest;
        // Ties on the split channel fall back to the whole triple, so the order, and with it the
        // palette, is the same on every run.
        std::sort(colours.begin() + box.begin, colours.begin() + box.end,
            [ch](const ColourCount& a, const ColourCount& b) {
                if (a.c[ch] != b.c[ch])
                    return a.c[ch] < b.c[ch];
                return a.c < b.c;
            });
        std::uint64_t total = 0;
        for (std::size_t i = box.begin; i < box.end; ++i)
            total += colours[i].count;
        // First index past the pixel-weighted median; both halves keep at least one colour.
        std::size_t split = box.begin + 1;
        std::uint64_t seen = colours[box.begin].count;
        while (split < box.end - 1 && seen * 2 < total) {
            seen += colours[split].count;
            ++split;
        }
        *worst = measure(colours, box.begin, split);
        boxes.push_back(measure(colours, split, box.end));
    }
    std::vector<QRgb> palette;
    palette.reserve(boxes.size());
    for (const Box& box : boxes)
        palette.push_back(meanColour(colours, box));
    return palette;
}

// giflib hands every block of encoded bytes to this function.
int writeToSaveFile(GifFileType* gif, const GifByteType* data, int length)
{
    // UserData is the QSaveFile handed to EGifOpen. Returning 0 on a short write makes giflib
    // report a write failure.
    auto* file = static_cast<QSaveFile*>(gif->UserData);
    const qint64 written = file->write(reinterpret_cast<const char*>(data), length);
    return written == length ? length : 0;
}

// The search starts at first so that the reserved transparent slot 0 is never picked for an opaque
// colour. On equal distances the lower index wins.
int nearest(const QVector<QRgb>& palette, int first, QRgb colour)
{
    int best = first;
    long bestDistance = -1;
    for (int i = first; i < palette.size(); ++i) {
        const long dr = qRed(palette[i]) - qRed(colour);
        const long dg = qGreen(palette[i]) - qGreen(colour);
        const long db = qBlue(palette[i]) - qBlue(colour);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

IndexedImage quantise(const QImage& source, int maxColours)
{
    // Fewer than 2 or more than 256 colours cannot be stored, so the request is held to that
    // range.
    maxColours = std::clamp(maxColours, 2, 256);
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);

    IndexedImage out;
    out.width = image.width();
    out.height = image.height();

    // Histogram of the opaque colours; half-covered pixels keep their own colour.
    std::unordered_map<QRgb, std::uint64_t> histogram;
    bool anyTransparent = false;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Setting the alpha byte to full merges colours that differ only in partial alpha (128
            // to 254) into one histogram entry.
            if (qAlpha(row[x]) < 128)
                anyTransparent = true;
            else
                ++histogram[row[x] | 0xff000000u];
        }
    }

    std::vector<ColourCount> colours;
    colours.reserve(histogram.size());
    for (const auto& [rgb, count] : histogram)
        colours.push_back({{qRed(rgb), qGreen(rgb), qBlue(rgb)}, count});
    // A fixed order keeps the output the same from run to run.
    std::sort(colours.begin(), colours.end(), [](const ColourCount& a, const ColourCount& b) {
        // Most frequent colours come first, so a palette that fits unreduced lists them in that
        // order.
        if (a.count != b.count)
            return a.count > b.count;
        return a.c < b.c;
    });

    // With transparency, index 0 is taken and one fewer slot is left: for a maxColours of 16, 15
    // colours remain.
    const int first = anyTransparent ? 1 : 0;
    const int room = maxColours - first;
    if (anyTransparent) {
        out.transparentIndex = 0;
        out.palette.push_back(qRgb(0, 0, 0));
    }
    if (int(colours.size()) <= room) {
        for (const ColourCount& cc : colours)
            out.palette.push_back(qRgb(cc.c[0], cc.c[1], cc.c[2]));
    } else {
        for (QRgb rgb : medianCut(colours, room))
            out.palette.push_back(rgb);
    }
    // The palette is empty only when the picture has no pixels at all.
    if (out.palette.isEmpty())
        out.palette.push_back(qRgb(0, 0, 0));

    // Map every colour once, then every pixel through the map.
    std::unordered_map<QRgb, std::uint8_t> lookup;
    lookup.reserve(colours.size());
    for (const ColourCount& cc : colours) {
        const QRgb rgb = qRgb(cc.c[0], cc.c[1], cc.c[2]);
        // Every opaque pixel's colour is a key of the histogram and so of this map, so lookup.at
        // below always finds it.
        lookup[rgb] = std::uint8_t(nearest(out.palette, first, rgb));
    }
    out.pixels.resize(std::size_t(out.width) * std::size_t(out.height));
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(out.width) + std::size_t(x);
            out.pixels[at] = qAlpha(row[x]) < 128 ? std::uint8_t(out.transparentIndex)
                                                  : lookup.at(row[x] | 0xff000000u);
        }
    }
    return out;
}

// On failure returns false and, when error is not null, stores a message that starts with the
// path.
bool writeGif(const IndexedImage& image, const QString& path, QString* error)
{
    auto fail = [&](const QString& what, int code) {
        if (error)
            *error = QStringLiteral("%1: %2 (%3)").arg(path, what,
                QString::fromUtf8(GifErrorString(code) ? GifErrorString(code) : "unknown error"));
        return false;
    };

    if (image.width <= 0 || image.height <= 0 || image.palette.isEmpty()
        || image.palette.size() > 256
        || image.pixels.size() != std::size_t(image.width) * std::size_t(image.height)) {
        if (error)
            *error = path + QStringLiteral(": picture is empty or malformed");
        return false;
    }

    // The colour table of a GIF has a power-of-two size, at least 2.
    const int bits = std::max(1, GifBitSize(int(image.palette.size())));
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    if (!map) {
        if (error)
            *error = path + QStringLiteral(": out of memory for the colour table");
        return false;
    }
    for (int i = 0; i < map->ColorCount; ++i) {
        const QRgb rgb = i < image.palette.size() ? image.palette[i] : qRgb(0, 0, 0);
        map->Colors[i].Red = GifByteType(qRed(rgb));
        map->Colors[i].Green = GifByteType(qGreen(rgb));
        map->Colors[i].Blue = GifByteType(qBlue(rgb));
    }

    // Written beside the target and renamed over it once complete, with the
    // usual permissions (giflib's own file opening would make it private).
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        GifFreeMapObject(map);
        if (error)
            *error = path + QStringLiteral(": cannot open for writing: ") + file.errorString();
        return false;
    }
    int code = 0;
    GifFileType* gif = EGifOpen(&file, writeToSaveFile, &code);
    if (!gif) {
        GifFreeMapObject(map);
        return fail(QStringLiteral("cannot start the GIF stream"), code);
    }
    // Selects GIF89, which the graphics control extension written below requires.
    EGifSetGifVersion(gif, true);

    // gif->Error is read before EGifCloseFile frees gif. cancelWriting leaves any existing file at
    // path untouched.
    auto abandon = [&](const QString& what) {
        const int why = gif->Error;
        int ignored = 0;
        EGifCloseFile(gif, &ignored);
        GifFreeMapObject(map);
        file.cancelWriting();
        return fail(what, why);
    };

    const int background = image.transparentIndex >= 0 ? image.transparentIndex : 0;
    if (EGifPutScreenDesc(gif, image.width, image.height, bits, background, map) == GIF_ERROR)
        return abandon(QStringLiteral("cannot write the screen descriptor"));

    if (image.transparentIndex >= 0) {
        // The control block carries only the transparent index: no delay and no disposal, since
        // there is a single frame.
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
        gcb.UserInputFlag = false;
        gcb.DelayTime = 0;
        gcb.TransparentColor = image.transparentIndex;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&gcb, extension);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_ERROR)
            return abandon(QStringLiteral("cannot write the transparency block"));
    }

    // Not interlaced and without a local colour map, so the global table from the screen
    // descriptor applies to every pixel.
    if (EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr) == GIF_ERROR)
        return abandon(QStringLiteral("cannot write the image descriptor"));

    // The rows are copied into a writable buffer because EGifPutLine takes a non-const pointer.
    std::vector<GifPixelType> line(std::size_t(image.width));
    for (int y = 0; y < image.height; ++y) {
        const auto* row = image.pixels.data() + std::size_t(y) * std::size_t(image.width);
        std::copy(row, row + image.width, line.begin());
        if (EGifPutLine(gif, line.data(), image.width) == GIF_ERROR)
            return abandon(QStringLiteral("cannot write picture row %1").arg(y));
    }

    GifFreeMapObject(map);  // the file keeps its own copy
    // Closing sends the last encoded bytes through writeToSaveFile, and the file is discarded if
    // that fails.
    if (EGifCloseFile(gif, &code) == GIF_ERROR) {
        file.cancelWriting();
        return fail(QStringLiteral("cannot finish the file"), code);
    }
    // The target is replaced only here, once the whole stream has been written.
    if (!file.commit()) {
        if (error)
            *error = path + QStringLiteral(": cannot save: ") + file.errorString();
        return false;
    }
    return true;
}
