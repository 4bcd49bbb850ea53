// The yardstick for kaperon6's start-up: the smallest Qt Widgets program
// that shows a window of the same size, paints it and reports its first
// frame the way `kaperon6 --first-frame` does.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle("minimal");
    w.setFixedSize(805, 562);
    w.show();
    w.repaint();
    QTimer::singleShot(0, [] {
        std::printf("first-frame\n");
        std::fflush(stdout);
        QApplication::exit(0);
    });
    return app.exec();
}
