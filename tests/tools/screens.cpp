// Saves pictures of a screen in both layouts, for looking at:
//   screens FORM [press ...]      a unit screen (3..19)
//   screens records [press ...]   the records screen
//   screens menu [press ...]      the menu
//   screens usage TOPIC           the usage text of a topic (1, or a unit's form)
// Presses are control names; "bottom" moves the pointer to the bottom of a
// unit screen (banner away, grid shown); "tab" and "backtab" press Tab or
// Shift+Tab where the keyboard is; "type:TEXT" types into the control that
// has the keyboard. Pictures go to ./form<FORM>_<layout>.png (records_,
// menu_, usage<TOPIC>_). Real random draws, fixed seed.
// KAP_SCREEN_AREA=WxH gives the screen area the windows must fit in (for
// example 960x520 with QT_SCALE_FACTOR=2: a 1920×1080 screen at 200 %).
#include <QApplication>
#include <QTest>

#include "drill/DrillScreen.h"
#include "support/TestApp.h"

using namespace kaptest;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication a(argc, argv);
    kap::registerFontSubstitutions();
    if (argc < 2) return 2;
    const QString what = QString::fromUtf8(argv[1]);
    int first = 2;
    for (int layout : {1, 2}) {
        TestApp t;
        t.app->state().RecordMode = 1;
        t.app->state().ResolutionMode = int16_t(layout);
        t.app->setRandom(std::make_unique<kap::RealRandom>(7u));
        const QStringList area = qEnvironmentVariable("KAP_SCREEN_AREA").split('x');
        if (area.size() == 2) {
            const QRect r(0, 0, area[0].toInt(), area[1].toInt());
            t.app->availableArea = [r] { return r; };
        }
        QString file;
        if (what == "records") {
            t.app->showRecords();
            // the records screen reads the layout setting; keep the one asked for
            t.app->state().ResolutionMode = int16_t(layout);
            file = "records";
        } else if (what == "menu") {
            t.app->showMenu();
            file = "menu";
        } else if (what == "usage") {
            if (argc < 3) return 2;
            first = 3;
            t.app->showHelp(std::atoi(argv[2]));
            file = QString("usage%1").arg(argv[2]);
        } else {
            t.app->openUnit(what.toInt());
            file = QString("form%1").arg(what);
        }
        QWidget* s = t.current();
        if (!s) return 1;
        if (!QTest::qWaitForWindowActive(s)) std::fprintf(stderr, "the window is not active\n");
        for (int i = first; i < argc; ++i) {
            const QString n = QString::fromUtf8(argv[i]);
            QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : s;
            if (n == "bottom") {
                if (auto* d = qobject_cast<kap::DrillScreen*>(s)) d->formMouseMove(QPointF(100, 26000));
            } else if (n == "tab") {
                QTest::keyClick(at, Qt::Key_Tab);
            } else if (n == "backtab") {
                QTest::keyClick(at, Qt::Key_Tab, Qt::ShiftModifier);
            } else if (n.startsWith("type:")) {
                QTest::keyClicks(at, n.mid(5));
            } else if (!click(s, n)) {
                std::fprintf(stderr, "cannot press %s\n", argv[i]);
            }
        }
        QApplication::processEvents();
        s->grab().save(QString("%1_%2.png").arg(file).arg(layout));
    }
    return 0;
}
