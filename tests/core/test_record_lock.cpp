#include "core/RecordLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <fstream>
#include <sys/time.h>
#include <thread>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "core/RecordFile.h"

namespace fs = std::filesystem;
using kap::RecordLock;
using kap::Workdir;

namespace {

struct LockTest : ::testing::Test {
    fs::path base;
    Workdir wd;
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "kap-lock-XXXXXX").string();
        base = mkdtemp(tmpl.data());
        wd.root = base / "work";
        fs::create_directories(wd.syo6a());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
};

} // namespace

// Two programs: one lock each, taken through separate opens as two
// processes would.
TEST_F(LockTest, OneProgramAtATimeLearnsWithARecord) {
    RecordLock::Outcome first, second;
    auto a = RecordLock::take(wd, "31", first);
    ASSERT_EQ(first, RecordLock::Outcome::Taken);
    ASSERT_TRUE(a);
    EXPECT_TRUE(fs::exists(kap::recordLockPath(wd, "31")));
    auto b = RecordLock::take(wd, "31", second);
    EXPECT_EQ(second, RecordLock::Outcome::InUse);
    EXPECT_FALSE(b);
    EXPECT_TRUE(RecordLock::heldElsewhere(wd, "31"));
    // other records are free; "031" is another record
    for (const char* other : {"32", "031"}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(RecordLock::heldElsewhere(wd, other));
    }
    a.reset();
    EXPECT_FALSE(fs::exists(kap::recordLockPath(wd, "31")));
    EXPECT_FALSE(RecordLock::heldElsewhere(wd, "31"));
    b = RecordLock::take(wd, "31", second);
    EXPECT_EQ(second, RecordLock::Outcome::Taken);
    // the lock files are not in syo6a, which holds records only
    EXPECT_TRUE(fs::is_empty(wd.syo6a()));
}

TEST_F(LockTest, ALockOfAKilledProgramDoesNotBlock) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        RecordLock::Outcome o;
        auto lock = RecordLock::take(wd, "33", o);
        char c = o == RecordLock::Outcome::Taken ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        ::pause(); // until killed, lock held
        ::_exit(0);
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(c, 'y');
    EXPECT_TRUE(RecordLock::heldElsewhere(wd, "33"));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // its lock file is still there, but nobody holds it
    EXPECT_TRUE(fs::exists(kap::recordLockPath(wd, "33")));
    RecordLock::Outcome o;
    auto lock = RecordLock::take(wd, "33", o);
    EXPECT_EQ(o, RecordLock::Outcome::Taken);
}

TEST_F(LockTest, NoLockCanBeMadeWithoutAFolderOrForAnUnusableNumber) {
    RecordLock::Outcome o;
    EXPECT_FALSE(RecordLock::take(Workdir{base / "missing"}, "1", o));
    EXPECT_EQ(o, RecordLock::Outcome::Unavailable);
    EXPECT_FALSE(RecordLock::take(wd, "../1", o));
    EXPECT_EQ(o, RecordLock::Outcome::Unavailable);
    EXPECT_FALSE(RecordLock::heldElsewhere(Workdir{base / "missing"}, "1"));
}

// The holder writes its computer's name into the lock file; a second program
// reads it from there. Another computer is played by a lock taken by hand
// on a file naming it, as the holder's program leaves it.
TEST_F(LockTest, TheSecondProgramLearnsTheHoldersComputerName) {
    RecordLock::Outcome o;
    std::string holder = "stale";
    auto mine = RecordLock::take(wd, "40", o, &holder);
    ASSERT_EQ(o, RecordLock::Outcome::Taken);
    EXPECT_EQ(holder, "");
    EXPECT_EQ(kap::thisComputerName().empty(), false);
    // held by this process through another open: as a second program here
    EXPECT_TRUE(RecordLock::heldElsewhere(wd, "40", &holder));
    EXPECT_EQ(holder, kap::thisComputerName());
    mine.reset();

    // held by "PC-07" in a child process, with a name cut to what is shown
    struct Case {
        std::string written, shown;
    };
    const Case cases[] = {{"PC-07\n", "PC-07"},
                          {"教室パソコン３\r\n", "教室パソコン３"},
                          {"bad\x01name\x7f\n", "badname"},
                          {std::string(100, 'x') + "\n", std::string(64, 'x')},
                          {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            const int fd = ::open(kap::recordLockPath(wd, "41").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
            (void)!::write(fd, c.written.data(), c.written.size());
            struct flock fl {};
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            fl.l_start = 1L << 30; // where the program locks
            fl.l_len = 1;
            const char r = ::fcntl(fd, F_SETLK, &fl) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &r, 1);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char r = 0;
        ASSERT_EQ(::read(ready[0], &r, 1), 1);
        ::close(ready[0]);
        ASSERT_EQ(r, 'y');
        EXPECT_FALSE(RecordLock::take(wd, "41", o, &holder));
        EXPECT_EQ(o, RecordLock::Outcome::InUse);
        EXPECT_EQ(holder, c.shown);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
}

TEST_F(LockTest, AFolderRefusingLocksGivesUnavailableAndLeavesNoFile) {
    kap::test_hooks::setLocksRefusedForTests(true);
    RecordLock::Outcome o;
    EXPECT_FALSE(RecordLock::take(wd, "42", o));
    EXPECT_EQ(o, RecordLock::Outcome::Unavailable);
    EXPECT_FALSE(RecordLock::heldElsewhere(wd, "42"));
    kap::test_hooks::setLocksRefusedForTests(false);
    EXPECT_FALSE(fs::exists(kap::recordLockPath(wd, "42")));
    // the longest number a record can have still gets its lock and its
    // save lock, whose names are a little longer than the record's
    const std::string longest(255 - 8, '9');
    EXPECT_TRUE(kap::isValidRecordNumber(longest));
    EXPECT_FALSE(kap::isValidRecordNumber(longest + "9"));
    EXPECT_TRUE(RecordLock::take(wd, longest, o));
    EXPECT_EQ(o, RecordLock::Outcome::Taken);
}

// Across computers the lock is a folder naming its holder, refreshed while
// the pupil learns: another computer's fresh lock is in use (learning and
// deleting refused, its name told), one not refreshed for the stated time
// is a crashed program's and is taken over; a lock held for longer than
// that time stays live because it is refreshed.
TEST_F(LockTest, AnotherComputersLockHoldsWhileRefreshedAndIsTakenOverWhenSilent) {
    kap::test_hooks::setRecordLockTimesForTests(std::chrono::milliseconds(100), std::chrono::seconds(3));
    const auto plant = [&](const std::string& number, int ageSeconds) {
        const fs::path dir = kap::recordLockPath(wd, number);
        fs::create_directory(dir);
        std::ofstream(dir / "holder") << "computer=PC-07\nmachine=another-machine\npid=4242\ntime=0\ntoken=t\n";
        const struct timeval then[2] = {{std::time(nullptr) - ageSeconds, 0}, {std::time(nullptr) - ageSeconds, 0}};
        ::utimes((dir / "holder").c_str(), then);
    };
    RecordLock::Outcome o;
    std::string holder;
    plant("50", 0);
    EXPECT_FALSE(RecordLock::take(wd, "50", o, &holder));
    EXPECT_EQ(o, RecordLock::Outcome::InUse);
    EXPECT_EQ(holder, "PC-07");
    EXPECT_TRUE(RecordLock::heldElsewhere(wd, "50", &holder));
    EXPECT_EQ(holder, "PC-07");

    plant("51", 5); // silent for longer than the stale time
    EXPECT_FALSE(RecordLock::heldElsewhere(wd, "51"));
    auto taken = RecordLock::take(wd, "51", o);
    EXPECT_EQ(o, RecordLock::Outcome::Taken);

    // ours, held past the stale time: refreshed, so still in use
    std::this_thread::sleep_for(std::chrono::milliseconds(4200));
    EXPECT_TRUE(taken->stillHeld());
    EXPECT_TRUE(RecordLock::heldElsewhere(wd, "51", &holder));
    EXPECT_EQ(holder, kap::thisComputerName());
    taken.reset();
    EXPECT_FALSE(fs::exists(kap::recordLockPath(wd, "51")));
    kap::test_hooks::setRecordLockTimesForTests(std::chrono::milliseconds(0), std::chrono::seconds(0));
}
