// The list of copied pictures and texts (.seeded) as found in the working
// folder: whatever it holds, a start copies what is missing, repairs a cut
// copy only when the list does not name it, never touches a teacher's own
// file nor anything outside the working folder, keeps every name the list
// had, and a second start changes nothing.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/Workdir.h"

namespace fs = std::filesystem;
using namespace kapfuzz;

namespace {

const std::string kPicture = "GIF89a installed picture";
const std::string kTeachersPicture = "the teacher's own picture";
const std::string kText = "installed usage text, line one\r\nline two\r\n";
const std::string kCutText = "installed usage"; // a copy cut off by a full disk
const std::string kOtherText = "another usage text\r\n";

fs::path assets() { return scratchRoot() / "assets"; }
kap::Workdir workdir() { return kap::Workdir{scratchRoot() / "work"}; }

void makeAssets() {
    fs::create_directories(assets() / "pas6a");
    fs::create_directories(assets() / "se6a");
    writeFile(assets() / "pas6a" / "a.gif", kPicture);
    writeFile(assets() / "se6a" / "b.txt", kText);
    writeFile(assets() / "se6a" / "c.txt", kOtherText);
}

// The names the list holds: one a line, empty lines skipped.
std::set<std::string> listed(const std::string& list) {
    std::set<std::string> names;
    size_t pos = 0;
    while (pos < list.size()) {
        size_t end = list.find('\n', pos);
        if (end == std::string::npos) end = list.size();
        if (end > pos) names.insert(list.substr(pos, end - pos));
        pos = end + 1;
    }
    return names;
}

// Every file below a folder with its bytes.
std::vector<std::pair<std::string, std::string>> tree(const fs::path& dir) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string rel = fs::relative(e.path(), dir).string();
        files.emplace_back(rel, e.is_regular_file() ? readFile(e.path()) : std::string("<folder>"));
    }
    std::sort(files.begin(), files.end());
    return files;
}

void prepareFolder(const std::string& list) {
    const kap::Workdir wd = workdir();
    fs::remove_all(wd.root);
    fs::create_directories(wd.pas6a());
    fs::create_directories(wd.se6a());
    fs::create_directories(wd.syo6a());
    writeFile(wd.pas6a() / "a.gif", kTeachersPicture);
    writeFile(wd.se6a() / "b.txt", kCutText);
    writeFile(kap::seedListPath(wd), list);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    makeAssets();
    // the same name over and over, empty lines, and as many different short
    // names as a megabyte holds (the list is read up to its first megabyte)
    std::string distinct;
    for (int a = 0; distinct.size() < (1u << 20); ++a) {
        distinct += char('A' + a % 26);
        distinct += char('A' + a / 26 % 26);
        distinct += char('A' + a / 676 % 26);
        distinct += '\n';
    }
    for (const std::string& pattern : {std::string("se6a/b.txt\n"), std::string("\n"), distinct}) {
        prepareFolder("");
        checkBigInput("list of \"" + escaped(pattern, 24) + "\"", kap::seedListPath(workdir()),
                      pattern, kHundredMegabytes, size_t(48) << 20, [] {
                          const auto report = kap::prepareWorkdirReport(workdir(), assets());
                          check(report.usable, "the working folder is not usable");
                      });
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setCurrentInput(data, size);
    const std::string list(reinterpret_cast<const char*>(data), size);
    const kap::Workdir wd = workdir();
    prepareFolder(list);
    const auto assetsBefore = tree(assets());
    const std::set<std::string> before = listed(list);
    const bool cutCopyListed = before.count("se6a/b.txt") > 0;

    const kap::PrepareReport first = kap::prepareWorkdirReport(wd, assets());
    check(first.usable, "the working folder is not usable");
    check(first.notSeeded.empty(), "a picture or text could not be copied");
    check(readFile(wd.pas6a() / "a.gif") == kTeachersPicture, "the teacher's picture was replaced");
    check(readFile(wd.se6a() / "c.txt") == kOtherText, "a missing text was not copied");
    if (cutCopyListed) {
        check(readFile(wd.se6a() / "b.txt") == kCutText, "a listed (teacher's) text was replaced");
        check(first.repaired == 0, "a repair was counted with nothing repaired");
    } else {
        check(readFile(wd.se6a() / "b.txt") == kText, "a cut copy was not repaired");
        check(first.repaired == 1, "the repair was not counted");
    }

    // nothing but the three files and the list in the working folder, the
    // installed files as they were
    const auto after = tree(wd.root);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : after) names.push_back(name);
    const std::vector<std::string> expected = {".seeded",   "pas6a",      "pas6a/a.gif", "se6a",
                                               "se6a/b.txt", "se6a/c.txt", "syo6a"};
    check(names == expected, "the working folder holds other files than expected");
    check(tree(assets()) == assetsBefore, "the installed files changed");

    // the list keeps every name it had and names what was copied whole
    std::set<std::string> want = before;
    want.insert("se6a/c.txt");
    want.insert("se6a/b.txt");
    check(listed(readFile(kap::seedListPath(wd))) == want, "the list lost or gained names");

    // a second start changes nothing
    const kap::PrepareReport second = kap::prepareWorkdirReport(wd, assets());
    check(second.usable && second.notSeeded.empty() && second.repaired == 0,
          "a second start repaired or missed something");
    check(tree(wd.root) == after, "a second start changed the working folder");
    return 0;
}
