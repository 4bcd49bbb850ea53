// The menu: unit buttons, question count, colour schemes, hover sizes,
// the opening animation, the hand-offs to the unit screens and back, the
// end of the program and the 1024×768 layout.
#include <QFontInfo>
#include <QGroupBox>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include "drill/DrillScreen.h"
#include "drill/Layout.h"
#include "menu/MenuScreen.h"
#include "../support/Catalogue.h"
#include "support/TestApp.h"

using namespace kaptest;

namespace {

// Menu caption with no pupil name. restOfTheScreen expects the pupil's name appended straight
// after it, and captionWithoutRecord expects it alone.
const QString kMenuCaption = "カペロン算数　小学６年生　　　メニュー　　　　　";

// These build the menu's control names, with the array index in parentheses. For example,
// unitButton(12) gives "Command2(12)", which find() and click() look up on the screen.
QString unitButton(int i) { return QString("Command2(%1)").arg(i); }
QString schemeButton(int i) { return QString("Command4(%1)").arg(i); }
QString option(int i) { return QString("Option1(%1)").arg(i); }

// every unit of the catalogue
const std::vector<int> kUnitIndexes = kaptest::forms();

// The banner of the speed button (Left 6360, Top 1440 twips) on every tick:
// place and size in twips and pixels, and the background of schemes 0 and 6.
struct Tick {
    // Twips are kept as doubles because every tick after the first moves by a third of a twip.
    // Width grows by 883.333 and height by 33.333 per tick, while left falls by 880 and top rises
    // by 280.
    double left, top, width, height;
    // The pixel rectangle expected from OpeningFrame::pixels(). The rows fit twips ÷ 15, rounded
    // to the nearest pixel. Tick 0: 6360/15 = 424, 1440/15 = 96, 4692/15 = 312.8 → 313, 612/15 =
    // 40.8 → 41.
    QRect px;
    kap::Colour scheme0, scheme6;
};
// Seven entries, one per opening tick. Scheme 0 moves from grey 190 towards (96, 128, 128) in
// sixths. Red: 190 − 94/6 = 174.33 → 174, then 158.67 → 159. Scheme 6 moves 2.5 per tick, so its
// halves round to even: 187.5 → 188 and 177.5 → 178.
const Tick kSpeedTicks[7] = {
    {6360, 1440, 4692, 612, {424, 96, 313, 41}, kap::rgb(190, 190, 190), kap::rgb(190, 190, 190)},
    {5480, 1720, 5575.333333, 645.333333, {365, 115, 372, 43}, kap::rgb(174, 180, 180), kap::rgb(188, 190, 188)},
    {4600, 2000, 6458.666667, 678.666667, {307, 133, 431, 45}, kap::rgb(159, 169, 169), kap::rgb(185, 190, 185)},
    // 190 − 7.5 = 182.5 goes to the even 182
    {3720, 2280, 7342, 712, {248, 152, 489, 47}, kap::rgb(143, 159, 159), kap::rgb(182, 190, 182)},
    {2840, 2560, 8225.333333, 745.333333, {189, 171, 548, 50}, kap::rgb(127, 149, 149), kap::rgb(180, 190, 180)},
    {1960, 2840, 9108.666667, 778.666667, {131, 189, 607, 52}, kap::rgb(112, 138, 138), kap::rgb(178, 190, 178)},
    {1080, 3120, 9992, 812, {72, 208, 666, 54}, kap::rgb(96, 128, 128), kap::rgb(175, 190, 175)},
};

// Compares doubles within 1e-3, because the table writes the fractional twips to six decimals. An
// exact compare with openingFrame's values would fail on ticks 1, 2, 4 and 5.
bool near(double a, double b) { return std::abs(a - b) < 1e-3; }

} // namespace

class TestMenu : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApp> t;

    // Shows the menu and returns it, or null when the current screen is not a MenuScreen. The
    // tests call it again after changing state, expecting the new screen to reflect that state
    // (colour mark, option, layout).
    kap::MenuScreen* menu() {
        t->app->showMenu();
        return qobject_cast<kap::MenuScreen*>(t->current());
    }
    // False both when the option is missing and when it is unchecked, so a missing option fails
    // the comparison rather than crashing.
    bool checked(QWidget* s, int i) {
        auto* o = qobject_cast<QRadioButton*>(find(s, option(i)));
        return o && o->isChecked();
    }
    // The captions of the nine colour buttons, from index 0 to 8, for comparison with markOn.
    QStringList schemeMarks(QWidget* s) {
        QStringList marks;
        for (int i = 0; i < 9; ++i) marks << textOf(s, schemeButton(i));
        return marks;
    }
    // The expected colour captions: "○" at index and empty elsewhere. An index outside 0..8 gives
    // nine empty strings.
    static QStringList markOn(int index) {
        QStringList marks;
        for (int i = 0; i < 9; ++i) marks << (i == index ? "○" : "");
        return marks;
    }

private Q_SLOTS:
    // Each test gets a new TestApp, with RecordMode set to 1 before any screen is shown.
    void init() {
        t = std::make_unique<TestApp>();
        t->app->state().RecordMode = 1;
    }
    // Destroying the TestApp drops its screens and timers, so nothing carries over into the next
    // test.
    void cleanup() { t.reset(); }

    // Left-column buttons sit at x 72 and right-column buttons at x 424. Rows are 56 px apart,
    // from y 40 to 432. The colour rises by 0x00100000 per row, from 0x0050F0F0 to 0x00C0F0F0. A
    // ninth left row lands at 476 because 476 + 41 = 517, which is 3 px above the frame at 520.
    // Units in other places get a null point, so only their fit and overlap are checked.
    void unitButtons_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<uint>("colour");
        // today's sixteen places, which a unit added since never moves
        QTest::newRow("7") << 7 << "倍数・約数" << QPoint(72, 40) << 0x0050F0F0u;
        QTest::newRow("8") << 8 << "約分・通分・逆数" << QPoint(72, 96) << 0x0060F0F0u;
        QTest::newRow("9") << 9 << "分数のたし算・ひき算" << QPoint(72, 152) << 0x0070F0F0u;
        QTest::newRow("11") << 11 << "分数のかけ算・わり算" << QPoint(72, 208) << 0x0080F0F0u;
        QTest::newRow("5") << 5 << "立方体" << QPoint(72, 264) << 0x0090F0F0u;
        QTest::newRow("4") << 4 << "展開図の平行・垂直" << QPoint(72, 320) << 0x00A0F0F0u;
        QTest::newRow("6") << 6 << "角柱・円柱" << QPoint(72, 376) << 0x00B0F0F0u;
        QTest::newRow("15") << 15 << "平均" << QPoint(72, 432) << 0x00C0F0F0u;
        QTest::newRow("18") << 18 << "単位量あたりの大小" << QPoint(424, 40) << 0x0050F0F0u;
        QTest::newRow("12") << 12 << "速さ" << QPoint(424, 96) << 0x0060F0F0u;
        QTest::newRow("16") << 16 << "変わり方の表" << QPoint(424, 152) << 0x0070F0F0u;
        QTest::newRow("3") << 3 << "体積" << QPoint(424, 208) << 0x0080F0F0u;
        QTest::newRow("17") << 17 << "比例" << QPoint(424, 264) << 0x0090F0F0u;
        QTest::newRow("10") << 10 << "比" << QPoint(424, 320) << 0x00A0F0F0u;
        QTest::newRow("19") << 19 << "商と積の見積もり" << QPoint(424, 376) << 0x00B0F0F0u;
        QTest::newRow("14") << 14 << "全体を１と考える" << QPoint(424, 432) << 0x00C0F0F0u;
        // a unit added since: in the left column's ninth row, 3 px above the
        // question count's frame
        for (const kap::UnitInfo& u : kap::kUnits)
            if (u.form > 19)
                QTest::addRow("%d", u.form) << u.form << QString::fromUtf8(u.title)
                                            << (u.menuColumn == 0 && u.menuRow == 8 ? QPoint(72, 476) : QPoint())
                                            << uint(0x0050F0F0 + 0x00100000 * u.menuRow);
    }
    // Checks one unit button: caption and accessible name, place, colour, room, font, and whether
    // it can be pressed.
    void unitButtons() {
        QFETCH(int, index);
        QFETCH(QString, caption);
        QFETCH(QPoint, place);
        QFETCH(uint, colour);
        auto* s = menu();
        QWidget* b = find(s, unitButton(index));
        QVERIFY(b);
        QVERIFY(b->isVisibleTo(s));
        QCOMPARE(textOf(s, unitButton(index)), caption);
        QCOMPARE(b->accessibleName(), caption);
        // A null place means the data row set no position, so the check is skipped. The 313×41
        // size is the 800×600 button size.
        if (!place.isNull()) QCOMPARE(b->geometry(), QRect(place, QSize(313, 41)));
        QCOMPARE(kap::backColour(b), kap::Colour(colour));
        // every unit button is whole in the window, clear of the controls
        // below the units, and apart from every other
        QVERIFY(s->rect().contains(b->geometry()));
        // Frame1, Label1, the end button and the first two colour buttons are the controls below
        // the units that a ninth-row button could reach.
        for (const char* below : {"Frame1", "Label1", "Command1", "Command4(0)", "Command4(1)"})
            QVERIFY2(!b->geometry().intersects(find(s, below)->geometry()), below);
        for (int other : kUnitIndexes)
            if (other != index) QVERIFY(!b->geometry().intersects(find(s, unitButton(other))->geometry()));
        // The numbers fit pixels = points × 4/3: 14.25 × 4/3 = 19.
        QCOMPARE(kap::fontPoints(b), 14.25);
        QCOMPARE(b->font().pixelSize(), 19);
        QVERIFY(b->font().bold());
        QCOMPARE(QFontInfo(b->font()).family(), QString("IPAGothic"));
        // A button is enabled exactly when App::unit(index) is non-null, which
        // unbuiltUnitsCannotStart relies on.
        QCOMPARE(b->isEnabled(), kap::App::unit(index) != nullptr);
    }

    // Everything on the menu other than the unit buttons, checked at 800×600 and in its state
    // before any click.
    void restOfTheScreen() {
        t->app->state().PupilName = "たろう";
        auto* s = menu();
        QCOMPARE(s->objectName(), QString("Form2"));
        QCOMPARE(s->windowTitle(), kMenuCaption + "たろう");
        QCOMPARE(s->size(), QSize(805, 562));
        QCOMPARE(kap::backColour(s), kap::Colour(0x00C0C0C0));
        // Index 13 has no unit button, so no control of that name exists.
        QVERIFY(!find(s, "Command2(13)"));
        auto* frame = qobject_cast<QGroupBox*>(find(s, "Frame1"));
        QVERIFY(frame);
        QCOMPARE(frame->title(), QString("問題数"));
        QCOMPARE(frame->geometry(), QRect(72, 520, 217, 41));
        const QString options[3] = {"無制限", "１０問", "２０問"};
        // These places are relative to Frame1, the options' parent, not to the window.
        const QRect optionPlaces[3] = {{16, 16, 65, 12}, {88, 16, 49, 12}, {152, 16, 49, 12}};
        for (int i = 0; i < 3; ++i) {
            QWidget* o = find(s, option(i));
            QCOMPARE(o->parentWidget(), frame);
            QCOMPARE(textOf(s, option(i)), options[i]);
            QCOMPARE(o->geometry(), optionPlaces[i]);
            // The requested family and the family actually used differ: QFontInfo reports what
            // font matching resolved on this machine.
            QCOMPARE(o->font().family(), QString("ＭＳ Ｐゴシック"));
            QCOMPARE(QFontInfo(o->font()).family(), QString("IPAPGothic"));
        }
        QCOMPARE(textOf(s, "Label1"), QString("色設定"));
        QCOMPARE(find(s, "Label1")->geometry(), QRect(416, 504, 81, 25));
        const kap::Colour schemeColours[9] = {0x00A0A040, 0x00805050, 0x00704070, 0x00C0C060, 0x00C09090,
                                              0x0080C0E0, 0x00A0E0A0, 0x00F0C090, 0x00C0A0E0};
        for (int i = 0; i < 9; ++i) {
            QWidget* b = find(s, schemeButton(i));
            // The buttons are 25 px wide on a 24 px step, so neighbours share one pixel column.
            // Button 8 spans x 536 to 561.
            QCOMPARE(b->geometry(), QRect(344 + 24 * i, 528, 25, 33));
            QCOMPARE(kap::backColour(b), schemeColours[i]);
        }
        QCOMPARE(textOf(s, "Command1"), QString("終わり"));
        QCOMPARE(find(s, "Command1")->geometry(), QRect(632, 504, 105, 41));
        QCOMPARE(kap::backColour(find(s, "Command1")), kap::Colour(0x0050F0F0));
        QVERIFY(!visible(s, "Text1"));
        QCOMPARE(textOf(s, "Text1"), QString());
        QCOMPARE(s->animationStep(), int16_t(0));
        QVERIFY(!s->openingTimer().isActive());
        QVERIFY(!s->openingWait().isActive());
        // nothing reaches past the window
        for (QWidget* w : s->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(s->rect().contains(w->geometry()), qPrintable(w->objectName()));
    }

    // No PupilName is set, so nothing follows the caption.
    void captionWithoutRecord() {
        auto* s = menu();
        QCOMPARE(s->windowTitle(), kMenuCaption);
    }

    void questionCountOption_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("unlimited") << 0;
        QTest::newRow("ten") << 1;
        QTest::newRow("twenty") << 2;
    }
    // Checks that the option matches the state and that a click updates both. other = (count + 1)
    // % 3, so for count 2 the click goes to option 0. The click point (4, 6) lies inside the 12 px
    // high option.
    void questionCountOption() {
        QFETCH(int, count);
        t->app->state().QuestionCountOption = int16_t(count);
        auto* s = menu();
        for (int i = 0; i < 3; ++i) QCOMPARE(checked(s, i), i == count);
        // a click on another option writes it and leaves only that one on
        const int other = (count + 1) % 3;
        QTest::mouseClick(find(s, option(other)), Qt::LeftButton, {}, QPoint(4, 6));
        QCOMPARE(t->app->state().QuestionCountOption, int16_t(other));
        for (int i = 0; i < 3; ++i) QCOMPARE(checked(s, i), i == other);
    }

    // A fresh menu is shown for each scheme. After the loop the state is left at 8, so the next
    // menu() starts from scheme 8.
    void colourMarkFollowsScheme() {
        for (int scheme = 0; scheme < 9; ++scheme) {
            t->app->state().ColourScheme = int16_t(scheme);
            auto* s = menu();
            QCOMPARE(schemeMarks(s), markOn(scheme));
        }
        auto* s = menu(); // scheme 8
        QVERIFY(click(s, schemeButton(5)));
        QCOMPARE(t->app->state().ColourScheme, int16_t(5));
        QCOMPARE(schemeMarks(s), markOn(5));
        QVERIFY(click(s, schemeButton(0)));
        QCOMPARE(t->app->state().ColourScheme, int16_t(0));
        QCOMPARE(schemeMarks(s), markOn(0));
        // every colour button is named, the chosen one as chosen
        QCOMPARE(find(s, schemeButton(0))->accessibleName(), QString("色１（選択中）"));
        QCOMPARE(find(s, schemeButton(5))->accessibleName(), QString("色６"));
        QCOMPARE(find(s, schemeButton(8))->accessibleName(), QString("色９"));
    }

    // The large layout multiplies every size by 1.25: 14.25 → 17.8125, 21 → 26.25, 14 → 17.5. The
    // restored size is 14 pt, not the initial 14.25, so a button that has been hovered no longer
    // matches its first size.
    void hoverSizes_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<double>("initial");
        QTest::addColumn<double>("hovered");
        QTest::addColumn<double>("restored");
        QTest::addColumn<int>("hoveredPx");
        QTest::addColumn<int>("restoredPx");
        QTest::newRow("800x600") << 1 << 14.25 << 21.0 << 14.0 << 28 << 19;
        QTest::newRow("1024x768") << 2 << 17.8125 << 26.25 << 17.5 << 35 << 23;
    }
    // Calls the menu's mouse-move handlers directly, without a pointer, and follows hoverIndex,
    // where 0 means no button is hovered.
    void hoverSizes() {
        QFETCH(int, layout);
        QFETCH(double, initial);
        QFETCH(double, hovered);
        QFETCH(double, restored);
        QFETCH(int, hoveredPx);
        QFETCH(int, restoredPx);
        t->app->state().ResolutionMode = int16_t(layout);
        auto* s = menu();
        // Reads a unit button's font size in points.
        auto pt = [&](int i) { return kap::fontPoints(find(s, unitButton(i))); };
        QCOMPARE(s->hoverIndex(), int16_t(0));

        s->unitButtonMouseMove(7);
        QCOMPARE(s->hoverIndex(), int16_t(7));
        QCOMPARE(pt(7), hovered);
        QCOMPARE(find(s, unitButton(7))->font().pixelSize(), hoveredPx);
        QVERIFY(find(s, unitButton(7))->font().bold());
        s->unitButtonMouseMove(7); // further moves over the same button change nothing
        QCOMPARE(pt(7), hovered);

        // straight onto another button: only the second is large
        s->unitButtonMouseMove(12);
        QCOMPARE(s->hoverIndex(), int16_t(12));
        QCOMPARE(pt(12), hovered);
        QCOMPARE(pt(7), restored);
        QCOMPARE(find(s, unitButton(7))->font().pixelSize(), restoredPx);
        // Buttons never hovered keep their initial size.
        for (int i : kUnitIndexes)
            if (i != 7 && i != 12) QCOMPARE(pt(i), initial);

        // the background restores, and stays at 0
        s->formMouseMove();
        QCOMPARE(s->hoverIndex(), int16_t(0));
        QCOMPARE(pt(12), restored);
        s->formMouseMove();
        QCOMPARE(s->hoverIndex(), int16_t(0));
        QCOMPARE(pt(12), restored);

        // fonts touches only buttons at exactly the hovered size
        kap::setFontPoints(find(s, unitButton(3)), 20);
        s->unitButtonMouseMove(4);
        s->fonts();
        QCOMPARE(pt(4), restored);
        QCOMPARE(pt(3), 20.0);
    }

    // Drives hovering with real pointer moves. The window must be exposed for them to reach the
    // buttons, and QTRY waits for the events to arrive.
    void hoverByPointer() {
        auto* s = menu();
        QVERIFY(QTest::qWaitForWindowExposed(s));
        QWidget* speed = find(s, unitButton(12));
        QTest::mouseMove(speed, speed->rect().center());
        QTRY_COMPARE(s->hoverIndex(), int16_t(12));
        QCOMPARE(kap::fontPoints(speed), 21.0);
        // over a control that is not a unit button: not the background
        QWidget* label = find(s, "Label1");
        // Moving over a label does not clear the hover; only the background does.
        QTest::mouseMove(label, label->rect().center());
        QTest::qWait(20);
        QCOMPARE(s->hoverIndex(), int16_t(12));
        // the bare background between the columns
        QTest::mouseMove(s, QPoint(405, 300));
        QTRY_COMPARE(s->hoverIndex(), int16_t(0));
        QCOMPARE(kap::fontPoints(speed), 14.0);
    }

    // The second argument of openingFrame is the start left in twips and the third the start top.
    // The fourth is the colour scheme, and form is empty when no colour applies.
    void openingFrames() {
        for (int s = 0; s <= 6; ++s) {
            const Tick& e = kSpeedTicks[s];
            const kap::OpeningFrame f0 = kap::openingFrame(s, 6360, 1440, 0);
            QVERIFY2(near(f0.left, e.left) && near(f0.top, e.top) && near(f0.width, e.width) &&
                         near(f0.height, e.height),
                     qPrintable(QString("tick %1").arg(s)));
            QCOMPARE(f0.pixels(), e.px);
            QCOMPARE(f0.form, std::optional<kap::Colour>(e.scheme0));
            const kap::OpeningFrame f6 = kap::openingFrame(s, 6360, 1440, 6);
            QCOMPARE(f6.pixels(), e.px);
            QCOMPARE(f6.form, std::optional<kap::Colour>(e.scheme6));
        }
        // every scheme ends on the background its unit screens take
        const kap::Colour last[9] = {kap::rgb(96, 128, 128), kap::rgb(100, 100, 115), kap::rgb(100, 85, 100),
                                     kap::rgb(150, 170, 170), kap::rgb(155, 155, 170), kap::rgb(185, 170, 155),
                                     kap::rgb(175, 190, 175), kap::rgb(160, 170, 180), kap::rgb(185, 160, 170)};
        for (int scheme = 0; scheme < 9; ++scheme) {
            // The last tick lands on the scheme's background, and tick 0 is always grey 190
            // whatever the scheme.
            QCOMPARE(*kap::openingFrame(6, 1080, 600, scheme).form, last[scheme]);
            QCOMPARE(*kap::openingFrame(6, 1080, 600, scheme).form, kap::schemeColours(scheme).background);
            QCOMPARE(*kap::openingFrame(0, 1080, 600, scheme).form, kap::rgb(190, 190, 190));
        }
        // a scheme outside 0..8 leaves the colour alone
        QVERIFY(!kap::openingFrame(3, 1080, 600, 9).form);
        // Schemes 9 and -1 give no form colour.
        QVERIFY(!kap::openingFrame(3, 1080, 600, -1).form);
        // the banner ends in the same place from either column
        QCOMPARE(kap::openingFrame(6, 1080, 6480, 0).pixels(), QRect(72, 208, 666, 54));
    }

    // Schemes 0 and 6 are the two columns of colours in kSpeedTicks.
    void animationOnScreen_data() {
        QTest::addColumn<int>("scheme");
        QTest::newRow("scheme 0") << 0;
        QTest::newRow("scheme 6") << 6;
    }
    // A click on the speed button starts the 10 ms timer. The test then calls openingStep itself
    // for each tick rather than waiting on the timer.
    void animationOnScreen() {
        QFETCH(int, scheme);
        t->app->state().ColourScheme = int16_t(scheme);
        auto* s = menu();
        QPointer<kap::MenuScreen> guard(s);
        QVERIFY(click(s, unitButton(12)));
        QCOMPARE(s->selectedUnit(), int16_t(12));
        QVERIFY(s->openingTimer().isActive());
        QCOMPARE(s->openingTimer().interval(), 10);
        QWidget* banner = find(s, "Text1");
        const QStringList hidden = {"Frame1", "Option1(0)", "Option1(1)", "Option1(2)", "Command1", "Label1"};
        for (int tick = 0; tick <= 6; ++tick) {
            s->openingStep();
            const QString at = QString("tick %1").arg(tick);
            QVERIFY2(banner->isVisibleTo(s), qPrintable(at));
            QCOMPARE(banner->geometry(), kSpeedTicks[tick].px);
            // The banner takes the speed button's colour (0x0060F0F0 in unitButtons_data) on every
            // tick.
            QCOMPARE(kap::backColour(banner), kap::Colour(0x0060F0F0));
            const kap::Colour bg = scheme == 0 ? kSpeedTicks[tick].scheme0 : kSpeedTicks[tick].scheme6;
            // The form, frame and options share the interpolated background, while every other
            // menu control stays hidden.
            QCOMPARE(kap::backColour(s), bg);
            QCOMPARE(kap::backColour(find(s, "Frame1")), bg);
            QCOMPARE(kap::backColour(find(s, "Option1(2)")), bg);
            // animationStep counts the ticks already done.
            QCOMPARE(s->animationStep(), int16_t(tick + 1));
            for (const QString& n : hidden) QVERIFY2(!visible(s, n), qPrintable(at + " " + n));
            for (int i : kUnitIndexes) QVERIFY2(!visible(s, unitButton(i)), qPrintable(at));
            for (int i = 0; i < 9; ++i) QVERIFY2(!visible(s, schemeButton(i)), qPrintable(at));
            if (tick < 6) {
                QCOMPARE(textOf(s, "Text1"), QString());
                QCOMPARE(kap::fontPoints(banner), 7.5);
                QVERIFY(!s->openingWait().isActive());
            }
        }
        // the seventh tick: the name at 36 pt, then the half-second wait
        QCOMPARE(textOf(s, "Text1"), QString("速さ"));
        QCOMPARE(kap::fontPoints(banner), 36.0);
        QCOMPARE(banner->font().pixelSize(), 48);
        QVERIFY(banner->font().bold());
        QVERIFY(!s->openingTimer().isActive());
        QVERIFY(s->openingWait().isActive());
        QCOMPARE(s->openingWait().interval(), 500);
        if (qEnvironmentVariableIsSet("KAP_SCREENSHOTS")) s->grab().save("/tmp/menu_banner.png");

        t->rng->push({1, 1}); // the character frames of the unit screen
        // Ends the half-second wait by hand. QTRY is used for the guard because the menu may be
        // deleted only later in the event loop.
        s->openingEnded();
        QCOMPARE(t->current()->objectName(), QString("Form12"));
        QVERIFY(t->current()->isVisible());
        QTRY_VERIFY(guard.isNull());
    }

    // In the large layout the button stands at 424×1.25 = 530, 96×1.25 = 120, 313×1.25 → 391,
    // 41×1.25 → 51.
    void animationInLargeLayout() {
        t->app->state().ResolutionMode = 2;
        auto* s = menu();
        QWidget* speed = find(s, unitButton(12));
        QCOMPARE(speed->geometry(), QRect(530, 120, 391, 51));
        QVERIFY(click(s, unitButton(12)));
        s->openingStep();
        // the banner starts where the enlarged button stands, at the plain size
        QCOMPARE(find(s, "Text1")->geometry(), QRect(530, 120, 313, 41));
        for (int tick = 1; tick <= 6; ++tick) s->openingStep();
        QCOMPARE(find(s, "Text1")->geometry(), QRect(72, 208, 666, 54));
        QCOMPARE(kap::fontPoints(find(s, "Text1")), 36.0);
    }

    // Runs the real timers from a unit click into the speed unit and back to the menu. It then
    // checks that the question count and colour scheme survive through the state while the rest of
    // the menu starts over.
    void roundTripKeepsChoices() {
        auto* s = menu();
        QPointer<kap::MenuScreen> first(s);
        QTest::mouseClick(find(s, option(2)), Qt::LeftButton, {}, QPoint(4, 6));
        QVERIFY(click(s, schemeButton(3)));
        t->rng->push({1, 1});
        QVERIFY(click(s, unitButton(12)));
        // the real timers: seven 10 ms ticks and the half-second wait
        QTRY_COMPARE_WITH_TIMEOUT(t->current()->objectName(), QString("Form12"), 5000);
        QTRY_VERIFY(first.isNull());
        auto* unit = qobject_cast<kap::DrillScreen*>(t->current());
        QVERIFY(unit);
        QCOMPARE(kap::backColour(unit), kap::schemeColours(3).background);
        // midi->closes counts closes, so the menu picture must close it exactly once.
        const int closesBefore = t->midi->closes;
        unit->menuPictureClick();
        QCOMPARE(t->midi->closes, closesBefore + 1);
        auto* again = qobject_cast<kap::MenuScreen*>(t->current());
        QVERIFY(again);
        // The menu that comes back is a new object; only the state carries the choices across.
        QVERIFY(again != first.data());
        for (int i = 0; i < 3; ++i) QCOMPARE(checked(again, i), i == 2);
        QCOMPARE(schemeMarks(again), markOn(3));
        // the menu is rebuilt from its design state
        QVERIFY(visible(again, unitButton(12)));
        QVERIFY(!visible(again, "Text1"));
        QCOMPARE(kap::backColour(again), kap::Colour(0x00C0C0C0));
        QCOMPARE(again->hoverIndex(), int16_t(0));
        QCOMPARE(again->animationStep(), int16_t(0));
    }

    // Every hand-off gives back the old screen's native window (and the
    // buffer as large as it) before the new one is shown: at no moment are
    // two screens' windows held. A unit hidden behind its usage text keeps
    // its question and gets a window again when it comes back.
    void oneWindowAtATime() {
        // Each entry is the shown screen's name, a colon, then the names of the top-level widgets
        // that have a native window. Unnamed widgets and SaveStatus are left out. A list holding
        // only the shown screen means no other window was held.
        QStringList held;
        t->app->screenShown = [&held](QWidget* shown) {
            QStringList windows;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->testAttribute(Qt::WA_WState_Created) && !w->objectName().isEmpty() &&
                    w->objectName() != "SaveStatus")
                    windows << w->objectName();
            held << shown->objectName() + ":" + windows.join(",");
        };
        t->app->showRecords();
        t->app->showMenu();
        // A seeded random source, so the start press has a question to show.
        t->app->setRandom(std::make_unique<kap::RealRandom>(20261213u));
        t->app->openUnit(12);
        auto* unit = qobject_cast<kap::DrillScreen*>(t->current());
        QVERIFY(unit);
        QVERIFY(click(unit, "Command1")); // スタート: a question
        const QString question = textOf(unit, "Label6");
        QVERIFY(!question.isEmpty());
        t->app->showHelp(12);
        // The unit comes back as the same object, still showing its question.
        t->app->returnFromHelp();
        QCOMPARE(t->current(), unit);
        QVERIFY(unit->isVisible());
        QCOMPARE(textOf(unit, "Label6"), question);
        t->app->showMenu();
        QCOMPARE(held, QStringList({"Form1:Form1", "Form2:Form2", "Form12:Form12", "Form13:Form13", "Form12:Form12",
                                    "Form2:Form2"}));
        // Clears the hook, whose lambda holds a reference to the local held, before the test
        // returns.
        t->app->screenShown = nullptr;
    }

    // For every catalogue unit without an implementation, neither a click nor a direct call of
    // unitButtonClick starts the opening or selects the unit.
    void unbuiltUnitsCannotStart() {
        auto* s = menu();
        int built = 0;
        for (int i : kUnitIndexes) {
            if (kap::App::unit(i)) {
                ++built;
                continue;
            }
            QVERIFY2(!find(s, unitButton(i))->isEnabled(), qPrintable(unitButton(i)));
            QVERIFY(!click(s, unitButton(i)));
            s->unitButtonClick(i);
            QVERIFY(!s->openingTimer().isActive());
            QCOMPARE(s->selectedUnit(), int16_t(0));
        }
        // At least one unit must be built, so the check of the enabled speed button is not empty.
        QVERIFY(built >= 1);
        QVERIFY(find(s, unitButton(12))->isEnabled());
        QVERIFY(visible(s, "Command1"));
    }

    // The end button quits once and hides the menu.
    void endButtonQuits() {
        auto* s = menu();
        QVERIFY(click(s, "Command1"));
        QCOMPARE(t->quits, 1);
        QVERIFY(!s->isVisible());
    }

    // close() must be accepted, returning true, and count one quit.
    void frameCloseQuits() {
        auto* s = menu();
        QVERIFY(s->close());
        QCOMPARE(t->quits, 1);
    }

    // Scaled places follow × 1.25 with rounding: button 7 at 72×1.25 = 90 and 40×1.25 = 50, the
    // frame width 217×1.25 = 271.25 → 271, colour button 8 at 536×1.25 = 670. Fonts scale too:
    // 16.5 × 1.25 = 20.625 for Command1 and 7.5 × 1.25 = 9.375 for Text1. The frame keeps 9 pt.
    void largeLayout() {
        t->app->state().ResolutionMode = 2;
        auto* s = menu();
        QCOMPARE(s->size(), QSize(1006, 703));
        QWidget* speed = find(s, unitButton(12));
        QCOMPARE(speed->geometry(), QRect(530, 120, 391, 51));
        QCOMPARE(kap::fontPoints(speed), 17.8125);
        QCOMPARE(speed->font().pixelSize(), 24);
        QCOMPARE(find(s, unitButton(14))->geometry(), QRect(530, 540, 391, 51));
        QCOMPARE(find(s, unitButton(7))->geometry(), QRect(90, 50, 391, 51));
        // the frame: place and size only
        QWidget* frame = find(s, "Frame1");
        QCOMPARE(frame->geometry(), QRect(90, 650, 271, 51));
        QCOMPARE(kap::fontPoints(frame), 9.0);
        QCOMPARE(frame->font().pixelSize(), 12);
        QCOMPARE(find(s, option(1))->geometry(), QRect(110, 20, 61, 15));
        QCOMPARE(kap::fontPoints(find(s, option(1))), 11.25);
        QCOMPARE(find(s, schemeButton(8))->geometry(), QRect(670, 660, 31, 41));
        QCOMPARE(find(s, "Command1")->geometry(), QRect(790, 630, 131, 51));
        QCOMPARE(kap::fontPoints(find(s, "Command1")), 20.625);
        QCOMPARE(find(s, "Label1")->geometry(), QRect(520, 630, 101, 31));
        QCOMPARE(kap::fontPoints(find(s, "Label1")), 22.5);
        QCOMPARE(kap::fontPoints(find(s, "Text1")), 9.375);
        for (QWidget* w : s->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(s->rect().contains(w->geometry()), qPrintable(w->objectName()));
    }

    // Writes pictures only when KAP_SCREENSHOTS is set. Each layout uses its own TestApp, not the
    // test's t, with the speed button hovered.
    void screenshots() {
        if (!qEnvironmentVariableIsSet("KAP_SCREENSHOTS")) QSKIP("set KAP_SCREENSHOTS to write the pictures");
        for (int layout : {1, 2}) {
            TestApp app;
            app.app->state().ResolutionMode = int16_t(layout);
            app.app->state().PupilName = "たろう";
            app.app->state().QuestionCountOption = 1;
            app.app->state().ColourScheme = 3;
            app.app->showMenu();
            auto* s = qobject_cast<kap::MenuScreen*>(app.current());
            s->unitButtonMouseMove(12);
            s->grab().save(QString("/tmp/menu_layout%1.png").arg(layout));
            // the bottom row, twice as large, to see the small print
            const QRect bottom(0, s->height() - 70 * layout, s->width(), 70 * layout);
            s->grab(bottom).scaled(bottom.size() * 2).save(QString("/tmp/menu_layout%1_bottom.png").arg(layout));
        }
    }
};

// QTEST_MAIN creates the application and runs each private slot, feeding it every row from its
// _data function.
QTEST_MAIN(TestMenu)
#include "test_menu.moc"
