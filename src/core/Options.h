#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace kap {

// What the command line asks for.
struct Options {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    std::filesystem::path workdir;  // empty: the per-user default
    bool reportFirstFrame = false;  // --first-frame, for the start-up benchmark
    std::string error;              // what was wrong, when action is Error
};

// Reads the options (args without the program's name):
//   --workdir DIR (or --workdir=DIR), --help / -h, --version / -V,
//   --first-frame, and Qt's own options (see qtOptionHelp), which are left
//   to Qt: they are skipped here with their values. Anything else is an
//   error.
Options parseOptions(const std::vector<std::string>& args);

// "usage: kaperon6 ..." and one line per option, Qt's own options included.
std::string usageText();
// "kaperon6 <version>".
std::string versionText();

} // namespace kap
