#pragma once
// A working folder of the program's own for a core test: a fresh folder in
// the temporary folder with syo6a and pas6a, removed afterwards (its
// permissions given back first, the record store's fault seams reset), and
// the file helpers the record tests share.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/AtomicFile.h"
#include "core/RecordFile.h"
#include "core/Workdir.h"

namespace kaptest {

inline std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A fresh file rather than a cut one: ext4 flushes files cut to zero on
// close, which makes thousands of rewrites slow.
inline void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) std::filesystem::remove(p, ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The lines of a text with CR LF line ends (a last line without one too).
inline std::vector<std::string> crlfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(pos));
            break;
        }
        lines.push_back(bytes.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

class WorkFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kap-work-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        base = tmpl;
        wd.root = base / "work";
        std::filesystem::create_directories(wd.syo6a());
        std::filesystem::create_directories(wd.pas6a());
    }
    void TearDown() override {
        kap::test_hooks::setFailAfterTempWriteForTests(false);
        kap::test_hooks::failReadsForTests(0, 0);
        kap::test_hooks::refuseRenamesForTests(0);
        kap::test_hooks::rewriteInPlaceForTests(-1);
        namespace fs = std::filesystem;
        std::error_code ec;
        for (const auto& p : {wd.root, wd.syo6a(), wd.pas6a()})
            if (fs::is_directory(p, ec)) fs::permissions(p, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(base, ec);
    }
    // A file of syo6a by its name ("126a.txt").
    std::filesystem::path rec(const std::string& fileName) const { return wd.syo6a() / fileName; }

    std::filesystem::path base;
    kap::Workdir wd;
};

} // namespace kaptest
