#pragma once
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QPainter;

namespace kap {
class KFocusFrame;
}

#include "drill/Layout.h"

namespace kap {

// The one rule for text on the screens: a line of text wider than the room
// its control gives it is painted in a smaller size of the control's font,
// so a caption, a grid cell or a button never shows a cut or wrapped text.
// A text of several lines ("\n") fits its widest line.
QFont fittedFont(const QFont& f, const QString& text, int room);
// The width of the widest line of a text in a font.
int textWidth(const QFont& f, const QString& text);
// Room either side between a text and the inside edge of its control.
constexpr int kTextMargin = 2;

// fittedFont of the last text, font and room a control painted: measured
// again only when one of them changed (a press repaints far more controls
// than it changes).
class FittedFont {
public:
    QFont operator()(const QFont& f, const QString& text, int room) const {
        if (!known_ || room != room_ || text != text_ || f != font_) {
            font_ = f;
            text_ = text;
            room_ = room;
            fitted_ = fittedFont(f, text, room);
            known_ = true;
        }
        return fitted_;
    }

private:
    mutable bool known_ = false;
    mutable QFont font_, fitted_;
    mutable QString text_;
    mutable int room_ = 0;
};

// A graphical command button: its back colour shows; it carries a picture
// or, without one, its caption.
class KButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit KButton(QWidget* parent = nullptr);
    void setPicture(const QPixmap& pm, const QString& meaning);
    const QPixmap& picture() const { return picture_; }
    QString meaning() const { return meaning_; }
    QSize sizeHint() const override { return size(); }
    // Where its caption is painted, and in which font (font(), or smaller).
    QRect captionRect() const;
    QFont shownFont() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override; // Enter presses it, as Space does

private:
    void paintFace(QPainter& p);
    QPixmap picture_;
    QPixmap scaled_; // picture_ at the size last painted
    QString meaning_;
    FittedFont fitted_;
};

// A filled rectangle or rounded rectangle drawn above the form's surface.
class KShape : public QWidget {
    Q_OBJECT
public:
    explicit KShape(bool rounded, QWidget* parent = nullptr);
    void setFillColour(Colour c);
    Colour fillColour() const { return fill_; }
    void setFillStyle(Fill f);
    void setBorder(std::optional<Colour> c, int width);
    std::optional<Colour> borderColour() const { return border_; }
    bool rounded() const { return rounded_; }
    // The outline it fills, in its own pixels (rounded corners a sixth of
    // its shorter side).
    QPainterPath outline() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool rounded_;
    Colour fill_ = 0xFFFFFF;
    Fill style_ = Fill::Solid;
    std::optional<Colour> border_;
    int borderWidth_ = 1;
};

// A picture box that reacts to clicks; without its picture it shows its
// meaning as a caption. Assistive technology sees a button named by its
// meaning, with a press action (drill/Accessible.h).
class KImage : public QLabel {
    Q_OBJECT
public:
    explicit KImage(QWidget* parent = nullptr);
    void setPicture(const QPixmap& pm, const QString& meaning);
    // What a click does (the accessible press action calls it too).
    void press() { Q_EMIT clicked(); }

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override; // Enter or Space presses it
    void paintEvent(QPaintEvent* e) override;
    // the keyboard's frame round it while it has the focus
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QPointer<KFocusFrame> frame_;
};

// A label whose text is painted smaller when it is wider than the label at
// its own font (a long entry in the answer box, a long grid caption stays
// whole); the label keeps its font, place and size. Every label and text box
// of a layout is one.
class KFitLabel : public QLabel {
    Q_OBJECT
public:
    explicit KFitLabel(QWidget* parent = nullptr);
    // The font the text is painted in now: font(), or a smaller size of it.
    QFont shownFont() const;
    // The width a line of the text may take.
    int textRoom() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    FittedFont fitted_;
};

// A container (the banner box) that reports pointer moves over it.
class KBox : public QWidget {
    Q_OBJECT
public:
    explicit KBox(QWidget* parent = nullptr);

Q_SIGNALS:
    void pointerMoved(QPoint pos);

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;

private:
    void coverChanged(bool shown);
};

} // namespace kap

namespace kap {

// A line control: a straight line between two points of the form, in its
// fore colour, drawn above the form's surface. Clicks pass through it.
class KLine : public QWidget {
    Q_OBJECT
public:
    explicit KLine(QWidget* parent = nullptr);
    // End points in the form's pixels, and the pen width in pixels.
    void setLine(QPoint from, QPoint to, int width);
    QPoint from() const { return from_; }
    QPoint to() const { return to_; }
    int lineWidth() const { return width_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPoint from_, to_;
    int width_ = 1;
};

// A label that reports clicks (the edge markers of a figure and the like).
class KClickLabel : public KFitLabel {
    Q_OBJECT
public:
    explicit KClickLabel(QWidget* parent = nullptr);

    // What a click does (a key presses it the same way).
    void press() { Q_EMIT clicked(); }

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// The keyboard's frame (orange, edged in black) drawn around a control that
// does not take the keyboard itself (a cell, square, face or edge); clicks
// pass through it.
class KFocusFrame : public QWidget {
    Q_OBJECT
public:
    explicit KFocusFrame(QWidget* parent);
    // Around w (a control of the same screen), or hidden for nullptr.
    void showAround(QWidget* w);
    QWidget* target() const { return target_; }
    // The frame of a control that draws none itself: around w while it has
    // the keyboard (made the first time, over the whole screen so no box it
    // lies in clips it, named objectName), hidden when it loses the
    // keyboard or is hidden.
    static void follow(QPointer<KFocusFrame>& frame, QWidget* w, bool focused, const char* objectName);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPointer<QWidget> target_;
};

// A number or name box that shows the keyboard's frame while it has it.
class KNumberBox : public QLineEdit {
    Q_OBJECT
public:
    explicit KNumberBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
};

// A choice among options (the question count) that shows the keyboard's
// frame while it has it.
class KOption : public QRadioButton {
    Q_OBJECT
public:
    explicit KOption(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QPointer<KFocusFrame> frame_;
};

// Controls in reading order, by their places in `screen`: rows from the
// top (a control whose middle lies within the first of a row joins it),
// each row from the left; the controls lying on a panel (a shape shown)
// are read together, in rows, where the panel stands among the rest.
QList<QWidget*> inReadingOrder(QList<QWidget*> controls, const QWidget* screen);

// Whether a control is not drawn although shown: it lies whole under a box
// with a back colour stacked above it (the cover over the digit keys, the
// banner over the score grid), at its own level or an ancestor's. Such a
// control never takes the keyboard and is not reported as showing.
bool isCovered(const QWidget* w);
// Whether a control is drawn now: shown within its window and not covered.
bool isDrawn(const QWidget* w);

// The control an arrow key leads to from `from`: of the candidates whose
// middle lies that way, the nearest within 45 degrees of the arrow's line,
// else the one nearest to that line (a step along it counts once, a step
// across it twice); -1 when none lies that way. Places are rectangles in
// one widget's coordinates; `from` is an index into them.
int nearestInDirection(const QList<QRect>& places, int from, Qt::Key arrow);

// Paints the keyboard's frame inside a control's rectangle.
void paintFocusFrame(QPainter& p, const QRect& r);

// Presses a control the way a click does: a button, a clickable label or a
// clickable picture. False when it is none of them.
bool pressControl(QWidget* w);

} // namespace kap
