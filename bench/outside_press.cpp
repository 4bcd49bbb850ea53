// Presses as a pupil makes them, measured from outside: kaperon6 runs as a
// program of its own under the X server this driver talks to (xvfb-run), and
// gets real key events through XTest. For every unit: a digit (on the nets
// and cube screens, Space on a square, face or edge), the check press with
// the right answer, the next question, and the switches unit → menu and
// menu → unit. Each figure is the processor time of kaperon6's main thread
// (the first field of /proc/PID/task/PID/schedstat, nanoseconds run) from
// before the press until the program is quiet again: the thread asleep in
// its event loop's wait (poll, not the chime's note wait) and the field
// unchanged for 30 ms, polled every millisecond. Then 2,000
// questions on the speed unit, with its resident memory (VmRSS, and Pss and
// the private pages from smaps_rollup) after 100 questions and every 500.
//
// Typing the right answer from outside: kaperon6 is started with
// fixed_seed.so preloaded, so its random draws start from a known seed, and
// a copy of the drill runs inside this driver (offscreen, the program's own
// screens, seeded alike) and gets every key first. The copy tells which keys
// answer the question and where Tab has put the keyboard; the program gets
// the same keys, so it draws the same questions. The window title (the
// question number) shows that the two stay together.
//
// usage: outside_press KAPERON6 FIXED_SEED_SO WORKDIR COPY_WORKDIR [REPETITIONS] [QUESTIONS]
// Prints key=value lines on standard output (bench/outside.sh makes the
// table); progress and faults on standard error. Not a test. With
// OUTSIDE_DEBUG set, when the program and the copy part, both screens are
// saved as /tmp/outside_program.png and /tmp/outside_copy.png.
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/App.h"
#include "app/MidiOut.h"
#include "core/Random.h"
#include "drill/CellEntryWidgets.h"
#include "drill/DrillScreen.h"
#include "drill/MarkEntry.h"

// Xlib last: its macros (None, Bool, KeyPress ...) clash with Qt's names
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

using Clock = std::chrono::steady_clock;

const int kForms[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19};
const int kGrowthForm = 12; // the speed unit

pid_t g_pid = 0;

[[noreturn]] void fail(const std::string& why) {
    std::cerr << "outside_press: " << why << "\n";
    if (g_pid > 0) {
        kill(g_pid, SIGKILL);
        waitpid(g_pid, nullptr, 0);
    }
    std::_Exit(1);
}

// ---- the program from outside ------------------------------------------

Display* g_dpy = nullptr;

struct ThreadSample {
    unsigned long long runNs = 0;
    bool sleeping = true;
};

ThreadSample sampleMainThread() {
    ThreadSample s;
    const std::string task = "/proc/" + std::to_string(g_pid) + "/task/" + std::to_string(g_pid);
    std::ifstream st(task + "/schedstat");
    if (!(st >> s.runNs)) fail("kaperon6 has ended");
    std::ifstream stat(task + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    s.sleeping = close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'R';
    // asleep in the event loop's wait (poll), not in the chime's note
    // (clock_nanosleep) nor waiting for another thread
    if (s.sleeping) {
        std::ifstream sc(task + "/syscall");
        std::string call;
        if (sc >> call) s.sleeping = call == "7" || call == "271";
    }
    return s;
}

// Waits until the main thread has been asleep in the event loop with its
// run time unchanged for `quietMs`; with `expectWork`, first until it has run at all after the
// press (the event may reach it a little later). Returns its run time (ns).
unsigned long long waitQuiet(int quietMs = 30, bool expectWork = false) {
    const auto start = Clock::now();
    ThreadSample first = sampleMainThread();
    unsigned long long last = first.runNs;
    bool worked = !expectWork;
    auto since = Clock::now();
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const ThreadSample s = sampleMainThread();
        const auto now = Clock::now();
        if (s.runNs != last || !s.sleeping) {
            if (s.runNs != last) worked = true;
            last = s.runNs;
            since = now;
        } else if (worked && now - since >= std::chrono::milliseconds(quietMs)) {
            return last;
        }
        if (!worked && now - start > std::chrono::milliseconds(300)) worked = true; // a press that wakes nothing
        if (now - start > std::chrono::seconds(20)) fail("kaperon6 never became quiet");
    }
}

std::string windowTitle(Window w) {
    Atom utf8 = XInternAtom(g_dpy, "UTF8_STRING", False);
    Atom name = XInternAtom(g_dpy, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    std::string out;
    if (XGetWindowProperty(g_dpy, w, name, 0, 1024, False, utf8, &type, &format, &n, &after, &data) == Success &&
        data) {
        out.assign(reinterpret_cast<char*>(data), n);
        XFree(data);
    }
    return out;
}

long windowPid(Window w) {
    Atom pidAtom = XInternAtom(g_dpy, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(g_dpy, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) ==
            Success &&
        data) {
        if (n == 1) pid = long(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return pid;
}

// The program's window on show (the topmost viewable one of its process).
Window programWindow() {
    Window root = DefaultRootWindow(g_dpy), parent, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (!XQueryTree(g_dpy, root, &root, &parent, &children, &n)) return 0;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(g_dpy, children[i], &a) || a.map_state != IsViewable) continue;
        if (windowPid(children[i]) == long(g_pid)) found = children[i];
    }
    if (children) XFree(children);
    return found;
}

// Waits for a viewable window of the program whose title starts with
// `prefix` and is not `unlike`; gives it the keyboard when it has not.
Window waitWindow(const std::string& prefix, const std::string& unlike = std::string()) {
    const auto start = Clock::now();
    for (;;) {
        if (Window w = programWindow()) {
            const std::string t = windowTitle(w);
            if (t.rfind(prefix, 0) == 0 && (unlike.empty() || t != unlike)) return w;
        }
        if (Clock::now() - start > std::chrono::seconds(20)) {
            Window on = programWindow();
            fail("no window \"" + prefix + "\" (shown: \"" + (on ? windowTitle(on) : std::string()) + "\")");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void giveKeyboard(Window w) {
    Window focus;
    int revert;
    XGetInputFocus(g_dpy, &focus, &revert);
    if (focus == w) return;
    XSetInputFocus(g_dpy, w, RevertToParent, CurrentTime);
    XSync(g_dpy, False);
}

void xKey(KeySym sym) {
    const KeyCode code = XKeysymToKeycode(g_dpy, sym);
    if (!code) fail("no key code for a key");
    XTestFakeKeyEvent(g_dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(g_dpy, code, False, CurrentTime);
    XSync(g_dpy, False);
}

// The kB of the line starting with key in /proc/PID/<file> of kaperon6
// ("-" when there is none).
std::string readProcKb(const char* file, const char* key) {
    std::ifstream in(std::string("/proc/") + std::to_string(g_pid) + "/" + file);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) {
            std::istringstream s(line.substr(std::strlen(key)));
            long kb = 0;
            s >> kb;
            return std::to_string(kb);
        }
    return "-";
}
std::string readRollup(const char* key) { return readProcKb("smaps_rollup", key); }
std::string readStatus(const char* key) { return readProcKb("status", key); }

// ---- the copy inside ------------------------------------------------------

std::unique_ptr<kap::App> g_copy;

QWidget* copyScreen() { return g_copy->current(); }

kap::DrillScreen* copyUnit() {
    auto* s = qobject_cast<kap::DrillScreen*>(copyScreen());
    if (!s) fail("the copy is not on a unit screen");
    return s;
}

QWidget* copyFocus() {
    QWidget* s = copyScreen();
    QWidget* f = QApplication::focusWidget();
    return f && f->window() == s ? f : s;
}

struct Key {
    Qt::Key qt;
    KeySym x;
};

Key keyOf(QChar c) {
    if (c.isDigit()) return {Qt::Key(Qt::Key_0 + c.digitValue()), KeySym(XK_0 + c.digitValue())};
    if (c == '.') return {Qt::Key_Period, XK_period};
    fail("no key for an answer's character");
}
const Key kEnter{Qt::Key_Return, XK_Return};
const Key kTab{Qt::Key_Tab, XK_Tab};
const Key kRight{Qt::Key_Right, XK_Right};
const Key kSpace{Qt::Key_Space, XK_space};

// The copy gets the key first (with its text, as a key event from the
// window system has), then the program.
void sendToBoth(const Key& k) {
    QWidget* target = copyFocus();
    QString text;
    if (k.qt >= Qt::Key_0 && k.qt <= Qt::Key_9) text = QString(QChar('0' + (k.qt - Qt::Key_0)));
    else if (k.qt == Qt::Key_Period) text = ".";
    else if (k.qt == Qt::Key_Space) text = " ";
    else if (k.qt == Qt::Key_Return) text = "\r";
    QTest::sendKeyEvent(QTest::KeyAction::Click, target, k.qt, text, Qt::NoModifier);
    QCoreApplication::processEvents();
    xKey(k.x);
}

// A press not measured: the program is let finish it (short quiet).
void press(const Key& k) {
    sendToBoth(k);
    waitQuiet(6, true);
}

// A measured press: main-thread run time from quiet to quiet, in ms.
double measuredPress(const Key& k) {
    const unsigned long long before = waitQuiet();
    sendToBoth(k);
    const unsigned long long after = waitQuiet(30, true);
    return double(after - before) / 1e6;
}

bool copyShown(kap::DrillScreen* s, const QString& name) {
    QWidget* w = s->findChild<QWidget*>(name);
    return w && w->isVisibleTo(s);
}

std::string copyTitle() { return copyScreen()->windowTitle().toStdString(); }

// The question number in a unit's title ("体積　　3問目　　　　…").
std::string questionPart(const std::string& title) {
    const std::string mark = "問目";
    const auto at = title.find(mark);
    return at == std::string::npos ? title : title.substr(0, at + mark.size());
}

void checkTogether(const char* where) {
    Window w = programWindow();
    const std::string real = w ? questionPart(windowTitle(w)) : "(no window)";
    const std::string copy = questionPart(copyTitle());
    if (real != copy && std::getenv("OUTSIDE_DEBUG")) {
        XWindowAttributes a;
        XGetWindowAttributes(g_dpy, w, &a);
        XImage* im = XGetImage(g_dpy, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        QImage img(a.width, a.height, QImage::Format_RGB32);
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) img.setPixel(x, y, QRgb(XGetPixel(im, x, y)) | 0xFF000000u);
        img.save("/tmp/outside_program.png");
        copyScreen()->grab().save("/tmp/outside_copy.png");
    }
    if (real != copy) fail(std::string(where) + ": the program shows \"" + real + "\", the copy \"" + copy + "\"");
}

// Passes the prisms' names cards (questions that take no answer).
void passUnscored() {
    for (int i = 0; i < 40 && copyUnit()->unscoredQuestion(); ++i) {
        press(kSpace);
        press(kEnter);
    }
    if (!copyUnit()->questionOpen()) fail("no question to answer");
}

// Types the question's right answer by keys as a pupil does; the first key
// that enters something (a digit, or Space on a choice) is measured and
// returned (with `measure`).
double answer(bool measure = true) {
    kap::DrillScreen* s = copyUnit();
    double first = -1;
    auto enter = [&](const Key& k) {
        if (first < 0 && measure) first = measuredPress(k);
        else press(k);
    };
    if (auto* cells = dynamic_cast<kap::CellEntryWidgets*>(&s->entry())) {
        const kap::CellEntry& e = cells->cells();
        for (int pass = 0; pass <= e.size(); ++pass) {
            int next = -1;
            for (int i = 0; i < e.size() && next < 0; ++i) {
                const kap::CellSpec& rule = e.cell(i).rule;
                if (!rule.takesPart || rule.expected < 0 || e.entered(i) == rule.expected) continue;
                if (e.fixedTarget() == i || copyShown(s, cells->setup().cells.value(i))) next = i;
            }
            if (next < 0) break;
            if (e.fixedTarget() != next)
                for (int i = 0; i < 2 * e.size() + 2 && cells->framed() != next; ++i) press(kRight);
            if (e.fixedTarget() != next && cells->framed() != next) fail("the frame never reached a cell");
            for (QChar c : QString::number(e.cell(next).rule.expected)) enter(keyOf(c));
        }
    } else if (auto* m = dynamic_cast<kap::MarkEntry*>(&s->entry())) {
        const QStringList& names = m->setup().groups[size_t(m->group())].controls;
        for (int c : s->state().question.expectedChoices) {
            for (int i = 0; i < 2 * (names.size() + s->tabButtons().size()) + 2 && m->focus() != c; ++i) press(kTab);
            if (m->focus() != c) fail("the frame never reached a choice");
            enter(kSpace);
        }
    } else {
        const long long milli = s->state().question.expectedMilli;
        QString keys = QString::number(milli / 1000);
        if (milli % 1000 != 0) {
            QString f = QString("%1").arg(milli % 1000, 3, 10, QChar('0'));
            while (f.endsWith('0')) f.chop(1);
            keys += '.' + f;
        }
        for (QChar c : keys) enter(keyOf(c));
    }
    if (QApplication::focusWidget() != s) fail("the keyboard is not on the screen before the check");
    return first;
}

// Checks (measured) and sees the copy accept the answer.
double check() {
    const double ms = measuredPress(kEnter);
    kap::DrillScreen* s = copyUnit();
    auto* verdict = s->findChild<QWidget*>("Text2");
    if (!verdict || verdict->property("text").toString() != "○")
        fail("the copy did not take the answer as right on Form" + std::to_string(s->def().form));
    return ms;
}

double median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string fmt(double ms) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", ms);
    return b;
}

// Tab on the copy's screen until `name` has the keyboard.
void tabTo(const QString& name) {
    for (int i = 0; i < 80; ++i) {
        if (QWidget* f = QApplication::focusWidget(); f && f->window() == copyScreen() && f->objectName() == name)
            return;
        press(kTab);
    }
    fail("Tab never reached " + name.toStdString());
}

void settleCopy(const std::function<bool()>& done) {
    const auto start = Clock::now();
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (Clock::now() - start > std::chrono::seconds(10)) fail("the copy never got there");
    }
}

struct Switch {
    double toMenu = 0, toUnit = 0, toUnitPress = 0;
};

// From the unit screen to the menu (the menu picture by Tab and Enter)
// and back into the unit (its button by Tab and Enter: the menu's opening
// steps, then the unit screen). The switch into the unit is counted from
// the end of the menu's steps (the pause before the unit opens).
Switch switchAround(int form, const std::string& unitTitle) {
    Switch out;
    tabTo("Image10");
    std::string title = windowTitle(programWindow());
    unsigned long long before = waitQuiet();
    sendToBoth(kEnter);
    settleCopy([] { return qobject_cast<kap::DrillScreen*>(copyScreen()) == nullptr; });
    Window w = waitWindow("カペロン算数", title);
    unsigned long long after = waitQuiet(30, true);
    out.toMenu = double(after - before) / 1e6;
    giveKeyboard(w);
    waitQuiet();
    tabTo(QString("Command2(%1)").arg(form));
    title = windowTitle(w);
    before = waitQuiet();
    sendToBoth(kEnter);
    const unsigned long long stepsDone = waitQuiet(30, true); // the menu's steps, then its pause
    settleCopy([] { return qobject_cast<kap::DrillScreen*>(copyScreen()) != nullptr; });
    w = waitWindow(unitTitle, title);
    after = waitQuiet(30, true);
    out.toUnit = double(after - stepsDone) / 1e6;
    out.toUnitPress = double(after - before) / 1e6;
    giveKeyboard(w);
    waitQuiet();
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: outside_press KAPERON6 FIXED_SEED_SO WORKDIR COPY_WORKDIR [REPETITIONS] [QUESTIONS]\n";
        return 2;
    }
    const std::string program = argv[1], seedLib = argv[2], workdir = argv[3], copyDir = argv[4];
    const int reps = argc > 5 ? std::atoi(argv[5]) : 15;
    const int questions = argc > 6 ? std::atoi(argv[6]) : 2000;
    const unsigned seed = 20261213u;

    g_dpy = XOpenDisplay(nullptr);
    if (!g_dpy) fail("no X server (run under xvfb-run)");
    // a window may go away between listing and looking at it: not a fault
    XSetErrorHandler([](Display*, XErrorEvent* e) {
        if (e->error_code != BadWindow) std::cerr << "outside_press: X error " << int(e->error_code) << "\n";
        return 0;
    });
    int ev, er, maj, min;
    if (!XTestQueryExtension(g_dpy, &ev, &er, &maj, &min)) fail("the X server has no XTest");

    // the copy: offscreen, in a folder of its own
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    kap::Workdir cwd{std::filesystem::path(copyDir)};
    const auto assets = std::filesystem::path(program).parent_path() / ".." / "share" / "kaperon6";
    if (!kap::prepareWorkdir(cwd, assets)) fail("cannot prepare the copy's folder");
    g_copy = std::make_unique<kap::App>(cwd, std::make_unique<kap::RealRandom>(seed), std::make_unique<kap::SilentMidiOut>());
    g_copy->chime().setNoteLength(std::chrono::milliseconds(0));
    g_copy->inform = [](QWidget*, const QString&, const QString&) {};
    g_copy->askYesNo = [](QWidget*, const QString&, const QString&) { return true; };
    g_copy->quit = [] {};
    g_copy->availableArea = nullptr;

    // the program
    g_pid = fork();
    if (g_pid < 0) fail("fork");
    if (g_pid == 0) {
        setenv("LD_PRELOAD", seedLib.c_str(), 1);
        setenv("KAP_OUTSIDE_SEED", std::to_string(seed).c_str(), 1);
        unsetenv("QT_QPA_PLATFORM");
        execl(program.c_str(), program.c_str(), "--workdir", workdir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // the records screen: 成績データを利用して学習 by Tab and Enter, the
    // built-in record 123, Enter, Enter: the menu
    g_copy->showRecords();
    QCoreApplication::processEvents();
    Window w = waitWindow("");
    giveKeyboard(w);
    waitQuiet(100);
    std::string title = windowTitle(w);
    tabTo("Command4");
    press(kEnter);
    for (QChar c : QString("123")) press(keyOf(c));
    press(kEnter);
    sendToBoth(kEnter);
    settleCopy([] { return copyScreen() && copyScreen()->objectName() != "Form1"; });
    w = waitWindow("カペロン算数", title);
    giveKeyboard(w);
    waitQuiet(100);
    std::cout << "repetitions=" << reps << "\n";
    for (int form : kForms) {
        // into the unit from the menu (not counted: the first opening loads its pictures)
        tabTo(QString("Command2(%1)").arg(form));
        title = windowTitle(w);
        sendToBoth(kEnter);
        settleCopy([] { return qobject_cast<kap::DrillScreen*>(copyScreen()) != nullptr; });
        const std::string unitTitle = copyUnit()->def().title.toStdString();
        w = waitWindow(unitTitle, title);
        giveKeyboard(w);
        waitQuiet();
        press(kEnter); // the first question
        passUnscored();
        checkTogether("first question");
        std::vector<double> digit, checks, next, toMenu, toUnit, toUnitPress;
        for (int i = 0; i < reps; ++i) {
            digit.push_back(answer());
            checks.push_back(check());
            next.push_back(measuredPress(kEnter));
            passUnscored();
            checkTogether("next question");
        }
        for (int i = 0; i < reps; ++i) {
            const Switch sw = switchAround(form, unitTitle);
            toMenu.push_back(sw.toMenu);
            toUnit.push_back(sw.toUnit);
            toUnitPress.push_back(sw.toUnitPress);
        }
        w = programWindow();
        const bool marks = dynamic_cast<kap::MarkEntry*>(&copyUnit()->entry()) != nullptr;
        std::cout << "unit form=" << form << " entry=" << (marks ? "mark" : "digit") << " digit=" << fmt(median(digit))
                  << " check=" << fmt(median(checks)) << " next=" << fmt(median(next))
                  << " to_menu=" << fmt(median(toMenu)) << " to_unit=" << fmt(median(toUnit))
                  << " to_unit_press=" << fmt(median(toUnitPress)) << " title=" << unitTitle << std::endl;
        std::cerr << "Form" << form << " done\n";
        // back to the menu for the next unit (not counted)
        tabTo("Image10");
        title = windowTitle(w);
        sendToBoth(kEnter);
        settleCopy([] { return qobject_cast<kap::DrillScreen*>(copyScreen()) == nullptr; });
        w = waitWindow("カペロン算数", title);
        giveKeyboard(w);
        waitQuiet();
    }

    // growth: questions answered on the speed unit, the memory read after
    // 100 and every 500
    if (questions > 0) {
        tabTo(QString("Command2(%1)").arg(kGrowthForm));
        title = windowTitle(w);
        sendToBoth(kEnter);
        settleCopy([] { return qobject_cast<kap::DrillScreen*>(copyScreen()) != nullptr; });
        w = waitWindow(copyUnit()->def().title.toStdString(), title);
        giveKeyboard(w);
        waitQuiet();
        press(kEnter);
        for (int q = 1; q <= questions; ++q) {
            answer(false);
            press(kEnter); // check
            press(kEnter); // next
            if (q % 100 == 0) checkTogether("growth");
            if (q == 100 || q % 500 == 0 || q == questions) {
                waitQuiet(50);
                std::cout << "growth questions=" << q << " vmrss_kb=" << readStatus("VmRSS:")
                          << " pss_kb=" << readRollup("Pss:") << " rss_kb=" << readRollup("Rss:")
                          << " private_kb="
                          << std::stol(readRollup("Private_Clean:")) + std::stol(readRollup("Private_Dirty:"))
                          << std::endl;
                std::cerr << q << " questions\n";
            }
        }
    }
    kill(g_pid, SIGTERM);
    int status = 0;
    waitpid(g_pid, &status, 0);
    XCloseDisplay(g_dpy);
    g_copy.reset(); // before the application object goes
    return 0;
}
