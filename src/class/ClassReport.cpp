/*
 * Runs the command-line class report. It checks the teachers' rule first, then refuses when the
 * working folder has no syo6a or when a named output would lie in the folder's own folders. It
 * then builds one of three things: the history report, the CSV of the class table, or the PDF. The
 * bytes go to a file or to standard output. The PDF branch starts an offscreen QGuiApplication,
 * which lives only until the bytes are made, so fonts and painting work with no display.
 */
#include "class/ClassReport.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <iostream>
#include <string>
#include <system_error>

#include <QDateTime>
#include <QGuiApplication>

#include "class/ClassCatalogue.h"
#include "class/ClassPrint.h"
#include "drill/Layout.h"
#include "core/AtomicFile.h"
#include "core/ClassTable.h"
#include "core/History.h"
#include "core/TeacherAccess.h"
#include "core/Workdir.h"

namespace kap {

namespace {

// An empty path means standard output. The flush result is checked as well as the count written,
// so a full pipe or disk still counts as a failure. A named file is written through
// writeFileAtomically.
bool writeOut(const std::filesystem::path& output, const std::string& bytes) {
    if (output.empty()) {
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
        return std::fflush(stdout) == 0 && ok;
    }
    return writeFileAtomically(output, bytes);
}

// The teachers' rule of the computer: a group's members only, or the
// teacher password asked on the terminal. False (told) when refused.
bool teacherMayReport() {
    const TeacherAccess a = teacherAccess();
    if (classOpenWithoutPassword(a)) return true;
    if (a.rule == TeacherAccess::Rule::Group) {
        std::cerr << "kaperon6: the class report is for the teachers' group " << a.group << " only\n";
        return false;
    }
    // Reached only when the rule is neither open nor a group. An empty optional means no terminal
    // could be asked.
    std::optional<std::string> typed = readPasswordFromTerminal("Teacher password: ");
    if (!typed) {
        std::cerr << "kaperon6: the class report needs the teacher password, which is asked on a terminal\n";
        return false;
    }
    const bool ok = teacherPasswordMatches(*typed, a.passwordHash);
    // The typed text is overwritten with zeros once it has been compared, on the match and the
    // mismatch alike.
    std::fill(typed->begin(), typed->end(), '\0');
    if (!ok) std::cerr << "kaperon6: wrong teacher password\n";
    return ok;
}

} // namespace

int runClassReport(const Options& o, const std::filesystem::path& workdir, const UnitLookup& definitionOf,
                   int argc, char** argv) {
    // The access check comes first, so a refusal returns 1 before the folder is looked at.
    if (!teacherMayReport()) return 1;
    const Workdir wd{workdir};
    std::error_code ec;
    if (!std::filesystem::is_directory(wd.syo6a(), ec)) {
        std::cerr << "kaperon6: no pupil records in " << wd.syo6a() << "\n";
        return 1;
    }
    // Only a named output is checked, since standard output has no path.
    if (!o.output.empty() && insideWorkdirFolders(wd, o.output)) {
        std::cerr << "kaperon6: will not write the report to " << o.output.string()
                  << ": syo6a, pas6a and se6a of the working folder hold only the program's own files\n";
        return 1;
    }
    std::string bytes;
    // The history report goes out on its own and never reads the class table. Files with
    // unreadable lines are named on standard error but do not make the run fail.
    if (o.report == Options::Report::History) {
        std::vector<std::filesystem::path> damaged;
        bytes = historyReport(wd, o.since, o.until, &damaged);
        for (const auto& f : damaged)
            std::cerr << "kaperon6: " << f.string() << " has lines that do not read; they are left out\n";
        if (!writeOut(o.output, bytes)) {
            std::cerr << "kaperon6: cannot write " << (o.output.empty() ? "the report" : o.output.string()) << "\n";
            return 1;
        }
        return 0;
    }
    // the days asked for (or all), the history's minutes and last days
    const ClassTable table = readClassTableFor(wd, classUnits(definitionOf), o.since, o.until);
    if (o.report == Options::Report::Csv) {
        bytes = classCsv(table, false); // the built-in record 123 left out, as on the screen
    } else {
        // fonts and painting, without any window or display
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // qapp must exist before the font substitutions are registered and while classPdf paints.
        // It is destroyed at the end of this block, after the bytes are made.
        QGuiApplication qapp(argc, argv);
        registerFontSubstitutions();
        bytes = classPdf(table, QString::fromStdString(workdir.string()), QDateTime::currentDateTime()).toStdString();
    }
    if (!writeOut(o.output, bytes)) {
        std::cerr << "kaperon6: cannot write " << (o.output.empty() ? "the report" : o.output.string()) << "\n";
        return 1;
    }
    return 0;
}

} // namespace kap
