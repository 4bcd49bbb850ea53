// The nets unit (Form4) and the cube unit (Form5) as a pupil uses them:
// every mode answered right at once and wrong then right, a second check
// after the right one counting nothing, clicks after the right answer
// changing nothing, retry, hint, the mode bar in two colour groups, the face
// preview under the pointer, in both layouts; the menu opens both units.
#include <QApplication>
#include <QDir>
#include <QAccessible>
#include <QTest>

#include "drill/DrillScreen.h"
#include "drill/Layout.h"
#include "drill/Widgets.h"
#include "menu/MenuScreen.h"
#include "support/TestApp.h"
#include "units/geometry/CubeGenerator.h"
#include "units/geometry/CubeScreen.h"

using namespace kaptest;

namespace {

constexpr kap::Colour kFace = 0x00C0FFC0, kPink = 0x00FFC0FF, kSelected = 0x00FFFFC0;
constexpr kap::Colour kButton = 0x00C0C0C0, kButtonMarked = 0x00C0FFFF, kMarker = 0x0080FF80,
                      kMarkerMarked = 0x008080FF, kPreviewVisible = 0x00FFC0C0, kPreviewHidden = 0x00C08080;

QString cell(int i) { return QString("Picture2(%1)").arg(i); }
QString face(int i) { return QString("Command5(%1)").arg(i); }
QString marker(int i) { return QString("Label11(%1)").arg(i); }

// A click on a control the way a pupil does: buttons pressed, squares and
// markers clicked with the mouse. Fails when the control is hidden.
bool press(QWidget* s, const QString& name) {
    QWidget* w = find(s, name);
    if (!w || !w->isVisibleTo(s)) return false;
    if (qobject_cast<QAbstractButton*>(w)) return click(s, name);
    QTest::mouseClick(w, Qt::LeftButton);
    return true;
}

void shot(QWidget* s, const QString& name) {
    const QString dir = qEnvironmentVariable("KAP_SHOT_DIR");
    if (!dir.isEmpty()) s->grab().save(dir + "/" + name + ".png");
}

// Pixels of colour c on the surface in a box given in drawing units.
int countIn(kap::DrillScreen* s, double x1, double y1, double x2, double y2, kap::Colour c) {
    const QRectF r = QRectF(s->surface().toPx(x1, y1), s->surface().toPx(x2, y2)).normalized();
    const QImage& img = s->surface().image();
    int n = 0;
    for (int y = int(r.top()); y < int(r.bottom()); ++y)
        for (int x = int(r.left()); x < int(r.right()); ++x)
            if (kap::fromQColor(img.pixelColor(x, y)) == c) ++n;
    return n;
}

bool colourNear(kap::DrillScreen* s, double x, double y, kap::Colour c) {
    return countIn(s, x - 60, y - 60, x + 60, y + 60, c) > 0;
}

} // namespace

class TestNetsCubeUnits : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApp> t;
    kap::DrillScreen* s = nullptr;
    int layout = 1;

    void open(int form, int resolution) {
        t = std::make_unique<TestApp>();
        layout = resolution;
        t->app->state().RecordMode = 1;
        t->app->state().ResolutionMode = int16_t(resolution);
        t->rng->push({1, 1}); // the character frames
        t->app->openUnit(form);
        s = qobject_cast<kap::DrillScreen*>(t->current());
        QVERIFY(s);
        QVERIFY(QTest::qWaitForWindowExposed(s));
    }
    void start(int mode, const std::vector<int>& draws) {
        QVERIFY(click(s, QString("Command16(%1)").arg(mode)));
        for (int d : draws) t->rng->push(d);
        QVERIFY(click(s, "Command1"));
        QVERIFY(t->rng->empty());
        QCOMPARE(int(s->state().CurrentMode), mode);
        QVERIFY(visible(s, "Command10"));
        QVERIFY(!visible(s, "Command13"));
        QVERIFY(!visible(s, "Command14"));
        QVERIFY(!visible(s, "Command1"));
    }
    void check(bool right) {
        QVERIFY(click(s, "Command13"));
        QCOMPARE(textOf(s, "Text2"), QString(right ? "○" : "×"));
        // wrong: the marks stay and the pupil may check again at once
        QCOMPARE(visible(s, "Command13"), !right);
        QCOMPARE(visible(s, "Command14"), !right);
        QCOMPARE(visible(s, "Command1"), right);
    }
    // The counts of a mode after a right answer; a second check (as a
    // stray press would run it) and more clicks change nothing.
    void expectCounted(int form, int mode, int attempts, int corrects) {
        const auto& st = t->app->state().statsOfForm(form);
        QCOMPARE(int(st.Attempts[mode + 1]), attempts);
        QCOMPARE(int(st.Corrects[mode + 1]), corrects);
        const int answered = s->state().SetAnswered, visitFirst = s->state().VisitFirstTry;
        s->checkClick();
        QCOMPARE(int(st.Attempts[mode + 1]), attempts);
        QCOMPARE(int(st.Corrects[mode + 1]), corrects);
        QCOMPARE(int(s->state().SetAnswered), answered);
        QCOMPARE(int(s->state().VisitFirstTry), visitFirst);
        QCOMPARE(int(s->state().CorrectCount), 1);
    }
    void hover(const QString& control) {
        QWidget* w = find(s, control);
        QTest::mouseMove(w, w->rect().center());
    }
    // The face area of the cube screen shows, pixel for pixel, the picture
    // with the yellow face, the faces whose buttons are marked, and face
    // `preview` painted as if marked (-1: no preview).
    bool showsFaces(int yellow, int preview) {
        std::vector<bool> marked(6, false);
        for (int i = 0; i < 6; ++i) marked[size_t(i)] = kap::backColour(find(s, face(i))) == kButtonMarked;
        const kap::DrawingSurface& shown = s->surface();
        kap::DrawingSurface expected(shown.image().size(), shown.unitXTwips(), layout == 2 ? 1.25 : 1.0);
        expected.setBackground(shown.background());
        expected.draw(kap::cubeFacePicture(yellow, marked, preview));
        const QRect area = QRectF(shown.toPx(13860, 7860), shown.toPx(20840, 15240)).toRect();
        return shown.image().copy(area) == expected.image().copy(area);
    }
    QString name(int form, const QString& what) const { return QString("form%1_L%2_%3").arg(form).arg(layout).arg(what); }

    // ---- nets -------------------------------------------------------------

    void expectCells(const std::vector<int>& shown, int pink, const std::vector<int>& selected) {
        for (int i = 0; i < 15; ++i) {
            const bool in = std::count(shown.begin(), shown.end(), i) > 0;
            QCOMPARE(visible(s, cell(i)), in);
            if (!in) continue;
            const bool sel = std::count(selected.begin(), selected.end(), i) > 0;
            QCOMPARE(kap::backColour(find(s, cell(i))), sel ? kSelected : i == pink ? kPink : kFace);
        }
    }

private Q_SLOTS:
    void layouts_data() {
        QTest::addColumn<int>("resolution");
        QTest::newRow("800x600") << 1;
        QTest::newRow("1024x768") << 2;
    }

    void netsOpened_data() { layouts_data(); }
    void netsOpened() {
        QFETCH(int, resolution);
        open(4, resolution);
        QCOMPARE(s->objectName(), QString("Form4"));
        QCOMPARE(s->windowTitle(), QString("展開図の平行・垂直　　　"));
        const char* modes[] = {"平行　レベル１", "平行　レベル２", "平行　レベル３",
                               "垂直　レベル１", "垂直　レベル２", "垂直　レベル３"};
        const char* columns[] = {"平行１", "平行２", "平行３", "垂直１", "垂直２", "垂直３"};
        for (int i = 0; i < 6; ++i) {
            QWidget* b = find(s, QString("Command16(%1)").arg(i));
            QCOMPARE(textOf(s, QString("Command16(%1)").arg(i)), QString(modes[i]));
            QCOMPARE(textOf(s, QString("Label1(%1)").arg(i + 3)), QString(columns[i]));
            // two rows: parallel above, perpendicular below, in the same columns
            QCOMPARE(b->y() > find(s, "Command16(0)")->y(), i >= 3);
            QCOMPARE(b->x(), find(s, QString("Command16(%1)").arg(i % 3))->x());
            for (int r = 0; r < 3; ++r) QVERIFY(visible(s, QString("Text01(%1)").arg(3 * i + r)));
        }
        // the random button is two rows high
        QCOMPARE(textOf(s, "Command22(0)"), QString("ランダム"));
        QVERIFY(find(s, "Command22(0)")->height() > 2 * find(s, "Command16(0)")->height());
        for (int i = 0; i < 15; ++i) QVERIFY(!visible(s, cell(i)));
        for (const char* n : {"Label12", "Label3", "Command13", "Command14", "Command10", "Text2"}) QVERIFY2(!visible(s, n), n);
        QCOMPARE(kap::fontPoints(find(s, "Label3")), 18.0 * (resolution == 2 ? 1.25 : 1.0));
        // the mode colours in two groups
        for (int i = 0; i < 6; ++i) {
            QVERIFY(click(s, QString("Command16(%1)").arg(i)));
            const kap::Colour c = i < 3 ? 0x00FFFF80 : 0x00FF80FF;
            QCOMPARE(kap::backColour(find(s, QString("Command16(%1)").arg(i))), c);
            QCOMPARE(kap::backColour(find(s, "Shape3")), c);
            for (int j = 0; j < 6; ++j)
                if (j != i) QCOMPARE(kap::backColour(find(s, QString("Command16(%1)").arg(j))), kap::kGrey);
        }
        QVERIFY(click(s, "Command22(0)"));
        QCOMPARE(kap::backColour(find(s, "Shape3")), kap::Colour(0x0080C0FF));
        shot(s, name(4, "opened"));
    }

    void netsEveryModeRightThenWrong_data() { layouts_data(); }
    void netsEveryModeRightThenWrong() {
        QFETCH(int, resolution);
        open(4, resolution);
        struct Case {
            int mode;
            std::vector<int> draws;
            std::vector<int> cells;
            int pink;
            std::vector<int> answer;
            int stray; // a wrong cell
            const char* pinkSaid; // the pink square's place, as a screen reader hears it
        };
        const Case cases[] = {
            {0, {3, 1}, {2, 4, 5, 6, 7, 10}, 2, {10}, 5, "上から1だん目、左から3番目の正方形"},
            {1, {12, 3}, {3, 4, 5, 6, 7, 10}, 5, {7}, 6, "上から2だん目、左から2番目の正方形"},
            {2, {4, 3}, {2, 3, 12, 4, 5, 6}, 12, {2}, 3, "上から1だん目、左から5番目の正方形"},
            {3, {1, 6}, {0, 4, 5, 6, 7, 8}, 8, {4, 5, 6, 7}, 0, "上から3だん目、左から1番目の正方形"},
            {4, {5, 2}, {1, 4, 5, 6, 7, 10}, 4, {1, 5, 7, 10}, 6, "上から2だん目、左から1番目の正方形"},
            {5, {2, 4}, {2, 3, 5, 6, 8, 9}, 6, {2, 3, 5, 9}, 8, "上から2だん目、左から3番目の正方形"},
        };
        for (const Case& c : cases) {
            const bool perpendicular = c.mode >= 3;
            const QString line = perpendicular ? "ピンク色の面と垂直な面はどれでしょう。すべて答えなさい。"
                                               : "ピンク色の面と平行な面はどれでしょう。";
            // right at the first check
            start(c.mode, c.draws);
            QCOMPARE(textOf(s, "Label12"), line);
            QVERIFY(visible(s, "Label12"));
            QVERIFY(!visible(s, "Label3"));
            expectCells(c.cells, c.pink, {});
            // a screen reader hears which square is pink, on the question line and on the square
            QCOMPARE(find(s, "Label12")->accessibleDescription(), QString("ピンク色は、") + c.pinkSaid);
            for (int i : c.cells) {
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(find(s, cell(i)));
                QCOMPARE(a->text(QAccessible::Description), i == c.pink ? QString("ピンク色") : QString());
                if (i == c.pink) QCOMPARE(a->text(QAccessible::Name), QString(c.pinkSaid));
            }
            QVERIFY(colourNear(s, 1700, 4100, 0x00606060)); // the dark panel
            if (c.mode == 4) shot(s, name(4, "perpendicular2"));
            for (int i : c.answer) QVERIFY(press(s, cell(i)));
            QVERIFY(visible(s, "Command13"));
            QVERIFY(visible(s, "Command14"));
            expectCells(c.cells, c.pink, c.answer);
            check(true);
            expectCounted(4, c.mode, 1, 1);
            // clicks after the right answer change nothing
            QVERIFY(press(s, cell(c.stray)));
            expectCells(c.cells, c.pink, c.answer);
            QVERIFY(!visible(s, "Command13"));
            if (c.mode == 4) shot(s, name(4, "perpendicular2_right"));

            // the same net again: a wrong answer first
            start(c.mode, c.draws);
            expectCells(c.cells, c.pink, {});
            std::vector<int> wrong = c.answer;
            wrong.push_back(c.stray);
            for (int i : wrong) QVERIFY(press(s, cell(i)));
            if (perpendicular) {
                // a marked square clicked again stays marked
                QVERIFY(press(s, cell(c.answer[0])));
                expectCells(c.cells, c.pink, wrong);
            } else {
                // only the last square clicked is marked
                expectCells(c.cells, c.pink, {c.stray});
            }
            check(false);
            QVERIFY(s->state().answeredWrong);
            expectCells(c.cells, c.pink, perpendicular ? wrong : std::vector<int>{c.stray});
            // retry: the question's colours back, the pink one pink again
            QVERIFY(click(s, "Command14"));
            QVERIFY(!visible(s, "Command13"));
            QVERIFY(!visible(s, "Command14"));
            expectCells(c.cells, c.pink, {});
            // a mode button in the middle changes neither the marks nor the question
            QVERIFY(press(s, cell(c.answer[0])));
            s->formMouseMove(QPointF(1000, 1000)); // the mode bar comes back at the top
            QVERIFY(click(s, "Command22(0)"));
            expectCells(c.cells, c.pink, {c.answer[0]});
            for (int i : c.answer) QVERIFY(press(s, cell(i)));
            check(true);
            expectCounted(4, c.mode, 2, 1);
        }
        // six modes, two questions each; the random mode then draws its mode
        QCOMPARE(int(s->state().QuestionNumber), 12);
        t->rng->push({5, 1, 1});
        QVERIFY(click(s, "Command1"));
        QCOMPARE(int(s->state().CurrentMode), 5);
        QCOMPARE(kap::backColour(find(s, "Shape4")), kap::Colour(0x00C0C0C0));
    }

    void netsHintCountsOnceAndRecordKeepsFourSlots_data() { layouts_data(); }
    void netsHintCountsOnceAndRecordKeepsFourSlots() {
        QFETCH(int, resolution);
        open(4, resolution);
        start(1, {1, 1});
        QVERIFY(click(s, "Command10"));
        QVERIFY(!visible(s, "Command10"));
        QVERIFY(visible(s, "Label3"));
        QCOMPARE(textOf(s, "Label3"), QString("はこを組み立てたときに、向かい合う面を考える。"));
        QVERIFY(s->state().hintTaken);
        QVERIFY(s->state().answerChecked); // the hint counts as a check
        QCOMPARE(int(s->state().VisitHints), 1);
        QVERIFY(press(s, cell(9)));
        check(true);
        QCOMPARE(int(t->app->state().statsOfForm(4).Attempts[2]), 0); // a hinted question is not an attempt
        QCOMPARE(int(s->state().VisitHints), 1);

        start(4, {1, 1});
        QVERIFY(click(s, "Command10"));
        QCOMPARE(textOf(s, "Label3"), QString("となりあう面を考える。※向かい合う面以外の４つの面"));
        QCOMPARE(int(s->state().VisitHints), 2);
        // the fifth and sixth modes count in memory
        for (int i : {4, 5, 6, 7}) QVERIFY(press(s, cell(i)));
        check(true);
        QCOMPARE(int(t->app->state().statsOfForm(4).slots()), 6);
    }

    // ---- cube -------------------------------------------------------------

    void cubeOpened_data() { layouts_data(); }
    void cubeOpened() {
        QFETCH(int, resolution);
        open(5, resolution);
        QCOMPARE(s->objectName(), QString("Form5"));
        QCOMPARE(s->windowTitle(), QString("立方体　　　"));
        const char* modes[] = {"平行の面", "垂直の面", "平行の辺", "垂直の辺"};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(textOf(s, QString("Command16(%1)").arg(i)), QString(modes[i]));
            QCOMPARE(textOf(s, QString("Label1(%1)").arg(i + 3)), QString(modes[i]));
        }
        const char* faces[] = {"前", "右", "上", "おく", "左", "下"};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(textOf(s, face(i)), QString(faces[i]));
            QVERIFY(!visible(s, face(i)));
            QCOMPARE(kap::fontPoints(find(s, face(i))), 15.75 * (resolution == 2 ? 1.25 : 1.0));
        }
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(textOf(s, marker(i)), QString(i >= 4 && i <= 7 ? "■" : "●"));
            QCOMPARE(kap::foreColour(find(s, marker(i))), kMarker);
            QVERIFY(!visible(s, marker(i)));
        }
        for (const char* n : {"Label3", "Label9", "Label6", "Label7", "Label8", "Command13", "Command14", "Text2"})
            QVERIFY2(!visible(s, n), n);
        QCOMPARE(kap::fontPoints(find(s, "Label3")), 20.25 * (resolution == 2 ? 1.25 : 1.0));
    }

    void cubeFacesRightThenWrong_data() { layouts_data(); }
    void cubeFacesRightThenWrong() {
        QFETCH(int, resolution);
        open(5, resolution);
        // mode 0, the top face yellow: the bottom is the answer
        start(0, {2});
        QCOMPARE(textOf(s, "Label3"), QString("黄色の面と平行な面はどれですか。"));
        QCOMPARE(textOf(s, "Label9"), QString());
        QVERIFY(!visible(s, face(2)));
        for (int i : {0, 1, 3, 4, 5}) QVERIFY(visible(s, face(i)));
        for (int i = 0; i < 12; ++i) QVERIFY(!visible(s, marker(i)));
        QVERIFY(countIn(s, 13800, 7800, 20900, 15300, 0x00A0F0F0) > 0); // the yellow top face
        QVERIFY(press(s, face(5)));
        QCOMPARE(kap::backColour(find(s, face(5))), kButtonMarked);
        QVERIFY(countIn(s, 13800, 7800, 20900, 15300, kPreviewHidden) > 0); // the bottom painted
        check(true);
        for (int i = 0; i < 6; ++i) QVERIFY(!visible(s, face(i))); // the buttons go away
        expectCounted(5, 0, 1, 1);

        // mode 0 again: a wrong face, then the right one
        start(0, {2});
        QCOMPARE(kap::backColour(find(s, face(5))), kButton);
        QVERIFY(press(s, face(0)));
        check(false);
        QCOMPARE(kap::backColour(find(s, face(0))), kButtonMarked); // the marks stay
        QVERIFY(press(s, face(0)));
        QCOMPARE(kap::backColour(find(s, face(0))), kButton);
        QVERIFY(press(s, face(5)));
        check(true);
        expectCounted(5, 0, 2, 1);

        // mode 1, the front yellow: the four around it; right at once
        start(1, {0});
        QCOMPARE(textOf(s, "Label3"), QString("黄色の面と垂直な面はどれですか。"));
        for (int i : {1, 2, 4, 5}) QVERIFY(press(s, face(i)));
        shot(s, name(5, "faces_marked"));
        check(true);
        expectCounted(5, 1, 1, 1);

        // mode 1: the four plus the back is wrong; taking the back away is right
        start(1, {0});
        for (int i : {1, 2, 3, 4, 5}) QVERIFY(press(s, face(i)));
        check(false);
        QVERIFY(press(s, face(3)));
        check(true);
        expectCounted(5, 1, 2, 1);
    }

    // A question of each answered by keys alone: Tab and Shift+Tab move the
    // orange frame along the shown squares, faces or edges (past the first
    // or last on to the buttons), the arrows to the nearest one their way,
    // Space marks,
    // Enter checks and then goes on to the next question.
    void answeredByKeysAlone_data() { layouts_data(); }
    void answeredByKeysAlone() {
        QFETCH(int, resolution);
        auto keys = [&](const std::vector<int>& ks) {
            for (int k : ks) QTest::keyClick(s, Qt::Key(k));
        };
        auto frameOn = [&](const QString& name) {
            QWidget* frame = s->findChild<QWidget*>("kapFocusFrame");
            QVERIFY(frame && frame->isVisible());
            QVERIFY(frame->geometry().contains(find(s, name)->geometry()));
        };
        // nets, mode 0: squares 2, 4, 5, 6, 7, 10 shown; 10 is the answer
        open(4, resolution);
        start(0, {3, 1});
        keys({Qt::Key_Tab});
        frameOn(cell(2));
        // Shift+Tab from the first square goes on to the buttons: the frame goes
        keys({Qt::Key_Backtab});
        QVERIFY(!s->findChild<QWidget*>("kapFocusFrame")->isVisible());
        QVERIFY(s->focusWidget() && s->focusWidget() != s);
        // from none an arrow takes the last square (10, at the bottom); then
        // each goes to the nearest square its way: up to 6, right to 7, down
        // (and to the left) back to 10
        keys({Qt::Key_Left});
        frameOn(cell(10));
        keys({Qt::Key_Up});
        frameOn(cell(6));
        keys({Qt::Key_Right});
        frameOn(cell(7));
        keys({Qt::Key_Right}); // none further right: the frame stays
        frameOn(cell(7));
        keys({Qt::Key_Down});
        frameOn(cell(10));
        shot(s, name(4, "keyboard"));
        keys({Qt::Key_Space});
        QCOMPARE(kap::backColour(find(s, cell(10))), kSelected);
        QVERIFY(visible(s, "Command13"));
        keys({Qt::Key_Return});
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        expectCounted(4, 0, 1, 1);

        // cube, mode 0: the top face yellow; faces 0, 1, 3, 4, 5 shown, 5 the answer
        open(5, resolution);
        start(0, {2});
        keys({Qt::Key_Up});
        frameOn(face(5));
        keys({Qt::Key_Space, Qt::Key_Space}); // marked and unmarked again
        QCOMPARE(kap::backColour(find(s, face(5))), kButton);
        keys({Qt::Key_Space});
        QCOMPARE(kap::backColour(find(s, face(5))), kButtonMarked);
        keys({Qt::Key_Enter});
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        expectCounted(5, 0, 1, 1);

        // cube, mode 2: the front top edge yellow; markers 1..11 shown, 2, 8 and 10 the answer
        s->formMouseMove(QPointF(1000, 1000));
        QVERIFY(click(s, "Command16(2)"));
        t->rng->push(0);
        keys({Qt::Key_Return}); // the next question by Enter
        QCOMPARE(int(s->state().CurrentMode), 2);
        keys({Qt::Key_Tab, Qt::Key_Tab});
        frameOn(marker(2));
        keys({Qt::Key_Space});
        for (int i = 0; i < 6; ++i) keys({Qt::Key_Tab});
        frameOn(marker(8));
        keys({Qt::Key_Space, Qt::Key_Up, Qt::Key_Space}); // 10 lies just above 8, on the top face
        QCOMPARE(kap::foreColour(find(s, marker(10))), kMarkerMarked);
        shot(s, name(5, "keyboard"));
        keys({Qt::Key_Return});
        QCOMPARE(textOf(s, "Text2"), QString("○"));
        expectCounted(5, 2, 1, 1);
        QVERIFY(!s->findChild<QWidget*>("kapFocusFrame")->isVisible());
    }

    void cubeEdgesRightThenWrong_data() { layouts_data(); }
    void cubeEdgesRightThenWrong() {
        QFETCH(int, resolution);
        open(5, resolution);
        // mode 2, the front top edge yellow: the three others along the width
        start(2, {0});
        QCOMPARE(textOf(s, "Label3"), QString("黄色の辺と平行な辺はどれですか。"));
        QCOMPARE(textOf(s, "Label9"), QString("　※辺の丸（四角）をクリックしましょう。"));
        // a screen reader hears which edge is yellow, and each marker by its edge
        QCOMPARE(find(s, "Label3")->accessibleDescription(), QString("黄色は、上の面の前の辺"));
        QCOMPARE(QAccessible::queryAccessibleInterface(find(s, marker(8)))->text(QAccessible::Name), QString("下の面の前の辺"));
        QVERIFY(visible(s, "Label9"));
        for (int i = 0; i < 6; ++i) QVERIFY(!visible(s, face(i)));
        QVERIFY(!visible(s, marker(0)));
        for (int i = 1; i < 12; ++i) QVERIFY(visible(s, marker(i)));
        QVERIFY(colourNear(s, 16250, 9900, 0x0010F0F0)); // the yellow edge
        // a marker clicked twice is green again, and so is its edge
        QVERIFY(press(s, marker(4)));
        QCOMPARE(kap::foreColour(find(s, marker(4))), kMarkerMarked);
        QVERIFY(colourNear(s, 18500, 12375, kMarkerMarked));
        QVERIFY(press(s, marker(4)));
        QCOMPARE(kap::foreColour(find(s, marker(4))), kMarker);
        QVERIFY(!colourNear(s, 18500, 12375, kMarkerMarked));
        for (int i : {2, 8, 10}) QVERIFY(press(s, marker(i)));
        QVERIFY(colourNear(s, 18250, 7700, kMarkerMarked)); // edge 2 drawn in the marker's colour
        shot(s, name(5, "edges_marked"));
        check(true);
        // a marker clicked after the right answer changes nothing
        QVERIFY(press(s, marker(5)));
        QCOMPARE(kap::foreColour(find(s, marker(5))), kMarker);
        QVERIFY(!visible(s, "Command13"));
        expectCounted(5, 2, 1, 1);

        start(2, {0});
        for (int i : {2, 8}) QVERIFY(press(s, marker(i)));
        check(false);
        QVERIFY(click(s, "Command14")); // retry: the marks and the picture cleared
        QCOMPARE(kap::foreColour(find(s, marker(2))), kMarker);
        QVERIFY(!colourNear(s, 18250, 7700, kMarkerMarked));
        for (int i : {2, 8, 10}) QVERIFY(press(s, marker(i)));
        check(true);
        expectCounted(5, 2, 2, 1);

        // mode 3, the bottom left edge (hidden) yellow: the four that meet it
        for (int round = 0; round < 2; ++round) {
            start(3, {11});
            QCOMPARE(textOf(s, "Label3"), QString("黄色の辺と垂直な辺はどれですか。"));
            if (round == 1) {
                QVERIFY(press(s, marker(9)));
                check(false);
                QVERIFY(press(s, marker(9)));
            }
            for (int i : {6, 7, 8, 10}) QVERIFY(press(s, marker(i)));
            check(true);
            expectCounted(5, 3, round + 1, 1);
        }
    }

    void cubeFacePreviewAndHint_data() { layouts_data(); }
    void cubeFacePreviewAndHint() {
        QFETCH(int, resolution);
        open(5, resolution);
        start(1, {3}); // the back face yellow
        auto previewed = [&](kap::Colour c) { return countIn(s, 13800, 7800, 20900, 15300, c); };
        QCOMPARE(previewed(kPreviewVisible), 0);
        // the pointer onto the right face's button: the right face painted
        hover(face(1));
        QTRY_VERIFY(showsFaces(3, 1));
        QVERIFY(previewed(kPreviewVisible) > 0);
        shot(s, name(5, "preview"));
        // onto the left face's button: the hidden face painted instead
        hover(face(4));
        QTRY_VERIFY(showsFaces(3, 4));
        QCOMPARE(previewed(kPreviewVisible), 0);
        QVERIFY(previewed(kPreviewHidden) > 0);
        // onto the background: the picture without the preview
        const double f = resolution == 2 ? 1.25 : 1.0;
        QTest::mouseMove(s, QPoint(int(100 * f), int(266 * f)));
        QTRY_VERIFY(showsFaces(3, -1));
        QCOMPARE(previewed(kPreviewHidden), 0);
        // out of the window straight from a face's button: the preview goes too
        hover(face(1));
        QTRY_VERIFY(showsFaces(3, 1));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(s, &leave);
        QTRY_VERIFY(showsFaces(3, -1));
        QCOMPARE(previewed(kPreviewVisible), 0);
        // the preview is never part of the answer
        QVERIFY(!visible(s, "Command13"));

        // the hint: three lines, the hint counted once and counted as a check
        QVERIFY(click(s, "Command10"));
        QCOMPARE(textOf(s, "Label6"), QString("直角にまじわった"));
        QCOMPARE(textOf(s, "Label7"), QString("となりあっている面。"));
        QCOMPARE(textOf(s, "Label8"), QString("（４つあります）"));
        for (const char* n : {"Label6", "Label7", "Label8"}) QVERIFY(visible(s, n));
        QVERIFY(s->state().answerChecked);
        QCOMPARE(int(s->state().VisitHints), 1);
        // a preview, then a check: the picture is drawn without it first
        hover(face(2));
        QTRY_VERIFY(showsFaces(3, 2));
        QVERIFY(press(s, face(0)));
        hover(face(5));
        QTRY_VERIFY(showsFaces(3, 5));
        QVERIFY(previewed(kPreviewHidden) > 0);
        check(false);
        QVERIFY(showsFaces(3, -1));
        QCOMPARE(previewed(kPreviewHidden), 0);
        // a hint after a wrong answer changes nothing
        QVERIFY(s->state().hintTaken);
        for (int i : {1, 2, 4, 5}) QVERIFY(press(s, face(i)));
        QVERIFY(press(s, face(0)));
        check(true);
        QCOMPARE(int(t->app->state().statsOfForm(5).Attempts[2]), 0);
    }

    void menuOpensBoth() {
        t = std::make_unique<TestApp>();
        t->app->state().RecordMode = 1;
        const struct {
            int form;
            const char* title;
        } units[] = {{4, "展開図の平行・垂直　　　"}, {5, "立方体　　　"}};
        for (const auto& u : units) {
            t->app->showMenu();
            auto* m = qobject_cast<kap::MenuScreen*>(t->current());
            QVERIFY(m);
            QVERIFY(click(m, QString("Command2(%1)").arg(u.form)));
            for (int tick = 0; tick < 7; ++tick) m->openingStep();
            t->rng->push({1, 1});
            m->openingEnded();
            QCOMPARE(t->current()->objectName(), QString("Form%1").arg(u.form));
            QCOMPARE(t->current()->windowTitle(), QString(u.title));
        }
    }
};

QTEST_MAIN(TestNetsCubeUnits)
#include "test_nets_cube_units.moc"
