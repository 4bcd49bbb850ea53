// kaperon6: arithmetic drills for the sixth school year.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/App.h"
#include "core/Workdir.h"

namespace {

void usage() {
    std::cout << "usage: kaperon6 [--workdir DIR]\n"
                 "  --workdir DIR   keep pictures, texts and pupil records in DIR\n"
                 "                  (default: the per-user data folder)\n";
}

} // namespace

int main(int argc, char** argv) {
    std::filesystem::path workdir = kap::defaultWorkdir();
    bool reportFirstFrame = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--workdir") == 0 && i + 1 < argc) {
            workdir = std::filesystem::absolute(argv[++i]);
        } else if (std::strcmp(argv[i], "--first-frame") == 0) {
            reportFirstFrame = true; // used by the start-up benchmark
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            usage();
            return 0;
        } else {
            usage();
            return 2;
        }
    }
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("kaperon6");

    kap::Workdir wd{workdir};
    const std::filesystem::path assets =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / "share" / "kaperon6";
    if (!kap::prepareWorkdir(wd, assets)) {
        std::cerr << "kaperon6: cannot use the working folder " << workdir << "\n";
        return 1;
    }
    kap::App app(wd, std::make_unique<kap::RealRandom>(), kap::makeSynthMidiOut());
    if (reportFirstFrame) {
        app.screenShown = [](QWidget* w) {
            w->repaint();
            QTimer::singleShot(0, [] {
                std::printf("first-frame\n");
                std::fflush(stdout);
                QApplication::exit(0);
            });
        };
    }
    app.start();
    return qapp.exec();
}
