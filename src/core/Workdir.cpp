#include "core/Workdir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <system_error>

#include "core/AtomicFile.h"
#include "core/LockDir.h"

namespace kap {

namespace fs = std::filesystem;

namespace {

// Installed pictures and texts are small; anything beyond this is no asset
// of ours and is not copied.
constexpr std::uintmax_t kMaxAssetBytes = 64u << 20;

// At most `limit` bytes of a plain file; nullopt when it cannot be read.
std::optional<std::string> readUpTo(const fs::path& p, std::uintmax_t limit) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    char buf[65536];
    while (bytes.size() < limit) {
        const std::streamsize want =
            static_cast<std::streamsize>(std::min<std::uintmax_t>(sizeof buf, limit - bytes.size()));
        in.read(buf, want);
        bytes.append(buf, static_cast<size_t>(in.gcount()));
        if (in.gcount() < want) break;
    }
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::set<std::string> readSeedList(const fs::path& p) {
    std::set<std::string> names;
    std::optional<std::string> bytes = readUpTo(p, 1u << 20);
    if (!bytes) return names;
    size_t pos = 0;
    while (pos < bytes->size()) {
        size_t end = bytes->find('\n', pos);
        if (end == std::string::npos) end = bytes->size();
        if (end > pos) names.insert(bytes->substr(pos, end - pos));
        pos = end + 1;
    }
    return names;
}

bool writeSeedList(const fs::path& p, const std::set<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += n + "\n";
    return writeFileAtomically(p, text);
}

} // namespace

fs::path defaultWorkdir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "kaperon6";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "kaperon6";
    return fs::current_path() / "kaperon6";
}

fs::path seedListPath(const Workdir& wd) { return wd.root / ".seeded"; }

PrepareReport prepareWorkdirReport(const Workdir& wd, const fs::path& assetDir) {
    PrepareReport report;
    std::error_code ec;
    for (const auto& sub : {wd.root, wd.pas6a(), wd.se6a(), wd.syo6a()}) {
        const bool made = !fs::exists(fs::symlink_status(sub, ec));
        fs::create_directories(sub, ec);
        if (!fs::is_directory(sub, ec)) return report;
        // in a class's shared folder, every pupil's account may write here
        if (made) shareFolderWithParentGroup(sub);
    }
    report.usable = true;

    for (const auto& dir : {wd.root, wd.pas6a(), wd.se6a(), wd.syo6a()})
        report.leftoversRemoved += removeLeftoverTemporaryFiles(dir);
    // what taking over stale locks left aside
    report.leftoversRemoved += lockdir::removeTombstones(wd.root, std::chrono::minutes(10));

    const fs::path listPath = seedListPath(wd);
    std::set<std::string> seeded = readSeedList(listPath);
    bool listChanged = false;

    for (const char* name : {"pas6a", "se6a"}) {
        const fs::path from = assetDir / name;
        if (!fs::is_directory(from, ec)) continue;
        for (const auto& entry : fs::directory_iterator(from, ec)) {
            std::error_code e2;
            if (!entry.is_regular_file(e2)) continue;
            const std::string fileName = entry.path().filename().string();
            if (isTemporaryFileName(fileName)) continue;
            const std::uintmax_t size = entry.file_size(e2);
            if (e2 || size > kMaxAssetBytes) continue;
            const std::string key = std::string(name) + "/" + fileName;
            const fs::path to = wd.root / name / entry.path().filename();

            const fs::file_status there = fs::symlink_status(to, e2);
            bool repairing = false;
            std::optional<std::string> installed;
            if (fs::exists(there)) {
                // a link or a folder of the teacher's: theirs
                if (!fs::is_regular_file(there)) continue;
                // copied whole once: the same or the teacher's own since,
                // left as it is either way (nothing to read)
                if (seeded.count(key)) continue;
                installed = readUpTo(entry.path(), size);
                std::optional<std::string> copy = readUpTo(to, size + 1);
                if (!installed || !copy) continue;
                if (*copy == *installed) {
                    if (seeded.insert(key).second) listChanged = true;
                    continue;
                }
                // copied whole once and changed since: the teacher's own
                if (seeded.count(key)) continue;
                // ours, cut off by a full disk or a killed start, only when
                // the installed file begins with it
                const bool cut = copy->size() < installed->size() &&
                                 installed->compare(0, copy->size(), *copy) == 0;
                if (!cut) continue;
                repairing = true;
            } else {
                installed = readUpTo(entry.path(), size);
                if (!installed) continue;
            }
            if (writeFileAtomically(to, *installed)) {
                seeded.insert(key);
                listChanged = true;
                if (repairing) ++report.repaired;
            } else {
                report.notSeeded.push_back(to);
            }
        }
    }
    if (listChanged) writeSeedList(listPath, seeded); // if it fails, the next start compares again
    return report;
}

bool prepareWorkdir(const Workdir& wd, const fs::path& assetDir) {
    return prepareWorkdirReport(wd, assetDir).usable;
}

} // namespace kap
