#pragma once
// A small class in syo6a for the class screen and the report: three pupils
// with known counts, a damaged record and a temporary file a save left.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/UnitCatalogue.h"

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
    kap::writeNewRecord(wd, number, name, st);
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

// A class of 38 as a teacher has it, made partly through the program: names
// with a comma, a quote, half-width kana, one starting with "=", a long one;
// counts of every size up to the counters' limit (a total of 65534
// questions), so every figure of the printed table is as wide as it gets.
// 1 佐々木: 体積 単位 2415/2150 (89%)
// 2 けん,じ: two modes of 32767, 16384 and 16383 right (total 50% 65534問)
// 3 "まこと": 体積 単位 20/14, 基本 20/5, 応用１ 20/20 (70%, 25%, 100%; 体積 65%)
// 4 =1+1, 5 ｶﾀｶﾅﾀﾛｳ, 6 a long name; 7 to 38 counts in many units.
struct BigPupil {
    std::string number, name;
    ClassCounts counts;
};
inline std::vector<BigPupil> bigClass() {
    std::vector<BigPupil> pupils;
    pupils.push_back({"1", "佐々木", {{{3, 1}, {2415, 2150}}}});
    pupils.push_back({"2", "けん,じ", {{{3, 1}, {32767, 16384}}, {{3, 2}, {32767, 16383}}}});
    pupils.push_back({"3", "\"まこと\"", {{{3, 1}, {20, 14}}, {{3, 2}, {20, 5}}, {{3, 3}, {20, 20}}}});
    pupils.push_back({"4", "=1+1", {{{12, 2}, {9, 9}}}});
    pupils.push_back({"5", "ｶﾀｶﾅﾀﾛｳ", {{{12, 2}, {100, 1}}}});
    pupils.push_back({"6", "寿限無寿限無五劫の擦り切れ海砂利", {{{3, 1}, {999, 998}}}});
    for (int i = 7; i <= 38; ++i) {
        ClassCounts c;
        int k = 0;
        for (const kap::UnitInfo& u : kap::kUnits) {
            const int attempts = (i * 37 + k * 101) % (i % 3 == 0 ? 30000 : 900);
            if ((i + k) % 3 != 0 && attempts > 0) c[{u.form, 1 + (i + k) % u.storedSlots}] = {attempts, attempts * ((i * 7 + k) % 100) / 100};
            ++k;
        }
        pupils.push_back({std::to_string(i), "児童" + std::to_string(i), c});
    }
    return pupils;
}

inline void writeBigClassFixture(const kap::Workdir& wd) {
    std::filesystem::create_directories(wd.syo6a());
    for (const BigPupil& p : bigClass()) writePupil(wd, p.number, p.name, p.counts);
}

} // namespace kaptest
