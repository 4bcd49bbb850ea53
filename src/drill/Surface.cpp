#include "drill/Surface.h"

#include <QFont>
#include <QPainter>
#include <cmath>
#include <optional>

#include "drill/Layout.h"

namespace kap {

DrawingSurface::DrawingSurface(QSize pixels, double unitXTwips, double factor)
    : image_(pixels, QImage::Format_RGB32), unitX_(unitXTwips), factor_(factor * windowScale()) {
    setBackground(background_);
}

void DrawingSurface::setBackground(Colour c) {
    background_ = c;
    image_.fill(toQColor(c));
    dirty_ = image_.rect();
    drawn_ = kept_ = QRect();
    ++drawCount_;
}

QPointF DrawingSurface::toPx(double x, double y) const {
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
        QPainter p(&image_);
        p.fillRect(r, toQColor(background_));
        dirty_ |= r;
        drawn_ = QRect();
    }
    ++drawCount_;
}

void DrawingSurface::fillRect(double x1, double y1, double x2, double y2, Colour c) {
    QPainter p(&image_);
    fillRect(p, x1, y1, x2, y2, c, nullptr);
}

void DrawingSurface::line(double x1, double y1, double x2, double y2, Colour c, int width, bool dotted) {
    QPainter p(&image_);
    line(p, x1, y1, x2, y2, c, width, dotted);
}

void DrawingSurface::text(double x, double y, const QString& s, double pt, Colour c, bool bold) {
    QPainter p(&image_);
    text(p, x, y, s, pt, c, bold);
}

void DrawingSurface::draw(const Figure& f, bool keep) {
    if (f.steps.empty()) return;
    keeping_ = keep;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{keeping_};
    QPainter p(&image_);
    for (size_t i = 0; i < f.steps.size(); ++i) {
        const DrawStep& st = f.steps[i];
        switch (st.kind) {
        case DrawStep::Kind::Fill: {
            // an opaque box drawn next over this one hides part of it
            std::optional<QRect> next;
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
            if (image_.rect().intersects(r)) {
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

void DrawingSurface::line(QPainter& p, double x1, double y1, double x2, double y2, Colour c, int width, bool dotted) {
    QPen pen(toQColor(c));
    pen.setWidthF(std::max(1.0, width * factor_));
    if (dotted) pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.drawLine(toPx(x1, y1), toPx(x2, y2));
    const int m = int(std::ceil(pen.widthF())) + 1;
    touched(QRectF(toPx(x1, y1), toPx(x2, y2)).normalized().toAlignedRect().adjusted(-m, -m, m, m));
    ++drawCount_;
}

void DrawingSurface::point(double x, double y, Colour c) {
    QPointF a = toPx(x, y);
    int px = int(a.x()), py = int(a.y());
    if (image_.rect().contains(px, py)) {
        image_.setPixelColor(px, py, toQColor(c));
        touched(QRect(px, py, 1, 1));
    }
    ++drawCount_;
}

void DrawingSurface::text(QPainter& p, double x, double y, const QString& s, double pt, Colour c, bool bold) {
    QFont f(kGothic);
    f.setPixelSize(std::max(1, int(std::lround(pt * factor_ * 96.0 / 72.0))));
    f.setBold(bold);
    p.setFont(f);
    p.setPen(toQColor(c));
    QPointF a = toPx(x, y);
    QRectF used;
    p.drawText(QRectF(a, QSizeF(image_.width() - a.x(), image_.height() - a.y())), Qt::AlignLeft | Qt::AlignTop, s, &used);
    touched(used.toAlignedRect().adjusted(-1, -1, 1, 1));
    ++drawCount_;
}

} // namespace kap
