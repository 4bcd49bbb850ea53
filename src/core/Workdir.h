#pragma once
#include <filesystem>
#include <string>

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

// Creates the missing subfolders and copies the installed pictures and
// texts (assetDir/pas6a, assetDir/se6a) into them without overwriting any
// file that exists. Returns false when the folder cannot be created.
bool prepareWorkdir(const Workdir& wd, const std::filesystem::path& assetDir);

} // namespace kap
