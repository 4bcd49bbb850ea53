/*
 * Decides who may see the whole class and handles the teacher password. teacherAccess reads the
 * computer's configuration files in order, and the first file whose [General] part names a
 * non-empty teachers or teacher_password value decides the rule. A group rule is checked against
 * the process's real, effective and supplementary groups. A password rule is checked with crypt_r
 * against a stored yescrypt hash, which runSetTeacherPassword makes from a password typed twice
 * and prints as a configuration line.
 */
#include "core/TeacherAccess.h"

#include <crypt.h>
#include <grp.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string_view>

#include "core/Options.h"

namespace kap {

namespace fs = std::filesystem;

namespace {

// Always the first file read, whatever configFiles() returns.
constexpr const char* kSystemConfig = "/etc/xdg/kaperon6/kaperon6.conf";

// Also drops a trailing carriage return, so files with CRLF line ends parse.
std::string_view trimmed(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) v.remove_suffix(1);
    return v;
}

std::string unquoted(std::string_view v) {
    v = trimmed(v);
    // Takes off one pair of surrounding quotes: "wheel" becomes wheel; a lone quote stays.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// The user's own configuration file, as configFiles() names it first.
fs::path userConfigFile() {
    // Either variable is used only when it holds an absolute path; with neither, the path is empty
    // and no file is skipped as the user's.
    const char* home = std::getenv("XDG_CONFIG_HOME");
    if (home && home[0] == '/') return fs::path(home) / "kaperon6" / "kaperon6.conf";
    const char* h = std::getenv("HOME");
    if (h && h[0] == '/') return fs::path(h) / ".config" / "kaperon6" / "kaperon6.conf";
    return {};
}

// Lines typed on the terminal without being shown.
class NoEcho {
public:
    explicit NoEcho(int fd) : fd_(fd) {
        if (::tcgetattr(fd_, &old_) == 0) {
            termios quiet = old_;
            // Echo is off, but ECHONL still shows the newline at Enter; TCSAFLUSH drops input
            // typed before the prompt.
            quiet.c_lflag &= ~tcflag_t(ECHO);
            quiet.c_lflag |= ECHONL;
            active_ = ::tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
        }
    }
    ~NoEcho() {
        // The old settings are restored only when they were changed.
        if (active_) ::tcsetattr(fd_, TCSAFLUSH, &old_);
    }
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;

private:
    int fd_;
    termios old_{};
    bool active_ = false;
};

// Overwrites a password's bytes before its memory is given back.
void forget(std::string& s) {
    // The volatile writes keep the compiler from dropping the zeroing as dead stores.
    volatile char* p = s.data();
    for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
    s.clear();
}

} // namespace

std::optional<TeacherAccess> teacherAccessInConfig(const std::string& text) {
    std::optional<std::string> group, hash;
    bool general = true; // before any section, or in [General]
    // a byte-order mark (an editor's) is not part of the first line
    std::istringstream in(std::string_view(text).starts_with("\xEF\xBB\xBF") ? text.substr(3) : text);
    std::string raw;
    while (std::getline(in, raw)) {
        const std::string_view line = trimmed(raw);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (line.front() == '[') {
            // Any other section ends [General]; its keys are skipped until [General] comes again.
            general = line == "[General]" || line == "[general]";
            continue;
        }
        const size_t eq = line.find('=');
        if (!general || eq == std::string_view::npos) continue;
        const std::string_view key = trimmed(line.substr(0, eq));
        // A later line for the same key replaces an earlier one.
        if (key == "teachers") group = unquoted(line.substr(eq + 1));
        else if (key == "teacher_password") hash = unquoted(line.substr(eq + 1));
    }
    TeacherAccess a;
    // The group wins over a hash, and an empty value counts as not named: "teachers=" with a
    // non-empty hash gives Password, and two empty values leave the choice to the next file.
    if (group && !group->empty()) {
        a.rule = TeacherAccess::Rule::Group;
        a.group = *group;
        return a;
    }
    if (hash && !hash->empty()) {
        a.rule = TeacherAccess::Rule::Password;
        a.passwordHash = *hash;
        return a;
    }
    return std::nullopt;
}

TeacherAccess teacherAccessIn(const std::vector<fs::path>& files) {
    for (const fs::path& f : files) {
        std::ifstream in(f, std::ios::binary);
        // An unreadable file is skipped; when no file decides, the default rule is Open.
        if (!in) continue;
        std::ostringstream text;
        text << in.rdbuf();
        if (auto a = teacherAccessInConfig(text.str())) return *a;
    }
    return {};
}

std::vector<fs::path> systemConfigFiles() {
    std::vector<fs::path> files{kSystemConfig};
    const fs::path user = userConfigFile();
    for (const fs::path& f : configFiles()) {
        const fs::path normal = f.lexically_normal();
        // Paths are compared after normalisation, so the user's file and duplicates are skipped
        // even when spelled differently.
        if (normal == user.lexically_normal()) continue;
        if (std::find(files.begin(), files.end(), normal) == files.end()) files.push_back(normal);
    }
    return files;
}

TeacherAccess teacherAccess() { return teacherAccessIn(systemConfigFiles()); }

bool runsInGroup(const std::string& group) {
    if (group.empty()) return false;
    std::vector<char> buffer(16384);
    struct group entry {};
    struct group* found = nullptr;
    // ERANGE means the buffer is too small, so it doubles up to 4 MiB; any other failure, or no
    // such group, leaves found null.
    while (::getgrnam_r(group.c_str(), &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 22))
        buffer.resize(buffer.size() * 2);
    if (!found) return false;
    const gid_t gid = found->gr_gid;
    if (::getegid() == gid || ::getgid() == gid) return true;
    // Called with 0, getgroups gives only the number of supplementary groups.
    const int n = ::getgroups(0, nullptr);
    if (n <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(n));
    const int got = ::getgroups(n, groups.data());
    // Only the entries the second call filled are searched.
    return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

bool classOpenWithoutPassword(const TeacherAccess& a) {
    switch (a.rule) {
    case TeacherAccess::Rule::Open: return true;
    case TeacherAccess::Rule::Group: return runsInGroup(a.group);
    case TeacherAccess::Rule::Password: return false;
    }
    // Reached only for a value outside the enum.
    return false;
}

std::string hashTeacherPassword(const std::string& password) {
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // yescrypt at its default cost, the salt from the system's random source
    if (!crypt_gensalt_rn("$y$", 0, nullptr, 0, setting, sizeof setting) || setting[0] == '*') return {};
    auto data = std::make_unique<crypt_data>();
    const char* hash = crypt_r(password.c_str(), setting, data.get());
    // The text is copied first, because hash points into data, which is wiped next.
    std::string result = hash && hash[0] != '*' ? std::string(hash) : std::string();
    std::memset(static_cast<void*>(data.get()), 0, sizeof(crypt_data));
    return result;
}

bool teacherPasswordMatches(const std::string& password, const std::string& hash) {
    // crypt_r takes salt and cost from the stored hash itself; an empty or "*" hash never matches.
    if (hash.empty() || hash[0] == '*') return false;
    auto data = std::make_unique<crypt_data>();
    const char* got = crypt_r(password.c_str(), hash.c_str(), data.get());
    bool same = false;
    if (got && got[0] != '*') {
        const std::string_view made(got);
        // every byte compared, whatever the first difference
        unsigned char differ = made.size() == hash.size() ? 0 : 1;
        for (size_t i = 0; i < hash.size(); ++i)
            differ |= static_cast<unsigned char>((i < made.size() ? made[i] : 0) ^ hash[i]);
        same = differ == 0;
    }
    std::memset(static_cast<void*>(data.get()), 0, sizeof(crypt_data));
    return same;
}

std::optional<std::string> readPasswordFromTerminal(const std::string& prompt) {
    // The controlling terminal is opened directly, so prompt and input bypass a redirected stdin
    // or stdout.
    FILE* tty = std::fopen("/dev/tty", "r+");
    if (!tty) return std::nullopt;
    std::fputs(prompt.c_str(), tty);
    std::fflush(tty);
    std::string line;
    {
        // The scope restores echo before the file is closed.
        NoEcho quiet(::fileno(tty));
        int c;
        while ((c = std::fgetc(tty)) != EOF && c != '\n') line += char(c);
    }
    std::fclose(tty);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Text read up to end of input without a newline is returned too, so an empty string is
    // possible.
    return line;
}

int runSetTeacherPassword(std::istream& in, std::ostream& out, std::ostream& err) {
    // The hidden prompt is used only for the real std::cin on a terminal; other streams give one
    // password a line.
    const bool terminal = ::isatty(STDIN_FILENO) && &in == &std::cin;
    auto ask = [&](const char* prompt) -> std::optional<std::string> {
        if (terminal) return readPasswordFromTerminal(prompt);
        std::string line;
        if (!std::getline(in, line)) return std::nullopt;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
    };
    std::optional<std::string> first = ask("Teacher password: ");
    // The second one is asked only when the first was given.
    std::optional<std::string> second = first ? ask("The same again: ") : std::nullopt;
    int rc = 1;
    if (!first || !second || first->empty()) {
        err << "kaperon6: no password given; nothing changed\n";
    } else if (*first != *second) {
        err << "kaperon6: the two passwords differ; nothing changed\n";
    } else {
        const std::string hash = hashTeacherPassword(*first);
        if (hash.empty()) {
            err << "kaperon6: cannot make the password's hash\n";
        } else {
            // out gets only the configuration line, so it can be redirected into a file, while the
            // guidance goes to err.
            out << "teacher_password=" << hash << "\n";
            err << "Put this line under [General] in " << kSystemConfig
                << "\n(the computer's configuration, writable by root only); a teachers= line there takes precedence.\n";
            rc = 0;
        }
    }
    // Both copies are wiped on every path.
    if (first) forget(*first);
    if (second) forget(*second);
    return rc;
}

} // namespace kap
