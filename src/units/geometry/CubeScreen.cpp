#include "units/geometry/CubeScreen.h"

#include <QEvent>
#include <QMouseEvent>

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
    t << kit::pictureButton("Command13", 600, 6084, 1572, 612, "ＯＫ１.gif", "ＯＫ").hidden();
    t << kit::pictureButton(u.retryButton, 2400, 6084, 1572, 612, "もう一度.gif", "もう一度").hidden();
    t << kit::pictureButton("Command1", 6240, 6084, 1572, 612, "スタート.gif", "スタート");
    t << kit::pictureButton(u.hintButton, 8040, 6084, 1572, 612, "ヒント.gif", "ヒント").hidden();

    kit::scoreGrid(t, u, 240, 7200, 840, 1260, 285);
    kit::frameParts(t, u, QRect(120, 7140, 6600, 1260), QRect(7080, 7260, 1800, 900), QRect(9120, 7260, 1800, 900),
                    QRect(10560, 1200, 1080, 1092));
    return t;
}

// The marks of the cube screen, with the face previewed under the pointer.
class CubeMarks : public MarkEntry {
public:
    using MarkEntry::MarkEntry;
    int preview = -1;
};

CubeMarks* cubeMarks(DrillScreen& s) { return dynamic_cast<CubeMarks*>(&s.entry()); }

bool faceQuestion(DrillScreen& s) { return cube::faceMode(s.state().CurrentMode); }
int yellow(DrillScreen& s) { return s.state().question.value("yellow", -1); }

std::vector<bool> markedFlags(const MarkEntry& e) {
    std::vector<bool> v(size_t(e.marks().count()), false);
    for (int i : e.marks().chosen()) v[size_t(i)] = true;
    return v;
}

// The face picture with the current marks, kept as the question's figure
// and drawn over the face area (which it fills first). Drops any preview.
void drawFaces(DrillScreen& s, CubeMarks& e) {
    e.preview = -1;
    s.state().question.figure = cubeFacePicture(yellow(s), markedFlags(e));
    s.drawFigure(s.state().question.figure);
}

// The pointer came onto face button i: the picture with face i painted as
// if marked; the kept figure stays without it.
void previewFace(DrillScreen& s, int i) {
    CubeMarks* e = cubeMarks(s);
    if (!e || !s.questionOpen() || !faceQuestion(s) || e->preview == i) return;
    e->preview = i;
    s.drawFigure(cubeFacePicture(yellow(s), markedFlags(*e), i));
}

// Pointer moves over the face buttons reach the screen through this filter.
class FacePointer : public QObject {
public:
    FacePointer(DrillScreen& s, int face) : QObject(&s), screen_(s), face_(face) {}

protected:
    bool eventFilter(QObject*, QEvent* ev) override {
        if (ev->type() == QEvent::Enter) previewFace(screen_, face_);
        if (ev->type() == QEvent::MouseMove) {
            previewFace(screen_, face_);
            // a move over the button is not a move over the background:
            // it must not reach the screen, which would drop the preview
            if (static_cast<QMouseEvent*>(ev)->buttons() == Qt::NoButton) return true;
        }
        return false;
    }

private:
    DrillScreen& screen_;
    int face_;
};

void built(DrillScreen& s) {
    for (int i = 0; i < cube::kFaceCount; ++i)
        if (QWidget* b = s.control(faceButton(i))) {
            b->setMouseTracking(true);
            b->installEventFilter(new FacePointer(s, i));
        }
}

void begin(DrillScreen& s) {
    if (CubeMarks* e = cubeMarks(s)) e->preview = -1;
}

// Over the background, a face preview is dropped.
void pointer(DrillScreen& s, QPointF) {
    CubeMarks* e = cubeMarks(s);
    if (e && e->preview >= 0 && s.questionOpen() && faceQuestion(s)) drawFaces(s, *e);
}

// The hint also counts as a check: a check after it adds no further hint.
void hint(DrillScreen& s) {
    if (!s.state().WrongFlag) s.state().CheckedFlag = true;
}

// A right answer on the faces takes the face buttons away.
void right(DrillScreen& s) {
    if (faceQuestion(s))
        for (int i = 0; i < cube::kFaceCount; ++i) s.setShown(faceButton(i), false);
}

MarkSetup cubeMarkSetup() {
    MarkSetup m;
    MarkGroup faces, edges;
    for (int i = 0; i < cube::kFaceCount; ++i) faces.controls << faceButton(i);
    faces.paint = MarkPaint::Back;
    faces.marked = cube::kFaceButtonMarked;
    faces.unmarked = cube::kFaceButton;
    for (int i = 0; i < cube::kEdgeCount; ++i) edges.controls << edgeMarker(i);
    edges.paint = MarkPaint::Fore;
    edges.marked = cube::kMarkerMarked;
    edges.unmarked = cube::kMarker;
    m.groups = {faces, edges};
    m.groupOf = [](DrillScreen& s) { return faceQuestion(s) ? 0 : 1; };
    m.ruleOf = [](DrillScreen&) { return MarkRule::Toggle; };
    m.changed = [](DrillScreen& s, MarkEntry& e, int i) {
        auto& c = static_cast<CubeMarks&>(e);
        if (faceQuestion(s)) {
            const int keep = c.preview; // the pointer is still on this button
            drawFaces(s, c);
            c.preview = keep;
            return;
        }
        // the edge drawn again in its marker's new colour
        const Figure stroke = cubeEdgeStroke(i, e.marks().marked(i) ? cube::kMarkerMarked : cube::kMarker);
        s.state().question.figure.append(stroke);
        s.drawFigure(stroke);
    };
    m.retried = [](DrillScreen& s, MarkEntry& e) {
        auto& c = static_cast<CubeMarks&>(e);
        if (faceQuestion(s)) {
            drawFaces(s, c);
        } else {
            s.state().question.figure = cubeEdgePicture(yellow(s));
            s.drawFigure(s.state().question.figure);
        }
    };
    m.judging = [](DrillScreen& s, MarkEntry& e) {
        if (faceQuestion(s)) drawFaces(s, static_cast<CubeMarks&>(e));
    };
    return m;
}

} // namespace

int cubeFacePreview(DrillScreen& s) {
    CubeMarks* e = cubeMarks(s);
    return e ? e->preview : -1;
}

const UnitDefinition& cubeUnit() {
    static const UnitDefinition u = [] {
        UnitDefinition d;
        d.form = 5;
        d.title = unitTitle(d.form);
        d.modeButtons = 4;
        d.shownModes = {0, 1, 2, 3};
        d.modeCaptions = {"平行の面", "垂直の面", "平行の辺", "垂直の辺"};
        d.gridTints = {0x00FFFFC0, 0x00FFC0FF, 0x00C0FFC0, 0x00FFC0C0};
        d.randomLo = 0;
        d.randomHi = 3;
        d.T = 3000;
        d.B = 25000;
        d.narrow = true;
        d.explanation = false;
        d.randomTint = false;
        d.randomButton = "Command22(0)";
        d.answerBox = "";
        d.questionLines = {"Label3", "Label9"};
        d.hintLines = kHintLines;
        d.explanationLines = {};
        d.gridCell = [](int row, int column) { return QString("Text01(%1)").arg(3 * column + row); };
        d.entry = [](const UnitDefinition&) { return std::make_unique<CubeMarks>(cubeMarkSetup()); };
        d.hooks.built = built;
        d.hooks.begin = begin;
        d.hooks.pointer = pointer;
        d.hooks.hint = hint;
        d.hooks.right = right;
        d.generate = [](RandomSource& rng, int mode) { return cubeQuestion(rng, mode); };
        d.layout = cubeLayout;
        return d;
    }();
    return u;
}

} // namespace kap
