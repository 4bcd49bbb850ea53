// What a pupil waits for, measured inside one process on the offscreen
// platform: opening each screen (built, shown and painted), one question
// cycle of the speed unit (the start/next press and the check press, each
// until painted; typing the answer in between is not counted) and the speed
// unit's question generator. Run by bench/run.sh; not a test.
//
// Two more modes for finding out why a figure is what it is:
//   --paint-profile    where a full repaint of the speed screen goes
//   --verify-painting  after every press the window shows what a full
//                      painting shows, and the verdict is on the screen
//                      when its chime starts (exit status 1 if not)
//
// Every screen is reached through the program's own hand-offs (showRecords,
// showMenu, showHelp, openUnit), so whatever those screens become, this
// measures them. Timings are taken by hand around the part a pupil waits
// for (manual time); tidying up after each step (deleting the old screen,
// answering the question) is left out.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/ClassView.h"
#include "app/MidiOut.h"
#include "class/ClassCatalogue.h"
#include "core/ClassTable.h"
#include "core/History.h"
#include "core/RecordFile.h"
#include "core/AnswerPad.h"
#include "core/NumberText.h"
#include "core/Random.h"
#include "drill/CellEntryWidgets.h"
#include "drill/DrillScreen.h"
#include "drill/MarkEntry.h"
#include "drill/PadEntry.h"
#include "units/geometry/VolumeGenerator.h"
#include "units/quantity/SpeedGenerator.h"
#include "units/Units.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Counts the paint events a screen and its controls receive, so a figure
// that claims "painted" is known to include painting.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool windowPainted = false; // the screen itself, not only a control
    void watch(QWidget* w) {
        window_ = w;
        w->installEventFilter(this);
        for (QWidget* c : w->findChildren<QWidget*>()) c->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
            if (o == window_) windowPainted = true;
        }
        return false;
    }

private:
    QObject* window_ = nullptr;
};

// The measured parts of an iteration: wall-clock time (the figure reported)
// and this thread's processor time (less disturbed by other programs on a
// busy machine), and the paint events delivered meanwhile.
struct Meter {
    double wall = 0, cpu = 0; // this iteration
    double totalCpu = 0;
    long totalPaints = 0;
    PaintCounter* paints = nullptr;
    void begin(PaintCounter* p) {
        paints = p;
        wall = cpu = 0;
    }
    void start() {
        paints0_ = paints ? paints->paints : 0;
        w0_ = Clock::now();
        c0_ = threadCpuSeconds();
    }
    void stop() {
        wall += secondsSince(w0_);
        const double c = threadCpuSeconds() - c0_;
        cpu += c;
        totalCpu += c;
        if (paints) totalPaints += paints->paints - paints0_;
    }
    void report(benchmark::State& st) const {
        st.counters["cpu_us"] = benchmark::Counter(totalCpu * 1e6, benchmark::Counter::kAvgIterations);
        st.counters["paints"] = benchmark::Counter(double(totalPaints), benchmark::Counter::kAvgIterations);
    }

private:
    Clock::time_point w0_;
    double c0_ = 0;
    int paints0_ = 0;
};

// The silent chime; the painting check looks at the screen when a note
// starts.
class BenchMidiOut : public kap::SilentMidiOut {
public:
    std::function<void()> onNote;
    void shortMsg(uint32_t msg) override {
        if (onNote && isOpen() && (msg & 0xF0) == 0x90 && ((msg >> 16) & 0x7F) > 0) onNote();
    }
};

// The program as a pupil starts it, in a temporary working folder seeded
// with the built pictures and texts; the chime is silent and has no note
// length, message boxes are not shown.
struct BenchApp {
    QTemporaryDir dir;
    std::unique_ptr<kap::App> app;
    BenchMidiOut* midi = nullptr;

    BenchApp() {
        kap::Workdir wd{std::filesystem::path(dir.path().toStdString())};
        const auto assets =
            std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / ".." / "share" / "kaperon6";
        if (!kap::prepareWorkdir(wd, assets)) {
            std::cerr << "kaperon_bench: cannot prepare " << wd.root << "\n";
            std::exit(1);
        }
        kap::useClassView(kaperon6_class_view()); // linked in
        auto m = std::make_unique<BenchMidiOut>();
        midi = m.get();
        app = std::make_unique<kap::App>(wd, std::make_unique<kap::RealRandom>(20240601u), std::move(m));
        app->chime().setNoteLength(std::chrono::milliseconds(0));
        app->inform = [](QWidget*, const QString&, const QString&) {};
        app->askYesNo = [](QWidget*, const QString&, const QString&) { return true; };
        app->quit = [] {};
        app->availableArea = nullptr; // screens at full size on the 800×600 offscreen screen
    }
};

BenchApp* gApp = nullptr;

// The application object; with --paint-profile it times every paint event
// by the kind and name of the control painted.
class BenchApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool profiling = false;
    struct Cost {
        double ms = 0;
        int count = 0;
    };
    std::map<std::string, Cost> costs;

    bool notify(QObject* o, QEvent* e) override {
        if (!profiling || e->type() != QEvent::Paint) return QApplication::notify(o, e);
        const auto t0 = Clock::now();
        const bool r = QApplication::notify(o, e);
        const double ms = secondsSince(t0) * 1e3;
        std::string name = o->metaObject()->className();
        QString n = o->objectName();
        // one line per kind of control and name without its index
        const int paren = int(n.indexOf('('));
        if (paren >= 0) n = n.left(paren) + "(i)";
        name += " " + n.toStdString();
        costs[name].ms += ms;
        costs[name].count++;
        return r;
    }
};

// Deletes the screens handed over (deleteLater) and delivers whatever the
// last step left queued, so nothing of it is counted in the next step.
void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void setLayout(int resolutionMode) { gApp->app->state().ResolutionMode = int16_t(resolutionMode); }

// What the event loop does after a press until the screen is complete: the
// parts marked for repainting are painted (only those), which can take more
// than one pass (controls shown or hidden post further updates). Ends after
// a pass that painted nothing.
void paintPending(const PaintCounter& counter) {
    for (int pass = 0; pass < 50; ++pass) {
        const int before = counter.paints;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (counter.paints == before) break;
    }
}

QAbstractButton* button(QWidget* screen, const char* name) {
    return screen ? screen->findChild<QAbstractButton*>(QString::fromUtf8(name)) : nullptr;
}

// ---- opening a screen: built, shown, painted ---------------------------------

// Screens by number: the unit screens by their own numbers.
enum ScreenId { Records = 1, Menu = 2, Usage = 13, Speed = 12, Class = 100 };

void showScreen(kap::App& app, int screen) {
    switch (screen) {
    case Records: app.showRecords(); break;
    case Menu: app.showMenu(); break;
    case Usage: app.showHelp(12); break; // the speed unit's usage text
    case Class: app.showClass(); break;
    default: app.openUnit(screen); break;
    }
}

void openScreen(benchmark::State& st, int screen, int layout) {
    setLayout(layout);
    kap::App& app = *gApp->app;
    // each opening starts from the screen a pupil comes from: the menu, or
    // the records screen for the menu itself
    auto leave = [&] {
        if (screen == Menu || screen == Class)
            app.showRecords();
        else
            app.showMenu();
        settle();
    };
    leave();
    Meter m;
    for (auto _ : st) {
        PaintCounter counter;
        m.begin(&counter);
        const auto t0 = Clock::now();
        m.start();
        showScreen(app, screen);
        QWidget* w = app.current();
        counter.watch(w);
        // A new window is painted once the window system has exposed it
        // (repaint() does nothing before that): deliver events until the
        // screen has been painted.
        while (!counter.windowPainted && secondsSince(t0) < 5) QCoreApplication::processEvents();
        paintPending(counter);
        m.stop();
        st.SetIterationTime(m.wall);
        if (!counter.windowPainted) {
            st.SkipWithError("the screen was not painted within 5 s");
            break;
        }
        leave();
    }
    m.report(st);
    setLayout(1);
}

// ---- one question cycle of the speed unit -----------------------------------

// The number typed on a pad screen, in thousandths.
int32_t padValue(kap::DrillScreen& s) { return static_cast<kap::PadEntry&>(s.entry()).pad().EntryValue(); }

// Types the expected answer on the pad the way a pupil would: the integer
// digits, then the point and the decimals without trailing zeros. Returns
// false when the pad cannot hold it.
bool typeAnswer(kap::DrillScreen& s) {
    const long long thousandths = s.state().question.expectedMilli;
    const std::vector<int> keys = kap::AnswerPad::pressesFor(thousandths);
    if (keys.empty()) return false;
    for (int k : keys) {
        auto* b = button(&s, QString("Command4(%1)").arg(k).toUtf8().constData());
        if (!b || !b->isVisible()) return false;
        b->click();
    }
    // the digits-only pad holds a whole number, the decimal pad thousandths
    if (static_cast<kap::PadEntry&>(s.entry()).pad().digitsOnly()) return padValue(s) == thousandths / 1000;
    return padValue(s) == thousandths;
}

// The prisms unit in random mode: a counting question is typed on the pad;
// a names card takes no answer and is uncovered instead (its check press
// then does nothing), so the cycles mix both kinds as a pupil meets them.
bool answerPrism(kap::DrillScreen& s) {
    if (s.unscoredQuestion()) {
        auto* uncover = button(&s, "Command3");
        if (!uncover || !uncover->isVisible()) return false;
        uncover->click();
        return true;
    }
    return typeAnswer(s);
}

// Types the question's expected cells into the answer cells, each chosen
// first, the way a pupil would (cells that are -1 stay empty; the cell
// entry's own rules show the others as digits come in).
bool typeCells(kap::DrillScreen& s) {
    auto* entry = dynamic_cast<kap::CellEntryWidgets*>(&s.entry());
    if (!entry) return false;
    const std::vector<int>& cells = s.state().question.expectedCells;
    // a fraction: the denominator first, so the numerator cell shows
    std::vector<int> order;
    for (int i = int(cells.size()) - 1; i >= 0; --i) order.push_back(i);
    for (int i : order) {
        if (cells[size_t(i)] < 0 || !entry->cells().rule(i).takesPart) continue;
        entry->chooseCell(s, i);
        for (char c : std::to_string(cells[size_t(i)])) entry->digit(s, c - '0');
    }
    // every cell that takes part holds its value (a cell given, a diagram
    // or a minutes cell alone counts as well)
    const kap::CellEntry& e = entry->cells();
    for (int i = 0; i < e.size(); ++i)
        if (e.cell(i).rule.takesPart && e.entered(i) != e.expected(i)) return false;
    return true;
}

// Marks the question's expected choices (squares, face buttons, edge
// markers), each clicked once the way a pupil would.
bool markChoices(kap::DrillScreen& s) {
    auto* entry = dynamic_cast<kap::MarkEntry*>(&s.entry());
    if (!entry) return false;
    for (int c : s.state().question.expectedChoices) entry->click(s, entry->group(), c);
    return entry->marks().equals(s.state().question.expectedChoices);
}

// Types the right answer the way the cells take it: every empty cell that a
// click chooses, then the answer box that takes digits without a click (the
// table screens).
bool typeTable(kap::DrillScreen& s) {
    auto* entry = dynamic_cast<kap::CellEntryWidgets*>(&s.entry());
    if (!entry) return false;
    kap::CellEntry& e = entry->cells();
    for (int i = 0; i < e.size(); ++i) {
        const kap::CellSpec& c = e.cell(i).rule;
        if (!c.selectable || c.given || !e.shown(i) || c.expected < 0 || i == e.fixedTarget()) continue;
        entry->chooseCell(s, i);
        for (char ch : std::to_string(c.expected)) entry->digit(s, ch - '0');
    }
    if (const int t = e.fixedTarget(); t >= 0)
        for (char ch : std::to_string(e.expected(t))) entry->digit(s, ch - '0');
    return e.matches();
}

// The unit screens measured: each with the way its right answer is given.
struct BenchUnit {
    const char* name;
    int form;
    bool (*answer)(kap::DrillScreen&); // puts the right answer in; false when it cannot
};

const std::vector<BenchUnit>& benchUnits() {
    static const std::vector<BenchUnit> units = {
        {"speed", 12, typeAnswer},
        {"average", 15, typeAnswer},
        {"per_unit", 18, typeAnswer},
        {"prism", 6, answerPrism},
        {"fractions", 9, typeCells},
        {"multiples", 7, typeCells},
        {"reduce", 8, typeCells},
        {"fraction_mul_div", 11, typeCells},
        {"volume", 3, typeAnswer},
        {"nets", 4, markChoices},
        {"cube", 5, markChoices},
        {"estimate", 19, typeAnswer},
        {"ratio", 10, typeCells},
        {"whole_as_one", 14, typeCells},
        {"proportion", 17, typeTable},
        {"table_of_change", 16, typeTable},
    };
    return units;
}

kap::DrillScreen* openUnitScreen(kap::App& app, int form) {
    app.openUnit(form);
    settle();
    return qobject_cast<kap::DrillScreen*>(app.current());
}

// part: 1 = start/next press, 2 = a pad press, 3 = check press with the
// right answer, 4 = check press with a wrong answer, 5 = the retry press
// after a key (the volume unit draws its solid again), 0 = the whole cycle
// (next press + the check with the right answer; typing not counted).
// layout: ResolutionMode.
void questionCycle(benchmark::State& st, const BenchUnit& unit, int part, int layout) {
    setLayout(layout);
    kap::App& app = *gApp->app;
    kap::DrillScreen* s = openUnitScreen(app, unit.form);
    if (!s) {
        st.SkipWithError("the unit does not open");
        return;
    }
    int unanswerable = 0;
    Meter m;
    for (auto _ : st) {
        PaintCounter counter;
        counter.watch(s);
        m.begin(&counter);
        // start / next: generator, texts, the pad shown, painted
        if (part == 0 || part == 1) m.start();
        button(s, "Command1")->click();
        paintPending(counter);
        if (part == 0 || part == 1) m.stop();
        settle();
        if (part == 2) {
            m.start();
            button(s, "Command4(7)")->click();
            paintPending(counter);
            m.stop();
            settle();
            button(s, "Command14")->click(); // retry: the box empty again
            settle();
        }
        if (part == 5) {
            button(s, "Command4(7)")->click();
            settle();
            m.start();
            button(s, "Command14")->click();
            paintPending(counter);
            m.stop();
            settle();
        }
        if (part == 4) {
            // a wrong entry: 9999, or 9998 when 9999 is the answer
            for (int i = 0; i < 4; ++i) button(s, "Command4(9)")->click();
            if (kap::matchesThousandths(s->state().question.expectedMilli, padValue(*s))) {
                button(s, "Command14")->click();
                for (int i = 0; i < 3; ++i) button(s, "Command4(9)")->click();
                button(s, "Command4(8)")->click();
            }
            settle();
            m.start();
            button(s, "Command13")->click();
            paintPending(counter);
            m.stop();
            settle();
        }
        // the right answer, so the next press is possible again
        if (!unit.answer(*s)) {
            ++unanswerable;
            st.SetIterationTime(m.wall > 0 ? m.wall : 1e-9);
            s = openUnitScreen(app, unit.form); // start afresh
            continue;
        }
        settle();
        // check: the verdict painted before the chime, the counts, the
        // explanation, painted again after the chime
        if (part == 0 || part == 3) m.start();
        button(s, "Command13")->click();
        paintPending(counter);
        if (part == 0 || part == 3) m.stop();
        settle();
        st.SetIterationTime(m.wall);
    }
    m.report(st);
    if (unanswerable) st.counters["unanswerable"] = unanswerable;
    app.showMenu();
    settle();
    setLayout(1);
}

// The pointer swept over the cube screen's face buttons on a face question,
// one move onto each shown button (each paints its face preview) and one
// onto the background (the preview dropped), painted.
void cubePointerSweep(benchmark::State& st, int layout) {
    setLayout(layout);
    kap::App& app = *gApp->app;
    kap::DrillScreen* s = openUnitScreen(app, 5);
    if (!s) {
        st.SkipWithError("the unit does not open");
        return;
    }
    button(s, "Command16(1)")->click(); // perpendicular faces: five buttons shown
    button(s, "Command1")->click();
    settle();
    auto move = [](QWidget* w, QPoint at) {
        QMouseEvent e(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    };
    Meter m;
    for (auto _ : st) {
        PaintCounter counter;
        counter.watch(s);
        m.begin(&counter);
        m.start();
        for (int i = 0; i < 6; ++i) {
            QWidget* b = button(s, QString("Command5(%1)").arg(i).toUtf8().constData());
            if (!b || !b->isVisible()) continue;
            move(b, b->rect().center());
            paintPending(counter);
        }
        move(s, QPoint(20, 250));
        paintPending(counter);
        m.stop();
        settle();
        st.SetIterationTime(m.wall);
    }
    m.report(st);
    app.showMenu();
    settle();
    setLayout(1);
}

// A full repaint of the speed screen showing a question: what every press
// that changes the screen's background (the bars) costs at least.
void speedRepaint(benchmark::State& st, int layout) {
    setLayout(layout);
    kap::App& app = *gApp->app;
    kap::DrillScreen* s = openUnitScreen(app, 12);
    if (!s) {
        st.SkipWithError("the speed unit does not open");
        return;
    }
    button(s, "Command1")->click();
    settle();
    PaintCounter counter;
    counter.watch(s);
    Meter m;
    for (auto _ : st) {
        m.begin(&counter);
        m.start();
        s->repaint();
        m.stop();
        st.SetIterationTime(m.wall);
    }
    m.report(st);
    app.showMenu();
    settle();
    setLayout(1);
}

// --paint-profile: where a full repaint of the speed screen goes, by kind
// and name of control.
int paintProfile(BenchApplication& qapp) {
    kap::App& app = *gApp->app;
    for (int mode : {1, 2}) {
        setLayout(mode);
        kap::DrillScreen* s = openUnitScreen(app, 12);
        button(s, "Command1")->click();
        settle();
        const int n = 200;
        qapp.costs.clear();
        qapp.profiling = true;
        const auto t0 = Clock::now();
        for (int i = 0; i < n; ++i) s->repaint();
        const double total = secondsSince(t0) * 1e3 / n;
        qapp.profiling = false;
        std::vector<std::pair<std::string, BenchApplication::Cost>> rows(qapp.costs.begin(), qapp.costs.end());
        std::sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.second.ms > b.second.ms; });
        std::printf("full repaint of the speed screen showing a question, layout %d: %.3f ms\n", mode, total);
        std::printf("  %-40s %10s %8s\n", "control", "ms/repaint", "paints");
        for (auto& [name, c] : rows)
            std::printf("  %-40s %10.4f %8.1f\n", name.c_str(), c.ms / n, double(c.count) / n);
        app.showMenu();
        settle();
    }
    setLayout(1);
    return 0;
}

// --verify-painting: the painting after each press leaves on the screen
// what a full painting of the screen shows, and the verdict is on the
// screen when its chime starts. Presses start, wrong and right answers,
// retry and hint in both layouts. Differences are saved as pictures in
// /tmp (the window on the left, a full painting on the right).
int verifyPainting() {
    kap::App& app = *gApp->app;
    int compared = 0, differing = 0;
    for (int mode : {1, 2}) {
        setLayout(mode);
        kap::DrillScreen* s = openUnitScreen(app, 12);
        QScreen* scr = s->screen();
        auto compare = [&](const char* step, const QRect& area) {
            const QImage shown = scr->grabWindow(s->winId()).toImage().convertToFormat(QImage::Format_RGB32);
            const QImage full = s->grab().toImage().convertToFormat(QImage::Format_RGB32);
            ++compared;
            QRect diff;
            const QRect in = area & full.rect();
            // Painting into the window's buffer and into a picture rounds the
            // edges of antialiased text by a few levels; those do not count.
            constexpr int kTolerance = 16;
            for (int y = in.top(); y <= in.bottom(); ++y)
                for (int x = in.left(); x <= in.right(); ++x) {
                    const QRgb a = shown.pixel(x, y), b = full.pixel(x, y);
                    const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                            std::abs(qBlue(a) - qBlue(b))});
                    if (d > kTolerance) diff |= QRect(x, y, 1, 1);
                }
            if (diff.isEmpty()) return;
            ++differing;
            const QString name = QString("/tmp/kaperon_bench_%1_%2.png").arg(mode).arg(compared);
            const QRect around = diff.adjusted(-8, -8, 8, 8) & full.rect();
            QImage pair(around.width() * 2 + 4, around.height(), QImage::Format_RGB32);
            pair.fill(Qt::red);
            for (int y = 0; y < around.height(); ++y)
                for (int x = 0; x < around.width(); ++x) {
                    pair.setPixel(x, y, shown.pixel(around.x() + x, around.y() + y));
                    pair.setPixel(around.width() + 4 + x, y, full.pixel(around.x() + x, around.y() + y));
                }
            pair.save(name);
            QWidget* at = s->childAt(diff.center());
            std::printf("layout %d, %s: the window differs from a full painting in %dx%d px at (%d,%d), %s (%s)\n",
                        mode, step, diff.width(), diff.height(), diff.x(), diff.y(),
                        at ? at->objectName().toUtf8().constData() : "the screen", name.toUtf8().constData());
        };
        PaintCounter counter;
        counter.watch(s);
        auto check = [&](const char* step) {
            paintPending(counter);
            compare(step, s->rect());
        };
        // when a chime starts, the verdict (and after a right answer the
        // next button) must already be on the screen
        gApp->midi->onNote = [&] {
            for (const char* name : {"Text2", "Command1"})
                if (QWidget* w = s->findChild<QWidget*>(name); w && w->isVisible())
                    compare((std::string("at the chime, ") + name).c_str(), QRect(w->mapTo(s, QPoint(0, 0)), w->size()));
        };
        check("opened");
        for (int i = 0; i < 12; ++i) {
            button(s, "Command1")->click();
            check("start/next");
            if (i % 3 == 1) {
                if (auto* h = button(s, "Command10"); h && h->isVisible()) {
                    h->click();
                    check("hint");
                }
            }
            if (i % 2 == 0) {
                for (int k = 0; k < 4; ++k) button(s, "Command4(9)")->click();
                check("typed");
                if (!kap::matchesThousandths(s->state().question.expectedMilli, padValue(*s))) {
                    button(s, "Command13")->click();
                    check("wrong answer");
                }
                button(s, "Command14")->click();
                check("retry");
            }
            if (!typeAnswer(*s)) {
                gApp->midi->onNote = nullptr;
                s = openUnitScreen(app, 12);
                continue;
            }
            button(s, "Command13")->click();
            check("right answer");
        }
        gApp->midi->onNote = nullptr;
        app.showMenu();
        settle();
    }
    setLayout(1);
    std::printf("%d paintings compared, %d differ\n", compared, differing);
    return differing ? 1 : 0;
}

// ---- the class table ---------------------------------------------------------

// The working folder's syo6a holds n records (and the built-in 123) with
// counts in every unit, as a school's folder after a year.
void fillClass(int n) {
    const kap::Workdir& wd = gApp->app->workdir();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(wd.syo6a(), ec))
        if (e.path().filename() != "1236a.txt") std::filesystem::remove(e.path(), ec);
    kap::RealRandom rng(7u);
    for (int i = 1; i <= n; ++i) {
        kap::AppState st;
        for (auto& u : st.Stats)
            for (int k = 1; k <= u.slots(); ++k) {
                u.Attempts[size_t(k)] = int16_t(rng.draw(0, 60));
                u.Corrects[size_t(k)] = int16_t(rng.draw(0, u.Attempts[size_t(k)]));
            }
        kap::writeNewRecord(wd, std::to_string(i), "なまえ" + std::to_string(i), st);
    }
}

void readClass(benchmark::State& st, int n) {
    fillClass(n);
    const auto units = kap::classUnits(kap::unitDefinition);
    for (auto _ : st) {
        kap::ClassTable t = kap::readClassTable(gApp->app->workdir(), units);
        benchmark::DoNotOptimize(t);
    }
    st.counters["records"] = double(n + 1);
}

// A year of learning history beside the n records: on each of 200 school
// days (Monday to Friday from 1 April) a pupil learns two units of two
// modes (four lines, about 80 bytes each), on two computers by turns; the
// growth the history's header reckons with.
std::vector<std::string> schoolDays() {
    std::vector<std::string> days;
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 3;
    t.tm_mday = 1;
    t.tm_hour = 12;
    while (days.size() < 200) {
        std::mktime(&t);
        if (t.tm_wday >= 1 && t.tm_wday <= 5) {
            char buf[16];
            std::strftime(buf, sizeof buf, "%Y-%m-%d", &t);
            days.push_back(buf);
        }
        ++t.tm_mday;
    }
    return days;
}

void fillHistory(int n) {
    const kap::Workdir& wd = gApp->app->workdir();
    std::error_code ec;
    std::filesystem::remove_all(wd.root / "history", ec);
    std::filesystem::create_directories(wd.root / "history", ec);
    const std::vector<std::string> days = schoolDays();
    kap::RealRandom rng(11u);
    for (int i = 1; i <= n; ++i) {
        const std::string number = std::to_string(i);
        std::string bytes = kap::historyHeader();
        int save = 0;
        for (const std::string& day : days) {
            ++save;
            for (int k = 0; k < 2; ++k) {
                const kap::UnitInfo& u = kap::kUnits[size_t(rng.draw(0, kap::kUnitCount - 1))];
                for (int m = 1; m <= 2; ++m) {
                    kap::HistoryEntry e;
                    e.time = day + "T1" + std::to_string(k) + ":0" + std::to_string(m) + ":00+09:00";
                    e.computer = (save % 2) ? "PC-07" : "PC-12";
                    e.record = number;
                    e.form = u.form;
                    e.mode = m;
                    e.questions = rng.draw(1, 12);
                    e.firstTry = rng.draw(0, e.questions);
                    e.seconds = e.questions * rng.draw(10, 40);
                    e.save = std::to_string(::getpid()) + "-" + number + "-" + std::to_string(save);
                    bytes += kap::historyLine(e);
                }
            }
        }
        std::ofstream(kap::historyPath(wd, number), std::ios::binary) << bytes;
    }
}

// The class table of a period from the records and their history: a term
// (the second: September to December) for a class of 40, the whole school
// year for 1,000 records.
void readClassHistory(benchmark::State& st, int n, const std::string& since, const std::string& until) {
    fillClass(n);
    fillHistory(n);
    const auto units = kap::classUnits(kap::unitDefinition);
    for (auto _ : st) {
        kap::ClassTable t = kap::readClassTableFor(gApp->app->workdir(), units, since, until);
        benchmark::DoNotOptimize(t);
    }
    st.counters["records"] = double(n + 1);
    std::error_code ec;
    std::filesystem::remove_all(gApp->app->workdir().root / "history", ec);
}

void openClass(benchmark::State& st, int n, int layout) {
    fillClass(n);
    openScreen(st, Class, layout);
}

// ---- the generator -----------------------------------------------------------

// fixed: the mode 0..3, or -1 for random mode (the mode drawn first).
void speedQuestions(benchmark::State& st, int fixed) {
    kap::RealRandom rng;
    for (auto _ : st) {
        const int mode = fixed >= 0 ? fixed : rng.draw(0, 3);
        kap::Question q = kap::speedQuestion(rng, mode);
        benchmark::DoNotOptimize(q);
    }
    st.SetItemsProcessed(st.iterations());
}

void registerAll() {
    auto layoutName = [](int m) { return std::string(m == 1 ? "/800x600" : "/1024x768"); };
    auto screen = [&](const char* name, int id, std::vector<int> modes) {
        for (int m : modes)
            benchmark::RegisterBenchmark((std::string("open/") + name + layoutName(m)).c_str(),
                                         [id, m](benchmark::State& st) { openScreen(st, id, m); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    };
    screen("records", Records, {1}); // never enlarged
    screen("menu", Menu, {1, 2});
    screen("usage", Usage, {1, 2});
    for (const BenchUnit& u : benchUnits()) screen(u.name, u.form, {1, 2});

    // the speed unit in parts; every unit's whole cycle
    const char* parts[] = {"cycle", "next", "pad", "check_right", "check_wrong"};
    for (int p : {0, 1, 3, 4, 2})
        for (int m : {1, 2})
            benchmark::RegisterBenchmark((std::string("speed/") + parts[p] + layoutName(m)).c_str(),
                                         [p, m](benchmark::State& st) { questionCycle(st, benchUnits()[0], p, m); })
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
    for (const BenchUnit& u : benchUnits())
        if (u.form != 12)
            for (int m : {1, 2})
                benchmark::RegisterBenchmark((std::string(u.name) + "/cycle" + layoutName(m)).c_str(),
                                             [&u, m](benchmark::State& st) { questionCycle(st, u, 0, m); })
                    ->UseManualTime()
                    ->Unit(benchmark::kMicrosecond);
    // the volume unit's presses that draw its solid: next and retry
    for (const BenchUnit& u : benchUnits())
        if (u.form == 3)
            for (int p : {1, 5})
                for (int m : {1, 2})
                    benchmark::RegisterBenchmark(
                        (std::string(u.name) + (p == 1 ? "/next" : "/retry") + layoutName(m)).c_str(),
                        [&u, p, m](benchmark::State& st) { questionCycle(st, u, p, m); })
                        ->UseManualTime()
                        ->Unit(benchmark::kMicrosecond);
    for (int m : {1, 2})
        benchmark::RegisterBenchmark((std::string("cube/pointer_sweep") + layoutName(m)).c_str(),
                                     [m](benchmark::State& st) { cubePointerSweep(st, m); })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    for (int m : {1, 2})
        benchmark::RegisterBenchmark((std::string("speed/repaint") + layoutName(m)).c_str(),
                                     [m](benchmark::State& st) { speedRepaint(st, m); })
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);

    // the teacher's class table: read, and the screen opened from the
    // records screen until painted
    benchmark::RegisterBenchmark("class/read/history_40_term",
                                 [](benchmark::State& st) { readClassHistory(st, 40, "2026-09-01", "2026-12-31"); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("class/read/history_1000_year",
                                 [](benchmark::State& st) { readClassHistory(st, 1000, "2026-04-01", "2027-03-31"); })
        ->Unit(benchmark::kMillisecond);
    for (int n : {40, 1000}) {
        benchmark::RegisterBenchmark(("class/read/" + std::to_string(n)).c_str(),
                                     [n](benchmark::State& st) { readClass(st, n); })
            ->Unit(benchmark::kMillisecond);
        for (int m : {1, 2})
            benchmark::RegisterBenchmark(("open/class_" + std::to_string(n) + layoutName(m)).c_str(),
                                         [n, m](benchmark::State& st) { openClass(st, n, m); })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    }

    for (int mode : {-1, 0, 1, 2, 3})
        benchmark::RegisterBenchmark(
            (std::string("generator/speed/") + (mode < 0 ? "random" : "mode" + std::to_string(mode))).c_str(),
            [mode](benchmark::State& st) { speedQuestions(st, mode); })
            ->Unit(benchmark::kNanosecond);
    benchmark::RegisterBenchmark("generator/volume/random", [](benchmark::State& st) {
        kap::RealRandom rng;
        for (auto _ : st) {
            kap::Question q = kap::volumeQuestion(rng, rng.draw(0, 3)); // with its figure
            benchmark::DoNotOptimize(q);
        }
        st.SetItemsProcessed(st.iterations());
    })->Unit(benchmark::kNanosecond);
}

// The first opening of each screen in a process also loads the fonts and
// the pictures; that belongs to the start-up figure, so it is done once
// before anything is measured.
void warmUp() {
    kap::App& app = *gApp->app;
    for (int mode : {1, 2}) {
        setLayout(mode);
        std::vector<int> screens = {Records, Menu, Usage, Class};
        for (const BenchUnit& u : benchUnits()) screens.push_back(u.form);
        for (int screen : screens) {
            showScreen(app, screen);
            while (!app.current()->isVisible()) QCoreApplication::processEvents();
            for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
            app.current()->grab();
            settle();
        }
        for (const BenchUnit& u : benchUnits())
            if (kap::DrillScreen* s = openUnitScreen(app, u.form)) {
                for (int i = 0; i < 3; ++i) {
                    button(s, "Command1")->click();
                    s->repaint();
                    if (!u.answer(*s)) break;
                    button(s, "Command13")->click();
                    s->repaint();
                    settle();
                }
            }
        app.showMenu();
        settle();
    }
    setLayout(1);
}

bool hasFlag(int argc, char** argv, const char* prefix) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    kap::tuneAllocator(); // as the program does
    BenchApplication qapp(argc, argv);
    const bool profile = hasFlag(argc, argv, "--paint-profile");
    const bool verify = hasFlag(argc, argv, "--verify-painting");

    // Several repetitions by default; the median is the figure reported.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i)
        if (std::strcmp(argv[i], "--paint-profile") != 0 && std::strcmp(argv[i], "--verify-painting") != 0)
            args.push_back(argv[i]);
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
    warmUp();
    if (profile) return paintProfile(qapp);
    if (verify) return verifyPainting();
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gApp = nullptr;
    return 0;
}
