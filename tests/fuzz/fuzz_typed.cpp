// A record number and a name as typed on the records screen. The first
// input byte says how many of the following bytes are the number; the rest
// is the name. Whatever is typed: a number taken as valid names a file
// directly inside syo6a and nowhere else; a record made from a valid number
// and a storable name exists afterwards, shows that name, reads with empty
// counts and can be deleted; anything refused leaves the working folder as
// it was.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/AppState.h"
#include "core/RecordFile.h"
#include "core/Workdir.h"

namespace fs = std::filesystem;
using namespace kapfuzz;

namespace {

kap::Workdir workdir() { return kap::Workdir{scratchRoot() / "work"}; }

std::vector<std::string> listing() {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(scratchRoot()))
        names.push_back(fs::relative(e.path(), scratchRoot()).string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const kap::Workdir wd = workdir();
    fs::create_directories(wd.pas6a());
    fs::create_directories(wd.se6a());
    fs::create_directories(wd.syo6a());
    // a neighbour of the working folder a path in the number could reach
    writeFile(scratchRoot() / "outside6a.txt", "not a record\r\n");
    // The boxes take at most 100 characters, so no big input is typed;
    // at the most they can hold, a look-up and a creation stay small.
    const std::string longest(100, '9');
    const std::string longName = [] {
        std::string s;
        for (int i = 0; i < 100; ++i) s += "\xE3\x81\x82"; // あ
        return s;
    }();
    const size_t peak = peakHeapGrowth([&] {
        (void)kap::readRecordName(wd, longest);
        check(kap::writeNewRecord(wd, longest, longName, kap::AppState{}), "the longest record not made");
        (void)kap::readRecordName(wd, longest);
        kap::AppState st;
        kap::loadRecord(wd, longest, st);
        check(kap::deleteRecord(wd, longest), "the longest record not deleted");
    });
    check(peak <= (size_t(4) << 20), "a look-up of the longest number held " +
                                         std::to_string(peak) + " bytes of heap");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setCurrentInput(data, size);
    if (size == 0) return 0;
    const size_t numberLength = std::min<size_t>(data[0], size - 1);
    // the records screen drops the spaces around a typed number
    const std::string number = kap::trimmedRecordNumber(
        std::string(reinterpret_cast<const char*>(data) + 1, numberLength));
    const std::string name(reinterpret_cast<const char*>(data) + 1 + numberLength,
                           size - 1 - numberLength);
    const kap::Workdir wd = workdir();
    const auto before = listing();

    const bool valid = kap::isValidRecordNumber(number);
    const bool storable = kap::isStorableName(name);
    if (valid) {
        const fs::path p = kap::recordPath(wd, number);
        check(p.parent_path() == wd.syo6a(), "a valid number names a file outside syo6a");
        check(p.filename().string() == number + "6a.txt", "a valid number names another file");
        check(number.find('/') == std::string::npos && number.find('\0') == std::string::npos &&
                  number.find("..") == std::string::npos,
              "a number with a path part is taken as valid");
    }
    check(!kap::recordExists(wd, number), "a record exists before it was made");
    check(!kap::readRecordName(wd, number).has_value(), "a record that is not there has a name");

    kap::AppState empty;
    const bool made = kap::writeNewRecord(wd, number, name, empty);
    check(made == (valid && storable), std::string("creating a record ") +
                                           (made ? "worked" : "failed") + " with a number " +
                                           (valid ? "taken" : "refused") + " and a name " +
                                           (storable ? "taken" : "refused"));
    if (!made) {
        check(listing() == before, "a refused record changed the folders");
        check(!kap::deleteRecord(wd, number), "a record that is not there was deleted");
        return 0;
    }
    check(kap::recordExists(wd, number), "a record made does not exist");
    check(kap::recordEntry(wd, number) == kap::RecordEntry::File, "a record made is no file");
    const auto shown = kap::readRecordName(wd, number);
    check(shown && *shown == name, "a record made shows another name");
    kap::AppState st;
    for (auto& u : st.Stats) std::fill(u.Attempts.begin(), u.Attempts.end(), int16_t(5));
    st.QuestionCountOption = 2;
    kap::loadRecord(wd, number, st);
    check(st.PupilName == name && st.QuestionCountOption == 0 && st.ColourScheme == 0,
          "a new record reads another name or settings");
    for (int k = 0; k < kap::kUnitCount; ++k)
        for (int i = 1; i <= kap::kUnits[k].storedSlots; ++i)
            check(st.Stats[k].Attempts[i] == 0 && st.Stats[k].Corrects[i] == 0,
                  "a new record reads counts");
    check(kap::deleteRecord(wd, number), "a record made cannot be deleted");
    check(listing() == before, "making and deleting a record left something behind");
    return 0;
}
