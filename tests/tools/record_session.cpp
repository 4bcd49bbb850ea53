// record_session WORKDIR NUMBER FORM: one program learning with a record, as
// the program does it, driven line by line from standard input (for tests
// with two programs on one shared folder, one on each computer's mount):
//   learn   prepare the folder, take the record's lock, read the record;
//           prints "lock taken|in-use HOLDER|unavailable", then "learning"
//   answer  one question answered right in the unit FORM, mode 1
//   save    prints "saved", "recreated" or "failed"
//   delete  deletes the record as the records screen does: prints "in-use
//           HOLDER" when another program learns with it, else "deleted" or
//           "not deleted"
//   quit    releases the lock and ends
//
// record_session storm WORKDIR NUMBER FORM ANSWERS START_NS: one program of a
// storm of saves. Reads the record, counts ANSWERS right answers in the unit
// FORM, mode 1, waits until START_NS (nanoseconds of the real-time clock) and
// saves once, with its learning history; prints "saved", "recreated" or
// "failed" and ends with 0, 3 or 4 ("no history" and 5 when the record was
// saved but its history not).
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "core/AppState.h"
#include "core/Counter.h"
#include "core/History.h"
#include "core/LockDir.h"
#include "core/RecordFile.h"
#include "core/RecordLock.h"
#include "core/Workdir.h"

namespace {

const char* saveText(kap::SaveResult r) {
    return r == kap::SaveResult::Saved ? "saved" : r == kap::SaveResult::Recreated ? "recreated" : "failed";
}

long long realNow() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

int storm(const kap::Workdir& wd, const std::string& number, int form, int answers, long long startNs) {
    kap::AppState st;
    st.PupilNumber = number;
    kap::loadRecord(wd, number, st);
    kap::UnitStats& u = st.statsOfForm(form);
    for (int i = 0; i < answers; ++i) {
        kap::bump(u.Attempts[1]);
        kap::bump(u.Corrects[1]);
    }
    while (realNow() < startNs) {
        const long long left = startNs - realNow();
        if (left > 2000000) std::this_thread::sleep_for(std::chrono::nanoseconds(left - 1000000));
    }
    // the learning history is written with the record, under its save lock
    const std::vector<kap::HistoryEntry> entries =
        kap::historyEntriesOf(st, kap::localTimeNow(), kap::lockdir::computerName(), kap::lockdir::newToken());
    bool added = false;
    const kap::SaveResult r =
        kap::saveRecordMerging(wd, st, nullptr, [&] { added = kap::appendHistory(wd, number, entries); });
    if (r != kap::SaveResult::Failed && !added) {
        std::cout << "no history" << std::endl;
        return 5;
    }
    std::cout << saveText(r) << std::endl;
    return r == kap::SaveResult::Saved ? 0 : r == kap::SaveResult::Recreated ? 3 : 4;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 7 && std::string(argv[1]) == "storm")
        return storm(kap::Workdir{argv[2]}, argv[3], std::stoi(argv[4]), std::stoi(argv[5]), std::stoll(argv[6]));
    if (argc != 4) {
        std::cerr << "usage: record_session WORKDIR NUMBER FORM\n"
                     "       record_session storm WORKDIR NUMBER FORM ANSWERS START_NS\n";
        return 2;
    }
    const kap::Workdir wd{argv[1]};
    const std::string number = argv[2];
    const int form = std::stoi(argv[3]);
    kap::AppState st;
    std::unique_ptr<kap::RecordLock> lock;
    std::string command;
    while (std::getline(std::cin, command)) {
        if (command == "learn") {
            if (!kap::prepareWorkdir(wd, wd.root / "no-assets")) {
                std::cout << "no folder" << std::endl;
                return 1;
            }
            kap::ensureBuiltInRecord(wd, kap::AppState{});
            kap::RecordLock::Outcome o;
            std::string holder;
            lock = kap::RecordLock::take(wd, number, o, &holder);
            std::cout << (o == kap::RecordLock::Outcome::Taken   ? "lock taken"
                          : o == kap::RecordLock::Outcome::InUse ? "lock in-use " + holder
                                                                 : std::string("lock unavailable"))
                      << std::endl;
            st.PupilNumber = number;
            kap::loadRecord(wd, number, st);
            std::cout << "learning" << std::endl;
        } else if (command == "answer") {
            kap::UnitStats& u = st.statsOfForm(form);
            kap::bump(u.Attempts[1]);
            kap::bump(u.Corrects[1]);
            std::cout << "answered" << std::endl;
        } else if (command == "save") {
            std::cout << saveText(kap::saveRecordMerging(wd, st)) << std::endl;
        } else if (command == "delete") {
            std::string holder;
            if (kap::RecordLock::heldElsewhere(wd, number, &holder))
                std::cout << "in-use " << holder << std::endl;
            else
                std::cout << (kap::deleteRecord(wd, number) ? "deleted" : "not deleted") << std::endl;
        } else if (command == "quit") {
            break;
        }
    }
    return 0;
}
