#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "core/Workdir.h"

namespace kap {

// While a pupil learns with a record, the program holds that record's lock,
// so a pupil who starts a second program with it (on this computer or
// another one using the same folder) is told where it is in use. The counts
// never depend on the lock: saving adds to what is on disk.
//
// The lock is a byte-range lock of the operating system on a small file in
// the working folder (".lock-<number>6a"), which network file systems (NFS,
// SMB) pass on to their server, so it holds between computers that see the
// server's locks. The system lets go of it when the program ends in any way,
// so a crashed program never blocks the record. The file holds the name of
// the computer holding the lock and is removed when the lock is released.
class RecordLock {
public:
    enum class Outcome {
        Taken,       // the lock is ours
        InUse,       // another program holds it
        Unavailable, // no lock could be made (locks refused, folder read-only, ...): go on without
    };

    // Tries once, without waiting. For InUse, holder gets the computer name
    // written by the program holding the lock (empty when it cannot be read).
    static std::unique_ptr<RecordLock> take(const Workdir& wd, const std::string& number, Outcome& outcome,
                                            std::string* holder = nullptr);
    // True when another program holds the record's lock now; holder as above.
    static bool heldElsewhere(const Workdir& wd, const std::string& number, std::string* holder = nullptr);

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

// This computer's name as written into a lock file (the host name; "?"
// when there is none).
std::string thisComputerName();

namespace test_hooks {
// When set, every lock is refused as by a folder without lock support.
void setLocksRefusedForTests(bool refused);
} // namespace test_hooks

} // namespace kap
