// A class's shared folder: a group folder (set-group-ID, mode 2775) that the
// pupils' accounts share, each with Debian's default umask 022. What the
// first pupil's start creates, the second pupil's program can write, and no
// account outside the class can read (files 0660, folders 2770).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/AppState.h"
#include "core/RecordFile.h"
#include "core/RecordLock.h"
#include "core/Workdir.h"

namespace fs = std::filesystem;
using kap::AppState;

namespace {

// Accounts that exist only for this test: two pupils of one class group.
constexpr gid_t kClass = 47110;
constexpr uid_t kPupil1 = 47111, kPupil2 = 47112;

// Runs `what` as that pupil (own primary group, the class as a
// supplementary group, umask 022) in a child process; its exit status.
int asPupil(uid_t uid, const std::function<bool()>& what) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const gid_t groups[] = {kClass};
        if (::setgroups(1, groups) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(90);
        ::umask(022);
        ::_exit(what() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

struct stat statOf(const fs::path& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st;
}

// One learning session with record 123: read, one more answer, save.
bool learnOnce(const kap::Workdir& wd, int unit) {
    kap::RecordLock::Outcome o;
    auto lock = kap::RecordLock::take(wd, "123", o);
    if (o != kap::RecordLock::Outcome::Taken) return false;
    AppState st;
    st.PupilNumber = "123";
    kap::loadRecord(wd, "123", st);
    ++st.Stats[size_t(unit)].Attempts[1];
    return kap::saveRecord(wd, st) && kap::writeLayoutSetting(wd, 1);
}

} // namespace

TEST(SharedFolder, TwoPupilAccountsOfOneGroupBothSaveIntoAFolderMadeByTheFirst) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to play two pupil accounts";
    std::string tmpl = (fs::temp_directory_path() / "kap-class-XXXXXX").string();
    const fs::path base = ::mkdtemp(tmpl.data());
    ::chmod(base.c_str(), 0755);
    // the installed pictures and texts
    const fs::path assets = base / "assets";
    fs::create_directories(assets / "pas6a");
    fs::create_directories(assets / "se6a");
    std::ofstream(assets / "pas6a" / "00.gif") << "GIF89a";
    std::ofstream(assets / "se6a" / "setu01.txt") << "text";
    // the class folder the administrator made: root's, the class group's, 2775
    const fs::path share = base / "class";
    fs::create_directory(share);
    ASSERT_EQ(::chown(share.c_str(), 0, kClass), 0);
    ASSERT_EQ(::chmod(share.c_str(), 02775), 0);
    const kap::Workdir wd{share / "kaperon6"};

    // the first pupil starts: the working folder, its copies, record 123
    EXPECT_EQ(asPupil(kPupil1,
                      [&] {
                          if (!kap::prepareWorkdir(wd, assets)) return false;
                          kap::ensureBuiltInRecord(wd, AppState{});
                          kap::readLayoutSetting(wd);
                          return learnOnce(wd, 0);
                      }),
              0);
    for (const fs::path& p : {wd.root, wd.pas6a(), wd.se6a(), wd.syo6a(), wd.syo6a() / "1236a.txt",
                              wd.pas6a() / "kaizoudo.txt", wd.pas6a() / "00.gif", wd.se6a() / "setu01.txt",
                              kap::seedListPath(wd)}) {
        SCOPED_TRACE(p.string());
        const struct stat st = statOf(p);
        EXPECT_EQ(st.st_uid, kPupil1);
        EXPECT_EQ(st.st_gid, kClass);
        // the class's and nobody else's
        EXPECT_EQ(st.st_mode & 07777, S_ISDIR(st.st_mode) ? 02770u : 0660u);
    }

    // the second pupil: the same start, a save into the first one's record,
    // a record of their own
    EXPECT_EQ(asPupil(kPupil2,
                      [&] {
                          if (!kap::prepareWorkdir(wd, assets)) return false;
                          if (!learnOnce(wd, 1)) return false;
                          return kap::writeNewRecord(wd, "7", "じろう", AppState{});
                      }),
              0);
    // and the first pupil again, into the record the second one saved
    EXPECT_EQ(asPupil(kPupil1, [&] { return learnOnce(wd, 2); }), 0);
    AppState back;
    kap::loadRecord(wd, "123", back);
    EXPECT_EQ(back.Stats[0].Attempts[1], 1);
    EXPECT_EQ(back.Stats[1].Attempts[1], 1);
    EXPECT_EQ(back.Stats[2].Attempts[1], 1);
    const struct stat seven = statOf(wd.syo6a() / "76a.txt");
    EXPECT_EQ(seven.st_gid, kClass);
    EXPECT_EQ(seven.st_mode & 0777, 0660u);
    // what the second pupil's save of record 123 wrote is the class's only too
    EXPECT_EQ(statOf(wd.syo6a() / "1236a.txt").st_mode & 0777, 0660u);
    std::error_code ec;
    fs::remove_all(base, ec);
}
