/*
 * Checks how help text is split into items, shown, read from disk, and cut to size, and that every
 * usage text shipped with the program passes the same rules. `splitHelpItems` turns text into
 * items, and `helpText` joins them for the screen. `readHelpFile` and `cutHelpBytes` deal with the
 * CP932 bytes of an installed file. The file tests write raw bytes into a `TempDir` of their own
 * through `writeBytes`, so the line ends and byte values are exactly the ones under test.
 * `displayColumns` gives a screen width that the shipped texts are measured against.
 */
#include "../support/Catalogue.h"
#include "core/Codec.h"
#include "core/HelpText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

using namespace kap;
namespace fs = std::filesystem;

namespace {

using Items = std::vector<std::string>;

// A folder of its own under the system's temporary folder, removed at the end.
struct TempDir {
    fs::path path;
    TempDir() {
        // `mkdtemp` overwrites the six X characters inside the buffer it is given, so the template
        // must live in a writable string whose data is passed, not a temporary.
        std::string tmpl = (fs::temp_directory_path() / "kap-help-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        // The `error_code` overload keeps the destructor from throwing when removal fails.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void writeBytes(const fs::path& file, const std::string& bytes) {
    // Binary mode writes every byte as given, so CR LF pairs and CP932 bytes reach the file
    // unchanged. `trunc` drops whatever an earlier write left.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The stream buffer iterators copy every byte, whitespace included. A file that cannot be
    // opened yields an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Columns a line takes on screen: ASCII and half-width katakana one, the rest two.
int displayColumns(const std::string& utf8) {
    int columns = 0;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        uint32_t cp = c;
        size_t len = 1;
        // The lead byte sets the sequence length and keeps only its payload bits. Each following
        // byte then adds six bits. For example, あ is E3 81 82: 0x3, then 0xC1, then 0x3042, so it
        // counts two columns. ｱ (U+FF71) counts one.
        if (c >= 0xF0) { cp = c & 0x07; len = 4; }
        else if (c >= 0xE0) { cp = c & 0x0F; len = 3; }
        else if (c >= 0xC0) { cp = c & 0x1F; len = 2; }
        // The bound on `i + k` stops a sequence cut short at the end of the string from reading
        // past it.
        for (size_t k = 1; k < len && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        columns += (cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F)) ? 1 : 2;
        // Stepping by the full length even for a cut-short sequence still ends the loop, since `i`
        // then passes the size.
        i += len;
    }
    return columns;
}

} // namespace

// ---- splitting into items ----------------------------------------------------

TEST(HelpItems, SplitFollowsTheCommaSeparatedInputConvention) {
    struct Case {
        const char* name;
        std::string text;
        Items items;
    };
    const Case cases[] = {
        {"three lines", "a\nb\nc", {"a", "b", "c"}},
        {"final line end adds nothing", "a\nb\nc\n", {"a", "b", "c"}},
        {"ASCII comma splits", "a,b", {"a", "b"}},
        {"several commas on a line", "体積,基本,応用１\n次", {"体積", "基本", "応用１", "次"}},
        {"spaces around unquoted items dropped", "  a ,\tb\t\n   c   ", {"a", "b", "c"}},
        {"quoted comma does not split", "\"a,b\"", {"a,b"}},
        {"quoted item then spaces then comma", "\"a,b\"   ,c", {"a,b", "c"}},
        {"spaces inside quotes kept", "  \"  x  \"  \ny", {"  x  ", "y"}},
        {"quoted item may span lines", "\"a\nb\",c", {"a\nb", "c"}},
        {"unclosed quote runs to the end", "\"a,b\nc", {"a,b\nc"}},
        {"text after the closing quote ignored", "\"x\"y,z", {"x", "z"}},
        {"quote inside an item is kept", "say \"hi\"", {"say \"hi\""}},
        {"Japanese comma does not split", "時速、分速、秒速", {"時速、分速、秒速"}},
        {"ideographic space is not skipped", "　全角の字下げ", {"　全角の字下げ"}},
        {"empty line gives an empty item", "a\n\nb", {"a", "", "b"}},
        {"line of spaces gives an empty item", "a\n   \nb", {"a", "", "b"}},
        {"single line end", "\n", {""}},
        {"empty text", "", {}},
        {"comma before a line end", "a,\nb", {"a", "", "b"}},
        {"comma at the very end", "a,", {"a", ""}},
        {"no line end at the end", "最後の行", {"最後の行"}},
    };
    for (const Case& c : cases) {
        // Names the failing case in the report, since all cases share one `EXPECT`.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(splitHelpItems(c.text), c.items);
    }
}

TEST(HelpItems, CrLfCrAndLfLineEndsGiveTheSameItems) {
    const Items expected = {"使い方", "", "ＯＫ、もう一度", "a", "b"};
    // The same text built with each of the three line ends must give one list of items. The
    // trailing line end adds no item, and "a,b" still splits.
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(eol)));
        const std::string e = eol;
        EXPECT_EQ(splitHelpItems("使い方" + e + e + "ＯＫ、もう一度" + e + "a,b" + e), expected);
    }
    // CR LF is one line end, not two
    EXPECT_EQ(splitHelpItems("a\r\nb"), (Items{"a", "b"}));
    // LF followed by CR is two line ends, not one pair, so an empty item lies between them.
    EXPECT_EQ(splitHelpItems("a\n\rb"), (Items{"a", "", "b"}));
}

// ---- the shown text ----------------------------------------------------------

TEST(HelpText, EveryItemFollowsALineBreak) {
    // Each item is preceded by a line break rather than followed by one. So no items give an empty
    // string, and a leading empty item gives two breaks in a row.
    EXPECT_EQ(helpText({"a", "b", "c"}), "\na\nb\nc");
    EXPECT_EQ(helpText(splitHelpItems("a\r\nb\r\nc\r\n")), "\na\nb\nc");
    EXPECT_EQ(helpText({"", "x"}), "\n\nx");
    EXPECT_EQ(helpText({}), "");
    // a line with a comma is shown as two lines
    EXPECT_EQ(helpText(splitHelpItems("体積,基本\r\n")), "\n体積\n基本");
}

// ---- reading files -----------------------------------------------------------

TEST(HelpFile, MissingOrUnreadableFileGivesNothing) {
    TempDir dir;
    // A missing file, a missing folder and a folder in place of a file all give no value, not an
    // empty list.
    EXPECT_FALSE(readHelpFile(dir.path / "he6a3.txt").has_value());
    EXPECT_FALSE(readHelpFile(dir.path / "nofolder" / "he6a3.txt").has_value());
    EXPECT_FALSE(readHelpFile(dir.path).has_value());
}

TEST(HelpFile, Cp932FileIsReadAsJapanese) {
    TempDir dir;
    // 速さ,平均 / 表ソ / "a,b" / (empty line) ; 表 and ソ have the trail byte 0x5C
    const fs::path file = dir.path / "he6a12.txt";
    // The pairs must be decoded as whole characters, so a 0x5C second byte is not taken as a
    // character of its own. The final empty line becomes an empty last item, which `helpText`
    // shows as a trailing break.
    writeBytes(file, "\x91\xAC\x82\xB3,\x95\xBD\x8B\xCF\r\n"
                     "\x95\x5C\x83\x5C\r\n"
                     "\"a,b\"\r\n"
                     "\r\n");
    std::optional<Items> items = readHelpFile(file);
    ASSERT_TRUE(items.has_value());
    EXPECT_EQ(*items, (Items{"速さ", "平均", "表ソ", "a,b", ""}));
    EXPECT_EQ(helpText(*items), "\n速さ\n平均\n表ソ\na,b\n");
}

TEST(HelpFile, EmptyFileGivesNoItems) {
    TempDir dir;
    // An empty file is readable, so it gives a value holding no items, unlike a missing one.
    writeBytes(dir.path / "he6a1.txt", "");
    std::optional<Items> items = readHelpFile(dir.path / "he6a1.txt");
    ASSERT_TRUE(items.has_value());
    EXPECT_TRUE(items->empty());
}

// ---- the usage texts shipped with the program --------------------------------

TEST(HelpFiles, EveryTopicHasAUsableText) {
    // `KAP_SOURCE_DIR` is joined by string-literal concatenation, so it must expand to a string
    // literal.
    const fs::path folder = fs::path(KAP_SOURCE_DIR "/data/se6a/");
    // the records screen's and every unit's (today's seventeen files)
    std::vector<int> topics = {1};
    // Topic 1 is the records screen. Every unit form from the test catalogue follows it.
    for (int form : kaptest::forms()) topics.push_back(form);
    ASSERT_GE(topics.size(), 17u);

    // exactly these files, nothing else is installed
    std::set<std::string> expectedNames;
    for (int t : topics) expectedNames.insert("he6a" + std::to_string(t) + ".txt");
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    EXPECT_EQ(names, expectedNames);

    TempDir dir;
    for (int t : topics) {
        const fs::path file = folder / ("he6a" + std::to_string(t) + ".txt");
        SCOPED_TRACE(file.filename().string());
        ASSERT_TRUE(fs::is_regular_file(file));
        const std::string utf8 = readBytes(file);

        // An empty result means some character cannot be written in CP932, so the installed form
        // could not be made.
        std::optional<std::string> cp932 = toCp932(utf8);
        EXPECT_TRUE(cp932.has_value()) << "a character has no CP932 form";
        EXPECT_EQ(utf8.find(','), std::string::npos) << "an ASCII comma would split the line";
        EXPECT_EQ(utf8.find('\r'), std::string::npos) << "the repository keeps LF line ends";

        const Items items = splitHelpItems(utf8);
        // Eight to twenty-three items per text. The upper bound leaves room for the empty line the
        // screen puts first.
        EXPECT_GE(items.size(), 8u);
        // the screen shows one empty line, then the items; the box holds about 27
        // lines (test_usage measures that every text fits, in both layouts)
        EXPECT_LE(items.size(), 23u);
        ASSERT_FALSE(items.empty());
        EXPECT_FALSE(items.front().empty()) << "the screen adds the empty first line itself";
        for (const std::string& item : items) {
            SCOPED_TRACE(item);
            // 92 columns per item, measured with full-width characters counted as two.
            EXPECT_LE(displayColumns(item), 92);
        }

        // the installed form (CP932, CR LF) reads back as the same items
        if (cp932) {
            std::string crlf;
            // Builds the installed form by putting a CR before each LF. A CP932 second byte is
            // never 0x0A, so no character is split.
            for (char c : *cp932) {
                if (c == '\n') crlf += '\r';
                crlf += c;
            }
            writeBytes(dir.path / file.filename(), crlf);
            std::optional<Items> installed = readHelpFile(dir.path / file.filename());
            ASSERT_TRUE(installed.has_value());
            // The installed bytes must read back as exactly the items of the UTF-8 source.
            EXPECT_EQ(*installed, items);
        }
    }
}

// ---- the size limit --------------------------------------------------------------

TEST(HelpFile, CutAtTheLastWholeLineOrCharacterWithinTheLimit) {
    struct Case {
        const char* label;
        std::string bytes;
        size_t limit;
        std::string kept;
    };
    const std::string a = "\x82\xA0"; // あ
    // The cut keeps the last line end within the limit; failing that, it keeps the last whole
    // character. For example, three あ with limit 5 is 6 bytes, and the fifth byte starts the third
    // character, so four bytes remain. In 表表 with limit 3, the 0x5C at index 1 is a second byte,
    // not a break point.
    const Case cases[] = {
        {"fits", "ab\r\ncd", 6, "ab\r\ncd"},
        {"cut in the second line", "ab\r\ncdef", 6, "ab\r\n"},
        {"cut between CR and LF", "ab\r\ncd", 3, "ab\r"}, // reads as the line "ab"
        {"LF only", "ab\ncdef", 5, "ab\n"},
        {"one long line", "abcdefgh", 5, "abcde"},
        {"double-byte character cut in two", a + a + a, 5, a + a},
        {"trail byte that looks like ASCII", "\x95\x5C\x95\x5C", 3, "\x95\x5C"}, // 表表
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // `cutHelpBytes` receives raw bytes and a byte limit and returns the kept prefix.
        EXPECT_EQ(cutHelpBytes(c.bytes, c.limit), c.kept);
    }
}

TEST(HelpFile, AHugeFileShowsOnlyTheLinesThatFit) {
    TempDir dir;
    std::string line = *toCp932("速さ＝道のり÷時間の練習です。") + "\r\n";
    std::string bytes;
    while (bytes.size() < 8u << 20) bytes += line; // 8 MB
    bytes += "LAST\r\n";
    writeBytes(dir.path / "he6a12.txt", bytes);
    std::optional<Items> items = readHelpFile(dir.path / "he6a12.txt");
    ASSERT_TRUE(items.has_value());
    const size_t perLine = line.size();
    // Every line has the same byte length and the cut stops at a line end, so the number of items
    // is the limit divided by the line length, rounded down.
    EXPECT_EQ(items->size(), kMaxHelpBytes / perLine);
    EXPECT_EQ(items->front(), "速さ＝道のり÷時間の練習です。");
    EXPECT_EQ(items->back(), "速さ＝道のり÷時間の練習です。");
    // Pins the limit at 64 KiB, so a change to it shows up here as well as in the count above.
    EXPECT_EQ(kMaxHelpBytes, 64u * 1024);
}
