/*
 * Finds the class view's entry. An entry given to useClassView always wins. Otherwise a module is
 * loaded from the lib folder beside the executable, and its exported function supplies the entry.
 */
#include "app/ClassView.h"

#include <dlfcn.h>

#include <iostream>
#include <mutex>
#include <string>

namespace kap {

namespace {

const ClassViewEntry* linkedEntry = nullptr;

const ClassViewEntry* loadModule() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path file = exe.parent_path() / ".." / "lib" / "kaperon6" / "modules" / kClassViewModule;
    // When the executable's path cannot be read, dlopen is skipped and the failure is reported
    // like a failed load.
    void* lib = ec ? nullptr : ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = ::dlerror();
        std::cerr << "kaperon6: cannot load the class view: " << (why ? why : file.string()) << "\n";
        return nullptr;
    }
    using Entry = const ClassViewEntry* (*)();
    auto entry = reinterpret_cast<Entry>(::dlsym(lib, "kaperon6_class_view"));
    if (!entry) {
        std::cerr << "kaperon6: " << file.string() << " is not the class view\n";
        return nullptr; // left loaded: unloading Qt code is not worth the risk
    }
    return entry();
}

} // namespace

void useClassView(const ClassViewEntry* linked) { linkedEntry = linked; }

const ClassViewEntry* classView() {
    if (linkedEntry) return linkedEntry;
    // Function-local static: the load is tried only once, on first need, and a failed load keeps
    // returning null.
    static const ClassViewEntry* loaded = loadModule();
    return loaded;
}

} // namespace kap
