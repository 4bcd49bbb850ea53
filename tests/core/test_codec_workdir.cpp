#include "core/Codec.h"
#include "core/Random.h"
#include "core/Workdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>

using namespace kap;
namespace fs = std::filesystem;

// ---- CP932 -------------------------------------------------------------------

TEST(Codec, JapaneseTextRoundTripsThroughCp932) {
    struct Case {
        const char* utf8;
        const char* cp932;
    };
    const Case cases[] = {
        {"あ", "\x82\xA0"},
        {"速さ", "\x91\xAC\x82\xB3"},
        {"１０問", "\x82\x50\x82\x4F\x96\xE2"},
        {"　", "\x81\x40"},
        {"ｶﾍﾟﾛﾝ", "\xB6\xCD\xDF\xDB\xDD"},
        {"A1 .", "A1 ."},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        std::optional<std::string> bytes = toCp932(c.utf8);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(*bytes, c.cp932);
        EXPECT_EQ(fromCp932(*bytes), c.utf8);
        EXPECT_TRUE(fitsCp932(c.utf8));
    }
    const std::string longText = std::string(5000, 'x') + "平均と速さ" + std::string(5000, 'y');
    ASSERT_TRUE(toCp932(longText).has_value());
    EXPECT_EQ(fromCp932(*toCp932(longText)), longText);
}

TEST(Codec, CharactersWithoutACp932FormAreRefused) {
    for (const char* text : {"😀", "名前😀", "é", "\xFF\xFE"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(toCp932(text).has_value());
        EXPECT_FALSE(fitsCp932(text));
    }
}

TEST(Codec, InvalidBytesBecomeReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    // a lead byte cut off at the end
    EXPECT_EQ(fromCp932("\x82"), fffd);
    EXPECT_EQ(fromCp932("A\x82"), "A" + fffd);
    // a lead byte followed by a byte that cannot trail; the rest still reads
    std::string bad = fromCp932(std::string("\x82\x0A") + "\x82\xA0");
    EXPECT_EQ(bad.substr(0, 3), fffd);
    EXPECT_NE(bad.find("あ"), std::string::npos);
    // bytes that are no CP932 character at all, alone and many in a row
    EXPECT_EQ(fromCp932("A\x80" "B\xA0" "C\xFD"), "A" + fffd + "B" + fffd + "C" + fffd);
    std::string many;
    for (int i = 0; i < 200; ++i) many += fffd;
    EXPECT_EQ(fromCp932(std::string(200, '\xFF')), many);
}

// ---- working folder -------------------------------------------------------------

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "kap-core-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void writeFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(Workdir, PrepareCreatesTheFoldersAndSeedsTheAssets) {
    TempDir tmp;
    const fs::path assets = tmp.path / "share";
    writeFile(assets / "pas6a" / "bo_me.gif", std::string("GIF89a\0\x01\x02", 9));
    writeFile(assets / "se6a" / "tukai.txt", "\x82\xA0\r\n");
    Workdir wd{tmp.path / "work" / "kaperon6"};

    ASSERT_TRUE(prepareWorkdir(wd, assets));
    for (const fs::path& sub : {wd.pas6a(), wd.se6a(), wd.syo6a()})
        EXPECT_TRUE(fs::is_directory(sub)) << sub;
    EXPECT_EQ(wd.pas6a(), wd.root / "pas6a");
    EXPECT_EQ(readFile(wd.pas6a() / "bo_me.gif"), std::string("GIF89a\0\x01\x02", 9));
    EXPECT_EQ(readFile(wd.se6a() / "tukai.txt"), "\x82\xA0\r\n");
    EXPECT_TRUE(fs::is_empty(wd.syo6a()));
}

TEST(Workdir, PrepareNeverOverwritesAnExistingFile) {
    TempDir tmp;
    const fs::path assets = tmp.path / "share";
    writeFile(assets / "pas6a" / "a.gif", "installed picture");
    writeFile(assets / "se6a" / "b.txt", "installed text");
    Workdir wd{tmp.path / "work"};
    writeFile(wd.syo6a() / "pupil.txt", "a pupil's record");
    ASSERT_TRUE(prepareWorkdir(wd, assets));

    writeFile(wd.pas6a() / "a.gif", "changed by the user");
    writeFile(wd.se6a() / "b.txt", "edited text");
    writeFile(assets / "pas6a" / "c.gif", "a new picture");
    ASSERT_TRUE(prepareWorkdir(wd, assets));

    EXPECT_EQ(readFile(wd.pas6a() / "a.gif"), "changed by the user");
    EXPECT_EQ(readFile(wd.se6a() / "b.txt"), "edited text");
    EXPECT_EQ(readFile(wd.syo6a() / "pupil.txt"), "a pupil's record");
    EXPECT_EQ(readFile(wd.pas6a() / "c.gif"), "a new picture"); // missing ones are added
}

TEST(Workdir, PrepareWithoutInstalledAssetsStillMakesTheFolders) {
    TempDir tmp;
    Workdir wd{tmp.path / "w"};
    EXPECT_TRUE(prepareWorkdir(wd, tmp.path / "nothing-here"));
    EXPECT_TRUE(fs::is_directory(wd.syo6a()));
}

TEST(Workdir, PrepareFailsWhenTheFolderCannotBeMade) {
    TempDir tmp;
    writeFile(tmp.path / "plainfile", "x");
    EXPECT_FALSE(prepareWorkdir(Workdir{tmp.path / "plainfile"}, tmp.path));
}

TEST(Workdir, DefaultFolderFollowsTheDataHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::optional<std::string> xdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    const std::optional<std::string> home = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;

    setenv("HOME", "/home/pupil", 1);
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(defaultWorkdir(), fs::path("/data/home/kaperon6"));
    setenv("XDG_DATA_HOME", "relative/dir", 1); // not absolute: ignored
    EXPECT_EQ(defaultWorkdir(), fs::path("/home/pupil/.local/share/kaperon6"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(defaultWorkdir(), fs::path("/home/pupil/.local/share/kaperon6"));

    if (xdg) setenv("XDG_DATA_HOME", xdg->c_str(), 1);
    if (home) setenv("HOME", home->c_str(), 1);
    else unsetenv("HOME");
}

// ---- random source ----------------------------------------------------------------

TEST(ScriptedRandomSource, GivesTheValuesInOrderAndRefusesBadScripts) {
    ScriptedRandom rng{2, 0};
    rng.push(4);
    rng.push({1, 9});
    EXPECT_EQ(rng.draw(0, 3), 2);
    EXPECT_EQ(rng.draw(0, 0), 0);
    EXPECT_EQ(rng.draw(4, 4), 4);
    EXPECT_EQ(rng.remaining(), 2u);
    EXPECT_EQ(rng.draw(1, 2), 1);
    EXPECT_THROW(rng.draw(0, 8), std::logic_error); // 9 is outside 0..8
    EXPECT_TRUE(rng.empty());
    EXPECT_THROW(rng.draw(0, 8), std::logic_error); // exhausted

    ScriptedRandom below{0};
    EXPECT_THROW(below.draw(1, 4), std::logic_error);
}

TEST(RealRandomSource, StaysInRangeAndReachesBothEnds) {
    struct Range {
        int lo, hi;
    };
    RealRandom rng(12345);
    for (const Range& r : {Range{0, 3}, Range{1, 4}, Range{1, 2}, Range{-5, 5}, Range{10, 99}}) {
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            int v = rng.draw(r.lo, r.hi);
            ASSERT_GE(v, r.lo);
            ASSERT_LE(v, r.hi);
            seen.insert(v);
        }
        EXPECT_TRUE(seen.count(r.lo)) << r.lo << ".." << r.hi;
        EXPECT_TRUE(seen.count(r.hi)) << r.lo << ".." << r.hi;
    }
    EXPECT_EQ(rng.draw(7, 7), 7);
    RealRandom seeded; // seeded from the system
    int v = seeded.draw(1, 6);
    EXPECT_TRUE(v >= 1 && v <= 6);
}
