// The drill framework's seams, shown with a small fake unit: an answer entry
// of its own, question and hint edits, a figure, hooks and control names that
// all come from the unit's definition, on a fake program behind the screen.
#include <QAbstractButton>
#include <QTest>

#include "core/RatingBars.h"
#include "drill/DrillScreen.h"
#include "drill/Kit.h"
#include "drill/Widgets.h"
#include "support/FakeHost.h"

using namespace kaptest;

namespace {

// Answers by pressing "Key" a number of times; right when the count equals
// the question's "answer".
class CountingEntry : public kap::AnswerEntry {
public:
    QStringList calls;
    int count = 0;
    void attach(kap::DrillScreen& s) override {
        calls << "attach";
        auto* b = qobject_cast<QAbstractButton*>(s.control("Key"));
        QObject::connect(b, &QAbstractButton::clicked, &s, [this, &s] {
            if (!s.questionOpen()) return;
            ++count;
            s.setShown("Command13", true);
            s.setShown("Again", true);
        });
    }
    void begin(kap::DrillScreen& s) override {
        calls << "begin";
        count = 0;
        s.setShown("Key", true);
    }
    void retry(kap::DrillScreen&) override {
        calls << "retry";
        count = 0;
    }
    bool judge(kap::DrillScreen& s) override {
        calls << "judge";
        return count == s.state().question.value("answer");
    }
    void wrong(kap::DrillScreen&) override { calls << "wrong"; }
    void hint(kap::DrillScreen&) override { calls << "hint"; }
    void pointer(kap::DrillScreen&, QPointF u) override { calls << QString("pointer %1").arg(int(u.y())); }
    void right(kap::DrillScreen& s) override {
        calls << "right";
        s.setShown("Key", false);
    }
};

CountingEntry* gEntry = nullptr;
QStringList gHooks;

const kap::UnitDefinition& fakeUnit() {
    static const kap::UnitDefinition u = [] {
        kap::UnitDefinition d;
        d.form = 90; // no unit of the program (90 and up are the tests'): the fake host keeps its counts
        d.title = "ためし";
        d.modeButtons = 2;
        d.shownModes = {0, 1};
        d.modeCaptions = {"一", "二"};
        d.randomLo = 0;
        d.randomHi = 1;
        d.narrow = true;
        d.retryButton = "Again";
        d.hintButton = "Help";
        d.answerBox = "";
        d.questionFrame = "Frame";
        d.indicator = "Strip";
        d.questionLines = {"Ask"};
        d.hintLines = {"Tip"};
        d.explanationLines = {};
        d.gridCell = [](int r, int i) { return QString("Cell(%1)").arg(3 * i + r); };
        d.modeColour = [](int i) { return i == 0 ? kap::Colour(0x00112233) : kap::Colour(0x00445566); };
        d.entry = [](const kap::UnitDefinition&) {
            auto e = std::make_unique<CountingEntry>();
            gEntry = e.get();
            return std::unique_ptr<kap::AnswerEntry>(std::move(e));
        };
        d.hooks.wrong = [](kap::DrillScreen& s) {
            gHooks << "wrong";
            s.setShown("Again", false);
        };
        d.hooks.pointer = [](kap::DrillScreen& s, QPointF u) {
            kap::setControlText(s.control("Ask"), QString("pointer %1").arg(int(u.y())));
        };
        d.hooks.modeBar = [](kap::DrillScreen&, bool shown) { gHooks << (shown ? "bar shown" : "bar hidden"); };
        d.generate = [](kap::RandomSource& rng, int mode) {
            kap::Question q;
            q.kind = rng.draw(1, 3);
            q.values["answer"] = q.kind;
            q.texts["Ask"] = "押す回数は" + std::to_string(q.kind) + "回";
            q.texts["Tip"] = "ヒント";
            q.edit("Extra").show().backColour(0x000000FF).setText("追加");
            q.hintEdit("Extra").foreColour(0x00FF0000);
            q.figure.fill(1000, 1000, 2000, 2000, mode == 0 ? 0x0000FF00 : 0x00FF0000);
            q.hintFigure.line(3000, 1000, 3000, 5000, 0x000000FF, 3);
            return q;
        };
        d.layout = [](const kap::UnitDefinition& u) {
            using namespace kap;
            LayoutTable t;
            kit::modeBar(t, u, 240, 120, 1380, 495, 120);
            t << roundShape("Frame", 240, 720, 9855, 1215).hidden();
            t << label("Ask", 240, 840, 9855, 375).hidden();
            t << textBox("Tip", 240, 2040, 9855, 495).hidden();
            t << label("Extra", 240, 3000, 3000, 375).hidden();
            t << roundShape("Shape1", 240, 3720, 9855, 2295);
            t << button("Key", 720, 3840, 732, 612).caption("押す").hidden();
            t << kit::pictureButton("Again", 4320, 3840, 1572, 612, "もう一度.gif", "もう一度").hidden();
            t << kit::pictureButton("Command13", 4320, 5280, 1572, 612, "ＯＫ１.gif", "ＯＫ").hidden();
            t << kit::pictureButton("Command1", 8040, 3840, 1572, 615, "スタート.gif", "スタート");
            t << kit::pictureButton("Help", 8040, 5280, 1572, 615, "ヒント.gif", "ヒント").hidden();
            t << lineControl("Bar", 1560, 2040, 2280, 2040).thick(3).fg(0x00C0C0C0);
            kit::scoreGrid(t, u, 240, 7200, 840, 1260, 285);
            kit::frameParts(t, u, QRect(120, 7140, 6600, 1260), QRect(7080, 7260, 1800, 900),
                            QRect(9120, 7260, 1800, 900), QRect(10560, 1200, 1080, 1092));
            return t;
        };
        return d;
    }();
    return u;
}

QRgb surfacePixel(kap::DrillScreen& s, double x, double y) {
    const QPointF p = s.surface().toPx(x, y);
    return s.surface().image().pixel(p.toPoint());
}

} // namespace

class TestFrameworkSeams : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { gHooks.clear(); }

    void aFakeUnitRunsOnTheSeams() {
        FakeHost h;
        h.appState.RecordMode = 1;
        h.random.push({1, 1});
        kap::DrillScreen s(h, fakeUnit());
        s.show();
        QCOMPARE(s.objectName(), QString("Form90"));
        QCOMPARE(h.soundOpens, 1);
        QVERIFY(gEntry);
        QCOMPARE(gEntry->calls, QStringList{"attach"});
        // a line control drawn between its two points
        auto* bar = qobject_cast<kap::KLine*>(find(&s, "Bar"));
        QVERIFY(bar);
        QCOMPARE(bar->from(), QPoint(104, 136));
        QCOMPARE(bar->to(), QPoint(152, 136));

        // mode colours from the definition, on the button and the named indicator
        QVERIFY(click(&s, "Command16(1)"));
        QCOMPARE(kap::backColour(find(&s, "Command16(1)")), kap::Colour(0x00445566));
        QCOMPARE(kap::backColour(find(&s, "Strip")), kap::Colour(0x00445566));

        h.random.push(2); // kind 2: press the key twice
        QVERIFY(click(&s, "Command1"));
        QCOMPARE(gHooks, QStringList{"bar hidden"});
        QCOMPARE(gEntry->calls.last(), QString("begin"));
        QCOMPARE(textOf(&s, "Ask"), QString("押す回数は2回"));
        QVERIFY(visible(&s, "Frame"));
        QCOMPARE(qobject_cast<kap::KShape*>(find(&s, "Frame"))->borderColour(), std::optional<kap::Colour>(0x00445566));
        // the question's edit: shown, coloured, its text
        QVERIFY(visible(&s, "Extra"));
        QCOMPARE(kap::backColour(find(&s, "Extra")), kap::Colour(0x000000FF));
        QCOMPARE(textOf(&s, "Extra"), QString("追加"));
        // the question's figure on the surface (mode 1 draws blue)
        QCOMPARE(surfacePixel(s, 1500, 1500), qRgb(0, 0, 255));
        // nothing drawn there yet: the form's own colour
        QCOMPARE(surfacePixel(s, 3000, 3000), kap::toQColor(uint(s.property("kapBack").toUInt())).rgb());

        // the hint: its lines, its edit and its figure
        QVERIFY(click(&s, "Help"));
        QCOMPARE(gEntry->calls.last(), QString("hint"));
        QVERIFY(!s.state().answerChecked); // this unit's hint is no check
        QVERIFY(visible(&s, "Tip"));
        QCOMPARE(kap::foreColour(find(&s, "Extra")), kap::Colour(0x00FF0000));
        QCOMPARE(surfacePixel(s, 3000, 3000), qRgb(255, 0, 0));

        // wrong: the entry's step and the unit's hook (which hides retry)
        QVERIFY(click(&s, "Key"));
        QVERIFY(visible(&s, "Again"));
        QVERIFY(click(&s, "Command13"));
        QCOMPARE(textOf(&s, "Text2"), QString("×"));
        QCOMPARE(gEntry->calls.mid(gEntry->calls.size() - 2), (QStringList{"judge", "wrong"}));
        QCOMPARE(gHooks.last(), QString("wrong"));
        QVERIFY(!visible(&s, "Again"));
        QCOMPARE(h.chimes, std::vector<int>{4});

        // the pointer hook gets drawing units
        s.formMouseMove(QPointF(100, 2000));
        QCOMPARE(gEntry->calls.last(), QString("pointer 2000"));
        QCOMPARE(textOf(&s, "Ask"), QString("pointer 2000"));
        QCOMPARE(gHooks.last(), QString("bar shown")); // y <= T shows the mode bar

        // right: the entry's step, counted in the unit's own grid cells
        QVERIFY(click(&s, "Key"));
        QVERIFY(click(&s, "Command13"));
        QCOMPARE(textOf(&s, "Text2"), QString("○"));
        QCOMPARE(gEntry->calls.last(), QString("right"));
        QVERIFY(!visible(&s, "Key"));
        QCOMPARE(textOf(&s, "Cell(3)"), QString("0")); // a hint before the wrong answer: no attempt
        QCOMPARE(h.chimes, (std::vector<int>{4, 24, 20}));
        QCOMPARE(h.stats.at(90).Attempts[2], int16_t(0));

        // a second check counts nothing and asks the entry nothing
        const int calls = int(gEntry->calls.size());
        s.checkClick();
        s.retryClick();
        QCOMPARE(int(gEntry->calls.size()), calls);

        // the hand-offs go to the host: help on the unit's topic, the menu
        // picture, the unload (once)
        QVERIFY(h.handOffs.isEmpty());
        s.helpPictureClick();
        s.menuPictureClick();
        s.menuPictureClick();
        s.unload();
        s.unload();
        QCOMPARE(h.handOffs, (QStringList{"help 90", "leave", "unloaded 90"}));
        QVERIFY(h.messages.isEmpty());
    }

    // "A hint counts as a check" is a flag of the definition: with it a hint
    // taken before any wrong answer marks the question checked.
    void aHintCountsAsACheckWhenTheDefinitionSaysSo() {
        for (bool flag : {false, true}) {
            kap::UnitDefinition d = fakeUnit();
            d.hintCountsAsCheck = flag;
            FakeHost h;
            h.random.push({1, 1});
            kap::DrillScreen s(h, d);
            s.show();
            s.modeClick(0);
            h.random.push(1);
            QVERIFY(click(&s, "Command1"));
            QVERIFY(!s.state().answerChecked);
            QVERIFY(click(&s, "Help"));
            QVERIFY(s.state().hintTaken);
            QCOMPARE(s.state().answerChecked, flag);
        }
    }

    // A figure replayed in one go paints exactly what its steps paint one by
    // one (the nested boxes of the rating bars are painted only where they
    // show), in both layouts and both drawing units.
    void aFigurePaintsAsItsStepsOneByOne() {
        kap::DrillState st;
        st.VisitFirstTry = 3;
        st.VisitAfterWrong = 2;
        st.VisitHints = 1;
        kap::UnitStats stats(4);
        stats.Attempts[1] = 7;
        stats.Corrects[1] = 4;
        for (bool narrow : {false, true})
            for (double factor : {1.0, 1.25}) {
                const kap::BarsPicture pic = kap::ratingBars(st, stats, 4, narrow);
                kap::Figure f;
                for (const kap::BarRect& r : pic.rects) f.fill(r.x1, r.y1, r.x2, r.y2, r.colour);
                f.line(100, 100, 9000, 5000, 0x00FF00FF, 2, true).point(500, 500, 0x0000FF00).fill(0, 0, 300, 300, 0x00808080);
                const double unit = narrow ? kap::DrawingSurface::kUnitXNarrow : kap::DrawingSurface::kUnitX;
                const QSize size(kap::twipsToPx(kap::kFormClientTwipsW, factor), kap::twipsToPx(kap::kFormClientTwipsH, factor));
                kap::DrawingSurface once(size, unit, factor), steps(size, unit, factor);
                once.draw(f);
                for (const kap::DrawStep& d : f.steps) {
                    if (d.kind == kap::DrawStep::Kind::Fill) steps.fillRect(d.x1, d.y1, d.x2, d.y2, d.colour);
                    else if (d.kind == kap::DrawStep::Kind::Line) steps.line(d.x1, d.y1, d.x2, d.y2, d.colour, d.width, d.dotted);
                    else if (d.kind == kap::DrawStep::Kind::Point) steps.point(d.x1, d.y1, d.colour);
                }
                QVERIFY(pic.rects.size() > 26);
                QCOMPARE(once.image(), steps.image());
            }
    }
};

QTEST_MAIN(TestFrameworkSeams)
#include "test_framework_seams.moc"
