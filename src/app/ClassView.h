#pragma once
#include "class/ClassViewEntry.h"

namespace kap {

// The class view's module (class/ClassViewEntry.h): where it is and how it
// is loaded.
// The module's file, in lib/kaperon6/modules beside the program's bin folder.
inline constexpr const char* kClassViewModule = "kaperon6-class.so";

// The module's entry, loaded at the first call; null when it cannot be loaded
// (said once on standard error).
const ClassViewEntry* classView();

// A program that links the class view in (the tests, the benchmark) names it
// here; classView() then loads nothing.
void useClassView(const ClassViewEntry* linked);

} // namespace kap
