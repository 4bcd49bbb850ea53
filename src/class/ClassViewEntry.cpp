/*
 * Exports the class view module's entry: one static ClassViewEntry, made on the first call and
 * kept for the program's lifetime, pointing at ClassScreen creation and runClassReport.
 */
#include "class/ClassViewEntry.h"

#include "class/ClassReport.h"
#include "class/ClassScreen.h"

extern "C" const kap::ClassViewEntry* kaperon6_class_view() {
    static const kap::ClassViewEntry entry{
        [](kap::ClassHost& host) -> QWidget* { return new kap::ClassScreen(host); },
        [](const kap::Options& o, const std::filesystem::path& workdir, const kap::UnitLookup& definitionOf,
           int argc, char** argv) { return kap::runClassReport(o, workdir, definitionOf, argc, argv); },
    };
    return &entry;
}
