#pragma once
// Screens as data: a table of controls with their places in twips of the
// 800×600 layout, fonts and colours. The builder creates the widgets, names
// them, converts twips and points to pixels and applies the 1.25
// enlargement of the 1024×768 layout in one place.
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "core/Colour.h"

namespace kap {

constexpr double kTwipsPerPixel = 15.0;
constexpr double kLargeFactor = 1.25;
// Inside of a screen window: 12075 × 8430 twips (805 × 562 px) in the
// 800×600 layout.
constexpr int kFormClientTwipsW = 12075;
constexpr int kFormClientTwipsH = 8430;

constexpr const char* kGothic = "ＭＳ ゴシック";
constexpr const char* kPGothic = "ＭＳ Ｐゴシック";

// Makes the two Windows font names render with the IPA Gothic fonts.
void registerFontSubstitutions();

QColor toQColor(Colour c);
Colour fromQColor(const QColor& c);

enum class CtlKind {
    Label,         // text on the form (transparent unless a back colour is given)
    TextBox,       // boxed text
    Button,        // graphical command button: back colour, caption or picture
    Image,         // picture box, clickable
    Shape,         // filled rectangle
    RoundShape,    // filled rounded rectangle
    Box,           // container (banner box, frame); children name it as parent
    Frame,         // titled frame with option buttons
    Option,        // option (radio) button
    NumberBox,     // editable one-line text box
    Line,          // line control from (left, top) to (x2, y2): colour fore, width borderWidth
    ClickLabel,    // label that reports clicks
};

enum class ScaleRule {
    Normal,       // place, size and font × factor
    PlaceOnly,    // place and size only (frames)
    LeftTimes128, // menu picture: left × 1.28
    HeightTimes130,
    Fixed,        // never scaled
};

enum class Fill { Solid, Hatch, Stripes, None };

// One row of a layout table. The setters chain, so a row reads like one
// line of the table: label("Label3", 240, 840, 9855, 375).pt(12).bold().hidden().
struct ControlSpec {
    QString name;
    CtlKind kind = CtlKind::Label;
    int left = 0, top = 0, width = 0, height = 0; // twips
    int x2 = 0, y2 = 0;                           // end point of a line control
    QString text;
    double fontPt = 9;
    bool bold = false;
    QString family = kGothic;
    std::optional<Colour> back;
    std::optional<Colour> fore;
    bool visible = true;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool border = false;
    QString picture;  // file name in pas6a
    QString meaning;  // accessible name of a picture control
    QString parent;   // name of a Box or Frame this control sits in
    ScaleRule scale = ScaleRule::Normal;
    Fill fill = Fill::Solid;
    std::optional<Colour> borderColour;
    int borderWidth = 1;
    bool wrap = false;
    bool seeThrough = false; // the pointer passes to what lies under it
    bool decoration = false; // drawn only: seen through, and not read by assistive technology

    ControlSpec& caption(const QString& t) { text = t; return *this; }
    ControlSpec& pt(double p) { fontPt = p; return *this; }
    ControlSpec& bolded(bool b = true) { bold = b; return *this; }
    ControlSpec& font(const QString& f) { family = f; return *this; }
    ControlSpec& bg(Colour c) { back = c; return *this; }
    ControlSpec& fg(Colour c) { fore = c; return *this; }
    ControlSpec& hidden(bool h = true) { visible = !h; return *this; }
    ControlSpec& aligned(Qt::Alignment a) { align = a; return *this; }
    ControlSpec& centred() { align = Qt::AlignCenter; return *this; }
    ControlSpec& boxed(bool b = true) { border = b; return *this; }
    ControlSpec& pic(const QString& file, const QString& m) { picture = file; meaning = m; if (text.isEmpty()) text = m; return *this; }
    ControlSpec& in(const QString& p) { parent = p; return *this; }
    ControlSpec& scaled(ScaleRule r) { scale = r; return *this; }
    ControlSpec& filled(Fill f) { fill = f; return *this; }
    ControlSpec& edge(Colour c, int w = 1) { borderColour = c; borderWidth = w; return *this; }
    ControlSpec& thick(int w) { borderWidth = w; return *this; }
    ControlSpec& wrapped(bool w = true) { wrap = w; return *this; }
    ControlSpec& passThrough() { seeThrough = true; return *this; }
    ControlSpec& decorative() { decoration = seeThrough = true; return *this; }
};

using LayoutTable = std::vector<ControlSpec>;

// A control of the given kind at a place in twips; the rest at its defaults.
ControlSpec makeControl(const QString& name, CtlKind kind, int left, int top, int width, int height);
inline ControlSpec label(const QString& n, int l, int t, int w, int h) { return makeControl(n, CtlKind::Label, l, t, w, h); }
inline ControlSpec textBox(const QString& n, int l, int t, int w, int h) { return makeControl(n, CtlKind::TextBox, l, t, w, h); }
inline ControlSpec button(const QString& n, int l, int t, int w, int h) { return makeControl(n, CtlKind::Button, l, t, w, h); }
inline ControlSpec image(const QString& n, int l, int t, int w, int h) { return makeControl(n, CtlKind::Image, l, t, w, h); }
inline ControlSpec shape(const QString& n, int l, int t, int w, int h) { return makeControl(n, CtlKind::Shape, l, t, w, h); }
inline ControlSpec roundShape(const QString& n, int l, int t, int w, int h) { return makeControl(n, CtlKind::RoundShape, l, t, w, h); }
inline ControlSpec box(const QString& n, int l, int t, int w, int h) { return makeControl(n, CtlKind::Box, l, t, w, h); }
inline ControlSpec clickLabel(const QString& n, int l, int t, int w, int h) { return makeControl(n, CtlKind::ClickLabel, l, t, w, h); }
// A line control from (x1, y1) to (x2, y2) in twips; black, one pixel wide
// unless fg() and thick() say otherwise.
inline ControlSpec lineControl(const QString& n, int x1, int y1, int x2, int y2) {
    ControlSpec s = makeControl(n, CtlKind::Line, x1, y1, 0, 0);
    s.x2 = x2;
    s.y2 = y2;
    return s;
}

// Appends a row to a table.
inline LayoutTable& operator<<(LayoutTable& t, const ControlSpec& s) {
    t.push_back(s);
    return t;
}

// Pixel conversions for a layout factor (1 or 1.25). Both include the
// window scale.
int twipsToPx(double twips, double factor);
int pointsToPx(double pt, double factor);

// The window scale: 1, or below 1 while the screens are built smaller to fit
// a screen area their layout's size does not fit in (App::fitToScreen sets
// it before it builds a screen). Every place, size and font is scaled.
void setWindowScale(double scale);
double windowScale();

// The widgets of one built screen, found by their documented names.
class Controls {
public:
    QWidget* operator[](const QString& name) const;
    template <typename T>
    T* get(const QString& name) const {
        return qobject_cast<T*>((*this)[name]);
    }
    void add(const QString& name, QWidget* w) { map_.insert(name, w); }
    bool has(const QString& name) const { return map_.contains(name); }

private:
    QHash<QString, QPointer<QWidget>> map_;
};

class PictureCache;

// Builds the controls of a table on a form.
class LayoutBuilder {
public:
    LayoutBuilder(QWidget* form, double factor, const QString& pictureDir);
    Controls build(const LayoutTable& table);
    double factor() const { return factor_; }
    QRect pixelRect(const ControlSpec& s) const;
    // Pixel size of a font for this layout, honouring the scale rule.
    int fontPx(const ControlSpec& s) const;

private:
    QWidget* form_;
    double factor_;
    QString pictureDir_;
};

// Loads a picture once per process; a missing or broken file gives a null
// pixmap and the control shows its caption instead. Where the screens have a
// device pixel ratio above 1 the picture drawn at twice the size is taken
// instead (see loadPictureFor).
QPixmap loadPicture(const QString& dir, const QString& file);
// The same for a device pixel ratio: above 1, "<name>@2x.png" beside
// "<name>.gif" when it is there and was drawn from that very GIF (it names
// the GIF's checksum: a teacher's own GIF is never replaced by ours); its
// pixmap has device pixel ratio 2 and the GIF's size in device-independent
// pixels.
QPixmap loadPictureFor(const QString& dir, const QString& file, double devicePixelRatio);
// The PNG text key of a twice-size picture naming the SHA-256 (hex) of its GIF.
inline constexpr const char* kPictureSourceKey = "kaperon6-gif-sha256";

// Sets text and accessible name together.
void setControlText(QWidget* w, const QString& text);
QString controlText(QWidget* w);
void setBackColour(QWidget* w, Colour c);
Colour backColour(QWidget* w);
void setForeColour(QWidget* w, Colour c);
Colour foreColour(QWidget* w);
// Font size in points as the screen knows it (before pixel rounding).
void setFontPoints(QWidget* w, double pt);
double fontPoints(QWidget* w);

} // namespace kap
