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

#include "../support/Catalogue.h"
#include "support/WorkFolder.h"
#include "core/AppState.h"
#include "core/RecordFile.h"
#include "core/Workdir.h"

namespace fs = std::filesystem;
using kap::AppState;
using kap::SaveResult;

namespace {

using kaptest::readBytes;
const auto lines = kaptest::crlfLines;

class RecordMergeTest : public kaptest::WorkFolderTest {
protected:
    void SetUp() override {
        kaptest::WorkFolderTest::SetUp();
        AppState empty;
        ASSERT_TRUE(kap::writeNewRecord(wd, "123", "はなこ", empty));
    }
    // A program that starts learning with record 123.
    AppState session() const {
        AppState st;
        st.PupilNumber = "123";
        kap::loadRecord(wd, "123", st);
        return st;
    }
    AppState onDisk() const { return session(); }
    fs::path file() const { return wd.syo6a() / "1236a.txt"; }
};

} // namespace

TEST_F(RecordMergeTest, TwoSessionsOnOneRecordKeepBothCountsInEitherOrder) {
    // speed (pair 10) mode 1 and ratio (pair 8) mode 2: the sessions answer
    // in the same slot and in slots of their own
    for (bool firstSavesFirst : {true, false}) {
        SCOPED_TRACE(firstSavesFirst);
        ASSERT_TRUE(kap::writeNewRecord(wd, "123", "はなこ", AppState{}));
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
        ASSERT_EQ(l.size(), size_t(kaptest::recordLines()));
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
        ASSERT_TRUE(kap::saveRecord(wd, a));
        ++b.Stats[0].Attempts[1];
        ASSERT_TRUE(kap::saveRecord(wd, b));
        EXPECT_EQ(onDisk().Stats[0].Attempts[1], 2 * round);
    }
    // saving with nothing new changes nothing
    const std::string before = readBytes(file());
    ASSERT_TRUE(kap::saveRecord(wd, a));
    ASSERT_TRUE(kap::saveRecord(wd, a));
    EXPECT_EQ(onDisk().Stats[0].Attempts[1], 6);
    EXPECT_EQ(readBytes(file()).size(), before.size());
}

TEST_F(RecordMergeTest, CountsStopAtTheLimit) {
    AppState big;
    big.Stats[2].Attempts[1] = 32760;
    ASSERT_TRUE(kap::writeNewRecord(wd, "123", "はなこ", big));
    AppState a = session();
    AppState b = session();
    a.Stats[2].Attempts[1] = 32767; // bumped to the limit in this session
    b.Stats[2].Attempts[1] = 32765;
    ASSERT_TRUE(kap::saveRecord(wd, a));
    ASSERT_TRUE(kap::saveRecord(wd, b));
    EXPECT_EQ(onDisk().Stats[2].Attempts[1], 32767);
}

TEST_F(RecordMergeTest, ARecordDeletedMeanwhileComesBackWithOnlyThisSessionsCounts) {
    AppState old;
    old.Stats[4].Corrects[3] = 50;
    ASSERT_TRUE(kap::writeNewRecord(wd, "123", "はなこ", old));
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
    ASSERT_TRUE(kap::writeNewRecord(wd, "123", "はなこ", old));
    AppState a = session();
    a.Stats[1].Attempts[2] += 5;
    // another program deletes it and creates it again with the same number
    ASSERT_TRUE(kap::deleteRecord(wd, "123"));
    AppState fresh;
    fresh.Stats[1].Attempts[2] = 1;
    ASSERT_TRUE(kap::writeNewRecord(wd, "123", "はなこ", fresh));
    EXPECT_EQ(kap::saveRecordMerging(wd, a), SaveResult::Saved);
    EXPECT_EQ(onDisk().Stats[1].Attempts[2], 6);
}

TEST_F(RecordMergeTest, ADamagedRecordOnDiskCountsWhatItLacksAsLoaded) {
    AppState old;
    for (auto& u : old.Stats)
        for (int i = 1; i <= u.slots(); ++i) u.Attempts[i] = 7;
    ASSERT_TRUE(kap::writeNewRecord(wd, "123", "はなこ", old));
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
    ASSERT_TRUE(kap::saveRecord(wd, a));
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
                if (!kap::saveRecord(wd, st)) ++failed;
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

// A record written before a generation of the layout existed (a shorter one)
// and one written by a newer version (a longer one), on one school folder.
TEST_F(RecordMergeTest, ShorterRecordsReadWholeAndGrowAtTheirSaveLongerOnesKeepTheirEnd) {
    AppState full;
    for (auto& u : full.Stats)
        for (int i = 1; i <= u.slots(); ++i) u.Attempts[i] = 7, u.Corrects[i] = 5;
    full.QuestionCountOption = 1;
    full.ColourScheme = 4;
    ASSERT_TRUE(kap::writeNewRecord(wd, "123", "はなこ", full));
    const std::vector<std::string> whole = lines(readBytes(file()));
    ASSERT_EQ(whole.size(), size_t(kaptest::recordLines()));
    const auto join = [](const std::vector<std::string>& l, size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i) s += l[i] + "\r\n";
        return s;
    };
    const int last = kap::kUnitCount - 1; // a unit of the newest generation

    for (int g = 1; g < kap::kUnits[size_t(last)].recordGeneration; ++g) {
        SCOPED_TRACE(g);
        const size_t shortLines = size_t(kap::recordLineCount(g));
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << join(whole, shortLines);
        AppState st;
        st.PupilNumber = "123";
        ASSERT_EQ(kap::readRecord(wd, "123", st), kap::RecordReading::Whole);
        st.LoadedStats = st.Stats;
        EXPECT_EQ(st.ColourScheme, 4);
        EXPECT_EQ(st.Stats[0].Attempts[1], 7);
        EXPECT_EQ(st.Stats[size_t(last)].Attempts[1], 0); // not in the file yet
        ++st.Stats[size_t(last)].Attempts[1];
        ASSERT_EQ(kap::saveRecordMerging(wd, st), SaveResult::Saved);
        // lengthened: the old lines as they were, the new units' counts after them
        const std::vector<std::string> now = lines(readBytes(file()));
        ASSERT_EQ(now.size(), whole.size());
        for (size_t i = 0; i < shortLines; ++i) EXPECT_EQ(now[i], whole[i]) << "line " << i + 1;
        const size_t lastPair = whole.size() - 2 * size_t(kaptest::storedSlots(last));
        EXPECT_EQ(now[lastPair], " 1 ");
        for (size_t i = shortLines; i < now.size(); ++i)
            if (i != lastPair) EXPECT_EQ(now[i], " 0 ") << "line " << i + 1;
    }

    // a newer version's record: more values after the last this version
    // knows, and a comma-separated pair among them
    const std::string newer = join(whole, whole.size()) + " 12 \r\n 9 \r\n 3, 2\r\n";
    std::ofstream(file(), std::ios::binary | std::ios::trunc) << newer;
    AppState st;
    st.PupilNumber = "123";
    ASSERT_EQ(kap::readRecord(wd, "123", st), kap::RecordReading::Whole);
    st.LoadedStats = st.Stats;
    ++st.Stats[0].Attempts[1];
    ASSERT_EQ(kap::saveRecordMerging(wd, st), SaveResult::Saved);
    std::vector<std::string> expected = whole;
    expected[1] = " 8 ";
    EXPECT_EQ(readBytes(file()), join(expected, expected.size()) + " 12 \r\n 9 \r\n 3, 2\r\n");
    // what follows and is not values is no newer version's: cut off
    std::ofstream(file(), std::ios::binary | std::ios::trunc) << join(expected, expected.size()) + " 12 \r\nxyz\r\n";
    ASSERT_EQ(kap::saveRecordMerging(wd, st), SaveResult::Saved);
    EXPECT_EQ(readBytes(file()), join(expected, expected.size()));
    // and a damaged record keeps nothing it could not read as a whole
    std::ofstream(file(), std::ios::binary | std::ios::trunc) << join(whole, 20) + "x\r\n 5 \r\n";
    ASSERT_EQ(kap::saveRecordMerging(wd, st), SaveResult::Saved);
    EXPECT_EQ(lines(readBytes(file())).size(), whole.size());
}
