// The smallest Qt Widgets program: makes the application object, which takes
// Qt's own options out of the command line, and prints what Qt left, one
// argument a line. The Qt options test compares kaperon6 with it.
#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) std::printf("%s\n", argv[i]);
    return 0;
}
