// record_session WORKDIR NUMBER FORM: one program learning with a record, as
// the program does it, driven line by line from standard input (for tests
// with two programs on one shared folder, one on each computer's mount):
//   learn   prepare the folder, take the record's lock, read the record;
//           prints "lock taken|in-use HOLDER|unavailable", then "learning"
//   answer  one question answered right in the unit FORM, mode 1
//   save    prints "saved", "recreated" or "failed"
//   quit    releases the lock and ends
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "core/AppState.h"
#include "core/Counter.h"
#include "core/RecordFile.h"
#include "core/RecordLock.h"
#include "core/Workdir.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: record_session WORKDIR NUMBER FORM\n";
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
            kap::data123(wd, kap::AppState{});
            kap::RecordLock::Outcome o;
            std::string holder;
            lock = kap::RecordLock::take(wd, number, o, &holder);
            std::cout << (o == kap::RecordLock::Outcome::Taken   ? "lock taken"
                          : o == kap::RecordLock::Outcome::InUse ? "lock in-use " + holder
                                                                 : std::string("lock unavailable"))
                      << std::endl;
            st.PupilNumber = number;
            kap::yomitori(wd, number, st);
            std::cout << "learning" << std::endl;
        } else if (command == "answer") {
            kap::UnitStats& u = st.statsOfForm(form);
            kap::bump(u.Attempts[1]);
            kap::bump(u.Corrects[1]);
            std::cout << "answered" << std::endl;
        } else if (command == "save") {
            const kap::SaveResult r = kap::saveRecordMerging(wd, st);
            std::cout << (r == kap::SaveResult::Saved ? "saved" : r == kap::SaveResult::Recreated ? "recreated" : "failed")
                      << std::endl;
        } else if (command == "quit") {
            break;
        }
    }
    return 0;
}
