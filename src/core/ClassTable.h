#pragma once
#include <string>
#include <vector>

#include "core/Workdir.h"

// The whole class at a glance: every record in syo6a read into one table,
// which the class screen, the CSV file and the printed pages all show.
//
// Reading is read-only: no record is written, no lock is taken, the
// program's temporary files (".kap-<process>-<n>.tmp") and every other
// hidden file are passed over, and a damaged record is a row of its own
// (number only, readable = false) instead of an error.
//
// What counts as damage here: a record that cannot be read whole (empty,
// cut, text where a count belongs, a value outside 16 bits, a link or
// another special file); counts that cannot be true (a negative count, or
// more questions right at the first try than questions answered, in any
// mode the record keeps); a folder lying under a record's file name; and a
// file name ending in "6a.txt" whose number the program cannot decode (not
// UTF-8, or not a number a record could have). The pupil's own program
// still reads a negative count as 0; only this view calls it damage.
namespace kap {

// What the table shows of one unit: its screen number, its title and the
// modes its score grid counts (record slot and grid caption).
struct ClassMode {
    int slot = 0;
    std::string caption;
};
struct ClassUnit {
    int form = 0;
    std::string title;
    std::vector<ClassMode> modes;
    // Modes the record file does not keep (the nets unit's levels 2 and 3):
    // counted from the history only, shown on the pupil's page.
    std::vector<ClassMode> historyModes;
};

// Questions answered without a hint, and of those right at the first check.
struct ClassCount {
    int attempts = 0;
    int corrects = 0;
    ClassCount& operator+=(const ClassCount& o) {
        attempts += o.attempts;
        corrects += o.corrects;
        return *this;
    }
};

// The share right at the first try in whole percent (rounded half up);
// -1 when no question was answered.
int sharePercent(const ClassCount& c);

struct ClassRow {
    std::string number;  // as in the file name (UTF-8; bytes that do not decode as U+FFFD)
    std::string name;    // UTF-8; empty when not readable
    bool readable = true;
    std::vector<std::vector<ClassCount>> modes; // [unit][mode], as the catalogue
    std::vector<ClassCount> units;              // per unit, the sum of its modes
    ClassCount total;
    // From the learning history (readClassTableFor): the seconds spent on
    // the units' questions in the period, and the last day anything was
    // learned at all ("YYYY-MM-DD"; empty when the history has nothing).
    int seconds = 0;
    std::string lastDay;
    std::vector<std::vector<ClassCount>> historyModes; // [unit][k], as the unit's historyModes
    // Week by week (Monday's day, oldest first), per unit: the weeks of
    // the period with learning.
    struct Week {
        std::string monday;
        std::vector<ClassCount> units;
    };
    std::vector<Week> weeks;
};

// The Monday of the week a day (YYYY-MM-DD) lies in; the text as it is when
// it does not read.
std::string mondayOf(const std::string& day);

struct ClassTable {
    std::vector<ClassUnit> units;
    std::vector<ClassRow> rows; // in number order (numberLess)
    // Set by readClassTableFor: the rows carry the history's minutes and
    // last days, and the CSV has their two columns.
    bool withHistory = false;
    std::string since, until; // the period's days (empty: open)
    std::string historyStart; // the first day in any record's history; empty: none yet
};

// Minutes shown for seconds: whole minutes, rounded half up.
int minutesOf(int seconds);

// The text shown for a record that cannot be read.
constexpr const char* kUnreadable = "読めません";

// Record numbers in order: numbers of digits only by their value (so "9"
// comes before "10"), other numbers after them by their bytes.
bool numberLess(const std::string& a, const std::string& b);

// The numbers of the records in syo6a: names "<number>6a.txt" with a valid
// number that are not folders and not hidden, in number order.
std::vector<std::string> listRecordNumbers(const Workdir& wd);

// True when the record's counts could have been counted by the program: no
// negative count and no mode with more first-try rights than questions.
// bytes: the record file as read whole.
bool countsArePossible(const std::string& recordBytes);

// The built-in record every working folder has (its name is "*").
constexpr const char* kBuiltInRecord = "123";

// A cell as a spreadsheet program will not compute or convert it: a text
// starting with '=', '+', '-', '@', a tab or a carriage return (a formula
// to a spreadsheet) gets an apostrophe in front ("'=1+1"), and so does a
// record number a spreadsheet would read as a number, a date or a time
// rather than as the text it is ("'05", "'1-2"; "12" stays as it is).
std::string neutralCell(const std::string& field);
std::string neutralNumber(const std::string& number);

// True when a file at that path would lie in one of the working folder's own
// subfolders (syo6a, pas6a, se6a) or be one of them, links and ".." followed:
// a report or a saved table never goes there, where it could replace a
// record, a picture or a text.
bool insideWorkdirFolders(const Workdir& wd, const std::filesystem::path& file);

// Reads every record listed by listRecordNumbers into a table with the
// given units.
ClassTable readClassTable(const Workdir& wd, std::vector<ClassUnit> units);

// The table over a period, the days from `since` to `until` (YYYY-MM-DD,
// each end included; empty: open). With both ends open (全期間) the counts
// are the records' own, as readClassTable; otherwise every count is what
// the record's history holds for those days, whichever computer it was
// learned on. Either way each readable row gets its minutes in the period,
// its last day of learning, its weeks and the modes only the history keeps
// from the history, and the table the day the history starts. A record that cannot be read stays a row of its own.
ClassTable readClassTableFor(const Workdir& wd, std::vector<ClassUnit> units, const std::string& since,
                             const std::string& until);

// The unit-modes the class found hardest in the table: those with a
// question answered, by the share right at the first try of all the class's
// questions together (lowest first; more questions first where equal), at
// most `most` of them. Each names the pupils whose own share in it is below
// the class's, lowest first. The built-in record 123 and unreadable records
// take no part.
struct ClassStruggle {
    int unit = 0; // index into the table's units
    int mode = 0; // index into that unit's modes
    ClassCount all;
    std::vector<size_t> pupils; // rows of the table
};
std::vector<ClassStruggle> classStruggles(const ClassTable& table, int most = 5);

// The table as CSV for spreadsheet programs: UTF-8 with a byte-order mark,
// CR LF after every line, fields quoted when they hold a comma, a quote or a
// line break, every text made safe by neutralCell / neutralNumber. Header:
// "番号", "名前", then for every unit each mode's "<title>：<caption> 問題数",
// "… 正解数", "… 正答率" followed by the unit's own three ("<title> 問題数",
// …, as the class screen's unit column), and the same three for "合計". One
// row a record; a share is whole percent, empty when no question was
// answered; an unreadable record has its number and "読めません" only.
// withBuiltIn false leaves the built-in record 123 out. A table read with
// its history (withHistory) ends each row with "学習時間（分）" and
// "最後に学習した日" (YYYY-MM-DD, empty when never).
std::string classCsv(const ClassTable& table, bool withBuiltIn = true);

} // namespace kap
