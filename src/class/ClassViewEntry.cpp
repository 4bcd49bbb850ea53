#include "app/ClassView.h"
#include "class/ClassReport.h"
#include "class/ClassScreen.h"

// The class view module's entry (app/ClassView.h).

extern "C" const kap::ClassViewEntry* kaperon6_class_view() {
    static const kap::ClassViewEntry entry{
        [](kap::App& app) -> QWidget* { return new kap::ClassScreen(app); },
        [](const kap::Options& o, const std::filesystem::path& workdir, int argc, char** argv) {
            return kap::runClassReport(o, workdir, argc, argv);
        },
    };
    return &entry;
}
