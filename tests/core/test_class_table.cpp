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
    ASSERT_EQ(t.rows.size(), 7u);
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

    // a link, a cut file and an empty file cannot be read whole
    for (size_t i : {2u, 3u, 4u}) {
        EXPECT_FALSE(t.rows[i].readable) << t.rows[i].number;
        EXPECT_TRUE(t.rows[i].name.empty());
    }
    // a record from before the last two units reads whole
    EXPECT_TRUE(t.rows[5].readable);
    EXPECT_EQ(t.rows[5].units[1].attempts, 8);
    EXPECT_EQ(t.rows[6].name, "けん,じ");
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
        "体積：応用１ 問題数,体積：応用１ 正解数,体積：応用１ 正答率,"
        "速さ：時間 問題数,速さ：時間 正解数,速さ：時間 正答率,合計 問題数,合計 正解数,合計 正答率\r\n"
        "1,あおい,10,7,70,4,1,25,3,3,100,17,11,65\r\n"
        "2,taro,0,0,,0,0,,0,0,,0,0,\r\n"
        "7,読めません\r\n"
        "8,読めません\r\n"
        "9,old,0,0,,0,0,,8,6,75,8,6,75\r\n"
        "10,\"けん,じ\",2,1,50,0,0,,0,0,,2,1,50\r\n";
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

} // namespace
