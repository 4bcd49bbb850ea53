#include "Pictures.h"
#include "Solids.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Colours of one kind of key.
struct Style {
    QColor face;     // main colour of the key face (lower part of its gradient)
    QColor light;    // top of the face gradient
    QColor rim;      // rim around the face and the lip below it
    QColor ink;      // letters and symbols
    QColor outline;  // ring around letters and symbols
};

const Style kDigitStyle{QColor(0x8f, 0xd3, 0xff), QColor(0xe2, 0xf5, 0xff),
                        QColor(0x3a, 0x8a, 0xcc), QColor(0x0b, 0x3a, 0x75),
                        QColor(0xff, 0xff, 0xff)};
const Style kOkStyle{QColor(0x3f, 0xbf, 0x55), QColor(0xb8, 0xf2, 0xbd),
                     QColor(0x1c, 0x7a, 0x30), QColor(0xff, 0xff, 0xff),
                     QColor(0x16, 0x5a, 0x25)};
const Style kHintStyle{QColor(0xff, 0xd2, 0x2e), QColor(0xff, 0xf4, 0xb0),
                       QColor(0xc8, 0x92, 0x00), QColor(0x6a, 0x3a, 0x00),
                       QColor(0xff, 0xfb, 0xe0)};
const Style kRetryStyle{QColor(0xff, 0x93, 0x2e), QColor(0xff, 0xd6, 0xa6),
                        QColor(0xc2, 0x5a, 0x00), QColor(0xff, 0xff, 0xff),
                        QColor(0x85, 0x3c, 0x00)};
const Style kStartStyle{QColor(0xff, 0x78, 0xaf), QColor(0xff, 0xd4, 0xe6),
                        QColor(0xc8, 0x38, 0x77), QColor(0xff, 0xff, 0xff),
                        QColor(0x96, 0x1c, 0x52)};
const Style kNextStyle{QColor(0x45, 0x98, 0xee), QColor(0xbb, 0xdd, 0xff),
                       QColor(0x1c, 0x5a, 0xa8), QColor(0xff, 0xff, 0xff),
                       QColor(0x12, 0x3f, 0x7a)};
const Style kMenuStyle{QColor(0xa2, 0x86, 0xf0), QColor(0xe4, 0xdb, 0xff),
                       QColor(0x66, 0x4a, 0xbf), QColor(0xff, 0xff, 0xff),
                       QColor(0x45, 0x2e, 0x96)};
const Style kUsageStyle{QColor(0x2f, 0xc0, 0xb0), QColor(0xb4, 0xf2, 0xea),
                        QColor(0x14, 0x82, 0x77), QColor(0xff, 0xff, 0xff),
                        QColor(0x0b, 0x5a, 0x52)};

int gScale = 1;  // the scale paintAllPictures paints at

QImage blankImage(int width, int height)
{
    return blankPicture(width, height);
}

void beginPainting(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(Qt::NoPen);
}

// Draws a rounded key with a darker lip below it and returns the face area
// on which letters and symbols go.
QRectF drawKeyFace(QPainter& p, const QSizeF& size, const Style& s)
{
    const qreal h = size.height();
    const qreal radius = h * 0.24;
    const qreal lip = std::round(h * 0.08);
    const qreal rimWidth = std::max<qreal>(2.0, std::round(h * 0.03));

    // Rim and lip: one rounded slab, darker at the bottom.
    const QRectF slab(0.5, 0.5, size.width() - 1.0, h - 1.0);
    QLinearGradient slabFill(slab.topLeft(), slab.bottomLeft());
    slabFill.setColorAt(0.0, s.rim.lighter(115));
    slabFill.setColorAt(1.0, s.rim.darker(125));
    p.setBrush(slabFill);
    p.drawRoundedRect(slab, radius, radius);

    // The face, lit from above.
    const QRectF face = slab.adjusted(rimWidth, rimWidth, -rimWidth, -rimWidth - lip);
    const qreal faceRadius = radius - rimWidth * 0.7;
    QLinearGradient faceFill(face.topLeft(), face.bottomLeft());
    faceFill.setColorAt(0.0, s.light);
    faceFill.setColorAt(0.55, s.face);
    faceFill.setColorAt(1.0, s.face.darker(106));
    p.setBrush(faceFill);
    p.drawRoundedRect(face, faceRadius, faceRadius);

    // A soft shine across the upper part of the face.
    const QRectF shine(face.left() + faceRadius * 0.6, face.top() + rimWidth * 0.8,
                       face.width() - faceRadius * 1.2, face.height() * 0.38);
    QLinearGradient shineFill(shine.topLeft(), shine.bottomLeft());
    shineFill.setColorAt(0.0, QColor(255, 255, 255, 150));
    shineFill.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(shineFill);
    p.drawRoundedRect(shine, shine.height() * 0.5, shine.height() * 0.5);

    return face;
}

// The outline of a text in the bold Japanese font; `spacing` is the advance
// of each letter in percent of its normal advance.
QPainterPath textPath(const QString& text, int pixelSize, qreal spacing = 100.0)
{
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    if (spacing != 100.0)
        font.setLetterSpacing(QFont::PercentageSpacing, spacing);
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

// Scales a path about its ink box and centres that box on `centre`.
QPainterPath placed(const QPainterPath& path, qreal scale, const QPointF& centre)
{
    const QRectF ink = path.boundingRect();
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.scale(scale, scale);
    t.translate(-ink.center().x(), -ink.center().y());
    return t.map(path);
}

// Fills a shape with an outline ring around it; `weight` thickens the shape
// itself by stroking it in its own colour (the font has no bold face of its own).
void drawOutlined(QPainter& p, const QPainterPath& shape, const QColor& fill,
                  const QColor& outline, qreal ring, qreal weight = 0.0)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    if (ring > 0) {
        p.setPen(QPen(outline, weight + 2 * ring, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(shape);
        p.setPen(Qt::NoPen);
        p.setBrush(outline);
        p.drawPath(shape);
    }
    if (weight > 0) {
        p.setPen(QPen(fill, weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(shape);
    p.restore();
}

// Maps the unit square onto a square area.
QTransform unitSquare(const QRectF& area)
{
    QTransform t;
    t.translate(area.left(), area.top());
    t.scale(area.width(), area.height());
    return t;
}

// One part of a symbol, in the coordinates of the unit square. A line is
// stroked with round ends; a shape is filled, and its corners are rounded by
// a stroke of `width` in its own colour.
struct Part {
    QPainterPath path;
    QColor colour;
    qreal width = 0.0;
    bool filled = true;
};

Part line(const QPainterPath& path, const QColor& colour, qreal width)
{
    return {path, colour, width, false};
}

Part shape(const QPainterPath& path, const QColor& colour, qreal rounding = 0.0)
{
    return {path, colour, rounding, true};
}

// Draws the parts of one symbol into a square area: first the outline ring of
// every part, then every part itself, so that the parts merge into one figure
// with a single outline around it.
void drawSymbol(QPainter& p, const QRectF& area, const std::vector<Part>& parts,
                const QColor& outline, qreal ring)
{
    p.save();
    p.setTransform(unitSquare(area), true);
    for (const Part& part : parts) {
        p.setPen(QPen(outline, part.width + 2 * ring, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(part.filled ? QBrush(outline) : QBrush(Qt::NoBrush));
        p.drawPath(part.path);
    }
    for (const Part& part : parts) {
        if (part.width > 0)
            p.setPen(QPen(part.colour, part.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        else
            p.setPen(Qt::NoPen);
        p.setBrush(part.filled ? QBrush(part.colour) : QBrush(Qt::NoBrush));
        p.drawPath(part.path);
    }
    p.restore();
}

// ---- symbols, drawn into a square area -------------------------------------

void drawCheckMark(QPainter& p, const QRectF& area, const Style& s)
{
    QPainterPath tick;
    tick.moveTo(0.14, 0.52);
    tick.lineTo(0.40, 0.78);
    tick.lineTo(0.88, 0.22);
    drawSymbol(p, area, {line(tick, s.ink, 0.19)}, s.outline, 0.05);
}

void drawLightBulb(QPainter& p, const QRectF& area, const Style& s)
{
    const QPointF centre(0.5, 0.40);

    // Rays around the glass.
    QPainterPath rays;
    for (int i = 0; i < 5; ++i) {
        const qreal angle = qDegreesToRadians(-90.0 + (i - 2) * 42.0);
        const QPointF direction(std::cos(angle), std::sin(angle));
        rays.moveTo(centre + direction * 0.37);
        rays.lineTo(centre + direction * 0.47);
    }
    drawSymbol(p, area, {line(rays, QColor(0xff, 0x8a, 0x00), 0.06)}, s.ink, 0.02);

    // Glass: a round top narrowing into the neck, with a little shine.
    QPainterPath globe;
    globe.addEllipse(centre, 0.25, 0.25);
    QPainterPath neck;
    neck.moveTo(0.32, 0.52);
    neck.lineTo(0.40, 0.72);
    neck.lineTo(0.60, 0.72);
    neck.lineTo(0.68, 0.52);
    neck.closeSubpath();
    const QColor glass(0xff, 0xfb, 0xdc);
    drawSymbol(p, area, {shape(globe, glass), shape(neck, glass, 0.02)}, s.ink, 0.035);
    QPainterPath glint;
    glint.addEllipse(QPointF(0.41, 0.31), 0.055, 0.08);
    drawSymbol(p, area, {shape(glint, Qt::white)}, Qt::white, 0.0);

    // Screw base with two grooves.
    QPainterPath base;
    base.addRoundedRect(QRectF(0.38, 0.70, 0.24, 0.16), 0.04, 0.04);
    QPainterPath tip;
    tip.addEllipse(QPointF(0.5, 0.88), 0.06, 0.045);
    const QColor metal(0x9a, 0x9a, 0xa8);
    drawSymbol(p, area, {shape(base, metal), shape(tip, metal)}, s.ink, 0.035);
    QPainterPath grooves;
    grooves.moveTo(0.40, 0.76);
    grooves.lineTo(0.60, 0.76);
    grooves.moveTo(0.40, 0.81);
    grooves.lineTo(0.60, 0.81);
    drawSymbol(p, area, {line(grooves, s.ink, 0.025)}, s.ink, 0.0);
}

// A clockwise circular arrow with its head at the top, pointing right.
void drawRetryArrow(QPainter& p, const QRectF& area, const Style& s)
{
    const QPointF c(0.5, 0.54);
    const qreal r = 0.30;
    const QRectF circle(c.x() - r, c.y() - r, 2 * r, 2 * r);
    const qreal headAngle = 95.0;  // degrees, counter-clockwise from three o'clock
    const qreal span = 265.0;      // the arc runs from the head round the left to the right
    QPainterPath arc;
    arc.arcMoveTo(circle, headAngle);
    arc.arcTo(circle, headAngle, span);

    const qreal a = qDegreesToRadians(headAngle);
    const QPointF base(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
    const QPointF along(std::sin(a), std::cos(a));    // clockwise on screen
    const QPointF across(std::cos(a), -std::sin(a));  // outward from the centre
    QPainterPath head;
    head.moveTo(base + along * 0.22);
    head.lineTo(base - along * 0.03 + across * 0.19);
    head.lineTo(base - along * 0.03 - across * 0.19);
    head.closeSubpath();
    drawSymbol(p, area, {line(arc, s.ink, 0.14), shape(head, s.ink, 0.04)}, s.outline, 0.05);
}

void drawPlayTriangle(QPainter& p, const QRectF& area, const Style& s)
{
    QPainterPath triangle;
    triangle.moveTo(0.28, 0.16);
    triangle.lineTo(0.28, 0.84);
    triangle.lineTo(0.86, 0.50);
    triangle.closeSubpath();
    drawSymbol(p, area, {shape(triangle, s.ink, 0.08)}, s.outline, 0.05);
}

void drawNextArrow(QPainter& p, const QRectF& area, const Style& s)
{
    QPainterPath arrow;
    arrow.moveTo(0.10, 0.38);
    arrow.lineTo(0.50, 0.38);
    arrow.lineTo(0.50, 0.16);
    arrow.lineTo(0.90, 0.50);
    arrow.lineTo(0.50, 0.84);
    arrow.lineTo(0.50, 0.62);
    arrow.lineTo(0.10, 0.62);
    arrow.closeSubpath();
    drawSymbol(p, area, {shape(arrow, s.ink, 0.06)}, s.outline, 0.05);
}

void drawHouse(QPainter& p, const QRectF& area, const Style& s)
{
    QPainterPath house;
    house.moveTo(0.50, 0.10);
    house.lineTo(0.92, 0.48);
    house.lineTo(0.80, 0.48);
    house.lineTo(0.80, 0.88);
    house.lineTo(0.20, 0.88);
    house.lineTo(0.20, 0.48);
    house.lineTo(0.08, 0.48);
    house.closeSubpath();
    QPainterPath chimney;
    chimney.addRect(QRectF(0.66, 0.16, 0.10, 0.22));
    drawSymbol(p, area, {shape(chimney, s.ink, 0.05), shape(house, s.ink, 0.05)}, s.outline, 0.04);

    // Door and window in the colours of the key.
    QPainterPath door;
    door.addRoundedRect(QRectF(0.42, 0.62, 0.17, 0.26), 0.04, 0.04);
    QPainterPath window;
    window.addRect(QRectF(0.26, 0.54, 0.11, 0.11));
    drawSymbol(p, area, {shape(door, s.rim), shape(window, s.face)}, s.rim, 0.0);
}

void drawQuestionBadge(QPainter& p, const QRectF& area, const Style& s)
{
    QPainterPath disc;
    disc.addEllipse(QPointF(0.5, 0.5), 0.44, 0.44);
    drawSymbol(p, area, {shape(disc, s.ink)}, s.outline, 0.04);

    const QPainterPath mark = textPath(QStringLiteral("?"), 100);
    const qreal scale = area.height() * 0.62 / mark.boundingRect().height();
    const QPainterPath glyph = placed(mark, scale, area.center());
    drawOutlined(p, glyph, s.rim, s.rim, 0.0, area.width() * 0.03);
}

// ---- whole pictures -------------------------------------------------------------

// `digit` is the full-width digit shown on the key (its zero has no slash).
QImage paintDigitKey(const QString& digit)
{
    QImage image = blankImage(kKeyWidth, kKeyHeight);
    QPainter p(&image);
    beginPainting(p);
    const QRectF face = drawKeyFace(p, image.deviceIndependentSize(), kDigitStyle);

    // All digits share one scale, fixed by the ink height of the digit row,
    // so the pad looks even; each digit is centred on its key.
    static const qreal digitInkHeight =
        textPath(QStringLiteral("０１２３４５６７８９"), 100).boundingRect().height();
    const qreal scale = face.height() * 0.76 / digitInkHeight;
    const QPainterPath shape = placed(textPath(digit, 100), scale, face.center());
    drawOutlined(p, shape, kDigitStyle.ink, kDigitStyle.outline, 2.5, kKeyHeight * 0.05);
    return image;
}

QImage paintPointKey()
{
    QImage image = blankImage(kKeyWidth, kKeyHeight);
    QPainter p(&image);
    beginPainting(p);
    const QRectF face = drawKeyFace(p, image.deviceIndependentSize(), kDigitStyle);

    // A decimal point sits low, near the foot of the digits on the other keys.
    QPainterPath dot;
    const qreal r = face.height() * 0.15;
    dot.addEllipse(QPointF(face.center().x(), face.center().y() + face.height() * 0.14), r, r);
    drawOutlined(p, dot, kDigitStyle.ink, kDigitStyle.outline, 2.5);
    return image;
}

using SymbolPainter = std::function<void(QPainter&, const QRectF&, const Style&)>;

// A key with a symbol at the left and a word beside it.
QImage paintLabelledKey(int width, int height, const Style& style, const SymbolPainter& symbol,
                        const QString& text, qreal symbolSize, qreal emLimit,
                        qreal spacing = 100.0)
{
    QImage image = blankImage(width, height);
    QPainter p(&image);
    beginPainting(p);
    const QRectF face = drawKeyFace(p, image.deviceIndependentSize(), style);

    const qreal margin = face.height() * 0.16;
    const qreal side = face.height() * symbolSize;
    const QRectF symbolArea(face.left() + margin, face.center().y() - side / 2, side, side);
    symbol(p, symbolArea, style);

    // The word fills the rest of the face; long words shrink to fit.
    const qreal ring = height * 0.03;
    const QRectF textArea(symbolArea.right() + margin * 0.5, face.top(),
                          face.right() - margin * 0.8 - symbolArea.right() - margin * 0.5,
                          face.height());
    const QPainterPath word = textPath(text, 100, spacing);
    const QRectF ink = word.boundingRect();
    const qreal scale = std::min(emLimit / 100.0,
                                 (textArea.width() - 2 * ring) / ink.width());
    const QPainterPath shape = placed(word, scale, textArea.center());
    drawOutlined(p, shape, style.ink, style.outline, ring, height * 0.02);
    return image;
}

// The climbing character: a round little orange climber with big ears, a
// cream belly and a green scarf, seen from the front with its hands up on
// an invisible rope. Frame 0 reaches up with the left hand and pulls up the
// right foot; frame 1 is the same pose mirrored, so the two frames
// alternating look like climbing.
QImage paintCharacter(int frame)
{
    const qreal s = kCharacterSize / 70.0;
    QImage image = blankImage(kCharacterSize, kCharacterSize);
    QPainter p(&image);
    beginPainting(p);
    p.scale(s, s);
    if (frame == 1) {
        p.translate(70, 0);
        p.scale(-1, 1);
    }
    const QColor fur(0xf5, 0x8a, 0x1f), furDark(0xb8, 0x5a, 0x08), cream(0xff, 0xe9, 0xc4);
    const QColor ink(0x3a, 0x22, 0x10), scarf(0x2e, 0xa0, 0x4c);
    auto limb = [&](QPointF a, QPointF b, qreal w) {
        p.setPen(QPen(furDark, w + 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
        p.setPen(QPen(fur, w, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
    };
    // arms: one reaching high, one bent at the shoulder
    limb(QPointF(26, 36), QPointF(17, 6), 6);
    limb(QPointF(44, 36), QPointF(52, 22), 6);
    // legs: one stretched down, one pulled up
    limb(QPointF(29, 56), QPointF(25, 66), 7);
    limb(QPointF(41, 54), QPointF(50, 50), 7);
    // body and belly
    p.setPen(QPen(furDark, 1.6));
    p.setBrush(fur);
    p.drawEllipse(QRectF(22, 30, 26, 30));
    p.setPen(Qt::NoPen);
    p.setBrush(cream);
    p.drawEllipse(QRectF(28, 38, 14, 18));
    // ears, then the head over them
    p.setPen(QPen(furDark, 1.6));
    p.setBrush(fur);
    p.drawEllipse(QRectF(15, 9, 13, 15));
    p.drawEllipse(QRectF(42, 9, 13, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(cream);
    p.drawEllipse(QRectF(18, 12, 7, 9));
    p.drawEllipse(QRectF(45, 12, 7, 9));
    p.setPen(QPen(furDark, 1.6));
    p.setBrush(fur);
    p.drawEllipse(QRectF(21, 13, 28, 24));
    // face: eyes looking up, cheeks, a smile
    p.setPen(Qt::NoPen);
    p.setBrush(cream);
    p.drawEllipse(QRectF(27, 23, 16, 12));
    p.setBrush(ink);
    p.drawEllipse(QRectF(28, 19, 4, 5));
    p.drawEllipse(QRectF(38, 19, 4, 5));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(29, 19.5, 1.6, 1.6));
    p.drawEllipse(QRectF(39, 19.5, 1.6, 1.6));
    p.setBrush(ink);
    p.drawEllipse(QRectF(33.5, 25, 3, 2.2));
    p.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(31, 25, 8, 6), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0x8f, 0x9a));
    p.drawEllipse(QRectF(24, 26, 4, 3));
    p.drawEllipse(QRectF(42, 26, 4, 3));
    // the scarf, its end flying out
    p.setBrush(scarf);
    p.setPen(QPen(scarf.darker(140), 1.2));
    p.drawRoundedRect(QRectF(25, 34, 20, 5), 2.5, 2.5);
    QPainterPath end;
    end.moveTo(41, 37);
    end.lineTo(51, 40);
    end.lineTo(49, 44);
    end.lineTo(40, 39);
    end.closeSubpath();
    p.drawPath(end);
    return image;
}

}  // namespace

QImage blankPicture(int width, int height)
{
    QImage image(width * gScale, height * gScale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(gScale);
    image.fill(Qt::transparent);
    return image;
}

std::vector<Picture> paintAllPictures(int scale)
{
    gScale = scale;
    std::vector<Picture> pictures;
    for (int d = 0; d <= 9; ++d) {
        const QString digit = QString::number(d);
        const QString shown(QChar(u'０' + d));
        pictures.push_back({digit + digit + QStringLiteral(".gif"), paintDigitKey(shown)});
    }
    pictures.push_back({QStringLiteral("ten.gif"), paintPointKey()});

    // Wide buttons: one letter size where it fits, so the words look alike.
    const qreal wideEm = kWideHeight * 0.46;
    pictures.push_back({QStringLiteral("ＯＫ１.gif"),
        paintLabelledKey(kWideWidth, kWideHeight, kOkStyle, drawCheckMark,
                         QStringLiteral("ＯＫ"), 0.72, kWideHeight * 0.56, 80.0)});
    pictures.push_back({QStringLiteral("ヒント.gif"),
        paintLabelledKey(kWideWidth, kWideHeight, kHintStyle, drawLightBulb,
                         QStringLiteral("ヒント"), 0.86, wideEm)});
    pictures.push_back({QStringLiteral("もう一度.gif"),
        paintLabelledKey(kWideWidth, kWideHeight, kRetryStyle, drawRetryArrow,
                         QStringLiteral("もう一度"), 0.74, wideEm)});
    pictures.push_back({QStringLiteral("スタート.gif"),
        paintLabelledKey(kWideWidth, kWideHeight, kStartStyle, drawPlayTriangle,
                         QStringLiteral("スタート"), 0.66, wideEm)});
    pictures.push_back({QStringLiteral("次へ.gif"),
        paintLabelledKey(kWideWidth, kWideHeight, kNextStyle, drawNextArrow,
                         QStringLiteral("次へ"), 0.70, kWideHeight * 0.52)});

    const qreal imageEm = kImageHeight * 0.40;
    pictures.push_back({QStringLiteral("bo_me.gif"),
        paintLabelledKey(kImageWidth, kImageHeight, kMenuStyle, drawHouse,
                         QStringLiteral("メニュー"), 0.66, imageEm)});
    pictures.push_back({QStringLiteral("bo_tukai.gif"),
        paintLabelledKey(kImageWidth, kImageHeight, kUsageStyle, drawQuestionBadge,
                         QStringLiteral("使い方"), 0.66, imageEm)});

    pictures.push_back({QStringLiteral("chara1.gif"), paintCharacter(0)});
    pictures.push_back({QStringLiteral("chara2.gif"), paintCharacter(1)});

    for (Picture& solid : paintSolidPictures())
        pictures.push_back(std::move(solid));
    gScale = 1;
    for (Picture& picture : pictures)
        picture.image.setDevicePixelRatio(1.0);
    return pictures;
}
