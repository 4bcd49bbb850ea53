// Saves pictures of a unit screen in both layouts, for looking at:
//   screens FORM [press ...]   presses are control names, "bottom" moves the
//   pointer to the bottom of the form (banner away, grid shown).
// Pictures go to ./form<FORM>_<layout>.png. Real random draws, fixed seed.
// KAP_SCREEN_AREA=WxH gives the screen area the windows must fit in (for
// example 960x520 with QT_SCALE_FACTOR=2: a 1920×1080 screen at 200 %).
#include <QApplication>

#include "drill/DrillScreen.h"
#include "support/TestApp.h"

using namespace kaptest;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication a(argc, argv);
    kap::registerFontSubstitutions();
    if (argc < 2) return 2;
    const int form = std::atoi(argv[1]);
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
        t.app->openUnit(form);
        auto* s = qobject_cast<kap::DrillScreen*>(t.current());
        if (!s) return 1;
        for (int i = 2; i < argc; ++i) {
            const QString n = QString::fromUtf8(argv[i]);
            if (n == "bottom") s->formMouseMove(QPointF(100, 26000));
            else if (!click(s, n)) std::fprintf(stderr, "cannot press %s\n", argv[i]);
        }
        QApplication::processEvents();
        s->grab().save(QString("form%1_%2.png").arg(form).arg(layout));
    }
    return 0;
}
