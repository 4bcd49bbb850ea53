// The command line: which options start the program, which print the usage
// or the version, and which are refused.
#include "core/Options.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace kap;
namespace fs = std::filesystem;
using Action = Options::Action;

// Each case gives the expected action, folder, first-frame flag and error text for one argument
// list. The first of --help and --version wins, and an unknown option is an error even after
// --help. A Qt option that takes a value swallows the next argument whatever it looks like, so
// -qwindowtitle --workdir sets no folder. Only the listed forms pass: -style=Fusion passes, while
// -title=t, -platform=offscreen and a bare -style= are unknown.
TEST(Options, EachCommandLineGivesItsAction) {
    struct Case {
        std::vector<std::string> args;
        Action action;
        std::string workdir;  // "" = the default folder
        bool firstFrame;
        std::string error;
    };
    const Case cases[] = {
        {{}, Action::Run, "", false, ""},
        {{"--workdir", "/srv/school/k6"}, Action::Run, "/srv/school/k6", false, ""},
        {{"--workdir=/srv/school/k6"}, Action::Run, "/srv/school/k6", false, ""},
        {{"--first-frame", "--workdir", "/tmp/w"}, Action::Run, "/tmp/w", true, ""},
        {{"--help"}, Action::Help, "", false, ""},
        {{"-h"}, Action::Help, "", false, ""},
        {{"--version"}, Action::Version, "", false, ""},
        {{"-V"}, Action::Version, "", false, ""},
        {{"--version", "--help"}, Action::Version, "", false, ""},
        {{"--help", "--version"}, Action::Help, "", false, ""},
        {{"--colour"}, Action::Error, "", false, "unknown option --colour"},
        {{"-x"}, Action::Error, "", false, "unknown option -x"},
        {{"school"}, Action::Error, "", false, "unknown option school"},
        {{"--help", "--bogus"}, Action::Error, "", false, "unknown option --bogus"},
        {{"--workdir"}, Action::Error, "", false, "--workdir needs a folder"},
        {{"--workdir", ""}, Action::Error, "", false, "--workdir needs a folder"},
        {{"--workdir="}, Action::Error, "", false, "--workdir needs a folder"},
        // Qt's own options are left to Qt, with their values
        {{"-platform", "offscreen", "--version"}, Action::Version, "", false, ""},
        {{"--platform", "offscreen", "--workdir", "/tmp/w"}, Action::Run, "/tmp/w", false, ""},
        {{"-style", "Fusion", "-reverse", "-stylesheet=k.qss"}, Action::Run, "", false, ""},
        {{"-style=Fusion", "--widgetcount", "-qwindowgeometry", "800x600+0+0"}, Action::Run, "", false, ""},
        {{"-display", ":1", "-geometry", "640x480", "-session", "s1"}, Action::Run, "", false, ""},
        {{"-platformpluginpath", "/p", "-platformtheme", "gtk3", "-plugin", "evdevtouch"},
         Action::Run, "", false, ""},
        {{"-qwindowtitle", "--workdir", "-qwindowicon", "k.png"}, Action::Run, "", false, ""},
        {{"-title", "--workdir", "-icon", "k.png", "-name", "k6", "--workdir", "/tmp/w"}, Action::Run, "/tmp/w", false, ""},
        {{"-testability", "-nograb", "-dograb", "-sync", "-qdevel", "-qdebug", "--version"}, Action::Version, "", false, ""},
        {{"-qmljsdebugger=port:3768", "-qmljsdebugger", "port:3768", "-visual", "33"}, Action::Run, "", false, ""},
        {{"-title"}, Action::Error, "", false, "-title needs a value"},
        {{"-title=t"}, Action::Error, "", false, "unknown option -title=t"},
        {{"-session=s1"}, Action::Error, "", false, "unknown option -session=s1"},
        {{"-graphicssystem", "raster"}, Action::Error, "", false, "unknown option -graphicssystem"},
        {{"-platform"}, Action::Error, "", false, "-platform needs a value"},
        {{"-style="}, Action::Error, "", false, "unknown option -style="},
        {{"-platform=offscreen"}, Action::Error, "", false, "unknown option -platform=offscreen"},
        {{"-reverse=1"}, Action::Error, "", false, "unknown option -reverse=1"},
        {{"-styles"}, Action::Error, "", false, "unknown option -styles"},
        {{"-"}, Action::Error, "", false, "unknown option -"},
    };
    for (const Case& c : cases) {
        std::string line;
        // Brackets show where each argument starts and ends, so an empty argument appears as [] in
        // the trace.
        for (const auto& a : c.args) line += "[" + a + "]";
        SCOPED_TRACE(line);
        const Options o = parseOptions(c.args);
        EXPECT_EQ(o.action, c.action);
        // An empty path means no folder was given; parseOptions does not fill in a default.
        EXPECT_EQ(o.workdir, fs::path(c.workdir));
        EXPECT_EQ(o.reportFirstFrame, c.firstFrame);
        EXPECT_EQ(o.error, c.error);
    }
}

// A report request keeps the kind it has read so far even when the line ends in an error, as the
// --output case without a file shows. --help still wins over --report, and --output without
// --report is refused.
TEST(Options, ReportAsksForCsvOrPdfAndAnOptionalOutput) {
    using Report = Options::Report;
    struct Case {
        std::vector<std::string> args;
        Action action;
        Report report;
        std::string output;
        std::string error;
    };
    const Case cases[] = {
        {{"--report", "csv"}, Action::Report, Report::Csv, "", ""},
        {{"--report=pdf", "--output", "/tmp/k.pdf"}, Action::Report, Report::Pdf, "/tmp/k.pdf", ""},
        {{"--output=/tmp/k.csv", "--report", "csv", "--workdir", "/w"}, Action::Report, Report::Csv, "/tmp/k.csv", ""},
        {{"--report", "csv", "--help"}, Action::Help, Report::Csv, "", ""},
        {{"--report", "xls"}, Action::Error, Report::None, "", "--report needs csv, pdf or history"},
        {{"--report"}, Action::Error, Report::None, "", "--report needs csv, pdf or history"},
        {{"--report", "csv", "--output"}, Action::Error, Report::Csv, "", "--output needs a file"},
        {{"--output", "/tmp/k.csv"}, Action::Error, Report::None, "/tmp/k.csv", "--output needs --report"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += "[" + a + "]";
        SCOPED_TRACE(line);
        const Options o = parseOptions(c.args);
        EXPECT_EQ(o.action, c.action);
        EXPECT_EQ(o.report, c.report);
        EXPECT_EQ(o.output, fs::path(c.output));
        EXPECT_EQ(o.error, c.error);
    }
}

TEST(Options, RelativeWorkdirIsTakenFromTheCurrentFolder) {
    const Options o = parseOptions({"--workdir", "k6"});
    // A relative folder is resolved against the current folder by parseOptions itself.
    EXPECT_EQ(o.workdir, fs::current_path() / "k6");
}

// Columns a line takes in a terminal: two for a Japanese character.
std::size_t columns(const std::string& line) {
    // Counts the terminal columns of UTF-8 text. A lead byte from 0xE0 counts two and skips its
    // two continuation bytes, one from 0xC0 counts one and skips one, and an ASCII byte counts
    // one. For example, two three-byte characters followed by "ab" give 2 + 2 + 1 + 1 = 6.
    std::size_t n = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c < 0x80) ++n;
        else if (c >= 0xE0) n += 2, i += 2; // the three-byte characters used here are all wide
        else if (c >= 0xC0) ++n, ++i;
    }
    return n;
}

TEST(Options, UsageLeadsInJapaneseThenEnglishThenQtsOptions) {
    const std::string usage = usageText();
    // rfind with a start of 0 can only match at position 0, so this checks that the usage begins
    // with exactly this text.
    EXPECT_EQ(usage.rfind("使い方: kaperon6 [--workdir フォルダー] [Qt のオプション]\n"
                          "        kaperon6 --report csv|pdf [--workdir フォルダー] [--output ファイル]\n"
                          "        kaperon6 --help | --version\n"
                          "小学６年生の算数ドリルです。\n"
                          "  --workdir フォルダー  ",
                          0),
              0u);
    // The English and Qt parts are each found by the blank line that leads them. The usage is then
    // cut into three, so each phrase is looked for only in its own language's part.
    const std::size_t english = usage.find("\n\nusage: kaperon6 [--workdir DIR] [Qt options]\n");
    const std::size_t qt = usage.find("\n\nQt のオプション / Qt's options:");
    ASSERT_NE(english, std::string::npos);
    ASSERT_NE(qt, std::string::npos);
    EXPECT_LT(english, qt);
    const std::string japanese = usage.substr(0, english), inEnglish = usage.substr(english, qt - english),
                      qtPart = usage.substr(qt);
    for (const char* text : {"--report csv|pdf ", "--output ファイル ", "-h, --help ", "-V, --version ",
                             "~/.config/kaperon6/kaperon6.conf", "/etc/xdg/kaperon6/kaperon6.conf",
                             "成績データは\nsyo6a/<番号>6a.txt", "設定は pas6a/kaizoudo.txt"})
        EXPECT_NE(japanese.find(text), std::string::npos) << text;
    for (const char* text : {"--workdir DIR ", "--report csv|pdf\n", "--output FILE ", "-h, --help ", "-V, --version ",
                             "records are syo6a/<number>6a.txt", "is pas6a/kaizoudo.txt"})
        EXPECT_NE(inEnglish.find(text), std::string::npos) << text;
    // Qt's options by name only, with where Qt documents them
    for (const char* opt : {"platform", "display", "style", "stylesheet", "reverse", "title", "name", "icon", "sync",
                            "nograb", "testability", "qmljsdebugger", "widgetcount", "qwindowgeometry"})
        EXPECT_TRUE(std::regex_search(qtPart, std::regex(std::string(" -") + opt + "[ \n]"))) << opt;
    EXPECT_NE(qtPart.find("\n  https://doc.qt.io/qt-6/qguiapplication.html#supported-command-line-options\n"),
              std::string::npos);
    EXPECT_LE(std::count(qtPart.begin(), qtPart.end(), '\n'), 2 + 4 + 2); // a blank line, four of names, two places
    // fits a terminal of 80 columns
    std::istringstream lines(usage);
    // Japanese characters count two columns each, so 40 of them already fill a line.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(columns(line), 80u) << line;
    // what follows a wrong command line
    EXPECT_EQ(synopsisText(), "使い方: kaperon6 [--workdir フォルダー] [Qt のオプション]\n"
                              "        kaperon6 --report csv|pdf [--workdir フォルダー] [--output ファイル]\n"
                              "        kaperon6 --help | --version\n"
                              "usage: kaperon6 [--workdir DIR] [Qt options]\n"
                              "       kaperon6 --report csv|pdf [--workdir DIR] [--output FILE]\n"
                              "       kaperon6 --help | --version\n");
    // The version macro must expand to a string literal for this concatenation to compile.
    EXPECT_EQ(versionText(), "kaperon6 " KAPERON_TEST_VERSION "\n");
}

// The history report's days: given, or today, this week, this month.
TEST(Options, TheHistoryReportTakesItsDays) {
    // Both the spaced form and the = form of --since and --until are taken as given for the
    // history report.
    const Options o = parseOptions({"--report", "history", "--since", "2026-04-01", "--until=2026-07-31"});
    EXPECT_EQ(o.action, Options::Action::Report);
    EXPECT_EQ(o.report, Options::Report::History);
    EXPECT_EQ(o.since, "2026-04-01");
    EXPECT_EQ(o.until, "2026-07-31");
    // The day is ten characters long, and its last two are the day of the month, as the month
    // check below relies on.
    const std::string today = *kap::dayOf("today");
    EXPECT_EQ(today.size(), 10u);
    // If the week began after the first of the month, this only compares the month's start with
    // the week's start; otherwise the month's start must not be after today.
    EXPECT_LE(*kap::dayOf("month"), *kap::dayOf("week") > *kap::dayOf("month") ? *kap::dayOf("week") : today);
    EXPECT_EQ(kap::dayOf("month")->substr(8), "01");
    EXPECT_LE(*kap::dayOf("week"), today);
    // Each of these is refused: a thirteenth month, a word dayOf does not take, --since without
    // --report, and an unknown report kind.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--report", "history", "--since", "2026-13-01"},
          std::vector<std::string>{"--report", "history", "--until", "yesterday"},
          std::vector<std::string>{"--workdir", "/tmp", "--since", "today"},
          std::vector<std::string>{"--report", "json"}}) {
        // 3 % size picks the fourth argument of the four-word lines, and for the two-word --report
        // json, 3 % 2 = 1 picks json.
        SCOPED_TRACE(bad[3 % bad.size()]);
        EXPECT_EQ(parseOptions(bad).action, Options::Action::Error);
    }
}

// The class reports take the same days: the table of that period.
TEST(Options, TheClassReportsTakeDaysToo) {
    for (const char* what : {"csv", "pdf"}) {
        // The csv and pdf reports take the same --since and --until as the history report.
        const Options o = parseOptions({"--report", what, "--since", "2026-09-01", "--until", "2026-12-31"});
        EXPECT_EQ(o.action, Options::Action::Report) << what;
        EXPECT_EQ(o.since, "2026-09-01");
        EXPECT_EQ(o.until, "2026-12-31");
    }
    // A word given to --since is turned into its day while parsing, so it compares equal to dayOf
    // of the same word.
    const Options week = parseOptions({"--report", "csv", "--since", "week"});
    EXPECT_EQ(week.since, *kap::dayOf("week"));
    EXPECT_EQ(parseOptions({"--report", "csv", "--since", "term"}).since, *kap::dayOf("term"));
    EXPECT_EQ(parseOptions({"--since", "week"}).action, Options::Action::Error);
}

// School terms: three by default, a school's own from [General] terms=, and
// the days of each period around a day.
TEST(Options, SchoolTermsAndPeriods) {
    using kap::SchoolTerm;
    // Text with no terms key gives nullopt, not an empty list.
    EXPECT_EQ(kap::termsInConfig("[General]\nworkdir=/srv/k\n"), std::nullopt);
    // A byte-order mark, CR LF line ends, and spaces around = and after commas are all taken. A
    // term may run past the new year, with its end month below its start month.
    EXPECT_EQ(kap::termsInConfig("\xEF\xBB\xBF[General]\r\nterms = 04-01..09-30, 10-01..03-31\r\n"),
              (std::vector<SchoolTerm>{{4, 1, 9, 30}, {10, 1, 3, 31}}));
    EXPECT_EQ(kap::termsInConfig("terms=\"04-06..07-20,09-01..12-24,01-08..03-24\"\n"),
              (std::vector<SchoolTerm>{{4, 6, 7, 20}, {9, 1, 12, 24}, {1, 8, 3, 24}}));
    // A name before a colon is kept as the term's name, with the spaces around the colon trimmed.
    EXPECT_EQ(kap::termsInConfig("terms=前期:04-01..09-30, 後期 : 10-01..03-31\n"),
              (std::vector<SchoolTerm>{{4, 1, 9, 30, "前期"}, {10, 1, 3, 31, "後期"}}));
    // Each of these is refused: an empty name, an empty list, one-digit months or days, a
    // thirteenth month, a dash as the range mark, and terms under a section other than General.
    for (const char* bad : {"terms=:04-01..09-30\n", "terms=\n", "terms=4-1..9-30\n", "terms=04-01..13-30\n", "terms=04-01-09-30\n",
                            "[Other]\nterms=04-01..09-30\n"})
        EXPECT_EQ(kap::termsInConfig(bad), std::nullopt) << bad;

    const std::vector<SchoolTerm> three = kap::defaultTerms();
    const std::vector<SchoolTerm> two{{4, 1, 9, 30}, {10, 1, 3, 31}};
    const struct {
        const char* day;
        const std::vector<SchoolTerm>* terms;
        const char* first;
        const char* last;
    } terms[] = {
        {"2026-12-13", &three, "2026-09-01", "2026-12-31"},
        {"2027-02-10", &three, "2027-01-01", "2027-03-31"},
        {"2026-04-01", &three, "2026-04-01", "2026-07-31"},
        {"2026-08-15", &three, "2026-04-01", "2026-07-31"}, // summer holidays: the term just ended
        {"2026-12-13", &two, "2026-10-01", "2027-03-31"},   // 後期 over the new year
        {"2027-02-10", &two, "2026-10-01", "2027-03-31"},
        {"2026-09-30", &two, "2026-04-01", "2026-09-30"},
    };
    // termDays gives the first and last day of the term that holds the day. A term that wraps the
    // new year spans two years, so a February day maps back to the October start of the year
    // before. A day between terms maps to the term that just ended.
    for (const auto& c : terms) {
        EXPECT_EQ(kap::termDays(c.day, *c.terms), std::make_pair(std::string(c.first), std::string(c.last))) << c.day;
    }
    using kap::Period;
    const struct {
        Period p;
        const char* first;
        const char* last;
    } periods[] = {
        {Period::Today, "2026-12-13", "2026-12-13"},
        {Period::Week, "2026-12-07", "2026-12-13"}, // the 13th is a Sunday: from Monday the 7th
        {Period::Month, "2026-12-01", "2026-12-13"},
        {Period::Term, "2026-09-01", "2026-12-31"},
        {Period::All, "", ""},
    };
    // Each period ends at the given day except Term, which runs to the end of its term; All gives
    // two empty strings.
    for (const auto& c : periods)
        EXPECT_EQ(kap::periodDays(c.p, "2026-12-13", three), std::make_pair(std::string(c.first), std::string(c.last)))
            << c.first;
    // A Monday starts its own week, so the week is just that day.
    EXPECT_EQ(kap::periodDays(Period::Week, "2026-12-14", three).first, "2026-12-14"); // a Monday
    // the term's name as the class screen says it
    const std::vector<SchoolTerm> named{{4, 1, 9, 30, "前期"}, {10, 1, 3, 31, "後期"}};
    const struct {
        const char* day;
        const std::vector<SchoolTerm>* terms;
        const char* name;
    } names[] = {{"2026-12-13", &three, "2学期"}, {"2026-08-15", &three, "1学期"}, {"2027-01-10", &three, "3学期"},
                 {"2027-01-10", &named, "後期"},  {"2026-06-01", &named, "前期"},  {"2026-06-01", &two, ""}};
    // Default terms are named by their number, named terms by their own name, and custom terms
    // without names give an empty string.
    for (const auto& c : names) EXPECT_EQ(kap::termName(c.day, *c.terms), c.name) << c.day;
}

// These cases cover workdirInConfig. A key before any section counts, quotes are stripped, and #
// and ; start comments. Keys in other sections are skipped, a relative or empty folder names
// nothing, and the key must match whole. The last key wins and its path is normalised, so
// /srv/b/../c gives /srv/c.
TEST(Options, ConfigurationTextNamesTheWorkdir) {
    struct Case {
        const char* text;
        const char* workdir; // "" = none named
    };
    const Case cases[] = {
        {"[General]\nworkdir=/srv/school/kaperon6\n", "/srv/school/kaperon6"},
        {"workdir = /srv/k6 \r\n", "/srv/k6"},
        {"[General]\nworkdir=\"/srv/with space\"\n", "/srv/with space"},
        {"# workdir=/srv/commented\n; workdir=/srv/also\n", ""},
        {"[Other]\nworkdir=/srv/other\n", ""},
        {"[Other]\nworkdir=/srv/other\n[General]\nworkdir=/srv/general\n", "/srv/general"},
        {"workdir=relative/path\n", ""},
        {"workdir=\n", ""},
        {"workdirs=/srv/x\n", ""},
        {"workdir=/srv/a\nworkdir=/srv/b/../c\n", "/srv/c"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto p = workdirInConfig(c.text);
        // An empty string stands for nullopt, so both kinds of result compare against one field.
        EXPECT_EQ(p ? p->string() : "", c.workdir);
    }
}

// A setting that names a folder but cannot be used as it stands is told
// with its line, in Japanese; the usual forms (a byte-order mark, CR LF, the
// key before any section) read as meant.
TEST(Options, ConfigurationMistakesAreToldWithTheirLine) {
    struct Case {
        std::string text;
        const char* workdir; // "" = none
        int line;            // 0 = no mistake
        const char* says;    // part of what is told
    };
    // Lines count from 1, so a workdir on the second line reports 2. Finding an empty string
    // always succeeds, so for the cases with no mistake only the line number 0 checks that nothing
    // was told.
    const Case cases[] = {
        {"\xEF\xBB\xBFworkdir=/srv/k6\r\n", "/srv/k6", 0, ""},
        {"\xEF\xBB\xBF[General]\r\nworkdir=/srv/k6\r\n", "/srv/k6", 0, ""},
        {"# school\nworkdir=~/kap\n", "", 2, "「~」は使えません"},
        {"[General]\nworkdir=kap/records\n", "", 2, "「kap/records」は / から始まっていません"},
        {"[General]\nworkdir=\n", "", 2, "workdir にフォルダーが書かれていません"},
        {"[Paths]\nworkdir=/srv/k6\n", "", 2, "workdir が [Paths] の中に書かれています"},
        {"[General]\nworkdir /srv/k6\n", "", 2, "「workdir /srv/k6」を読み取れません"},
        {"[Other]\nnot a setting\n[General]\nworkdir=/srv/k6\n", "/srv/k6", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // readConfigText gives the folder, the mistake's line and its message together; in every
        // case here with a mistake, no folder is given.
        const kap::ConfigReading r = kap::readConfigText(c.text);
        EXPECT_EQ(r.workdir ? r.workdir->string() : "", c.workdir);
        EXPECT_EQ(r.problemLine, c.line);
        EXPECT_NE(r.problem.find(c.says), std::string::npos) << r.problem;
    }
}

namespace {

// Sets an environment variable for one scope, and puts it back.
struct EnvSet {
    std::string name;
    // This holds a copy of the earlier value, since the pointer getenv returns need not stay valid
    // after setenv. When there was no earlier value, the variable is removed again.
    std::optional<std::string> old;
    EnvSet(const char* n, const std::string& v) : name(n) {
        if (const char* o = std::getenv(n)) old = o;
        ::setenv(n, v.c_str(), 1);
    }
    // Restores the earlier value or unsets the variable. The objects in a test are destroyed in
    // reverse order, after the test's last line.
    ~EnvSet() {
        if (old)
            ::setenv(name.c_str(), old->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
};

// The parent folders are created first. The temporary stream is closed at the end of the
// statement, so the file is complete before it is read.
void writeText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

} // namespace

// The school's file names the folder for every user; a user's own file
// overrides it; --workdir overrides both.
TEST(Options, TheConfigurationFilesNameTheWorkdirWithoutTheOption) {
    // The process id keeps concurrent runs apart, and the folder is cleared first in case an
    // earlier run left it behind.
    const fs::path base = fs::temp_directory_path() / ("kap-conf-" + std::to_string(::getpid()));
    fs::remove_all(base);
    // Pointing the XDG variables into the temporary folder makes the configuration files and the
    // default data folder come from there. Here XDG_CONFIG_DIRS lists two folders, with the school
    // folder first.
    EnvSet home("XDG_CONFIG_HOME", (base / "home").string());
    EnvSet dirs("XDG_CONFIG_DIRS", (base / "school").string() + ":" + (base / "vendor").string());
    EnvSet data("XDG_DATA_HOME", (base / "data").string());
    const fs::path user = base / "home/kaperon6/kaperon6.conf";
    const fs::path school = base / "school/kaperon6/kaperon6.conf";
    const fs::path vendor = base / "vendor/kaperon6/kaperon6.conf";
    // The user's file comes first, then each system folder in the order XDG_CONFIG_DIRS lists
    // them.
    EXPECT_EQ(configFiles(), (std::vector<fs::path>{user, school, vendor}));

    const Options none = parseOptions({});
    // With no file at all, the default folder lies under XDG_DATA_HOME.
    EXPECT_EQ(chosenWorkdir(none), base / "data/kaperon6");
    writeText(vendor, "[General]\nworkdir=/srv/vendor\n");
    // Each file written from here on outranks the ones before it: vendor, then school, then user,
    // and --workdir above them all.
    EXPECT_EQ(chosenWorkdir(none), "/srv/vendor");
    writeText(school, "[General]\nworkdir=/srv/school/kaperon6\n");
    EXPECT_EQ(chosenWorkdir(none), "/srv/school/kaperon6");
    // a user's file that names nothing leaves the school's folder
    writeText(user, "# nothing here\n");
    EXPECT_EQ(chosenWorkdir(none), "/srv/school/kaperon6");
    writeText(user, "[General]\nworkdir=/home/me/k6\n");
    EXPECT_EQ(chosenWorkdir(none), "/home/me/k6");
    EXPECT_EQ(chosenWorkdir(parseOptions({"--workdir", "/tmp/given"})), "/tmp/given");
    fs::remove_all(base);
}

// What the files themselves may be: too big, a pipe (never waited on), a
// folder named that is not there (a share that is not mounted). Each is
// told with the file; the folder is not made.
TEST(Options, ConfigurationFilesThatCannotBeUsedAreTold) {
    const fs::path base = fs::temp_directory_path() / ("kap-conf2-" + std::to_string(::getpid()));
    fs::remove_all(base);
    EnvSet home("XDG_CONFIG_HOME", (base / "home").string());
    EnvSet dirs("XDG_CONFIG_DIRS", (base / "school").string());
    EnvSet data("XDG_DATA_HOME", (base / "data").string());
    const fs::path user = base / "home/kaperon6/kaperon6.conf";
    const fs::path school = base / "school/kaperon6/kaperon6.conf";
    const Options none = parseOptions({});
    const fs::path share = base / "mnt/share";

    // The school's file names a folder that does not exist.
    writeText(school, "[General]\nworkdir=" + share.string() + "\n");
    kap::WorkdirChoice c = kap::chooseWorkdir(none);
    EXPECT_EQ(c.dir, share);
    // The folder is still chosen, and the message names both the file and the missing folder.
    EXPECT_NE(c.problem.find("設定ファイル " + school.string() + " で指定されたフォルダー " + share.string() + " がありません"),
              std::string::npos)
        << c.problem;
    EXPECT_FALSE(fs::exists(share));
    fs::create_directories(share);
    EXPECT_EQ(kap::chooseWorkdir(none).problem, "");

    // A mistake in the user's file is told with that file's path and its line, 2 here, even though
    // the school's file is fine.
    writeText(user, "[General]\nworkdir=~/kap\n");
    EXPECT_EQ(kap::chooseWorkdir(none).problem,
              "設定ファイル " + user.string() + " の 2 行目：「~」は使えません。「/home/…」のように、/ から始まるフォルダーを書いてください。");
    // One comment line of 70000 characters is enough to make the file too big.
    writeText(user, "# " + std::string(70000, 'x') + "\n");
    EXPECT_NE(kap::chooseWorkdir(none).problem.find("大きすぎます"), std::string::npos);
    // The file is removed first, because mkfifo fails on a path that already exists.
    fs::remove(user);
    // Opening a pipe that has no writer blocks, so the test would hang if the pipe were opened
    // before its type is checked.
    ASSERT_EQ(::mkfifo(user.c_str(), 0600), 0);
    EXPECT_NE(kap::chooseWorkdir(none).problem.find("ふつうのファイルではありません"), std::string::npos);
    fs::remove(user);
    // --workdir needs no configuration, and is made when missing
    EXPECT_EQ(kap::chooseWorkdir(parseOptions({"--workdir", "/tmp/given"})).problem, "");
    fs::remove_all(base);
}

// A share named in /etc/fstab but not mounted leaves an empty folder at
// its mount point: a working folder there is told, never filled.
TEST(Options, AWorkingFolderOnAShareThatIsNotMountedIsFound) {
    // In fstab, \040 is a space, so the third entry's mount point is /mnt/class 6; the C++ literal
    // doubles the backslash to keep it.
    const std::string fstab = "# <file system> <mount point> <type>\n"
                              "UUID=1234 / ext4 defaults 0 1\n"
                              "//server/kaperon6 /srv/kaperon6 cifs credentials=/etc/k,_netdev 0 0\n"
                              "server:/export/class\\0406 /mnt/class\\0406 nfs4 rw 0 0\n"
                              "/dev/sdb1 /data ext4 defaults 0 2\n";
    // These are two mount tables: one with the cifs share mounted, one with only the root.
    const std::string mounted = "/dev/vda1 / ext4 rw 0 0\n//server/kaperon6 /srv/kaperon6 cifs rw 0 0\n";
    const std::string notMounted = "/dev/vda1 / ext4 rw 0 0\n";
    struct Case {
        const char* dir;
        const std::string* mounts;
        const char* share; // "" = none
    };
    // A folder at or under the mount point of a network entry that is not mounted gives that mount
    // point. A folder whose name only begins with the same letters gives none, and so do folders
    // on local ext4 entries.
    const Case cases[] = {
        {"/srv/kaperon6", &notMounted, "/srv/kaperon6"},
        {"/srv/kaperon6/", &notMounted, "/srv/kaperon6"},
        {"/srv/kaperon6/6-1", &notMounted, "/srv/kaperon6"},
        {"/srv/kaperon6", &mounted, ""},
        {"/srv/kaperon6x", &notMounted, ""},
        {"/mnt/class 6/k6", &notMounted, "/mnt/class 6"},
        {"/data/k6", &notMounted, ""}, // a local disk: its own folder is fine
        {"/home/k6", &notMounted, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        const auto share = kap::unmountedShare(c.dir, fstab, *c.mounts);
        EXPECT_EQ(share ? share->string() : "", c.share);
    }
}

TEST(Options, TheInstalledExampleIsAllComments) {
    // KAP_SOURCE_DIR is not defined in this file, so the example is read from wherever the build
    // points it.
    std::ifstream in(KAP_SOURCE_DIR "/data/config/kaperon6.conf", std::ios::binary);
    ASSERT_TRUE(in);
    std::string text;
    // Reading up to a NUL character takes the whole file as one string, since the text holds none.
    std::getline(in, text, '\0');
    EXPECT_NE(text.find("workdir="), std::string::npos); // shows how
    EXPECT_FALSE(workdirInConfig(text));                 // sets nothing
    // uncommented, it names the school's folder
    std::string on = text;
    const size_t at = on.find("# workdir=");
    ASSERT_NE(at, std::string::npos);
    // Erasing the two characters "# " before the first commented workdir line turns that line into
    // a setting.
    on.erase(at, 2);
    EXPECT_TRUE(workdirInConfig(on));
}
