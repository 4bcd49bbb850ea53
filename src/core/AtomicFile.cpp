#include "core/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <system_error>
#include <thread>

#if defined(__unix__) || defined(__APPLE__)
#define KAP_POSIX_FILES 1
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kap {

namespace fs = std::filesystem;

namespace {

std::atomic<bool> gFailAfterTempWrite{false};
std::atomic<unsigned> gTempCounter{0};

constexpr const char* kTempPrefix = ".kap-";
constexpr const char* kTempSuffix = ".tmp";
// A write takes milliseconds; a temporary file this old belongs to no write
// that is still going on, even if its process number came back.
constexpr auto kLeftoverAge = std::chrono::minutes(10);

long processId() {
#ifdef KAP_POSIX_FILES
    return static_cast<long>(::getpid());
#else
    return 0;
#endif
}

std::string temporaryName() {
    return kTempPrefix + std::to_string(processId()) + "-" + std::to_string(gTempCounter.fetch_add(1)) +
           kTempSuffix;
}

// The process number of a temporary file's name, or -1.
long processOfTemporary(const std::string& name) {
    if (!isTemporaryFileName(name)) return -1;
    const size_t start = std::char_traits<char>::length(kTempPrefix);
    const size_t dash = name.find('-', start);
    if (dash == std::string::npos || dash == start) return -1;
    long pid = 0;
    for (size_t i = start; i < dash; ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        pid = pid * 10 + (name[i] - '0');
        if (pid > 1L << 30) return -1;
    }
    return pid;
}

#ifdef KAP_POSIX_FILES

bool writeAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

void syncFolder(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The new file takes the old one's permission bits, group and, where the
// process may, owner. Only a plain file passes anything on: a link is
// replaced by a file of our own, and never lends the mode of what it points to.
void takeOverOwnership(int fd, const fs::path& target) {
    struct stat old {};
    if (::lstat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;
    if (::geteuid() == 0) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) { /* keep ours */ }
    } else if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // not a group of ours: the file keeps the process's group
    }
    // after the owner: changing owners may clear set-id bits
    ::fchmod(fd, old.st_mode & 07777);
}

bool processIsGone(long pid) {
    if (pid <= 0) return false;
    if (pid == processId()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

#endif

} // namespace

#ifdef KAP_POSIX_FILES

// A file new in a folder that its group may write (a class's shared folder)
// is the group's as well, whatever the umask of the pupil who made it: it
// takes the folder's group (a set-group-ID folder gives it anyway) and the
// group's read and write bits, so the next pupil's account can replace it.
void shareWithFolderGroup(int fd, const fs::path& dir) {
    struct stat folder {}, mine {};
    if (::stat(dir.c_str(), &folder) != 0 || !(folder.st_mode & S_IWGRP)) return;
    if (::fstat(fd, &mine) != 0) return;
    if (mine.st_gid != folder.st_gid && ::fchown(fd, static_cast<uid_t>(-1), folder.st_gid) != 0) {
        // not a group of ours: the file keeps the process's group
    }
    const mode_t extra = S_ISDIR(mine.st_mode) ? (S_IRGRP | S_IWGRP | S_IXGRP) : (S_IRGRP | S_IWGRP);
    ::fchmod(fd, (mine.st_mode & 07777) | extra);
}

void shareFolderWithParentGroup(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    shareWithFolderGroup(fd, folder.parent_path());
    ::close(fd);
}

#else

void shareWithFolderGroup(int, const fs::path&) {}
void shareFolderWithParentGroup(const fs::path&) {}

#endif

bool isTemporaryFileName(const std::string& name) {
    const size_t pre = std::char_traits<char>::length(kTempPrefix);
    const size_t suf = std::char_traits<char>::length(kTempSuffix);
    return name.size() > pre + suf && name.compare(0, pre, kTempPrefix) == 0 &&
           name.compare(name.size() - suf, suf, kTempSuffix) == 0;
}

#ifdef KAP_POSIX_FILES

namespace {
bool writeAtomically(const fs::path& target, const std::string& bytes, const std::function<void()>& letGo);
}

bool writeFileAtomically(const fs::path& target, const std::string& bytes) {
    return writeAtomically(target, bytes, nullptr);
}

namespace {

// letGo, when given, closes what the caller holds open of the target: some
// file servers (SMB through libsmbclient, as Windows does) refuse to replace
// a file that is open, and the rename is then tried once more without it.
bool writeAtomically(const fs::path& target, const std::string& bytes, const std::function<void()>& letGo) {
    // A file the user made read-only stays as it is, as a plain rewrite would.
    if (::access(target.c_str(), W_OK) != 0 && errno != ENOENT) return false;

    const fs::path dir = target.parent_path();
    fs::path tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = dir / temporaryName();
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    struct stat old {};
    if (::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        takeOverOwnership(fd, target);
    else
        shareWithFolderGroup(fd, dir);
    bool ok = writeAll(fd, bytes);
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && gFailAfterTempWrite.load()) ok = false;
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
        ok = false;
        if (letGo && (errno == EBUSY || errno == EACCES || errno == EPERM || errno == ETXTBSY)) {
            letGo();
            ok = ::rename(tmp.c_str(), target.c_str()) == 0;
        }
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    syncFolder(dir);
    return true;
}

// Far beyond the end of any file written here: a lock there never stands in
// the way of reading the file, even on servers whose locks are mandatory.
constexpr off_t kUpdateLockOffset = off_t(1) << 30;
constexpr auto kUpdateLockWait = std::chrono::seconds(3);

// Waits a moment at most for the update lock on an open file. False when
// the lock was not taken (busy for too long, or no locks here).
bool lockForUpdate(int fd) {
    const auto until = std::chrono::steady_clock::now() + kUpdateLockWait;
    for (;;) {
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = kUpdateLockOffset;
        fl.l_len = 1;
#ifdef F_OFD_SETLK
        int r = ::fcntl(fd, F_OFD_SETLK, &fl);
        if (r != 0 && errno == EINVAL) r = ::fcntl(fd, F_SETLK, &fl);
#else
        int r = ::fcntl(fd, F_SETLK, &fl);
#endif
        if (r == 0) return true;
        if ((errno != EAGAIN && errno != EACCES && errno != EINTR) || std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::optional<std::string> readAll(int fd) {
    std::string bytes;
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
        if (bytes.size() > (1u << 20)) break; // no file of ours is this large
    }
    return bytes;
}

} // namespace

bool updateFileAtomically(const fs::path& target,
                          const std::function<std::optional<std::string>(const std::optional<std::string>&)>& make) {
    if (::access(target.c_str(), W_OK) != 0 && errno != ENOENT) return false;
    // The file found may be replaced by another update between opening and
    // locking it; then the lock is on a file nobody reads any more, so look again.
    const auto until = std::chrono::steady_clock::now() + 2 * kUpdateLockWait;
    for (int attempt = 0; attempt < 3 || std::chrono::steady_clock::now() < until; ++attempt) {
        const int fd = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT) {
                const std::optional<std::string> bytes = make(std::nullopt);
                return bytes && writeFileAtomically(target, *bytes);
            }
            if (errno == ELOOP) { // a link: replaced, never followed
                const std::optional<std::string> bytes = make(std::string());
                return bytes && writeFileAtomically(target, *bytes);
            }
            return false;
        }
        struct stat held {};
        if (::fstat(fd, &held) != 0) {
            ::close(fd);
            return false;
        }
        if (!S_ISREG(held.st_mode)) { // a pipe or device under the name
            ::close(fd);
            const std::optional<std::string> bytes = make(std::string());
            return bytes && writeFileAtomically(target, *bytes);
        }
        const bool locked = lockForUpdate(fd);
        struct stat named {};
        if (locked && (::lstat(target.c_str(), &named) != 0 || named.st_dev != held.st_dev ||
                       named.st_ino != held.st_ino)) {
            ::close(fd);
            continue;
        }
        const std::optional<std::string> current = readAll(fd);
        if (!current) {
            ::close(fd);
            return false;
        }
        const std::optional<std::string> bytes = make(current);
        int open = fd;
        const bool ok = bytes && writeAtomically(target, *bytes, [&open] {
                            ::close(open);
                            open = -1;
                        });
        if (open >= 0) ::close(open); // lets the next update go on, with what was just written
        return ok;
    }
    return false;
}

int removeLeftoverTemporaryFiles(const fs::path& dir) {
    int removed = 0;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return 0;
    const auto now = fs::file_time_type::clock::now();
    for (const fs::directory_entry& e : it) {
        const std::string name = e.path().filename().string();
        if (!isTemporaryFileName(name)) continue;
        std::error_code ec2;
        if (!fs::is_regular_file(fs::symlink_status(e.path(), ec2))) continue;
        const long pid = processOfTemporary(name);
        const auto written = fs::last_write_time(e.path(), ec2);
        const bool old = !ec2 && now - written > kLeftoverAge;
        if (!old && !processIsGone(pid)) continue;
        if (fs::remove(e.path(), ec2)) ++removed;
    }
    return removed;
}

#else

bool writeFileAtomically(const fs::path& target, const std::string& bytes) {
    std::error_code ec;
    fs::path tmp = target.parent_path() / temporaryName();
    if (fs::exists(fs::symlink_status(tmp, ec))) return false;
    bool ok;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        ok = static_cast<bool>(out);
    }
    if (ok && gFailAfterTempWrite.load()) ok = false;
    if (ok) {
        fs::rename(tmp, target, ec);
        ok = !ec;
    }
    if (!ok) fs::remove(tmp, ec);
    return ok;
}

bool updateFileAtomically(const fs::path& target,
                          const std::function<std::optional<std::string>(const std::optional<std::string>&)>& make) {
    std::error_code ec;
    std::optional<std::string> current;
    const fs::file_status s = fs::symlink_status(target, ec);
    if (fs::is_regular_file(s)) {
        std::ifstream in(target, std::ios::binary);
        if (!in) return false;
        current = std::string(std::istreambuf_iterator<char>(in), {});
    } else if (fs::exists(s)) {
        current = std::string();
    }
    const std::optional<std::string> bytes = make(current);
    return bytes && writeFileAtomically(target, *bytes);
}

int removeLeftoverTemporaryFiles(const fs::path& dir) {
    int removed = 0;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return 0;
    const auto now = fs::file_time_type::clock::now();
    for (const fs::directory_entry& e : it) {
        std::error_code ec2;
        if (!isTemporaryFileName(e.path().filename().string())) continue;
        const auto written = fs::last_write_time(e.path(), ec2);
        if (ec2 || now - written <= kLeftoverAge) continue;
        if (fs::remove(e.path(), ec2)) ++removed;
    }
    return removed;
}

#endif

namespace test_hooks {
void setFailAfterTempWriteForTests(bool fail) { gFailAfterTempWrite.store(fail); }
} // namespace test_hooks

} // namespace kap
