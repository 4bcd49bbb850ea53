// kaperon6: arithmetic drills for the sixth school year.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include "app/App.h"
#include "app/FirstFrameLine.h"
#include "app/MessageBoxes.h"
#include "app/ProgramIcon.h"
#include "app/Synth.h"
#include "class/ClassReport.h"
#include "core/Options.h"
#include "core/TeacherAccess.h"
#include "core/Workdir.h"

namespace {

// --first-frame (for the start-up benchmark): prints "first-frame ..." once the
// first screen has been painted into its window, which happens only after
// the window system has exposed it (a repaint() right after show() paints
// nothing yet); then loads the chime's synth on its worker thread as the
// first unit opened would, waits for it, prints "synth-ready" and quits.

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
                kap::printFirstFrameLine();
                app_.midi().waitReady(); // loads the synth as a unit opening does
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

// Prints the usage or the version, or what was wrong; -1 when the program runs.
int answerCommandLine(const kap::Options& opts) {
    switch (opts.action) {
    case kap::Options::Action::Help: std::cout << kap::usageText(); return 0;
    case kap::Options::Action::Version: std::cout << kap::versionText(); return 0;
    case kap::Options::Action::Error:
        std::cerr << "kaperon6: " << opts.error << "\n" << kap::usageText();
        return 2;
    case kap::Options::Action::Run:
    case kap::Options::Action::Report: break;
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    // Under a file-size limit (ulimit -f) a write beyond it would kill the
    // program; ignored, it is a failed write like a full disk: a save or a
    // copy that fails is told, and a sound output that cannot start is silent.
    std::signal(SIGXFSZ, SIG_IGN);
    // --help, --version and a wrong option are answered before any window
    // system is opened (they work without a display); Qt's own options are
    // skipped here.
    // the teacher password's line for the computer's configuration file
    if (argc == 2 && std::string(argv[1]) == "--set-teacher-password")
        return kap::runSetTeacherPassword(std::cin, std::cout, std::cerr);
    kap::Options opts = kap::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (const int rc = answerCommandLine(opts); rc >= 0) return rc;
    // the class report: no window, no display, nothing written in the folder
    if (opts.action == kap::Options::Action::Report)
        return kap::runClassReport(opts, kap::chosenWorkdir(opts), argc, argv);
    kap::tuneAllocator();
    // Qt takes its own options out of argc/argv first; ours are what it left.
    QApplication qapp(argc, argv);
    opts = kap::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (const int rc = answerCommandLine(opts); rc >= 0) return rc;
    const std::filesystem::path workdir = kap::chosenWorkdir(opts);
    const bool reportFirstFrame = opts.reportFirstFrame;
    QApplication::setApplicationName("kaperon6");
    kap::installQtJapanese(); // はい/いいえ on the message boxes

    kap::Workdir wd{workdir};
    const std::filesystem::path assets =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / "share" / "kaperon6";
    kap::setProgramIcon(assets);
    kap::App app(wd, std::make_unique<kap::RealRandom>(), kap::makeSynthMidiOut(kap::chimeSoundFont(assets)));
    if (!app.prepareWorkdir(assets)) return 1; // told in a message box and on standard error
    FirstFrameReport firstFrame(app);
    if (reportFirstFrame) app.screenShown = [&firstFrame](QWidget* w) { firstFrame.watch(w); };
    app.start();
    return qapp.exec();
}
