#pragma once
#include <filesystem>

#include "class/ClassCatalogue.h"
#include "core/Options.h"

namespace kap {

// kaperon6 --report csv|pdf: reads every record of the working folder's
// syo6a and writes the class table to o.output, or to standard output when
// none is given, without a window and without changing anything in the
// folder. Where the computer's configuration keeps the class for teachers
// (core/TeacherAccess.h), only a member of the teachers' group, or whoever
// types the teacher password on the terminal, gets it. 0 when written; 1
// (with a line on standard error) when refused so, when the folder
// has no syo6a, the output would lie in the working folder's own syo6a,
// pas6a or se6a (see insideWorkdirFolders), or cannot be written. The
// columns are the units that definitionOf knows.
int runClassReport(const Options& o, const std::filesystem::path& workdir, const UnitLookup& definitionOf,
                   int argc, char** argv);

} // namespace kap
