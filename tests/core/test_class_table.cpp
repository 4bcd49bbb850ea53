#include "core/ClassTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/Workdir.h"

namespace fs = std::filesystem;
using kap::ClassCount;
using kap::ClassTable;
using kap::ClassUnit;
using kap::Workdir;

namespace {

// Stored slots per pair in record order, written out here so the fixtures
// do not come from the code under test.
constexpr int kStoredSlots[16] = {4, 4, 4, 4, 6, 3, 5, 6, 5, 8, 10, 4, 3, 5, 4, 3};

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
