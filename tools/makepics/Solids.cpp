#include "Solids.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

namespace {

// ---- colours ---------------------------------------------------------------

const QColor kCardTop(0xff, 0xfd, 0xf4);
const QColor kCardBottom(0xe9, 0xf0, 0xf7);
const QColor kCardRim(0x9a, 0xab, 0xc0);
const QColor kBody(0x8e, 0xc5, 0xee);     // faces of the solid, before shading
const QColor kEdge(0x1d, 0x3a, 0x63);     // visible edges
const QColor kHidden(0x5a, 0x72, 0x92);   // hidden edges, dashed
const QColor kMark(0xff, 0x63, 0x2e);     // the coloured part: faces
const QColor kMarkLine(0xe0, 0x1e, 0x24); // the coloured part: edge, vertex, height

constexpr qreal kEdgeWidth = 4.0;
constexpr qreal kHiddenWidth = 2.6;
constexpr qreal kMargin = 22.0;  // from the card's edge to the solid

// What is coloured on a picture.
enum class Mark { None, Base, Side, Vertex, Edge, Height };

// ---- the view ----------------------------------------------------------------

struct V3 {
    double x, y, z;  // y up, z away from the viewer
};

V3 operator-(const V3& a, const V3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 cross(const V3& a, const V3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Turned by `yaw` about the upright axis and looked at from `pitch` above the
// horizon, without perspective: upright lines stay upright and a level circle
// becomes a level ellipse.
struct View {
    double yaw = 0, pitch = 0;  // degrees

    V3 turned(const V3& p) const
    {
        const double a = yaw * M_PI / 180.0;
        return {p.x * std::cos(a) + p.z * std::sin(a), p.y, -p.x * std::sin(a) + p.z * std::cos(a)};
    }
    // On the picture, y downwards, before fitting.
    QPointF project(const V3& p) const
    {
        const V3 t = turned(p);
        const double b = pitch * M_PI / 180.0;
        return {t.x, -(t.y * std::cos(b) + t.z * std::sin(b))};
    }
    // Whether a face with this outward normal faces the viewer.
    bool faces(const V3& normal) const
    {
        const V3 n = turned(normal);
        const double b = pitch * M_PI / 180.0;
        return n.y * std::sin(b) - n.z * std::cos(b) > 1e-9;
    }
    // How brightly a face is lit (light from the upper left, in front).
    double light(const V3& normal) const
    {
        const V3 n = turned(normal);
        const double len = std::sqrt(dot(n, n));
        const V3 l{-0.45, 0.75, -0.5};
        const double ll = std::sqrt(dot(l, l));
        return std::max(0.0, dot(n, l) / (len * ll));
    }
};

// Maps the drawing's own coordinates onto the card: uniform scale, centred.
QTransform fit(const QRectF& bounds, const QRectF& area)
{
    const qreal s = std::min(area.width() / bounds.width(), area.height() / bounds.height());
    QTransform t;
    t.translate(area.center().x(), area.center().y());
    t.scale(s, s);
    t.translate(-bounds.center().x(), -bounds.center().y());
    return t;
}

QColor shaded(const QColor& base, double light)
{
    // From 80 % in the shade to 112 % in full light.
    const double f = 0.80 + 0.32 * light;
    auto c = [f](int v) { return std::clamp(int(std::lround(v * f)), 0, 255); };
    return QColor(c(base.red()), c(base.green()), c(base.blue()));
}

QPen edgePen(const QColor& colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPen hiddenPen()
{
    QPen pen(kHidden, kHiddenWidth, Qt::CustomDashLine, Qt::FlatCap, Qt::RoundJoin);
    pen.setDashPattern({2.6, 2.0});
    return pen;
}

// ---- the card -------------------------------------------------------------------

QImage blankCard()
{
    QImage image = blankPicture(kSolidSize, kSolidSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF card(1.5, 1.5, kSolidSize - 3.0, kSolidSize - 3.0);
    QLinearGradient fill(card.topLeft(), card.bottomLeft());
    fill.setColorAt(0.0, kCardTop);
    fill.setColorAt(1.0, kCardBottom);
    p.setPen(QPen(kCardRim, 3.0));
    p.setBrush(fill);
    p.drawRoundedRect(card, 18, 18);
    return image;
}

QRectF solidArea(bool roomForHeight)
{
    QRectF area(kMargin, kMargin, kSolidSize - 2 * kMargin, kSolidSize - 2 * kMargin);
    if (roomForHeight) area.setRight(area.right() - 34);
    return area;
}

// A two-headed arrow from `top` to `bottom` (straight down), with dotted
// lines from the solid's two levels out to it.
void drawHeight(QPainter& p, QPointF fromTop, QPointF fromBottom, qreal x)
{
    QPen guide(kMarkLine, 2.0, Qt::CustomDashLine, Qt::FlatCap);
    guide.setDashPattern({1.5, 2.0});
    p.setPen(guide);
    p.setBrush(Qt::NoBrush);
    p.drawLine(fromTop + QPointF(4, 0), QPointF(x + 7, fromTop.y()));
    p.drawLine(fromBottom + QPointF(4, 0), QPointF(x + 7, fromBottom.y()));

    const QPointF top(x, fromTop.y()), bottom(x, fromBottom.y());
    const qreal head = 11.0, half = 6.5;
    p.setPen(edgePen(kMarkLine, 4.0));
    p.drawLine(top + QPointF(0, head - 2), bottom - QPointF(0, head - 2));
    p.setPen(edgePen(kMarkLine, 1.5));
    p.setBrush(kMarkLine);
    p.drawPolygon(QPolygonF{top, top + QPointF(-half, head), top + QPointF(half, head)});
    p.drawPolygon(QPolygonF{bottom, bottom + QPointF(-half, -head), bottom + QPointF(half, -head)});
}

void drawVertex(QPainter& p, QPointF at)
{
    p.setPen(QPen(Qt::white, 3.0));
    p.setBrush(kMarkLine);
    p.drawEllipse(at, 11.0, 11.0);
    p.setPen(QPen(kEdge, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(at, 12.5, 12.5);
}

// ---- prisms ---------------------------------------------------------------------

// A right prism: the base polygon (x, z) at y = 0 and y = height, or lying
// (the polygon in y, z, extruded along x).
struct Prism {
    std::vector<V3> vertices;
    std::vector<std::vector<int>> faces;  // bases first (bottom, top), then the sides
    int sides = 0;
};

Prism makePrism(const std::vector<QPointF>& base, double length, bool lying)
{
    Prism prism;
    const int n = int(base.size());
    prism.sides = n;
    for (int level = 0; level < 2; ++level)
        for (const QPointF& b : base)
            prism.vertices.push_back(lying ? V3{level == 0 ? -length / 2 : length / 2, b.x(), b.y()}
                                           : V3{b.x(), level == 0 ? 0.0 : length, b.y()});
    std::vector<int> bottom, top;
    for (int i = 0; i < n; ++i) {
        bottom.push_back(i);
        top.push_back(n + i);
    }
    prism.faces = {bottom, top};
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        prism.faces.push_back({i, j, n + j, n + i});
    }
    return prism;
}

V3 outwardNormal(const Prism& prism, const std::vector<int>& face)
{
    V3 centre{0, 0, 0};
    for (const V3& v : prism.vertices) {
        centre.x += v.x;
        centre.y += v.y;
        centre.z += v.z;
    }
    const double k = 1.0 / prism.vertices.size();
    centre = {centre.x * k, centre.y * k, centre.z * k};
    const V3& a = prism.vertices[face[0]];
    V3 n = cross(prism.vertices[face[1]] - a, prism.vertices[face[2]] - a);
    if (dot(n, a - centre) < 0) n = {-n.x, -n.y, -n.z};
    return n;
}

struct PrismPicture {
    Prism prism;
    View view;
    Mark mark = Mark::None;
    int markedSide = -1;                // Side: the face index
    std::pair<int, int> markedEdge{};   // Edge: its two vertices
    int markedVertex = -1;              // Vertex
    std::pair<int, int> heightEdge{};   // Height: top and bottom vertex measured beside
};

QImage paintPrism(const PrismPicture& pic)
{
    const Prism& prism = pic.prism;
    const View& view = pic.view;

    std::vector<QPointF> raw;
    QRectF bounds;
    for (const V3& v : prism.vertices) {
        raw.push_back(view.project(v));
        bounds = bounds.isNull() ? QRectF(raw.back(), QSizeF(1e-6, 1e-6)) : bounds.united(QRectF(raw.back(), QSizeF(1e-6, 1e-6)));
    }
    const QTransform t = fit(bounds, solidArea(pic.mark == Mark::Height));
    std::vector<QPointF> pt;
    for (const QPointF& r : raw) pt.push_back(t.map(r));

    std::vector<bool> shown;
    for (const auto& face : prism.faces) shown.push_back(view.faces(outwardNormal(prism, face)));
    auto polygon = [&](const std::vector<int>& face) {
        QPolygonF poly;
        for (int i : face) poly << pt[i];
        return poly;
    };
    auto marked = [&](int f) {
        return (pic.mark == Mark::Base && f < 2) || (pic.mark == Mark::Side && f == pic.markedSide);
    };

    QImage image = blankCard();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);

    // Faces towards the viewer, lit; they never overlap on a convex solid.
    for (size_t f = 0; f < prism.faces.size(); ++f) {
        if (!shown[f]) continue;
        const QColor base = marked(int(f)) ? kMark : kBody;
        p.setPen(Qt::NoPen);
        p.setBrush(shaded(base, view.light(outwardNormal(prism, prism.faces[f]))));
        p.drawPolygon(polygon(prism.faces[f]));
    }
    // A coloured face at the back shows through.
    for (size_t f = 0; f < prism.faces.size(); ++f) {
        if (shown[f] || !marked(int(f))) continue;
        QColor c = kMark;
        c.setAlpha(175);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPolygon(polygon(prism.faces[f]));
    }

    // Edges: hidden where both faces beside them face away.
    std::set<std::pair<int, int>> done;
    std::vector<std::pair<int, int>> visibleEdges, hiddenEdges;
    for (size_t f = 0; f < prism.faces.size(); ++f) {
        const auto& face = prism.faces[f];
        for (size_t i = 0; i < face.size(); ++i) {
            std::pair<int, int> e{face[i], face[(i + 1) % face.size()]};
            if (e.first > e.second) std::swap(e.first, e.second);
            if (!done.insert(e).second) continue;
            bool anyShown = false;
            for (size_t g = 0; g < prism.faces.size(); ++g) {
                const auto& other = prism.faces[g];
                const bool hasBoth = std::count(other.begin(), other.end(), e.first) &&
                                     std::count(other.begin(), other.end(), e.second);
                if (hasBoth && shown[g]) anyShown = true;
            }
            (anyShown ? visibleEdges : hiddenEdges).push_back(e);
        }
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(hiddenPen());
    for (const auto& e : hiddenEdges) p.drawLine(pt[e.first], pt[e.second]);
    p.setPen(edgePen(kEdge, kEdgeWidth));
    for (const auto& e : visibleEdges) p.drawLine(pt[e.first], pt[e.second]);

    switch (pic.mark) {
    case Mark::Edge:
        p.setPen(edgePen(Qt::white, 10.0));
        p.drawLine(pt[pic.markedEdge.first], pt[pic.markedEdge.second]);
        p.setPen(edgePen(kMarkLine, 7.0));
        p.drawLine(pt[pic.markedEdge.first], pt[pic.markedEdge.second]);
        break;
    case Mark::Vertex:
        drawVertex(p, pt[pic.markedVertex]);
        break;
    case Mark::Height: {
        qreal right = 0;
        for (const QPointF& q : pt) right = std::max(right, q.x());
        drawHeight(p, pt[pic.heightEdge.first], pt[pic.heightEdge.second], right + 20);
        break;
    }
    default:
        break;
    }
    return image;
}

// ---- cylinders ------------------------------------------------------------------

struct CylinderPicture {
    bool lying = false;
    double radius = 0.8, length = 1.9;
    double pitch = 24;  // how far above the ends are seen from
    Mark mark = Mark::None;
};

QImage paintCylinder(const CylinderPicture& pic)
{
    // Drawn upright in its own coordinates (y down, the bottom centre at the
    // origin), then turned a quarter to the right when lying, so the near end
    // faces the right.
    const double R = pic.radius, H = pic.length;
    const double e = R * std::sin(pic.pitch * M_PI / 180.0);  // half height of an end
    const double h = H * std::cos(pic.pitch * M_PI / 180.0);  // distance between the ends
    QRectF bounds(-R, -h - e, 2 * R, h + 2 * e);
    QTransform turn;
    if (pic.lying) turn.rotate(90);
    const QTransform t = turn * fit(turn.mapRect(bounds), solidArea(pic.mark == Mark::Height));

    QImage image = blankCard();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setTransform(t);
    const qreal px = 1.0 / std::sqrt(std::abs(t.determinant()));  // one pixel in own units

    const QRectF topEnd(-R, -h - e, 2 * R, 2 * e), bottomEnd(-R, -e, 2 * R, 2 * e);

    // The curved side, lit from the left.
    QPainterPath side;
    side.moveTo(-R, -h);
    side.lineTo(-R, 0);
    side.arcTo(bottomEnd, 180, 180);
    side.lineTo(R, -h);
    side.arcTo(topEnd, 0, -180);
    side.closeSubpath();
    QLinearGradient round(-R, 0, R, 0);
    round.setColorAt(0.0, shaded(kBody, 0.35));
    round.setColorAt(0.30, shaded(kBody, 1.0));
    round.setColorAt(0.75, shaded(kBody, 0.45));
    round.setColorAt(1.0, shaded(kBody, 0.15));
    p.setPen(Qt::NoPen);
    p.setBrush(round);
    p.drawPath(side);

    // The bases: the near one in full, the far one showing through.
    const bool bases = pic.mark == Mark::Base;
    if (bases) {
        QColor c = kMark;
        c.setAlpha(175);
        p.setBrush(c);
        p.drawEllipse(bottomEnd);
    }
    p.setBrush(bases ? shaded(kMark, 0.9) : shaded(kBody, 1.0).lighter(108));
    p.drawEllipse(topEnd);

    QPen hidden = hiddenPen();
    hidden.setWidthF(kHiddenWidth * px);
    QPen visible = edgePen(kEdge, kEdgeWidth * px);
    p.setBrush(Qt::NoBrush);
    p.setPen(hidden);
    QPainterPath back;
    back.arcMoveTo(bottomEnd, 0);
    back.arcTo(bottomEnd, 0, 180);
    p.drawPath(back);
    p.setPen(visible);
    QPainterPath outline;
    outline.moveTo(-R, -h);
    outline.lineTo(-R, 0);
    outline.arcTo(bottomEnd, 180, 180);
    outline.lineTo(R, -h);
    p.drawPath(outline);
    p.drawEllipse(topEnd);

    if (pic.mark == Mark::Height) {
        p.resetTransform();
        const QPointF topRight = t.map(QPointF(R, -h)), bottomRight = t.map(QPointF(R, 0));
        drawHeight(p, topRight, bottomRight, topRight.x() + 20);
    }
    return image;
}

// ---- the seventeen pictures ------------------------------------------------------

// Upright prisms are seen turned a little and from above; lying ones show an end.
const std::vector<QPointF> kTriangle{{-1.0, 0.55}, {1.0, 0.7}, {0.1, -0.9}};
const std::vector<QPointF> kSquare{{-0.7, -0.7}, {0.7, -0.7}, {0.7, 0.7}, {-0.7, 0.7}};
const View kUpright{-24, 24};

PrismPicture triangular1(Mark mark)
{
    PrismPicture pic{makePrism(kTriangle, 1.8, false), View{-8, 31}, mark};
    // Vertices: bottom 0 1 2, top 3 4 5 (0 back left, 1 back right, 2 front);
    // faces: 0 bottom, 1 top, 2 back, 3 front right, 4 front left.
    pic.markedSide = 4;
    pic.markedEdge = {4, 5};     // the front right edge of the top base
    pic.markedVertex = 5;        // the front corner on top
    pic.heightEdge = {4, 1};
    return pic;
}

PrismPicture square1(Mark mark)
{
    PrismPicture pic{makePrism(kSquare, 2.0, false), kUpright, mark};
    pic.markedSide = 2;
    pic.markedEdge = {4, 5};
    pic.markedVertex = 5;
    pic.heightEdge = {5, 1};
    return pic;
}

}  // namespace

std::vector<Picture> paintSolidPictures()
{
    std::vector<Picture> pictures;
    auto add = [&](const char16_t* name, QImage image) {
        pictures.push_back({QString::fromUtf16(name), std::move(image)});
    };

    add(u"三角柱１.gif", paintPrism(triangular1(Mark::None)));
    add(u"三角柱２.gif",
        paintPrism({makePrism({{-0.55, -0.75}, {-0.55, 0.75}, {0.75, 0.0}}, 2.4, true), View{28, 20}}));
    add(u"四角柱１.gif", paintPrism(square1(Mark::None)));
    add(u"四角柱２.gif",
        paintPrism({makePrism({{-0.5, -0.6}, {-0.5, 0.6}, {0.5, 0.6}, {0.5, -0.6}}, 2.6, true), View{28, 22}}));
    add(u"円柱１.gif", paintCylinder({}));
    add(u"円柱２.gif", paintCylinder({true, 0.72, 2.3, 24}));

    add(u"三角柱１底面.gif", paintPrism(triangular1(Mark::Base)));
    add(u"四角柱１底面.gif", paintPrism(square1(Mark::Base)));
    add(u"円柱１底面.gif", paintCylinder({false, 0.8, 1.9, 24, Mark::Base}));
    add(u"三角柱１側面.gif", paintPrism(triangular1(Mark::Side)));
    add(u"四角柱１側面.gif", paintPrism(square1(Mark::Side)));
    add(u"三角柱１頂点.gif", paintPrism(triangular1(Mark::Vertex)));
    add(u"四角柱１頂点.gif", paintPrism(square1(Mark::Vertex)));
    add(u"三角柱１辺.gif", paintPrism(triangular1(Mark::Edge)));
    add(u"四角柱１辺.gif", paintPrism(square1(Mark::Edge)));
    add(u"三角柱１高さ.gif", paintPrism(triangular1(Mark::Height)));
    add(u"円柱１高さ.gif", paintCylinder({false, 0.8, 1.9, 24, Mark::Height}));
    return pictures;
}
