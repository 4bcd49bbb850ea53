#include "core/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <random>
#include <thread>

#include "core/LockDir.h"

#if defined(__unix__) || defined(__APPLE__)
#define KAP_POSIX_FILES 1
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif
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
    mode_t mode = old.st_mode & 07777;
    struct stat folder {};
    if (::stat(target.parent_path().c_str(), &folder) == 0 && (folder.st_mode & S_IWGRP))
        mode = (mode & ~mode_t(S_IRWXO)) | S_IRGRP | S_IWGRP; // a group folder: the class's only
    ::fchmod(fd, mode);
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
    // the class's and nobody else's: pupils' names and scores are private
    ::fchmod(fd, S_ISDIR(mine.st_mode) ? 02770 : 0660);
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

using Clock = std::chrono::steady_clock;

// Test seams: a file server's passing refusals, played on this computer.
std::atomic<int> gFailReads{0};
std::atomic<int> gFailReadErrno{ENOENT};
std::atomic<int> gRefusedRenames{0};
std::atomic<int> gRenamesRefusedSoFar{0};

int openForRead(const fs::path& p) {
    for (int left = gFailReads.load(); left > 0; left = gFailReads.load()) {
        if (gFailReads.compare_exchange_weak(left, left - 1)) {
            errno = gFailReadErrno.load();
            return -1;
        }
    }
    return ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// A rename over a file that is open elsewhere is refused by SMB servers:
// first EBUSY, then (through some clients) EEXIST.
int renameOver(const fs::path& from, const fs::path& to) {
    struct stat there {};
    if (::lstat(to.c_str(), &there) == 0) {
        for (int left = gRefusedRenames.load(); left > 0; left = gRefusedRenames.load()) {
            if (gRefusedRenames.compare_exchange_weak(left, left - 1)) {
                errno = (gRenamesRefusedSoFar.fetch_add(1) % 3 == 0) ? EBUSY : EEXIST;
                return -1;
            }
        }
    }
    return ::rename(from.c_str(), to.c_str());
}

// Refusals that pass: the file is open elsewhere, the server is busy.
bool passingRefusal(int e) {
    return e == EBUSY || e == EEXIST || e == EACCES || e == EPERM || e == ETXTBSY || e == EAGAIN || e == EINTR ||
           e == EIO || e == ETIMEDOUT || e == ESTALE || e == ENOTCONN || e == ECONNRESET || e == EHOSTDOWN ||
           e == EHOSTUNREACH || e == ENETUNREACH || e == ENETDOWN || e == ECONNABORTED;
}

void backOff(std::chrono::milliseconds& delay, std::chrono::milliseconds most) {
    static thread_local std::minstd_rand jitter(static_cast<unsigned>(processId()) ^
                                                static_cast<unsigned>(Clock::now().time_since_epoch().count()));
    std::this_thread::sleep_for(delay + std::chrono::milliseconds(jitter() % (delay.count() / 2 + 1)));
    delay = std::min(delay * 2, most);
}

// Renames the temporary file over the target, again and again while the
// server refuses for a passing reason, until `until`. 0 or the last errno.
int replaceWithRetries(const fs::path& tmp, const fs::path& target, Clock::time_point until) {
    std::chrono::milliseconds delay(20);
    for (;;) {
        if (renameOver(tmp, target) == 0) return 0;
        const int e = errno;
        if (!passingRefusal(e) || Clock::now() + delay > until) return e;
        backOff(delay, std::chrono::milliseconds(1000));
    }
}

// Renames the temporary file to a name that must still be free: never over
// a file that appeared meanwhile. EEXIST when one did.
int renameToFreeName(const fs::path& tmp, const fs::path& target) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
    // the server cannot say "only if free": look once more just before
    struct stat there {};
    if (::lstat(target.c_str(), &there) == 0) return EEXIST;
    return ::rename(tmp.c_str(), target.c_str()) == 0 ? 0 : errno;
}

// Writes the bytes to a new temporary file beside the target. The path of
// the temporary file, or nullopt (errno set).
std::optional<fs::path> writeTemporary(const fs::path& target, const std::string& bytes) {
    const fs::path dir = target.parent_path();
    fs::path tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = dir / temporaryName();
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return std::nullopt;
    }
    if (fd < 0) return std::nullopt;
    struct stat old {};
    if (::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        takeOverOwnership(fd, target);
    else
        shareWithFolderGroup(fd, dir);
    bool ok = writeAll(fd, bytes);
    ok = ok && ::fsync(fd) == 0;
    const int e = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && gFailAfterTempWrite.load()) {
        ok = false;
        errno = EIO;
    } else if (!ok) {
        errno = e ? e : EIO;
    }
    if (!ok) {
        const int keep = errno;
        ::unlink(tmp.c_str());
        errno = keep;
        return std::nullopt;
    }
    return tmp;
}

// How long a plain write waits for a refused rename (the layout setting,
// a picture, a text: written by the window's own thread).
constexpr auto kPlainReplaceWait = std::chrono::seconds(2);

bool writeAtomically(const fs::path& target, const std::string& bytes) {
    // A file the user made read-only stays as it is, as a plain rewrite would.
    if (::access(target.c_str(), W_OK) != 0 && errno != ENOENT) return false;
    const std::optional<fs::path> tmp = writeTemporary(target, bytes);
    if (!tmp) return false;
    if (replaceWithRetries(*tmp, target, Clock::now() + kPlainReplaceWait) != 0) {
        ::unlink(tmp->c_str());
        return false;
    }
    syncFolder(target.parent_path());
    return true;
}

} // namespace

bool writeFileAtomically(const fs::path& target, const std::string& bytes) { return writeAtomically(target, bytes); }

namespace {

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

bool isListedInFolder(const fs::path& file) {
    std::error_code ec;
    fs::directory_iterator it(file.parent_path(), ec);
    if (ec) return false;
    const fs::path name = file.filename();
    for (const fs::directory_entry& e : it) {
        if (e.path().filename() == name) return true;
    }
    return false;
}

FileRead readConfirmed(const fs::path& target, std::chrono::milliseconds patience) {
    const auto until = Clock::now() + patience;
    std::chrono::milliseconds delay(60);
    int absentLooks = 0;
    for (;;) {
        const int fd = openForRead(target);
        if (fd >= 0) {
            struct stat held {};
            if (::fstat(fd, &held) != 0) {
                const int e = errno;
                ::close(fd);
                if (Clock::now() + delay > until) return {FileRead::Error, {}, e};
                backOff(delay, std::chrono::milliseconds(800));
                continue;
            }
            if (!S_ISREG(held.st_mode)) { // a pipe or device under the name
                ::close(fd);
                return {FileRead::Bytes, {}, 0};
            }
            std::optional<std::string> bytes = readAll(fd);
            const int e = errno;
            ::close(fd);
            if (bytes) return {FileRead::Bytes, std::move(*bytes), 0};
            if (Clock::now() + delay > until) return {FileRead::Error, {}, e};
            backOff(delay, std::chrono::milliseconds(800));
            continue;
        }
        const int e = errno;
        if (e == ELOOP) return {FileRead::Bytes, {}, 0}; // a link: read as empty, never followed
        if (e == ENOENT || e == ENOTDIR) {
            // "no such file" passes on some servers right after another
            // client replaced the file: absent only when looked for again
            // after a moment, three times, and not in the folder's listing
            ++absentLooks;
            struct stat there {};
            const bool seen = ::lstat(target.c_str(), &there) == 0 || isListedInFolder(target);
            if (!seen && absentLooks >= 3) return {FileRead::Absent, {}, e};
            if (seen) absentLooks = 0;
            if (Clock::now() + delay > until) return {FileRead::Error, {}, e};
            backOff(delay, std::chrono::milliseconds(800));
            continue;
        }
        if (!passingRefusal(e) || Clock::now() + delay > until) return {FileRead::Error, {}, e};
        backOff(delay, std::chrono::milliseconds(800));
    }
}

namespace {

// How long an update waits for the other programs' updates of the same
// file, for the server to let it read the file, and to replace the file.
// Updates run off the window's thread, so a slow server costs only time.
constexpr auto kUpdateLockWait = std::chrono::seconds(75);
constexpr auto kUpdateReadPatience = std::chrono::seconds(20);
constexpr auto kUpdateReplaceWait = std::chrono::seconds(30);

// Some SMB clients (those built on libsmbclient and mounted through FUSE)
// replace a file by deleting it and then renaming the new one into place:
// for a moment the file is missing on the server, and another computer
// opening it then is told "no such file". In such a folder an update
// rewrites the file in place instead (its lock keeps other updates out).
std::atomic<int> gForceInPlace{-1};

bool renamesLeaveAGap(const fs::path& dir) {
    const int forced = gForceInPlace.load();
    if (forced >= 0) return forced == 1;
#ifdef __linux__
    struct statfs fsInfo {};
    if (::statfs(dir.c_str(), &fsInfo) != 0) return false;
    constexpr long kFuseMagic = 0x65735546;
    return static_cast<long>(fsInfo.f_type) == kFuseMagic;
#else
    (void)dir;
    return false;
#endif
}

int writeAt(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

// Writes `bytes` over the file in one write from its start and cuts what
// is left of the old content. The new content was already written whole to
// a temporary file, so the disk has room for it; should the write still
// fail, the old content is written back. 0 or the errno.
int rewriteInPlace(const fs::path& target, const std::string& old, const std::string& bytes,
                   Clock::time_point until) {
    std::chrono::milliseconds delay(20);
    int fd;
    for (;;) {
        fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) break;
        const int e = errno;
        if (!passingRefusal(e) || Clock::now() + delay > until) return e;
        backOff(delay, std::chrono::milliseconds(1000));
    }
    // Counts only grow, so the new content is as long as the old or
    // longer; a shorter one (a damaged record made whole) is cut after the
    // write, by name where the client cannot cut an open file.
    int e = writeAt(fd, bytes);
    if (e == 0 && ::fsync(fd) != 0) e = errno;
    if (e != 0) {
        if (writeAt(fd, old) == 0) ::fsync(fd);
    }
    if (::close(fd) != 0 && e == 0) e = errno;
    // the new content is written whole by now: a tail the client could not
    // cut is read past (a record ends after its last value), and is no
    // reason to count this update as failed and add its counts again later
    if (e == 0 && bytes.size() < old.size()) (void)::truncate(target.c_str(), static_cast<off_t>(bytes.size()));
    return e;
}

struct HeldLock {
    fs::path dir;
    std::string token;
    bool held = false;
    ~HeldLock() {
        if (held) lockdir::release(dir, token);
    }
};

// True when nothing can be made in the folder for good: no permission, a
// read-only file system. A passing refusal of the server is not that.
bool folderIsReadOnly(const fs::path& dir) {
    if (::access(dir.c_str(), W_OK) == 0) return false;
    return errno == EACCES || errno == EROFS || errno == EPERM;
}

UpdateError errorOf(int e) {
    if (e == EACCES || e == EPERM || e == EROFS) return UpdateError::Denied;
    if (e == ENOSPC || e == EDQUOT || e == EFBIG) return UpdateError::NoSpace;
    if (passingRefusal(e)) return UpdateError::Busy;
    return UpdateError::Other;
}

} // namespace

bool updateFileAtomically(const fs::path& target,
                          const std::function<std::optional<std::string>(const std::optional<std::string>&)>& make,
                          const fs::path& lockDir, UpdateError* why) {
    UpdateError scratch = UpdateError::None;
    UpdateError& error = why ? *why : scratch;
    error = UpdateError::None;
    if (::access(target.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        error = UpdateError::Denied;
        return false;
    }
    // Only one update of the file at a time, on any computer.
    HeldLock lock;
    if (!lockDir.empty()) {
        lock.dir = lockDir;
        lock.token = lockdir::newToken();
        const auto until = Clock::now() + kUpdateLockWait;
        std::chrono::milliseconds delay(10);
        for (;;) {
            const lockdir::Attempt a = lockdir::tryTake(lockDir, lock.token, kUpdateLockStale);
            if (a.outcome == lockdir::Outcome::Taken) {
                lock.held = true;
                break;
            }
            // where no lock can be made at all (a folder this account may
            // not write), the update goes on without one; any other refusal
            // passes, and is waited out like a lock held
            if (a.outcome == lockdir::Outcome::Unavailable && folderIsReadOnly(lockDir.parent_path())) break;
            if (Clock::now() + delay > until) {
                error = UpdateError::Busy;
                return false;
            }
            backOff(delay, std::chrono::milliseconds(200));
        }
    }
    for (int round = 0; round < 20; ++round) {
        const FileRead current = readConfirmed(target, kUpdateReadPatience);
        if (current.kind == FileRead::Error) {
            error = errorOf(current.error) == UpdateError::Other ? UpdateError::Unreadable : errorOf(current.error);
            return false;
        }
        const bool absent = current.kind == FileRead::Absent;
        const std::optional<std::string> bytes =
            make(absent ? std::nullopt : std::optional<std::string>(current.bytes));
        if (!bytes) {
            error = UpdateError::Other;
            return false;
        }
        const std::optional<fs::path> tmp = writeTemporary(target, *bytes);
        if (!tmp) {
            error = errorOf(errno);
            return false;
        }
        int e;
        if (absent) {
            e = renameToFreeName(*tmp, target);
        } else if (renamesLeaveAGap(target.parent_path())) {
            e = rewriteInPlace(target, current.bytes, *bytes, Clock::now() + kUpdateReplaceWait);
            ::unlink(tmp->c_str());
            if (e == 0) return true;
        } else {
            e = replaceWithRetries(*tmp, target, Clock::now() + kUpdateReplaceWait);
        }
        if (e == 0) {
            syncFolder(target.parent_path());
            return true;
        }
        ::unlink(tmp->c_str());
        // a file that appeared where none was: read it and add to it
        if (absent && e == EEXIST) continue;
        error = errorOf(e);
        return false;
    }
    error = UpdateError::Busy;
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
                          const std::function<std::optional<std::string>(const std::optional<std::string>&)>& make,
                          const fs::path&, UpdateError* why) {
    if (why) *why = UpdateError::Other;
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
#ifdef KAP_POSIX_FILES
void failReadsForTests(int count, int error) {
    gFailReadErrno.store(error);
    gFailReads.store(count);
}
void rewriteInPlaceForTests(int mode) { gForceInPlace.store(mode); }
void refuseRenamesForTests(int count) {
    gRenamesRefusedSoFar.store(0);
    gRefusedRenames.store(count);
}
#else
void rewriteInPlaceForTests(int) {}
void failReadsForTests(int, int) {}
void refuseRenamesForTests(int) {}
#endif
} // namespace test_hooks

} // namespace kap
