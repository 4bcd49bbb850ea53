/*
 * Tests the record store, where each record is a file named by its number plus "6a.txt" in the
 * syo6a folder. A record holds a CP932 name line, then one value per line in print form ending in
 * CR LF, in the order valuesInFileOrder lists them. writeNewRecord and saveRecord write whole
 * records and refuse numbers and names that cannot be stored; loadRecord replaces state values in
 * file order up to the first damaged one. Lookups, deletes, the built-in record 123 and the layout
 * setting in pas6a are covered too, along with failed saves, kept permissions, links and random or
 * mutated files.
 */
#include "core/RecordFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "../support/Catalogue.h"
#include "support/WorkFolder.h"
#include "core/AppState.h"
#include "core/Workdir.h"

namespace fs = std::filesystem;
using kap::AppState;
using kap::Workdir;

namespace {

using kaptest::valuesInFileOrder;
// Values after the name's line in a record of this build (158 today).
const size_t kValues = size_t(kaptest::recordLines() - 1);

using kaptest::readBytes;
using kaptest::writeBytes;
const auto splitCrLf = kaptest::crlfLines;

// Print form: a non-negative value gets a space on each side, while a negative one has its sign in
// place of the leading space: 7 gives " 7 " and -5 gives "-5 ".
std::string spaced(long v) { return (v < 0 ? "" : " ") + std::to_string(v) + " "; }

// Works on a copy because valuesInFileOrder hands out non-const pointers into the state it is
// given.
std::vector<int16_t> fileOrderValues(const AppState& st) {
    AppState copy = st;
    std::vector<int16_t> v;
    for (int16_t* p : valuesInFileOrder(copy)) v.push_back(*p);
    return v;
}

// Every counter different, settings in range.
AppState distinctState() {
    AppState st;
    for (int k = 0; k < kap::kUnitCount; ++k)
        for (int i = 1; i <= st.Stats[k].slots(); ++i) {
            // Unit 1 slot 1 gets 101 and 151 and unit 14 slot 5 gets 1405 and 1455, so a value
            // read into the wrong place shows; slot 0 is never set.
            st.Stats[k].Attempts[i] = int16_t((k + 1) * 100 + i);
            st.Stats[k].Corrects[i] = int16_t((k + 1) * 100 + 50 + i);
        }
    st.QuestionCountOption = 2;
    st.ColourScheme = 7;
    return st;
}

// A state whose every stored value is the same marker, to see which values a
// read replaced.
AppState markedState(int16_t counter = 4444) {
    AppState st;
    for (auto& u : st.Stats)
        for (int i = 1; i <= u.slots(); ++i) u.Attempts[i] = u.Corrects[i] = counter;
    st.QuestionCountOption = 1;
    st.ColourScheme = 5;
    st.PupilName = "before";
    return st;
}

// Compares name, number, both settings, the two mode fields and every counter vector whole, slot 0
// included.
bool sameState(const AppState& a, const AppState& b) {
    if (a.PupilName != b.PupilName || a.PupilNumber != b.PupilNumber) return false;
    if (a.QuestionCountOption != b.QuestionCountOption || a.ColourScheme != b.ColourScheme)
        return false;
    if (a.ResolutionMode != b.ResolutionMode || a.RecordMode != b.RecordMode) return false;
    for (int k = 0; k < kap::kUnitCount; ++k)
        if (a.Stats[k].Attempts != b.Stats[k].Attempts ||
            a.Stats[k].Corrects != b.Stats[k].Corrects)
            return false;
    return true;
}

// The record text of a state built line by line, values given as texts so a
// case can damage any of them.
std::string recordText(const std::string& nameLine, const std::vector<std::string>& values,
                       const std::string& eol = "\r\n") {
    // The name line comes first, and every value, the last included, ends in eol.
    std::string s = nameLine + eol;
    for (const auto& v : values) s += v + eol;
    return s;
}

std::vector<std::string> spacedValues(const AppState& st) {
    std::vector<std::string> out;
    for (int16_t v : fileOrderValues(st)) out.push_back(spaced(v));
    return out;
}

// Files below a folder with their contents.
std::map<std::string, std::string> snapshot(const fs::path& root) {
    // Maps each path below root, relative and with forward slashes, to its bytes, or to "<dir>"
    // for anything else; equal snapshots mean nothing under root was created, changed or removed.
    std::map<std::string, std::string> m;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        std::string key = fs::relative(e.path(), root).generic_string();
        m[key] = e.is_regular_file() ? readBytes(e.path()) : std::string("<dir>");
    }
    return m;
}

// Root passes permission checks, so tests that rely on read-only files or folders skip under it.
bool runningAsRoot() { return ::geteuid() == 0; }

class RecordTest : public kaptest::WorkFolderTest {
protected:
    // Sorted so lists compare in a fixed order; any entry left beside the records would show up
    // here.
    std::vector<std::string> syo6aEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(wd.syo6a()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// ---------------------------------------------------------------------------
// Writing

using RecordWriteTest = RecordTest;

TEST_F(RecordWriteTest, KnownStateWritesExactBytes) {
    AppState st = distinctState();
    // Each slot writes Attempts then Corrects, so it takes two lines.
    ASSERT_TRUE(kap::writeNewRecord(wd, "12", "山田太郎", st));

    std::string expected = "\x8E\x52\x93\x63\x91\xBE\x98\x59\r\n"; // 山田太郎 in CP932
    // The first fourteen units use the stored slot counts of kTodayStoredSlots, which can be fewer
    // than the slots memory keeps.
    for (int k = 0; k < 14; ++k)
        for (int i = 1; i <= kaptest::kTodayStoredSlots[k]; ++i) {
            expected += " " + std::to_string((k + 1) * 100 + i) + " \r\n";
            expected += " " + std::to_string((k + 1) * 100 + 50 + i) + " \r\n";
        }
    // The two settings follow unit 14 and come before the units stored after them.
    expected += " 2 \r\n 7 \r\n";
    // and the pairs of any unit added since, at the end
    for (int k = 14; k < kap::kUnitCount; ++k)
        for (int i = 1; i <= kaptest::storedSlots(k); ++i) {
            expected += " " + std::to_string((k + 1) * 100 + i) + " \r\n";
            expected += " " + std::to_string((k + 1) * 100 + 50 + i) + " \r\n";
        }

    const std::string bytes = readBytes(rec("126a.txt"));
    EXPECT_EQ(bytes, expected);

    std::vector<std::string> lines = splitCrLf(bytes);
    ASSERT_EQ(lines.size(), size_t(kaptest::recordLines()));
    // Exactly one CR and one LF per line; a lone CR or LF inside a line would change these counts.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), kaptest::recordLines());
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), kaptest::recordLines());
    // The last line ends in CR LF too.
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    EXPECT_EQ(lines[1], " 101 ");        // pair 1, Attempts(1)
    EXPECT_EQ(lines[2], " 151 ");        // pair 1, Corrects(1)
    EXPECT_EQ(lines[142], " 1455 ");     // pair 14, Corrects(5)
    EXPECT_EQ(lines[143], " 2 ");        // line 144: QuestionCountOption
    EXPECT_EQ(lines[144], " 7 ");        // line 145: ColourScheme
    EXPECT_EQ(lines[145], " 1501 ");     // pair 15, Attempts(1)
    EXPECT_EQ(lines[158], " 1653 ");     // pair 16, Corrects(3)
}

TEST_F(RecordWriteTest, Form4SlotsFiveAndSixAreNotStored) {
    AppState st = distinctState();
    ASSERT_TRUE(kap::writeNewRecord(wd, "7", "Ken", st));
    std::vector<std::string> lines = splitCrLf(readBytes(rec("76a.txt")));
    // Pair 2 takes lines 10..17 (four slots), pair 3 starts on line 18.
    EXPECT_EQ(lines[16], " 254 ");
    EXPECT_EQ(lines[17], " 301 ");

    // A marked state shows which values the read replaced.
    AppState back = markedState();
    kap::loadRecord(wd, "7", back);
    EXPECT_EQ(back.Stats[1].Attempts[4], 204);
    EXPECT_EQ(back.Stats[1].Attempts[5], 4444); // not in the file: memory value stays
    EXPECT_EQ(back.Stats[1].Corrects[6], 4444);
}

TEST_F(RecordWriteTest, NewRecordIsAllZeroInPrintForm) {
    AppState fresh;
    ASSERT_TRUE(kap::writeNewRecord(wd, "5", "Hana", fresh));
    std::string expected = "Hana\r\n";
    // A fresh state has every counter and both settings at 0, all written as " 0 ".
    for (size_t i = 0; i < kValues; ++i) expected += " 0 \r\n";
    EXPECT_EQ(readBytes(rec("56a.txt")), expected);
}

TEST_F(RecordWriteTest, SaverecordUsesPupilNumberAndName) {
    AppState st = distinctState();
    st.PupilNumber = "31";
    st.PupilName = "鈴木";
    // saveRecord takes number and name from the state, so "31" gives 316a.txt.
    ASSERT_TRUE(kap::saveRecord(wd, st));
    const std::string bytes = readBytes(rec("316a.txt"));
    // Four CP932 bytes for the two characters, then CR LF.
    EXPECT_EQ(bytes.substr(0, 6), "\x97\xE9\x96\xD8\r\n"); // 鈴木
    EXPECT_EQ(splitCrLf(bytes).size(), size_t(kaptest::recordLines()));
}

TEST_F(RecordWriteTest, LargestCountsRoundTrip) {
    AppState st;
    for (auto& u : st.Stats)
        for (int i = 1; i <= u.slots(); ++i) u.Attempts[i] = u.Corrects[i] = 32767;
    st.QuestionCountOption = 1;
    st.ColourScheme = 8;
    ASSERT_TRUE(kap::writeNewRecord(wd, "9", "Max", st));
    std::vector<std::string> lines = splitCrLf(readBytes(rec("96a.txt")));
    // 32767, the largest int16, still keeps its leading space.
    EXPECT_EQ(lines[1], " 32767 ");

    AppState back;
    kap::loadRecord(wd, "9", back);
    // the counters kept but not stored (the nets unit's 5 and 6) read nothing
    for (int k = 0; k < kap::kUnitCount; ++k)
        for (int i = kaptest::storedSlots(k) + 1; i <= back.Stats[size_t(k)].slots(); ++i)
            back.Stats[size_t(k)].Attempts[size_t(i)] = back.Stats[size_t(k)].Corrects[size_t(i)] = 32767;
    back.PupilName = "Max";
    st.PupilName = "Max";
    EXPECT_TRUE(sameState(back, st));

    // ... and writes back unchanged.
    const std::string first = readBytes(rec("96a.txt"));
    back.PupilNumber = "9";
    // Writing back what was read reproduces the bytes, so reader and writer agree on every value.
    ASSERT_TRUE(kap::saveRecord(wd, back));
    EXPECT_EQ(readBytes(rec("96a.txt")), first);
}

TEST_F(RecordWriteTest, RefusesNamesThatCannotBeStored) {
    struct Case {
        const char* label;
        std::string name;
        bool storable;
    };
    // Control characters, an empty name, text outside CP932 and bytes that are not UTF-8 are
    // refused; a comma is allowed because the name is the whole first line.
    const std::vector<Case> cases = {
        {"empty", "", false},
        {"line feed", "Ta\nro", false},
        {"carriage return", "Ta\rro", false},
        {"tab", "Ta\tro", false},
        {"NUL", std::string("Ta\0ro", 5), false},
        {"DEL", "Ta\x7Fro", false},
        {"outside CP932", "Taro😀", false},
        {"not UTF-8", "Ta\xFFro", false},
        {"comma", "Taro,5", true},
        {"Japanese with ideographic space", "山田　花子", true},
        {"half-width katakana", "ﾀﾛｳ", true},
    };
    AppState st;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // isStorableName and writeNewRecord must agree, and a refused name leaves no file.
        EXPECT_EQ(kap::isStorableName(c.name), c.storable);
        EXPECT_EQ(kap::writeNewRecord(wd, "40", c.name, st), c.storable);
        EXPECT_EQ(fs::exists(rec("406a.txt")), c.storable);
        // Removed so the next case starts without record 40.
        fs::remove(rec("406a.txt"));
    }
}

// ---------------------------------------------------------------------------
// Reading

using RecordReadTest = RecordTest;

TEST_F(RecordReadTest, RoundTripRestoresEveryStoredValue) {
    AppState st = distinctState();
    ASSERT_TRUE(kap::writeNewRecord(wd, "12", "山田太郎", st));
    AppState back = markedState();
    kap::loadRecord(wd, "12", back);
    EXPECT_EQ(back.PupilName, "山田太郎");
    // Every value after the name line comes back in file order.
    EXPECT_EQ(fileOrderValues(back), fileOrderValues(st));
}

TEST_F(RecordReadTest, NameWithCommaIsTheWholeLineAndDoesNotShiftCounters) {
    AppState st = distinctState();
    // The name line is taken whole: a comma in it is not a separator, though a comma between
    // values is (see the damage cases).
    for (const std::string name : {"Taro,5", "Taro,Ken", ",", "a, b ,c"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(kap::writeNewRecord(wd, "3", name, st));
        EXPECT_EQ(kap::readRecordName(wd, "3"), name);
        AppState back = markedState();
        kap::loadRecord(wd, "3", back);
        EXPECT_EQ(back.PupilName, name);
        EXPECT_EQ(fileOrderValues(back), fileOrderValues(st));
    }
}

TEST_F(RecordReadTest, FileCutAfterLine145KeepsPairs15And16) {
    AppState st = distinctState();
    std::vector<std::string> values = spacedValues(st);
    values.resize(144);
    writeBytes(rec("86a.txt"), recordText("Old", values));

    AppState back = markedState(0); // as at the start of a run
    back.Stats[14].Attempts[2] = 9; // something already counted this run
    kap::loadRecord(wd, "8", back);
    std::vector<int16_t> got = fileOrderValues(back);
    std::vector<int16_t> want = fileOrderValues(st);
    EXPECT_TRUE(std::equal(want.begin(), want.begin() + 144, got.begin()));
    EXPECT_EQ(back.QuestionCountOption, 2);
    EXPECT_EQ(back.ColourScheme, 7);
    // Units 15 and 16 are not in the file, so they keep what memory held: 0, and the 9 counted
    // this run.
    EXPECT_EQ(back.Stats[14].Attempts[1], 0);
    EXPECT_EQ(back.Stats[14].Attempts[2], 9);
    EXPECT_EQ(back.Stats[15].Corrects[3], 0);
}

TEST_F(RecordReadTest, MissingOrInvalidRecordLeavesStateAlone) {
    AppState st = markedState();
    const AppState before = st;
    // No record 404 exists, so the state keeps every value.
    kap::loadRecord(wd, "404", st);
    EXPECT_TRUE(sameState(st, before));
    EXPECT_EQ(kap::readRecordName(wd, "404"), std::nullopt);
    EXPECT_FALSE(kap::recordExists(wd, "404"));
}

TEST_F(RecordReadTest, DamagedOrEmptyRecordStillExists) {
    // An empty file, a file of empty lines, and one lone lead byte.
    writeBytes(rec("16a.txt"), "");
    writeBytes(rec("26a.txt"), "\r\n\r\n");
    writeBytes(rec("36a.txt"), "\x81");
    EXPECT_TRUE(kap::recordExists(wd, "1"));
    EXPECT_EQ(kap::readRecordName(wd, "1"), "");
    EXPECT_EQ(kap::readRecordName(wd, "2"), "");
    EXPECT_EQ(kap::readRecordName(wd, "3"), "?"); // a cut double-byte character
    fs::create_directory(rec("46a.txt"));
    // A folder under the record's name counts as existing but gives no name.
    EXPECT_TRUE(kap::recordExists(wd, "4"));
    EXPECT_EQ(kap::readRecordName(wd, "4"), std::nullopt); // a folder does not read
}

TEST_F(RecordReadTest, NameLineIsCleanedSoItCanBeSavedAgain) {
    // NUL, the control 0x1F and a lead byte cut off by the line end each become "?", so seven
    // bytes give seven characters.
    const std::string nameLine = std::string("Ta\0ro\x1F\x81", 7);
    AppState st = distinctState();
    std::vector<std::string> values = spacedValues(st);
    writeBytes(rec("66a.txt"), recordText(nameLine, values));
    EXPECT_EQ(kap::readRecordName(wd, "6"), "Ta?ro??");

    AppState back = markedState();
    kap::loadRecord(wd, "6", back);
    EXPECT_EQ(back.PupilName, "Ta?ro??");
    EXPECT_EQ(fileOrderValues(back), fileOrderValues(st));
    back.PupilNumber = "6";
    // The cleaned name passes the name check, so the record can be saved under it.
    EXPECT_TRUE(kap::saveRecord(wd, back));
    EXPECT_EQ(readBytes(rec("66a.txt")).substr(0, 9), "Ta?ro??\r\n");
}

TEST_F(RecordReadTest, OutOfRangeSettingsAndNegativeCountersBecomeZero) {
    struct Case {
        const char* label;
        int index; // in file order: 142 QuestionCountOption, 143 ColourScheme
        std::string text;
        int16_t expected;
    };
    // Settings outside 0..2 and 0..8 and negative counters read as 0 without stopping the read;
    // in-range values pass through unchanged.
    const std::vector<Case> cases = {
        {"question count 3", 142, " 3 ", 0},
        {"question count -1", 142, "-1 ", 0},
        {"question count 2 kept", 142, " 2 ", 2},
        {"question count 0 kept", 142, " 0 ", 0},
        {"colour 9", 143, " 9 ", 0},
        {"colour -2", 143, "-2 ", 0},
        {"colour 32767", 143, " 32767 ", 0},
        {"colour 8 kept", 143, " 8 ", 8},
        {"counter -5", 0, "-5 ", 0},
        {"counter -32768", 151, "-32768 ", 0},
        {"counter 0 kept", 7, " 0 ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AppState src = distinctState();
        std::vector<std::string> values = spacedValues(src);
        values[c.index] = c.text;
        writeBytes(rec("206a.txt"), recordText("R", values));

        AppState back = markedState();
        kap::loadRecord(wd, "20", back);
        std::vector<int16_t*> slots = valuesInFileOrder(back);
        EXPECT_EQ(*slots[c.index], c.expected);
        // Reading went on to the end.
        EXPECT_EQ(*slots.back(), fileOrderValues(src).back());
    }
}

// Damaged files: reading stops at the damage and keeps what came before.
struct DamageCase {
    const char* label;
    std::string bytes;       // the whole file
    size_t valuesRead;       // how many values (after the name) are taken
    std::vector<std::pair<size_t, int16_t>> overrides = {}; // read values that differ
};

// Each case damages the good record of distinctState in one way: with() replaces the text of one
// value, and cut() keeps only the first count values.
std::vector<DamageCase> damageCases() {
    const AppState src = distinctState();
    const std::vector<std::string> good = spacedValues(src);
    auto with = [&](size_t index, const std::string& text) {
        std::vector<std::string> v = good;
        v[index] = text;
        return recordText("Dam", v);
    };
    auto cut = [&](size_t count) {
        std::vector<std::string> v(good.begin(), good.begin() + count);
        return recordText("Dam", v);
    };
    std::vector<DamageCase> cases;
    // Text where a number belongs stops the read before value 10, so values 0..9 are taken.
    cases.push_back({"text value", with(10, "abc"), 10});
    cases.push_back({"number followed by text", with(10, " 12x "), 10});
    cases.push_back({"decimal point", with(10, " 1.5 "), 10});
    // Values beyond the int16 range stop the read, unlike out-of-range settings, which read as 0.
    cases.push_back({"40000 does not fit 16 bits", with(10, " 40000 "), 10});
    cases.push_back({"32768 does not fit 16 bits", with(10, " 32768 "), 10});
    cases.push_back({"-40000 does not fit 16 bits", with(10, "-40000 "), 10});
    // Sixteen digits with leading zeros still read as 12 and reading goes on to the end; the
    // override puts the 12 in place of the source value.
    cases.push_back({"many leading zeros still fit", with(10, "0000000000000012"), kValues, {{10, 12}}});
    // An empty line is no value, and neither is a line of spaces or a sign alone.
    cases.push_back({"empty line", with(10, ""), 10});
    cases.push_back({"line of spaces", with(10, "   "), 10});
    cases.push_back({"lone sign", with(10, " - "), 10});
    cases.push_back({"NUL inside a value", with(10, std::string(" 1\0 ", 4)), 10});
    // Damage at the colour setting, index 143, keeps the 143 values before it.
    cases.push_back({"setting damaged", with(143, "x"), 143});
    cases.push_back({"last value damaged", with(kValues - 1, "?"), kValues - 1});
    {
        // Values 0..3 on one line, separated by commas (and spaces).
        std::vector<std::string> v(good.begin() + 4, good.end());
        // The first line holds values 0..3 separated by commas, so commas and line ends both
        // separate values and all of them are still read.
        v.insert(v.begin(), good[0] + "," + good[1] + ",  " + good[2] + "," + good[3]);
        cases.push_back({"comma-separated values on one line", recordText("Dam", v), kValues});
    }
    {
        std::vector<std::string> v = good;
        // The comma after value 3 leaves an empty value before the line end, so only values 0..3
        // are taken.
        v[3] += ",";
        cases.push_back({"comma before the line end is an empty value", recordText("Dam", v), 4});
    }
    {
        std::vector<std::string> v;
        for (int16_t x : fileOrderValues(src)) v.push_back(std::to_string(x));
        // Bare numbers, padding with tabs and spaces, and a leading plus sign all read as the same
        // values.
        cases.push_back({"values without print-form spaces", recordText("Dam", v), kValues});
        for (auto& s : v) s = "\t  " + s + "   ";
        cases.push_back({"extra spaces and tabs around values", recordText("Dam", v), kValues});
        // stoi skips the padding added above, so each text becomes "+" and the plain number.
        for (auto& s : v) s = "+" + std::to_string(std::stoi(s));
        cases.push_back({"plus signs", recordText("Dam", v), kValues});
    }
    {
        std::string s = recordText("Dam", good);
        s.resize(s.size() - 2);
        // The last value still counts without a line end after it.
        cases.push_back({"missing trailing CR LF", s, kValues});
    }
    cases.push_back({"LF line ends", recordText("Dam", good, "\n"), kValues});
    cases.push_back({"CR line ends", recordText("Dam", good, "\r"), kValues});
    {
        std::string s = recordText("Dam", good) + "garbage\r\n 1 \r\n";
        // Lines after the last value the state has are not read into it.
        cases.push_back({"extra lines after the record are ignored", s, kValues});
    }
    // A record with only a name line reads no values and keeps every mark.
    cases.push_back({"only the name", "Dam\r\n", 0});
    cases.push_back({"only the name, no line end", "Dam", 0});
    cases.push_back({"cut after 20 values", cut(20), 20});
    cases.push_back({"cut inside pair 15", cut(150), 150});
    {
        std::string s = cut(30);
        s.resize(s.size() - 1); // a cut CR LF: the value still ends there
        cases.push_back({"cut between CR and LF", s, 30});
    }
    return cases;
}

TEST_F(RecordReadTest, DamagedFilesStopAtTheDamage) {
    const std::vector<int16_t> source = fileOrderValues(distinctState());
    const std::vector<int16_t> marks = fileOrderValues(markedState());
    for (const DamageCase& c : damageCases()) {
        SCOPED_TRACE(c.label);
        writeBytes(rec("506a.txt"), c.bytes);
        AppState back = markedState();
        kap::loadRecord(wd, "50", back);
        EXPECT_EQ(back.PupilName, "Dam");
        std::vector<int16_t> want = marks;
        // Values before the damage come from the source, the rest keep their marks, and then each
        // override is applied.
        for (size_t i = 0; i < c.valuesRead; ++i) want[i] = source[i];
        for (const auto& [i, v] : c.overrides) want[i] = v;
        EXPECT_EQ(fileOrderValues(back), want);
    }
}

// ---------------------------------------------------------------------------
// Atomic saves and failures

using RecordSaveTest = RecordTest;

TEST_F(RecordSaveTest, FailureAfterTemporaryWriteKeepsOldFile) {
    AppState st = distinctState();
    st.PupilNumber = "77";
    st.PupilName = "Old";
    ASSERT_TRUE(kap::saveRecord(wd, st));
    const std::string old = readBytes(rec("776a.txt"));

    AppState newer = st;
    newer.PupilName = "New";
    newer.Stats[0].Attempts[1] = 1;
    // With the hook set, every write here fails after its temporary file is written: saveRecord,
    // writeNewRecord and writeLayoutSetting all return false.
    kap::test_hooks::setFailAfterTempWriteForTests(true);
    EXPECT_FALSE(kap::saveRecord(wd, newer));
    EXPECT_FALSE(kap::writeNewRecord(wd, "77", "Other", newer));
    EXPECT_FALSE(kap::writeLayoutSetting(wd, 1));
    // The old record is untouched, and no temporary file is left in either folder; pas6a stays
    // empty, without even kaizoudo.txt.
    EXPECT_EQ(readBytes(rec("776a.txt")), old);
    EXPECT_EQ(syo6aEntries(), std::vector<std::string>{"776a.txt"});
    EXPECT_TRUE(fs::is_empty(wd.pas6a()));

    // Cleared before the next save, which must then succeed and replace the record.
    kap::test_hooks::setFailAfterTempWriteForTests(false);
    ASSERT_TRUE(kap::saveRecord(wd, newer));
    EXPECT_EQ(kap::readRecordName(wd, "77"), "New");
    EXPECT_EQ(syo6aEntries(), std::vector<std::string>{"776a.txt"});
}

TEST_F(RecordSaveTest, FailureForNewRecordLeavesNothingBehind) {
    kap::test_hooks::setFailAfterTempWriteForTests(true);
    AppState st;
    EXPECT_FALSE(kap::writeNewRecord(wd, "78", "New", st));
    // A failed first write leaves nothing in syo6a, not even an empty record.
    EXPECT_TRUE(fs::is_empty(wd.syo6a()));
}

TEST_F(RecordSaveTest, UnwritableFolderFailsAndNextSaveSucceedsOnceFixed) {
    struct Case {
        const char* label;
        bool needsPermissions; // root ignores permission bits
        void (*breakIt)(const Workdir&);
    };
    // A missing folder, a file in its place and a read-only folder must each make saveRecord fail.
    const std::vector<Case> cases = {
        {"folder missing", false, [](const Workdir& w) { fs::remove_all(w.syo6a()); }},
        {"a file where the folder should be", false,
         [](const Workdir& w) {
             fs::remove_all(w.syo6a());
             writeBytes(w.syo6a(), "not a folder");
         }},
        {"folder read-only", true,
         [](const Workdir& w) {
             fs::permissions(w.syo6a(), fs::perms::owner_read | fs::perms::owner_exec);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.needsPermissions && runningAsRoot()) {
            std::cout << "[ note ] skipped \"" << c.label << "\": running as root\n";
            continue;
        }
        // Write permission is given back first, because remove_all needs it on a folder to delete
        // what is inside.
        fs::permissions(wd.syo6a(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(wd.syo6a());
        fs::create_directories(wd.syo6a());

        AppState st = distinctState();
        st.PupilNumber = "15";
        st.PupilName = "Sora";
        c.breakIt(wd);
        const AppState before = st;
        EXPECT_FALSE(kap::saveRecord(wd, st));
        // A failed save leaves the counters in memory as they were.
        EXPECT_TRUE(sameState(st, before));

        // Repair and save again: the counts kept in memory reach the file.
        fs::remove(wd.syo6a());
        if (fs::exists(wd.syo6a()))
            fs::permissions(wd.syo6a(), fs::perms::owner_all, fs::perm_options::add);
        fs::create_directories(wd.syo6a());
        ASSERT_TRUE(kap::saveRecord(wd, st));
        AppState back;
        kap::loadRecord(wd, "15", back);
        EXPECT_EQ(fileOrderValues(back), fileOrderValues(st));
        // Only the record is left; nothing from the failed save remains.
        EXPECT_EQ(syo6aEntries(), std::vector<std::string>{"156a.txt"});
    }
}

TEST_F(RecordSaveTest, ReadOnlyRecordFileIsNotReplaced) {
    if (runningAsRoot()) GTEST_SKIP() << "root ignores permission bits";
    AppState st = distinctState();
    ASSERT_TRUE(kap::writeNewRecord(wd, "16", "Ro", st));
    const std::string old = readBytes(rec("166a.txt"));
    // A record its owner may only read is not replaced by writeNewRecord.
    fs::permissions(rec("166a.txt"), fs::perms::owner_read);
    st.Stats[0].Attempts[1] = 1;
    EXPECT_FALSE(kap::writeNewRecord(wd, "16", "Ro", st));
    EXPECT_EQ(readBytes(rec("166a.txt")), old);
    EXPECT_EQ(syo6aEntries(), std::vector<std::string>{"166a.txt"});
}

TEST_F(RecordSaveTest, FolderUnderRecordNameIsNotReplaced) {
    // A folder under the record's file name is neither replaced nor removed.
    fs::create_directory(rec("176a.txt"));
    AppState st;
    EXPECT_FALSE(kap::writeNewRecord(wd, "17", "X", st));
    EXPECT_TRUE(fs::is_directory(rec("176a.txt")));
    EXPECT_EQ(syo6aEntries(), std::vector<std::string>{"176a.txt"});
}

// ---------------------------------------------------------------------------
// Record numbers

using RecordNumberTest = RecordTest;

TEST_F(RecordNumberTest, UnsafeNumbersAreRefusedEverywhere) {
    // Blank numbers, path parts and separators, control characters including the C1 control
    // \xC2\x85, the characters : * ? < > | and ", emoji, a yen sign, a byte that is not UTF-8, and
    // numbers of 250 and 252 bytes.
    const std::vector<std::string> bad = {
        "", "  ", "　", " 　 ", "\t", "../x", "..", "...", "a..b", "a/b", "/5", "5/", "a\\b",
        "..\\x", std::string("5\0", 2), "5\n", "5\r", "\x1B", "\x7F", "a:b", "a*b", "a?b",
        "a<b", "a>b", "a|b", "a\"b", "😀", "5😀", "¥5", "\xFF", "\xC2\x85",
        std::string(250, '7'), std::string(84 * 3, 'x'),
    };
    // Sentinels where an escaping path would land.
    writeBytes(wd.root / "x6a.txt", "outside");
    writeBytes(wd.root / ".6a.txt", "outside");
    fs::create_directories(wd.syo6a() / "a");
    writeBytes(wd.syo6a() / "a" / "b6a.txt", "subfolder");
    writeBytes(wd.root / "5", "outside");
    // Taken over all of base, sentinels included, so a write anywhere below it would show.
    const auto before = snapshot(base);

    AppState st = markedState();
    const AppState stBefore = st;
    // Every entry point is tried with each number: none may accept it, touch a file or change the
    // state.
    for (const std::string& n : bad) {
        SCOPED_TRACE("number of " + std::to_string(n.size()) + " bytes: " + n);
        EXPECT_FALSE(kap::isValidRecordNumber(n));
        EXPECT_FALSE(kap::writeNewRecord(wd, n, "Name", st));
        EXPECT_FALSE(kap::recordExists(wd, n));
        EXPECT_EQ(kap::readRecordName(wd, n), std::nullopt);
        EXPECT_FALSE(kap::deleteRecord(wd, n));
        kap::loadRecord(wd, n, st);
        EXPECT_TRUE(sameState(st, stBefore));
        AppState saver = st;
        saver.PupilNumber = n;
        EXPECT_FALSE(kap::saveRecord(wd, saver));
    }
    // Nothing under base changed: no file was made, and no sentinel was overwritten or removed.
    EXPECT_EQ(snapshot(base), before);
}

TEST_F(RecordNumberTest, UsualNumbersAreAcceptedAsTyped) {
    // Numbers are used as typed, without trimming or conversion: " 5" keeps its space and "05" its
    // zero.
    const std::vector<std::pair<std::string, std::string>> good = {
        {"5", "56a.txt"},
        {"05", "056a.txt"},
        {"123", "1236a.txt"},
        {" 5", " 56a.txt"},
        {"a.b", "a.b6a.txt"},
        {"山田", "山田6a.txt"},
        {"ｱｲ", "ｱｲ6a.txt"},
        {"Taro,5", "Taro,56a.txt"},
        // the longest that fits with the record's lock folders (".lock-<number>6a")
        {std::string(247, '7'), std::string(247, '7') + "6a.txt"},
        // 82 kana: 246 bytes in UTF-8
        {[] { std::string s; for (int i = 0; i < 82; ++i) s += "あ"; return s; }(), ""},
    };
    AppState st;
    for (const auto& [n, file] : good) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(kap::isValidRecordNumber(n));
        ASSERT_TRUE(kap::writeNewRecord(wd, n, "N", st));
        EXPECT_TRUE(kap::recordExists(wd, n));
        // The kana case gives no file name to check, only the calls.
        if (!file.empty()) {
            EXPECT_TRUE(fs::exists(rec(file)));
        }
        EXPECT_EQ(kap::readRecordName(wd, n), "N");
        EXPECT_TRUE(kap::deleteRecord(wd, n));
        EXPECT_FALSE(kap::recordExists(wd, n));
    }
    // Each accepted record was deleted again, so the folder ends empty.
    EXPECT_TRUE(fs::is_empty(wd.syo6a()));
}

TEST_F(RecordNumberTest, LeadingZeroMakesADifferentRecord) {
    AppState a = distinctState();
    AppState b;
    ASSERT_TRUE(kap::writeNewRecord(wd, "05", "Zero five", a));
    // "05" and "5" are different texts, so they are different records.
    EXPECT_FALSE(kap::recordExists(wd, "5"));
    ASSERT_TRUE(kap::writeNewRecord(wd, "5", "Five", b));
    EXPECT_EQ(syo6aEntries(), (std::vector<std::string>{"056a.txt", "56a.txt"}));
    EXPECT_EQ(kap::readRecordName(wd, "05"), "Zero five");
    EXPECT_EQ(kap::readRecordName(wd, "5"), "Five");

    EXPECT_TRUE(kap::deleteRecord(wd, "5"));
    EXPECT_EQ(syo6aEntries(), std::vector<std::string>{"056a.txt"});
}

TEST_F(RecordNumberTest, DeleteRemovesOnlyThatFile) {
    AppState st;
    ASSERT_TRUE(kap::writeNewRecord(wd, "21", "A", st));
    ASSERT_TRUE(kap::writeNewRecord(wd, "22", "B", st));
    EXPECT_TRUE(kap::deleteRecord(wd, "21"));
    EXPECT_FALSE(kap::deleteRecord(wd, "21")); // already gone
    EXPECT_EQ(syo6aEntries(), std::vector<std::string>{"226a.txt"});

    fs::create_directory(rec("236a.txt"));
    EXPECT_FALSE(kap::deleteRecord(wd, "23")); // a folder is left alone
    EXPECT_TRUE(fs::is_directory(rec("236a.txt")));
}

// ---------------------------------------------------------------------------
// Built-in record 123

using RecordBuiltInTest = RecordTest;

TEST_F(RecordBuiltInTest, CreatedWithStarAndZeros) {
    AppState st; // as at the start of a run
    kap::ensureBuiltInRecord(wd, st);
    std::string expected = "*\r\n";
    // Print-form zeros, as for any new record.
    for (size_t i = 0; i < kValues; ++i) expected += " 0 \r\n";
    EXPECT_EQ(readBytes(rec("1236a.txt")), expected);
    EXPECT_EQ(kap::readRecordName(wd, "123"), "*");
}

TEST_F(RecordBuiltInTest, ExistingRecordIsNeverReplaced) {
    // A short record, an empty file, bytes that do not parse and NULs are each kept exactly as
    // they are.
    const std::vector<std::string> contents = {
        "Kept\r\n 3 \r\n", "", "\xFF\xFE garbage", std::string("\0\0\0", 3)};
    AppState st;
    for (const auto& c : contents) {
        writeBytes(rec("1236a.txt"), c);
        kap::ensureBuiltInRecord(wd, st);
        EXPECT_EQ(readBytes(rec("1236a.txt")), c);
    }
}

TEST_F(RecordBuiltInTest, DeletedRecordComesBackEmpty) {
    AppState st = distinctState();
    ASSERT_TRUE(kap::writeNewRecord(wd, "123", "Used", st));
    ASSERT_TRUE(kap::deleteRecord(wd, "123"));
    // After a delete the record is made again with the name "*" and zeros, not with the old
    // counts.
    kap::ensureBuiltInRecord(wd, AppState{});
    AppState back = markedState();
    kap::loadRecord(wd, "123", back);
    EXPECT_EQ(back.PupilName, "*");
    EXPECT_EQ(fileOrderValues(back), std::vector<int16_t>(kValues, 0));
}

TEST_F(RecordBuiltInTest, MissingFolderIsNoCrash) {
    fs::remove_all(wd.syo6a());
    kap::ensureBuiltInRecord(wd, AppState{});
    // ensureBuiltInRecord does not create the missing records folder.
    EXPECT_FALSE(fs::exists(wd.syo6a()));
}

// ---------------------------------------------------------------------------
// Layout setting

class LayoutSettingTest : public RecordTest {
protected:
    fs::path file() const { return wd.pas6a() / "kaizoudo.txt"; }
};

TEST_F(LayoutSettingTest, MissingFileIsCreatedWithBareTwo) {
    // With no file, 2 is returned and the file is written with a bare 2, not in print form.
    EXPECT_EQ(kap::readLayoutSetting(wd), 2);
    EXPECT_EQ(readBytes(file()), "2\r\n");
    EXPECT_EQ(kap::readLayoutSetting(wd), 2);
}

TEST_F(LayoutSettingTest, ValuesOtherThanOneOrTwoGiveOne) {
    // Only a first value of exactly 1 or 2 counts; spaces, tabs and a following comma may surround
    // it, and anything else, an empty file included, gives 1.
    const std::vector<std::pair<std::string, int>> cases = {
        {"7", 1},        {"abc", 1},   {" 1 ", 1},     {" 1 \r\n", 1}, {" 2 \r\n", 2},
        {"2", 2},        {"2\r\n", 2}, {"", 1},        {"\r\n", 1},    {"0", 1},
        {"-2", 1},       {"3", 1},     {"1.5", 1},     {"99999", 1},   {"2,1", 2},
        {"\t2\t\n", 2},  {"2x", 1},    {std::string("\0", 1), 1},
    };
    for (const auto& [text, mode] : cases) {
        SCOPED_TRACE("file: \"" + text + "\"");
        writeBytes(file(), text);
        EXPECT_EQ(kap::readLayoutSetting(wd), mode);
        EXPECT_EQ(readBytes(file()), text); // reading never rewrites
    }
}

TEST_F(LayoutSettingTest, MissingFolderGivesTwoWithoutCreatingAnything) {
    fs::remove_all(wd.pas6a());
    // With the folder missing, the default 2 is given and nothing is created, not even the folder.
    const auto before = snapshot(base);
    EXPECT_EQ(kap::readLayoutSetting(wd), 2);
    EXPECT_EQ(kap::readLayoutSetting(wd), 2);
    EXPECT_FALSE(fs::exists(wd.pas6a()));
    EXPECT_EQ(snapshot(base), before);
}

TEST_F(LayoutSettingTest, ReadOnlyFolderGivesTwoWithoutCreatingAnything) {
    if (runningAsRoot()) GTEST_SKIP() << "root ignores permission bits";
    // A read-only folder also gives 2, and no file appears in it.
    fs::permissions(wd.pas6a(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(kap::readLayoutSetting(wd), 2);
    fs::permissions(wd.pas6a(), fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(wd.pas6a()));
}

TEST_F(LayoutSettingTest, WriteUsesPrintFormAndReadsBack) {
    ASSERT_TRUE(kap::writeLayoutSetting(wd, 1));
    // Writes use print form, " 1 " with CR LF, unlike the bare 2 written by a first read.
    EXPECT_EQ(readBytes(file()), " 1 \r\n");
    EXPECT_EQ(kap::readLayoutSetting(wd), 1);
    ASSERT_TRUE(kap::writeLayoutSetting(wd, 2));
    EXPECT_EQ(readBytes(file()), " 2 \r\n");
    EXPECT_EQ(kap::readLayoutSetting(wd), 2);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(wd.pas6a()))
        names.push_back(e.path().filename().string());
    // No temporary file is left beside kaizoudo.txt.
    EXPECT_EQ(names, std::vector<std::string>{"kaizoudo.txt"});
}

TEST_F(LayoutSettingTest, WriteIntoMissingFolderFails) {
    fs::remove_all(wd.pas6a());
    // Writing does not create a missing folder.
    EXPECT_FALSE(kap::writeLayoutSetting(wd, 1));
    EXPECT_FALSE(fs::exists(wd.pas6a()));
}

// ---------------------------------------------------------------------------
// Random and mutated files

using RecordFuzzTest = RecordTest;

// Checks what any read must leave: settings in 0..2 and 0..8, counter vectors of the same sizes as
// in shape, and no negative counter.
void expectSane(const AppState& st, const AppState& shape) {
    EXPECT_GE(st.QuestionCountOption, 0);
    EXPECT_LE(st.QuestionCountOption, 2);
    EXPECT_GE(st.ColourScheme, 0);
    EXPECT_LE(st.ColourScheme, 8);
    for (int k = 0; k < kap::kUnitCount; ++k) {
        ASSERT_EQ(st.Stats[k].Attempts.size(), shape.Stats[k].Attempts.size());
        ASSERT_EQ(st.Stats[k].Corrects.size(), shape.Stats[k].Corrects.size());
        for (int i = 1; i <= st.Stats[k].slots(); ++i) {
            EXPECT_GE(st.Stats[k].Attempts[i], 0);
            EXPECT_GE(st.Stats[k].Corrects[i], 0);
        }
    }
}

TEST_F(RecordFuzzTest, RandomAndMutatedFilesNeverBreakTheReader) {
    // A fixed seed makes every run see the same 3000 files.
    std::mt19937 rng(20240607u);
    // pick(n) is uniform over 0..n − 1 and needs n ≥ 1.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };

    AppState src = distinctState();
    // The record to mutate has a comma in its name and Japanese text.
    ASSERT_TRUE(kap::writeNewRecord(wd, "0", "山田,太郎", src));
    const std::string valid = readBytes(rec("06a.txt"));
    const std::vector<std::string> tokens = {
        " 0 ", "32767", "-32768", "40000", "-1", "9", ",", "\r\n", "\n", "\r", " ", "\t",
        "abc", std::string("\0", 1), "\x82\xA0", "\x81", "\xFF", "+", "-", "1e3", "..",
        "00000000000000000000001", "\"", "山",
    };

    const int kRounds = 3000;
    for (int round = 0; round < kRounds; ++round) {
        std::string bytes;
        // Rounds cycle through random bytes, a mutated valid record, and a stream of the tokens
        // above: numbers at and past the int16 limits, signs, separators, line ends, lead bytes
        // and NUL.
        switch (round % 3) {
        case 0: { // random bytes
            bytes.resize(pick(700));
            for (auto& b : bytes) b = static_cast<char>(pick(256));
            break;
        }
        case 1: { // a valid record, mutated
            bytes = valid;
            const size_t edits = 1 + pick(8);
            // The loop stops once the bytes run out, because pick(bytes.size()) needs at least one
            // byte.
            for (size_t e = 0; e < edits && !bytes.empty(); ++e) {
                size_t at = pick(bytes.size());
                // Each edit replaces one byte, inserts a token, erases up to 12 bytes, or cuts the
                // file at that point.
                switch (pick(4)) {
                case 0: bytes[at] = static_cast<char>(pick(256)); break;
                case 1: bytes.insert(at, tokens[pick(tokens.size())]); break;
                case 2: bytes.erase(at, 1 + pick(12)); break;
                default: bytes.resize(at); break;
                }
            }
            break;
        }
        default: { // a stream of tokens
            const size_t n = pick(400);
            for (size_t i = 0; i < n; ++i) bytes += tokens[pick(tokens.size())];
            break;
        }
        }
        SCOPED_TRACE("round " + std::to_string(round));
        writeBytes(rec("f6a.txt"), bytes);

        std::optional<std::string> name = kap::readRecordName(wd, "f");
        // A regular file always yields a name, possibly empty, and any non-empty one must pass the
        // name check so it can be saved again.
        ASSERT_TRUE(name.has_value());
        EXPECT_TRUE(name->empty() || kap::isStorableName(*name));

        AppState st = markedState(3);
        kap::loadRecord(wd, "f", st);
        expectSane(st, AppState{});
        // loadRecord and readRecordName agree on the name.
        EXPECT_EQ(st.PupilName, *name);

        // Every 50th round, the state that was read is saved again under record "f".
        if (round % 50 == 0) {
            // Whatever was read can be saved again.
            st.PupilNumber = "f";
            EXPECT_TRUE(kap::saveRecord(wd, st));
        }
        // Stops at the first failing round instead of repeating the failure through all 3000.
        if (::testing::Test::HasFailure()) break;
    }
}

TEST_F(RecordFuzzTest, HugeFilesAreReadWithoutTrouble) {
    std::string values;
    // 800000 lines of 5 bytes each make 4000000 bytes; only the first kValues are read into the
    // state, all of them 1.
    for (int i = 0; i < 800000; ++i) values += " 1 \r\n"; // 4 MB
    writeBytes(rec("h6a.txt"), "Big\r\n" + values);
    AppState st = markedState();
    kap::loadRecord(wd, "h", st);
    EXPECT_EQ(st.PupilName, "Big");
    EXPECT_EQ(fileOrderValues(st), std::vector<int16_t>(kValues, 1));

    // A first line of several megabytes without any line end.
    writeBytes(rec("h6a.txt"), std::string(3'000'000, 'A'));
    AppState st2 = markedState();
    kap::loadRecord(wd, "h", st2);
    // Some name is taken from the line, and no value is read, because there is no line after it.
    EXPECT_FALSE(st2.PupilName.empty());
    EXPECT_EQ(fileOrderValues(st2), fileOrderValues(markedState()));
    EXPECT_TRUE(kap::readRecordName(wd, "h").has_value());
}

} // namespace

// ---------------------------------------------------------------------------
// Permissions and owners of saved records

namespace {

struct stat statOf(const fs::path& p) {
    // lstat describes a link itself, not what it points to; on failure the zeroed struct is
    // returned.
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st;
}

} // namespace

using RecordOwnershipTest = RecordTest;

TEST_F(RecordOwnershipTest, ASaveKeepsThePermissionBitsOfTheRecord) {
    // Each mode is set on the record between two saves, and the second save must keep it.
    const mode_t modes[] = {0600, 0640, 0660, 0664, 0644, 0606};
    AppState st = distinctState();
    st.PupilName = "Mio";
    for (mode_t mode : modes) {
        SCOPED_TRACE(mode);
        st.PupilNumber = "50";
        ASSERT_TRUE(kap::saveRecord(wd, st));
        ASSERT_EQ(::chmod(rec("506a.txt").c_str(), mode), 0);
        // Storing the mode as a counter makes each save differ, so the new content is known to
        // have been written.
        st.Stats[0].Attempts[1] = int16_t(mode);
        ASSERT_TRUE(kap::saveRecord(wd, st));
        EXPECT_EQ(statOf(rec("506a.txt")).st_mode & 07777, mode);
        AppState back;
        kap::loadRecord(wd, "50", back);
        EXPECT_EQ(back.Stats[0].Attempts[1], int16_t(mode));
        // a new record made afterwards is not affected
        ASSERT_TRUE(kap::writeNewRecord(wd, "51", "New", AppState{}));
        // umask can only be read by setting it, so it is set to 0 and put straight back.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // A new record gets the usual 0666 less the umask, not the mode of the record saved before
        // it.
        EXPECT_EQ(statOf(rec("516a.txt")).st_mode & 07777, 0666 & ~mask);
        fs::remove(rec("516a.txt"));
        // Both are removed so each mode starts from a new record.
        fs::remove(rec("506a.txt"));
    }
    EXPECT_EQ(syo6aEntries(), std::vector<std::string>{});
}

TEST_F(RecordOwnershipTest, ASaveKeepsTheGroupAndAsRootTheOwner) {
    AppState st = distinctState();
    st.PupilNumber = "52";
    st.PupilName = "Ken";
    ASSERT_TRUE(kap::saveRecord(wd, st));
    uid_t owner = ::geteuid();
    gid_t group = 0;
    if (runningAsRoot()) {
        // another account's record in a shared folder
        owner = 4321;
        group = 4321;
    } else {
        // a group of ours other than the one new files get
        std::vector<gid_t> groups(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
        const int n = ::getgroups(static_cast<int>(groups.size()), groups.data());
        bool found = false;
        for (int i = 0; i < n && !found; ++i)
            if (groups[size_t(i)] != ::getegid()) {
                group = groups[size_t(i)];
                found = true;
            }
        if (!found) GTEST_SKIP() << "this account has only one group, so no group can be kept";
    }
    // The record is handed to the chosen owner and group and made group-writable before the second
    // save.
    ASSERT_EQ(::chown(rec("526a.txt").c_str(), owner, group), 0);
    ASSERT_EQ(::chmod(rec("526a.txt").c_str(), 0660), 0);
    st.Stats[3].Corrects[2] = 9;
    ASSERT_TRUE(kap::saveRecord(wd, st));
    const struct stat after = statOf(rec("526a.txt"));
    EXPECT_EQ(after.st_uid, owner);
    EXPECT_EQ(after.st_gid, group);
    // Owner, group and mode 0660 all survive the save.
    EXPECT_EQ(after.st_mode & 07777, 0660u);
    AppState back;
    kap::loadRecord(wd, "52", back);
    EXPECT_EQ(back.Stats[3].Corrects[2], 9);
}

// ---------------------------------------------------------------------------
// Names changed by the code page

TEST_F(RecordWriteTest, NamesThatDoNotReadBackUnchangedAreRefused) {
    struct Case {
        const char* label;
        std::string name;
        bool storable;
    };
    // These names convert to CP932 but come back as other characters, so they are refused; their
    // full-width and ASCII neighbours read back unchanged and are accepted.
    const std::vector<Case> cases = {
        {"yen sign", "¥100", false},            // stored as a back slash
        {"wave dash", "みお〜", false},          // reads back as the full-width tilde
        {"double vertical line", "a‖b", false},  // reads back as the parallel sign
        {"full-width tilde", "みお～", true},
        {"full-width yen", "￥100", true},
        {"back slash", "a\\b", true},
        {"tilde", "a~b", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(kap::isStorableName(c.name), c.storable);
        EXPECT_EQ(kap::writeNewRecord(wd, "41", c.name, AppState{}), c.storable);
        if (c.storable) {
            EXPECT_EQ(kap::readRecordName(wd, "41"), c.name);
        }
        // a save under such a name leaves the record as it was
        AppState st;
        st.PupilNumber = "41";
        st.PupilName = c.name;
        // The bytes are compared around the save: a refused name must not reach the file, and an
        // accepted one writes the same record again.
        const std::string before = readBytes(rec("416a.txt"));
        EXPECT_EQ(kap::saveRecord(wd, st), c.storable);
        EXPECT_EQ(readBytes(rec("416a.txt")), before);
        fs::remove(rec("416a.txt"));
    }
}

// ---------------------------------------------------------------------------
// What is not a plain file under a record's name

TEST_F(RecordReadTest, LinksAndSpecialFilesAreDamagedRecordsAndNeverFollowed) {
    // A file outside the records folder that can only be reached through a link.
    writeBytes(base / "system.txt", "root:x:0:0\r\n 5 \r\n");
    AppState genuine = distinctState();
    ASSERT_TRUE(kap::writeNewRecord(wd, "60", "Real", genuine));
    // Under record names: a link to the outside file, a link to a real record, a broken link, a
    // FIFO and a folder.
    fs::create_symlink(base / "system.txt", rec("616a.txt"));
    fs::create_symlink(rec("606a.txt"), rec("626a.txt"));  // to a record
    fs::create_symlink(base / "gone.txt", rec("636a.txt")); // broken
    ASSERT_EQ(::mkfifo(rec("646a.txt").c_str(), 0600), 0);  // would block a reader
    fs::create_directory(rec("656a.txt"));

    struct Case {
        const char* number;
        kap::RecordEntry entry;
        std::optional<std::string> name;
        bool deletable;
    };
    // A plain file is a record. Links and the FIFO count as Other, read as an empty name and can
    // be deleted. A folder exists but has no name and cannot be deleted, and 66 does not exist.
    const Case cases[] = {
        {"60", kap::RecordEntry::File, "Real", true},
        {"61", kap::RecordEntry::Other, "", true},
        {"62", kap::RecordEntry::Other, "", true},
        {"63", kap::RecordEntry::Other, "", true},
        {"64", kap::RecordEntry::Other, "", true},
        {"65", kap::RecordEntry::Folder, std::nullopt, false},
        {"66", kap::RecordEntry::None, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(kap::recordEntry(wd, c.number), c.entry);
        EXPECT_EQ(kap::readRecordName(wd, c.number), c.name);
        EXPECT_EQ(kap::recordExists(wd, c.number), c.entry != kap::RecordEntry::None);
        if (c.entry == kap::RecordEntry::Other) {
            // nothing of what it points to is read
            AppState st = markedState();
            // loadRecord on an Other entry clears the name and leaves every counter as it was.
            kap::loadRecord(wd, c.number, st);
            EXPECT_EQ(st.PupilName, "");
            AppState expected = markedState();
            expected.PupilName = "";
            EXPECT_TRUE(sameState(st, expected));
        }
    }
    // a save replaces the link by a record; what it pointed to is untouched
    AppState st = markedState();
    st.PupilNumber = "61";
    // A save replaces the link itself with a plain record and writes nothing to its target;
    // "before" is markedState's name.
    ASSERT_TRUE(kap::saveRecord(wd, st));
    EXPECT_FALSE(fs::is_symlink(rec("616a.txt")));
    EXPECT_EQ(readBytes(base / "system.txt"), "root:x:0:0\r\n 5 \r\n");
    EXPECT_EQ(kap::readRecordName(wd, "61"), "before");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Deleting an Other entry removes the link or FIFO, and system.txt is checked unchanged
        // below; the folder and the missing record cannot be deleted.
        EXPECT_EQ(kap::deleteRecord(wd, c.number), c.deletable);
    }
    // Only the folder is left.
    EXPECT_EQ(syo6aEntries(), std::vector<std::string>{"656a.txt"});
    EXPECT_EQ(readBytes(base / "system.txt"), "root:x:0:0\r\n 5 \r\n");
}
