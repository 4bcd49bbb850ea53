// Any screen size and scale: a screen whose window would not fit the
// available screen area is built smaller, in proportion, to fit it; on a
// screen with device pixel ratio 2 the buttons show the pictures drawn at
// twice the size. The whole program runs at QT_SCALE_FACTOR=2 here.
#include <QApplication>
#include <QFile>
#include <QTest>
#include <cmath>

#include "drill/DrillScreen.h"
#include "drill/Layout.h"
#include "drill/Widgets.h"
#include "support/TestApp.h"

using namespace kaptest;

namespace {

kap::KButton* button(QWidget* screen, const QString& name) { return qobject_cast<kap::KButton*>(find(screen, name)); }

} // namespace

class TestScreenFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { kap::setWindowScale(1.0); }

    void windowScaledDownToFitTheScreenArea() {
        struct Case {
            const char* what;
            int layout;
            const char* screen; // records, menu, unit, usage
            QRect area;
            QSize window; // expected size of the screen's window
        };
        // 1920×1080 at 200 %: 960×540, a 40-pixel panel at the top. Before
        // the window system has framed a window, room is kept for a frame of
        // 8 pixels and a 32-pixel title bar; later the frame drawn counts
        // (offscreen: 1 pixel all round).
        const QRect hiDpi(0, 20, 960, 520);
        const Case cases[] = {
            {"enlarged unit, 1920×1080 at 200 %", 2, "unit", hiDpi, QSize(688, 480)},
            {"enlarged menu, 1920×1080 at 200 %", 2, "menu", hiDpi, QSize(688, 480)},
            {"enlarged usage after the unit, 1920×1080 at 200 %", 2, "usage", hiDpi, QSize(742, 518)},
            {"records, 1920×1080 at 200 %", 2, "records", hiDpi, QSize(688, 480)},
            {"unit, 640×480", 1, "unit", QRect(0, 0, 640, 480), QSize(624, 436)},
            {"unit fits 1024×768: as laid out", 1, "unit", QRect(0, 0, 1024, 768), QSize(805, 562)},
            {"enlarged unit fits 1024×768 with its frame: as laid out", 2, "unit", QRect(0, 0, 1024, 768),
             QSize(1006, 703)},
            {"no screen area known: as laid out", 2, "unit", QRect(), QSize(1006, 703)},
        };
        for (const Case& c : cases) {
            TestApp t;
            t.app->state().RecordMode = 1;
            t.app->state().ResolutionMode = int16_t(c.layout);
            t.app->availableArea = [&c] { return c.area; };
            const QString screen = c.screen;
            if (screen == "records") t.app->showRecords();
            else if (screen == "menu") t.app->showMenu();
            else {
                t.rng->push({1, 1});
                t.app->openUnit(12);
                if (screen == "usage") t.app->showHelp(12);
            }
            QWidget* w = t.current();
            QVERIFY2(w && w->isVisible(), c.what);
            QCOMPARE(w->size(), c.window);
            if (c.area.isValid()) {
                QVERIFY2(c.area.contains(w->frameGeometry()),
                         qPrintable(QString("%1: %2,%3 %4x%5").arg(c.what).arg(w->frameGeometry().x()).arg(w->frameGeometry().y()).arg(w->frameGeometry().width()).arg(w->frameGeometry().height())));
            }
            // proportions kept: the window's and a control's
            QVERIFY2(std::abs(double(w->width()) / w->height() - 12075.0 / 8430.0) < 0.01, c.what);
            if (screen == "unit") {
                auto* d = qobject_cast<kap::DrillScreen*>(w);
                const double f = c.layout == 2 ? 1.25 : 1.0;
                const double s = kap::windowScale();
                QCOMPARE(w->width(), int(std::lround(12075 * f * s / 15)));
                QWidget* key = find(w, "Command4(5)");
                QVERIFY2(std::abs(key->width() - 732 * f * s / 15) <= 1, c.what);
                QVERIFY2(std::abs(key->x() - 2520 * f * s / 15) <= 1, c.what);
                // fonts and the drawing follow: the answer box, a drawn point
                QCOMPARE(kap::fontPoints(find(w, "Label4")), 29.25 * f);
                QVERIFY2(std::abs(find(w, "Label4")->font().pixelSize() - 29.25 * f * s * 96 / 72) <= 1, c.what);
                const QPointF p = d->surface().toPx(10000, 20000);
                QVERIFY2(std::abs(p.x() - 10000 * kap::DrawingSurface::kUnitX * f * s / 15) < 0.01, c.what);
                // every control stays inside the smaller window
                for (QWidget* c2 : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    QVERIFY2(QRect(QPoint(0, 0), w->size()).adjusted(-1, -1, 1, 1).contains(c2->geometry()) ||
                                 !c2->isVisibleTo(w),
                             qPrintable(c2->objectName()));
            }
        }
    }

    void twiceSizePicturesAtDevicePixelRatio2() {
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        TestApp t;
        t.app->state().RecordMode = 1;
        t.app->state().ResolutionMode = 2;
        t.rng->push({1, 1});
        t.app->openUnit(12);
        QWidget* w = t.current();
        QCOMPARE(w->devicePixelRatioF(), 2.0);
        const QString pas = t.app->pictureDir();
        struct Case {
            const char* control;
            const char* gif;
        };
        const Case cases[] = {{"Command4(7)", "77.gif"}, {"Command1", "スタート.gif"}, {"Image10", "bo_me.gif"}};
        for (const Case& c : cases) {
            const QImage gif(pas + "/" + QString::fromUtf8(c.gif));
            QVERIFY2(!gif.isNull(), c.gif);
            const QImage big(pas + "/" + QString::fromUtf8(c.gif).chopped(4) + "@2x.png");
            QCOMPARE(big.size(), gif.size() * 2);
            const QPixmap shown = kap::loadPicture(pas, QString::fromUtf8(c.gif));
            QCOMPARE(shown.devicePixelRatio(), 2.0);
            QCOMPARE(shown.deviceIndependentSize().toSize(), gif.size());
            QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     big.convertToFormat(QImage::Format_ARGB32_Premultiplied));
            // at ratio 1 the GIF itself
            const QPixmap plain = kap::loadPictureFor(pas, QString::fromUtf8(c.gif), 1.0);
            QCOMPARE(plain.devicePixelRatio(), 1.0);
            QCOMPARE(plain.size(), gif.size());
        }
        // the key paints the picture at its device pixels: 2 × 61×51 less the bevel
        kap::KButton* key = button(w, "Command4(7)");
        QCOMPARE(key->picture().devicePixelRatio(), 2.0);
        const QPixmap painted = key->grab();
        QCOMPARE(painted.devicePixelRatio(), 2.0);
        QCOMPARE(painted.size(), key->size() * 2);
    }

    void teachersOwnGifIsShownNotOurTwiceSizePicture() {
        TestApp t;
        const QString pas = t.app->pictureDir();
        // the teacher put another picture in place of the 7 key's
        QFile::remove(pas + "/77.gif");
        QVERIFY(QFile::copy(pas + "/88.gif", pas + "/77.gif"));
        const QPixmap shown = kap::loadPicture(pas, "77.gif");
        QCOMPARE(shown.devicePixelRatio(), 1.0);
        QCOMPARE(shown.toImage(), QImage(pas + "/88.gif").convertToFormat(shown.toImage().format()));
        // a twice-size picture without the GIF's checksum is not used either
        QImage big(pas + "/99@2x.png");
        QVERIFY(!big.isNull());
        big.setText(kap::kPictureSourceKey, "0");
        QVERIFY(big.save(pas + "/99@2x.png", "PNG"));
        QCOMPARE(kap::loadPicture(pas, "99.gif").devicePixelRatio(), 1.0);
        QCOMPARE(kap::loadPicture(pas, "00.gif").devicePixelRatio(), 2.0);
    }
};

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_screen_fit.moc"
