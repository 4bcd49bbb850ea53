#include "units/geometry/CubeScreen.h"

#include "drill/Accessible.h"
#include "drill/DrillScreen.h"
#include "drill/Kit.h"
#include "drill/MarkEntry.h"
#include "drill/Widgets.h"
#include "units/geometry/CubeGenerator.h"

namespace kap {

namespace {

const QStringList kHintLines = {"Label6", "Label7", "Label8"};

QString faceButton(int i) { return QString::fromStdString(cube::faceButton(i)); }
QString edgeMarker(int i) { return QString::fromStdString(cube::edgeMarker(i)); }

LayoutTable cubeLayout(const UnitDefinition& u) {
    LayoutTable t;
    kit::modeBar(t, u, 240, 120, 1380, 495, 120);
    t << roundShape(u.questionFrame, 240, 780, 10200, 600).bg(0x00C0C0C0).edge(kRandomColour, 2).hidden();
    t << label("Label3", 360, 840, 10000, 480).pt(20.25).bolded().fg(0).hidden();
    // the hint lines at the top left of the picture
    kit::stack(t, kHintLines, 240, {1560, 1935, 2310}, 3300, 375,
               label("", 0, 0, 0, 0).pt(15.75).bolded().fg(0x00C0C0C0).bg(0x00707040)
                   .aligned(Qt::AlignLeft | Qt::AlignVCenter).hidden());
    // the face buttons around the box
    static const char* kFaces[6] = {"前", "右", "上", "おく", "左", "下"};
    static const int kFacePlaces[6][2] = {{3000, 4560}, {6360, 3240}, {4680, 1800},
                                          {6360, 2280}, {3000, 3240}, {4680, 4560}};
    for (int i = 0; i < 6; ++i)
        t << button(faceButton(i), kFacePlaces[i][0], kFacePlaces[i][1], 1095, 495)
                 .caption(QString::fromUtf8(kFaces[i]))
                 .pt(15.75)
                 .bolded()
                 .bg(cube::kFaceButton)
                 .hidden();
    // the edge markers on the edges: circles on the horizontal and receding
    // edges, squares on the vertical ones
    static const int kMarkerPlaces[12][2] = {{4920, 2760}, {5640, 2520}, {5160, 2160}, {4320, 2520},
                                             {5400, 3240}, {6000, 3000}, {4680, 3000}, {4080, 3480},
                                             {4920, 4200}, {5640, 3960}, {5160, 3600}, {4320, 3960}};
    for (int i = 0; i < 12; ++i)
        t << clickLabel(edgeMarker(i), kMarkerPlaces[i][0], kMarkerPlaces[i][1], 375, 375)
                 .caption(i >= 4 && i <= 7 ? "■" : "●")
                 .pt(15.75)
                 .centred()
                 .fg(cube::kMarker)
                 .hidden();
    // the second question line under the picture
    t << label("Label9", 360, 5250, 10000, 450).pt(20.25).bolded().fg(0).hidden();

    t << roundShape("Shape1", 240, 5760, 9855, 1260).bg(kDesignedColours.panel);
    kit::answerPanel(t, u, {.retry = {2400, 6084}, .check = {600, 6084}, .start = {6240, 6084}, .hint = {8040, 6084},
                            .startH = 612, .hintH = 612});

    kit::scoreGrid(t, u, 240, 7200, 840, 1260, 285);
    kit::frameParts(t, u, QRect(120, 7140, 6600, 1260), QRect(7080, 7260, 1800, 900), QRect(9120, 7260, 1800, 900),
                    QRect(10560, 1200, 1080, 1092));
    return t;
}

bool faceQuestion(DrillScreen& s) { return cube::faceMode(s.state().CurrentMode); }
int yellow(DrillScreen& s) { return s.state().question.value("yellow", -1); }

std::vector<bool> markedFlags(const MarkEntry& e) {
    std::vector<bool> v(size_t(e.marks().count()), false);
    for (int i : e.marks().chosen()) v[size_t(i)] = true;
    return v;
}

MarkSetup cubeMarkSetup() {
    MarkSetup m;
    MarkGroup faces, edges;
    for (int i = 0; i < cube::kFaceCount; ++i) faces.controls << faceButton(i);
    faces.paint = MarkPaint::Back;
    faces.marked = cube::kFaceButtonMarked;
    faces.unmarked = cube::kFaceButton;
    faces.hover = true; // the face under the pointer is previewed
    for (int i = 0; i < cube::kEdgeCount; ++i) edges.controls << edgeMarker(i);
    edges.paint = MarkPaint::Fore;
    edges.marked = cube::kMarkerMarked;
    edges.unmarked = cube::kMarker;
    m.groups = {faces, edges};
    m.groupOf = [](DrillScreen& s) { return faceQuestion(s) ? 0 : 1; };
    m.ruleOf = [](DrillScreen&) { return MarkRule::Toggle; };
    return m;
}

// The marks of the cube screen. On a face question the picture shows the
// marked faces, and the face whose button is under the pointer as if it
// were marked (a preview the kept figure does not hold).
class CubeMarks : public MarkEntry {
public:
    CubeMarks() : MarkEntry(cubeMarkSetup()) {}

    void begin(DrillScreen& s) override {
        MarkEntry::begin(s);
        preview_ = -1;
        // for a screen reader: each face and edge by its place, and which is yellow
        static const char* kFaceNames[6] = {"前の面", "右の面", "上の面", "おくの面", "左の面", "下の面"};
        static const char* kEdgeNames[12] = {"上の面の前の辺", "上の面の右の辺", "上の面のおくの辺", "上の面の左の辺",
                                             "前の右のたての辺", "おくの右のたての辺", "おくの左のたての辺",
                                             "前の左のたての辺", "下の面の前の辺", "下の面の右の辺",
                                             "下の面のおくの辺", "下の面の左の辺"};
        for (int i = 0; i < cube::kFaceCount; ++i)
            if (QWidget* w = s.control(faceButton(i))) w->setProperty(kAccessibleSpoken, QString::fromUtf8(kFaceNames[i]));
        for (int i = 0; i < 12; ++i)
            if (QWidget* w = s.control(edgeMarker(i))) w->setProperty(kAccessibleSpoken, QString::fromUtf8(kEdgeNames[i]));
        const int y = yellow(s);
        const bool faces = faceQuestion(s);
        if (QWidget* line = s.control("Label3"); line && y >= 0 && y < (faces ? 6 : 12))
            line->setAccessibleDescription(QString("黄色は、") + QString::fromUtf8(faces ? kFaceNames[y] : kEdgeNames[y]));
    }
    // A right answer on the faces takes the face buttons away.
    void right(DrillScreen& s) override {
        MarkEntry::right(s);
        if (faceQuestion(s))
            for (int i = 0; i < cube::kFaceCount; ++i) s.setShown(faceButton(i), false);
    }
    // Over the background, a face preview is dropped.
    void pointer(DrillScreen& s, QPointF) override {
        if (preview_ >= 0 && s.questionOpen() && faceQuestion(s)) drawFaces(s);
    }

protected:
    // The pointer came onto face button i: the picture with face i painted
    // as if marked.
    void hovered(DrillScreen& s, int, int i) override {
        if (!s.questionOpen() || !faceQuestion(s) || preview_ == i) return;
        preview_ = i;
        s.drawFigure(cubeFacePicture(yellow(s), markedFlags(*this), i));
    }
    void changed(DrillScreen& s, int i) override {
        if (faceQuestion(s)) {
            const int keep = preview_; // the pointer is still on this button
            drawFaces(s);
            preview_ = keep;
            return;
        }
        // the edge drawn again in its marker's new colour
        const Figure stroke = cubeEdgeStroke(i, marks().marked(i) ? cube::kMarkerMarked : cube::kMarker);
        s.state().question.figure.append(stroke);
        s.drawFigure(stroke);
    }
    void retried(DrillScreen& s) override {
        if (faceQuestion(s)) {
            drawFaces(s);
        } else {
            s.state().question.figure = cubeEdgePicture(yellow(s));
            s.drawFigure(s.state().question.figure);
        }
    }
    void judging(DrillScreen& s) override {
        if (faceQuestion(s)) drawFaces(s);
    }

private:
    // The face picture with the current marks, kept as the question's figure
    // and drawn over the face area (which it fills first). Drops any preview.
    void drawFaces(DrillScreen& s) {
        preview_ = -1;
        s.state().question.figure = cubeFacePicture(yellow(s), markedFlags(*this));
        s.drawFigure(s.state().question.figure);
    }

    int preview_ = -1;
};

} // namespace

const UnitDefinition& cubeUnit() {
    static const UnitDefinition u = [] {
        UnitDefinition d = kit::markUnit(formOf("cubeUnit"), {"平行の面", "垂直の面", "平行の辺", "垂直の辺"});
        d.gridTints = {0x00FFFFC0, 0x00FFC0FF, 0x00C0FFC0, 0x00FFC0C0};
        d.modeBarPointerY = 3000;
        d.questionLines = {"Label3", "Label9"};
        d.hintLines = kHintLines;
        d.entry = [](const UnitDefinition&) { return std::make_unique<CubeMarks>(); };
        d.generate = [](RandomSource& rng, int mode) { return cubeQuestion(rng, mode); };
        d.layout = cubeLayout;
        return d;
    }();
    return u;
}

} // namespace kap
