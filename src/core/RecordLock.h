#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Workdir.h"

namespace kap {

// While a pupil learns with a record, the program holds that record's lock,
// so a pupil who starts a second program with it (on this computer or
// another one using the same folder) is told where it is in use, and the
// record cannot be deleted meanwhile. The counts never depend on the lock:
// saving adds to what is on disk.
//
// The lock is a folder in the working folder (".lock-<number>6a", see
// LockDir.h) holding the computer's name; it is made in one step that every
// file server makes atomic between its clients, so it holds between the
// computers of a school whatever the server does with byte-range locks.
// While the lock is held, a thread of its own refreshes it every
// kRecordLockRefresh; a lock not refreshed for kRecordLockStale (a program
// that crashed on another computer, a computer switched off) is taken over.
// On this computer a lock whose program is gone is taken over at once.
class RecordLock {
public:
    enum class Outcome {
        Taken,       // the lock is ours
        InUse,       // another program holds it
        Unavailable, // no lock could be made (folder read-only, ...): go on without
    };

    // Tries once, without waiting. For InUse, holder gets the computer name
    // written by the program holding the lock (empty when it cannot be
    // read). For Unavailable, *error (when given) gets the system's reason
    // (EACCES, EROFS, ...).
    static std::unique_ptr<RecordLock> take(const Workdir& wd, const std::string& number, Outcome& outcome,
                                            std::string* holder = nullptr, int* error = nullptr);
    // True when another program holds the record's lock now; holder as above.
    static bool heldElsewhere(const Workdir& wd, const std::string& number, std::string* holder = nullptr);

    // Lets go of the lock (on the refreshing thread: a hung server never
    // holds up the caller for more than a moment).
    ~RecordLock();
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;

    const std::string& number() const { return number_; }
    // False once another program has taken the lock over (this one was not
    // refreshed in time, as after a long hang of the server).
    bool stillHeld() const;

    struct Keeper;

private:
    RecordLock(std::string number, std::shared_ptr<Keeper> keeper)
        : number_(std::move(number)), keeper_(std::move(keeper)) {}
    std::string number_;
    std::shared_ptr<Keeper> keeper_;
};

// A record's lock is refreshed this often while held, and counts as
// abandoned after this long without a refresh.
inline constexpr std::chrono::seconds kRecordLockRefresh{20};
inline constexpr std::chrono::seconds kRecordLockStale{90};

// The lock folder of a record: root / (".lock-" + number + "6a").
std::filesystem::path recordLockPath(const Workdir& wd, const std::string& number);

// This computer's name as written into a lock (the host name; "?" when
// there is none).
std::string thisComputerName();

namespace test_hooks {
// When set, no lock can be made, as in a folder where nothing can be created.
void setLocksRefusedForTests(bool refused);
// Shorter refresh and stale times for tests; zero: the usual ones.
void setRecordLockTimesForTests(std::chrono::milliseconds refresh, std::chrono::seconds stale);
} // namespace test_hooks

} // namespace kap
