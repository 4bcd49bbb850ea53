#include "core/LockDir.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <fstream>
#include <random>
#include <algorithm>
#include <system_error>
#include <thread>

#include "core/AtomicFile.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#define KAP_POSIX_LOCKDIR 1
#endif

namespace kap::lockdir {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxNameBytes = 64;
constexpr const char* kHolderFile = "holder";

std::string holderText(const std::string& token) {
    std::string t;
    t += "computer=" + computerName() + "\n";
    t += "machine=" + machineId() + "\n";
#ifdef KAP_POSIX_LOCKDIR
    t += "pid=" + std::to_string(static_cast<long>(::getpid())) + "\n";
#else
    t += "pid=0\n";
#endif
    t += "time=" + std::to_string(static_cast<long long>(std::time(nullptr))) + "\n";
    t += "token=" + token + "\n";
    return t;
}

Holder parseHolder(const std::string& text) {
    Holder h;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        try {
            if (key == "computer") h.computer = cleanComputerName(value);
            else if (key == "machine") h.machine = value.substr(0, 64);
            else if (key == "token") h.token = value.substr(0, 128);
            else if (key == "pid") h.pid = std::stol(value);
            else if (key == "time") h.time = std::stoll(value);
        } catch (...) {
            // a number that does not read stays 0
        }
    }
    return h;
}

#ifdef KAP_POSIX_LOCKDIR

std::optional<std::string> readSmallFile(const fs::path& p) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char buf[1024];
    std::string out;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
        if (out.size() >= sizeof buf) break;
    }
    ::close(fd);
    return out;
}

bool writeHolder(const fs::path& dir, const std::string& token) {
    const fs::path p = dir / kHolderFile;
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    shareWithFolderGroup(fd, dir);
    const std::string text = holderText(token);
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// Seconds since the lock at dir last changed (its holder file, or the
// folder itself while the holder has not been written yet); nullopt when
// nothing is there any more.
std::optional<long long> ageOf(const fs::path& dir) {
    struct stat s {};
    if (::stat((dir / kHolderFile).c_str(), &s) != 0 && ::lstat(dir.c_str(), &s) != 0) return std::nullopt;
    return static_cast<long long>(std::time(nullptr)) - static_cast<long long>(s.st_mtime);
}

bool processIsGone(long pid) {
    if (pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool onThisComputer(const Holder& h) {
    const std::string me = machineId();
    return !me.empty() && h.machine == me && h.computer == computerName();
}

// A lock is stale only on positive evidence: its program gone from this
// computer, or its age known and beyond the stale age. A lock whose age
// cannot be read (a server's passing refusal) is live.
bool isLive(const Holder& h, std::optional<long long> age, std::chrono::seconds staleAfter) {
    if (onThisComputer(h) && h.pid > 0) {
        // this computer knows its own programs: gone or not decides
        return h.pid == static_cast<long>(::getpid()) || !processIsGone(h.pid);
    }
    if (!age) return true;
    return *age <= staleAfter.count();
}

// How long a lock that looks stale is watched before it is taken over: a
// client may show a file's attributes from its cache for about a second.
constexpr std::chrono::milliseconds kSecondLook{1200};

void removeLockFolder(const fs::path& dir) {
    std::error_code ec;
    fs::remove_all(dir, ec);
}

#endif

} // namespace

std::string cleanComputerName(const std::string& raw) {
    std::string out;
    for (char c : raw) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\r') break;
        if (b < 0x20 || b == 0x7F) continue;
        out += c;
        if (out.size() >= kMaxNameBytes) break;
    }
    // no cut UTF-8 sequence at the end
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0x80)) {
        size_t lead = out.size() - 1;
        while (lead > 0 && (static_cast<unsigned char>(out[lead]) & 0xC0) == 0x80) --lead;
        const unsigned char b = static_cast<unsigned char>(out[lead]);
        const size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (out.size() - lead == need) break;
        out.resize(lead);
    }
    return out;
}

std::string computerName() {
#ifdef KAP_POSIX_LOCKDIR
    char buf[256] = {};
    if (::gethostname(buf, sizeof buf - 1) != 0 || !buf[0]) return "?";
    const std::string name = cleanComputerName(buf);
    return name.empty() ? "?" : name;
#else
    return "?";
#endif
}

std::string machineId() {
    static const std::string id = [] {
        for (const char* p : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
            std::ifstream in(p);
            std::string line;
            if (in && std::getline(in, line) && !line.empty()) return line.substr(0, 64);
        }
        return std::string();
    }();
    return id;
}

std::string newToken() {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    std::mt19937_64 g((static_cast<uint64_t>(rd()) << 32) ^ rd() ^
                      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    char buf[64];
#ifdef KAP_POSIX_LOCKDIR
    const long pid = static_cast<long>(::getpid());
#else
    const long pid = 0;
#endif
    std::snprintf(buf, sizeof buf, "%ld-%u-%016llx", pid, counter.fetch_add(1),
                  static_cast<unsigned long long>(g()));
    return buf;
}

#ifdef KAP_POSIX_LOCKDIR

Attempt tryTake(const fs::path& dir, const std::string& token, std::chrono::seconds staleAfter) {
    Attempt a;
    for (int round = 0; round < 4; ++round) {
        if (::mkdir(dir.c_str(), 0777) == 0) {
            shareFolderWithParentGroup(dir);
            if (!writeHolder(dir, token)) {
                // a lock nobody can name is no lock of ours: give it back
                // (only while it is still the empty folder made here)
                a.outcome = Outcome::Unavailable;
                a.error = errno ? errno : EIO;
                ::rmdir(dir.c_str());
                return a;
            }
            a.outcome = Outcome::Taken;
            return a;
        }
        if (errno != EEXIST) {
            a.outcome = Outcome::Unavailable;
            a.error = errno;
            return a;
        }
        struct stat s {};
        if (::lstat(dir.c_str(), &s) != 0) continue; // gone meanwhile: try again
        if (!S_ISDIR(s.st_mode)) {
            // a lock file of an older version of the program, or litter:
            // in use while it is fresh, removed once it is stale
            const long long age = static_cast<long long>(std::time(nullptr)) - static_cast<long long>(s.st_mtime);
            if (age <= staleAfter.count()) {
                a.outcome = Outcome::Held;
                a.holder.computer = cleanComputerName(readSmallFile(dir).value_or(""));
                a.holder.token = "(a lock file)";
                return a;
            }
            ::unlink(dir.c_str());
            continue;
        }
        const Holder seen = parseHolder(readSmallFile(dir / kHolderFile).value_or(""));
        if (isLive(seen, ageOf(dir), staleAfter)) {
            a.outcome = Outcome::Held;
            a.holder = seen;
            return a;
        }
        // stale at a first look: the same lock, still stale, a moment later
        std::this_thread::sleep_for(kSecondLook);
        const Holder again = parseHolder(readSmallFile(dir / kHolderFile).value_or(""));
        if (again.token != seen.token || isLive(again, ageOf(dir), staleAfter)) continue;
        // Stale: moved aside in one step to a name that belongs to that
        // stale lock. It stays there (a tombstone, removed at a later
        // start), so of the programs that found the same lock stale only the
        // first moves anything: for the others the name is taken.
        fs::path aside = dir;
        aside += ".stale-" + (seen.token.empty() ? "unnamed-" + std::to_string(ageOf(dir).value_or(0) / 60) : seen.token);
        if (::rename(dir.c_str(), aside.c_str()) != 0) continue;
        const Holder moved = parseHolder(readSmallFile(aside / kHolderFile).value_or(""));
        if (moved.token != seen.token) {
            // released and taken afresh in between: that lock goes back
            ::rename(aside.c_str(), dir.c_str());
        }
    }
    // taken and released around us the whole time: as good as held
    a.outcome = Outcome::Held;
    return a;
}

bool refresh(const fs::path& dir, const std::string& token) {
    const std::optional<std::string> text = readSmallFile(dir / kHolderFile);
    if (!text || parseHolder(*text).token != token) return false;
    return writeHolder(dir, token);
}

void release(const fs::path& dir, const std::string& token) {
    const std::optional<std::string> text = readSmallFile(dir / kHolderFile);
    if (!text || parseHolder(*text).token != token) return;
    // A server refuses to delete a file another computer is reading at
    // that moment (EBUSY): a lock left behind would stand until it is
    // found stale, so try again for a moment.
    std::chrono::milliseconds delay(5);
    for (int attempt = 0; attempt < 40; ++attempt) {
        if (::unlink((dir / kHolderFile).c_str()) == 0 || errno == ENOENT) {
            if (::rmdir(dir.c_str()) == 0 || errno == ENOENT) return;
        }
        std::this_thread::sleep_for(delay);
        delay = std::min(delay * 2, std::chrono::milliseconds(100));
    }
}

int removeTombstones(const fs::path& folder, std::chrono::seconds olderThan) {
    int removed = 0;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return 0;
    const long long now = static_cast<long long>(std::time(nullptr));
    for (const fs::directory_entry& e : it) {
        const std::string name = e.path().filename().string();
        if (name.empty() || name[0] != '.' || name.find(".stale-") == std::string::npos) continue;
        struct stat s {};
        if (::lstat(e.path().c_str(), &s) != 0 || !S_ISDIR(s.st_mode)) continue;
        if (now - static_cast<long long>(s.st_mtime) < olderThan.count()) continue;
        removeLockFolder(e.path());
        ++removed;
    }
    return removed;
}

std::optional<Seen> look(const fs::path& dir, std::chrono::seconds staleAfter) {
    struct stat s {};
    if (::lstat(dir.c_str(), &s) != 0) return std::nullopt;
    Seen seen;
    if (!S_ISDIR(s.st_mode)) {
        const long long age = static_cast<long long>(std::time(nullptr)) - static_cast<long long>(s.st_mtime);
        seen.holder.computer = cleanComputerName(readSmallFile(dir).value_or(""));
        seen.holder.token = "(a lock file)";
        seen.live = age <= staleAfter.count();
        return seen;
    }
    seen.holder = parseHolder(readSmallFile(dir / kHolderFile).value_or(""));
    seen.live = isLive(seen.holder, ageOf(dir), staleAfter);
    return seen;
}

#else

Attempt tryTake(const fs::path&, const std::string&, std::chrono::seconds) { return {}; }
int removeTombstones(const fs::path&, std::chrono::seconds) { return 0; }
bool refresh(const fs::path&, const std::string&) { return false; }
void release(const fs::path&, const std::string&) {}
std::optional<Seen> look(const fs::path&, std::chrono::seconds) { return std::nullopt; }

#endif

} // namespace kap::lockdir
