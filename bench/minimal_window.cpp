// The yardsticks for kaperon6's start-up: the smallest Qt Widgets program
// that shows a window of the same size, bare or (--japanese) with one line of
// Japanese text in the font the program draws its texts in, and reports its
// first frame the way `kaperon6 --first-frame` does: a "first-frame" line on
// standard output once the window has been painted (after the window system
// exposed it), with the main thread's processor time and the peak resident
// set size so far; then it quits.
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstring>

#include "app/FirstFrameLine.h"

namespace {

class FirstFrameReport : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            QTimer::singleShot(0, this, [] {
                kap::printFirstFrameLine();
                QApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool reported_ = false;
};

} // namespace

int main(int argc, char** argv) {
    const bool japanese = argc > 1 && std::strcmp(argv[1], "--japanese") == 0;
    QApplication app(argc, argv);
    FirstFrameReport report;
    QWidget w;
    w.setWindowTitle("minimal");
    w.setFixedSize(805, 562);
    if (japanese) {
        // the family name and size kaperon6's screens ask for
        QFont f(QString::fromUtf8("ＭＳ ゴシック"));
        f.setPixelSize(16); // 12 pt, as on the records screen
        auto* label = new QLabel(QString::fromUtf8("算数のドリル　小学６年生"), &w);
        label->setFont(f);
        label->move(40, 40);
    }
    w.installEventFilter(&report);
    w.show();
    return app.exec();
}
