#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "core/Workdir.h"

namespace kap {

// While a pupil learns with a record, the program holds that record's lock,
// so a second program on the same working folder cannot learn with it (and
// overwrite the counts of the first at its next save) nor delete it.
//
// The lock is a lock of the operating system on a small file in the working
// folder (".lock-<number>6a"), not the file's existence: the system lets go
// of it when the program ends in any way, so a crashed program never blocks
// the record. The file is removed when the lock is released.
class RecordLock {
public:
    enum class Outcome {
        Taken,       // the lock is ours
        InUse,       // another program holds it
        Unavailable, // no lock could be made (folder read-only, ...): go on without
    };

    // Tries once, without waiting.
    static std::unique_ptr<RecordLock> take(const Workdir& wd, const std::string& number, Outcome& outcome);
    // True when another program holds the record's lock now.
    static bool heldElsewhere(const Workdir& wd, const std::string& number);

    ~RecordLock();
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;

    const std::string& number() const { return number_; }

private:
    RecordLock(std::filesystem::path path, std::string number, int fd)
        : path_(std::move(path)), number_(std::move(number)), fd_(fd) {}
    std::filesystem::path path_;
    std::string number_;
    int fd_;
};

// The lock file of a record: root / (".lock-" + number + "6a").
std::filesystem::path recordLockPath(const Workdir& wd, const std::string& number);

} // namespace kap
