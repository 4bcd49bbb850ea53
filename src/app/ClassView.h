#pragma once
#include <filesystem>

class QWidget;

namespace kap {

class App;
struct Options;

// The teacher's class view ("クラスの成績") and the reports (--report) live
// in a module of their own with Qt Charts and Print Support, loaded when the
// view first opens or a report is asked for: a pupil's records screen, menu
// and units never map those libraries.
struct ClassViewEntry {
    QWidget* (*makeScreen)(App& app);
    int (*runReport)(const Options& o, const std::filesystem::path& workdir, int argc, char** argv);
};

// The module's file, in lib/kaperon6/modules beside the program's bin folder.
inline constexpr const char* kClassViewModule = "kaperon6-class.so";

// The module's entry, loaded at the first call; null when it cannot be loaded
// (said once on standard error).
const ClassViewEntry* classView();

// A program that links the class view in (the tests, the benchmark) names it
// here; classView() then loads nothing.
void useClassView(const ClassViewEntry* linked);

} // namespace kap

// The module's one exported function.
extern "C" const kap::ClassViewEntry* kaperon6_class_view();
