// The volume unit as a pupil uses it: every mode answered wrong and then
// right, the hint and retry of the L-shaped solid, the missing edge's volume
// line after a retry, the random tint, in both layouts; the menu opens it.
#include <QAccessible>
#include <QDir>
#include <QTest>

#include "drill/DrillScreen.h"
#include "drill/Layout.h"
#include "drill/Widgets.h"
#include "menu/MenuScreen.h"
#include "support/TestApp.h"
#include "support/UnitScreen.h"

using namespace kaptest;

namespace {

constexpr kap::Colour kTints[4] = {0x00FFFFC0, 0x00FFC0FF, 0x00C0FFC0, 0x00FFC0C0};
constexpr kap::Colour kAreaGrey = 0x00606060, kPink = 0x00FFC0FF, kGreen = 0x0080FF80, kWhite = 0x00FFFFFF;

QString key(int i) { return QString("Command4(%1)").arg(i); }

// The colour of the surface at a point given in drawing units.
kap::Colour surfaceAt(kap::DrillScreen* s, double x, double y) {
    const QPointF p = s->surface().toPx(x, y);
    return kap::fromQColor(s->surface().image().pixelColor(int(p.x()), int(p.y())));
}

// Whether a pixel of colour c lies within two pixels of a point given in drawing units.
bool colourNear(kap::DrillScreen* s, double x, double y, kap::Colour c) {
    const QPointF p = s->surface().toPx(x, y);
    const QImage& img = s->surface().image();
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint q(int(p.x()) + dx, int(p.y()) + dy);
            if (img.rect().contains(q) && kap::fromQColor(img.pixelColor(q)) == c && img.pixelColor(q).alpha() == 255)
                return true;
        }
    return false;
}

// White pixels in a box given in drawing units.
int whiteIn(kap::DrillScreen* s, double x1, double y1, double x2, double y2) {
    const QRectF r = QRectF(s->surface().toPx(x1, y1), s->surface().toPx(x2, y2)).normalized();
    const QImage& img = s->surface().image();
    int n = 0;
    for (int y = int(r.top()); y < int(r.bottom()); ++y)
        for (int x = int(r.left()); x < int(r.right()); ++x)
            if (kap::fromQColor(img.pixelColor(x, y)) == kWhite) ++n;
    return n;
}

// The right of the surface, where the rating bars stand.
QImage barsOf(kap::DrillScreen* s) {
    const QImage& img = s->surface().image();
    const int left = int(s->surface().toPx(28000, 0).x());
    return img.copy(left, 0, img.width() - left, img.height());
}

void shot(QWidget* s, const QString& name) {
    const QString dir = qEnvironmentVariable("KAP_SHOT_DIR");
    if (!dir.isEmpty()) s->grab().save(dir + "/" + name + ".png");
}

void expectTint(QWidget* s, kap::Colour c) {
    for (const char* n : {"Label4", "Label10", "Label8"}) QCOMPARE(kap::backColour(find(s, n)), c);
}

// A wrong answer: "×", the box emptied, check and retry hidden, the pad still there.
void answerWrong(QWidget* s, const QString& digits) {
    typeOnPad(s, digits);
    QVERIFY(visible(s, "Command14"));
    QVERIFY(click(s, "Command13"));
    QCOMPARE(textOf(s, "Text2"), QString("×"));
    QCOMPARE(textOf(s, "Label4"), QString());
    QVERIFY(!visible(s, "Command13"));
    QVERIFY(!visible(s, "Command14"));
    QVERIFY(visible(s, key(10)));
    QVERIFY(!visible(s, "Command1"));
}

void answerRight(QWidget* s, const QString& digits, const QString& shown) {
    typeOnPad(s, digits);
    QCOMPARE(textOf(s, "Label4"), shown);
    QVERIFY(click(s, "Command13"));
    QCOMPARE(textOf(s, "Text2"), QString("○"));
    QCOMPARE(textOf(s, "Label4"), shown);
    for (int i = 0; i <= 10; ++i) QVERIFY(!visible(s, key(i)));
    QVERIFY(visible(s, "Command1"));
    QVERIFY(visible(s, "Command16(0)"));
}

} // namespace

class TestVolumeUnit : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApp> t;
    kap::DrillScreen* s = nullptr;
    int layout = 1;

    void open(int resolution) {
        t = std::make_unique<TestApp>();
        layout = resolution;
        t->app->state().RecordMode = 1;
        t->app->state().ResolutionMode = int16_t(resolution);
        t->rng->push({1, 1}); // the character frames
        t->app->openUnit(3);
        s = qobject_cast<kap::DrillScreen*>(t->current());
        QVERIFY(s);
    }
    // A question of a fixed mode with the given draws.
    void start(int mode, std::initializer_list<int> draws) {
        QVERIFY(click(s, QString("Command16(%1)").arg(mode)));
        t->rng->push(draws);
        QVERIFY(click(s, "Command1"));
        QVERIFY(t->rng->empty());
        QCOMPARE(int(s->state().CurrentMode), mode);
        QVERIFY(!visible(s, "Label6"));
        QVERIFY(!visible(s, "Label7"));
        QVERIFY(visible(s, "Command10"));
        QVERIFY(visible(s, "Label4"));
        for (int i = 0; i <= 10; ++i) QVERIFY(visible(s, key(i)));
    }
    QString name(const QString& what) const { return QString("volume_L%1_%2").arg(layout).arg(what); }

private Q_SLOTS:
    void openedInItsOwnNames_data() {
        QTest::addColumn<int>("resolution");
        QTest::newRow("800x600") << 1;
        QTest::newRow("1024x768") << 2;
    }
    void openedInItsOwnNames() {
        QFETCH(int, resolution);
        open(resolution);
        QCOMPARE(s->objectName(), QString("Form3"));
        QCOMPARE(s->windowTitle(), QString("体積　　　"));
        const char* captions[] = {"単位", "基本", "応用１", "応用２"};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(textOf(s, QString("Command16(%1)").arg(i)), QString(captions[i]));
            QCOMPARE(textOf(s, QString("Label1(%1)").arg(i + 3)), QString(captions[i]));
            for (int r = 0; r < 3; ++r) QVERIFY(visible(s, QString("Text01(%1)").arg(3 * i + r)));
        }
        QCOMPARE(textOf(s, "Command22(0)"), QString("ランダム"));
        for (const char* n : {"Label3", "Label4", "Label6", "Label7", "Label8", "Label10", "Command13", "Command14",
                              "Command10", "Text2"})
            QVERIFY2(!visible(s, n), n);
        QCOMPARE(textOf(s, "Label8"), QString("２"));
        // the answer box at 24 pt, the hint lines at 15.75 pt in their colours
        QCOMPARE(kap::fontPoints(find(s, "Label4")), 24.0 * (resolution == 2 ? 1.25 : 1.0));
        QCOMPARE(kap::fontPoints(find(s, "Label6")), 15.75 * (resolution == 2 ? 1.25 : 1.0));
        QCOMPARE(kap::backColour(find(s, "Label7")), kap::Colour(0x00707040));
        QCOMPARE(kap::foreColour(find(s, "Label7")), kap::Colour(0x00C0C0C0));
        // the narrow horizontal drawing unit
        QCOMPARE(s->surface().unitXTwips(), kap::DrawingSurface::kUnitXNarrow);
        shot(s, name("opened"));
    }

    void everyModeWrongThenRight_data() { openedInItsOwnNames_data(); }
    void everyModeWrongThenRight() {
        QFETCH(int, resolution);
        open(resolution);

        // mode 0, kind 13: the choice list only; the answer is choice 3
        start(0, {6, 9, 7, 13});
        QCOMPARE(s->windowTitle(), QString("体積　　1問目　　　　"));
        QCOMPARE(textOf(s, "Label3"),
                 QString("プールにたまっている水の体積は、どの単位で答えたらよいですか。番号で答えなさい。"));
        QVERIFY(!visible(s, "Label10"));
        QVERIFY(!visible(s, "Label8"));
        expectTint(s, kTints[0]);
        QVERIFY(whiteIn(s, 21000, 5500, 33000, 11000) > 0); // the six choices
        QVERIFY(!colourNear(s, 7000, 8000, kGreen));        // no solid
        shot(s, name("mode0_kind13"));
        answerWrong(s, "4");
        answerRight(s, "3", "3");

        // mode 0, kind 1: the solid in ｍ beside the list
        start(0, {7, 10, 10, 1});
        QVERIFY(colourNear(s, 7000, 8000, kGreen));
        QCOMPARE(textOf(s, "Label10"), QString("ｍ"));
        QVERIFY(!visible(s, "Label10"));
        shot(s, name("mode0_kind1"));
        answerRight(s, "3", "3");

        // mode 1: 5 × 5 × 5 cm; "125." and "0" is accepted
        start(1, {1, 5, 5, 5});
        QCOMPARE(textOf(s, "Label3"), QString("下のような立体の体積を求めましょう。"));
        QCOMPARE(textOf(s, "Label10"), QString("cm"));
        QCOMPARE(textOf(s, "Label8"), QString("３"));
        QVERIFY(visible(s, "Label10"));
        QVERIFY(visible(s, "Label8"));
        expectTint(s, kTints[1]);
        QVERIFY(colourNear(s, 14000, 8000, kGreen));
        shot(s, name("mode1"));
        answerWrong(s, "126");
        answerRight(s, "125.0", "125.0");
        shot(s, name("mode1_right"));

        // mode 2: u = 2, a = 5, b = 6, c = 8, d = 4, h = 3; the front faces
        // of the two blocks are one face until the hint divides them
        start(2, {2, 5, 6, 8, 4, 3});
        QCOMPARE(textOf(s, "Label10"), QString("m"));
        expectTint(s, kTints[2]);
        QCOMPARE(surfaceAt(s, 16500, 11575), kAreaGrey);
        QVERIFY(colourNear(s, 18500, 11575, kGreen)); // the lower block's front right edge
        shot(s, name("mode2"));
        // the "今回" bar changes only at the next question or a right
        // answer: not with the hint, nor with the retry after it
        const QImage bars = barsOf(s);
        QVERIFY(click(s, "Command10"));
        QCOMPARE(barsOf(s), bars);
        QVERIFY(visible(s, "Label6"));
        QVERIFY(visible(s, "Label7"));
        QVERIFY(!visible(s, "Command10"));
        QCOMPARE(textOf(s, "Label6"), QString("２つに分けて求める。"));
        QCOMPARE(textOf(s, "Label7"), QString("※大きい直方体から小さい直方体をひく考え方でも良い"));
        QVERIFY(colourNear(s, 16500, 11575, kPink));  // the dividing plane's front edge
        QVERIFY(colourNear(s, 18500, 11575, kPink));  // the lower block outlined
        QVERIFY(colourNear(s, 17700, 10255, kPink));  // the plane's back edge, dotted
        shot(s, name("mode2_hint"));
        typeOnPad(s, "3");
        QVERIFY(click(s, "Command14"));
        QCOMPARE(barsOf(s), bars);
        QCOMPARE(textOf(s, "Label4"), QString());
        QVERIFY(!visible(s, "Label6"));
        QVERIFY(!visible(s, "Label7"));
        QVERIFY(!colourNear(s, 16500, 11575, kPink));
        QVERIFY(!colourNear(s, 18500, 11575, kPink));
        QVERIFY(colourNear(s, 18500, 11575, kGreen));
        QCOMPARE(surfaceAt(s, 16500, 11575), kAreaGrey);
        answerWrong(s, "300");
        QCOMPARE(barsOf(s), bars);
        answerRight(s, "312", "312");
        QVERIFY(barsOf(s) != bars);

        // mode 3: the height of 8 × 6 × ? cm with V = 240
        start(3, {1, 8, 6, 5, 1});
        QCOMPARE(textOf(s, "Label3"), QString("下の立体の高さはいくらでしょう。"));
        QCOMPARE(textOf(s, "Label10"), QString("cm"));
        QCOMPARE(textOf(s, "Label8"), QString());
        expectTint(s, kTints[3]);
        const int volumeLine = whiteIn(s, 3000, 5500, 11000, 7000);
        QVERIFY(volumeLine > 0);
        shot(s, name("mode3"));
        answerWrong(s, "6");
        typeOnPad(s, "7");
        QVERIFY(click(s, "Command14"));
        QCOMPARE(whiteIn(s, 3000, 5500, 11000, 7000), volumeLine);
        QVERIFY(click(s, "Command10"));
        QCOMPARE(textOf(s, "Label6"), QString("　6×8×高さ＝240"));
        QCOMPARE(textOf(s, "Label7"), QString("　高さ＝240÷（6×8）＝"));
        shot(s, name("mode3_hint"));
        answerRight(s, "5", "5");

        // random mode: mode 1 drawn; all three labels take the random tint
        QVERIFY(click(s, "Command22(0)"));
        t->rng->push({1, 2, 10, 10, 10});
        QVERIFY(click(s, "Command1"));
        QCOMPARE(int(s->state().CurrentMode), 1);
        expectTint(s, 0x00C0E0FF);
        QCOMPARE(textOf(s, "Label10"), QString("m"));
        answerRight(s, "1000", "1000");

        // the grid: mode 0 two questions, mode 1 two, mode 2 taken with a
        // hint (not counted), mode 3 one
        QCOMPARE(textOf(s, "Text01(0)"), QString("2"));
        QCOMPARE(textOf(s, "Text01(1)"), QString("1"));
        QCOMPARE(textOf(s, "Text01(3)"), QString("2"));
        QCOMPARE(textOf(s, "Text01(4)"), QString("1"));
        QCOMPARE(textOf(s, "Text01(6)"), QString("0"));
        QCOMPARE(textOf(s, "Text01(9)"), QString("1"));
        QCOMPARE(textOf(s, "Text01(10)"), QString("0"));
        const auto& st = t->app->state().statsOfForm(3);
        QCOMPARE(st.Attempts[1], int16_t(2));
        QCOMPARE(st.Corrects[2], int16_t(1));
    }

    // A screen reader hears the figure's numbers on the question line, as
    // the marks of the figure show them (width a, depth b, height c).
    void figureInWords_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("draws");
        QTest::addColumn<QString>("said");
        const QString units = "１ ｍ、２ ｍ²、３ ｍ³、４ cｍ、５ cｍ²、６ cｍ³";
        QTest::newRow("units only") << 0 << QList<int>{6, 9, 7, 13} << units;
        QTest::newRow("units, solid in m") << 0 << QList<int>{7, 10, 9, 1}
                                           << "たて 10ｍ、横 7ｍ、高さ 9ｍ の直方体。" + units;
        QTest::newRow("units, solid in cm") << 0 << QList<int>{5, 8, 6, 2}
                                            << "たて 8ｃｍ、横 5ｃｍ、高さ 6ｃｍ の直方体。" + units;
        QTest::newRow("cuboid") << 1 << QList<int>{1, 6, 7, 8} << QString("たて 7cm、横 6cm、高さ 8cm の直方体");
        QTest::newRow("L-shaped") << 2 << QList<int>{2, 5, 6, 8, 4, 3}
                                  << QString("左が高い立体、たて 6m、上の横 5m、下の横 9m、左の高さ 8m、右の高さ 3m");
        QTest::newRow("height asked") << 3 << QList<int>{1, 8, 6, 5, 1}
                                      << QString("たて 6cm、横 8cm、高さ ?cm の直方体。体積 240cm³");
        QTest::newRow("depth asked") << 3 << QList<int>{2, 8, 6, 5, 2}
                                     << QString("たて ?m、横 8m、高さ 5m の直方体。体積 240m³");
        QTest::newRow("width asked") << 3 << QList<int>{1, 9, 5, 7, 3}
                                     << QString("たて 5cm、横 ?cm、高さ 7cm の直方体。体積 315cm³");
    }
    void figureInWords() {
        QFETCH(int, mode);
        QFETCH(QList<int>, draws);
        QFETCH(QString, said);
        open(1);
        QVERIFY(click(s, QString("Command16(%1)").arg(mode)));
        for (int d : draws) t->rng->push(d);
        QVERIFY(click(s, "Command1"));
        QVERIFY(t->rng->empty());
        QCOMPARE(find(s, "Label3")->accessibleDescription(), said);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(find(s, "Label3"));
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Description), said);
    }

    void theMenuButtonOpensTheUnit() {
        t = std::make_unique<TestApp>();
        t->app->state().RecordMode = 1;
        t->app->showMenu();
        auto* m = qobject_cast<kap::MenuScreen*>(t->current());
        QVERIFY(m);
        QVERIFY(click(m, "Command2(3)"));
        for (int tick = 0; tick < 7; ++tick) m->openingStep();
        t->rng->push({1, 1});
        m->openingEnded();
        QCOMPARE(t->current()->objectName(), QString("Form3"));
        QCOMPARE(t->current()->windowTitle(), QString("体積　　　"));
    }
};

QTEST_MAIN(TestVolumeUnit)
#include "test_volume_unit.moc"
