// The yardstick for kaperon6's start-up: the smallest Qt Widgets program
// that shows a window of the same size and reports its first frame the way
// `kaperon6 --first-frame` does: "first-frame" on standard output once the
// window has been painted (after the window system exposed it), then it
// quits.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

class FirstFrameReport : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            QTimer::singleShot(0, this, [] {
                std::printf("first-frame\n");
                std::fflush(stdout);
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
    QApplication app(argc, argv);
    FirstFrameReport report;
    QWidget w;
    w.setWindowTitle("minimal");
    w.setFixedSize(805, 562);
    w.installEventFilter(&report);
    w.show();
    return app.exec();
}
