#include "core/RecordLock.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/LockDir.h"
#include "core/RecordFile.h"

namespace kap {

namespace fs = std::filesystem;

namespace {

std::atomic<bool> gLocksRefused{false};
std::atomic<long long> gRefreshMs{0};
std::atomic<long long> gStaleS{0};

std::chrono::milliseconds refreshPeriod() {
    const long long ms = gRefreshMs.load();
    return ms > 0 ? std::chrono::milliseconds(ms) : std::chrono::milliseconds(kRecordLockRefresh);
}

std::chrono::seconds staleAge() {
    const long long s = gStaleS.load();
    return s > 0 ? std::chrono::seconds(s) : kRecordLockStale;
}

// How often, and how far apart, a lock folder without its holder file is
// looked at again before it counts as held by an unknown program.
constexpr int kUnsettledLooks = 6;
constexpr std::chrono::milliseconds kUnsettledPause{300};

} // namespace

// The refreshing thread and what it shares with the lock's owner. The
// thread owns a reference, so it may outlive the lock object when the
// server hangs at the release.
struct RecordLock::Keeper {
    fs::path dir;
    std::string token;
    std::mutex m;
    std::condition_variable cv;
    bool stop = false;
    bool done = false;
    std::atomic<bool> held{true};

    void run() {
        std::unique_lock<std::mutex> lk(m);
        while (!stop) {
            cv.wait_for(lk, refreshPeriod(), [this] { return stop; });
            if (stop) break;
            lk.unlock();
            if (held.load() && !lockdir::refresh(dir, token)) held.store(false);
            lk.lock();
        }
        lk.unlock();
        if (held.load()) lockdir::release(dir, token);
        lk.lock();
        done = true;
        cv.notify_all();
    }
};

fs::path recordLockPath(const Workdir& wd, const std::string& number) {
    return wd.root / (".lock-" + number + "6a");
}

std::string thisComputerName() { return lockdir::computerName(); }

std::unique_ptr<RecordLock> RecordLock::take(const Workdir& wd, const std::string& number, Outcome& outcome,
                                             std::string* holder, int* error) {
    outcome = Outcome::Unavailable;
    if (holder) holder->clear();
    if (error) *error = 0;
    if (!isValidRecordNumber(number)) {
        if (error) *error = EINVAL;
        return nullptr;
    }
    if (gLocksRefused.load()) {
        if (error) *error = ENOLCK;
        return nullptr;
    }
    auto keeper = std::make_shared<Keeper>();
    keeper->dir = recordLockPath(wd, number);
    keeper->token = lockdir::newToken();
    lockdir::Attempt a = lockdir::tryTake(keeper->dir, keeper->token, staleAge());
    // a lock folder without its holder file is being made or being removed
    // (another computer's client may show a removed folder for a moment)
    for (int again = 0; again < kUnsettledLooks && a.outcome == lockdir::Outcome::Held && a.holder.token.empty();
         ++again) {
        std::this_thread::sleep_for(kUnsettledPause);
        a = lockdir::tryTake(keeper->dir, keeper->token, staleAge());
    }
    if (a.outcome == lockdir::Outcome::Held) {
        outcome = Outcome::InUse;
        if (holder) *holder = a.holder.computer;
        return nullptr;
    }
    if (a.outcome == lockdir::Outcome::Unavailable) {
        if (error) *error = a.error;
        return nullptr;
    }
    outcome = Outcome::Taken;
    std::thread([keeper] { keeper->run(); }).detach();
    return std::unique_ptr<RecordLock>(new RecordLock(number, keeper));
}

bool RecordLock::heldElsewhere(const Workdir& wd, const std::string& number, std::string* holder) {
    if (holder) holder->clear();
    if (!isValidRecordNumber(number)) return false;
    std::optional<lockdir::Seen> seen = lockdir::look(recordLockPath(wd, number), staleAge());
    for (int again = 0; again < kUnsettledLooks && seen && seen->live && seen->holder.token.empty(); ++again) {
        std::this_thread::sleep_for(kUnsettledPause);
        seen = lockdir::look(recordLockPath(wd, number), staleAge());
    }
    if (!seen || !seen->live) return false;
    if (holder) *holder = seen->holder.computer;
    return true;
}

bool RecordLock::stillHeld() const { return keeper_->held.load(); }

RecordLock::~RecordLock() {
    std::unique_lock<std::mutex> lk(keeper_->m);
    keeper_->stop = true;
    keeper_->cv.notify_all();
    // a moment for the release; a hung server keeps only the thread waiting
    keeper_->cv.wait_for(lk, std::chrono::seconds(2), [this] { return keeper_->done; });
}

namespace test_hooks {
void setLocksRefusedForTests(bool refused) { gLocksRefused.store(refused); }
void setRecordLockTimesForTests(std::chrono::milliseconds refresh, std::chrono::seconds stale) {
    gRefreshMs.store(refresh.count());
    gStaleS.store(stale.count());
}
} // namespace test_hooks

} // namespace kap
