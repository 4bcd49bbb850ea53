#pragma once
// A small class in syo6a for the class screen and the report: three pupils
// with known counts, a damaged record and a temporary file a save left.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/AppState.h"
#include "core/RecordFile.h"
#include "core/Workdir.h"

namespace kaptest {

// (form, slot) -> {attempts, corrects}
using ClassCounts = std::map<std::pair<int, int>, std::pair<int, int>>;

inline void writePupil(const kap::Workdir& wd, const std::string& number, const std::string& name,
                       const ClassCounts& counts) {
    kap::AppState st;
    for (const auto& [at, c] : counts) {
        st.statsOfForm(at.first).Attempts[size_t(at.second)] = int16_t(c.first);
        st.statsOfForm(at.first).Corrects[size_t(at.second)] = int16_t(c.second);
    }
    kap::sinki(wd, number, name, st);
}

inline void writeFileBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// 1 あおい: 体積 単位 10/7, 応用１ 4/1; 速さ 速さ 3/3 (all 17/11, 65%)
// 2 けんじ: 体積 基本 20/19 (95%)
// 3: cut after two values (読めません)
// 10 さくら: nothing answered
// .kap-99-1.tmp: a save cut off
inline void writeClassFixture(const kap::Workdir& wd) {
    std::filesystem::create_directories(wd.syo6a());
    writePupil(wd, "1", "あおい", {{{3, 1}, {10, 7}}, {{3, 3}, {4, 1}}, {{12, 2}, {3, 3}}});
    writePupil(wd, "2", "けんじ", {{{3, 2}, {20, 19}}});
    writePupil(wd, "10", "さくら", {});
    writeFileBytes(wd.syo6a() / "36a.txt", "cut\r\n 1 \r\n 1 \r\n");
    writeFileBytes(wd.syo6a() / ".kap-99-1.tmp", "temp\r\n");
}

} // namespace kaptest
