#include "core/Options.h"

#ifndef KAPERON_VERSION
#define KAPERON_VERSION "unknown"
#endif

namespace kap {

Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    auto fail = [&o](std::string why) {
        o.action = Options::Action::Error;
        o.error = std::move(why);
        return o;
    };
    const std::string workdirEq = "--workdir=";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--workdir") {
            if (i + 1 >= args.size() || args[i + 1].empty()) return fail("--workdir needs a folder");
            o.workdir = std::filesystem::absolute(args[++i]);
        } else if (a.rfind(workdirEq, 0) == 0) {
            if (a.size() == workdirEq.size()) return fail("--workdir needs a folder");
            o.workdir = std::filesystem::absolute(a.substr(workdirEq.size()));
        } else if (a == "--report" || a.rfind("--report=", 0) == 0) {
            std::string what;
            if (a == "--report") {
                if (i + 1 >= args.size()) return fail("--report needs csv or pdf");
                what = args[++i];
            } else {
                what = a.substr(9);
            }
            if (what == "csv")
                o.report = Options::Report::Csv;
            else if (what == "pdf")
                o.report = Options::Report::Pdf;
            else
                return fail("--report needs csv or pdf");
        } else if (a == "--output" || a.rfind("--output=", 0) == 0) {
            const std::string file = a == "--output" ? (i + 1 < args.size() ? args[++i] : "") : a.substr(9);
            if (file.empty()) return fail("--output needs a file");
            o.output = std::filesystem::absolute(file);
        } else if (a == "--first-frame") {
            o.reportFirstFrame = true;
        } else if (a == "--help" || a == "-h") {
            // the first of --help and --version wins
            if (o.action == Options::Action::Run) o.action = Options::Action::Help;
        } else if (a == "--version" || a == "-V") {
            if (o.action == Options::Action::Run) o.action = Options::Action::Version;
        } else {
            return fail("unknown option " + a);
        }
    }
    if (!o.output.empty() && o.report == Options::Report::None) return fail("--output needs --report");
    if (o.action == Options::Action::Run && o.report != Options::Report::None) o.action = Options::Action::Report;
    return o;
}

std::string usageText() {
    return "usage: kaperon6 [--workdir DIR]\n"
           "       kaperon6 --report csv|pdf [--workdir DIR] [--output FILE]\n"
           "       kaperon6 --help | --version\n"
           "Arithmetic drills for the sixth school year.\n"
           "  --workdir DIR   keep pictures, texts and pupil records in DIR\n"
           "                  (default: $XDG_DATA_HOME/kaperon6, usually\n"
           "                  ~/.local/share/kaperon6)\n"
           "  --report csv|pdf\n"
           "                  write the class table (every record in the working\n"
           "                  folder) as CSV or PDF without opening a window;\n"
           "                  nothing in the folder is changed\n"
           "  --output FILE   write the report to FILE (default: standard output)\n"
           "  -h, --help      print this text and exit\n"
           "  -V, --version   print the version and exit\n";
}

std::string versionText() { return std::string("kaperon6 ") + KAPERON_VERSION + "\n"; }

} // namespace kap
