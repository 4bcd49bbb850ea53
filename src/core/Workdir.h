#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace kap {

// The working folder with its three subfolders: pas6a (pictures, layout
// setting), se6a (usage texts), syo6a (pupil records).
struct Workdir {
    std::filesystem::path root;

    std::filesystem::path pas6a() const { return root / "pas6a"; }
    std::filesystem::path se6a() const { return root / "se6a"; }
    std::filesystem::path syo6a() const { return root / "syo6a"; }
};

// The per-user default: $XDG_DATA_HOME/kaperon6, else ~/.local/share/kaperon6.
std::filesystem::path defaultWorkdir();

// What a start found and did in the working folder.
struct PrepareReport {
    bool usable = false; // the three subfolders are there
    // installed pictures and texts that are missing or cut off in the
    // working folder and could not be copied there (a full disk, ...)
    std::vector<std::filesystem::path> notSeeded;
    int repaired = 0;          // cut-off or empty copies replaced
    int leftoversRemoved = 0;  // temporary files of cut-off writes removed
};

// Creates the missing subfolders, removes the temporary files that writes
// cut off by a killed program left behind, and copies the installed pictures
// and texts (assetDir/pas6a, assetDir/se6a) into them. Every copy goes
// through a temporary file and a rename, so no cut copy is ever left.
//
// A file that exists is never overwritten, with one exception: a copy made
// by this program that is empty or cut off (the installed file begins with
// it) is copied again. The names of the files copied whole are kept in
// root/.seeded; a listed file that changes afterwards is the teacher's own
// and stays, even if it is shorter than the installed one.
PrepareReport prepareWorkdirReport(const Workdir& wd, const std::filesystem::path& assetDir);

// The same; only whether the folder can be used. False when it cannot be
// created.
bool prepareWorkdir(const Workdir& wd, const std::filesystem::path& assetDir);

// root/.seeded: one "pas6a/<name>" or "se6a/<name>" a line.
std::filesystem::path seedListPath(const Workdir& wd);

} // namespace kap
