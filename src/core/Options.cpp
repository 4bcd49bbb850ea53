#include "core/Options.h"

#include <string_view>

#ifndef KAPERON_VERSION
#define KAPERON_VERSION "unknown"
#endif

namespace kap {

namespace {

// The options every Qt Widgets program accepts: Qt takes them out of the
// command line when the application object is made. Each may be written
// with one dash or two; "=" marks those that also take "-name=value".
struct QtOption {
    std::string_view name;
    std::string_view value;  // "" for a switch
    bool equalsForm;
    std::string_view what;
};
constexpr QtOption kQtOptions[] = {
    {"platform", "NAME[:OPTIONS]", false, "window system plugin (xcb, wayland, offscreen, ...)"},
    {"platformpluginpath", "DIR", false, "folder to load window system plugins from"},
    {"platformtheme", "NAME", false, "platform theme"},
    {"plugin", "NAME", false, "extra plugin to load (input devices)"},
    {"display", "HOST:SCREEN", false, "X11 display to use instead of $DISPLAY"},
    {"geometry", "WxH+X+Y", false, "X11: geometry of the first window"},
    {"qwindowgeometry", "WxH+X+Y", false, "geometry of the first window"},
    {"qwindowicon", "FILE", false, "icon of the windows"},
    {"qwindowtitle", "TITLE", false, "title of the first window"},
    {"session", "ID", false, "session to restore"},
    {"style", "NAME", true, "widget style (Fusion, Windows, ...)"},
    {"stylesheet", "FILE", true, "style sheet for every control"},
    {"reverse", "", false, "lay the screens out right to left"},
    {"widgetcount", "", false, "print how many controls were left at the end"},
};

// The Qt option an argument names ("-style", "--style", "-style=Fusion"),
// with whether it carried its value after "=".
const QtOption* qtOption(std::string_view arg, bool& hasValue) {
    hasValue = false;
    if (arg.size() < 2 || arg[0] != '-') return nullptr;
    arg.remove_prefix(arg[1] == '-' ? 2 : 1);
    for (const QtOption& q : kQtOptions) {
        if (arg == q.name) return &q;
        if (q.equalsForm && arg.size() > q.name.size() + 1 && arg.substr(0, q.name.size()) == q.name &&
            arg[q.name.size()] == '=') {
            hasValue = true;
            return &q;
        }
    }
    return nullptr;
}

} // namespace

Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    auto fail = [&o](std::string why) {
        o.action = Options::Action::Error;
        o.error = std::move(why);
        return o;
    };
    const std::string workdirEq = "--workdir=";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool qtValueGiven = false;
        if (a == "--workdir") {
            if (i + 1 >= args.size() || args[i + 1].empty()) return fail("--workdir needs a folder");
            o.workdir = std::filesystem::absolute(args[++i]);
        } else if (a.rfind(workdirEq, 0) == 0) {
            if (a.size() == workdirEq.size()) return fail("--workdir needs a folder");
            o.workdir = std::filesystem::absolute(a.substr(workdirEq.size()));
        } else if (a == "--first-frame") {
            o.reportFirstFrame = true;
        } else if (a == "--help" || a == "-h") {
            // the first of --help and --version wins
            if (o.action == Options::Action::Run) o.action = Options::Action::Help;
        } else if (a == "--version" || a == "-V") {
            if (o.action == Options::Action::Run) o.action = Options::Action::Version;
        } else if (const QtOption* q = qtOption(a, qtValueGiven)) {
            if (!q->value.empty() && !qtValueGiven) {
                if (i + 1 >= args.size()) return fail(a + " needs a value");
                ++i; // Qt's, not ours
            }
        } else {
            return fail("unknown option " + a);
        }
    }
    return o;
}

std::string usageText() {
    std::string text = "usage: kaperon6 [--workdir DIR] [Qt options]\n"
                       "       kaperon6 --help | --version\n"
                       "Arithmetic drills for the sixth school year.\n"
                       "  --workdir DIR   keep pictures, texts and pupil records in DIR\n"
                       "                  (default: $XDG_DATA_HOME/kaperon6, usually\n"
                       "                  ~/.local/share/kaperon6)\n"
                       "  -h, --help      print this text and exit\n"
                       "  -V, --version   print the version and exit\n"
                       "Qt's own options are accepted too (with one dash or two):\n";
    for (const QtOption& q : kQtOptions) {
        std::string left = "  -" + std::string(q.name);
        if (!q.value.empty()) left += " " + std::string(q.value);
        if (left.size() < 30) left.resize(30, ' ');
        else left += "\n" + std::string(30, ' ');
        text += left + std::string(q.what) + "\n";
    }
    return text;
}

std::string versionText() { return std::string("kaperon6 ") + KAPERON_VERSION + "\n"; }

} // namespace kap
