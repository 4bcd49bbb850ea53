#include "core/RecordLock.h"

#include <atomic>
#include <cerrno>

#include "core/AtomicFile.h"
#include "core/RecordFile.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define KAP_POSIX_LOCKS 1
#endif

namespace kap {

namespace fs = std::filesystem;

namespace {

std::atomic<bool> gLocksRefused{false};

// The locked byte lies far beyond the computer name at the start of the
// file: on servers whose byte-range locks are mandatory (SMB) the name can
// still be read while the lock is held.
constexpr long kLockOffset = 1L << 30;
constexpr size_t kMaxNameBytes = 64;

// Printable ASCII and UTF-8 text only, at most kMaxNameBytes: what another
// program wrote is shown to the pupil.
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
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) {
        size_t lead = out.size() - 1;
        while (lead > 0 && (static_cast<unsigned char>(out[lead]) & 0xC0) == 0x80) --lead;
        const unsigned char b = static_cast<unsigned char>(out[lead]);
        const size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (out.size() - lead == need) break;
        out.resize(lead);
    }
    if (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0xC0) out.pop_back();
    return out;
}

} // namespace

fs::path recordLockPath(const Workdir& wd, const std::string& number) {
    return wd.root / (".lock-" + number + "6a");
}

#ifdef KAP_POSIX_LOCKS

std::string thisComputerName() {
    char buf[256] = {};
    if (::gethostname(buf, sizeof buf - 1) != 0 || !buf[0]) return "?";
    const std::string name = cleanComputerName(buf);
    return name.empty() ? "?" : name;
}

namespace {

// F_OFD_SETLK where the system has it (the lock belongs to the open file,
// not the process, so two records' locks in one program never mix); the
// classic POSIX lock otherwise. 0, or the errno.
int lockFile(int fd) {
    if (gLocksRefused.load()) return ENOLCK;
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kLockOffset;
    fl.l_len = 1;
#ifdef F_OFD_SETLK
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return 0;
    if (errno != EINVAL) return errno;
#endif
    return ::fcntl(fd, F_SETLK, &fl) == 0 ? 0 : errno;
}

std::string readHolder(int fd) {
    char buf[kMaxNameBytes * 2] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    return n > 0 ? cleanComputerName(std::string(buf, static_cast<size_t>(n))) : std::string();
}

} // namespace

std::unique_ptr<RecordLock> RecordLock::take(const Workdir& wd, const std::string& number, Outcome& outcome,
                                             std::string* holder) {
    outcome = Outcome::Unavailable;
    if (holder) holder->clear();
    if (!isValidRecordNumber(number)) return nullptr;
    const fs::path p = recordLockPath(wd, number);
    // A lock file may be removed by its holder just after we opened it; the
    // lock we then get is on a file nobody else will see, so look again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        bool made = false;
        int fd = ::open(p.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            made = fd >= 0;
            if (fd < 0 && errno == EEXIST) continue;
        }
        if (fd < 0) return nullptr;
        if (made) shareWithFolderGroup(fd, wd.root);
        const int err = lockFile(fd);
        if (err != 0) {
            const bool busy = err == EAGAIN || err == EACCES;
            if (busy) {
                outcome = Outcome::InUse;
                if (holder) *holder = readHolder(fd);
            } else if (made) {
                ::unlink(p.c_str());
            }
            ::close(fd);
            return nullptr;
        }
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::lstat(p.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            const std::string me = thisComputerName() + "\n";
            if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, me.data(), me.size(), 0) < 0) {
                // the lock holds without the name; a second program says only "elsewhere"
            }
            outcome = Outcome::Taken;
            return std::unique_ptr<RecordLock>(new RecordLock(p, number, fd));
        }
        ::close(fd);
    }
    return nullptr;
}

RecordLock::~RecordLock() {
    // removed while still held, so nobody takes a lock on a file going away
    ::unlink(path_.c_str());
    ::close(fd_);
}

#else

std::string thisComputerName() { return "?"; }

std::unique_ptr<RecordLock> RecordLock::take(const Workdir&, const std::string&, Outcome& outcome, std::string* holder) {
    outcome = Outcome::Unavailable;
    if (holder) holder->clear();
    return nullptr;
}

RecordLock::~RecordLock() = default;

#endif

bool RecordLock::heldElsewhere(const Workdir& wd, const std::string& number, std::string* holder) {
    Outcome o;
    std::unique_ptr<RecordLock> lock = take(wd, number, o, holder);
    return o == Outcome::InUse;
}

namespace test_hooks {
void setLocksRefusedForTests(bool refused) { gLocksRefused.store(refused); }
} // namespace test_hooks

} // namespace kap
