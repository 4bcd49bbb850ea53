/*
 * Generates the volume unit's questions and draws their figures. volumeQuestion fills a
 * VolumeSolid through one mode function (unit choice, cuboid, L-shaped solid, missing edge), which
 * sets the lines, unit labels and answer in thousandths. The same solid then feeds hyou for the
 * question figure and volumeDivision for the hint figure, so the drawn lengths match the numbers
 * in the text. volumeDivision repeats the {14000, 8000} origin so that its split lines fall on the
 * L-shaped drawing.
 */
#include "units/geometry/VolumeGenerator.h"

#include "core/FigureKit.h"
#include "core/NumberText.h"

namespace kap {

namespace {

using figkit::Oblique;
using figkit::Pt;

// The first tail ends the questions about described figures and shapes (kinds 1 to 8). The second,
// which adds a comma, ends the ones about everyday objects (kinds 9 to 16).
const std::string kAskTail = "はどの単位で答えたらよいですか。番号で答えなさい。";
const std::string kAskTail2 = "は、どの単位で答えたらよいですか。番号で答えなさい。";
const std::string kCuboidHint = "　直方体の体積＝たて×横×高さ";
const std::string kCubeHint = "　立方体の体積＝１辺×１辺×１辺";
const std::string kFindVolume = "下のような立体の体積を求めましょう。";

void setAnswer(Question& q, int answer) {
    // Answers are whole numbers kept in thousandths, so a volume of 210 becomes 210000.
    q.expectedMilli = 1000LL * answer;
}

void setLines(Question& q, std::string label3, std::string label6, std::string label7) {
    q.texts["Label3"] = std::move(label3);
    q.texts["Label6"] = std::move(label6);
    q.texts["Label7"] = std::move(label7);
}

// Label10 (unit word) and Label8 (superscript) of modes 1 to 3.
void unitLabels(Question& q, const std::string& unit, const std::string& superscript) {
    q.edit("Label10").show().setText(unit);
    q.edit("Label8").show().setText(superscript);
}

// Mode 0: which unit to answer in.
void chooseUnit(RandomSource& rng, Question& q, VolumeSolid& s) {
    // Only s.a and s.b appear in the text. All three sizes set the box drawn for kinds 1 and 2.
    s.a = rng.draw(5, 7);
    s.b = rng.draw(8, 10);
    s.c = rng.draw(5, 10);
    const int e = rng.draw(1, 16);
    s.kind = e;
    const std::string a = numText(s.a), b = numText(s.b);
    // The table is indexed by kind, with index 0 unused. Each value is a choice number from
    // choiceList: 1 to 3 are m, m², m³ and 4 to 6 are cm, cm², cm³. Kind 4, a cube in cm, gives 6
    // (cm³); kind 11, a pencil's length, gives 4 (cm).
    static const int kAnswers[17] = {0, 3, 6, 3, 6, 2, 5, 2, 5, 4, 1, 4, 1, 3, 6, 2, 5};
    std::string ask;
    switch (e) {
    case 1: case 2: ask = "下の立体の体積" + kAskTail; break;
    case 3: ask = "１辺が" + a + "ｍの立方体の体積" + kAskTail; break;
    case 4: ask = "１辺が" + a + "ｃｍの立方体の体積" + kAskTail; break;
    case 5: ask = "１辺が" + a + "ｍの正方形の面積" + kAskTail; break;
    case 6: ask = "１辺が" + a + "ｃｍの正方形の面積" + kAskTail; break;
    case 7: ask = "たて" + a + "ｍ、横" + b + "ｍの長方形の面積" + kAskTail; break;
    case 8: ask = "たて" + a + "ｃｍ、横" + b + "ｃｍの長方形の面積" + kAskTail; break;
    case 9: ask = "教科書のたての長さ" + kAskTail2; break;
    case 10: ask = "道路のはばの長さ" + kAskTail2; break;
    case 11: ask = "えんぴつの長さ" + kAskTail2; break;
    case 12: ask = "ビルの高さ" + kAskTail2; break;
    case 13: ask = "プールにたまっている水の体積" + kAskTail2; break;
    case 14: ask = "コップに入っているジュースの体積" + kAskTail2; break;
    case 15: ask = "テニスコートの面積" + kAskTail2; break;
    default: ask = "ノートをひろげた面積" + kAskTail2; break; // 16
    }
    setLines(q, ask, kCuboidHint, kCubeHint);
    setAnswer(q, kAnswers[e]);
    // Mode 0 is answered with a choice number, so the unit word and the superscript stay hidden.
    // Only kinds 1 and 2 keep a unit, and cuboidFigure appends it to the edge labels.
    q.edit("Label10").hide();
    q.edit("Label8").hide();
    if (e == 1 || e == 2) {
        s.unit = e == 1 ? "ｍ" : "ｃｍ";
        q.edit("Label10").setText(s.unit);
    }
}

// Mode 1: the volume of a cuboid.
void cuboid(RandomSource& rng, Question& q, VolumeSolid& s) {
    s.unit = rng.draw(1, 2) == 1 ? "cm" : "m";
    s.a = rng.draw(5, 10);
    s.b = rng.draw(5, 10);
    s.c = rng.draw(5, 10);
    unitLabels(q, s.unit, "３");
    setLines(q, kFindVolume, kCuboidHint, kCubeHint);
    // Example: 5 × 6 × 7 = 210, so the expected value is 210000.
    setAnswer(q, s.a * s.b * s.c);
}

// Mode 2: an L-shaped solid of two cuboids.
void lShaped(RandomSource& rng, Question& q, VolumeSolid& s) {
    s.unit = rng.draw(1, 2) == 1 ? "cm" : "m";
    s.a = rng.draw(4, 8);
    s.b = rng.draw(5, 10);
    s.c = rng.draw(7, 10);
    s.d = rng.draw(4, 8);
    s.h = rng.draw(3, 6);
    unitLabels(q, s.unit, "３");
    setLines(q, kFindVolume, "２つに分けて求める。", "※大きい直方体から小さい直方体をひく考え方でも良い");
    // The tall block is a × b × c and the lower block is d × b × h; they share the depth b. With a
    // 4, b 5, c 7, d 4, h 3 the answer is 140 + 60 = 200.
    setAnswer(q, s.a * s.b * s.c + s.d * s.b * s.h);
}

// Mode 3: one edge from the volume.
void missingEdge(RandomSource& rng, Question& q, VolumeSolid& s) {
    s.unit = rng.draw(1, 2) == 1 ? "cm" : "m";
    s.a = rng.draw(5, 10);
    s.b = rng.draw(5, 9);
    s.c = rng.draw(5, 10);
    // V is the product of the three edges, so the asked edge always divides it exactly.
    s.V = s.a * s.b * s.c;
    s.kind = rng.draw(1, 3);
    // The superscript is empty because the answer is a length, not a volume.
    unitLabels(q, s.unit, "");
    const std::string a = numText(s.a), b = numText(s.b), c = numText(s.c), V = numText(s.V);
    switch (s.kind) {
    case 1:
        // Kind 1 asks for the height c, kind 2 for the depth b and kind 3 for the width a,
        // matching the asked codes of cuboidFigure. With a 6, b 5, c 8, V is 240, and kind 1's
        // hint ends 240÷（5×6）＝, with the answer 8.
        setLines(q, "下の立体の高さはいくらでしょう。", "　" + b + "×" + a + "×高さ＝" + V,
                 "　高さ＝" + V + "÷（" + b + "×" + a + "）＝");
        setAnswer(q, s.c);
        break;
    case 2:
        setLines(q, "下の立体のたての長さはいくらでしょう。", "　たて×" + a + "×" + c + "＝" + V,
                 "　たて＝" + V + "÷（" + a + "×" + c + "）＝");
        setAnswer(q, s.b);
        break;
    default: // 3
        setLines(q, "下の立体の横の長さはいくらでしょう。", "　" + b + "×横×" + c + "＝" + V,
                 "　横＝" + V + "÷（" + b + "×" + c + "）＝");
        setAnswer(q, s.a);
        break;
    }
}

// The cuboid with its three marks; `asked` (1 height, 2 depth, 3 width)
// labels that edge "?" instead of its length.
void cuboidFigure(Figure& f, const Oblique& o, const VolumeSolid& s, int asked) {
    using namespace figkit;
    using namespace volume;
    drawBox(f, o, s.a, s.b, s.c, kEdgeColour);
    const double X = o.X, Y = o.Y;
    const double a = s.a, b = s.b, c = s.c;
    // The asked edge shows "?" followed by the unit. An asked value of 0 matches no edge, so every
    // length is shown.
    auto label = [&](int edge, int n) { return (asked == edge ? std::string("?") : numText(n)) + s.unit; };
    const LabelStyle style{kMarkPt, kLabelColour};
    // Mark positions use 500 drawing units per unit of width and 550 per unit of height. Each unit
    // of depth shifts a point 200 right and 220 up.
    drawMark(f, widthMark({X, Y + 550 * c}, s.a), {X + 250 * a - 700, Y + 550 * c + 300}, label(3, s.a), style);
    drawMark(f, heightMark({X + 500 * a + 200 * b, Y - 220 * b}, s.c),
             {X + 500 * a + 200 * b + 200, Y + 275 * c - 220 * b - 500}, label(1, s.c), style);
    drawMark(f, depthMark({X + 500 * a, Y + 550 * c}, s.b), {X + 500 * a + 100 * b, Y + 550 * c - 110 * b + 100},
             label(2, s.b), style);
}

// The edges that the lower block of the L-shaped solid adds, all visible.
void lowerBlockEdges(Figure& f, const Oblique& o, const VolumeSolid& s, Colour colour) {
    // top is the height at which the lower block starts. Since y grows downward, that block spans
    // from c - h down to the base at c.
    const double a = s.a, b = s.b, c = s.c, d = s.d, top = s.c - s.h;
    figkit::solidEdge(f, o.seg(a, top, 0, a, top, b), colour);         // receding at the join
    figkit::solidEdge(f, o.seg(a + d, top, 0, a + d, top, b), colour); // receding top right
    figkit::solidEdge(f, o.seg(a + d, c, 0, a + d, c, b), colour);     // receding bottom right
    figkit::solidEdge(f, o.seg(a + d, top, 0, a + d, c, 0), colour);   // front right
    figkit::solidEdge(f, o.seg(a + d, top, b, a + d, c, b), colour);   // back right
    figkit::solidEdge(f, o.seg(a, top, 0, a + d, top, 0), colour);     // front top
    figkit::solidEdge(f, o.seg(a, top, b, a + d, top, b), colour);     // back top
    figkit::solidEdge(f, o.seg(a, c, 0, a + d, c, 0), colour);         // front bottom
}

void lShapedFigure(Figure& f, const Oblique& o, const VolumeSolid& s) {
    using namespace figkit;
    using namespace volume;
    const double a = s.a, b = s.b, c = s.c, d = s.d, h = s.h, top = s.c - s.h;
    // the tall block: no bottom right receding edge; its right edges stop at
    // the lower block's top
    drawBox(f, o, a, b, c, kEdgeColour, (1u << kBottomRight) | (1u << kFrontRight) | (1u << kBackRight));
    solidEdge(f, o.seg(a, 0, 0, a, top, 0), kEdgeColour);
    solidEdge(f, o.seg(a, 0, b, a, top, b), kEdgeColour);
    lowerBlockEdges(f, o, s, kEdgeColour);
    dottedEdge(f, o.seg(a, c, b, a + d, c, b), kEdgeColour); // lower block's back bottom

    const double X = o.X, Y = o.Y, S = Y + 550 * top, B = Y + 550 * c;
    // The bottom width mark spans both blocks, so a 4 and d 4 give a label of 8.
    const int w = s.a + s.d;
    const LabelStyle style{kMarkPt, kLabelColour};
    drawMark(f, widthMark({X, Y}, s.a), {X + 250 * a - 700, Y + 300}, numText(s.a) + s.unit, style);
    drawMark(f, widthMark({X, B}, w), {X + 250.0 * w - 700, B + 300}, numText(w) + s.unit, style);
    // The full height c is marked on the left, with the -1000 argument and a label at X - 2400.
    // The lower block's height h is marked on the right.
    drawMark(f, heightMark({X, Y}, s.c, -1000), {X - 2400, Y + 275 * c - 500}, numText(s.c) + s.unit, style);
    drawMark(f, heightMark({X + 500 * (a + d) + 200 * b, S - 220 * b}, s.h),
             {X + 500 * (a + d) + 200 * b + 200, B - 275 * h - 220 * b - 500}, numText(s.h) + s.unit, style);
    drawMark(f, depthMark({X + 500 * (a + d), B}, s.b), {X + 500 * (a + d) + 100 * b, B - 110 * b + 100},
             numText(s.b) + s.unit, style);
}

// The six choices m, m², m³, cm, cm², cm³.
void choiceList(Figure& f) {
    using namespace volume;
    f.text(21000, 5500, "１：ｍ", kLinePt, kLabelColour);
    f.text(21000, 7500, "２：ｍ", kLinePt, kLabelColour);
    f.text(21000, 9500, "３：ｍ", kLinePt, kLabelColour);
    f.text(27000, 5500, "４：cｍ", kLinePt, kLabelColour);
    f.text(27000, 7500, "５：cｍ", kLinePt, kLabelColour);
    f.text(27000, 9500, "６：cｍ", kLinePt, kLabelColour);
    f.text(25000, 7500, "2", kSuperPt, kLabelColour);
    f.text(25000, 9500, "3", kSuperPt, kLabelColour);
    f.text(31600, 7500, "2", kSuperPt, kLabelColour);
    f.text(31600, 9500, "3", kSuperPt, kLabelColour);
}

} // namespace

Figure hyou(const VolumeSolid& s) {
    using namespace volume;
    Figure f;
    f.fill(kAreaLeft, kAreaTop, kAreaRight, kAreaBottom, kAreaColour);
    switch (s.mode) {
    case 0:
        // Mode 0 draws the box only for kinds 1 and 2, and further left (X 7000) than the other
        // modes. This leaves the area from x 21000 for the choice list.
        if (s.kind == 1 || s.kind == 2) cuboidFigure(f, Oblique{7000, 8000}, s, 0);
        choiceList(f);
        break;
    case 1: cuboidFigure(f, Oblique{14000, 8000}, s, 0); break;
    case 2: lShapedFigure(f, Oblique{14000, 8000}, s); break;
    case 3:
        cuboidFigure(f, Oblique{14000, 8000}, s, s.kind);
        f.text(3000, 5500, "体積：" + numText(s.V) + s.unit, kLinePt, kLabelColour);
        // The superscript 3 follows the volume text. It sits further right for any unit other than
        // "m".
        f.text(s.unit == "m" ? 9900 : 10300, 5500, "3", kSuperPt, kLabelColour);
        break;
    default: break;
    }
    return f;
}

Figure volumeDivision(const VolumeSolid& s) {
    using namespace figkit;
    using volume::kDivisionColour;
    Figure f;
    // Only the L-shaped solid has a hint figure; every other mode gets an empty one.
    if (s.mode != 2) return f;
    const Oblique o{14000, 8000};
    const double a = s.a, b = s.b, c = s.c, d = s.d, top = s.c - s.h;
    dottedEdge(f, o.seg(a, c, 0, a, c, b), kDivisionColour);     // the dividing plane's bottom receding edge
    dottedEdge(f, o.seg(a, top, b, a, c, b), kDivisionColour);   // and its back vertical edge
    dottedEdge(f, o.seg(a, c, b, a + d, c, b), kDivisionColour); // the lower block's back bottom
    solidEdge(f, o.seg(a, top, 0, a, c, 0), kDivisionColour);    // the dividing plane's front edge
    lowerBlockEdges(f, o, s, kDivisionColour);                   // its top receding edge and the block
    return f;
}

Question volumeQuestion(RandomSource& rng, int mode) {
    Question q;
    VolumeSolid s;
    s.mode = mode;
    switch (mode) {
    case 0: chooseUnit(rng, q, s); break;
    case 1: cuboid(rng, q, s); break;
    case 2: lShaped(rng, q, s); break;
    case 3: missingEdge(rng, q, s); break;
    // An unknown mode returns before any figure, tint or value is set.
    default: return q;
    }
    q.kind = s.kind;
    q.answerBox = kVolumeTints[mode];
    q.edit("Label10").backColour(kVolumeTints[mode]);
    q.edit("Label8").backColour(kVolumeTints[mode]);
    q.figure = hyou(s);
    q.hintFigure = volumeDivision(s);
    q.values = {{"a", s.a}, {"b", s.b}, {"c", s.c}, {"d", s.d}, {"h", s.h},
                {"V", s.V}, {"u", s.unit == "m" ? 2 : (s.unit == "cm" ? 1 : 0)}, {"l", mode == 3 ? s.kind : 0}};
    return q;
}

} // namespace kap
