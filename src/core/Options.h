#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace kap {

// What the command line asks for.
struct Options {
    enum class Action { Run, Help, Version, Report, Error };
    enum class Report { None, Csv, Pdf };
    Action action = Action::Run;
    std::filesystem::path workdir;  // empty: the per-user default
    bool reportFirstFrame = false;  // --first-frame, for the start-up benchmark
    Report report = Report::None;   // --report csv|pdf: the class table, no window
    std::filesystem::path output;   // --output FILE (empty: standard output)
    std::string error;              // what was wrong, when action is Error
};

// Reads the options (args without the program's name):
//   --workdir DIR (or --workdir=DIR), --help / -h, --version / -V,
//   --first-frame, --report csv|pdf, --output FILE (only with --report).
// Anything else is an error.
Options parseOptions(const std::vector<std::string>& args);

// "usage: kaperon6 ..." and one line per option.
std::string usageText();
// "kaperon6 <version>".
std::string versionText();

} // namespace kap
