/*
 * Turns a LayoutTable of control specs, in twips and points, into live widgets, and gives the rest
 * of the program uniform access to their text, colours and font size. LayoutBuilder::build creates
 * each widget in table order, scales its rectangle and font by the layout factor and the
 * process-wide window scale, applies colours, pictures and text, and registers the widget in
 * Controls by name. The colour and font setters also store their value in the widget properties
 * kapBack, kapFore and kapFontPt, which the getters read first. Pictures are loaded through a
 * process-wide cache keyed by path.
 */
#include "drill/Layout.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>

#include "drill/Accessible.h"
#include "drill/Widgets.h"

namespace kap {

void registerFontSubstitutions() {
    // These faces stand in when the named Gothic faces are not installed, and each list is tried
    // in order.
    QFont::insertSubstitutions(kGothic, {"IPAGothic", "IPAexGothic", "Noto Sans CJK JP"});
    QFont::insertSubstitutions(kPGothic, {"IPAPGothic", "IPAexGothic", "Noto Sans CJK JP"});
}

QColor toQColor(Colour c) { return QColor(red(c), green(c), blue(c)); }
// Only the red, green and blue channels cross over; a QColor's alpha is dropped.
Colour fromQColor(const QColor& c) { return rgb(c.red(), c.green(), c.blue()); }

ControlSpec makeControl(const QString& name, CtlKind kind, int left, int top, int width, int height) {
    ControlSpec s;
    s.name = name;
    s.kind = kind;
    s.left = left;
    s.top = top;
    s.width = width;
    s.height = height;
    return s;
}

namespace {
double gWindowScale = 1.0;
} // namespace

// Only a shrink is kept: 0.8 stays, while 0, negative values, 1 and anything larger all give 1.0.
void setWindowScale(double scale) { gWindowScale = scale > 0 && scale < 1 ? scale : 1.0; }
double windowScale() { return gWindowScale; }

int twipsToPx(double twips, double factor) {
    // Every pixel size goes through the window scale as well as the given factor, and is rounded
    // to the nearest pixel.
    return int(std::lround(twips * factor * gWindowScale / kTwipsPerPixel));
}
int pointsToPx(double pt, double factor) {
    // 96/72 converts points to pixels at 96 per inch: at factor 1 and scale 1, 12 pt is 16 px and
    // 10.5 pt is 14 px. The result is never below 1 px.
    return std::max(1, int(std::lround(pt * factor * gWindowScale * 96.0 / 72.0)));
}

QWidget* Controls::operator[](const QString& name) const {
    // An unknown name gives nullptr. build relies on this to fall back to the form as parent.
    auto it = map_.find(name);
    return it == map_.end() ? nullptr : it.value().data();
}

QPixmap loadPicture(const QString& dir, const QString& file) {
    // Without a QApplication the ratio is 1.0, so the plain picture is loaded.
    return loadPictureFor(dir, file, qApp ? qApp->devicePixelRatio() : 1.0);
}

QPixmap loadPictureFor(const QString& dir, const QString& file, double devicePixelRatio) {
    // The cache lives for the whole process and also keeps failed loads as null pixmaps, so a file
    // added after its first request is not seen. Requests at a ratio above 1 are kept apart by the
    // "@2x" key suffix.
    static QHash<QString, QPixmap> cache;
    const bool twice = devicePixelRatio > 1.0;
    const QString path = dir + "/" + file;
    const QString key = twice ? path + "@2x" : path;
    auto it = cache.find(key);
    if (it != cache.end()) return it.value();
    QPixmap pm;
    if (QFile::exists(path)) pm.load(path);
    // On a high-density screen, a GIF is replaced by "<name>@2x.png" beside it only when that PNG
    // is exactly twice the GIF's size and its kPictureSourceKey text equals the SHA-256 hex of the
    // GIF's bytes. A PNG made from different GIF bytes is therefore ignored. Setting a ratio of
    // 2.0 keeps the GIF's logical size.
    if (twice && !pm.isNull() && file.endsWith(".gif", Qt::CaseInsensitive)) {
        QFile gif(path);
        QImage big(path.chopped(4) + "@2x.png", "PNG");
        if (!big.isNull() && big.size() == pm.size() * 2 && gif.open(QIODevice::ReadOnly) &&
            big.text(kPictureSourceKey) ==
                QString::fromLatin1(QCryptographicHash::hash(gif.readAll(), QCryptographicHash::Sha256).toHex())) {
            pm = QPixmap::fromImage(big);
            pm.setDevicePixelRatio(2.0);
        }
    }
    cache.insert(key, pm);
    return pm;
}

void setControlText(QWidget* w, const QString& text) {
    if (!w) return;
    // KButton is tested first. Its accessible name is its picture's meaning when it has both a
    // picture and a meaning, and otherwise its text.
    if (auto* b = qobject_cast<KButton*>(w)) {
        b->setText(text);
        // an answer cell still empty is read as a blank
        const QString read = text.trimmed().isEmpty() ? QStringLiteral("空欄") : text;
        b->setAccessibleName(b->picture().isNull() || b->meaning().isEmpty() ? read : b->meaning());
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        // An unchanged label returns early, which avoids a repaint.
        if (l->text() == text && l->accessibleName() == text) return; // nothing to repaint
        l->setText(text);
        l->setAccessibleName(text);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // Line edits get their text but no accessible name.
        e->setText(text);
    } else if (auto* a = qobject_cast<QAbstractButton*>(w)) {
        a->setText(text);
        a->setAccessibleName(text);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        g->setTitle(text);
        g->setAccessibleName(text);
    }
}

QString controlText(QWidget* w) {
    // Widget types not listed here give an empty string.
    if (!w) return {};
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* a = qobject_cast<QAbstractButton*>(w)) return a->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    return {};
}

void setBackColour(QWidget* w, Colour c) {
    if (!w) return;
    // The property is set for every widget, so backColour returns it even for KButton and KBox,
    // which are only asked to repaint here. Shapes take the colour as their fill. Any other widget
    // gets it in its Window, Base and Button roles, with background auto-fill on.
    w->setProperty("kapBack", uint(c));
    if (auto* s = qobject_cast<KShape*>(w)) {
        s->setFillColour(c);
        return;
    }
    if (qobject_cast<KButton*>(w) || qobject_cast<KBox*>(w)) {
        w->update();
        return;
    }
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, toQColor(c));
    pal.setColor(QPalette::Base, toQColor(c));
    pal.setColor(QPalette::Button, toQColor(c));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

Colour backColour(QWidget* w) {
    // The shape's fill comes first, then the stored property, then the palette's Window role; a
    // null widget gives 0.
    if (!w) return 0;
    if (auto* s = qobject_cast<KShape*>(w)) return s->fillColour();
    if (w->property("kapBack").isValid()) return w->property("kapBack").toUInt();
    return fromQColor(w->palette().color(QPalette::Window));
}

void setForeColour(QWidget* w, Colour c) {
    if (!w) return;
    w->setProperty("kapFore", uint(c));
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, toQColor(c));
    pal.setColor(QPalette::Text, toQColor(c));
    pal.setColor(QPalette::ButtonText, toQColor(c));
    w->setPalette(pal);
    w->update();
}

Colour foreColour(QWidget* w) {
    if (!w) return 0;
    if (w->property("kapFore").isValid()) return w->property("kapFore").toUInt();
    return fromQColor(w->palette().color(QPalette::WindowText));
}

void setFontPoints(QWidget* w, double pt) {
    if (!w) return;
    QFont f = w->font();
    // The pixel size comes from the points at factor 1, so the layout factor is not applied here
    // and only the window scale is. The points are stored as given, for fontPoints.
    f.setPixelSize(pointsToPx(pt, 1.0));
    w->setFont(f);
    w->setProperty("kapFontPt", pt);
    w->update();
}

// Gives 0 for a null widget or for one whose kapFontPt was never set.
double fontPoints(QWidget* w) { return w ? w->property("kapFontPt").toDouble() : 0; }

LayoutBuilder::LayoutBuilder(QWidget* form, double factor, const QString& pictureDir)
    : form_(form), factor_(factor), pictureDir_(pictureDir) {}

QRect LayoutBuilder::pixelRect(const ControlSpec& s) const {
    // Fixed ignores the factor. LeftTimes128 and HeightTimes130 swap the factor for 1.28 or 1.3 in
    // that one dimension, but only when the factor is not 1. For example, at factor 1.2 a left of
    // 7080 under LeftTimes128 becomes 9062.4 twips before conversion.
    double f = s.scale == ScaleRule::Fixed ? 1.0 : factor_;
    double left = s.left * (s.scale == ScaleRule::LeftTimes128 && factor_ != 1.0 ? 1.28 : f);
    double height = s.height * (s.scale == ScaleRule::HeightTimes130 && factor_ != 1.0 ? 1.3 : f);
    return QRect(twipsToPx(left, 1.0), twipsToPx(s.top * f, 1.0), twipsToPx(s.width * f, 1.0),
                 twipsToPx(height, 1.0));
}

int LayoutBuilder::fontPx(const ControlSpec& s) const {
    // Fonts grow with the factor under Normal, LeftTimes128 and HeightTimes130. PlaceOnly moves
    // the control but keeps its font at factor 1, and so does Fixed.
    double f = (s.scale == ScaleRule::Normal || s.scale == ScaleRule::LeftTimes128 ||
                s.scale == ScaleRule::HeightTimes130)
                   ? factor_
                   : 1.0;
    return pointsToPx(s.fontPt, f);
}

Controls LayoutBuilder::build(const LayoutTable& table) {
    Controls c;
    for (const ControlSpec& s : table) {
        QWidget* parent = form_;
        // A parent must already be built by an earlier row; otherwise the control goes on the
        // form.
        if (!s.parent.isEmpty() && c[s.parent]) parent = c[s.parent];
        QWidget* w = nullptr;
        switch (s.kind) {
        case CtlKind::Label:
        case CtlKind::TextBox: {
            // a text wider than its label is painted smaller (KFitLabel)
            auto* l = new KFitLabel(parent);
            l->setAlignment(s.align);
            l->setWordWrap(s.wrap);
            if (s.border) {
                l->setFrameShape(QFrame::Box);
                l->setLineWidth(1);
            }
            // Plain text, so a caption is never read as rich text.
            l->setTextFormat(Qt::PlainText);
            w = l;
            break;
        }
        case CtlKind::Button: {
            auto* b = new KButton(parent);
            w = b;
            break;
        }
        case CtlKind::Image: w = new KImage(parent); break;
        case CtlKind::Shape:
        case CtlKind::RoundShape: {
            auto* sh = new KShape(s.kind == CtlKind::RoundShape, parent);
            sh->setFillStyle(s.fill);
            sh->setBorder(s.borderColour, s.borderWidth);
            w = sh;
            break;
        }
        case CtlKind::Box: w = new KBox(parent); break;
        case CtlKind::Frame: w = new QGroupBox(parent); break;
        case CtlKind::Option: w = new KOption(parent); break;
        case CtlKind::NumberBox: w = new KNumberBox(parent); break;
        case CtlKind::Line: w = new KLine(parent); break;
        case CtlKind::ClickLabel: {
            auto* l = new KClickLabel(parent);
            l->setAlignment(s.align);
            l->setTextFormat(Qt::PlainText);
            if (s.border) l->setFrameShape(QFrame::Box);
            w = l;
            break;
        }
        }
        w->setObjectName(s.name);
        if (s.seeThrough) w->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (s.decoration) markDecoration(w);
        // A line is placed by its two end points, (left, top) and (x2, y2), scaled alike and
        // passed with borderWidth. Every other kind takes pixelRect.
        if (auto* ln = qobject_cast<KLine*>(w)) {
            const double f = s.scale == ScaleRule::Fixed ? 1.0 : factor_;
            ln->setLine(QPoint(twipsToPx(s.left * f, 1.0), twipsToPx(s.top * f, 1.0)),
                        QPoint(twipsToPx(s.x2 * f, 1.0), twipsToPx(s.y2 * f, 1.0)), s.borderWidth);
        } else {
            w->setGeometry(pixelRect(s));
        }
        QFont f(s.family);
        f.setPixelSize(fontPx(s));
        f.setBold(s.bold);
        // The program's own texts and numbers: every character of them is in
        // the Gothic faces (a test checks), so no other face is looked up for
        // missing ones (a search through every installed font per size).
        // What a pupil types may be anything: there the usual lookup stays.
        if (!qobject_cast<QLineEdit*>(w)) f.setStyleStrategy(QFont::NoFontMerging);
        w->setFont(f);
        double fontFactor = (s.scale == ScaleRule::PlaceOnly || s.scale == ScaleRule::Fixed) ? 1.0 : factor_;
        // The stored size includes the factor wherever the spec scales its font, so fontPoints
        // reports the size as built.
        w->setProperty("kapFontPt", s.fontPt * fontFactor);
        if (s.back) setBackColour(w, *s.back);
        if (s.fore) setForeColour(w, *s.fore);
        if (auto* b = qobject_cast<KButton*>(w)) {
            // A button whose picture loads is named by its meaning, or by its text when there is
            // no meaning. When the picture is missing or fails to load, the text shows and names
            // the button through setControlText.
            if (!s.picture.isEmpty())
                b->setPicture(loadPicture(pictureDir_, s.picture), s.meaning.isEmpty() ? s.text : s.meaning);
            if (b->picture().isNull() || s.picture.isEmpty()) setControlText(b, s.text);
            else b->setAccessibleName(s.meaning.isEmpty() ? s.text : s.meaning);
        } else if (auto* im = qobject_cast<KImage*>(w)) {
            if (!s.picture.isEmpty()) im->setPicture(loadPicture(pictureDir_, s.picture), s.meaning);
        } else if (!s.text.isEmpty()) {
            setControlText(w, s.text);
        }
        // Visibility is applied last, after geometry, font, colours and contents.
        w->setVisible(s.visible);
        c.add(s.name, w);
    }
    return c;
}

} // namespace kap
