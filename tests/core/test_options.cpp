// The command line: which options start the program, which print the usage
// or the version, and which are refused.
#include "core/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kap;
namespace fs = std::filesystem;
using Action = Options::Action;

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
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += "[" + a + "]";
        SCOPED_TRACE(line);
        const Options o = parseOptions(c.args);
        EXPECT_EQ(o.action, c.action);
        EXPECT_EQ(o.workdir, fs::path(c.workdir));
        EXPECT_EQ(o.reportFirstFrame, c.firstFrame);
        EXPECT_EQ(o.error, c.error);
    }
}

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
        {{"--report", "xls"}, Action::Error, Report::None, "", "--report needs csv or pdf"},
        {{"--report"}, Action::Error, Report::None, "", "--report needs csv or pdf"},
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
    EXPECT_EQ(o.workdir, fs::current_path() / "k6");
}

TEST(Options, UsageNamesEveryOptionAndVersionTheProgram) {
    const std::string usage = usageText();
    EXPECT_EQ(usage.rfind("usage: kaperon6 [--workdir DIR]\n", 0), 0u);
    for (const char* opt : {"--workdir DIR", "--report csv|pdf", "--output FILE", "-h, --help", "-V, --version"})
        EXPECT_NE(usage.find(opt), std::string::npos) << opt;
    EXPECT_EQ(versionText(), "kaperon6 " KAPERON_TEST_VERSION "\n");
}
