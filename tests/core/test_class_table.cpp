#include "core/ClassTable.h"

#include "../support/Catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/History.h"
#include "core/Workdir.h"

namespace fs = std::filesystem;
using kap::ClassCount;
using kap::ClassTable;
using kap::ClassUnit;
using kap::Workdir;

namespace {

// Stored slots per pair in record order, written out in the tests' own
// catalogue so the fixtures do not come from the code under test: records of
// today's sixteen units.
constexpr const int (&kStoredSlots)[16] = kaptest::kTodayStoredSlots;

// The value of every stored slot: (pair, slot) -> {attempts, corrects}.
using Counts = std::map<std::pair<int, int>, std::pair<int, int>>;

// A record file as the program writes it; name in CP932 bytes. "old" stops
// after the two settings, as records written before pairs 15 and 16.
std::string recordBytes(const std::string& nameCp932, const Counts& counts, bool old = false) {
    std::string out = nameCp932 + "\r\n";
    auto pairs = [&](int first, int last) {
        for (int k = first; k <= last; ++k)
            for (int i = 1; i <= kStoredSlots[k - 1]; ++i) {
                auto it = counts.find({k, i});
                const int a = it == counts.end() ? 0 : it->second.first;
                const int c = it == counts.end() ? 0 : it->second.second;
                out += " " + std::to_string(a) + " \r\n " + std::to_string(c) + " \r\n";
            }
    };
    pairs(1, 14);
    out += " 1 \r\n 3 \r\n";
    if (!old) pairs(15, 16);
    return out;
}

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Two units of the catalogue: volume (pair 1, form 3) with two modes and
// speed (pair 10, form 12) with one.
std::vector<ClassUnit> smallCatalogue() {
    return {{3, "体積", {{1, "単位"}, {3, "応用１"}}}, {12, "速さ", {{2, "時間"}}}};
}

class ClassTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("kap-class-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "syo6a");
        wd_ = Workdir{root_};
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path rec(const std::string& number) const { return root_ / "syo6a" / (number + "6a.txt"); }

    // The fixture class: pupils 1, 2, 10 (Shift_JIS names), a cut record 7,
    // an empty record 8, an old record 9 and things that are not records.
    void writeClass() {
        // "あおい" and "けん,じ" in CP932
        writeBytes(rec("1"), recordBytes("\x82\xa0\x82\xa8\x82\xa2", {{{1, 1}, {10, 7}}, {{1, 3}, {4, 1}}, {{10, 2}, {3, 3}}}));
        writeBytes(rec("10"), recordBytes("\x82\xaf\x82\xf1,\x82\xb6", {{{1, 1}, {2, 1}}}));
        writeBytes(rec("2"), recordBytes("taro", {}));
        writeBytes(rec("7"), recordBytes("cut", {{{1, 1}, {5, 5}}}).substr(0, 40));
        writeBytes(rec("8"), "");
        writeBytes(rec("9"), recordBytes("old", {{{10, 2}, {8, 6}}}, true));
        writeBytes(root_ / "syo6a" / ".kap-123-1.tmp", recordBytes("temp", {}));
        writeBytes(root_ / "syo6a" / ".36a.txt", recordBytes("hidden", {}));
        writeBytes(root_ / "syo6a" / "notes.txt", "not a record");
        writeBytes(root_ / "syo6a" / "6a.txt", "no number");
        fs::create_directories(rec("44"));
    }

    fs::path root_;
    Workdir wd_;
};

TEST(ClassShare, WholePercentRoundedHalfUpNoneWithoutQuestions) {
    const struct {
        int attempts, corrects, share;
    } cases[] = {{0, 0, -1}, {1, 0, 0}, {1, 1, 100}, {3, 2, 67}, {8, 1, 13}, {200, 1, 1}, {200, 199, 100}, {3, 1, 33}};
    for (const auto& c : cases)
        EXPECT_EQ(kap::sharePercent(ClassCount{c.attempts, c.corrects}), c.share) << c.attempts << "/" << c.corrects;
}

TEST(ClassNumbers, DigitsByValueThenOthersByBytes) {
    std::vector<std::string> n{"b", "10", "9", "010", "123", "a", "2"};
    std::sort(n.begin(), n.end(), kap::numberLess);
    EXPECT_EQ(n, (std::vector<std::string>{"2", "9", "010", "10", "123", "a", "b"}));
}

TEST_F(ClassTableTest, ListsRecordsOnlyInNumberOrder) {
    writeClass();
    fs::create_symlink(rec("1"), rec("5"));
    EXPECT_EQ(kap::listRecordNumbers(wd_), (std::vector<std::string>{"1", "2", "5", "7", "8", "9", "10"}));
}

TEST_F(ClassTableTest, MissingFolderIsAnEmptyClass) {
    fs::remove_all(root_ / "syo6a");
    EXPECT_TRUE(kap::readClassTable(wd_, smallCatalogue()).rows.empty());
}

TEST_F(ClassTableTest, ReadsCountsAndMarksDamagedRecords) {
    writeClass();
    fs::create_symlink(rec("1"), rec("5"));
    const ClassTable t = kap::readClassTable(wd_, smallCatalogue());
    ASSERT_EQ(t.rows.size(), 8u);
    const auto& r1 = t.rows[0];
    EXPECT_EQ(r1.number, "1");
    EXPECT_EQ(r1.name, "あおい");
    ASSERT_TRUE(r1.readable);
    EXPECT_EQ(r1.modes[0][0].attempts, 10);
    EXPECT_EQ(r1.modes[0][0].corrects, 7);
    EXPECT_EQ(r1.modes[0][1].attempts, 4);
    EXPECT_EQ(r1.modes[1][0].attempts, 3);
    EXPECT_EQ(r1.units[0].attempts, 14);
    EXPECT_EQ(r1.units[0].corrects, 8);
    EXPECT_EQ(r1.total.attempts, 17);
    EXPECT_EQ(r1.total.corrects, 11);

    // a link, a cut file, an empty file and a folder under a record's name
    // cannot be read whole
    for (size_t i : {2u, 3u, 4u, 7u}) {
        EXPECT_FALSE(t.rows[i].readable) << t.rows[i].number;
        EXPECT_TRUE(t.rows[i].name.empty());
    }
    EXPECT_EQ(t.rows[7].number, "44");
    // a record from before the last two units reads whole
    EXPECT_TRUE(t.rows[5].readable);
    EXPECT_EQ(t.rows[5].units[1].attempts, 8);
    EXPECT_EQ(t.rows[6].name, "けん,じ");
}

// Counts the program could never have counted are damage, as a cut file is:
// the view shows 読めません instead of "1000%" or a real-looking "0%".
TEST_F(ClassTableTest, ImpossibleCountsAreDamage) {
    const struct {
        const char* what;
        std::string bytes;
        bool readable;
    } cases[] = {
        {"more first-try rights than questions", recordBytes("a", {{{1, 1}, {3, 30}}}), false},
        {"rights without questions", recordBytes("b", {{{16, 3}, {0, 1}}}), false},
        {"a negative count of questions", recordBytes("c", {{{1, 2}, {-4, 0}}}), false},
        {"a negative count of rights", recordBytes("d", {{{10, 2}, {5, -1}}}), false},
        {"in a mode the view does not show", recordBytes("e", {{{2, 4}, {1, 2}}}), false},
        {"in the last unit, after the settings", recordBytes("f", {{{16, 1}, {2, 3}}}), false},
        {"as many rights as questions", recordBytes("g", {{{1, 1}, {30, 30}}, {{16, 3}, {32767, 32767}}}), true},
        {"an old record (no last units)", recordBytes("h", {{{1, 1}, {3, 2}}}, true), true},
        {"commas between the values", "i\r\n" + std::string(" 3 , 2 ,") + recordBytes("", {}).substr(12), true},
    };
    for (const auto& c : cases) {
        writeBytes(rec("1"), c.bytes);
        const ClassTable t = kap::readClassTable(wd_, smallCatalogue());
        ASSERT_EQ(t.rows.size(), 1u) << c.what;
        EXPECT_EQ(t.rows[0].readable, c.readable) << c.what;
        EXPECT_EQ(kap::countsArePossible(c.bytes), c.readable) << c.what;
        if (!c.readable) {
            const std::string csv = kap::classCsv(t);
            EXPECT_EQ(csv.substr(csv.find("\r\n") + 2), "1,読めません\r\n") << c.what;
        }
    }
}

// A name under syo6a that ends like a record but whose number cannot be
// decoded is a row of its own, not left out.
TEST_F(ClassTableTest, UndecodableNamesAreRowsOfTheirOwn) {
    writeBytes(rec("1"), recordBytes("a", {}));
    writeBytes(root_ / "syo6a" / "\x82\xa0\xff" "6a.txt", recordBytes("cp932 name", {}));
    writeBytes(root_ / "syo6a" / "a\x01" "b6a.txt", recordBytes("control", {}));
    fs::create_directories(root_ / "syo6a" / "\xfe" "6a.txt");
    const ClassTable t = kap::readClassTable(wd_, smallCatalogue());
    std::vector<std::pair<std::string, bool>> rows;
    for (const auto& r : t.rows) rows.emplace_back(r.number, r.readable);
    EXPECT_EQ(rows, (std::vector<std::pair<std::string, bool>>{
                        {"1", true}, {"a\uFFFDb", false}, {"\uFFFD", false}, {"\uFFFD\uFFFD\uFFFD", false}}));
    const std::string csv = kap::classCsv(t);
    EXPECT_NE(csv.find("\r\na\uFFFDb,読めません\r\n"), std::string::npos);
    EXPECT_EQ(csv.find('\xff'), std::string::npos);
}

TEST_F(ClassTableTest, ReadingChangesNothingInTheFolder) {
    writeClass();
    ::chmod(rec("2").c_str(), 0444);
    std::map<fs::path, std::pair<std::string, fs::file_time_type>> before;
    auto snapshot = [&] {
        std::map<fs::path, std::pair<std::string, fs::file_time_type>> s;
        for (const auto& e : fs::recursive_directory_iterator(root_))
            s[e.path()] = {e.is_regular_file() ? readBytes(e.path()) : "", fs::last_write_time(e.path())};
        return s;
    };
    before = snapshot();
    kap::readClassTable(wd_, smallCatalogue());
    EXPECT_EQ(snapshot(), before); // no lock, no temporary, no rewrite
}

TEST_F(ClassTableTest, CsvBytes) {
    writeClass();
    const std::string csv = kap::classCsv(kap::readClassTable(wd_, smallCatalogue()));
    const std::string expected =
        "\xEF\xBB\xBF"
        "番号,名前,体積：単位 問題数,体積：単位 正解数,体積：単位 正答率,"
        "体積：応用１ 問題数,体積：応用１ 正解数,体積：応用１ 正答率,体積 問題数,体積 正解数,体積 正答率,"
        "速さ：時間 問題数,速さ：時間 正解数,速さ：時間 正答率,速さ 問題数,速さ 正解数,速さ 正答率,"
        "合計 問題数,合計 正解数,合計 正答率\r\n"
        "1,あおい,10,7,70,4,1,25,14,8,57,3,3,100,3,3,100,17,11,65\r\n"
        "2,taro,0,0,,0,0,,0,0,,0,0,,0,0,,0,0,\r\n"
        "7,読めません\r\n"
        "8,読めません\r\n"
        "9,old,0,0,,0,0,,0,0,,8,6,75,8,6,75,8,6,75\r\n"
        "10,\"けん,じ\",2,1,50,0,0,,2,1,50,0,0,,0,0,,2,1,50\r\n"
        "44,読めません\r\n";
    EXPECT_EQ(csv, expected);
}

TEST(ClassCsv, QuotesQuotesAndLineBreaks) {
    ClassTable t;
    kap::ClassRow r;
    r.number = "x";
    r.name = "a\"b";
    r.total = {0, 0};
    t.rows.push_back(r);
    EXPECT_EQ(kap::classCsv(t), "\xEF\xBB\xBF番号,名前,合計 問題数,合計 正解数,合計 正答率\r\nx,\"a\"\"b\",0,0,\r\n");
}

// What a spreadsheet program would compute or convert is written so that it
// shows the text as it is: an apostrophe in front, then the usual quoting.
TEST(ClassCsv, FormulaLookingCellsAndNumbersStayText) {
    const struct {
        std::string number, name, row;
    } cases[] = {
        {"1", "=1+1", "1,'=1+1"},
        {"2", "=HYPERLINK(\"http://x\",\"y\")", "2,\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"3", "+81", "3,'+81"},
        {"4", "-2", "4,'-2"},
        {"5", "@SUM(A1)", "5,'@SUM(A1)"},
        {"6", "\tx", "6,'\tx"},
        {"7", "\rx", "7,\"'\rx\""},
        {"8", "a=1", "8,a=1"},
        {"9", "ｶﾅ,\"名\"", "9,\"ｶﾅ,\"\"名\"\"\""},
        {"=1+1", "x", "'=1+1,x"},
        {"05", "x", "'05,x"},
        {"007", "x", "'007,x"},
        {"1-2", "x", "'1-2,x"},
        {"3/4", "x", "'3/4,x"},
        {"1e5", "x", "'1e5,x"},
        {"12:30", "x", "'12:30,x"},
        {"1.50", "x", "'1.50,x"},
        {"12", "x", "12,x"},
        {"0", "x", "0,x"},
        {"1234567890123456", "x", "'1234567890123456,x"},
        {"a05", "x", "a05,x"},
        {"５", "x", "５,x"},
    };
    for (const auto& c : cases) {
        ClassTable t;
        kap::ClassRow r;
        r.number = c.number;
        r.name = c.name;
        t.rows.push_back(r);
        const std::string csv = kap::classCsv(t);
        const std::string row = csv.substr(csv.find("\r\n") + 2);
        EXPECT_EQ(row, c.row + ",0,0,\r\n") << c.number << " " << c.name;
    }
}

} // namespace

// ---- The class over a period, from the learning history ----

namespace {

// A history file as the program writes it, lines given as
// "time,computer,record,form,mode,questions,first_try_right,seconds,save".
void writeHistory(const fs::path& root, const std::string& number, const std::vector<std::string>& lines) {
    fs::create_directories(root / "history");
    std::string bytes = "\xEF\xBB\xBFtime,computer,record,form,mode,questions,first_try_right,seconds,save\r\n";
    for (const std::string& l : lines) bytes += l + "\r\n";
    writeBytes(root / "history" / (number + "6a.csv"), bytes);
}

} // namespace

// Pupil 1 learned on two computers on one day, and once the week before;
// the period's counts, minutes and last day come from the history.
TEST_F(ClassTableTest, PeriodCountsComeFromTheHistoryOfEveryComputer) {
    writeClass();
    writeHistory(root_, "1", {
        "2026-12-01T09:00:00+09:00,PC-01,1,3,1,4,1,200,s1",     // volume 単位, a week earlier
        "2026-12-08T10:00:00+09:00,PC-07,1,3,1,6,6,300,s2",     // volume 単位
        "2026-12-08T10:00:00+09:00,PC-07,1,3,3,4,1,130,s2",     // volume 応用１
        "2026-12-08T15:30:00+09:00,PC-12,1,12,2,3,3,90,s3",     // speed 時間, another computer
        "2026-12-08T15:30:00+09:00,PC-12,1,4,5,2,0,60,s3",      // nets level 2: not a column
    });
    writeHistory(root_, "10", {"2026-12-09T11:00:00+09:00,PC-03,10,3,1,2,1,45,s4"});
    const struct {
        const char* since;
        const char* until;
        int volume1[2], volume3[2], speed[2], total[2];
        int minutes1, minutes10;
    } cases[] = {
        // the week of the 7th: both computers of the 8th, nothing of the 1st
        {"2026-12-07", "2026-12-13", {6, 6}, {4, 1}, {3, 3}, {13, 10}, 10, 1},
        // the 8th alone: the same for pupil 1, nothing for pupil 10
        {"2026-12-08", "2026-12-08", {6, 6}, {4, 1}, {3, 3}, {13, 10}, 10, 0},
        // from the 1st: all of pupil 1's history
        {"2026-12-01", "", {10, 7}, {4, 1}, {3, 3}, {17, 11}, 13, 1},
        // a period without learning
        {"2026-11-01", "2026-11-30", {0, 0}, {0, 0}, {0, 0}, {0, 0}, 0, 0},
        // 全期間: the records' own counts, the history's minutes
        {"", "", {10, 7}, {4, 1}, {3, 3}, {17, 11}, 13, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.since) + ".." + c.until);
        const ClassTable t = kap::readClassTableFor(wd_, smallCatalogue(), c.since, c.until);
        ASSERT_EQ(t.rows.size(), 7u);
        const kap::ClassRow& one = t.rows[0];
        ASSERT_EQ(one.number, "1");
        EXPECT_EQ(one.modes[0][0].attempts, c.volume1[0]);
        EXPECT_EQ(one.modes[0][0].corrects, c.volume1[1]);
        EXPECT_EQ(one.modes[0][1].attempts, c.volume3[0]);
        EXPECT_EQ(one.modes[0][1].corrects, c.volume3[1]);
        EXPECT_EQ(one.modes[1][0].attempts, c.speed[0]);
        EXPECT_EQ(one.modes[1][0].corrects, c.speed[1]);
        EXPECT_EQ(one.total.attempts, c.total[0]);
        EXPECT_EQ(one.total.corrects, c.total[1]);
        EXPECT_EQ(kap::minutesOf(one.seconds), c.minutes1);
        EXPECT_EQ(one.lastDay, "2026-12-08"); // whatever the period
        EXPECT_EQ(t.rows[5].number, "10");
        EXPECT_EQ(kap::minutesOf(t.rows[5].seconds), c.minutes10);
        EXPECT_EQ(t.rows[5].lastDay, "2026-12-09");
        EXPECT_EQ(t.rows[1].lastDay, ""); // pupil 2: no history
        EXPECT_EQ(t.historyStart, "2026-12-01");
        EXPECT_FALSE(t.rows[3].readable); // the cut record 7 stays damage
    }
}

// A class whose history started with its records: the period from the
// first day and 全期間 show the same counts.
TEST_F(ClassTableTest, APeriodFromTheStartAgreesWithTheRecords) {
    writeBytes(rec("3"), recordBytes("kumi", {{{1, 1}, {5, 4}}, {{1, 3}, {2, 0}}, {{10, 2}, {7, 5}}}));
    writeBytes(rec("4"), recordBytes("sora", {{{10, 2}, {1, 1}}}));
    writeHistory(root_, "3", {"2026-12-07T09:00:00+09:00,PC-01,3,3,1,3,3,100,a",
                              "2026-12-09T09:00:00+09:00,PC-02,3,3,1,2,1,100,b",
                              "2026-12-09T09:00:00+09:00,PC-02,3,3,3,2,0,100,b",
                              "2026-12-10T09:00:00+09:00,PC-02,3,12,2,7,5,100,c"});
    writeHistory(root_, "4", {"2026-12-11T09:00:00+09:00,PC-09,4,12,2,1,1,20,d"});
    const ClassTable all = kap::readClassTableFor(wd_, smallCatalogue(), "", "");
    const ClassTable week = kap::readClassTableFor(wd_, smallCatalogue(), "2026-12-07", "2026-12-13");
    EXPECT_EQ(kap::classCsv(all), kap::classCsv(week));
    EXPECT_EQ(kap::classCsv(all),
              "\xEF\xBB\xBF番号,名前,体積：単位 問題数,体積：単位 正解数,体積：単位 正答率,"
              "体積：応用１ 問題数,体積：応用１ 正解数,体積：応用１ 正答率,体積 問題数,体積 正解数,体積 正答率,"
              "速さ：時間 問題数,速さ：時間 正解数,速さ：時間 正答率,速さ 問題数,速さ 正解数,速さ 正答率,"
              "合計 問題数,合計 正解数,合計 正答率,学習時間（分）,最後に学習した日\r\n"
              "3,kumi,5,4,80,2,0,0,7,4,57,7,5,71,7,5,71,14,9,64,7,2026-12-10\r\n"
              "4,sora,0,0,,0,0,,0,0,,1,1,100,1,1,100,1,1,100,0,2026-12-11\r\n");
}

// The つまずき list: the unit-modes with the lowest share of the class's
// questions together, each with the pupils below it, lowest first; record
// 123 and damaged records take no part.
TEST_F(ClassTableTest, StrugglesNameTheWeakestModesAndTheirPupils) {
    writeBytes(rec("1"), recordBytes("a", {{{1, 1}, {10, 9}}, {{1, 3}, {10, 2}}, {{10, 2}, {10, 6}}}));
    writeBytes(rec("2"), recordBytes("b", {{{1, 1}, {10, 8}}, {{1, 3}, {10, 6}}, {{10, 2}, {4, 1}}}));
    writeBytes(rec("3"), recordBytes("c", {{{1, 3}, {4, 0}}, {{10, 2}, {6, 5}}}));
    writeBytes(rec("123"), recordBytes("*", {{{1, 1}, {50, 0}}}));
    writeBytes(rec("7"), "cut");
    const ClassTable t = kap::readClassTable(wd_, smallCatalogue());
    const std::vector<kap::ClassStruggle> s = kap::classStruggles(t, 5);
    // 応用１ 8/24 = 33 %, 時間 12/20 = 60 %, 単位 17/20 = 85 %
    ASSERT_EQ(s.size(), 3u);
    const struct {
        int unit, mode, attempts, corrects;
        std::vector<std::string> pupils;
    } expected[] = {{0, 1, 24, 8, {"3", "1"}}, {1, 0, 20, 12, {"2"}}, {0, 0, 20, 17, {"2"}}};
    for (size_t i = 0; i < s.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s[i].unit, expected[i].unit);
        EXPECT_EQ(s[i].mode, expected[i].mode);
        EXPECT_EQ(s[i].all.attempts, expected[i].attempts);
        EXPECT_EQ(s[i].all.corrects, expected[i].corrects);
        std::vector<std::string> pupils;
        for (size_t r : s[i].pupils) pupils.push_back(t.rows[r].number);
        EXPECT_EQ(pupils, expected[i].pupils);
    }
    EXPECT_EQ(kap::classStruggles(t, 1).size(), 1u);
}

TEST(ClassWeeks, MondayOfADay) {
    const struct {
        const char* day;
        const char* monday;
    } cases[] = {{"2026-12-13", "2026-12-07"}, {"2026-12-14", "2026-12-14"}, {"2026-12-07", "2026-12-07"},
                 {"2027-01-01", "2026-12-28"}, {"2024-03-01", "2024-02-26"}, {"2000-03-05", "2000-02-28"},
                 {"1970-01-01", "1969-12-29"}, {"2026-04-05", "2026-03-30"}, {"bad", "bad"}};
    for (const auto& c : cases) EXPECT_EQ(kap::mondayOf(c.day), c.monday) << c.day;
}

// The pupil's page: the weeks of the period per unit, and the nets unit's
// levels 2 and 3 (modes 5 and 6), which only the history keeps.
TEST_F(ClassTableTest, WeeksAndTheModesOnlyTheHistoryKeeps) {
    writeBytes(rec("1"), recordBytes("a", {{{2, 1}, {3, 2}}})); // nets (pair 2) mode 1
    writeHistory(root_, "1", {
        "2026-11-30T09:00:00+09:00,PC-01,1,3,1,4,1,100,a",  // week of 11-30
        "2026-12-04T09:00:00+09:00,PC-01,1,3,3,2,2,100,b",  // same week
        "2026-12-08T09:00:00+09:00,PC-02,1,4,5,5,3,100,c",  // nets level 2, week of 12-07
        "2026-12-09T09:00:00+09:00,PC-03,1,4,6,2,0,100,d",  // nets level 3
        "2026-12-09T09:00:00+09:00,PC-03,1,4,1,3,2,100,d",  // nets mode 1 (the record's)
        "2026-12-10T09:00:00+09:00,PC-03,1,12,2,1,1,100,e", // speed
    });
    std::vector<ClassUnit> units = smallCatalogue();
    units.push_back({4, "展開図", {{1, "立方体"}}, {{5, "レベル２"}, {6, "レベル３"}}});
    const struct {
        const char* since;
        const char* until;
        std::vector<std::string> mondays;
        std::vector<std::vector<int>> questions; // [week][unit]
        int level2[2], level3[2];
    } cases[] = {
        {"", "", {"2026-11-30", "2026-12-07"}, {{6, 0, 0}, {0, 1, 10}}, {5, 3}, {2, 0}},
        {"2026-12-07", "2026-12-13", {"2026-12-07"}, {{0, 1, 10}}, {5, 3}, {2, 0}},
        {"2026-12-09", "2026-12-13", {"2026-12-07"}, {{0, 1, 5}}, {0, 0}, {2, 0}},
        {"2026-11-01", "2026-12-06", {"2026-11-30"}, {{6, 0, 0}}, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.since) + ".." + c.until);
        const ClassTable t = kap::readClassTableFor(wd_, units, c.since, c.until);
        ASSERT_EQ(t.rows.size(), 1u);
        const kap::ClassRow& r = t.rows[0];
        std::vector<std::string> mondays;
        std::vector<std::vector<int>> questions;
        for (const auto& w : r.weeks) {
            mondays.push_back(w.monday);
            questions.emplace_back();
            for (const ClassCount& u : w.units) questions.back().push_back(u.attempts);
        }
        EXPECT_EQ(mondays, c.mondays);
        EXPECT_EQ(questions, c.questions);
        ASSERT_EQ(r.historyModes.size(), 3u);
        ASSERT_EQ(r.historyModes[2].size(), 2u);
        EXPECT_EQ(r.historyModes[2][0].attempts, c.level2[0]);
        EXPECT_EQ(r.historyModes[2][0].corrects, c.level2[1]);
        EXPECT_EQ(r.historyModes[2][1].attempts, c.level3[0]);
        EXPECT_EQ(r.historyModes[2][1].corrects, c.level3[1]);
        // the levels stay out of the table's own counts
        EXPECT_EQ(r.units[2].attempts, c.since[0] ? (std::string(c.since) <= "2026-12-09" && std::string(c.until) >= "2026-12-09" ? 3 : 0) : 3);
    }
}

// The table reads a history line as the history itself does: a quoted
// computer name counts, a line that does not read is passed over, and so is
// a line cut by a write that did not end.
TEST_F(ClassTableTest, HistoryLinesReadAsTheHistoryReadsThem) {
    writeBytes(rec("1"), recordBytes("a", {}));
    const std::vector<std::string> lines = {
        "2026-12-08T09:00:00+09:00,\"PC,\"\"7\"\"\",1,3,1,2,1,60,a",  // quoted: counts
        "2026-12-08T09:00:00+09:00,PC-1,1,3,1,4,4,60,b",              // counts
        "2026-12-08T09:00:00+09:00,PC-1,1,3,1,4,4,60",                // eight fields
        "2026-12-08T09:00:00+09:00,PC-1,1,3,1,4,4,60,c,d",            // ten fields
        "2026-12-08T09:00:00+09:00,PC-1,1,3,1,4,5,60,e",              // more right than asked
        "2026-12-08T09:00:00+09:00,PC-1,1,13,1,4,4,60,f",             // no such unit
        "2026-12-08 09:00:00+09:00,PC-1,1,3,1,4,4,60,g",              // not a time
        "2026-12-08T09:00:00+09:00,PC-1,1,3,1,-4,0,60,h",             // a sign
        "2026-12-08T09:00:00+09:00,\"PC-1,1,3,1,4,4,60,i",            // a quote left open
    };
    std::string bytes = "\xEF\xBB\xBFtime,computer,record,form,mode,questions,first_try_right,seconds,save\r\n";
    for (const std::string& l : lines) bytes += l + "\r\n";
    bytes += "2026-12-08T09:00:00+09:00,PC-1,1,3,1,9,9,60,z"; // cut
    fs::create_directories(root_ / "history");
    writeBytes(root_ / "history" / "16a.csv", bytes);
    // the history's own reading, as the reference
    ClassCount expected;
    int seconds = 0;
    for (const kap::HistoryEntry& e : kap::parseHistory(bytes).entries) {
        expected += ClassCount{e.questions, e.firstTry};
        seconds += e.seconds;
    }
    EXPECT_EQ(expected.attempts, 6);
    EXPECT_EQ(expected.corrects, 5);
    const ClassTable t = kap::readClassTableFor(wd_, smallCatalogue(), "2026-12-01", "2026-12-31");
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0].modes[0][0].attempts, expected.attempts);
    EXPECT_EQ(t.rows[0].modes[0][0].corrects, expected.corrects);
    EXPECT_EQ(t.rows[0].seconds, seconds);
}
