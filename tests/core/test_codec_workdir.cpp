/*
 * Tests three core pieces: conversion between UTF-8 and CP932, preparation of the working folder,
 * and the scripted and real random sources. The folder tests build a throwaway tree with TempDir,
 * lay out installed assets and existing copies with writeFile, and call prepareWorkdir or
 * prepareWorkdirReport. They often call it twice, to show what a later start keeps, repairs or
 * completes. Process-wide state is changed and always put back in the same test: environment
 * variables, the file size limit with the SIGXFSZ handler, and the test hook that fails a copy
 * after its temporary write.
 */
#include "core/Codec.h"
#include "core/RecordFile.h"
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
#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/AtomicFile.h"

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
    // Each case is checked three ways that must agree: encoding gives exactly the listed bytes,
    // decoding those bytes gives the UTF-8 back, and fitsCp932 accepts the text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        std::optional<std::string> bytes = toCp932(c.utf8);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(*bytes, c.cp932);
        EXPECT_EQ(fromCp932(*bytes), c.utf8);
        EXPECT_TRUE(fitsCp932(c.utf8));
    }
    // 5000 + 15 + 5000 = 10015 UTF-8 bytes, with the multibyte text in the middle, must also
    // round-trip.
    const std::string longText = std::string(5000, 'x') + "平均と速さ" + std::string(5000, 'y');
    ASSERT_TRUE(toCp932(longText).has_value());
    EXPECT_EQ(fromCp932(*toCp932(longText)), longText);
}

TEST(Codec, CharactersWithoutACp932FormAreRefused) {
    // The last input is not valid UTF-8 at all; for every input both toCp932 (no value) and
    // fitsCp932 (false) refuse it.
    for (const char* text : {"😀", "名前😀", "é", "\xFF\xFE"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(toCp932(text).has_value());
        EXPECT_FALSE(fitsCp932(text));
    }
}

TEST(Codec, InvalidBytesBecomeReplacementCharacters) {
    // U+FFFD in UTF-8; each unreadable position must decode to these three bytes.
    const std::string fffd = "\xEF\xBF\xBD";
    // a lead byte cut off at the end
    EXPECT_EQ(fromCp932("\x82"), fffd);
    EXPECT_EQ(fromCp932("A\x82"), "A" + fffd);
    // a lead byte followed by a byte that cannot trail; the rest still reads
    std::string bad = fromCp932(std::string("\x82\x0A") + "\x82\xA0");
    // Only the first three bytes are fixed, so whether the refused trailing byte yields its own
    // character is left open; the find checks that the following character still decodes.
    EXPECT_EQ(bad.substr(0, 3), fffd);
    EXPECT_NE(bad.find("あ"), std::string::npos);
    // bytes that are no CP932 character at all, alone and many in a row
    EXPECT_EQ(fromCp932("A\x80" "B\xA0" "C\xFD"), "A" + fffd + "B" + fffd + "C" + fffd);
    std::string many;
    for (int i = 0; i < 200; ++i) many += fffd;
    // 200 bad bytes must give 200 replacements (600 bytes), so a run of errors is neither merged
    // nor stops decoding.
    EXPECT_EQ(fromCp932(std::string(200, '\xFF')), many);
}

// ---- working folder -------------------------------------------------------------

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp replaces the X's in the buffer itself, which is why a writable std::string is
        // passed through data().
        std::string tmpl = (fs::temp_directory_path() / "kap-core-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps a failed cleanup from throwing out of the destructor.
        fs::remove_all(path, ec);
    }
};

void writeFile(const fs::path& p, const std::string& bytes) {
    // Parent folders are made first so tests can plant files in folders that prepareWorkdir has
    // not created yet; binary mode keeps \r\n and NUL bytes as given.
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
    // The length 9 keeps the embedded NUL byte, which a plain C-string literal would end at.
    writeFile(assets / "pas6a" / "bo_me.gif", std::string("GIF89a\0\x01\x02", 9));
    writeFile(assets / "se6a" / "tukai.txt", "\x82\xA0\r\n");
    // Neither work nor kaperon6 exists yet, so prepare must create the whole chain.
    Workdir wd{tmp.path / "work" / "kaperon6"};

    ASSERT_TRUE(prepareWorkdir(wd, assets));
    for (const fs::path& sub : {wd.pas6a(), wd.se6a(), wd.syo6a()})
        EXPECT_TRUE(fs::is_directory(sub)) << sub;
    EXPECT_EQ(wd.pas6a(), wd.root / "pas6a");
    EXPECT_EQ(readFile(wd.pas6a() / "bo_me.gif"), std::string("GIF89a\0\x01\x02", 9));
    EXPECT_EQ(readFile(wd.se6a() / "tukai.txt"), "\x82\xA0\r\n");
    // The assets hold no syo6a folder, so that folder is made but receives nothing.
    EXPECT_TRUE(fs::is_empty(wd.syo6a()));
}

TEST(Workdir, PrepareNeverOverwritesAnExistingFile) {
    TempDir tmp;
    const fs::path assets = tmp.path / "share";
    writeFile(assets / "pas6a" / "a.gif", "installed picture");
    writeFile(assets / "se6a" / "b.txt", "installed text");
    Workdir wd{tmp.path / "work"};
    // A pupil record is planted before the first start to show an existing folder with content is
    // accepted.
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
    // A missing asset folder is not a failure: the folders are still made and the result is true.
    EXPECT_TRUE(prepareWorkdir(wd, tmp.path / "nothing-here"));
    EXPECT_TRUE(fs::is_directory(wd.syo6a()));
}

TEST(Workdir, PrepareFailsWhenTheFolderCannotBeMade) {
    TempDir tmp;
    writeFile(tmp.path / "plainfile", "x");
    // The root is an existing plain file, so no folder can be made there and prepare returns
    // false.
    EXPECT_FALSE(prepareWorkdir(Workdir{tmp.path / "plainfile"}, tmp.path));
}

TEST(Workdir, DefaultFolderFollowsTheDataHome) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // The values are copied into strings because setenv may invalidate the pointers getenv
    // returned.
    const std::optional<std::string> xdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    const std::optional<std::string> home = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;

    setenv("HOME", "/home/pupil", 1);
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(defaultWorkdir(), fs::path("/data/home/kaperon6"));
    setenv("XDG_DATA_HOME", "relative/dir", 1); // not absolute: ignored
    EXPECT_EQ(defaultWorkdir(), fs::path("/home/pupil/.local/share/kaperon6"));
    unsetenv("XDG_DATA_HOME");
    // Unset falls back the same way: HOME followed by .local/share.
    EXPECT_EQ(defaultWorkdir(), fs::path("/home/pupil/.local/share/kaperon6"));

    // XDG_DATA_HOME stays unset if it was unset before, since it was removed above.
    if (xdg) setenv("XDG_DATA_HOME", xdg->c_str(), 1);
    if (home) setenv("HOME", home->c_str(), 1);
    else unsetenv("HOME");
}

namespace {

// Every file and folder below a folder, as relative paths.
std::set<std::string> tree(const fs::path& root) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root))
        names.insert(fs::relative(e.path(), root).string());
    return names;
}

bool hasTemporaryFile(const fs::path& root) {
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (isTemporaryFileName(e.path().filename().string())) return true;
    return false;
}

// Files larger than `bytes` cannot be written while this lives, as on a disk
// with that much room: writes beyond it fail (EFBIG) instead of stopping the
// program.
struct FileSizeLimit {
    rlimit old{};
    bool active = false;
    void (*oldHandler)(int) = SIG_DFL;
    explicit FileSizeLimit(rlim_t bytes) {
        if (::getrlimit(RLIMIT_FSIZE, &old) != 0) return;
        // Ignored before the limit is lowered, so an oversized write cannot meet the default
        // action of the signal; the old handler is kept for the destructor.
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = old;
        // Only the soft limit is lowered and the hard one is kept, which lets the destructor raise
        // it back without privilege.
        lim.rlim_cur = bytes;
        active = ::setrlimit(RLIMIT_FSIZE, &lim) == 0;
    }
    ~FileSizeLimit() {
        if (active) ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
};

// A process number that no program has now: that of a child that ended.
long endedProcessId() {
    pid_t child = ::fork();
    // _exit skips atexit handlers and stream flushes in the forked copy of the test process.
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<long>(child);
}

const std::string kPicture = "GIF89a" + std::string(300, '\x11') + ";";
const std::string kText = "\x82\xA0 first line\r\n\x82\xA2 second line\r\n\x82\xA4 third line\r\n";

} // namespace

TEST(Workdir, CutOrEmptyCopiesAreRepairedButTheTeachersFilesStay) {
    struct Case {
        const char* label;
        const char* file;       // in se6a
        std::string inFolder;   // what the working folder holds before the start
        bool listedAsSeeded;    // copied whole by an earlier start
        bool repaired;
    };
    // kText lines are 15, 16 and 15 bytes; the first \r\n is at 13, so the line-end cut is 15
    // bytes and 23 falls inside the second line. The cases expect only unlisted copies that are an
    // empty or cut start of the asset to be rewritten; different, longer, whole or listed copies
    // stay.
    const Case cases[] = {
        {"empty copy", "a.txt", "", false, true},
        {"copy cut in a line", "b.txt", kText.substr(0, 23), false, true},
        {"copy cut at a line end", "c.txt", kText.substr(0, kText.find("\r\n") + 2), false, true},
        {"teacher's own text", "d.txt", "\x82\xA0 my own words\r\n", false, false},
        {"longer text of the teacher's", "e.txt", kText + "more\r\n", false, false},
        {"shortened by the teacher after a whole copy", "f.txt", kText.substr(0, 23), true, false},
        {"emptied by the teacher after a whole copy", "g.txt", "", true, false},
        {"whole copy", "h.txt", kText, false, false},
    };
    TempDir tmp;
    const fs::path assets = tmp.path / "share";
    Workdir wd{tmp.path / "work"};
    // Built in the seed list's format, one root-relative path per line ending in a newline.
    std::string seededList;
    for (const Case& c : cases) {
        writeFile(assets / "se6a" / c.file, kText);
        writeFile(wd.se6a() / c.file, c.inFolder);
        if (c.listedAsSeeded) seededList += std::string("se6a/") + c.file + "\n";
    }
    writeFile(assets / "pas6a" / "cut.gif", kPicture);
    // A 10-byte cut picture, not listed, so it is repaired too; hence the count starts at 1.
    writeFile(wd.pas6a() / "cut.gif", kPicture.substr(0, 10));
    writeFile(seedListPath(wd), seededList);

    PrepareReport r = prepareWorkdirReport(wd, assets);
    ASSERT_TRUE(r.usable);
    // notSeeded lists asset copies that could not be made; here none failed.
    EXPECT_TRUE(r.notSeeded.empty());
    int repaired = 1; // the picture
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(readFile(wd.se6a() / c.file), c.repaired ? kText : c.inFolder);
        // Each bool adds 0 or 1, so the expected total is 1 + 3 = 4.
        repaired += c.repaired;
    }
    EXPECT_EQ(readFile(wd.pas6a() / "cut.gif"), kPicture);
    EXPECT_EQ(r.repaired, repaired);

    // Once copied whole, a copy is the teacher's to change: cutting it
    // afterwards is an edit, and the next start keeps it.
    writeFile(wd.se6a() / "a.txt", kText.substr(0, 5));
    writeFile(wd.pas6a() / "cut.gif", "");
    // The repairs above listed these files as copied whole, so this time the cuts are kept and
    // nothing counts as repaired.
    r = prepareWorkdirReport(wd, assets);
    EXPECT_EQ(r.repaired, 0);
    EXPECT_EQ(readFile(wd.se6a() / "a.txt"), kText.substr(0, 5));
    EXPECT_EQ(readFile(wd.pas6a() / "cut.gif"), "");
    // Repairs go through temporary files; none may be left behind.
    EXPECT_FALSE(hasTemporaryFile(wd.root));
}

TEST(Workdir, LinksAndFoldersUnderAnAssetNameAreLeftAlone) {
    TempDir tmp;
    const fs::path assets = tmp.path / "share";
    writeFile(assets / "se6a" / "link.txt", kText);
    writeFile(assets / "se6a" / "dir.txt", kText);
    Workdir wd{tmp.path / "work"};
    writeFile(tmp.path / "elsewhere.txt", "");
    fs::create_directories(wd.se6a() / "dir.txt");
    fs::create_symlink(tmp.path / "elsewhere.txt", wd.se6a() / "link.txt");

    // The link is not followed (elsewhere.txt stays empty, which would otherwise look like an
    // empty copy) and the folder is not replaced.
    PrepareReport r = prepareWorkdirReport(wd, assets);
    ASSERT_TRUE(r.usable);
    EXPECT_TRUE(fs::is_symlink(wd.se6a() / "link.txt"));
    EXPECT_EQ(readFile(tmp.path / "elsewhere.txt"), "");
    EXPECT_TRUE(fs::is_directory(wd.se6a() / "dir.txt"));
    EXPECT_EQ(r.repaired, 0);
}

TEST(Workdir, AFullDiskLeavesNoCutCopyIsReportedAndHealsOnceThereIsRoom) {
    TempDir tmp;
    const fs::path assets = tmp.path / "share";
    const std::string big(4000, 'b');
    writeFile(assets / "pas6a" / "small.gif", "GIF89a;");
    writeFile(assets / "pas6a" / "big.gif", big);
    writeFile(assets / "se6a" / "he6a3.txt", kText);
    Workdir wd{tmp.path / "work"};

    PrepareReport r;
    {
        // 1000 bytes lets small.gif (7 bytes) and he6a3.txt (46 bytes) through, but not big.gif
        // (4000 bytes).
        FileSizeLimit room(1000);
        // Skipping leaves the scope, so the destructor still restores the limit and the handler.
        if (!room.active) GTEST_SKIP() << "the file size limit cannot be set here";
        // Called inside the scope so the limit is lifted again before the checks and the second
        // start.
        r = prepareWorkdirReport(wd, assets);
    }
    ASSERT_TRUE(r.usable);
    ASSERT_EQ(r.notSeeded.size(), 1u);
    EXPECT_EQ(r.notSeeded[0], wd.pas6a() / "big.gif");
    // The partial copy is dropped, not left under the asset's name.
    EXPECT_FALSE(fs::exists(wd.pas6a() / "big.gif")); // nothing cut
    EXPECT_EQ(readFile(wd.pas6a() / "small.gif"), "GIF89a;");
    EXPECT_EQ(readFile(wd.se6a() / "he6a3.txt"), kText);
    EXPECT_FALSE(hasTemporaryFile(wd.root));

    // With the limit gone, the missing big.gif is copied on this start.
    r = prepareWorkdirReport(wd, assets);
    EXPECT_TRUE(r.notSeeded.empty());
    EXPECT_EQ(readFile(wd.pas6a() / "big.gif"), big);
}

TEST(Workdir, AnInterruptedCopyIsRefusedAndTheNextStartCompletesIt) {
    TempDir tmp;
    const fs::path assets = tmp.path / "share";
    writeFile(assets / "se6a" / "he6a3.txt", kText);
    Workdir wd{tmp.path / "work"};
    // The hook is global, so it is cleared right after the call, before any ASSERT could leave the
    // test early.
    test_hooks::setFailAfterTempWriteForTests(true);
    PrepareReport r = prepareWorkdirReport(wd, assets);
    test_hooks::setFailAfterTempWriteForTests(false);
    ASSERT_TRUE(r.usable);
    EXPECT_EQ(r.notSeeded, std::vector<fs::path>{wd.se6a() / "he6a3.txt"});
    // Nothing but the three folders exists under the root: no half copy and no temporary file.
    EXPECT_EQ(tree(wd.root), (std::set<std::string>{"pas6a", "se6a", "syo6a"}));

    r = prepareWorkdirReport(wd, assets);
    EXPECT_TRUE(r.notSeeded.empty());
    EXPECT_EQ(readFile(wd.se6a() / "he6a3.txt"), kText);
    // The successful copy is recorded by its path relative to the root.
    EXPECT_EQ(readFile(seedListPath(wd)), "se6a/he6a3.txt\n");
}

TEST(Workdir, LeftoverTemporaryFilesOfKilledWritesAreRemovedAtStart) {
    TempDir tmp;
    Workdir wd{tmp.path / "work"};
    ASSERT_TRUE(prepareWorkdir(wd, tmp.path / "none"));
    // Names follow .kap-<pid>-<n>.tmp; files of an ended process are removed, as are this
    // process's own files once they are old.
    const std::string dead = std::to_string(endedProcessId());
    const std::string self = std::to_string(::getpid());
    struct File {
        fs::path path;
        bool removed;
    };
    const File files[] = {
        {wd.syo6a() / (".kap-" + dead + "-0.tmp"), true},   // a save that was killed
        {wd.pas6a() / (".kap-" + dead + "-7.tmp"), true},   // the layout setting
        {wd.se6a() / (".kap-" + dead + "-2.tmp"), true},    // a copied text
        {wd.root / (".kap-" + dead + "-3.tmp"), true},      // the list of copies
        {wd.syo6a() / (".kap-" + self + "-1.tmp"), false},  // a write going on now
        {wd.syo6a() / (".kap-" + self + "-2.tmp"), true},   // ... older than any write
        {wd.syo6a() / "1236a.txt", false},
        {wd.syo6a() / "kap-1-1.tmp", false},
        {wd.syo6a() / ".kap-x.txt", false},
    };
    for (const File& f : files) writeFile(f.path, "x");
    // Backdated one hour so it counts as older than any write now going on; the -1 file keeps its
    // fresh time and stays.
    fs::last_write_time(wd.syo6a() / (".kap-" + self + "-2.tmp"),
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    // A folder with a matching name is neither removed nor counted.
    fs::create_directory(wd.syo6a() / (".kap-" + dead + "-9.tmp")); // not a file

    PrepareReport r = prepareWorkdirReport(wd, tmp.path / "none");
    ASSERT_TRUE(r.usable);
    int removed = 0;
    for (const File& f : files) {
        SCOPED_TRACE(f.path.string());
        EXPECT_EQ(fs::exists(f.path), !f.removed);
        removed += f.removed;
    }
    // Five entries are marked removed: the four of the ended process and the old own file.
    EXPECT_EQ(r.leftoversRemoved, removed);
    EXPECT_TRUE(fs::is_directory(wd.syo6a() / (".kap-" + dead + "-9.tmp")));
}

// ---- random source ----------------------------------------------------------------

TEST(ScriptedRandomSource, GivesTheValuesInOrderAndRefusesBadScripts) {
    // The script runs 2, 0, then the pushed 4, 1, 9; each draw takes the next value and checks it
    // against the range.
    ScriptedRandom rng{2, 0};
    rng.push(4);
    rng.push({1, 9});
    EXPECT_EQ(rng.draw(0, 3), 2);
    EXPECT_EQ(rng.draw(0, 0), 0);
    EXPECT_EQ(rng.draw(4, 4), 4);
    EXPECT_EQ(rng.remaining(), 2u);
    EXPECT_EQ(rng.draw(1, 2), 1);
    // The refused 9 is used up all the same, so the script is empty afterwards.
    EXPECT_THROW(rng.draw(0, 8), std::logic_error); // 9 is outside 0..8
    EXPECT_TRUE(rng.empty());
    EXPECT_THROW(rng.draw(0, 8), std::logic_error); // exhausted

    ScriptedRandom below{0};
    // 0 is below the range 1..4, so the draw is refused.
    EXPECT_THROW(below.draw(1, 4), std::logic_error);
}

TEST(RealRandomSource, StaysInRangeAndReachesBothEnds) {
    struct Range {
        int lo, hi;
    };
    // A fixed seed makes the run repeatable; 5000 draws cover ranges of at most 90 values.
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
    // A range of one value can only give that value.
    EXPECT_EQ(rng.draw(7, 7), 7);
    RealRandom seeded; // seeded from the system
    int v = seeded.draw(1, 6);
    EXPECT_TRUE(v >= 1 && v <= 6);
}
