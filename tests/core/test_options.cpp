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
        // Qt's own options are left to Qt, with their values
        {{"-platform", "offscreen", "--version"}, Action::Version, "", false, ""},
        {{"--platform", "offscreen", "--workdir", "/tmp/w"}, Action::Run, "/tmp/w", false, ""},
        {{"-style", "Fusion", "-reverse", "-stylesheet=k.qss"}, Action::Run, "", false, ""},
        {{"-style=Fusion", "--widgetcount", "-qwindowgeometry", "800x600+0+0"}, Action::Run, "", false, ""},
        {{"-display", ":1", "-geometry", "640x480", "-session", "s1"}, Action::Run, "", false, ""},
        {{"-platformpluginpath", "/p", "-platformtheme", "gtk3", "-plugin", "evdevtouch"},
         Action::Run, "", false, ""},
        {{"-qwindowtitle", "--workdir", "-qwindowicon", "k.png"}, Action::Run, "", false, ""},
        {{"-platform"}, Action::Error, "", false, "-platform needs a value"},
        {{"-style="}, Action::Error, "", false, "unknown option -style="},
        {{"-platform=offscreen"}, Action::Error, "", false, "unknown option -platform=offscreen"},
        {{"-reverse=1"}, Action::Error, "", false, "unknown option -reverse=1"},
        {{"-styles"}, Action::Error, "", false, "unknown option -styles"},
        {{"-"}, Action::Error, "", false, "unknown option -"},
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

TEST(Options, RelativeWorkdirIsTakenFromTheCurrentFolder) {
    const Options o = parseOptions({"--workdir", "k6"});
    EXPECT_EQ(o.workdir, fs::current_path() / "k6");
}

TEST(Options, UsageNamesEveryOptionAndVersionTheProgram) {
    const std::string usage = usageText();
    EXPECT_EQ(usage.rfind("usage: kaperon6 [--workdir DIR] [Qt options]\n", 0), 0u);
    for (const char* opt : {"--workdir DIR", "-h, --help", "-V, --version", "\n  -platform NAME[:OPTIONS] ",
                            "\n  -style NAME ", "\n  -stylesheet FILE ", "\n  -reverse ", "\n  -display HOST:SCREEN ",
                            "\n  -qwindowgeometry WxH+X+Y ", "\n  -widgetcount "})
        EXPECT_NE(usage.find(opt), std::string::npos) << opt;
    EXPECT_EQ(versionText(), "kaperon6 " KAPERON_TEST_VERSION "\n");
}
