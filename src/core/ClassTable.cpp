/*
 * Builds the class table: one row per record file in the syo6a folder, with per-unit and per-mode
 * counts read from each record. Optionally it adds counts, study time, the last day and weekly
 * totals from each record's history file. readClassTable lists and reads the records.
 * readClassTableFor calls it and then reads history; when a period is given it replaces the
 * record's counts with sums of the history lines inside it. classStruggles and classCsv only read
 * a finished table, and every text written to the CSV passes through neutralCell or neutralNumber
 * so a spreadsheet keeps it as text.
 */
#include "core/ClassTable.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>

#include "core/AppState.h"
#include "core/AtomicFile.h"
#include "core/History.h"
#include "core/RecordFile.h"

namespace kap {

namespace fs = std::filesystem;

namespace {

// Every record file name ends in this suffix; the record number is what comes before it.
constexpr std::string_view kSuffix = "6a.txt";

bool allDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view withoutLeadingZeros(const std::string& s) {
    // At least one digit is kept, so "000" becomes "0" and compares equal to "0".
    std::string_view v(s);
    while (v.size() > 1 && v.front() == '0') v.remove_prefix(1);
    return v;
}

// A slot outside the stored counts reads as 0 instead of failing.
int slotValue(const std::vector<int16_t>& a, int slot) {
    return slot >= 0 && slot < int(a.size()) ? int(a[size_t(slot)]) : 0;
}

// Valid UTF-8 as it is; every byte that does not start a valid sequence,
// and every control character, as U+FFFD.
std::string decodable(const std::string& bytes) {
    std::string out;
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        // len is the sequence length a lead byte announces: 0x41 gives 1, 0xC3 gives 2, 0xE3 gives
        // 3, 0xF0 gives 4. A continuation byte (10xxxxxx) or a byte from 0xF8 up gives 0 and is
        // replaced.
        size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        // Control bytes below 0x20 and DEL are refused. So are lead bytes C0 and C1, which could
        // only spell overlong two-byte forms.
        bool ok = len > 0 && i + len <= bytes.size() && !(b < 0x20 || b == 0x7F) && !(len == 2 && b < 0xC2);
        for (size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
        if (ok && len == 3) {
            const unsigned char c = static_cast<unsigned char>(bytes[i + 1]);
            // E0 followed by a byte below A0 is an overlong form, and ED followed by A0 or more is
            // a surrogate; both are refused.
            ok = !(b == 0xE0 && c < 0xA0) && !(b == 0xED && c >= 0xA0);
        }
        if (ok && len == 4) {
            const unsigned char c = static_cast<unsigned char>(bytes[i + 1]);
            // F0 followed by a byte below 90 is overlong, and F4 followed by 90 or more lies
            // beyond U+10FFFF; lead bytes above F4 are refused.
            ok = b <= 0xF4 && !(b == 0xF0 && c < 0x90) && !(b == 0xF4 && c >= 0x90);
        }
        if (ok) {
            out.append(bytes, i, len);
            i += len;
        } else {
            // Only the bad lead byte is consumed and scanning resumes at the next byte, so a cut
            // sequence gives one U+FFFD per byte.
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

// What lies under a record's file name in syo6a, as the class table lists it.
struct Listed {
    std::string number; // decoded for showing
    bool usable = true; // a valid number of a file (not a folder)
};

// Lists every candidate file, unlike listRecordNumbers: a name that is not valid UTF-8, a folder,
// or an invalid number still appears but is marked not usable, and readClassTable then shows it as
// unreadable.
std::vector<Listed> listRecords(const Workdir& wd) {
    std::vector<Listed> listed;
    std::error_code ec;
    fs::directory_iterator it(wd.syo6a(), ec), end;
    // An error while listing quietly ends the list with what was read so far.
    for (; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file.empty() || file.front() == '.') continue; // temporary and hidden files
        if (file.size() <= kSuffix.size() || !std::string_view(file).ends_with(kSuffix)) continue;
        const std::string raw = file.substr(0, file.size() - kSuffix.size());
        Listed l;
        l.number = decodable(raw);
        std::error_code tec;
        const bool folder = it->symlink_status(tec).type() == fs::file_type::directory;
        // A name that decodable() changed differs from raw, so it is shown but never used as a
        // path.
        l.usable = !folder && l.number == raw && isValidRecordNumber(raw);
        listed.push_back(std::move(l));
    }
    // Sorted by the decoded text, in numberLess order.
    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) { return numberLess(a.number, b.number); });
    return listed;
}

std::optional<std::string> fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A file that cannot be opened gives nullopt, which readClassTable counts as damage.
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A text that a spreadsheet program would read as a number, a date or a
// time: digits with the signs, separators and letters of such values.
bool spreadsheetWouldConvert(const std::string& s) {
    if (s.empty()) return false;
    // Any character other than digits and " .,/:-+eE%" makes the text plain. For example "12-3" or
    // "1e5" would convert, "A12" would not.
    bool digit = false;
    for (char c : s) {
        if (c >= '0' && c <= '9') digit = true;
        else if (!(std::string_view(" .,/:-+eE%").find(c) != std::string_view::npos)) return false;
    }
    if (!digit) return false;
    // whole numbers without a leading zero read back as they are written
    const bool canonical = allDigits(s) && (s.size() == 1 || s.front() != '0') && s.size() <= 15;
    return !canonical;
}

void appendField(std::string& out, const std::string& field) {
    // A field with a comma, quote or line break is wrapped in quotes with inner quotes doubled:
    // a"b becomes "a""b".
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void appendRow(std::string& out, const std::vector<std::string>& fields) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        appendField(out, fields[i]);
    }
    // Rows end in CR LF.
    out += "\r\n";
}

void appendCount(std::vector<std::string>& fields, const ClassCount& c) {
    fields.push_back(std::to_string(c.attempts));
    fields.push_back(std::to_string(c.corrects));
    const int share = sharePercent(c);
    // A share of -1 (no attempts) leaves the cell empty instead of showing 0.
    fields.push_back(share < 0 ? std::string() : std::to_string(share));
}

void appendHeads(std::vector<std::string>& fields, const std::string& what) {
    fields.reserve(fields.size() + 3);
    fields.push_back(what + " 問題数");
    fields.push_back(what + " 正解数");
    fields.push_back(what + " 正答率");
}

// The lines of a history file as the class table needs them (the day and
// the counts), by the rules of parseHistory but without making a string of
// every field: a year of a school's history is read in a moment. A line
// with a quote goes through parseHistory itself.
template <class Take>
void scanHistory(const std::string& bytes, Take&& take) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    constexpr std::string_view columns = "time,computer,record,form,mode,questions,first_try_right,seconds,save";
    std::string_view text(bytes);
    // A leading UTF-8 byte-order mark is skipped before the heading test.
    if (text.starts_with(bom)) text.remove_prefix(bom.size());
    size_t pos = 0;
    bool first = true;
    std::string_view f[9];
    while (pos < text.size()) {
        const size_t end = text.find('\n', pos);
        // A last line without a line end is skipped.
        if (end == std::string_view::npos) break; // a cut write: passed over
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The column line is skipped only as the first line; the same text later fails the time
        // check and, having no quote, is ignored.
        if (first && line == columns) {
            first = false;
            continue;
        }
        first = false;
        if (line.empty()) continue;
        // a line with a quote, as parseHistory reads it
        auto quoted = [&] {
            if (line.find('"') == std::string_view::npos) return;
            for (const HistoryEntry& e : parseHistory(std::string(line) + "\r\n").entries)
                take(std::string_view(e.time).substr(0, 10), e.form, e.mode, e.questions, e.firstTry, e.seconds);
        };
        size_t n = 0, from = 0;
        for (;;) {
            const size_t comma = line.find(',', from);
            // A tenth field sets n to 10, which fails the n != 9 test below.
            if (n == 9) {
                n = 10; // too many
                break;
            }
            f[n++] = line.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
            if (comma == std::string_view::npos) break;
            from = comma + 1;
        }
        if (n != 9) {
            quoted();
            continue;
        }
        const std::string_view time = f[0];
        // The time must look like YYYY-MM-DDThh:mm:ss. Only its first 10 characters, the day, are
        // passed on.
        if (time.size() < 19 || time[4] != '-' || time[7] != '-' || time[10] != 'T' || time[13] != ':' || time[16] != ':') {
            quoted();
            continue;
        }
        bool digits = true;
        for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u, 11u, 12u, 14u, 15u, 17u, 18u})
            digits = digits && time[i] >= '0' && time[i] <= '9';
        int form = 0, mode = 0, questions = 0, firstTry = 0, seconds = 0;
        // A count out of range, more first-try answers than questions, an unknown form, or a quote
        // in a text field sends the line to quoted().
        if (!digits || !readHistoryCount(f[3], form, 99) || !readHistoryCount(f[4], mode, 99) ||
            !readHistoryCount(f[5], questions, 1000000) || !readHistoryCount(f[6], firstTry, 1000000) ||
            !readHistoryCount(f[7], seconds, 100000000) || firstTry > questions || unitIndexOfForm(form) < 0 ||
            f[1].find('"') != std::string_view::npos || f[2].find('"') != std::string_view::npos ||
            f[8].find('"') != std::string_view::npos) {
            quoted();
            continue;
        }
        take(time.substr(0, 10), form, mode, questions, firstTry, seconds);
    }
}

} // namespace

std::string neutralCell(const std::string& field) {
    // A leading = + - @, tab or CR could start a formula in a spreadsheet; a leading apostrophe
    // keeps it text, so =1+1 becomes '=1+1.
    if (!field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos) return "'" + field;
    return field;
}

std::string neutralNumber(const std::string& number) {
    // The number test comes first, so "0123" gets an apostrophe to keep its zero even without a
    // formula sign.
    return spreadsheetWouldConvert(number) ? "'" + number : neutralCell(number);
}

// Walks the values in the order the record reader reads them, and returns false only for an
// impossible pair: a negative count, or more correct answers than attempts. An item that is
// missing or not a number ends the walk as possible and is left for the reader to judge.
bool countsArePossible(const std::string& bytes) {
    // the values in the record reader's order: after the name's line, items
    // separated by ',' or a line end (CR LF, CR or LF)
    size_t pos = bytes.find_first_of("\r\n");
    // With no line end at all there is nothing after the name to judge.
    if (pos == std::string::npos) return true;
    auto skipLineEnd = [&] {
        if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
        if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
    };
    skipLineEnd();
    auto next = [&](long& v) {
        if (pos >= bytes.size()) return false;
        size_t end = bytes.find_first_of(",\r\n", pos);
        if (end == std::string::npos) end = bytes.size();
        std::string_view item(bytes.data() + pos, end - pos);
        pos = end;
        if (pos < bytes.size()) {
            if (bytes[pos] == ',') ++pos;
            else skipLineEnd();
        }
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        const bool negative = !item.empty() && item.front() == '-';
        if (negative || (!item.empty() && item.front() == '+')) item.remove_prefix(1);
        // More than 9 digits is refused, which keeps stol within long.
        if (item.empty() || item.size() > 9 || !allDigits(std::string(item))) return false;
        v = std::stol(std::string(item));
        if (negative) v = -v;
        return true;
    };
    // the catalogue's layout (UnitCatalogue.h); a short record is the
    // reader's to tell, a newer version's values after the known ones are not
    // looked at
    for (const RecordStep& step : kRecordSteps) {
        if (step.kind == RecordStep::UnitPairs) {
            for (int i = 1; i <= kUnits[size_t(step.unit)].storedSlots; ++i) {
                long attempts = 0, corrects = 0;
                if (!next(attempts)) return true;
                // A record cut off after an attempts value is possible as long as that value is
                // not negative.
                if (!next(corrects)) return attempts >= 0;
                if (attempts < 0 || corrects < 0 || corrects > attempts) return false;
            }
        } else if (step.kind == RecordStep::Settings) {
            long setting = 0;
            // A settings step takes two values, which are read but not judged.
            if (!next(setting) || !next(setting)) return true;
        }
    }
    return true;
}

// True when the file lies inside the syo6a, pas6a, se6a or history folder, compared after
// weakly_canonical with letter case folded. A path that cannot be resolved counts as inside, so
// doubt leans toward true.
bool insideWorkdirFolders(const Workdir& wd, const std::filesystem::path& file) {
    std::error_code ec;
    const fs::path target = fs::weakly_canonical(fs::absolute(file, ec), ec);
    if (ec) return true; // cannot tell: not there either
    for (const fs::path& folder : {wd.syo6a(), wd.pas6a(), wd.se6a(), wd.root / "history"}) {
        std::error_code fec;
        const fs::path f = fs::weakly_canonical(fs::absolute(folder, fec), fec);
        if (fec) continue;
        // a share may not tell "SYO6A" from "syo6a": neither do we
        const auto sameName = [](const fs::path& a, const fs::path& b) {
            const std::string x = a.string(), y = b.string();
            return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](char c, char d) {
                       return std::tolower(static_cast<unsigned char>(c)) == std::tolower(static_cast<unsigned char>(d));
                   });
        };
        // Every component of the folder must match the start of the target. With folder /w/syo6a,
        // /w/SYO6A/12 is inside but /w/syo6ab is not.
        const auto [fi, ti] = std::mismatch(f.begin(), f.end(), target.begin(), target.end(), sameName);
        if (fi == f.end()) return true;
    }
    return false;
}

int sharePercent(const ClassCount& c) {
    if (c.attempts <= 0) return -1;
    // Rounded to the nearest percent, halves up: 2 of 3 gives (400+3)/6 = 67, and 1 of 8 gives
    // (200+8)/16 = 13.
    return int((long(c.corrects) * 200 + c.attempts) / (long(c.attempts) * 2));
}

bool numberLess(const std::string& a, const std::string& b) {
    // All-digit numbers sort before the rest, by value with leading zeros ignored ("9" before
    // "10"). Ties such as "07" and "7" fall back to plain text, as do names that are not all
    // digits.
    const bool da = allDigits(a), db = allDigits(b);
    if (da != db) return da;
    if (da) {
        const std::string_view va = withoutLeadingZeros(a), vb = withoutLeadingZeros(b);
        if (va.size() != vb.size()) return va.size() < vb.size();
        if (va != vb) return va < vb;
    }
    return a < b;
}

// Uses the same filters as listRecords, but leaves out folders and names that are not valid
// numbers.
std::vector<std::string> listRecordNumbers(const Workdir& wd) {
    std::vector<std::string> numbers;
    std::error_code ec;
    fs::directory_iterator it(wd.syo6a(), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (file.empty() || file.front() == '.') continue; // temporary and hidden files
        if (file.size() <= kSuffix.size() || !std::string_view(file).ends_with(kSuffix)) continue;
        std::error_code tec;
        if (it->symlink_status(tec).type() == fs::file_type::directory) continue;
        std::string number = file.substr(0, file.size() - kSuffix.size());
        if (!isValidRecordNumber(number)) continue;
        numbers.push_back(std::move(number));
    }
    std::sort(numbers.begin(), numbers.end(), numberLess);
    return numbers;
}

ClassTable readClassTable(const Workdir& wd, std::vector<ClassUnit> units) {
    ClassTable t;
    t.units = std::move(units);
    std::vector<int> statIndex;
    // A form with no stats slot maps to -1, and its modes then read 0.
    for (const ClassUnit& u : t.units) statIndex.push_back(unitIndexOfForm(u.form));

    const std::vector<Listed> listed = listRecords(wd);
    t.rows.reserve(listed.size());
    AppState st;
    for (const Listed& l : listed) {
        const std::string& number = l.number;
        ClassRow row;
        row.number = number;
        // st is reused for every record, so its counts are cleared first.
        for (auto& s : st.Stats) s.clear();
        bool whole = l.usable && readRecord(wd, number, st) == RecordReading::Whole;
        if (whole) {
            // counts that cannot be true are damage too (the reader takes a
            // negative count for 0)
            const std::optional<std::string> bytes = fileBytes(recordPath(wd, number));
            // A record the reader takes as whole is read again as bytes and rejected when a count
            // pair is impossible.
            whole = bytes && countsArePossible(*bytes);
        }
        if (!whole) {
            row.readable = false;
            t.rows.push_back(std::move(row));
            continue;
        }
        row.name = st.PupilName;
        row.modes.resize(t.units.size());
        row.units.resize(t.units.size());
        for (size_t u = 0; u < t.units.size(); ++u) {
            const int k = statIndex[u];
            for (const ClassMode& m : t.units[u].modes) {
                ClassCount c;
                if (k >= 0) {
                    c.attempts = slotValue(st.Stats[size_t(k)].Attempts, m.slot);
                    c.corrects = slotValue(st.Stats[size_t(k)].Corrects, m.slot);
                }
                row.modes[u].push_back(c);
                // Unit and total sums are built only from the modes the table shows.
                row.units[u] += c;
            }
            row.total += row.units[u];
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

// Returns the Monday of the week containing a YYYY-MM-DD day, in the same form. Text that is not
// such a date, or has a month outside 1..12 or a day below 1, comes back unchanged.
std::string mondayOf(const std::string& day) {
    auto digits = [&](size_t at, size_t n, int& v) {
        v = 0;
        for (size_t i = at; i < at + n; ++i) {
            if (day[i] < '0' || day[i] > '9') return false;
            v = v * 10 + (day[i] - '0');
        }
        return true;
    };
    int y = 0, m = 0, d = 0;
    if (day.size() != 10 || day[4] != '-' || day[7] != '-' || !digits(0, 4, y) || !digits(5, 2, m) || !digits(8, 2, d) ||
        m < 1 || m > 12 || d < 1)
        return day;
    // days since 1970-01-01 (a Thursday) of the proleptic Gregorian calendar
    const int yy = y - (m <= 2);
    const int era = (yy >= 0 ? yy : yy - 399) / 400;
    const int yoe = yy - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    long days = long(era) * 146097 + doe - 719468;
    // Day 0 (1970-01-01) is a Thursday: ((0 % 7) + 7 + 3) % 7 = 3 days back gives Monday
    // 1969-12-29. The +7 keeps negative days right.
    days -= ((days % 7) + 7 + 3) % 7; // back to Monday
    // and back to a date
    const long z = days + 719468;
    const long e2 = (z >= 0 ? z : z - 146096) / 146097;
    const long doe2 = z - e2 * 146097;
    const long yoe2 = (doe2 - doe2 / 1460 + doe2 / 36524 - doe2 / 146096) / 365;
    const long doy2 = doe2 - (365 * yoe2 + yoe2 / 4 - yoe2 / 100);
    const long mp = (5 * doy2 + 2) / 153;
    const int dd = int(doy2 - (153 * mp + 2) / 5 + 1);
    const int mm = int(mp < 10 ? mp + 3 : mp - 9);
    const int year = int(yoe2 + e2 * 400 + (mm <= 2));
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, mm, dd);
    return buf;
}

// Rounded to the nearest minute: 89 s gives 1, 90 s gives 2, and zero or negative gives 0.
int minutesOf(int seconds) { return seconds <= 0 ? 0 : int((long(seconds) + 30) / 60); }

ClassTable readClassTableFor(const Workdir& wd, std::vector<ClassUnit> units, const std::string& since,
                             const std::string& until) {
    ClassTable t = readClassTable(wd, std::move(units));
    t.withHistory = true;
    t.since = since;
    t.until = until;
    // With neither bound set the record's own counts stay, and history adds only time, the last
    // day, weeks and history-only modes.
    const bool period = !since.empty() || !until.empty();
    // where each history mode lands in the table: form → unit, mode → index
    // (history-only modes: -2 - k)
    std::vector<std::vector<int>> modeIndex(100);
    std::vector<int> unitOfForm(100, -1);
    for (size_t u = 0; u < t.units.size(); ++u) {
        const ClassUnit& cu = t.units[u];
        if (cu.form < 0 || cu.form >= 100) continue;
        unitOfForm[size_t(cu.form)] = int(u);
        modeIndex[size_t(cu.form)].assign(100, -1);
        for (size_t m = 0; m < cu.modes.size(); ++m)
            if (cu.modes[m].slot >= 0 && cu.modes[m].slot < 100) modeIndex[size_t(cu.form)][size_t(cu.modes[m].slot)] = int(m);
        for (size_t k = 0; k < cu.historyModes.size(); ++k)
            if (cu.historyModes[k].slot >= 0 && cu.historyModes[k].slot < 100)
                modeIndex[size_t(cu.form)][size_t(cu.historyModes[k].slot)] = -2 - int(k);
    }
    for (ClassRow& row : t.rows) {
        if (!row.readable) continue;
        row.historyModes.resize(t.units.size());
        for (size_t u = 0; u < t.units.size(); ++u) row.historyModes[u].assign(t.units[u].historyModes.size(), ClassCount{});
    }
    // the history folder listed once: a record without a history file is not
    // looked for again and again (as a save's reading does, for a share)
    std::set<std::string> files;
    std::error_code ec;
    // A listing error leaves the set partial or empty, and the records missing from it are then
    // treated as having no history.
    for (fs::directory_iterator it(wd.root / "history", ec), end; !ec && it != end; it.increment(ec))
        files.insert(it->path().filename().string());
    for (ClassRow& row : t.rows) {
        if (!row.readable) continue;
        const fs::path file = historyPath(wd, row.number);
        if (!files.count(file.filename().string())) {
            // With a period, a record without history learned nothing in it, so its counts are
            // zeroed.
            if (period) {
                for (auto& modes : row.modes) std::fill(modes.begin(), modes.end(), ClassCount{});
                std::fill(row.units.begin(), row.units.end(), ClassCount{});
                row.total = {};
            }
            continue;
        }
        // Passing refusals are retried for up to 3 s. An absent or unreadable file adds nothing,
        // though with a period the counts were already zeroed.
        const FileRead f = readConfirmed(file, std::chrono::seconds(3));
        if (period) {
            for (auto& modes : row.modes) std::fill(modes.begin(), modes.end(), ClassCount{});
            std::fill(row.units.begin(), row.units.end(), ClassCount{});
            row.total = {};
        }
        if (f.kind != FileRead::Bytes) continue;
        // the days come in order as a rule: the last day's week is kept at hand
        std::string dayBefore, mondayBefore;
        size_t weekBefore = 0;
        scanHistory(f.bytes, [&](std::string_view day, int form, int mode, int questions, int firstTry, int seconds) {
            // historyStart and lastDay take every line, including lines outside the period.
            if (t.historyStart.empty() || day < t.historyStart) t.historyStart = std::string(day);
            if (day > row.lastDay) row.lastDay = std::string(day);
            if ((!since.empty() && day < since) || (!until.empty() && day > until)) return;
            row.seconds += seconds; // every unit and mode learned, shown as a column or not
            const int u = form >= 0 && form < 100 ? unitOfForm[size_t(form)] : -1;
            if (u < 0) return;
            const int m = mode >= 0 && mode < 100 ? modeIndex[size_t(form)][size_t(mode)] : -1;
            // -1 is a mode the unit does not show. Other negative values are history-only modes,
            // counted below.
            if (m == -1) return; // a mode the unit does not show
            const ClassCount c{questions, firstTry};
            if (day != dayBefore) {
                dayBefore = std::string(day);
                const std::string monday = mondayOf(dayBefore);
                // Most lines fall in the same week as the line before, so the binary search runs
                // only when the Monday changes, keeping weeks sorted by Monday. weekBefore at 0
                // with no weeks yet also forces it.
                if (monday != mondayBefore || weekBefore >= row.weeks.size()) {
                    mondayBefore = monday;
                    auto week = std::lower_bound(row.weeks.begin(), row.weeks.end(), monday,
                                                 [](const ClassRow::Week& w, const std::string& d) { return w.monday < d; });
                    if (week == row.weeks.end() || week->monday != monday)
                        week = row.weeks.insert(week, ClassRow::Week{monday, std::vector<ClassCount>(t.units.size())});
                    weekBefore = size_t(week - row.weeks.begin());
                }
            }
            row.weeks[weekBefore].units[size_t(u)] += c;
            if (m <= -2) {
                row.historyModes[size_t(u)][size_t(-2 - m)] += c;
                return;
            }
            // Without a period the record's own counts already hold these answers, so adding them
            // again would count them twice.
            if (!period) return;
            row.modes[size_t(u)][size_t(m)] += c;
            row.units[size_t(u)] += c;
            row.total += c;
        });
    }
    return t;
}

std::vector<ClassStruggle> classStruggles(const ClassTable& table, int most) {
    std::vector<ClassStruggle> all;
    for (size_t u = 0; u < table.units.size(); ++u)
        for (size_t m = 0; m < table.units[u].modes.size(); ++m) {
            ClassStruggle s;
            s.unit = int(u);
            s.mode = int(m);
            for (const ClassRow& r : table.rows)
                if (r.readable && r.number != kBuiltInRecord) s.all += r.modes[u][m];
            if (s.all.attempts > 0) all.push_back(std::move(s));
        }
    // the share as a fraction, compared exactly
    auto lower = [](const ClassCount& a, const ClassCount& b) {
        // Cross-multiplied in long, so there is no rounding: 1 of 3 against 2 of 6 compares 6 < 6,
        // an exact tie.
        return long(a.corrects) * b.attempts < long(b.corrects) * a.attempts;
    };
    std::stable_sort(all.begin(), all.end(), [&](const ClassStruggle& a, const ClassStruggle& b) {
        if (lower(a.all, b.all)) return true;
        if (lower(b.all, a.all)) return false;
        // Between equal shares, the mode with more attempts comes first.
        return a.all.attempts > b.all.attempts;
    });
    // A negative most keeps none.
    if (int(all.size()) > most) all.resize(size_t(std::max(0, most)));
    for (ClassStruggle& s : all) {
        for (size_t i = 0; i < table.rows.size(); ++i) {
            const ClassRow& r = table.rows[i];
            if (!r.readable || r.number == kBuiltInRecord) continue;
            const ClassCount& c = r.modes[size_t(s.unit)][size_t(s.mode)];
            // Only pupils below the class share for that mode are listed, weakest first.
            if (c.attempts > 0 && lower(c, s.all)) s.pupils.push_back(i);
        }
        std::stable_sort(s.pupils.begin(), s.pupils.end(), [&](size_t a, size_t b) {
            return lower(table.rows[a].modes[size_t(s.unit)][size_t(s.mode)],
                         table.rows[b].modes[size_t(s.unit)][size_t(s.mode)]);
        });
    }
    return all;
}

std::string classCsv(const ClassTable& table, bool withBuiltIn) {
    // Starts with a UTF-8 byte-order mark, so a spreadsheet reads the non-ASCII headings as UTF-8.
    std::string out = "\xEF\xBB\xBF";
    std::vector<std::string> fields{"番号", "名前"};
    for (const ClassUnit& u : table.units) {
        for (const ClassMode& m : u.modes) appendHeads(fields, u.title + "：" + m.caption);
        appendHeads(fields, u.title);
    }
    appendHeads(fields, "合計");
    if (table.withHistory) {
        fields.push_back("学習時間（分）");
        fields.push_back("最後に学習した日");
    }
    for (std::string& f : fields) f = neutralCell(f);
    appendRow(out, fields);
    for (const ClassRow& r : table.rows) {
        if (!withBuiltIn && r.number == kBuiltInRecord) continue;
        fields.assign({neutralNumber(r.number), neutralCell(r.readable ? r.name : std::string(kUnreadable))});
        // An unreadable row holds only its number and the unreadable text, so it is shorter than
        // the heading row.
        if (r.readable) {
            for (size_t u = 0; u < r.modes.size(); ++u) {
                for (const ClassCount& c : r.modes[u]) appendCount(fields, c);
                appendCount(fields, r.units[u]);
            }
            appendCount(fields, r.total);
            if (table.withHistory) {
                fields.push_back(std::to_string(minutesOf(r.seconds)));
                fields.push_back(r.lastDay); // digits and '-' only: written as a date
            }
        }
        appendRow(out, fields);
    }
    return out;
}

} // namespace kap
