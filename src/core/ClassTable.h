#pragma once
#include <string>
#include <vector>

#include "core/Workdir.h"

// The whole class at a glance: every record in syo6a read into one table,
// which the class screen, the CSV file and the printed pages all show.
//
// Reading is read-only: no record is written, no lock is taken, the
// program's temporary files (".kap-<process>-<n>.tmp") and every other
// hidden file are passed over, and a record that cannot be read whole is a
// row of its own (number only, readable = false) instead of an error.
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
    std::string number;  // as in the file name
    std::string name;    // UTF-8; empty when not readable
    bool readable = true;
    std::vector<std::vector<ClassCount>> modes; // [unit][mode], as the catalogue
    std::vector<ClassCount> units;              // per unit, the sum of its modes
    ClassCount total;
};

struct ClassTable {
    std::vector<ClassUnit> units;
    std::vector<ClassRow> rows; // in number order (numberLess)
};

// The text shown for a record that cannot be read.
constexpr const char* kUnreadable = "読めません";

// Record numbers in order: numbers of digits only by their value (so "9"
// comes before "10"), other numbers after them by their bytes.
bool numberLess(const std::string& a, const std::string& b);

// The numbers of the records in syo6a: names "<number>6a.txt" with a valid
// number that are not folders and not hidden, in number order.
std::vector<std::string> listRecordNumbers(const Workdir& wd);

// Reads every record listed by listRecordNumbers into a table with the
// given units.
ClassTable readClassTable(const Workdir& wd, std::vector<ClassUnit> units);

// The table as CSV for spreadsheet programs: UTF-8 with a byte-order mark,
// CR LF after every line, fields quoted when they hold a comma, a quote or a
// line break. Header: "番号", "名前", then for every unit and mode
// "<title>：<caption> 問題数", "… 正解数", "… 正答率" and the same three for
// "合計". One row a record; a share is whole percent, empty when no question
// was answered; an unreadable record has its number and "読めません" only.
std::string classCsv(const ClassTable& table);

} // namespace kap
