// What a school's file server does to a save, played on a local folder
// through the file layer's seams: "no such file" for a moment, renames
// refused while the record is open elsewhere, another program holding the
// save lock, a stale lock of a crashed program, a record appearing while
// one is made anew. Every case ends with the exact counts and the record
// never missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "../support/Catalogue.h"
#include "support/WorkFolder.h"
#include "core/AppState.h"
#include "core/AtomicFile.h"
#include "core/LockDir.h"
#include "core/RecordFile.h"
#include "core/RecordLock.h"
#include "core/Workdir.h"

namespace fs = std::filesystem;
using kap::AppState;
using kap::SaveResult;

namespace {

struct ShareFaults : kaptest::WorkFolderTest {
    void SetUp() override {
        kaptest::WorkFolderTest::SetUp();
        AppState start;
        start.Stats[9].Attempts[1] = 5387;
        start.Stats[9].Corrects[1] = 4000;
        ASSERT_TRUE(kap::writeNewRecord(wd, "31", "はなこ", start));
    }
    // a program that read the record and answered `n` more questions
    AppState session(int n) {
        AppState st;
        st.PupilNumber = "31";
        kap::loadRecord(wd, "31", st);
        st.Stats[9].Attempts[1] = int16_t(st.Stats[9].Attempts[1] + n);
        st.Stats[9].Corrects[1] = int16_t(st.Stats[9].Corrects[1] + n);
        return st;
    }
    AppState onDisk() {
        AppState st;
        kap::loadRecord(wd, "31", st);
        return st;
    }
    // a lock folder as another program leaves it
    void plantLock(const fs::path& dir, const std::string& computer, const std::string& machine, long pid,
                   int ageSeconds) {
        fs::create_directory(dir);
        std::ofstream(dir / "holder") << "computer=" << computer << "\nmachine=" << machine << "\npid=" << pid
                                      << "\ntime=0\ntoken=planted\n";
        const struct timeval then[2] = {{std::time(nullptr) - ageSeconds, 0}, {std::time(nullptr) - ageSeconds, 0}};
        ::utimes((dir / "holder").c_str(), then);
        ::utimes(dir.c_str(), then);
    }
};

// A passing "no such file" when the save opens the record (right after
// another computer replaced it) is never taken for a deleted record: the
// whole history stays and this run's counts are added.
TEST_F(ShareFaults, APassingNoSuchFileNeverWipesTheHistory) {
    struct Case {
        int failures, error;
    };
    for (const Case c : {Case{1, ENOENT}, Case{2, ENOENT}, Case{4, ENOENT}, Case{3, EIO}, Case{2, EBUSY}}) {
        SCOPED_TRACE(std::to_string(c.failures) + " x errno " + std::to_string(c.error));
        const int before = onDisk().Stats[9].Attempts[1];
        AppState st = session(3);
        kap::test_hooks::failReadsForTests(c.failures, c.error);
        EXPECT_EQ(kap::saveRecordMerging(wd, st), SaveResult::Saved);
        EXPECT_EQ(onDisk().Stats[9].Attempts[1], before + 3);
        EXPECT_EQ(onDisk().PupilName, "はなこ");
        // the read itself waits the refusal out: the record is there
        kap::test_hooks::failReadsForTests(c.failures, c.error);
        EXPECT_EQ(kap::readConfirmed(kap::recordPath(wd, "31"), std::chrono::seconds(5)).kind, kap::FileRead::Bytes);
    }
    // a record that is really gone is found absent, and soon
    fs::remove(kap::recordPath(wd, "31"));
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(kap::readConfirmed(kap::recordPath(wd, "31"), std::chrono::seconds(5)).kind, kap::FileRead::Absent);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(4));
}

// A rename refused while the record is open on another computer (EBUSY,
// then EEXIST) is tried again; the record is never removed to make way, so
// a reader finds it at every moment. The same where the folder's client
// deletes before renaming and the save rewrites in place.
TEST_F(ShareFaults, RefusedRenamesAreTriedAgainAndTheRecordIsNeverMissing) {
    for (int inPlace : {0, 1}) {
        SCOPED_TRACE(inPlace ? "rewritten in place" : "renamed over");
        kap::test_hooks::rewriteInPlaceForTests(inPlace);
        std::atomic<bool> watching{true};
        std::atomic<int> missing{0};
        std::thread watcher([&] {
            while (watching) {
                struct stat s {};
                if (::lstat(kap::recordPath(wd, "31").c_str(), &s) != 0) ++missing;
            }
        });
        const int before = onDisk().Stats[9].Attempts[1];
        AppState st = session(2);
        kap::test_hooks::refuseRenamesForTests(6);
        EXPECT_EQ(kap::saveRecordMerging(wd, st), SaveResult::Saved);
        watching = false;
        watcher.join();
        EXPECT_EQ(missing.load(), 0);
        EXPECT_EQ(onDisk().Stats[9].Attempts[1], before + 2);
        // what a pupil sees afterwards: the merged counts
        EXPECT_EQ(st.Stats[9].Attempts[1], before + 2);
    }
    // in place, a record that reads shorter than it is (a damaged tail) is cut
    kap::test_hooks::rewriteInPlaceForTests(1);
    { std::ofstream(kap::recordPath(wd, "31"), std::ios::app) << std::string(500, 'x'); }
    AppState st = session(1);
    EXPECT_EQ(kap::saveRecordMerging(wd, st), SaveResult::Saved);
    std::ifstream in(kap::recordPath(wd, "31"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes.find('x'), std::string::npos);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), kaptest::recordLines());
}

// Another program holds the save lock (its save under way on another
// computer): this save waits for it, then adds to what that one wrote.
TEST_F(ShareFaults, ASaveWaitsWhileAnotherHoldsTheSaveLock) {
    const fs::path lock = kap::saveLockPath(wd, "31");
    plantLock(lock, "PC-07", "another-machine", 4242, 0);
    AppState st = session(4);
    std::thread other([&] {
        // the other program's save: its counts, then its lock goes
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        AppState theirs = onDisk();
        theirs.Stats[9].Attempts[1] = int16_t(theirs.Stats[9].Attempts[1] + 10);
        ASSERT_TRUE(kap::writeNewRecord(wd, "31", "はなこ", theirs));
        fs::remove_all(lock);
    });
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(kap::saveRecordMerging(wd, st), SaveResult::Saved);
    other.join();
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(350));
    EXPECT_EQ(onDisk().Stats[9].Attempts[1], 5387 + 10 + 4);
    EXPECT_FALSE(fs::exists(lock)); // this save's lock is gone too
}

// A save lock left by a crashed program does not block saving for ever:
// taken over at once when its program is gone from this computer, after
// the stated age when it was another computer's.
TEST_F(ShareFaults, AStaleSaveLockIsTakenOver) {
    const fs::path lock = kap::saveLockPath(wd, "31");
    pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    struct Case {
        const char* what;
        std::string computer, machine;
        long pid;
        int age;
    };
    const Case cases[] = {
        {"this computer, its program gone", kap::lockdir::computerName(), kap::lockdir::machineId(), gone, 0},
        {"another computer, silent too long", "PC-07", "another-machine", 4242,
         int(kap::kUpdateLockStale.count()) + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plantLock(lock, c.computer, c.machine, c.pid, c.age);
        const int before = onDisk().Stats[9].Attempts[1];
        AppState st = session(1);
        const auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(kap::saveRecordMerging(wd, st), SaveResult::Saved);
        // a second look a moment later, not the stale age of a minute
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
        EXPECT_EQ(onDisk().Stats[9].Attempts[1], before + 1);
        EXPECT_FALSE(fs::exists(lock));
        // the stale lock lies aside under its own token until a later start
        EXPECT_TRUE(fs::exists(wd.root / ".save-316a.stale-planted"));
        EXPECT_EQ(kap::lockdir::removeTombstones(wd.root, std::chrono::seconds(0)), 1);
    }
}

// A record made anew after a confirmed deletion never replaces a record that
// appeared meanwhile: that one is read and added to.
TEST_F(ShareFaults, ARecordThatAppearsWhileOneIsMadeAnewIsAddedTo) {
    const fs::path file = kap::recordPath(wd, "31");
    fs::remove(file);
    int calls = 0;
    const bool ok = kap::updateFileAtomically(
        file,
        [&](const std::optional<std::string>& there) -> std::optional<std::string> {
            ++calls;
            if (!there) {
                // another computer creates the record right now
                std::ofstream(file, std::ios::binary) << "theirs\r\n";
                return std::string("mine\r\n");
            }
            return *there + "mine\r\n";
        },
        kap::saveLockPath(wd, "31"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(calls, 2);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "theirs\r\nmine\r\n");
}

} // namespace
