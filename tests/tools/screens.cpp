// Saves pictures of a unit screen in both layouts, for looking at:
//   screens FORM [press ...]   presses are control names, "bottom" moves the
//   pointer to the bottom of the form (banner away, grid shown).
// Pictures go to ./form<FORM>_<layout>.png. Real random draws, fixed seed.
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
