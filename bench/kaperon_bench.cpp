// What a pupil waits for, measured inside one process on the offscreen
// platform: opening each screen (built, shown and painted), one question
// cycle of the speed unit (start/next, the answer typed, the check with its
// verdict) and the speed unit's question generator.
//
// Every screen is reached through the program's own hand-offs (showRecords,
// showMenu, showHelp, openUnit), so whatever those screens become, this
// measures them. Timings are taken by hand around the part a pupil waits
// for (manual time); tidying up after each step (deleting the old screen,
// answering the question) is left out.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/MidiOut.h"
#include "core/AnswerPad.h"
#include "core/NumberText.h"
#include "core/Random.h"
#include "drill/DrillScreen.h"
#include "units/quantity/SpeedGenerator.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Counts the paint events a screen and its controls receive, so a figure
// that claims "painted" is known to include painting.
class PaintCounter : public QObject {
public:
    int paints = 0;
    void watch(QWidget* w) {
        w->installEventFilter(this);
        for (QWidget* c : w->findChildren<QWidget*>()) c->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// The program as a pupil starts it, in a temporary working folder seeded
// with the built pictures and texts; the chime is silent and has no note
// length, message boxes are not shown.
struct BenchApp {
    QTemporaryDir dir;
    std::unique_ptr<kap::App> app;

    BenchApp() {
        kap::Workdir wd{std::filesystem::path(dir.path().toStdString())};
        const auto assets =
            std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / "share" / "kaperon6";
        if (!kap::prepareWorkdir(wd, assets)) {
            std::cerr << "kaperon_bench: cannot prepare " << wd.root << "\n";
            std::exit(1);
        }
        app = std::make_unique<kap::App>(wd, std::make_unique<kap::RealRandom>(20240601u),
                                         std::make_unique<kap::SilentMidiOut>());
        app->chime().setNoteLength(std::chrono::milliseconds(0));
        app->inform = [](QWidget*, const QString&, const QString&) {};
        app->askYesNo = [](QWidget*, const QString&, const QString&) { return true; };
        app->quit = [] {};
    }
};

BenchApp* gApp = nullptr;

// Deletes the screens handed over (deleteLater) and delivers whatever the
// last step left queued, so nothing of it is counted in the next step.
void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void setLayout(int resolutionMode) { gApp->app->state().ResolutionMode = int16_t(resolutionMode); }

QAbstractButton* button(QWidget* screen, const char* name) {
    return screen ? screen->findChild<QAbstractButton*>(QString::fromUtf8(name)) : nullptr;
}

// ---- opening a screen: built, shown, painted ---------------------------------

enum ScreenId { Records = 1, Menu = 2, Usage = 13, Speed = 12 };

void open(kap::App& app, int screen) {
    switch (screen) {
    case Records: app.showRecords(); break;
    case Menu: app.showMenu(); break;
    case Usage: app.showHelp(12); break; // the speed unit's usage text
    case Speed: app.openUnit(12); break;
    }
}

void BM_OpenScreen(benchmark::State& st) {
    const int screen = int(st.range(0));
    setLayout(int(st.range(1)));
    kap::App& app = *gApp->app;
    // each opening starts from the screen a pupil comes from: the menu, or
    // the records screen for the menu itself
    auto leave = [&] {
        if (screen == Menu)
            app.showRecords();
        else
            app.showMenu();
        settle();
    };
    leave();
    int paints = 0;
    for (auto _ : st) {
        PaintCounter counter;
        const auto t0 = Clock::now();
        open(app, screen);
        QWidget* w = app.current();
        counter.watch(w);
        w->repaint();
        st.SetIterationTime(secondsSince(t0));
        paints += counter.paints;
        leave();
    }
    st.counters["paints"] = benchmark::Counter(paints, benchmark::Counter::kAvgIterations);
    setLayout(1);
}

// ---- one question cycle of the speed unit -----------------------------------

// Types the expected answer on the pad the way a pupil would: the integer
// digits, then the point and the decimals without trailing zeros. Returns
// false when the pad cannot hold it.
bool typeAnswer(kap::DrillScreen& s) {
    const float expected = s.state().question.expected;
    long long thousandths = 0;
    try {
        thousandths = std::stoll(kap::single7(expected * 1000.0f));
    } catch (...) {
        return false;
    }
    if (thousandths < 0) return false;
    const std::string whole = std::to_string(thousandths / 1000);
    int frac = int(thousandths % 1000);
    std::vector<int> keys;
    for (char c : whole) keys.push_back(c - '0');
    if (frac) {
        keys.push_back(kap::AnswerPad::kPoint);
        std::string f = std::to_string(1000 + frac).substr(1);
        while (!f.empty() && f.back() == '0') f.pop_back();
        for (char c : f) keys.push_back(c - '0');
    }
    for (int k : keys) {
        auto* b = button(&s, QString("Command4(%1)").arg(k).toUtf8().constData());
        if (!b || !b->isVisible()) return false;
        b->click();
    }
    return kap::matchesThousandthsText(expected, s.state().pad.EntryValue());
}

kap::DrillScreen* openSpeed(kap::App& app) {
    app.openUnit(12);
    settle();
    return qobject_cast<kap::DrillScreen*>(app.current());
}

// st.range(0): 1 = start/next press, 2 = a pad press, 3 = check press with
// the right answer, 4 = check press with a wrong answer, 0 = the whole cycle
// (next press + the check with the right answer; typing not counted).
// st.range(1): ResolutionMode.
void BM_QuestionCycle(benchmark::State& st) {
    const int part = int(st.range(0));
    setLayout(int(st.range(1)));
    kap::App& app = *gApp->app;
    kap::DrillScreen* s = openSpeed(app);
    if (!s) {
        st.SkipWithError("the speed unit does not open");
        return;
    }
    int paints = 0, unanswerable = 0;
    for (auto _ : st) {
        PaintCounter counter;
        counter.watch(s);
        double t = 0;
        // start / next: generator, texts, the pad shown, painted
        auto t0 = Clock::now();
        button(s, "Command1")->click();
        s->repaint();
        if (part == 0 || part == 1) t += secondsSince(t0);
        settle();
        if (part == 2) {
            t0 = Clock::now();
            button(s, "Command4(7)")->click();
            s->repaint();
            t += secondsSince(t0);
            settle();
            button(s, "Command14")->click(); // retry: the box empty again
            settle();
        }
        if (part == 4) {
            // a wrong entry: the expected answer plus one
            button(s, "Command4(9)")->click();
            button(s, "Command4(9)")->click();
            button(s, "Command4(9)")->click();
            button(s, "Command4(9)")->click();
            if (kap::matchesThousandthsText(s->state().question.expected, s->state().pad.EntryValue()))
                button(s, "Command4(8)")->click();
            settle();
            t0 = Clock::now();
            button(s, "Command13")->click();
            s->repaint();
            t += secondsSince(t0);
            settle();
        }
        // the right answer, so the next press is possible again
        if (!typeAnswer(*s)) {
            ++unanswerable;
            st.SetIterationTime(t > 0 ? t : 1e-9);
            s = openSpeed(app); // start afresh
            continue;
        }
        settle();
        t0 = Clock::now();
        button(s, "Command13")->click();
        s->repaint();
        if (part == 0 || part == 3) t += secondsSince(t0);
        settle();
        paints += counter.paints;
        st.SetIterationTime(t);
    }
    st.counters["paints"] = benchmark::Counter(paints, benchmark::Counter::kAvgIterations);
    if (unanswerable) st.counters["unanswerable"] = unanswerable;
    app.showMenu();
    settle();
    setLayout(1);
}

// ---- the generator -----------------------------------------------------------

// st.range(0): the mode 0..3, or -1 for random mode (the mode drawn first).
void BM_SpeedQuestion(benchmark::State& st) {
    kap::RealRandom rng;
    const int fixed = int(st.range(0));
    for (auto _ : st) {
        const int mode = fixed >= 0 ? fixed : rng.draw(0, 3);
        kap::Question q = kap::speedQuestion(rng, mode);
        benchmark::DoNotOptimize(q);
    }
    st.SetItemsProcessed(st.iterations());
}

void registerAll() {
    auto screen = [](const char* name, int id, std::vector<int> modes) {
        for (int m : modes)
            benchmark::RegisterBenchmark((std::string("open/") + name + "/layout" + std::to_string(m)).c_str(),
                                         BM_OpenScreen)
                ->Args({id, m})
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    };
    screen("records", Records, {1}); // never enlarged
    screen("menu", Menu, {1, 2});
    screen("usage", Usage, {1, 2});
    screen("speed", Speed, {1, 2});

    const char* parts[] = {"cycle", "next", "pad", "check_right", "check_wrong"};
    for (int m : {1, 2})
        for (int p : {0, 1, 2, 3, 4})
            benchmark::RegisterBenchmark(
                (std::string("speed/") + parts[p] + "/layout" + std::to_string(m)).c_str(), BM_QuestionCycle)
                ->Args({p, m})
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);

    for (int mode : {-1, 0, 1, 2, 3})
        benchmark::RegisterBenchmark(
            (std::string("generator/speed/") + (mode < 0 ? "random" : "mode" + std::to_string(mode))).c_str(),
            BM_SpeedQuestion)
            ->Arg(mode)
            ->Unit(benchmark::kNanosecond);
}

bool hasFlag(int argc, char** argv, const char* prefix) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);

    // Several repetitions by default; the median is the figure reported.
    std::vector<char*> args(argv, argv + argc);
    static char reps[] = "--benchmark_repetitions=7";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    static char minTime[] = "--benchmark_min_time=0.2";
    if (!hasFlag(argc, argv, "--benchmark_repetitions")) {
        args.push_back(reps);
        if (!hasFlag(argc, argv, "--benchmark_report_aggregates_only")) args.push_back(aggregates);
    }
    if (!hasFlag(argc, argv, "--benchmark_min_time")) args.push_back(minTime);
    int n = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 2;

    BenchApp bench;
    gApp = &bench;
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gApp = nullptr;
    return 0;
}
