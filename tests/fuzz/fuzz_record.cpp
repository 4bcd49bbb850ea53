// A record file as found in syo6a: whatever it holds, reading it gives
// counts and settings within their ranges, the name the records screen
// shows is the name the read takes, and a record that reads saves and
// reads back equal (a second save writes the same bytes).
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/AppState.h"
#include "core/RecordFile.h"
#include "core/Workdir.h"

namespace fs = std::filesystem;
using namespace kapfuzz;

namespace {

const kap::Workdir& workdir() {
    static const kap::Workdir wd = [] {
        kap::Workdir w{scratchRoot() / "work"};
        fs::create_directories(w.syo6a());
        fs::create_directories(w.pas6a());
        return w;
    }();
    return wd;
}

const std::string kNumber = "123";

void checkRanges(const kap::AppState& st, const std::string& when) {
    for (int k = 0; k < kap::kUnitCount; ++k) {
        const kap::UnitStats& u = st.Stats[k];
        check(u.slots() == kap::kUnits[k].memorySlots, when + ": unit " + std::to_string(k) +
                                                           " changed its number of slots");
        for (int i = 0; i <= u.slots(); ++i) {
            check(u.Attempts[i] >= 0 && u.Corrects[i] >= 0,
                  when + ": a negative count in unit " + std::to_string(k));
            if (i > kap::kUnits[k].storedSlots || i == 0)
                check(u.Attempts[i] == 0 && u.Corrects[i] == 0,
                      when + ": a slot that is not stored was read in unit " + std::to_string(k));
        }
    }
    check(st.QuestionCountOption >= 0 && st.QuestionCountOption <= 2,
          when + ": question count option " + std::to_string(st.QuestionCountOption));
    check(st.ColourScheme >= 0 && st.ColourScheme <= 8,
          when + ": colour scheme " + std::to_string(st.ColourScheme));
}

bool sameRecord(const kap::AppState& a, const kap::AppState& b) {
    if (a.PupilName != b.PupilName || a.QuestionCountOption != b.QuestionCountOption ||
        a.ColourScheme != b.ColourScheme)
        return false;
    for (int k = 0; k < kap::kUnitCount; ++k)
        if (a.Stats[k].Attempts != b.Stats[k].Attempts || a.Stats[k].Corrects != b.Stats[k].Corrects)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const kap::Workdir& wd = workdir();
    const fs::path file = kap::recordPath(wd, kNumber);
    // A record is a few hundred short lines; whatever a file holds beyond its first
    // megabyte is not read. Lines of counts, one endless name line, commas.
    const size_t budget = size_t(16) << 20;
    for (const std::string pattern : {"12\r\n", "x", ",", "\x82\xA0"}) {
        checkBigInput("record file of \"" + escaped(pattern) + "\"", file, pattern,
                      kHundredMegabytes, budget, [&] {
                          kap::AppState st;
                          kap::loadRecord(wd, kNumber, st);
                          (void)kap::readRecordName(wd, kNumber);
                      });
    }
    return 0;
}

namespace {

// The record's reading, name and save on its bytes in memory: thousands of
// inputs a second.
void checkInMemory(const std::string& bytes) {
    kap::AppState st;
    st.PupilNumber = kNumber;
    kap::readRecordFromBytes(bytes, st);
    st.LoadedStats = st.Stats;
    checkRanges(st, "read");
    check(kap::recordNameFromBytes(bytes) == st.PupilName, "the name shown differs from the name read");

    // What reads can be saved: the name is cleaned so it can be written back.
    kap::AppState merged;
    const std::optional<std::string> saved = kap::mergedRecordBytes(bytes, st, merged);
    check(saved.has_value(), "a record that reads cannot be saved");
    kap::AppState again;
    kap::readRecordFromBytes(*saved, again);
    again.LoadedStats = again.Stats;
    checkRanges(again, "read back");
    check(sameRecord(merged, again), "the saved record reads back different");
    kap::AppState mergedAgain;
    check(kap::mergedRecordBytes(*saved, again, mergedAgain) == saved, "a second save writes other bytes");

    // Values not in the file keep what the state held; those read are the
    // same as read into an empty state.
    kap::AppState prefilled;
    for (auto& u : prefilled.Stats)
        for (int i = 1; i <= u.slots(); ++i) u.Attempts[i] = u.Corrects[i] = 7;
    kap::readRecordFromBytes(bytes, prefilled);
    for (int k = 0; k < kap::kUnitCount; ++k)
        for (int i = 1; i <= st.Stats[k].slots(); ++i)
            for (auto member : {&kap::UnitStats::Attempts, &kap::UnitStats::Corrects}) {
                const int16_t fresh = (st.Stats[k].*member)[i];
                const int16_t over = (prefilled.Stats[k].*member)[i];
                check(over == fresh || (fresh == 0 && over == 7),
                      "unit " + std::to_string(k) + " slot " + std::to_string(i) + " read as " +
                          std::to_string(over) + " over 7 but " + std::to_string(fresh) +
                          " over 0");
            }
}

// The same through a real file in syo6a, as the program reads and saves.
void checkThroughFiles(const std::string& bytes) {
    const kap::Workdir& wd = workdir();
    const fs::path file = kap::recordPath(wd, kNumber);
    writeFile(file, bytes);

    kap::AppState st;
    st.PupilNumber = kNumber;
    kap::loadRecord(wd, kNumber, st);
    checkRanges(st, "read");
    const std::optional<std::string> shown = kap::readRecordName(wd, kNumber);
    check(shown.has_value(), "an existing record file gives no name");
    check(*shown == st.PupilName, "the name shown differs from the name read");
    check(readFile(file) == bytes, "reading changed the record file");

    check(kap::saveRecord(wd, st), "a record that reads cannot be saved");
    const std::string saved = readFile(file);
    kap::AppState again;
    kap::loadRecord(wd, kNumber, again);
    checkRanges(again, "read back");
    check(sameRecord(st, again), "the saved record reads back different");
    again.PupilNumber = kNumber;
    check(kap::saveRecord(wd, again), "the record read back cannot be saved");
    check(readFile(file) == saved, "a second save writes other bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setCurrentInput(data, size);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    checkInMemory(bytes);
    // every 64th input also through the files (a save syncs to the disk)
    static unsigned inputs = 0;
    if (inputs++ % 64 == 0) checkThroughFiles(bytes);
    return 0;
}
