// kaperon6: arithmetic drills for the sixth school year.
#include <QApplication>
#include <QFont>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "app/App.h"
#include "app/FirstFrameLine.h"
#include "app/MessageBoxes.h"
#include "app/ProgramIcon.h"
#include "drill/Layout.h"
#include "app/ClassView.h"
#include "core/AnswerPad.h"
#include "core/Options.h"
#include "drill/DrillScreen.h"
#include "core/TeacherAccess.h"
#include "core/Workdir.h"
#include "units/Units.h"

namespace {

// --first-frame (for the start-up benchmark): prints "first-frame ..." once the
// first screen has been painted into its window, which happens only after
// the window system has exposed it (a repaint() right after show() paints
// nothing yet); then opens the speed unit as the menu would, waits until it
// is painted and its chime (the samples, the sound library, the output,
// loaded on the chime's worker thread) is ready, prints "chime-ready" and
// "unit-ready" with the peak memory so far; then answers the first question
// right by its keys, waits until the chime has played, prints "first-right"
// with the peak memory of the whole run, and quits.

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
                app_.openUnit(12);
                unit_ = app_.current();
                if (unit_) unit_->installEventFilter(this);
            });
        } else if (o == unit_ && e->type() == QEvent::Paint && !unitReported_) {
            unitReported_ = true;
            QTimer::singleShot(0, this, [this] {
                app_.midi().waitReady(); // the chime the unit opened
                std::printf("chime-ready\nunit-ready hwm_kb=%ld\n", kap::peakResidentKb());
                std::fflush(stdout);
                answerFirstQuestion();
            });
        }
        return false;
    }

private:
    // スタート, the right answer typed on the pad key by key, 答え合わせ;
    // once the chime has had time to play, "first-right" with the peak.
    void answerFirstQuestion() {
        auto* unit = qobject_cast<kap::DrillScreen*>(unit_);
        if (!unit || !unit->pressIfShown("Command1")) return QApplication::exit(1);
        const std::vector<int> keys = kap::AnswerPad::pressesFor(unit->state().question.expectedMilli);
        if (keys.empty()) return QApplication::exit(1);
        for (int key : keys)
            if (!unit->pressIfShown(QString("Command4(%1)").arg(key))) return QApplication::exit(1);
        unit->pressIfShown("Command13");
        if (!unit->state().questionDone) return QApplication::exit(1);
        QTimer::singleShot(kChimePlayedMs, this, [] {
            std::printf("first-right hwm_kb=%ld\n", kap::peakResidentKb());
            std::fflush(stdout);
            QApplication::exit(0);
        });
    }
    // longer than a right answer's chime
    static constexpr int kChimePlayedMs = 800;

    kap::App& app_;
    QObject* watched_ = nullptr;
    QObject* unit_ = nullptr;
    bool reported_ = false;
    bool unitReported_ = false;
};

// Prints the usage or the version, or what was wrong; -1 when the program runs.
int answerCommandLine(const kap::Options& opts) {
    switch (opts.action) {
    case kap::Options::Action::Help: std::cout << kap::usageText(); return 0;
    case kap::Options::Action::Version: std::cout << kap::versionText(); return 0;
    case kap::Options::Action::Error:
        std::cerr << "kaperon6: " << opts.error << "\n"
                  << kap::synopsisText() << "詳しくは / more: kaperon6 --help\n";
        return 2;
    case kap::Options::Action::Run:
    case kap::Options::Action::Report: break;
    }
    return -1;
}

// What Qt says on standard error, as a user at the terminal should see it.
// While the application object opens the window system, Qt's messages are
// held back: when no window system can be opened Qt ends the program
// (qFatal, "Reinstalling the application may fix this problem"); instead
// the user is told, in Japanese and English, that the program needs a
// display, with the lines Qt said before (the cause) below for an
// administrator. Afterwards everything passes but the line about
// XDG_RUNTIME_DIR that Qt prints at every start as root or through runuser:
// a user cannot act on it.
QtMessageHandler qtHandler = nullptr;
bool openingWindowSystem = false;
QStringList heldBack;

void programMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith("QStandardPaths: XDG_RUNTIME_DIR not set")) return;
    if (!openingWindowSystem) {
        qtHandler(type, context, message);
        return;
    }
    const QString line = (context.category && std::strcmp(context.category, "default") != 0
                              ? QString::fromUtf8(context.category) + ": "
                              : QString()) +
                         message.trimmed();
    if (type != QtFatalMsg) {
        heldBack << line;
        return;
    }
    // Qt's own last line is left out: reinstalling does not help
    QByteArray text = "kaperon6: 画面（ディスプレイ）を開けないため、起動できません。\n"
                      "  デスクトップにログインして起動してください（リモートからは DISPLAY を設定します）。\n"
                      "kaperon6: cannot start: no display could be opened.\n"
                      "  Start it in a desktop session (from elsewhere, set DISPLAY).\n"
                      "  --help, --version and --report csv|pdf need no display.\n";
    for (const QString& l : heldBack)
        for (const QString& part : l.split('\n', Qt::SkipEmptyParts)) text += "  Qt: " + part.toUtf8() + "\n";
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stderr);
    std::fflush(stderr);
    std::_Exit(1);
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
    const kap::WorkdirChoice choice = kap::chooseWorkdir(opts);
    if (!choice.problem.empty()) std::cerr << "kaperon6: " << choice.problem << "\n";
    if (opts.action == kap::Options::Action::Report) {
        if (!choice.problem.empty()) return 1;
        const kap::ClassViewEntry* view = kap::classView(); // the class view's module
        return view ? view->runReport(opts, choice.dir, kap::unitDefinition, argc, argv) : 1;
    }
    kap::tuneAllocator();
    // Qt takes its own options out of argc/argv first; ours are what it left.
    qtHandler = qInstallMessageHandler(programMessages);
    openingWindowSystem = true;
    QApplication qapp(argc, argv);
    // every window in the Gothic face the screens use: no second face (the
    // system's default sans-serif) is loaded for what names no font
    QApplication::setFont(QFont(QString::fromUtf8(kap::kGothic)));
    openingWindowSystem = false;
    for (const QString& line : std::as_const(heldBack)) std::fprintf(stderr, "%s\n", qPrintable(line));
    heldBack.clear();
    opts = kap::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (const int rc = answerCommandLine(opts); rc >= 0) return rc;
    const std::filesystem::path workdir = choice.dir;
    const bool reportFirstFrame = opts.reportFirstFrame;
    QApplication::setApplicationName("kaperon6");
    kap::Workdir wd{workdir};
    const std::filesystem::path assets =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / "share" / "kaperon6";
    // はい/いいえ on the message boxes; the file and print dialogs in Japanese
    kap::installQtJapanese(QString::fromStdString((assets / "translations").string()));
    if (!choice.problem.empty()) {
        // a school's setting that does not work is told, never replaced by
        // a folder on this computer where records would go astray
        kap::registerFontSubstitutions();
        std::unique_ptr<QMessageBox> box(kap::makeMessageBox(
            nullptr, QString::fromUtf8(kap::kAppTitle),
            QString::fromStdString(choice.problem) + "\n\n先生か、パソコンの管理をしている人に知らせてください。",
            QMessageBox::Ok, 1.0));
        box->exec();
        return 1;
    }
    kap::setProgramIcon(assets);
    kap::App app(wd, std::make_unique<kap::RealRandom>(), kap::makeSampleMidiOut((assets / kap::kChimeSamplesFile).string()));
    if (!app.prepareWorkdir(assets)) return 1; // told in a message box and on standard error
    FirstFrameReport firstFrame(app);
    if (reportFirstFrame) app.screenShown = [&firstFrame](QWidget* w) { firstFrame.watch(w); };
    app.start();
    return qapp.exec();
}
