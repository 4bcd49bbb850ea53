#include "core/Options.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#ifndef KAPERON_VERSION
#define KAPERON_VERSION "unknown"
#endif

#include "core/Workdir.h"

namespace kap {

namespace {

// The options a Qt Widgets program accepts (Qt 6): Qt takes them out of
// the command line when the application object is made, the X11 ones (from
// -display to -visual) only on the X11 window system. Each may be written
// with one dash or two; "=" marks those that also take "-name=value". They
// are skipped here, with their values, so that --help, --version and the
// report answer before any window system is opened, and so that what Qt
// leaves behind (an X11 option on another window system) is not refused.
// -sync (X11 debugging) is named by Qt's documentation, though Qt 6 no
// longer acts on it.
struct QtOption {
    std::string_view name;
    bool takesValue;
    bool equalsForm;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true, false},           {"platformpluginpath", true, false}, {"platformtheme", true, false},
    {"plugin", true, false},             {"qwindowgeometry", true, false},    {"qwindowicon", true, false},
    {"qwindowtitle", true, false},       {"geometry", true, false},           {"title", true, false},
    {"icon", true, false},               {"session", true, false},            {"reverse", false, false},
    {"testability", false, false},       {"style", true, true},               {"stylesheet", true, true},
    {"widgetcount", false, false},       {"qdevel", false, false},            {"qdebug", false, false},
    {"qmljsdebugger", true, true},       {"display", true, false},            {"name", true, false},
    {"nograb", false, false},            {"dograb", false, false},            {"visual", true, false},
    {"sync", false, false},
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

std::string_view trimmed(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) v.remove_suffix(1);
    return v;
}

// An environment value that is an absolute folder, else empty.
std::string absoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] == '/' ? std::string(v) : std::string();
}

} // namespace

std::optional<std::filesystem::path> workdirInConfig(const std::string& text) {
    std::optional<std::filesystem::path> found;
    bool general = true; // before any section, or in [General]
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        const std::string_view line = trimmed(raw);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (line.front() == '[') {
            general = line == "[General]" || line == "[general]";
            continue;
        }
        const size_t eq = line.find('=');
        if (!general || eq == std::string_view::npos || trimmed(line.substr(0, eq)) != "workdir") continue;
        std::string_view value = trimmed(line.substr(eq + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        const std::filesystem::path p{std::string(value)};
        if (!value.empty() && p.is_absolute()) found = p.lexically_normal();
    }
    return found;
}

std::vector<std::filesystem::path> configFiles() {
    std::vector<std::filesystem::path> dirs;
    const std::string home = absoluteEnv("XDG_CONFIG_HOME");
    if (!home.empty())
        dirs.emplace_back(home);
    else if (const std::string h = absoluteEnv("HOME"); !h.empty())
        dirs.emplace_back(std::filesystem::path(h) / ".config");
    const char* sys = std::getenv("XDG_CONFIG_DIRS");
    std::string list = sys && *sys ? sys : "/etc/xdg";
    size_t pos = 0;
    while (pos <= list.size()) {
        size_t colon = list.find(':', pos);
        if (colon == std::string::npos) colon = list.size();
        const std::string d = list.substr(pos, colon - pos);
        if (!d.empty() && d.front() == '/') dirs.emplace_back(d);
        pos = colon + 1;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& d : dirs) files.push_back(d / "kaperon6" / "kaperon6.conf");
    return files;
}

std::filesystem::path chosenWorkdir(const Options& o) {
    if (!o.workdir.empty()) return o.workdir;
    for (const auto& f : configFiles()) {
        std::ifstream in(f, std::ios::binary);
        if (!in) continue;
        std::string text;
        std::getline(in, text, '\0');
        if (text.size() > (1u << 16)) continue; // not a configuration file
        if (auto p = workdirInConfig(text)) return *p;
    }
    return defaultWorkdir();
}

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
        } else if (a == "--report" || a.rfind("--report=", 0) == 0) {
            std::string what;
            if (a == "--report") {
                if (i + 1 >= args.size()) return fail("--report needs csv or pdf");
                what = args[++i];
            } else {
                what = a.substr(9);
            }
            if (what == "csv")
                o.report = Options::Report::Csv;
            else if (what == "pdf")
                o.report = Options::Report::Pdf;
            else
                return fail("--report needs csv or pdf");
        } else if (a == "--output" || a.rfind("--output=", 0) == 0) {
            const std::string file = a == "--output" ? (i + 1 < args.size() ? args[++i] : "") : a.substr(9);
            if (file.empty()) return fail("--output needs a file");
            o.output = std::filesystem::absolute(file);
        } else if (a == "--first-frame") {
            o.reportFirstFrame = true;
        } else if (a == "--help" || a == "-h") {
            // the first of --help and --version wins
            if (o.action == Options::Action::Run) o.action = Options::Action::Help;
        } else if (a == "--version" || a == "-V") {
            if (o.action == Options::Action::Run) o.action = Options::Action::Version;
        } else if (const QtOption* q = qtOption(a, qtValueGiven)) {
            if (q->takesValue && !qtValueGiven) {
                if (i + 1 >= args.size()) return fail(a + " needs a value");
                ++i; // Qt's, not ours
            }
        } else {
            return fail("unknown option " + a);
        }
    }
    if (!o.output.empty() && o.report == Options::Report::None) return fail("--output needs --report");
    if (o.action == Options::Action::Run && o.report != Options::Report::None) o.action = Options::Action::Report;
    return o;
}

std::string synopsisText() {
    return "使い方: kaperon6 [--workdir フォルダー] [Qt のオプション]\n"
           "        kaperon6 --report csv|pdf [--workdir フォルダー] [--output ファイル]\n"
           "        kaperon6 --help | --version\n"
           "usage: kaperon6 [--workdir DIR] [Qt options]\n"
           "       kaperon6 --report csv|pdf [--workdir DIR] [--output FILE]\n"
           "       kaperon6 --help | --version\n";
}

std::string usageText() {
    std::string text =
        "使い方: kaperon6 [--workdir フォルダー] [Qt のオプション]\n"
        "        kaperon6 --report csv|pdf [--workdir フォルダー] [--output ファイル]\n"
        "        kaperon6 --help | --version\n"
        "小学６年生の算数ドリルです。\n"
        "  --workdir フォルダー  絵、説明の文章、成績データを置く作業フォルダー\n"
        "  --report csv|pdf      作業フォルダーの成績データすべてを、クラスの成績の\n"
        "                        表として CSV か PDF で書き出します（ウィンドウは\n"
        "                        開かず、作業フォルダーの中は変えません）\n"
        "  --output ファイル     --report の書き出し先（ないときは標準出力）\n"
        "  -h, --help            この説明を表示して終わります\n"
        "  -V, --version         バージョンを表示して終わります\n"
        "作業フォルダーは --workdir がなければ、設定ファイル\n"
        "~/.config/kaperon6/kaperon6.conf、次に /etc/xdg/kaperon6/kaperon6.conf の\n"
        "workdir=フォルダー、どちらにもなければ $XDG_DATA_HOME/kaperon6\n"
        "（ふつうは ~/.local/share/kaperon6）です。その中に、成績データは\n"
        "syo6a/<番号>6a.txt、画面の大きさ（解像度）の設定は pas6a/kaizoudo.txt、\n"
        "説明の文章は se6a、ボタンの絵は pas6a にあります。\n"
        "\n"
        "usage: kaperon6 [--workdir DIR] [Qt options]\n"
        "       kaperon6 --report csv|pdf [--workdir DIR] [--output FILE]\n"
        "       kaperon6 --help | --version\n"
        "Arithmetic drills for the sixth school year (in Japanese).\n"
        "  --workdir DIR   keep pictures, usage texts and pupil records in DIR\n"
        "  --report csv|pdf\n"
        "                  write the class table (every record in the working\n"
        "                  folder) as CSV or PDF without opening a window;\n"
        "                  nothing in the folder is changed\n"
        "  --output FILE   write the report to FILE (default: standard output)\n"
        "  -h, --help      print this text and exit\n"
        "  -V, --version   print the version and exit\n"
        "Without --workdir the working folder is the one named by workdir=DIR in\n"
        "~/.config/kaperon6/kaperon6.conf, else in /etc/xdg/kaperon6/kaperon6.conf,\n"
        "else $XDG_DATA_HOME/kaperon6 (usually ~/.local/share/kaperon6). In it,\n"
        "records are syo6a/<number>6a.txt and the layout setting (screen size)\n"
        "is pas6a/kaizoudo.txt.\n"
        "\n"
        "Qt のオプション / Qt's options:";
    // the names on as few lines as fit 80 columns; the header takes 31 (a
    // Japanese character two)
    std::size_t column = 31;
    for (const QtOption& q : kQtOptions) {
        const std::string item = " -" + std::string(q.name);
        if (column + item.size() + 1 > 79) {
            text += "\n ";
            column = 1;
        }
        text += item;
        column += item.size();
    }
    text += "\n"
            "  https://doc.qt.io/qt-6/qguiapplication.html#supported-command-line-options\n"
            "  https://doc.qt.io/qt-6/qapplication.html#QApplication\n";
    return text;
}

std::string versionText() { return std::string("kaperon6 ") + KAPERON_VERSION + "\n"; }

} // namespace kap
