#include "Icon.h"

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

constexpr qreal kGrid = 256.0;  // the square the shapes are described in

// One filled shape of the icon: a rectangle with rounded corners (a circle
// when its corner radius is half its side), turned about its own centre.
struct Shape {
    QRectF rect;
    qreal radius;
    QColor fill;
    qreal turn = 0.0;  // degrees, clockwise on the screen
};

// A bar of a sign, centred on (cx, cy).
Shape bar(qreal cx, qreal cy, qreal length, qreal thickness, const QColor& c, qreal turn = 0.0)
{
    return {QRectF(cx - length / 2, cy - thickness / 2, length, thickness), thickness / 2, c, turn};
}

Shape dot(qreal cx, qreal cy, qreal r, const QColor& c)
{
    return {QRectF(cx - r, cy - r, 2 * r, 2 * r), r, c};
}

// The colours of the program's digit keys, and one ink per sign.
const QColor kRim(0x3a, 0x8a, 0xcc);
const QColor kFace(0xe2, 0xf5, 0xff);
const QColor kLines(0x8f, 0xd3, 0xff);
const QColor kPlus(0xd6, 0x2f, 0x6e);
const QColor kMinus(0x1c, 0x8a, 0x3a);
const QColor kTimes(0xd2, 0x66, 0x00);
const QColor kDivide(0x5a, 0x3c, 0xbf);

std::vector<Shape> shapes()
{
    const qreal len = 72, thick = 22;
    const qreal l = 78, r = 178;  // centres of the four quarters
    return {
        {QRectF(8, 8, 240, 240), 52, kRim},
        {QRectF(22, 22, 212, 212), 40, kFace},
        bar(128, 128, 188, 6, kLines),
        bar(128, 128, 188, 6, kLines, 90),
        bar(l, l, len, thick, kPlus),
        bar(l, l, len, thick, kPlus, 90),
        bar(r, l, len, thick, kMinus),
        bar(l, r, len, thick, kTimes, 45),
        bar(l, r, len, thick, kTimes, -45),
        bar(r, r, len, thick, kDivide),
        dot(r, r - 27, 12, kDivide),
        dot(r, r + 27, 12, kDivide),
    };
}

// The small sizes are drawn for their size on whole pixels: the key's rim
// and face, and each sign as a 5×5 pattern of blocks of u×u pixels (u = 1
// up to 31 pixels, 2 at 32), so ÷ keeps its two dots apart from its bar.
constexpr int kSmallUpTo = 32;
const char* const kPlusGlyph[5] = {"..#..", "..#..", "#####", "..#..", "..#.."};
const char* const kMinusGlyph[5] = {".....", ".....", "#####", ".....", "....."};
const char* const kTimesGlyph[5] = {"#...#", ".#.#.", "..#..", ".#.#.", "#...#"};
const char* const kDivideGlyph[5] = {"..#..", ".....", "#####", ".....", "..#.."};

QImage paintSmallIcon(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const int u = std::max(1, side / 16);
    QPainter p(&image);
    p.fillRect(0, 0, side, side, kRim);
    p.fillRect(u, u, side - 2 * u, side - 2 * u, kFace);
    // rounded: the corner blocks see-through
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QPoint corner : {QPoint(0, 0), QPoint(side - u, 0), QPoint(0, side - u), QPoint(side - u, side - u)})
        p.fillRect(QRect(corner, QSize(u, u)), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // the four quarters of the face, a sign centred in each
    const int inner = side - 2 * u;
    const int near = u + inner / 4, far = u + (3 * inner) / 4;
    struct Sign {
        const char* const* glyph;
        QColor ink;
        int cx, cy;
    };
    const Sign signs[] = {{kPlusGlyph, kPlus, near, near},
                          {kMinusGlyph, kMinus, far, near},
                          {kTimesGlyph, kTimes, near, far},
                          {kDivideGlyph, kDivide, far, far}};
    for (const Sign& s : signs) {
        const int left = s.cx - (5 * u) / 2, top = s.cy - (5 * u) / 2;
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 5; ++col)
                if (s.glyph[row][col] == '#') p.fillRect(left + col * u, top + row * u, u, u, s.ink);
    }
    p.end();
    return image;
}

}  // namespace

QImage paintIcon(int side)
{
    if (side <= kSmallUpTo)
        return paintSmallIcon(side);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.scale(side / kGrid, side / kGrid);
    for (const Shape& s : shapes()) {
        p.save();
        p.translate(s.rect.center());
        p.rotate(s.turn);
        p.translate(-s.rect.center());
        p.setBrush(s.fill);
        p.drawRoundedRect(s.rect, s.radius, s.radius);
        p.restore();
    }
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QString iconSvg()
{
    QString text;
    QTextStream out(&text);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\""
        << " viewBox=\"0 0 256 256\">\n";
    for (const Shape& s : shapes()) {
        out << "  <rect x=\"" << s.rect.x() << "\" y=\"" << s.rect.y() << "\" width=\""
            << s.rect.width() << "\" height=\"" << s.rect.height() << "\" rx=\"" << s.radius
            << "\" fill=\"" << s.fill.name() << "\"";
        if (s.turn != 0.0)
            out << " transform=\"rotate(" << s.turn << " " << s.rect.center().x() << " "
                << s.rect.center().y() << ")\"";
        out << "/>\n";
    }
    out << "</svg>\n";
    return text;
}
