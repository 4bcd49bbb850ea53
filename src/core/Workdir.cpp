#include "core/Workdir.h"

#include <cstdlib>
#include <system_error>

namespace kap {

namespace fs = std::filesystem;

fs::path defaultWorkdir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "kaperon6";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "kaperon6";
    return fs::current_path() / "kaperon6";
}

bool prepareWorkdir(const Workdir& wd, const fs::path& assetDir) {
    std::error_code ec;
    for (const auto& sub : {wd.pas6a(), wd.se6a(), wd.syo6a()}) {
        fs::create_directories(sub, ec);
        if (!fs::is_directory(sub, ec)) return false;
    }
    for (const char* name : {"pas6a", "se6a"}) {
        fs::path from = assetDir / name;
        if (!fs::is_directory(from, ec)) continue;
        for (const auto& entry : fs::directory_iterator(from, ec)) {
            if (!entry.is_regular_file(ec)) continue;
            fs::path to = wd.root / name / entry.path().filename();
            if (fs::exists(to, ec)) continue;
            fs::copy_file(entry.path(), to, fs::copy_options::skip_existing, ec);
        }
    }
    return true;
}

} // namespace kap
