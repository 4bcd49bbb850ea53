#include "core/RecordLock.h"

#include <cerrno>

#include "core/RecordFile.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#define KAP_POSIX_LOCKS 1
#endif

namespace kap {

namespace fs = std::filesystem;

fs::path recordLockPath(const Workdir& wd, const std::string& number) {
    return wd.root / (".lock-" + number + "6a");
}

#ifdef KAP_POSIX_LOCKS

std::unique_ptr<RecordLock> RecordLock::take(const Workdir& wd, const std::string& number, Outcome& outcome) {
    outcome = Outcome::Unavailable;
    if (!isValidRecordNumber(number)) return nullptr;
    const fs::path p = recordLockPath(wd, number);
    // A lock file may be removed by its holder just after we opened it; the
    // lock we then get is on a file nobody else will see, so look again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = ::open(p.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) return nullptr;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool busy = errno == EWOULDBLOCK;
            ::close(fd);
            if (busy) outcome = Outcome::InUse;
            return nullptr;
        }
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::lstat(p.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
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

std::unique_ptr<RecordLock> RecordLock::take(const Workdir&, const std::string&, Outcome& outcome) {
    outcome = Outcome::Unavailable;
    return nullptr;
}

RecordLock::~RecordLock() = default;

#endif

bool RecordLock::heldElsewhere(const Workdir& wd, const std::string& number) {
    Outcome o;
    std::unique_ptr<RecordLock> lock = take(wd, number, o);
    return o == Outcome::InUse;
}

} // namespace kap
