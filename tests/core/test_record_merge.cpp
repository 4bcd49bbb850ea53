// Saving adds this session's counts to the record as it is on disk, so two
// programs learning with one record both keep their counts.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "core/AppState.h"
#include "core/RecordFile.h"
#include "core/Workdir.h"

namespace fs = std::filesystem;
using kap::AppState;
using kap::SaveResult;

namespace {

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> lines(const std::string& bytes) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t end = bytes.find("\r\n", pos);
        out.push_back(bytes.substr(pos, end - pos));
        if (end == std::string::npos) break;
        pos = end + 2;
    }
    return out;
}

class RecordMergeTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> serial{0};
        base = fs::temp_directory_path() / ("kap-merge-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        fs::remove_all(base);
        wd.root = base / "work";
        fs::create_directories(wd.syo6a());
        fs::create_directories(wd.pas6a());
        AppState empty;
        ASSERT_TRUE(kap::sinki(wd, "123", "はなこ", empty));
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    // A program that starts learning with record 123.
    AppState session() const {
        AppState st;
        st.PupilNumber = "123";
        kap::yomitori(wd, "123", st);
        return st;
    }
    AppState onDisk() const { return session(); }
    fs::path file() const { return wd.syo6a() / "1236a.txt"; }

    fs::path base;
    kap::Workdir wd;
};

} // namespace

TEST_F(RecordMergeTest, TwoSessionsOnOneRecordKeepBothCountsInEitherOrder) {
    // speed (pair 10) mode 1 and ratio (pair 8) mode 2: the sessions answer
    // in the same slot and in slots of their own
    for (bool firstSavesFirst : {true, false}) {
        SCOPED_TRACE(firstSavesFirst);
        ASSERT_TRUE(kap::sinki(wd, "123", "はなこ", AppState{}));
        AppState a = session();
        AppState b = session();
        a.Stats[9].Attempts[1] += 3;
        a.Stats[9].Corrects[1] += 2;
        b.Stats[9].Attempts[1] += 1;
        b.Stats[9].Corrects[1] += 1;
        b.Stats[7].Attempts[2] += 4;
        a.ColourScheme = 3;
        b.ColourScheme = 6;
        AppState& first = firstSavesFirst ? a : b;
        AppState& second = firstSavesFirst ? b : a;
        EXPECT_EQ(kap::saveRecordMerging(wd, first), SaveResult::Saved);
        EXPECT_EQ(kap::saveRecordMerging(wd, second), SaveResult::Saved);

        const std::vector<std::string> l = lines(readBytes(file()));
        ASSERT_EQ(l.size(), 159u);
        EXPECT_EQ(l[0], "\x82\xcd\x82\xc8\x82\xb1"); // はなこ in CP932
        // pair 10 begins after pairs 1..9 (4+4+4+4+6+3+5+6+5 slots)
        const size_t speed = 1 + 2 * 41;
        EXPECT_EQ(l[speed], " 4 ");
        EXPECT_EQ(l[speed + 1], " 3 ");
        const size_t ratioMode2 = 1 + 2 * (4 + 4 + 4 + 4 + 6 + 3 + 5) + 2;
        EXPECT_EQ(l[ratioMode2], " 4 ");
        // the settings are the last saver's
        EXPECT_EQ(l[144], firstSavesFirst ? " 6 " : " 3 ");
        // the second saver sees the whole from now on
        EXPECT_EQ(second.Stats[9].Attempts[1], 4);
        EXPECT_EQ(second.Stats[7].Attempts[2], 4);
    }
}

TEST_F(RecordMergeTest, EverySaveAddsOnlyWhatWasCountedSinceTheLastOne) {
    AppState a = session();
    AppState b = session();
    for (int round = 1; round <= 3; ++round) {
        ++a.Stats[0].Attempts[1];
        ASSERT_TRUE(kap::saverecord(wd, a));
        ++b.Stats[0].Attempts[1];
        ASSERT_TRUE(kap::saverecord(wd, b));
        EXPECT_EQ(onDisk().Stats[0].Attempts[1], 2 * round);
    }
    // saving with nothing new changes nothing
    const std::string before = readBytes(file());
    ASSERT_TRUE(kap::saverecord(wd, a));
    ASSERT_TRUE(kap::saverecord(wd, a));
    EXPECT_EQ(onDisk().Stats[0].Attempts[1], 6);
    EXPECT_EQ(readBytes(file()).size(), before.size());
}

TEST_F(RecordMergeTest, CountsStopAtTheLimit) {
    AppState big;
    big.Stats[2].Attempts[1] = 32760;
    ASSERT_TRUE(kap::sinki(wd, "123", "はなこ", big));
    AppState a = session();
    AppState b = session();
    a.Stats[2].Attempts[1] = 32767; // bumped to the limit in this session
    b.Stats[2].Attempts[1] = 32765;
    ASSERT_TRUE(kap::saverecord(wd, a));
    ASSERT_TRUE(kap::saverecord(wd, b));
    EXPECT_EQ(onDisk().Stats[2].Attempts[1], 32767);
}

TEST_F(RecordMergeTest, ARecordDeletedMeanwhileComesBackWithOnlyThisSessionsCounts) {
    AppState old;
    old.Stats[4].Corrects[3] = 50;
    ASSERT_TRUE(kap::sinki(wd, "123", "はなこ", old));
    AppState a = session();
    a.Stats[4].Corrects[3] += 2;
    a.QuestionCountOption = 1;
    ASSERT_TRUE(kap::deleteRecord(wd, "123"));
    EXPECT_EQ(kap::saveRecordMerging(wd, a), SaveResult::Recreated);
    const AppState back = onDisk();
    EXPECT_EQ(back.PupilName, "はなこ");
    EXPECT_EQ(back.Stats[4].Corrects[3], 2);
    EXPECT_EQ(back.QuestionCountOption, 1);
    EXPECT_EQ(a.Stats[4].Corrects[3], 2); // the screens show what the file holds
    // from then on it is an ordinary record again
    ++a.Stats[4].Corrects[3];
    EXPECT_EQ(kap::saveRecordMerging(wd, a), SaveResult::Saved);
    EXPECT_EQ(onDisk().Stats[4].Corrects[3], 3);
}

TEST_F(RecordMergeTest, ARecordReplacedMeanwhileGetsThisSessionsCountsAdded) {
    AppState old;
    old.Stats[1].Attempts[2] = 40;
    ASSERT_TRUE(kap::sinki(wd, "123", "はなこ", old));
    AppState a = session();
    a.Stats[1].Attempts[2] += 5;
    // another program deletes it and creates it again with the same number
    ASSERT_TRUE(kap::deleteRecord(wd, "123"));
    AppState fresh;
    fresh.Stats[1].Attempts[2] = 1;
    ASSERT_TRUE(kap::sinki(wd, "123", "はなこ", fresh));
    EXPECT_EQ(kap::saveRecordMerging(wd, a), SaveResult::Saved);
    EXPECT_EQ(onDisk().Stats[1].Attempts[2], 6);
}

TEST_F(RecordMergeTest, ADamagedRecordOnDiskCountsWhatItLacksAsLoaded) {
    AppState old;
    for (auto& u : old.Stats)
        for (int i = 1; i <= u.slots(); ++i) u.Attempts[i] = 7;
    ASSERT_TRUE(kap::sinki(wd, "123", "はなこ", old));
    AppState a = session();
    a.Stats[0].Attempts[1] += 1;
    a.Stats[15].Attempts[1] += 1;
    // another program's cut write (as an old version could leave): the name
    // and the first pair only
    std::string cut;
    for (const std::string& l : std::vector<std::string>(9, " 9 ")) cut += l + "\r\n";
    {
        std::ofstream out(file(), std::ios::binary | std::ios::trunc);
        out << "\x82\xcd\x82\xc8\x82\xb1\r\n" << cut;
    }
    ASSERT_TRUE(kap::saverecord(wd, a));
    const AppState back = onDisk();
    EXPECT_EQ(back.Stats[0].Attempts[1], 10); // 9 on disk + 1
    EXPECT_EQ(back.Stats[0].Corrects[1], 9);
    EXPECT_EQ(back.Stats[15].Attempts[1], 8); // 7 loaded + 1
    EXPECT_EQ(back.Stats[3].Attempts[1], 7);
}

TEST_F(RecordMergeTest, ManyProgramsSavingAtOnceLoseNoCount) {
    // separate processes, each saving after every answer, as fast as they can
    constexpr int kPrograms = 6, kAnswers = 25;
    std::vector<pid_t> children;
    for (int p = 0; p < kPrograms; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            AppState st = session();
            int failed = 0;
            for (int n = 0; n < kAnswers; ++n) {
                ++st.Stats[9].Attempts[2];
                if (!kap::saverecord(wd, st)) ++failed;
            }
            ::_exit(failed);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(onDisk().Stats[9].Attempts[2], kPrograms * kAnswers);
}
