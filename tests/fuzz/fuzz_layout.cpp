// The layout setting pas6a/kaizoudo.txt: whatever it holds, the layout
// read is 1 or 2, reading leaves the file as it was, and the layout read
// written back reads as itself.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/RecordFile.h"
#include "core/Workdir.h"

namespace fs = std::filesystem;
using namespace kapfuzz;

namespace {

const kap::Workdir& workdir() {
    // Built once per process under the scratch folder, with pas6a created so the setting file can
    // be written.
    static const kap::Workdir wd = [] {
        kap::Workdir w{scratchRoot() / "work"};
        fs::create_directories(w.pas6a());
        return w;
    }();
    return wd;
}

fs::path settingFile() { return workdir().pas6a() / "kaizoudo.txt"; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Each pattern fills a 100 MB setting file; the read must stay within 4 MiB of heap and still
    // give 1 or 2.
    for (const std::string pattern : {"2", "2\r\n", " ", "\x82"}) {
        checkBigInput("layout setting of \"" + escaped(pattern) + "\"", settingFile(), pattern,
                      kHundredMegabytes, size_t(4) << 20, [] {
                          const int16_t mode = kap::readLayoutSetting(workdir());
                          check(mode == 1 || mode == 2, "a big setting file read as " +
                                                            std::to_string(mode));
                      });
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setCurrentInput(data, size);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Each run replaces the setting file with the raw input.
    writeFile(settingFile(), bytes);

    const int16_t mode = kap::readLayoutSetting(workdir());
    check(mode == 1 || mode == 2, "the layout read as " + std::to_string(mode));
    // Compares the file's bytes with the input to show that reading does not rewrite the file.
    check(readFile(settingFile()) == bytes, "reading changed the setting file");
    // Writing back the value read, then reading again, must give the same value.
    check(kap::writeLayoutSetting(workdir(), mode), "the layout read cannot be written back");
    check(kap::readLayoutSetting(workdir()) == mode, "the layout written back reads as another");
    return 0;
}
