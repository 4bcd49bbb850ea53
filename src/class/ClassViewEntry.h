#pragma once
#include <filesystem>

#include "class/ClassCatalogue.h"

class QWidget;

namespace kap {

class ClassHost;
struct Options;

// The teacher's class view ("クラスの成績") and the reports (--report) live
// in a module of their own with Qt Charts and Print Support, loaded when the
// view first opens or a report is asked for (app/ClassView.h): a pupil's
// records screen, menu and units never map those libraries. This is the
// module's entry: the class screen over its host, and a report run.
struct ClassViewEntry {
    QWidget* (*makeScreen)(ClassHost& host);
    int (*runReport)(const Options& o, const std::filesystem::path& workdir, const UnitLookup& definitionOf,
                     int argc, char** argv);
};

} // namespace kap

// The module's one exported function.
extern "C" const kap::ClassViewEntry* kaperon6_class_view();
