/*
 * Decides what the program does and where it works, from the command line and the configuration
 * files. parseOptions walks the arguments once, filling Options and stepping over the options Qt
 * takes itself. chooseWorkdir picks the working folder from --workdir, else from the first
 * configuration file that exists and either names a folder or has a problem, else the default. It
 * checks a configured folder against /etc/fstab and the mount table. The same files give the
 * school terms, which findTerm, periodDays and dayOf turn into YYYY-MM-DD bounds for reports.
 */
#include "core/Options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <sstream>
#include <string_view>

#ifndef KAPERON_VERSION
// A build without the version still compiles, and versionText then prints "kaperon6 unknown".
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
    // The name without its dashes, compared after qtOption strips one or two.
    std::string_view name;
    // When set, parseOptions also skips the next argument, unless the value came after "=".
    bool takesValue;
    // Only options with this set match "-name=value". For the others, e.g. "-platform=xcb",
    // qtOption finds nothing and parseOptions reports an unknown option.
    bool equalsForm;
};
// usageText lists these names in this same order.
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
    // A lone "-" or an argument without a leading dash names no Qt option.
    if (arg.size() < 2 || arg[0] != '-') return nullptr;
    // "--" alone leaves an empty name, which matches no entry.
    arg.remove_prefix(arg[1] == '-' ? 2 : 1);
    for (const QtOption& q : kQtOptions) {
        if (arg == q.name) return &q;
        // At least one character must follow "=", so "-style=" is not a match and is refused as
        // unknown.
        if (q.equalsForm && arg.size() > q.name.size() + 1 && arg.substr(0, q.name.size()) == q.name &&
            arg[q.name.size()] == '=') {
            hasValue = true;
            return &q;
        }
    }
    return nullptr;
}

// A carriage return is trimmed at the end too, so files with CRLF line ends read the same as those
// without.
std::string_view trimmed(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) v.remove_suffix(1);
    return v;
}

// An environment value that is an absolute folder, else empty.
std::string absoluteEnv(const char* name) {
    // A relative or empty value counts as unset.
    const char* v = std::getenv(name);
    return v && v[0] == '/' ? std::string(v) : std::string();
}

} // namespace

// Reads the text line by line, tracking the current section header exactly as written. Only
// workdir keys in the general section (or before any header) set the folder, and a later one
// replaces an earlier. Only the first problem is kept, with its line counted from 1.
ConfigReading readConfigText(const std::string& raw) {
    ConfigReading r;
    std::string_view text(raw);
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3); // a byte-order mark
    std::string section; // "" before any section
    int lineNo = 0;
    int otherLine = 0; // the first workdir under another section
    std::string otherSection;
    // Only the first complaint is stored, so the line reported is the earliest wrong one.
    auto problem = [&r, &lineNo](std::string what) {
        if (r.problemLine == 0) {
            r.problemLine = lineNo;
            r.problem = std::move(what);
        }
    };
    size_t pos = 0;
    // The "<=" makes a last line without a newline still get read. A text ending in a newline
    // gives one more empty line, which is skipped.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trimmed(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNo;
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (line.front() == '[') {
            // The header is kept whole, brackets and case included, so only "[General]" and
            // "[general]" name the general section.
            section = std::string(line);
            continue;
        }
        const bool general = section.empty() || section == "[General]" || section == "[general]";
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            // A line without "=" is a problem only in the general section; in other sections it
            // passes unremarked.
            if (general) problem("「" + std::string(line) + "」を読み取れません。「workdir=/srv/kaperon6」のように、名前=値 で書いてください。");
            continue;
        }
        // Every key but workdir is passed over here; terms is read by termsInConfig.
        if (trimmed(line.substr(0, eq)) != "workdir") continue;
        if (!general) {
            // a mistake unless [General] names the folder too
            if (otherLine == 0) {
                otherLine = lineNo;
                otherSection = section;
            }
            continue;
        }
        std::string_view value = trimmed(line.substr(eq + 1));
        // One pair of surrounding double quotes is removed, so a quoted folder reads like an
        // unquoted one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        const std::filesystem::path p{std::string(value)};
        // A "~" is not expanded here and gets its own message. An accepted folder is normalised
        // lexically, e.g. /srv/a/../b becomes /srv/b.
        if (value.empty())
            problem("workdir にフォルダーが書かれていません。");
        else if (value.front() == '~')
            problem("「~」は使えません。「/home/…」のように、/ から始まるフォルダーを書いてください。");
        else if (!p.is_absolute())
            problem("「" + std::string(value) + "」は / から始まっていません。/ から始まるフォルダーを書いてください。");
        else
            r.workdir = p.lexically_normal();
    }
    // A workdir under another section counts as a problem only when the general section gave none
    // and no earlier problem was kept. Its line number is then the first such line.
    if (!r.workdir && otherLine != 0 && r.problemLine == 0) {
        r.problemLine = otherLine;
        r.problem = "workdir が " + otherSection + " の中に書かれています。[General] の中に書いてください。";
    }
    return r;
}

// Any problem gives nullopt, even one on a line after a good workdir.
std::optional<std::filesystem::path> workdirInConfig(const std::string& text) {
    const ConfigReading r = readConfigText(text);
    if (r.problemLine != 0) return std::nullopt;
    return r.workdir;
}

// Returns the files in search order: the user's folder ($XDG_CONFIG_HOME, else $HOME/.config),
// then each absolute entry of $XDG_CONFIG_DIRS, which defaults to /etc/xdg when unset or empty.
// With only HOME=/home/a set, the result is /home/a/.config/kaperon6/kaperon6.conf, then
// /etc/xdg/kaperon6/kaperon6.conf.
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
    // Empty and relative entries of the colon list are dropped. The "<=" keeps the part after the
    // last colon.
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

namespace {

// Anything bigger is refused before it is read.
constexpr size_t kMaxConfigBytes = 64 * 1024;

// The text of a configuration file: nullopt when there is none; problem
// set when it is there but cannot be read as one.
std::optional<std::string> readConfigFile(const std::filesystem::path& f, std::string& problem) {
    const std::string where = "設定ファイル " + f.string() + "：";
    // never waits on a pipe or a device put where the file should be
    const int fd = ::open(f.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A missing file, or a missing folder on its path, is not a problem; any other open
        // failure, such as no permission, is.
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        problem = where + "読めません（" + std::string(std::strerror(errno)) + "）。";
        return std::nullopt;
    }
    struct stat st {};
    // fstat on the open descriptor checks the very file that will be read, not a name that may
    // have been replaced since.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        problem = where + "ふつうのファイルではありません。";
        return std::nullopt;
    }
    if (static_cast<size_t>(st.st_size) > kMaxConfigBytes) {
        ::close(fd);
        problem = where + "大きすぎます（64 KiB まで）。設定ファイルではないようです。";
        return std::nullopt;
    }
    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
        // The loop stops once the text passes the cap, even if the file grew after fstat.
        if (text.size() > kMaxConfigBytes) break;
    }
    ::close(fd);
    return text;
}

} // namespace

namespace {

// Reads the whole file as one text by reading up to a NUL byte. A missing or unreadable file gives
// an empty text.
std::string fileText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in) std::getline(in, text, '\0');
    return text;
}

// The fields of a fstab or mounts line (octal escapes such as \040 read).
std::vector<std::string> mountFields(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string f;
    while (in >> f) {
        std::string d;
        for (size_t i = 0; i < f.size(); ++i) {
            // An escape is a backslash and three octal digits, e.g. "\040" is a space. The i += 3
            // together with the loop's ++i steps past all four characters. Fields are split on
            // whitespace, so a space in a path appears only escaped.
            if (f[i] == '\\' && i + 3 < f.size() && std::isdigit(static_cast<unsigned char>(f[i + 1]))) {
                d += char(std::stoi(f.substr(i + 1, 3), nullptr, 8));
                i += 3;
            } else {
                d += f[i];
            }
        }
        out.push_back(d);
    }
    return out;
}

bool isNetworkFileSystem(const std::string& type) {
    // The "fuse" prefix covers every FUSE type, such as "fuse.sshfs". The type is compared exactly
    // as written in fstab.
    return type == "cifs" || type == "smb3" || type == "smbfs" || type == "nfs" || type == "nfs4" || type == "ceph" ||
           type == "glusterfs" || type == "sshfs" || type.rfind("fuse", 0) == 0 || type == "davfs";
}

} // namespace

// Finds the deepest fstab mount point at or above dir. If its type is a network file system and no
// mount table line has that mount point, that mount point is returned; otherwise nullopt. E.g. dir
// /srv/k6, an fstab cifs line for /srv, and no /srv in mounts give /srv.
std::optional<std::filesystem::path> unmountedShare(const std::filesystem::path& dir, const std::string& fstab,
                                                    const std::string& mounts) {
    // paths as plain text without a trailing slash ("/" stays "/")
    const auto plain = [](const std::string& p) {
        std::string n = std::filesystem::path(p).lexically_normal().string();
        while (n.size() > 1 && n.back() == '/') n.pop_back();
        return n;
    };
    const std::string target = plain(dir.string());
    std::string best, bestType;
    std::istringstream lines(fstab);
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string> f = mountFields(line);
        // Blank lines, comments and lines with fewer than three fields are skipped.
        if (f.size() < 3 || f[0].empty() || f[0][0] == '#') continue;
        const std::string at = plain(f[1]);
        // The "/" added to the prefix keeps /srv from counting as above /srvx; "/" is above every
        // path.
        const bool above = at == "/" || target == at || target.rfind(at + "/", 0) == 0;
        // The longest mount point wins, so a local /srv/k6 line under a network /srv line is the
        // one that decides.
        if (above && at.size() > best.size()) {
            best = at;
            bestType = f[2];
        }
    }
    // A folder with no fstab line above it, or whose closest line is local, is never reported.
    if (best.empty() || !isNetworkFileSystem(bestType)) return std::nullopt;
    std::istringstream mounted(mounts);
    while (std::getline(mounted, line)) {
        const std::vector<std::string> f = mountFields(line);
        // Only the mount point is compared, not the device or the type.
        if (f.size() >= 2 && plain(f[1]) == best) return std::nullopt;
    }
    return std::filesystem::path(best);
}

// --workdir wins outright and is not checked. Otherwise the first configuration file that exists
// decides: a file that cannot be read, or a problem in it, ends the search with that problem. A
// file without workdir passes on to the next. A file with workdir ends the search, with a problem
// if the folder is missing or its share is not mounted.
WorkdirChoice chooseWorkdir(const Options& o) {
    WorkdirChoice c;
    if (!o.workdir.empty()) {
        c.dir = o.workdir;
        return c;
    }
    for (const auto& f : configFiles()) {
        std::string problem;
        const std::optional<std::string> text = readConfigFile(f, problem);
        // A problem comes without a text, so it must be checked before the nullopt "no file" case.
        if (!problem.empty()) {
            c.configFile = f;
            c.problem = problem;
            return c;
        }
        if (!text) continue;
        const ConfigReading r = readConfigText(*text);
        if (r.problemLine != 0) {
            c.configFile = f;
            c.problem = "設定ファイル " + f.string() + " の " + std::to_string(r.problemLine) + " 行目：" + r.problem;
            return c;
        }
        if (!r.workdir) continue;
        c.dir = *r.workdir;
        c.configFile = f;
        std::error_code ec;
        // The error_code form turns a failing stat into "not a folder" instead of an exception.
        if (!std::filesystem::is_directory(c.dir, ec)) {
            c.problem = "設定ファイル " + f.string() + " で指定されたフォルダー " + c.dir.string() +
                        " がありません。\nファイルサーバーの共有フォルダーがつながっている（マウントされている）か、"
                        "フォルダーの名前が正しいかを確かめてください。";
        } else if (const auto share = unmountedShare(c.dir, fileText("/etc/fstab"), fileText("/proc/self/mounts"))) {
            // the empty folder under a share's mount point: records made
            // there would stay on this computer
            c.problem = "設定ファイル " + f.string() + " で指定されたフォルダー " + c.dir.string() +
                        " は、ファイルサーバーの共有フォルダー（" + share->string() +
                        "）にありますが、いまはつながっていません（マウントされていません）。\n"
                        "つなぎ直してから、もう一度起動してください。";
        }
        return c;
    }
    // Only when no file names a folder does defaultWorkdir decide.
    c.dir = defaultWorkdir();
    return c;
}

// Any problem chooseWorkdir found is dropped here.
std::filesystem::path chosenWorkdir(const Options& o) { return chooseWorkdir(o).dir; }

// Reads the arguments in order and stops at the first error, with action Error and a message.
// Value options take either "--name value" or "--name=value", and a later one replaces an earlier.
Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    // fail marks o and returns it, so "return fail(...)" leaves the function with the error set.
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
            // The folder is made absolute against the current directory at parse time.
            o.workdir = std::filesystem::absolute(args[++i]);
        } else if (a.rfind(workdirEq, 0) == 0) {
            if (a.size() == workdirEq.size()) return fail("--workdir needs a folder");
            o.workdir = std::filesystem::absolute(a.substr(workdirEq.size()));
        } else if (a == "--report" || a.rfind("--report=", 0) == 0) {
            std::string what;
            if (a == "--report") {
                if (i + 1 >= args.size()) return fail("--report needs csv, pdf or history");
                what = args[++i];
            } else {
                // 9 is the length of "--report=".
                what = a.substr(9);
            }
            if (what == "csv")
                o.report = Options::Report::Csv;
            else if (what == "pdf")
                o.report = Options::Report::Pdf;
            else if (what == "history")
                o.report = Options::Report::History;
            else
                return fail("--report needs csv, pdf or history");
        } else if (a == "--since" || a == "--until" || a.rfind("--since=", 0) == 0 || a.rfind("--until=", 0) == 0) {
            const bool since = a.rfind("--since", 0) == 0;
            // Both names are 7 characters, so a longer argument is the "=" form, with its day
            // starting at index 8. The bare form takes the next argument, or "" when there is
            // none, which dayOf refuses.
            const std::string day = a.size() > 7 ? a.substr(8) : (i + 1 < args.size() ? args[++i] : "");
            const std::optional<std::string> d = dayOf(day);
            if (!d) return fail(std::string(since ? "--since" : "--until") + " needs a day: YYYY-MM-DD, today, week, month or term");
            (since ? o.since : o.until) = *d;
        } else if (a == "--output" || a.rfind("--output=", 0) == 0) {
            // "--output=" is also 9 characters; an empty name in either form is an error.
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
    // Options that only apply to a report are checked after the loop, so their place on the line
    // relative to --report does not matter.
    if (!o.output.empty() && o.report == Options::Report::None) return fail("--output needs --report");
    if ((!o.since.empty() || !o.until.empty()) && o.report == Options::Report::None)
        return fail("--since and --until go with --report");
    if (o.action == Options::Action::Run && o.report != Options::Report::None) o.action = Options::Action::Report;
    return o;
}

// Three terms, each within one calendar year: April to July, September to December, and January to
// March. The names are the texts that are shown.
std::vector<SchoolTerm> defaultTerms() {
    return {{4, 1, 7, 31, "1学期"}, {9, 1, 12, 31, "2学期"}, {1, 1, 3, 31, "3学期"}};
}

// Reads terms=name:MM-DD..MM-DD,... from the general section. Each terms line replaces the result
// of any earlier one, so the last line decides; if it has one entry that does not read, the result
// is nullopt even when an earlier line was good.
std::optional<std::vector<SchoolTerm>> termsInConfig(const std::string& raw) {
    std::string_view text(raw);
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::string section;
    std::optional<std::vector<SchoolTerm>> found;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trimmed(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (line.front() == '[') {
            section = std::string(line);
            continue;
        }
        const bool general = section.empty() || section == "[General]" || section == "[general]";
        const size_t eq = line.find('=');
        if (!general || eq == std::string_view::npos || trimmed(line.substr(0, eq)) != "terms") continue;
        std::string value(trimmed(line.substr(eq + 1)));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        std::vector<SchoolTerm> terms;
        bool ok = !value.empty();
        size_t p = 0;
        // The loop stops at the first bad entry. A trailing comma makes an empty last entry, which
        // does not read.
        while (ok && p <= value.size()) {
            size_t comma = value.find(',', p);
            if (comma == std::string::npos) comma = value.size();
            std::string one(trimmed(std::string_view(value).substr(p, comma - p)));
            SchoolTerm t;
            // The name is optional, e.g. "Spring:04-01..07-31". Without a colon the term's name is
            // empty.
            if (const size_t colon = one.find(':'); colon != std::string::npos) {
                t.name = std::string(trimmed(std::string_view(one).substr(0, colon)));
                one = std::string(trimmed(std::string_view(one).substr(colon + 1)));
                if (t.name.empty()) one.clear(); // a colon without a name: does not read
            }
            char tail = 0;
            // The length must be exactly 12 and the scan must yield exactly four numbers; %c would
            // catch any fifth character. Months are checked against 1..12 and days against 1..31.
            ok = one.size() == 12 && std::sscanf(one.c_str(), "%2d-%2d..%2d-%2d%c", &t.fromMonth, &t.fromDay, &t.toMonth,
                                                 &t.toDay, &tail) == 4 &&
                 t.fromMonth >= 1 && t.fromMonth <= 12 && t.toMonth >= 1 && t.toMonth <= 12 && t.fromDay >= 1 &&
                 t.fromDay <= 31 && t.toDay >= 1 && t.toDay <= 31;
            if (ok) terms.push_back(t);
            p = comma + 1;
        }
        found = ok ? std::optional(terms) : std::nullopt;
    }
    return found;
}

// The first file that exists and has a good terms line supplies the terms. Problems in reading a
// file are ignored here, unlike in chooseWorkdir.
std::vector<SchoolTerm> configuredTerms() {
    for (const auto& f : configFiles()) {
        std::string problem;
        const std::optional<std::string> text = readConfigFile(f, problem);
        if (!text) continue;
        if (std::optional<std::vector<SchoolTerm>> t = termsInConfig(*text)) return *t;
    }
    return defaultTerms();
}

namespace {

// Zero-padded, so these texts sort in date order as plain strings; findTerm and its callers
// compare them that way.
std::string dayText(int y, int m, int d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

} // namespace

namespace {

// The term's bounds as day texts, plus the term itself. All are empty and null when nothing was
// found; term points into the caller's vector.
struct TermFound {
    std::string first, last;
    const SchoolTerm* term = nullptr;
};

// Tries each term as begun in the year before day and in day's own year. The first whose days
// include day is returned; otherwise the one that ended most recently. E.g. 2024-08-15 with the
// default terms falls in no term, and April to July begun in 2024 ends 2024-07-31, the latest end
// among the candidates, so that term is returned.
TermFound findTerm(const std::string& day, const std::vector<SchoolTerm>& terms) {
    int y = 0, m = 0, d = 0;
    if (terms.empty() || day.size() != 10 || std::sscanf(day.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3) return {};
    // each term's days around the day: begun this year or the year before
    TermFound best;
    for (const SchoolTerm& t : terms)
        for (int startYear : {y - 1, y}) {
            // A term whose end comes earlier in the year than its start, such as 11-01..02-28,
            // runs over New Year and ends in the next year.
            const bool overNewYear = t.toMonth * 100 + t.toDay < t.fromMonth * 100 + t.fromDay;
            const std::string first = dayText(startYear, t.fromMonth, t.fromDay);
            const std::string last = dayText(overNewYear ? startYear + 1 : startYear, t.toMonth, t.toDay);
            // A term that has not begun by day is never chosen.
            if (first > day) continue;
            if (day <= last) return {first, last, &t};
            if (last > best.last) best = {first, last, &t}; // the term that ended last
        }
    return best;
}

} // namespace

std::pair<std::string, std::string> termDays(const std::string& day, const std::vector<SchoolTerm>& terms) {
    const TermFound f = findTerm(day, terms);
    return {f.first, f.last};
}

std::string termName(const std::string& day, const std::vector<SchoolTerm>& terms) {
    const TermFound f = findTerm(day, terms);
    return f.term ? f.term->name : std::string();
}

std::string todayText() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    // The local date, which near midnight can differ from the UTC date.
    return dayText(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

std::pair<std::string, std::string> periodDays(Period p, const std::string& today,
                                               const std::vector<SchoolTerm>& terms) {
    int y = 0, m = 0, d = 0;
    // All, or a today that does not scan, gives an empty pair, meaning no bound.
    if (p == Period::All || std::sscanf(today.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3) return {};
    switch (p) {
    case Period::Today:
        return {today, today};
    case Period::Week: {
        std::tm t{};
        t.tm_year = y - 1900;
        t.tm_mon = m - 1;
        t.tm_mday = d;
        // Noon keeps daylight-saving shifts in mktime from moving the date to a different day.
        t.tm_hour = 12;
        std::mktime(&t);
        // tm_wday counts from Sunday as 0, so (tm_wday + 6) % 7 is the number of days since
        // Monday, e.g. a Wednesday (3) steps back 2. The second mktime carries a day below 1 into
        // the previous month.
        t.tm_mday -= (t.tm_wday + 6) % 7;
        std::mktime(&t);
        return {dayText(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday), today};
    }
    case Period::Month:
        return {dayText(y, m, 1), today};
    case Period::Term:
        return termDays(today, terms);
    case Period::All:
        break;
    }
    return {};
}

std::optional<std::string> dayOf(const std::string& text) {
    if (text == "term") {
        // Gives nullopt when findTerm finds no term for today among the configured terms.
        const std::string first = termDays(todayText(), configuredTerms()).first;
        return first.empty() ? std::nullopt : std::optional(first);
    }
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    if (text == "today" || text == "week" || text == "month") {
        if (text == "week") { // the week's Monday
            // The same Monday rule as in periodDays; mktime below carries a day below 1 back into
            // the previous month before strftime writes it.
            t.tm_mday -= (t.tm_wday + 6) % 7;
        } else if (text == "month") {
            t.tm_mday = 1;
        }
        t.tm_hour = 12;
        std::mktime(&t);
        char buf[16];
        std::strftime(buf, sizeof buf, "%Y-%m-%d", &t);
        return std::string(buf);
    }
    int y = 0, m = 0, d = 0;
    // Only the exact YYYY-MM-DD shape with ranges of numbers is accepted; the text is returned as
    // given.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d", &y, &m, &d) != 3 || text[4] != '-' ||
        text[7] != '-' || m < 1 || m > 12 || d < 1 || d > 31 || y < 1900)
        return std::nullopt;
    return text;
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
        "  --report history      学習の記録（いつ、どのパソコンで、どの単元を何問、\n"
        "                        何秒）を CSV で書き出します\n"
        "  --since 日 / --until 日\n"
        "                        --report をその日から／その日までの学習に限ります\n"
        "                        （YYYY-MM-DD、today、week、month、term）\n"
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
        "  --report history\n"
        "                  write the learning history (when, on which computer,\n"
        "                  which unit and mode, questions, seconds) as CSV\n"
        "  --since DAY, --until DAY\n"
        "                  only what was learned from or up to that day\n"
        "                  (YYYY-MM-DD, today, week, month, term)\n"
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
    // Each item is " -name". An item that would pass column 79 starts a new line, which begins
    // with a one-space indent.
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
