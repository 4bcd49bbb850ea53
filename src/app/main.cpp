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

// --first-frame (for the start-up benchmark): prints "first-frame" once the
// first screen has been painted into its window, which happens only after
// the window system has exposed it (a repaint() right after show() paints
// nothing yet); then waits for the chime's synth, prepared on a worker
// thread, prints "synth-ready" and quits.
class FirstFrameReport : public QObject {
public:
    explicit FirstFrameReport(kap::App& app) : app_(app) {}
    void watch(QWidget* w) {
        if (!watched_) {
            watched_ = w;
            w->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == watched_ && e->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            // after this paint event the controls are painted and the
            // window's contents flushed, before the event loop runs again
            QTimer::singleShot(0, this, [this] {
                std::printf("first-frame\n");
                std::fflush(stdout);
                app_.midi().open(); // waits for the synth
                app_.midi().close();
                std::printf("synth-ready\n");
                std::fflush(stdout);
                QApplication::exit(0);
            });
        }
        return false;
    }

private:
    kap::App& app_;
    QObject* watched_ = nullptr;
    bool reported_ = false;
};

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
    kap::tuneAllocator();
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("kaperon6");

    kap::Workdir wd{workdir};
    const std::filesystem::path assets =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / "share" / "kaperon6";
    kap::App app(wd, std::make_unique<kap::RealRandom>(), kap::makeSynthMidiOut());
    if (!app.prepareWorkdir(assets)) return 1; // told in a message box and on standard error
    FirstFrameReport firstFrame(app);
    if (reportFirstFrame) app.screenShown = [&firstFrame](QWidget* w) { firstFrame.watch(w); };
    app.start();
    return qapp.exec();
}
