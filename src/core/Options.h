#pragma once
#include <filesystem>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace kap {

// What the command line asks for.
struct Options {
    enum class Action { Run, Help, Version, Report, Error };
    enum class Report { None, Csv, Pdf, History };
    Action action = Action::Run;
    std::filesystem::path workdir;  // empty: the per-user default
    bool reportFirstFrame = false;  // --first-frame, for the start-up benchmark
    Report report = Report::None;   // --report csv|pdf: the class table, no window
    std::filesystem::path output;   // --output FILE (empty: standard output)
    std::string since, until;       // --since / --until: YYYY-MM-DD (with any --report)
    std::string error;              // what was wrong, when action is Error
};

// Reads the options (args without the program's name):
//   --workdir DIR (or --workdir=DIR), --help / -h, --version / -V,
//   --first-frame, --report csv|pdf|history, --output FILE, --since DAY and
//   --until DAY (dayOf; these three only with --report), and
//   Qt's own options (those of Qt 6, see usageText), which are left to Qt: they are
//   skipped here with their values. Anything else is an error.
Options parseOptions(const std::vector<std::string>& args);

// What a configuration file's text (INI, as Qt writes it) says of the
// working folder: "workdir=DIR" in the [General] section or before any
// section. A byte-order mark at the start, CR LF line ends, comments
// (lines starting with '#' or ';'), spaces around the key and the value and
// quotes around the value are all fine. A mistake is told with its line,
// in Japanese: a folder that is not absolute ("~/kap", "kap"), an empty
// value, the key under another section, a line of [General] that is not
// "key=value".
struct ConfigReading {
    std::optional<std::filesystem::path> workdir; // the last one named
    int problemLine = 0;                          // 0: no mistake
    std::string problem;                          // UTF-8
};
ConfigReading readConfigText(const std::string& text);

// The absolute folder the text names; nullopt when none is named or the
// text has a mistake.
std::optional<std::filesystem::path> workdirInConfig(const std::string& text);

// The working folder and where it came from. `problem` (UTF-8, Japanese,
// naming the file and line) is set when a configuration file cannot be
// used as it stands: unreadable, not a plain file (never waited on), over
// 64 KiB, a mistake in it, or a folder it names that is not there (a
// school's share that is not mounted: the program never makes the top of a
// configured folder itself).
struct WorkdirChoice {
    std::filesystem::path dir;
    std::filesystem::path configFile; // empty: --workdir or the default
    std::string problem;
};
WorkdirChoice chooseWorkdir(const Options& o);

// The mount point of a network share in `fstab` (the text of /etc/fstab)
// that holds `dir` but is not among `mounts` (the text of
// /proc/self/mounts): the folder is then the empty one under the mount
// point. nullopt when dir is on no such share, or the share is mounted.
std::optional<std::filesystem::path> unmountedShare(const std::filesystem::path& dir, const std::string& fstab,
                                                    const std::string& mounts);

// Where the configuration files are looked for, the first that names a
// folder winning: the user's own ($XDG_CONFIG_HOME, else ~/.config), then
// the computer's ($XDG_CONFIG_DIRS in order, else /etc/xdg), each with
// "/kaperon6/kaperon6.conf".
std::vector<std::filesystem::path> configFiles();

// The working folder: --workdir when given, else the one the configuration
// files name (the first file that names one, or has a mistake, counts),
// else the per-user default (defaultWorkdir()).
std::filesystem::path chosenWorkdir(const Options& o);

// What --help prints: the program's options, where the working folder, the
// records and the layout setting are, in Japanese and then in English; Qt's
// own options by name on a few lines, with where Qt documents them.
std::string usageText();
// The lines "使い方: kaperon6 ..." and "usage: kaperon6 ...", printed after
// what was wrong with the command line.
std::string synopsisText();
// A day for --since / --until: "YYYY-MM-DD" as it stands, or "today",
// "week" (this week's Monday), "month" (the month's first day), "term"
// (the first day of the school term, see configuredTerms) in local time;
// nullopt for anything else.
std::optional<std::string> dayOf(const std::string& text);

// A school term: from month/day to month/day, each included; a term may run
// over the new year (10-01..03-31).
struct SchoolTerm {
    int fromMonth = 0, fromDay = 0, toMonth = 0, toDay = 0;
    std::string name; // UTF-8, as the class screen says it; may be empty
    bool operator==(const SchoolTerm&) const = default;
};
// Three terms unless a school sets its own: 1学期 04-01..07-31, 2学期
// 09-01..12-31, 3学期 01-01..03-31.
std::vector<SchoolTerm> defaultTerms();
// The terms a configuration file's text sets in [General] (or before any
// section): "terms=04-01..09-30,10-01..03-31" (two terms), each with a name
// before a colon if the school likes: "terms=前期:04-01..09-30,後期:10-01..03-31";
// nullopt when the text sets none or they do not read.
std::optional<std::vector<SchoolTerm>> termsInConfig(const std::string& text);
// The terms of the first configuration file (configFiles()) that sets
// them, else defaultTerms().
std::vector<SchoolTerm> configuredTerms();
// The days of the term `day` (YYYY-MM-DD) lies in, as {first, last}; on a
// day between terms (the summer holidays) the term that ended last. Empty
// strings when no term is given or the day does not read.
std::pair<std::string, std::string> termDays(const std::string& day, const std::vector<SchoolTerm>& terms);
// The name of that term (empty when it has none, or no term is given).
std::string termName(const std::string& day, const std::vector<SchoolTerm>& terms);

// The periods of the class screen and the reports, as days (YYYY-MM-DD,
// empty: open) around `today`: 今日, 今週 (from Monday), 今月, 今学期 and 全期間.
enum class Period { Today, Week, Month, Term, All };
std::pair<std::string, std::string> periodDays(Period p, const std::string& today,
                                               const std::vector<SchoolTerm>& terms);
// Today in local time (YYYY-MM-DD).
std::string todayText();

// "kaperon6 <version>".
std::string versionText();

} // namespace kap
