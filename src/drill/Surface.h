#pragma once
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>

#include "core/Colour.h"
#include "core/Figure.h"

class QPainter;

namespace kap {

// The persistent drawing surface of a unit screen, addressed in the
// screen's drawing units. What is drawn stays until cleared. The same units
// cover the enlarged window in the 1024×768 layout.
//
// The surface is opaque: it holds the form's background colour wherever
// nothing is drawn, so painting the form is a copy of its pixels. Its pixels
// cover only the part of the form drawn on so far (grown as figures reach
// further); the rest is the background colour. What is drawn as kept (the
// rating bars) survives clear() unless a figure drawn since overlapped it;
// hasKept() tells whether it is still there.
class DrawingSurface {
public:
    // Horizontal and vertical size of one drawing unit in twips of the
    // 800×600 layout.
    static constexpr double kUnitX = 0.3429415;
    static constexpr double kUnitXNarrow = 0.3011111;
    static constexpr double kUnitY = 0.295579;

    DrawingSurface() = default;
    // factor: the layout factor; the window scale in force is taken too.
    DrawingSurface(QSize pixels, double unitXTwips, double factor);

    QPointF toPx(double x, double y) const;
    QPointF toUnits(QPointF px) const;
    double unitXTwips() const { return unitX_; }

    // Fills the whole surface with the form's colour; nothing drawn stays.
    void setBackground(Colour c);
    Colour background() const { return background_; }

    // Clears what was drawn since the last clear, and what was kept when
    // that overlaps it.
    void clear();
    void fillRect(double x1, double y1, double x2, double y2, Colour c);
    void line(double x1, double y1, double x2, double y2, Colour c, int width = 1, bool dotted = false);
    void point(double x, double y, Colour c);
    void text(double x, double y, const QString& s, double pt, Colour c, bool bold = false);
    // Every step of a figure, with one painter; `keep`: kept over clear().
    void draw(const Figure& f, bool keep = false);
    bool hasKept() const { return !kept_.isEmpty(); }

    // The whole form's pixels (for looking at; painting uses paint()).
    QImage image() const;
    // Paints the part `r` of the form (in its pixels) with p.
    void paint(QPainter& p, const QRect& r) const;
    // The part of the form the surface holds pixels for.
    QRect area() const { return area_; }
    QSize size() const { return size_; }
    // The pixels changed since the last call (drawn, or cleared).
    QRect takeDirty() {
        QRect r = dirty_;
        dirty_ = QRect();
        return r;
    }
    int drawCount() const { return drawCount_; }

private:
    QRect pixelBox(double x1, double y1, double x2, double y2) const;
    QRect lineBox(double x1, double y1, double x2, double y2, int width) const;
    QRect textBox(double x, double y, const QString& s, double pt, bool bold) const;
    QRect stepBox(const DrawStep& st) const;
    // Grows the pixels to cover r (within the form).
    void cover(const QRect& r);
    // A painter on the pixels, in the form's coordinates.
    void begin(QPainter& p);
    void fillRect(QPainter& p, double x1, double y1, double x2, double y2, Colour c, const QRect* next);
    void line(QPainter& p, double x1, double y1, double x2, double y2, Colour c, int width, bool dotted);
    void text(QPainter& p, double x, double y, const QString& s, double pt, Colour c, bool bold);
    void touched(const QRect& r) {
        dirty_ |= r;
        (keeping_ ? kept_ : drawn_) |= r;
    }
    QSize size_;  // the form's
    QImage image_; // the pixels of area_
    QRect area_;
    QRect dirty_; // changed since takeDirty()
    QRect drawn_; // everything drawn since the last clear, but the kept
    QRect kept_;  // everything drawn as kept and not cleared since
    bool keeping_ = false;
    Colour background_ = 0x00FFFFFF;
    double unitX_ = kUnitX;
    double factor_ = 1.0;
    int drawCount_ = 0;
};

} // namespace kap
