// The learning history beside the records: what each save adds, how it
// reads back, and the rules it shares with the record (no entry written
// twice, none lost to another computer's, a damaged line told).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "core/AppState.h"
#include "core/History.h"
#include "core/RecordFile.h"
#include "core/Workdir.h"

namespace fs = std::filesystem;
using kap::AppState;
using kap::HistoryEntry;

namespace {

struct HistoryTest : ::testing::Test {
    fs::path base;
    kap::Workdir wd;
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "kap-history-XXXXXX").string();
        base = ::mkdtemp(tmpl.data());
        wd.root = base / "work";
        fs::create_directories(wd.syo6a());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    std::string fileText(const std::string& number) {
        std::ifstream in(kap::historyPath(wd, number), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
};

HistoryEntry entry(const std::string& save, int form, int mode, int questions, int firstTry, int seconds,
                   const std::string& computer = "PC-07", const std::string& record = "12") {
    return HistoryEntry{"2026-12-13T10:05:00+09:00", computer, record, form, mode, questions, firstTry, seconds, save};
}

} // namespace

// What a save adds: one entry per unit and mode counted since the last
// save, with the time spent; the nets unit's levels that the record file
// does not keep (modes 5 and 6) are kept here.
TEST_F(HistoryTest, ASaveAddsOneEntryPerUnitAndModeLearnedSinceTheLastOne) {
    AppState st;
    st.PupilNumber = "12";
    st.statsOfForm(12).Attempts[2] = 5;
    st.statsOfForm(12).Corrects[2] = 4;
    st.secondsOfForm(12)[2] = 312;
    st.statsOfForm(4).Attempts[6] = 3;  // 垂直 レベル３: not in the record file
    st.statsOfForm(4).Corrects[6] = 1;
    st.LoadedStats = st.Stats;
    st.SavedSeconds = st.Seconds;
    st.statsOfForm(12).Attempts[2] += 2;
    st.statsOfForm(12).Corrects[2] += 1;
    st.secondsOfForm(12)[2] += 95;
    st.statsOfForm(4).Attempts[6] += 1;
    st.secondsOfForm(7)[1] += 40; // only looked at: time, no answer
    const std::vector<HistoryEntry> got = kap::historyEntriesOf(st, "2026-12-13T10:05:00+09:00", "PC-07", "s1");
    const std::vector<HistoryEntry> want = {entry("s1", 4, 6, 1, 0, 0), entry("s1", 7, 1, 0, 0, 40),
                                            entry("s1", 12, 2, 2, 1, 95)};
    EXPECT_EQ(got, want);
}

// The file a spreadsheet or a script reads: a header, a line per entry,
// quotes where a field needs them; read back the same. A line that does
// not read is passed over and told; what follows still counts.
TEST_F(HistoryTest, LinesReadBackAndADamagedLineIsToldAndPassedOver) {
    const std::vector<HistoryEntry> entries = {entry("s1", 12, 1, 5, 4, 312, "PC-07", "12"),
                                               entry("s2", 9, 3, 2, 2, 61, "教室,2", "Taro \"5\"")};
    std::string bytes = kap::historyHeader();
    for (const HistoryEntry& e : entries) bytes += kap::historyLine(e);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(kap::historyLine(entries[1]),
              "2026-12-13T10:05:00+09:00,\"教室,2\",\"Taro \"\"5\"\"\",9,3,2,2,61,s2\r\n");
    kap::HistoryReading r = kap::parseHistory(bytes);
    EXPECT_FALSE(r.damaged);
    EXPECT_EQ(r.entries, entries);

    const std::string damaged = kap::historyHeader() + kap::historyLine(entries[0]) + "2026-12-13T1\r\n" +
                                "not,a,line\r\n" + kap::historyLine(entries[1]) + "2026-12-13T10:05:00+09:00,PC";
    r = kap::parseHistory(damaged);
    EXPECT_TRUE(r.damaged);
    EXPECT_EQ(r.damagedLine, 3);
    EXPECT_EQ(r.damagedLines, 3);
    EXPECT_EQ(r.entries, entries);
    // more right at the first try than answered cannot be
    r = kap::parseHistory(kap::historyLine(entry("s3", 12, 1, 2, 3, 0)));
    EXPECT_TRUE(r.damaged);
    EXPECT_TRUE(r.entries.empty());
}

// Adding never overwrites: entries of two computers added in turn are both
// there; a save's entries added again (a save tried again) are not doubled.
TEST_F(HistoryTest, AddingKeepsEveryComputersEntriesAndEachSaveOnce) {
    ASSERT_TRUE(kap::appendHistory(wd, "12", {entry("a1", 12, 1, 3, 3, 100, "PC-07")}));
    ASSERT_TRUE(kap::appendHistory(wd, "12", {entry("b1", 12, 1, 2, 1, 50, "PC-08")}));
    ASSERT_TRUE(kap::appendHistory(wd, "12", {entry("a1", 12, 1, 3, 3, 100, "PC-07"), entry("a2", 3, 2, 1, 1, 9)}));
    const kap::HistoryReading r = kap::readHistory(wd, "12");
    EXPECT_FALSE(r.damaged);
    const std::vector<HistoryEntry> want = {entry("a1", 12, 1, 3, 3, 100, "PC-07"), entry("b1", 12, 1, 2, 1, 50, "PC-08"),
                                            entry("a2", 3, 2, 1, 1, 9)};
    EXPECT_EQ(r.entries, want);
    EXPECT_EQ(fileText("12").rfind(kap::historyHeader(), 0), 0u);
    // gone with the record
    EXPECT_TRUE(kap::deleteHistory(wd, "12"));
    EXPECT_FALSE(fs::exists(kap::historyPath(wd, "12")));
    EXPECT_TRUE(kap::readHistory(wd, "12").entries.empty());
}

// Many programs saving one record at once: every save's entries are in the
// history, none twice (written with the record's save lock held).
TEST_F(HistoryTest, ProgramsSavingAtOnceEachAddTheirEntries) {
    ASSERT_TRUE(kap::writeNewRecord(wd, "12", "はなこ", AppState{}));
    constexpr int kPrograms = 6, kSaves = 5;
    std::vector<pid_t> children;
    for (int p = 0; p < kPrograms; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            AppState st;
            st.PupilNumber = "12";
            kap::loadRecord(wd, "12", st);
            int failed = 0;
            for (int n = 0; n < kSaves; ++n) {
                ++st.statsOfForm(12).Attempts[1];
                st.secondsOfForm(12)[1] += 10;
                const auto entries = kap::historyEntriesOf(st, kap::localTimeNow(), "PC-" + std::to_string(p),
                                                           std::to_string(p) + "-" + std::to_string(n));
                bool added = false;
                if (kap::saveRecordMerging(wd, st, nullptr, [&] { added = kap::appendHistory(wd, "12", entries); }) ==
                        kap::SaveResult::Failed ||
                    !added)
                    ++failed;
                st.SavedSeconds = st.Seconds;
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
    const kap::HistoryReading r = kap::readHistory(wd, "12");
    EXPECT_FALSE(r.damaged);
    ASSERT_EQ(r.entries.size(), size_t(kPrograms * kSaves));
    int questions = 0, seconds = 0;
    for (const HistoryEntry& e : r.entries) questions += e.questions, seconds += e.seconds;
    EXPECT_EQ(questions, kPrograms * kSaves);
    EXPECT_EQ(seconds, kPrograms * kSaves * 10);
}

// The school's own analysis: every record's history in one CSV, oldest
// first, limited to days; texts a spreadsheet would compute made safe;
// a damaged file named.
TEST_F(HistoryTest, TheReportGathersEveryRecordsHistoryByDay) {
    HistoryEntry a = entry("a", 12, 1, 3, 3, 100, "PC-07", "12");
    a.time = "2026-12-14T09:00:00+09:00";
    HistoryEntry b = entry("b", 9, 2, 2, 1, 50, "=cmd", "=1+1");
    b.time = "2026-12-12T15:00:00+09:00";
    HistoryEntry c = entry("c", 3, 1, 1, 1, 20, "PC-08", "05");
    c.time = "2026-12-13T11:00:00+09:00";
    ASSERT_TRUE(kap::appendHistory(wd, "12", {a}));
    ASSERT_TRUE(kap::appendHistory(wd, "=1+1", {b}));
    ASSERT_TRUE(kap::appendHistory(wd, "05", {c}));
    HistoryEntry shownB = b, shownC = c;
    shownB.computer = "'=cmd";
    shownB.record = "'=1+1";
    shownC.record = "'05";
    EXPECT_EQ(kap::historyReport(wd, "", ""),
              kap::historyHeader() + kap::historyLine(shownB) + kap::historyLine(shownC) + kap::historyLine(a));
    EXPECT_EQ(kap::historyReport(wd, "2026-12-13", "2026-12-13"), kap::historyHeader() + kap::historyLine(shownC));
    EXPECT_EQ(kap::historyReport(wd, "2026-12-14", ""), kap::historyHeader() + kap::historyLine(a));
    { std::ofstream(kap::historyPath(wd, "05"), std::ios::app) << "garbage\r\n"; }
    std::vector<fs::path> damaged;
    kap::historyReport(wd, "", "", &damaged);
    EXPECT_EQ(damaged, std::vector<fs::path>{kap::historyPath(wd, "05")});
}
