#include "drill/Widgets.h"

#include "drill/Accessible.h"

#include <QAccessible>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <vector>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kap {

int textWidth(const QFont& f, const QString& text) {
    const QFontMetrics fm(f);
    int wide = 0;
    for (const QString& line : text.split('\n')) wide = std::max(wide, fm.horizontalAdvance(line));
    return wide;
}

QFont fittedFont(const QFont& font, const QString& text, int room) {
    QFont f = font;
    if (text.isEmpty() || room <= 0) return f;
    const int wide = textWidth(f, text);
    if (wide <= room) return f;
    int px = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
    px = std::max(1, px * room / wide);
    for (;;) {
        f.setPixelSize(px);
        if (px == 1 || textWidth(f, text) <= room) return f;
        --px;
    }
}

KButton::KButton(QWidget* parent) : QAbstractButton(parent) {
    installAccessibleControls();
    setFocusPolicy(Qt::NoFocus);
    // it fills all of itself: nothing under it needs painting with it
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void KButton::setPicture(const QPixmap& pm, const QString& meaning) {
    picture_ = pm;
    scaled_ = QPixmap();
    meaning_ = meaning;
    if (!meaning.isEmpty()) {
        setAccessibleName(meaning);
        if (pm.isNull()) setText(meaning); // a missing picture still says what the button does
    }
    update();
}

// A picture at a size (device-independent pixels) for a device pixel ratio,
// smoothly scaled once per process: every screen's keys and buttons share
// the same few pictures at the same few sizes.
static QPixmap scaledPicture(const QPixmap& pm, QSize size, double dpr) {
    static QHash<QPair<qint64, QPair<int, int>>, QPixmap> cache;
    const QSize device = (QSizeF(size) * dpr).toSize();
    const auto key = qMakePair(pm.cacheKey(), qMakePair(device.width(), device.height()));
    auto it = cache.find(key);
    if (it == cache.end()) {
        QPixmap s = pm.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        s.setDevicePixelRatio(dpr);
        it = cache.insert(key, s);
    }
    return it.value();
}

void KButton::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && isEnabled()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

// The frame that shows which control the keyboard is on: an orange ring
// between a black one next to the control's edge and a white one, each two
// pixels wide. Against any one colour the black or the white ring stands out at
// 4.5:1 or more, so the frame is seen on every control whatever its colour.
constexpr QRgb kFocusFrame = qRgb(255, 128, 0);
constexpr QRgb kFocusFrameEdge = qRgb(0, 0, 0);
constexpr QRgb kFocusFrameInside = qRgb(255, 255, 255);
constexpr int kFocusRing = 2;
constexpr int kFocusFrameWidth = 3 * kFocusRing;

namespace {
// A ring `width` pixels wide along the inside of r.
void fillRing(QPainter& p, const QRect& r, int width, const QColor& c) {
    if (r.width() <= 2 * width || r.height() <= 2 * width) {
        p.fillRect(r, c);
        return;
    }
    p.fillRect(QRect(r.left(), r.top(), r.width(), width), c);
    p.fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), c);
    p.fillRect(QRect(r.left(), r.top() + width, width, r.height() - 2 * width), c);
    p.fillRect(QRect(r.right() - width + 1, r.top() + width, width, r.height() - 2 * width), c);
}

// The three rings along the inside of r (inset by `inset`): the black one
// next to the control's edge, outside (a frame inside the control) or
// inside (a frame round it).
void paintRings(QPainter& p, const QRect& r, int inset, bool round = false) {
    p.save();
    p.setOpacity(1);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect outer = r.adjusted(inset, inset, -inset, -inset);
    const int k = kFocusRing;
    const QRgb first = round ? kFocusFrameInside : kFocusFrameEdge, last = round ? kFocusFrameEdge : kFocusFrameInside;
    fillRing(p, outer, k, QColor(first));
    fillRing(p, outer.adjusted(k, k, -k, -k), k, QColor(kFocusFrame));
    fillRing(p, outer.adjusted(2 * k, 2 * k, -2 * k, -2 * k), k, QColor(last));
    p.restore();
}
} // namespace

void paintFocusFrame(QPainter& p, const QRect& r) {
    // inside the control's own black outline
    paintRings(p, r, 1);
}

void KButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintFace(p);
    if (hasFocus()) paintFocusFrame(p, rect());
}

QRect KButton::captionRect() const {
    // inside the bevel, a margin either side
    return rect().adjusted(2 + kTextMargin, 2, -2 - kTextMargin, -2);
}

QFont KButton::shownFont() const { return fitted_(font(), text(), captionRect().width()); }

void KButton::paintFace(QPainter& p) {
    QRect r = rect();
    QColor bg = property("kapBack").isValid() ? toQColor(property("kapBack").toUInt())
                                               : palette().color(QPalette::Button);
    p.fillRect(r, bg);
    const bool down = isDown();
    // bevel
    QColor light = bg.lighter(150), dark = bg.darker(170);
    p.setPen(down ? dark : light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(down ? light : dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(QColor(0, 0, 0));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    QRect inner = r.adjusted(2, 2, -2, -2);
    QRect caption = captionRect();
    if (down) {
        inner.translate(1, 1);
        caption.translate(1, 1);
    }
    if (!picture_.isNull()) {
        // drawn at the window's device pixels, not enlarged from its own size
        const double dpr = devicePixelRatioF();
        QSize s = picture_.deviceIndependentSize().toSize().scaled(inner.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(0, 0), s);
        target.moveCenter(inner.center());
        if (scaled_.isNull() || scaled_.devicePixelRatio() != dpr ||
            scaled_.deviceIndependentSize().toSize() != s)
            scaled_ = scaledPicture(picture_, s, dpr);
        if (!isEnabled()) p.setOpacity(0.4);
        p.drawPixmap(target.topLeft(), scaled_);
        return;
    }
    QColor fg = property("kapFore").isValid() ? toQColor(property("kapFore").toUInt()) : QColor(0, 0, 0);
    if (!isEnabled()) fg = QColor(128, 128, 128);
    p.setPen(fg);
    p.setFont(shownFont());
    p.drawText(caption, Qt::AlignCenter, text());
}

KShape::KShape(bool rounded, QWidget* parent) : QWidget(parent), rounded_(rounded) {
    installAccessibleControls();
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void KShape::setFillColour(Colour c) {
    fill_ = c;
    update();
}
void KShape::setFillStyle(Fill f) {
    style_ = f;
    update();
}
void KShape::setBorder(std::optional<Colour> c, int width) {
    border_ = c;
    borderWidth_ = width;
    update();
}

QPainterPath KShape::outline() const {
    const int bw = border_ ? borderWidth_ : 0;
    const QRectF r = QRectF(rect()).adjusted(bw / 2.0, bw / 2.0, -bw / 2.0, -bw / 2.0);
    QPainterPath path;
    if (rounded_) {
        const double rad = std::min(r.width(), r.height()) / 6.0;
        path.addRoundedRect(r, rad, rad);
    } else {
        path.addRect(r);
    }
    return path;
}

void KShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, rounded_);
    const int bw = border_ ? borderWidth_ : 0;
    const QPainterPath path = outline();
    const QColor c = toQColor(fill_);
    switch (style_) {
    case Fill::Solid: p.fillPath(path, c); break;
    case Fill::Hatch:
        p.fillPath(path, QColor(192, 192, 192));
        p.fillPath(path, QBrush(c, Qt::BDiagPattern));
        break;
    case Fill::Stripes:
        p.fillPath(path, c.lighter(115));
        p.fillPath(path, QBrush(c.darker(115), Qt::BDiagPattern));
        break;
    case Fill::None: break;
    }
    if (border_) {
        QPen pen(toQColor(*border_));
        pen.setWidth(bw);
        p.setPen(pen);
        p.drawPath(path);
    }
}

KImage::KImage(QWidget* parent) : QLabel(parent) {
    installAccessibleControls();
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
}

void KImage::setPicture(const QPixmap& pm, const QString& meaning) {
    setAccessibleName(meaning);
    if (pm.isNull()) {
        setText(meaning);
        setFrameShape(QFrame::Box);
    } else {
        const double dpr = devicePixelRatioF();
        QPixmap shown = pm.scaled((QSizeF(size()) * dpr).toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        shown.setDevicePixelRatio(dpr);
        setPixmap(shown);
    }
}

void KImage::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) press();
}

void KImage::keyPressEvent(QKeyEvent* e) {
    const int k = e->key();
    if ((k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) && !e->isAutoRepeat() && isEnabled()) {
        press();
        return;
    }
    QLabel::keyPressEvent(e);
}

void KImage::paintEvent(QPaintEvent* e) { QLabel::paintEvent(e); }

// The frame goes round the picture, over what lies around it, rather than
// over the picture's own edge.
void KImage::focusInEvent(QFocusEvent* e) {
    QLabel::focusInEvent(e);
    KFocusFrame::follow(frame_, this, true, "kapPictureFrame");
}

void KImage::focusOutEvent(QFocusEvent* e) {
    QLabel::focusOutEvent(e);
    KFocusFrame::follow(frame_, this, false, "kapPictureFrame");
}

void KImage::hideEvent(QHideEvent* e) {
    QLabel::hideEvent(e);
    KFocusFrame::follow(frame_, this, false, "kapPictureFrame");
}

namespace {

// Places in rows from the top (a place whose middle lies within the first
// of a row joins it), each row from the left: the order of their indexes.
std::vector<int> rowsOrder(const std::vector<QRect>& places) {
    std::vector<int> byTop(places.size());
    for (size_t i = 0; i < places.size(); ++i) byTop[i] = int(i);
    std::stable_sort(byTop.begin(), byTop.end(), [&](int a, int b) { return places[a].top() < places[b].top(); });
    std::vector<int> out;
    size_t rowStart = 0;
    while (rowStart < byTop.size()) {
        const QRect first = places[byTop[rowStart]];
        size_t rowEnd = rowStart + 1;
        while (rowEnd < byTop.size() && places[byTop[rowEnd]].center().y() <= first.bottom()) ++rowEnd;
        std::vector<int> row(byTop.begin() + qsizetype(rowStart), byTop.begin() + qsizetype(rowEnd));
        std::stable_sort(row.begin(), row.end(), [&](int a, int b) { return places[a].left() < places[b].left(); });
        out.insert(out.end(), row.begin(), row.end());
        rowStart = rowEnd;
    }
    return out;
}

} // namespace

QList<QWidget*> inReadingOrder(QList<QWidget*> controls, const QWidget* screen) {
    auto place = [screen](const QWidget* w) { return QRect(w->mapTo(screen, QPoint(0, 0)), w->size()); };
    // the panels shown: what lies on one is read together, where the panel stands
    QList<QRect> panels;
    for (const KShape* sh : screen->findChildren<KShape*>())
        if (sh->isVisibleTo(screen)) panels << place(sh);
    // each control's block: the smallest panel it lies on, or itself alone
    std::vector<QRect> blocks;
    std::vector<int> blockOf;
    for (const QWidget* w : controls) {
        const QRect r = place(w);
        QRect block = r;
        qint64 area = -1;
        for (const QRect& p : panels)
            if (p.contains(r) && (area < 0 || qint64(p.width()) * p.height() < area)) {
                block = p;
                area = qint64(p.width()) * p.height();
            }
        const auto at = std::find(blocks.begin(), blocks.end(), block);
        blockOf.push_back(int(at - blocks.begin()));
        if (at == blocks.end()) blocks.push_back(block);
    }
    QList<QWidget*> out;
    for (int b : rowsOrder(blocks)) {
        std::vector<QRect> places;
        std::vector<QWidget*> inBlock;
        for (qsizetype i = 0; i < controls.size(); ++i)
            if (blockOf[size_t(i)] == b) {
                inBlock.push_back(controls[i]);
                places.push_back(place(controls[i]));
            }
        for (int i : rowsOrder(places)) out << inBlock[size_t(i)];
    }
    return out;
}

KFitLabel::KFitLabel(QWidget* parent) : QLabel(parent) { installAccessibleControls(); }

int KFitLabel::textRoom() const {
    // a little room either side, as a label's text never touches its frame
    return contentsRect().width() - 2 * std::max(margin(), kTextMargin);
}

QFont KFitLabel::shownFont() const { return fitted_(font(), text(), textRoom()); }

void KFitLabel::paintEvent(QPaintEvent* e) {
    if (wordWrap() || textFormat() != Qt::PlainText || !pixmap().isNull()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    p.setFont(shownFont());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    // a boxed text keeps clear of its frame at either side
    const int side = frameWidth() > 0 ? std::max(margin(), kTextMargin) : margin();
    p.drawText(contentsRect().adjusted(side, margin(), -side, -margin()), int(alignment()), text());
}

KBox::KBox(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

void KBox::mouseMoveEvent(QMouseEvent* e) { Q_EMIT pointerMoved(e->position().toPoint()); }

void KBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (property("kapBack").isValid()) p.fillRect(rect(), toQColor(property("kapBack").toUInt()));
}

bool KBox::event(QEvent* e) {
    // with its back colour it covers what lies under it (the banner over the
    // score grid, the cover over the keys): that need not be painted
    if (e->type() == QEvent::DynamicPropertyChange)
        setAttribute(Qt::WA_OpaquePaintEvent, property("kapBack").isValid());
    if ((e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent) && property("kapBack").isValid())
        coverChanged(e->type() == QEvent::ShowToParent);
    return QWidget::event(e);
}

namespace {
bool coveringBox(const QWidget* w) { return qobject_cast<const KBox*>(w) && w->property("kapBack").isValid(); }
} // namespace

void KBox::coverChanged(bool shown) {
    QWidget* parent = parentWidget();
    if (!parent) return;
    // what lies under it is drawn now, or no longer: assistive technology
    // hears of it, and the keyboard leaves a control that went under it
    const QObjectList& siblings = parent->children();
    const qsizetype self = siblings.indexOf(this);
    for (qsizetype i = 0; i < self; ++i) {
        auto* w = qobject_cast<QWidget*>(siblings[i]);
        if (!w || w->isHidden() || !geometry().contains(w->geometry())) continue;
        QList<QWidget*> under{w};
        under += w->findChildren<QWidget*>();
        for (QWidget* u : under) {
            QAccessible::State changed;
            changed.invisible = true;
            announceState(u, changed);
        }
    }
    if (!shown) return;
    QWidget* win = window();
    if (QWidget* f = win->focusWidget(); f && f != win && isCovered(f)) {
        if (win->focusPolicy() != Qt::NoFocus) win->setFocus(Qt::OtherFocusReason);
        else f->clearFocus();
    }
}

bool isCovered(const QWidget* w) {
    for (const QWidget* c = w; c && !c->isWindow() && c->parentWidget(); c = c->parentWidget()) {
        const QWidget* parent = c->parentWidget();
        const QRect place(w->mapTo(parent, QPoint(0, 0)), w->size());
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(c)) + 1; i < siblings.size(); ++i) {
            auto* o = qobject_cast<const QWidget*>(siblings[i]);
            if (o && !o->isHidden() && coveringBox(o) && o->geometry().contains(place)) return true;
        }
    }
    return false;
}

int nearestInDirection(const QList<QRect>& places, int from, Qt::Key arrow) {
    if (from < 0 || from >= places.size()) return -1;
    const QPointF c = QRectF(places[from]).center();
    int best = -1, bestCone = -1;
    double score = 0, cone = 0;
    for (int i = 0; i < places.size(); ++i) {
        if (i == from) continue;
        const QPointF d = QRectF(places[i]).center() - c;
        double along = 0, across = 0;
        switch (arrow) {
        case Qt::Key_Right: along = d.x(); across = d.y(); break;
        case Qt::Key_Left: along = -d.x(); across = d.y(); break;
        case Qt::Key_Down: along = d.y(); across = d.x(); break;
        case Qt::Key_Up: along = -d.y(); across = d.x(); break;
        default: return -1;
        }
        if (along < 0.5) continue; // not that way
        across = std::abs(across);
        if (across <= along) {
            const double dist = along * along + across * across;
            if (bestCone < 0 || dist < cone) {
                bestCone = i;
                cone = dist;
            }
        }
        const double sc = along + 2 * across;
        if (best < 0 || sc < score) {
            best = i;
            score = sc;
        }
    }
    return bestCone >= 0 ? bestCone : best;
}

bool isDrawn(const QWidget* w) { return w && w->isVisibleTo(w->window()) && !isCovered(w); }

} // namespace kap

namespace kap {

KLine::KLine(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void KLine::setLine(QPoint from, QPoint to, int width) {
    from_ = from;
    to_ = to;
    width_ = std::max(1, width);
    const int m = width_;
    setGeometry(QRect(from, to).normalized().adjusted(-m, -m, m, m));
    update();
}

void KLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QPen pen(toQColor(foreColour(this)));
    pen.setWidth(width_);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(from_ - pos(), to_ - pos());
}

KClickLabel::KClickLabel(QWidget* parent) : KFitLabel(parent) {}

void KClickLabel::mouseReleaseEvent(QMouseEvent* e) {
    KFitLabel::mouseReleaseEvent(e);
    if (rect().contains(e->position().toPoint())) Q_EMIT clicked();
}

} // namespace kap

namespace kap {

KFocusFrame::KFocusFrame(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName("kapFocusFrame");
    markDecoration(this);
    hide();
}

void KFocusFrame::follow(QPointer<KFocusFrame>& frame, QWidget* w, bool focused, const char* objectName) {
    if (!focused) {
        if (frame) frame->showAround(nullptr);
        return;
    }
    if (!w->parentWidget()) return;
    if (!frame) {
        frame = new KFocusFrame(w->window());
        frame->setObjectName(objectName);
    }
    frame->showAround(w);
}

void KFocusFrame::showAround(QWidget* w) {
    target_ = w;
    if (!w) {
        hide();
        return;
    }
    const int m = kFocusFrameWidth;
    // within the screen: at its edge the frame comes inside the control
    setGeometry(QRect(w->mapTo(parentWidget(), QPoint(0, 0)), w->size()).adjusted(-m, -m, m, m) &
                parentWidget()->rect());
    show();
    raise();
    update();
}

void KFocusFrame::paintEvent(QPaintEvent*) {
    // round the control, the black ring next to it
    QPainter p(this);
    const QRect inner = target_ ? QRect(target_->mapTo(parentWidget(), QPoint(0, 0)) - pos(), target_->size()) : QRect();
    const QRect full = inner.adjusted(-kFocusFrameWidth, -kFocusFrameWidth, kFocusFrameWidth, kFocusFrameWidth);
    // at the screen's edge the frame comes inside the control there
    paintRings(p, rect().contains(full) ? full : rect(), 0, true);
}

KNumberBox::KNumberBox(QWidget* parent) : QLineEdit(parent) {
    // the text keeps clear of the keyboard's frame
    setTextMargins(kFocusFrameWidth + 1, 0, kFocusFrameWidth + 1, 0);
}

void KNumberBox::paintEvent(QPaintEvent* e) {
    QLineEdit::paintEvent(e);
    if (!hasFocus()) return;
    QPainter p(this);
    paintRings(p, rect(), 1); // inside its own edge
}

KOption::KOption(QWidget* parent) : QRadioButton(parent) {}

// It is only as high as its text: the frame goes round it.
void KOption::focusInEvent(QFocusEvent* e) {
    QRadioButton::focusInEvent(e);
    KFocusFrame::follow(frame_, this, true, "kapOptionFrame");
}

void KOption::focusOutEvent(QFocusEvent* e) {
    QRadioButton::focusOutEvent(e);
    KFocusFrame::follow(frame_, this, false, "kapOptionFrame");
}

void KOption::hideEvent(QHideEvent* e) {
    QRadioButton::hideEvent(e);
    KFocusFrame::follow(frame_, this, false, "kapOptionFrame");
}

bool pressControl(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->click();
        return true;
    }
    if (auto* l = qobject_cast<KClickLabel*>(w)) {
        l->press();
        return true;
    }
    if (auto* im = qobject_cast<KImage*>(w)) {
        im->press();
        return true;
    }
    return false;
}

} // namespace kap
