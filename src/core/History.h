#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/AppState.h"
#include "core/Workdir.h"

// The learning history beside the records: what was learned at each save,
// when, on which computer and for how long. The record files stay as they
// are (exchangeable with other programs); the history is a file of our own
// per record, history/<number>6a.csv in the working folder:
//
//   UTF-8 with a byte-order mark, CR LF, one header line, then one line per
//   unit and mode learned since the save before:
//   time,computer,record,form,mode,questions,first_try_right,seconds,save
//   2026-12-13T10:05:00+09:00,PC-07,12,12,1,5,4,312,4711-0-9f3a...
//
// time is the save's local time with its offset, form the unit's screen
// number (as on the menu), mode the mode's number (1 up), questions those
// answered without a hint, first_try_right those right at the first check,
// seconds the time a question of that mode was on the screen (pauses of
// more than kHistoryPauseSeconds count as that long), save the save's own
// id. Fields holding a comma, a quote or a line break are quoted.
//
// Growth: at most one line per unit and mode per save, and a save follows
// a visit to a unit: a line (about 80 bytes) per unit-mode visited, never
// more than one per question. A class of 40 learning two units of two modes
// every school day (200 a year) adds 40 × 200 × 4 × 80 bytes ≈ 2.6 MB a year.
namespace kap {

inline constexpr int kHistoryPauseSeconds = 180;

struct HistoryEntry {
    std::string time;     // ISO 8601 local time with offset
    std::string computer; // host name
    std::string record;   // the record's number (UTF-8)
    int form = 0;
    int mode = 0;
    int questions = 0;
    int firstTry = 0;
    int seconds = 0;
    std::string save;

    bool operator==(const HistoryEntry&) const = default;
};

// root/history/<number>6a.csv
std::filesystem::path historyPath(const Workdir& wd, const std::string& number);

// The entries of what `sent` counted since its last save (Stats less
// LoadedStats, Seconds less SavedSeconds), one per unit and mode with a
// question or time; `time`, `computer` and `save` go into each.
std::vector<HistoryEntry> historyEntriesOf(const AppState& sent, const std::string& time,
                                           const std::string& computer, const std::string& save);

// The file's header line and one entry's line, with CR LF.
std::string historyHeader();
std::string historyLine(const HistoryEntry& e);

// Reads the entries of a history file's bytes. A line that does not read
// (cut, edited, not ours) is passed over and told: damaged is set,
// damagedLine names the first such line (1 up), damagedLines counts them.
struct HistoryReading {
    std::vector<HistoryEntry> entries;
    bool damaged = false;
    int damagedLine = 0;
    int damagedLines = 0;
};
HistoryReading parseHistory(const std::string& bytes);
// The same from the record's history file (none: no entries, not damaged).
HistoryReading readHistory(const Workdir& wd, const std::string& number);

// Adds the entries to the record's history file, leaving out those of a
// save whose id is already there (a save tried again adds nothing twice).
// The caller holds the record's save lock (see saveRecordMerging). True
// when they are all in the file.
bool appendHistory(const Workdir& wd, const std::string& number, const std::vector<HistoryEntry>& entries);

// Removes the record's history file (true when it is gone).
bool deleteHistory(const Workdir& wd, const std::string& number);

// Every record's history in the working folder as one CSV for a school's
// own analysis (the file's columns; texts a spreadsheet would compute or
// convert made safe as in the class table's CSV), oldest first, only the
// days from `since` to `until` (YYYY-MM-DD; empty: no limit). damagedFiles
// (when given) gets the files with a line that did not read.
std::string historyReport(const Workdir& wd, const std::string& since, const std::string& until,
                          std::vector<std::filesystem::path>* damagedFiles = nullptr);

// A count field of a history line: digits only (at most nine), at most
// `most`; false (v untouched) otherwise. The class table's fast reader
// reads the same fields by this too.
bool readHistoryCount(std::string_view text, int& v, long most);

// Now as ISO 8601 local time with its offset ("2026-12-13T10:05:00+09:00").
std::string localTimeNow();

} // namespace kap
