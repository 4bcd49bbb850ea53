/*
 * Holds a figure canvas of size_ pixels, but stores only the drawn-on part, area_, in image_;
 * everywhere else is the background colour. toPx turns positions into pixels using unitX_ across,
 * kUnitY down, and the layout factor times the window scale. Each drawing call first grows the
 * stored area to cover its box, paints through begin, whose painter is shifted into area_'s
 * coordinates, and passes the pixels it changed to touched. draw paints a whole Figure with one
 * painter after covering the union of its steps' boxes.
 */
#include "drill/Surface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>
#include <optional>

#include "drill/Layout.h"

namespace kap {

DrawingSurface::DrawingSurface(QSize pixels, double unitXTwips, double factor)
    : size_(pixels), unitX_(unitXTwips), factor_(factor * windowScale()) {
    setBackground(background_);
}

void DrawingSurface::setBackground(Colour c) {
    background_ = c;
    // The fill is skipped while nothing is stored, because image and paint supply the background
    // outside area_ anyway.
    if (!image_.isNull()) image_.fill(toQColor(c));
    dirty_ = QRect(QPoint(0, 0), size_);
    drawn_ = kept_ = QRect();
    ++drawCount_;
}

QImage DrawingSurface::image() const {
    QImage all(size_, QImage::Format_RGB32);
    all.fill(toQColor(background_));
    if (!image_.isNull()) {
        QPainter p(&all);
        // Source mode copies the stored pixels unchanged over the background.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(area_.topLeft(), image_);
    }
    return all;
}

void DrawingSurface::paint(QPainter& p, const QRect& r) const {
    // Only the part of r inside area_ comes from the image. Strips above and below span r's full
    // width; the strips left and right cover only inside's height, so no corner is filled twice.
    const QRect inside = r & area_;
    if (inside.isEmpty()) {
        p.fillRect(r, toQColor(background_));
        return;
    }
    // the background around the pixels, in at most four strips
    const QColor bg = toQColor(background_);
    if (inside.top() > r.top()) p.fillRect(QRect(r.left(), r.top(), r.width(), inside.top() - r.top()), bg);
    // QRect bottom() is inclusive, so the strip below starts one pixel under it.
    if (inside.bottom() < r.bottom())
        p.fillRect(QRect(r.left(), inside.bottom() + 1, r.width(), r.bottom() - inside.bottom()), bg);
    if (inside.left() > r.left()) p.fillRect(QRect(r.left(), inside.top(), inside.left() - r.left(), inside.height()), bg);
    if (inside.right() < r.right())
        p.fillRect(QRect(inside.right() + 1, inside.top(), r.right() - inside.right(), inside.height()), bg);
    p.drawImage(inside.topLeft(), image_, inside.translated(-area_.topLeft()));
}

void DrawingSurface::cover(const QRect& wanted) {
    const QRect r = wanted & QRect(QPoint(0, 0), size_);
    if (r.isEmpty() || area_.contains(r)) return;
    // grown in steps of 64 pixels, so a few figures do not make it grow often
    QRect grown = area_.isEmpty() ? r : (area_ | r);
    constexpr int kStep = 64;
    grown.setLeft(grown.left() / kStep * kStep);
    grown.setTop(grown.top() / kStep * kStep);
    grown.setRight(std::min(size_.width(), (grown.right() / kStep + 1) * kStep) - 1);
    grown.setBottom(std::min(size_.height(), (grown.bottom() / kStep + 1) * kStep) - 1);
    QImage next(grown.size(), QImage::Format_RGB32);
    next.fill(toQColor(background_));
    if (!image_.isNull()) {
        QPainter p(&next);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // Old pixels are copied to their offset within the larger area; new parts keep the
        // background.
        p.drawImage(area_.topLeft() - grown.topLeft(), image_);
    }
    image_ = std::move(next);
    area_ = grown;
}

void DrawingSurface::begin(QPainter& p) {
    p.begin(&image_);
    // Callers cover their box first, so the stored image holds every pixel they draw in
    // full-canvas coordinates.
    p.translate(-area_.topLeft());
}

QPointF DrawingSurface::toPx(double x, double y) const {
    // With unitX_ 15 and factor 1, x = 10 gives 10 × 15 × 1 / 15 = 10 pixels.
    return QPointF(x * unitX_ * factor_ / kTwipsPerPixel, y * kUnitY * factor_ / kTwipsPerPixel);
}

QPointF DrawingSurface::toUnits(QPointF px) const {
    return QPointF(px.x() * kTwipsPerPixel / (unitX_ * factor_), px.y() * kTwipsPerPixel / (kUnitY * factor_));
}

void DrawingSurface::clear() {
    // only what was drawn needs clearing; the kept part too when a figure
    // drawn since may cover some of it
    QRect r = drawn_;
    if (r.intersects(kept_)) {
        r |= kept_;
        kept_ = QRect();
    }
    if (!r.isEmpty()) {
        QPainter p;
        begin(p);
        p.fillRect(r, toQColor(background_));
        dirty_ |= r;
        drawn_ = QRect();
    }
    // The count goes up even when there was nothing to clear.
    ++drawCount_;
}

void DrawingSurface::fillRect(double x1, double y1, double x2, double y2, Colour c) {
    cover(pixelBox(x1, y1, x2, y2));
    QPainter p;
    begin(p);
    fillRect(p, x1, y1, x2, y2, c, nullptr);
}

void DrawingSurface::line(double x1, double y1, double x2, double y2, Colour c, int width, bool dotted) {
    cover(lineBox(x1, y1, x2, y2, width));
    QPainter p;
    begin(p);
    line(p, x1, y1, x2, y2, c, width, dotted);
}

void DrawingSurface::text(double x, double y, const QString& s, double pt, Colour c, bool bold) {
    cover(textBox(x, y, s, pt, bold));
    QPainter p;
    begin(p);
    text(p, x, y, s, pt, c, bold);
}

// A point is one pixel at truncated coordinates, the same place draw and point use.
QRect DrawingSurface::stepBox(const DrawStep& st) const {
    switch (st.kind) {
    case DrawStep::Kind::Fill: return pixelBox(st.x1, st.y1, st.x2, st.y2);
    case DrawStep::Kind::Line: return lineBox(st.x1, st.y1, st.x2, st.y2, st.width);
    case DrawStep::Kind::Point: {
        const QPointF a = toPx(st.x1, st.y1);
        return QRect(int(a.x()), int(a.y()), 1, 1);
    }
    case DrawStep::Kind::Text: return textBox(st.x1, st.y1, QString::fromStdString(st.text), st.pt, st.bold);
    }
    return QRect();
}

void DrawingSurface::draw(const Figure& f, bool keep) {
    if (f.steps.empty()) return;
    keeping_ = keep;
    // keeping_ is reset on every way out of draw, including an exception.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{keeping_};
    QRect box;
    // A default empty QRect united with a box gives that box, so the first step starts the union.
    for (const DrawStep& st : f.steps) box |= stepBox(st);
    cover(box);
    QPainter p;
    begin(p);
    for (size_t i = 0; i < f.steps.size(); ++i) {
        const DrawStep& st = f.steps[i];
        switch (st.kind) {
        case DrawStep::Kind::Fill: {
            // an opaque box drawn next over this one hides part of it
            std::optional<QRect> next;
            // The next step is looked ahead to only when both it and this one are fills.
            if (i + 1 < f.steps.size() && f.steps[i + 1].kind == DrawStep::Kind::Fill) {
                const DrawStep& n = f.steps[i + 1];
                next = pixelBox(n.x1, n.y1, n.x2, n.y2);
            }
            fillRect(p, st.x1, st.y1, st.x2, st.y2, st.colour, next ? &*next : nullptr);
            break;
        }
        case DrawStep::Kind::Line: line(p, st.x1, st.y1, st.x2, st.y2, st.colour, st.width, st.dotted); break;
        case DrawStep::Kind::Point: {
            // the pixel itself, as point() sets it, while the painter is open
            const QPointF a = toPx(st.x1, st.y1);
            const QRect r(int(a.x()), int(a.y()), 1, 1);
            if (area_.intersects(r)) {
                p.fillRect(r, toQColor(st.colour));
                touched(r);
            }
            ++drawCount_;
            break;
        }
        case DrawStep::Kind::Text:
            text(p, st.x1, st.y1, QString::fromStdString(st.text), st.pt, st.colour, st.bold);
            break;
        }
    }
}

QRect DrawingSurface::pixelBox(double x1, double y1, double x2, double y2) const {
    QPointF a = toPx(x1, y1), b = toPx(x2, y2);
    // whole pixels, both corners included, so a box of zero width is still a
    // one-pixel line (the middle of each rating bar)
    return QRect(QPoint(int(std::lround(std::min(a.x(), b.x()))), int(std::lround(std::min(a.y(), b.y())))),
                 QPoint(int(std::lround(std::max(a.x(), b.x()))), int(std::lround(std::max(a.y(), b.y())))));
}

void DrawingSurface::fillRect(QPainter& p, double x1, double y1, double x2, double y2, Colour c, const QRect* next) {
    const QRect r = pixelBox(x1, y1, x2, y2);
    // Only a next box with the same top and bottom that lies within this one's left and right
    // qualifies. With r spanning 10..20 and next 13..17, strips 10..12 and 18..20 are painted. All
    // of r is still reported as touched.
    if (next && next->top() == r.top() && next->bottom() == r.bottom() && next->left() >= r.left() &&
        next->right() <= r.right()) {
        // the next box covers the middle of this one (the nested boxes of a
        // rating bar): only the strips at its sides stay to be seen
        const QColor q = toQColor(c);
        if (next->left() > r.left()) p.fillRect(QRect(QPoint(r.left(), r.top()), QPoint(next->left() - 1, r.bottom())), q);
        if (next->right() < r.right()) p.fillRect(QRect(QPoint(next->right() + 1, r.top()), QPoint(r.right(), r.bottom())), q);
    } else {
        p.fillRect(r, toQColor(c));
    }
    touched(r);
    ++drawCount_;
}

QRect DrawingSurface::lineBox(double x1, double y1, double x2, double y2, int width) const {
    // Margin around the line's ends: width 2 at factor 1.25 gives ceil(2.5) + 1 = 4 pixels.
    const int m = int(std::ceil(std::max(1.0, width * factor_))) + 1;
    return QRectF(toPx(x1, y1), toPx(x2, y2)).normalized().toAlignedRect().adjusted(-m, -m, m, m);
}

void DrawingSurface::line(QPainter& p, double x1, double y1, double x2, double y2, Colour c, int width, bool dotted) {
    QPen pen(toQColor(c));
    // Thin or scaled-down lines stay at least one pixel wide.
    pen.setWidthF(std::max(1.0, width * factor_));
    if (dotted) pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.drawLine(toPx(x1, y1), toPx(x2, y2));
    touched(lineBox(x1, y1, x2, y2, width));
    ++drawCount_;
}

void DrawingSurface::point(double x, double y, Colour c) {
    QPointF a = toPx(x, y);
    // Coordinates are truncated, not rounded, matching stepBox.
    int px = int(a.x()), py = int(a.y());
    cover(QRect(px, py, 1, 1));
    // cover clips to the canvas, so a point off the canvas is not stored but still counts as
    // drawn.
    if (area_.contains(px, py)) {
        image_.setPixelColor(px - area_.left(), py - area_.top(), toQColor(c));
        touched(QRect(px, py, 1, 1));
    }
    ++drawCount_;
}

namespace {

QFont textFont(double pt, double factor, bool bold) {
    QFont f(kGothic);
    // Points become pixels at 96 per inch: 9 pt at factor 1 gives 9 × 96 / 72 = 12 pixels, and
    // never less than 1.
    f.setPixelSize(std::max(1, int(std::lround(pt * factor * 96.0 / 72.0))));
    f.setBold(bold);
    return f;
}

} // namespace

QRect DrawingSurface::textBox(double x, double y, const QString& s, double pt, bool bold) const {
    const QPointF a = toPx(x, y);
    // The room runs from the text's corner to the canvas's bottom right, so the box follows line
    // breaks; it is padded by 2 pixels.
    const QRectF room(a, QSizeF(size_.width() - a.x(), size_.height() - a.y()));
    return QFontMetricsF(textFont(pt, factor_, bold))
        .boundingRect(room, Qt::AlignLeft | Qt::AlignTop, s)
        .toAlignedRect()
        .adjusted(-2, -2, 2, 2);
}

void DrawingSurface::text(QPainter& p, double x, double y, const QString& s, double pt, Colour c, bool bold) {
    p.setFont(textFont(pt, factor_, bold));
    p.setPen(toQColor(c));
    QPointF a = toPx(x, y);
    QRectF used;
    p.drawText(QRectF(a, QSizeF(size_.width() - a.x(), size_.height() - a.y())), Qt::AlignLeft | Qt::AlignTop, s, &used);
    // The rectangle actually drawn, padded by one pixel, is what counts as touched.
    touched(used.toAlignedRect().adjusted(-1, -1, 1, 1));
    ++drawCount_;
}

} // namespace kap
