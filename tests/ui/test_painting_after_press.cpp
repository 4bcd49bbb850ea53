// What a press leaves on the screen, against the same state painted afresh:
// after every press of a question's cycle the window shows what a full
// painting shows, the surface holds the rating bars of the counts now (not
// the ones drawn before), and the verdict is on the screen when its chime
// starts. Both layouts, the speed unit.
#include <QAbstractButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

#include "app/App.h"
#include "core/AnswerPad.h"
#include "core/Colour.h"
#include "core/RatingBars.h"
#include "drill/DrillScreen.h"
#include "drill/Layout.h"
#include "drill/Widgets.h"
#include "support/TestApp.h"

using namespace kaptest;

namespace {

// Calls onNote at every note on, while the chime would start.
class WatchedMidiOut : public kap::MidiOut {
public:
    void open() override { open_ = true; }
    void shortMsg(uint32_t msg) override {
        if (open_ && (msg & 0xF0) == 0x90 && (msg >> 16) != 0 && onNote) onNote();
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    std::function<void()> onNote;

private:
    bool open_ = false;
};

// The pixels of `area` where the window and a full painting differ by more
// than antialiased text's rounding; empty when none.
QRect differing(QWidget* s, const QRect& area) {
    const QImage shown = s->screen()->grabWindow(s->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage full = s->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRect diff;
    const QRect in = area & full.rect() & shown.rect();
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x) {
            const QRgb a = shown.pixel(x, y), b = full.pixel(x, y);
            const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                    std::abs(qBlue(a) - qBlue(b))});
            if (d > 16) diff |= QRect(x, y, 1, 1);
        }
    return diff;
}

// Every event the press left is handled: what it marked is painted.
void settle() {
    for (int pass = 0; pass < 20; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

class TestPaintingAfterPress : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aPressShowsWhatAFreshPaintingShows_data() {
        QTest::addColumn<int>("layout");
        QTest::newRow("800x600") << 1;
        QTest::newRow("1024x768") << 2;
    }

    // A caption fitted to its room is fitted again when its text, font or
    // room changes: after each change the control shows what a control made
    // afresh in that state shows.
    void aFittedCaptionFollowsItsChanges() {
        const QString longText = "とても長い説明の文字列です", shortText = "短い";
        const auto fresh = [](auto* made, const QFont& f, const QString& text, QSize size) {
            made->setFont(f);
            made->setText(text);
            made->resize(size);
            return made->grab().toImage();
        };
        QFont big(kap::kGothic);
        big.setPixelSize(20);
        QFont small = big;
        small.setPixelSize(12);
        kap::KButton button;
        kap::KFitLabel label;
        const QList<std::tuple<QFont, QString, QSize>> states = {
            {big, longText, {80, 30}}, {big, shortText, {80, 30}}, {big, longText, {80, 30}},
            {big, longText, {300, 30}}, {big, longText, {80, 30}}, {small, longText, {80, 30}}};
        for (const auto& [f, text, size] : states) {
            const QString what = text + QString(" %1px %2").arg(f.pixelSize()).arg(size.width());
            QCOMPARE(fresh(&button, f, text, size), fresh(std::make_unique<kap::KButton>().get(), f, text, size));
            QVERIFY2(button.shownFont() == kap::fittedFont(f, text, button.captionRect().width()), qPrintable(what));
            QCOMPARE(fresh(&label, f, text, size), fresh(std::make_unique<kap::KFitLabel>().get(), f, text, size));
            QVERIFY2(label.shownFont() == kap::fittedFont(f, text, label.textRoom()), qPrintable(what));
        }
    }

    // A press repaints what it changed in one pass of the window (the
    // window system gets one update); a right answer in two: its verdict
    // before the chime, the counts, bars and explanation after it.
    void aPressPaintsInOnePass() {
        TestApp t;
        t.app->state().RecordMode = 1;
        t.app->setRandom(std::make_unique<kap::RealRandom>(20261213u));
        t.app->chime().setNoteLength(std::chrono::milliseconds(0));
        t.app->openUnit(12);
        auto* s = qobject_cast<kap::DrillScreen*>(t.current());
        QVERIFY(QTest::qWaitForWindowExposed(s));
        settle();
        // a pass: paint events delivered without the event loop turning between them
        struct Passes : QObject {
            int passes = 0, paints = 0;
            bool inPass = false;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() != QEvent::Paint) return false;
                ++paints;
                if (!inPass) {
                    ++passes;
                    inPass = true;
                    QTimer::singleShot(0, this, [this] { inPass = false; });
                }
                return false;
            }
        } seen;
        s->installEventFilter(&seen);
        for (QWidget* c : s->findChildren<QWidget*>()) c->installEventFilter(&seen);
        const auto press = [&](const std::function<void()>& fn) {
            seen.passes = seen.paints = 0;
            fn();
            settle();
            return seen.passes;
        };
        QCOMPARE(press([&] { s->startClick(); }), 1);
        QVERIFY(seen.paints > 1); // the question's texts, the pad, the figure: together
        const std::vector<int> keys = kap::AnswerPad::pressesFor(s->state().question.expectedMilli);
        QVERIFY(!keys.empty());
        for (int key : keys) QCOMPARE(press([&] { QVERIFY(s->pressIfShown(QString("Command4(%1)").arg(key))); }), 1);
        QCOMPARE(press([&] { s->checkClick(); }), 2);
        QVERIFY(s->state().questionDone);
        QCOMPARE(press([&] { s->startClick(); }), 1);
    }

    void aPressShowsWhatAFreshPaintingShows() {
        QFETCH(int, layout);
        TestApp t;
        auto out = std::make_unique<WatchedMidiOut>();
        WatchedMidiOut* midi = out.get();
        auto rng = std::make_unique<kap::ScriptedRandom>();
        kap::ScriptedRandom* draws = rng.get();
        kap::App app(t.workdir(), std::move(rng), std::move(out));
        app.chime().setNoteLength(std::chrono::milliseconds(0));
        app.state().RecordMode = 1;
        app.state().ResolutionMode = int16_t(layout);
        app.inform = [](QWidget*, const QString&, const QString&) {};
        draws->push({1, 1}); // the character's frames
        app.openUnit(12);
        auto* s = qobject_cast<kap::DrillScreen*>(app.current());
        QVERIFY(s);
        QVERIFY(QTest::qWaitForWindowExposed(s));
        settle();

        // the surface: the background and the bars of the counts now
        auto surfaceIsFresh = [&](const QString& step) {
            kap::DrawingSurface fresh(s->surface().size(),
                                      s->def().narrow ? kap::DrawingSurface::kUnitXNarrow : kap::DrawingSurface::kUnitX,
                                      s->layoutFactor());
            fresh.setBackground(kap::schemeColours(app.state().ColourScheme).background);
            const kap::BarsPicture pic =
                kap::ratingBars(s->state(), app.state().statsOfForm(12), s->def().modeButtons, s->def().narrow);
            kap::Figure bars;
            for (const kap::BarRect& r : pic.rects) bars.fill(r.x1, r.y1, r.x2, r.y2, r.colour);
            fresh.draw(bars, true);
            QVERIFY2(s->surface().image() == fresh.image(), qPrintable(step + ": the surface is not its counts' bars"));
        };
        auto check = [&](const QString& step) {
            settle();
            const QRect d = differing(s, s->rect());
            QWidget* at = d.isEmpty() ? nullptr : s->childAt(d.center());
            QVERIFY2(d.isEmpty(), qPrintable(QStringLiteral("%1: the window differs from a full painting in %2x%3 at "
                                                            "(%4,%5), %6")
                                                 .arg(step).arg(d.width()).arg(d.height()).arg(d.x()).arg(d.y())
                                                 .arg(at ? at->objectName() : QString("the screen"))));
            surfaceIsFresh(step);
        };
        // at the chime, the verdict (and after a right answer the next button) is on the screen
        int notes = 0;
        QStringList late;
        midi->onNote = [&] {
            ++notes;
            for (const char* name : {"Text2", "Command1"})
                if (QWidget* w = find(s, name); w && w->isVisible() &&
                                               !differing(s, QRect(w->mapTo(s, QPoint(0, 0)), w->size())).isEmpty())
                    late << name;
        };
        auto press = [&](const char* name) { QVERIFY2(click(s, name), name); };

        check("opened");
        press("Command16(0)");
        check("mode");
        for (int round = 0; round < 3; ++round) {
            draws->push({6, 45});
            press("Command1");
            check("start/next");
            if (round != 1) {
                press("Command4(9)");
                check("typed");
                press("Command13");
                check("wrong answer");
                QCOMPARE(textOf(s, "Text2"), QString("×"));
                press("Command14");
                check("retry");
            }
            press("Command4(4)");
            press("Command4(5)");
            check("typed");
            press("Command13");
            QCOMPARE(textOf(s, "Text2"), QString("○"));
            check("right answer");
        }
        QCOMPARE(notes, 2 + 3 * 2); // a note for each of two wrong answers, two for each of three right ones
        QVERIFY2(late.isEmpty(), qPrintable("painted after the chime: " + late.join(", ")));
        app.showMenu();
    }
};

QTEST_MAIN(TestPaintingAfterPress)
#include "test_painting_after_press.moc"
