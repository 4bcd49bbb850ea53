// The drill framework on the speed unit: opening, mode bar, start/next,
// verdicts, chimes, counting, grid, bars, pointer, colour schemes.
#include <QImage>
#include <QTest>

#include "core/RatingBars.h"
#include "core/UnitCatalogue.h"
#include "drill/DrillScreen.h"
#include "drill/UnitDefinition.h"
#include "app/App.h"
#include "drill/Layout.h"
#include "support/TestApp.h"
#include "support/UnitScreen.h"

using namespace kaptest;

namespace {

// Sorts a bar pixel into one of the three ramp families; anything else, such as the scheme's
// background or white, counts as None.
enum class Shade { Green, Pink, Blue, None };

// Which ramp colours a pixel of the bars: the blue ramp is full blue, the
// green ramp full green, the pink ramp full red.
Shade shadeAt(kap::DrillScreen* s, double x, double y) {
    // The whole screen is grabbed afresh on each call, so the answer reflects the bars as drawn at
    // that moment. x and y are in form units, the same units that formMouseMove takes, and toPx
    // turns them into a pixel.
    const QImage img = s->grab().toImage();
    const QColor c = img.pixelColor(s->surface().toPx(x, y).toPoint());
    // Each family asks for one channel at 255 and both others below it, so a pure white pixel
    // (255, 255, 255) matches none of them. Blue is tested first.
    if (c.blue() == 255 && c.red() < 255 && c.green() < 255) return Shade::Blue;
    if (c.green() == 255 && c.red() < 255 && c.blue() < 255) return Shade::Green;
    // Pink is told apart by full red together with a blue of at least 200. Green must stay below
    // 255.
    if (c.red() == 255 && c.green() < 255 && c.blue() >= 200) return Shade::Pink;
    return Shade::None;
}

} // namespace

// Each test gets a fresh TestApp from init and drops it in cleanup. Most tests open the speed unit
// (form 12) through open(), then push the random draws a question needs before pressing start.
class TestDrillScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApp> t;

    // The two draws have to be queued before openUnit, because the opening consumes them. The
    // result is null if the current screen is not a DrillScreen.
    kap::DrillScreen* open() {
        t->rng->push({1, 1}); // the two character-frame draws of the opening
        t->app->openUnit(12);
        return qobject_cast<kap::DrillScreen*>(t->current());
    }

private Q_SLOTS:
    // RecordMode is set before any screen opens, so every unit opened in a test sees it.
    void init() { t = std::make_unique<TestApp>(); t->app->state().RecordMode = 1; }
    void cleanup() { t.reset(); }

    // Every unit opened with counts shows its rating bars at once (the total
    // bar among them), in both layouts: the surface holds exactly the bars
    // on the scheme's background, as the same bars drawn afresh, and pixels
    // only for the part of the form they cover.
    void everyUnitOpensWithItsBars() {
        // Every catalogue unit is tried in both layouts. Slot i is given 10·i attempts and 7·i
        // correct answers, so each bar has a height: slot 3, for example, holds 30 attempts with
        // 21 right.
        for (const kap::UnitInfo& unit : kap::kUnits) {
            for (int layout : {1, 2}) {
                const QString what = QString("form %1, layout %2").arg(unit.form).arg(layout);
                kap::UnitStats& stats = t->app->state().statsOfForm(unit.form);
                // Stats slots are counted from 1 up to slots() inclusive.
                for (int i = 1; i <= stats.slots(); ++i) {
                    stats.Attempts[i] = int16_t(10 * i);
                    stats.Corrects[i] = int16_t(7 * i);
                }
                // This support helper opens the unit in the given layout, unlike t->app->openUnit,
                // which open() uses.
                kap::DrillScreen* s = kaptest::openUnit(*t, unit.form, layout);
                QVERIFY2(s, qPrintable(what));
                const kap::UnitDefinition* def = kap::App::unit(unit.form);
                QVERIFY(def);
                // The expected bars are computed on their own, from the same state, stats, mode
                // buttons and width that the screen uses.
                const kap::BarsPicture pic = kap::ratingBars(s->state(), stats, def->modeButtons, def->narrow);
                QVERIFY2(!pic.rects.empty(), qPrintable(what));
                kap::Figure bars;
                for (const kap::BarRect& r : pic.rects) bars.fill(r.x1, r.y1, r.x2, r.y2, r.colour);
                // The fresh surface copies the screen's pixel size, uses the narrow or normal form
                // width, and a scale of 1.25 for layout 2 or 1.0 otherwise. Its image must then
                // equal the screen's image exactly.
                kap::DrawingSurface fresh(s->surface().image().size(),
                                          def->narrow ? kap::DrawingSurface::kUnitXNarrow : kap::DrawingSurface::kUnitX,
                                          layout == 2 ? 1.25 : 1.0);
                fresh.setBackground(kap::schemeColours(t->app->state().ColourScheme).background);
                fresh.draw(bars, true);
                QVERIFY2(s->surface().image() == fresh.image(), qPrintable(what));
                // pixels only where something is drawn: the bars' box, grown
                // to whole steps of 64 pixels
                QRect drawn;
                // The colour of pixel (0,0) is taken as the background. drawn grows to the
                // bounding box of every pixel that differs from it.
                const QImage all = s->surface().image();
                const QRgb bg = all.pixel(0, 0);
                for (int y = 0; y < all.height(); ++y)
                    for (int x = 0; x < all.width(); ++x)
                        if (all.pixel(x, y) != bg) drawn |= QRect(x, y, 1, 1);
                // The surface's area must hold all drawn pixels and may be at most 128 pixels
                // larger in each direction. A 300×200 drawing, for example, allows an area of at
                // most 428×328.
                const QRect area = s->surface().area();
                QVERIFY2(area.contains(drawn), qPrintable(what));
                QVERIFY2(area.width() <= drawn.width() + 2 * 64 && area.height() <= drawn.height() + 2 * 64,
                         qPrintable(QStringLiteral("%1: pixels %2x%3 for %4x%5 drawn")
                                        .arg(what).arg(area.width()).arg(area.height())
                                        .arg(drawn.width()).arg(drawn.height())));
                // Going back to the menu lets the next iteration open its unit from a clean start.
                t->app->showMenu();
            }
        }
    }

    // The character stands on the "今回" bar from the bottom of its climb to
    // the top, on every unit in both layouts: inside the window, and neither
    // covering a control nor covered by one (the pictures and the grid's box
    // below the bars, the panel at its left, the captions above).
    void theCharacterCoversNothing() {
        // Visit counts that set how high the "今回" blue column reaches, and so where the character
        // stands.
        struct Place {
            const char* name;
            int16_t firstTry, afterWrong;
        };
        // The expected feet come from 24000 − 14000·firstTry/(firstTry+afterWrong): bottom (0,1)
        // gives 24000, middle (1,1) gives 17000 and top (1,0) gives 10000.
        const Place places[] = {{"bottom", 0, 1}, {"middle", 1, 1}, {"top", 1, 0}};
        for (const auto& unit : kap::kUnits) {
            for (int layout : {1, 2}) {
                kap::DrillScreen* s = kaptest::openUnit(*t, unit.form, layout);
                QVERIFY(s);
                QWidget* character = find(s, "Image1");
                QVERIFY(character);
                for (const Place& at : places) {
                    const QString what = QString("form %1, layout %2, %3").arg(unit.form).arg(layout).arg(at.name);
                    s->state().VisitFirstTry = at.firstTry;
                    s->state().VisitAfterWrong = at.afterWrong;
                    // Hints are cleared so the column depends only on the two counts that the
                    // expected top uses.
                    s->state().VisitHints = 0;
                    s->drawRatingBars();
                    const QRect c = character->geometry();
                    // its feet on the top of the blue column (the green one at the bottom)
                    const double top = at.firstTry == 0 ? 24000 : 24000 - 14000.0 * at.firstTry / (at.firstTry + at.afterWrong);
                    // QRect::bottom() is inclusive, so the feet sit on row bottom()+1. This must
                    // equal the rounded pixel row of the column's top.
                    QCOMPARE(c.bottom() + 1, int(std::lround(s->surface().toPx(0, top).y())));
                    QVERIFY2(s->rect().contains(c), qPrintable(what));
                    // Only the screen's direct children that are visible, other than the character
                    // itself, are checked for overlap.
                    for (QWidget* w : s->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                        if (w != character && w->isVisible())
                            QVERIFY2(!w->geometry().intersects(c),
                                     qPrintable(QStringLiteral("%1: the character at %2,%3 and %4 at %5,%6 %7x%8")
                                                    .arg(what).arg(c.x()).arg(c.y()).arg(w->objectName())
                                                    .arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())));
                }
                t->app->showMenu();
            }
        }
    }

    // The pupil's name is set before opening, since the title puts it after the unit name.
    void opensInRandomModeWithStartButton() {
        t->app->state().PupilName = "たろう";
        auto* s = open();
        QVERIFY(s);
        QCOMPARE(s->objectName(), QString("Form12"));
        QCOMPARE(s->windowTitle(), QString("速さ　　　たろう"));
        // In random mode the four mode buttons, the mode bar and the start button show, while the
        // answer pad, check, hint and verdict controls stay hidden.
        for (const char* n : {"Command16(0)", "Command16(1)", "Command16(2)", "Command16(3)", "Command22", "Shape3", "Command1"})
            QVERIFY2(visible(s, n), n);
        for (const char* n : {"Label3", "Label4", "Command4(0)", "Command13", "Command14", "Command10", "Text2", "Text3"})
            QVERIFY2(!visible(s, n), n);
        // The mode bar (Command22) and Shape3 share one colour, and an unchosen mode button has
        // another.
        QCOMPARE(kap::backColour(find(s, "Command22")), kap::Colour(0x0080C0FF));
        QCOMPARE(kap::backColour(find(s, "Shape3")), kap::Colour(0x0080C0FF));
        QCOMPARE(kap::backColour(find(s, "Command16(0)")), kap::Colour(0x00C0C0C0));
        QCOMPARE(find(s, "Command1")->accessibleName(), QString("スタート"));
        // Opening the unit opens MIDI output exactly once.
        QCOMPARE(t->midi->opens, 1);
        // grid headers carry the mode names
        QCOMPARE(textOf(s, "Label1(3)"), QString("基本"));
        QCOMPARE(textOf(s, "Label1(6)"), QString("時間"));
    }

    // The draws give mode 1, kind 1, a speed of 40 and 3 hours, so the question asks for 120 km ÷
    // 3 = 40.
    void questionFlowFirstTryRight() {
        auto* s = open();
        // random mode draws mode 1; kind 1, v = 40, t = 3
        t->rng->push({1, 1, 40, 3});
        QVERIFY(click(s, "Command1"));
        // The title now shows the question number and no longer the pupil's name.
        QCOMPARE(s->windowTitle(), QString("速さ　　1問目　　　　"));
        QCOMPARE(textOf(s, "Label6"), QString("　120ｋｍを3時間で走る自動車は時速何ｋｍですか。 "));
        QVERIFY(!visible(s, "Command1"));
        QVERIFY(!visible(s, "Command16(0)"));
        QVERIFY(!visible(s, "Shape3"));
        QVERIFY(visible(s, "Command4(10)"));
        QVERIFY(!visible(s, "Command13"));
        QCOMPARE(kap::backColour(find(s, "Label4")), kap::Colour(0x00C0E0FF)); // random tint
        // The check and hint-area buttons appear only once something has been typed on the pad.
        typeOnPad(s, "40");
        QCOMPARE(textOf(s, "Label4"), QString("40"));
        QVERIFY(visible(s, "Command13"));
        QVERIFY(visible(s, "Command14"));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        QVERIFY(visible(s, "Text2"));
        QCOMPARE(kap::foreColour(find(s, "Text2")), kap::Colour(0x00C0C000));
        QVERIFY(visible(s, "Command1"));
        QCOMPARE(find(s, "Command1")->accessibleName(), QString("次へ"));
        QVERIFY(visible(s, "Command16(2)"));
        QVERIFY(!visible(s, "Command4(3)"));
        QVERIFY(visible(s, "Text3"));
        QCOMPARE(textOf(s, "Text3"), QString("120÷3＝40"));
        QCOMPARE(textOf(s, "Text9"), QString("答え　時速40ｋｍ"));
        QCOMPARE(kap::foreColour(find(s, "Text3")), kap::Colour(0x00C0E0FF));
        // the correct chime: keys 84 and 80
        QCOMPARE(t->midi->messages, (std::vector<uint32_t>{0x007F5490, 0x00005490, 0x007F5090, 0x00005090}));
        // Mode m is counted in stats slot m+1 and shown in grid column m. Mode 1 therefore lands
        // in Attempts[2] and in Text6(1)/Text7(1)/Text8(1).
        const auto& st = t->app->state().statsOfForm(12);
        QCOMPARE(st.Attempts[2], int16_t(1));
        QCOMPARE(st.Corrects[2], int16_t(1));
        QCOMPARE(textOf(s, "Text6(1)"), QString("1"));
        QCOMPARE(textOf(s, "Text7(1)"), QString("1"));
        // One right out of one attempt gives 100. Mode 0 has no attempts, so its column is left
        // empty instead of showing 0.
        QCOMPARE(textOf(s, "Text8(1)"), QString("100"));
        QCOMPARE(textOf(s, "Text8(0)"), QString(""));
        // a second check cannot count the question again
        QVERIFY(!click(s, "Command13"));
        s->checkClick();
        QCOMPARE(st.Attempts[2], int16_t(1));
        QCOMPARE(s->state().SetAnswered, int16_t(1));
    }

    // Choosing fixed mode 3 colours both its button and Shape3 in the same way.
    void wrongThenRight() {
        auto* s = open();
        QVERIFY(click(s, "Command16(3)")); // fixed mode 3 "時間"
        QCOMPARE(kap::backColour(find(s, "Command16(3)")), kap::Colour(0x00FF8080));
        QCOMPARE(kap::backColour(find(s, "Shape3")), kap::Colour(0x00FF8080));
        // In a fixed mode no mode is drawn, so only three values are queued: 50 km/h and 4 hours,
        // which gives 200 km.
        t->rng->push({1, 50, 4});
        QVERIFY(click(s, "Command1"));
        QCOMPARE(textOf(s, "Label6"), QString("　時速50ｋｍで走る自動車が200ｋｍ進むのにかかる時間は何時間でしょう。 "));
        // The answer box takes a different tint from the random-mode one.
        QCOMPARE(kap::backColour(find(s, "Label4")), kap::Colour(0x00FFD0D0));
        typeOnPad(s, "5");
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        QCOMPARE(kap::foreColour(find(s, "Text2")), kap::Colour(0x000000FF));
        // The wrong chime is a single key on and off, against the two keys of the right chime.
        QCOMPARE(t->midi->messages, (std::vector<uint32_t>{0x007F4090, 0x00004090}));
        QVERIFY(!visible(s, "Command13"));
        QVERIFY(visible(s, "Command14"));
        QCOMPARE(textOf(s, "Label4"), QString("5")); // the wrong entry stays until the next press
        typeOnPad(s, "4");
        QCOMPARE(textOf(s, "Label4"), QString("4"));
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        const auto& st = t->app->state().statsOfForm(12);
        // A right answer after a wrong one counts the attempt but not a correct one. Text8(3)
        // therefore shows 0 percent, and the visit records one answer after a wrong.
        QCOMPARE(st.Attempts[4], int16_t(1));
        QCOMPARE(st.Corrects[4], int16_t(0));
        QCOMPARE(textOf(s, "Text8(3)"), QString("0"));
        QCOMPARE(s->state().VisitAfterWrong, int16_t(1));
    }

    // Mode 2, with 500 m a minute for 10 minutes, so the answer is 5000. The hint button hides
    // itself once used.
    void hintedQuestionCountsOnlyTheHint() {
        auto* s = open();
        QVERIFY(click(s, "Command16(2)"));
        t->rng->push({2, 50, 10});
        QVERIFY(click(s, "Command1"));
        QVERIFY(click(s, "Command10"));
        QVERIFY(visible(s, "Text1(0)"));
        QCOMPARE(textOf(s, "Text1(0)"), QString("　１分間に500ｍ進むので、10分間にはその10倍進む。"));
        QVERIFY(!visible(s, "Command10"));
        typeOnPad(s, "5000");
        QVERIFY(click(s, "Command13"));
        const auto& st = t->app->state().statsOfForm(12);
        // A hinted question adds nothing to the stats slot and is counted only among the visit's
        // hints.
        QCOMPARE(st.Attempts[3], int16_t(0));
        QCOMPARE(s->state().VisitHints, int16_t(1));
        QCOMPARE(s->state().SetFirstTry, int16_t(1)); // a hint does not matter for the set score
        // the "今回" bar is all green: one hinted question only
        QImage img = s->grab().toImage();
        QPointF mid = s->surface().toPx(31600, 17000);
        QColor c = img.pixelColor(mid.toPoint());
        QCOMPARE(c.green(), 255);
        QVERIFY(c.blue() >= 150 && c.red() >= 50);
        // the bar's middle column is the brightest shade, k = 25
        QCOMPARE(c, kap::toQColor(kap::rampColour(kap::Ramp::Green, 25)));
    }

    // Under option 1 a set has ten questions. Eight right at the first check and two right after a
    // wrong answer give 80 points.
    void setOfTenIsRatedOnTheEleventhPress() {
        t->app->state().QuestionCountOption = 1;
        auto* s = open();
        QVERIFY(click(s, "Command16(0)"));
        for (int i = 0; i < 10; ++i) {
            t->rng->push({6, 20}); // kind 6: the answer is a = 20
            QVERIFY(click(s, "Command1"));
            // Questions 9 and 10 (i = 8 and 9) get a wrong entry first and are then answered
            // right.
            typeOnPad(s, i < 8 ? "20" : "21");
            QVERIFY(click(s, "Command13"));
            if (i >= 8) {
                typeOnPad(s, "20");
                QVERIFY(click(s, "Command13"));
            }
        }
        // No message appears after the tenth check: the set is rated only when start is pressed
        // again.
        QVERIFY(t->messages.isEmpty());
        t->rng->push({6, 20});
        QVERIFY(click(s, "Command1"));
        QCOMPARE(t->messages, QStringList{"あといっぽ！　80点です"});
        QCOMPARE(s->windowTitle(), QString("速さ　　11問目　　　　"));
    }

    // The draws give mode 1 and kind 2. While a question is up, the mode bar returns only for a
    // pointer at y ≤ 3500 in form units.
    void pointerShowsModeBarAndBanner() {
        auto* s = open();
        t->rng->push({1, 2, 30, 3});
        QVERIFY(click(s, "Command1"));
        QVERIFY(!visible(s, "Command22"));
        s->formMouseMove(QPointF(1000, 3600));
        QVERIFY(!visible(s, "Command22"));
        s->formMouseMove(QPointF(1000, 3500));
        QVERIFY(visible(s, "Command22"));
        QVERIFY(visible(s, "Command16(3)"));
        QVERIFY(visible(s, "Picture1"));
        // Picture1 shows for a pointer at y ≤ 23000 and hides from 23001 down. Moving over the
        // banner also hides it.
        s->formMouseMove(QPointF(1000, 23001));
        QVERIFY(!visible(s, "Picture1"));
        s->formMouseMove(QPointF(1000, 23000));
        QVERIFY(visible(s, "Picture1"));
        s->bannerMouseMove(QPoint(5, 3));
        QVERIFY(!visible(s, "Picture1"));
    }

    // One row per colour scheme 0–8, each with its form background and panel colour as RGB
    // triples.
    void colourSchemes_data() {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("panel");
        const int bg[9][3] = {{96, 128, 128}, {100, 100, 115}, {100, 85, 100}, {150, 170, 170}, {155, 155, 170},
                              {185, 170, 155}, {175, 190, 175}, {160, 170, 180}, {185, 160, 170}};
        const int panel[9][3] = {{0, 192, 192}, {128, 128, 192}, {192, 96, 192}, {96, 192, 192}, {144, 144, 192},
                                 {224, 192, 128}, {160, 224, 160}, {144, 192, 240}, {224, 160, 192}};
        for (int i = 0; i < 9; ++i)
            QTest::newRow(qPrintable(QString::number(i))) << i << QColor(bg[i][0], bg[i][1], bg[i][2])
                                                          << QColor(panel[i][0], panel[i][1], panel[i][2]);
    }
    void colourSchemes() {
        QFETCH(int, scheme);
        QFETCH(QColor, background);
        QFETCH(QColor, panel);
        t->app->state().ColourScheme = int16_t(scheme);
        auto* s = open();
        QImage img = s->grab().toImage();
        // A pixel 4 from the right edge at y 60 is plain form background.
        QCOMPARE(img.pixelColor(s->width() - 4, 60), background);  // the form
        QWidget* p = find(s, "Shape1");
        // Sampled 140 pixels right of Shape1's centre and 6 above its bottom, this point lies on
        // the panel fill.
        QCOMPARE(img.pixelColor(p->geometry().center().x() + 140, p->geometry().bottom() - 6), panel);
        // Picture1 takes the scheme's background as its own back colour.
        QCOMPARE(kap::backColour(find(s, "Picture1")), kap::fromQColor(background));
    }

    // Fixed mode 0, so every answer counts in stats slot 1 and grid column 0. Kind 6 questions
    // have the drawn value itself as their answer.
    void fourWaysOfAnsweringInOneVisit() {
        auto* s = open();
        QVERIFY(click(s, "Command16(0)"));
        const auto& st = t->app->state().statsOfForm(12);
        auto ask = [&](int a) {
            t->rng->push({6, a}); // kind 6: the answer is a
            QVERIFY(click(s, "Command1"));
        };
        auto answer = [&](const QString& v) {
            typeOnPad(s, v);
            QVERIFY(click(s, "Command13"));
        };
        // before any question: no "今回" bar
        QCOMPARE(shadeAt(s, 31600, 17000), Shade::None);

        // 1. right at the first check
        ask(20);
        answer("20");
        QCOMPARE(st.Attempts[1], int16_t(1));
        QCOMPARE(st.Corrects[1], int16_t(1));
        QCOMPARE(textOf(s, "Text6(0)"), QString("1"));
        QCOMPARE(textOf(s, "Text8(0)"), QString("100"));
        // One first-try answer makes the whole "今回" column blue. The "総合" column at x 33200 is
        // blue too, at 1 of 1.
        QCOMPARE(shadeAt(s, 31600, 11000), Shade::Blue);
        QCOMPARE(shadeAt(s, 31600, 23000), Shade::Blue);
        QCOMPARE(shadeAt(s, 33200, 11000), Shade::Blue);

        // 2. hint, then right: counts only the hint
        ask(30);
        QVERIFY(click(s, "Command10"));
        answer("30");
        QCOMPARE(st.Attempts[1], int16_t(1));
        QCOMPARE(s->state().VisitHints, int16_t(1));
        // One hint and one first try split the column in half: green above, blue below.
        QCOMPARE(shadeAt(s, 31600, 12000), Shade::Green);
        QCOMPARE(shadeAt(s, 31600, 20000), Shade::Blue);

        // 3. wrong, then right
        ask(40);
        answer("41");
        QCOMPARE(textOf(s, "Text2"), QString("×"));
        QVERIFY(click(s, "Command10")); // a hint after a wrong answer changes nothing
        answer("40");
        QCOMPARE(st.Attempts[1], int16_t(2));
        QCOMPARE(st.Corrects[1], int16_t(1));
        // Two attempts with one right show 50.
        QCOMPARE(textOf(s, "Text8(0)"), QString("50"));
        QCOMPARE(s->state().VisitAfterWrong, int16_t(1));
        // One answer of each kind splits the 14000-unit column into thirds of about 4667: pink
        // 10000–14667, green to 19333 and blue to 24000.
        QCOMPARE(shadeAt(s, 31600, 11000), Shade::Pink);
        QCOMPARE(shadeAt(s, 31600, 17000), Shade::Green);
        QCOMPARE(shadeAt(s, 31600, 22000), Shade::Blue);

        // 4. hint, then wrong, then right: counts only the hint
        ask(50);
        QVERIFY(click(s, "Command10"));
        answer("5");
        answer("50");
        QCOMPARE(st.Attempts[1], int16_t(2));
        // Text6 holds the attempts and Text7 the right answers. The hinted fourth question adds to
        // neither.
        QCOMPARE(textOf(s, "Text6(0)"), QString("2"));
        QCOMPARE(textOf(s, "Text7(0)"), QString("1"));
        QCOMPARE(textOf(s, "Text8(0)"), QString("50"));
        QCOMPARE(s->state().VisitFirstTry, int16_t(1));
        QCOMPARE(s->state().VisitAfterWrong, int16_t(1));
        QCOMPARE(s->state().VisitHints, int16_t(2));
        QCOMPARE(s->state().SetAnswered, int16_t(1)); // option 0 restarts the set at every question
        // pink 10000..13500, green, blue 20500..24000
        QCOMPARE(shadeAt(s, 31600, 11000), Shade::Pink);
        QCOMPARE(shadeAt(s, 31600, 14500), Shade::Green);
        QCOMPARE(shadeAt(s, 31600, 19500), Shade::Green);
        QCOMPARE(shadeAt(s, 31600, 23000), Shade::Blue);
        // "総合": 1 of 2 right, blue from 17000 down
        QCOMPARE(shadeAt(s, 33200, 12000), Shade::Pink);
        QCOMPARE(shadeAt(s, 33200, 20000), Shade::Blue);
    }

    // Under option 1 a set of ten can be spread over several visits: seven answers, leaving, then
    // three more.
    void setContinuesAcrossVisits() {
        t->app->state().QuestionCountOption = 1;
        auto* s = open();
        QVERIFY(click(s, "Command16(0)"));
        auto one = [&](kap::DrillScreen* scr) {
            t->rng->push({6, 11});
            QVERIFY(click(scr, "Command1"));
            typeOnPad(scr, "11");
            QVERIFY(click(scr, "Command13"));
        };
        for (int i = 0; i < 7; ++i) one(s);
        // Pending events are run so the switch to the menu completes before the unit is opened
        // again.
        s->menuPictureClick();
        QCoreApplication::processEvents();
        s = open();
        QCOMPARE(s->windowTitle(), QString("速さ　　　")); // a new visit starts at question 0
        QVERIFY(click(s, "Command16(0)"));
        for (int i = 0; i < 3; ++i) one(s);
        QVERIFY(t->messages.isEmpty());
        t->rng->push({6, 11});
        QVERIFY(click(s, "Command1"));
        QCOMPARE(t->messages, QStringList{"おめでとう！　100点です"});
        // "１０問" after 15 answered under "２０問": rated at the next start
        t->app->state().QuestionCountOption = 2;
        typeOnPad(s, "11");
        QVERIFY(click(s, "Command13"));
        for (int i = 0; i < 14; ++i) one(s);
        t->app->state().QuestionCountOption = 1;
        t->rng->push({6, 11});
        QVERIFY(click(s, "Command1"));
        QCOMPARE(t->messages.size(), 2);
        QCOMPARE(t->messages.last(), QString("おめでとう！　100点です"));
    }

    // The label asks for the Windows family name, yet the font actually matched is IPAGothic.
    // kPGothic resolves to IPAPGothic in the same way.
    void windowsFontNamesRenderWithIpaGothic() {
        auto* s = open();
        QCOMPARE(find(s, "Label6")->font().family(), QString("ＭＳ ゴシック"));
        QCOMPARE(QFontInfo(find(s, "Label6")->font()).family(), QString("IPAGothic"));
        QCOMPARE(QFontInfo(QFont(kap::kPGothic)).family(), QString("IPAPGothic"));
    }

    // Closing from the window frame switches screens later, hence QTRY. MIDI output is closed
    // once.
    void windowFrameCloseGoesBackToTheMenu() {
        auto* s = open();
        s->close();
        QTRY_COMPARE(t->current()->objectName(), QString("Form2"));
        QCOMPARE(t->midi->closes, 1);
    }

    // The menu picture switches screens at once, so the checks need no waiting.
    void menuPictureClosesOutputAndShowsMenu() {
        auto* s = open();
        s->menuPictureClick();
        QCOMPARE(t->midi->closes, 1);
        QCOMPARE(t->current()->objectName(), QString("Form2"));
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDrillScreen)
#include "test_drill_screen.moc"
