#pragma once
#include <filesystem>
#include <optional>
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
//   --first-frame, --report csv|pdf, --output FILE (only with --report), and
//   Qt's own options (those of Qt 6, see usageText), which are left to Qt: they are
//   skipped here with their values. Anything else is an error.
Options parseOptions(const std::vector<std::string>& args);

// The working folder named in a configuration file's text (INI, as Qt
// writes it): "workdir=DIR" in the [General] section or before any section.
// Lines starting with '#' or ';' are comments; spaces around the key and
// the value and quotes around the value are dropped. Only an absolute folder
// counts; nullopt when none is named.
std::optional<std::filesystem::path> workdirInConfig(const std::string& text);

// Where the configuration files are looked for, the first that names a
// folder winning: the user's own ($XDG_CONFIG_HOME, else ~/.config), then
// the computer's ($XDG_CONFIG_DIRS in order, else /etc/xdg), each with
// "/kaperon6/kaperon6.conf".
std::vector<std::filesystem::path> configFiles();

// The working folder: --workdir when given, else the one the configuration
// files name, else the per-user default (defaultWorkdir()).
std::filesystem::path chosenWorkdir(const Options& o);

// What --help prints: the program's options, where the working folder, the
// records and the layout setting are, in Japanese and then in English; Qt's
// own options by name on a few lines, with where Qt documents them.
std::string usageText();
// The lines "使い方: kaperon6 ..." and "usage: kaperon6 ...", printed after
// what was wrong with the command line.
std::string synopsisText();
// "kaperon6 <version>".
std::string versionText();

} // namespace kap
