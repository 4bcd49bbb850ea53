/*
 * Writes, reads and reports the per-record learning history CSV. historyEntriesOf turns the counts
 * since the last save into entries, historyLine formats them with quoted(), and appendHistory adds
 * them through an atomic update that skips save ids already in the file. parseHistory reads lines
 * back through splitLine, looksLikeTime and readHistoryCount and tallies the lines it rejects.
 * readHistory and historyReport feed it file bytes, and the report merges every record's file into
 * one time-ordered CSV.
 */
#include "core/History.h"

#include <algorithm>
#include <ctime>
#include <set>
#include <string_view>
#include <system_error>

#include "core/AtomicFile.h"
#include "core/ClassTable.h"
#include "core/RecordFile.h"

namespace kap {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kColumns = "time,computer,record,form,mode,questions,first_try_right,seconds,save";

std::string quoted(const std::string& field) {
    // A field is quoted only when it holds a comma, quote, CR or LF, with inner quotes doubled:
    // a"b,c becomes "a""b,c".
    if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
    std::string out = "\"";
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// The fields of one CSV line (quotes as written by quoted()); false when a
// quote is left open.
bool splitLine(std::string_view line, std::vector<std::string>& fields) {
    fields.clear();
    std::string cur;
    bool inQuotes = false;
    // A quote opens quoting anywhere in a field, and a doubled quote inside gives one quote; the
    // final push means n commas always yield n + 1 fields, so an empty line gives one empty field.
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inQuotes) {
            if (c == '"') {
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    cur += '"';
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                cur += c;
            }
        } else if (c == '"') {
            inQuotes = true;
        } else if (c == ',') {
            fields.push_back(std::move(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    fields.push_back(std::move(cur));
    return !inQuotes;
}


// "YYYY-MM-DDTHH:MM:SS" and an offset: the shape only.
bool looksLikeTime(const std::string& t) {
    if (t.size() < 19 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':') return false;
    // Only the separators at fixed positions and the digits are checked; a month of 13 or anything
    // after the seconds, the offset included, passes unchecked.
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u, 11u, 12u, 14u, 15u, 17u, 18u})
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

} // namespace

fs::path historyPath(const Workdir& wd, const std::string& number) {
    // The file name is the record file's name with its extension replaced by .csv, so it follows
    // whatever recordPath names.
    return wd.root / "history" / recordPath(wd, number).filename().replace_extension(".csv");
}

std::vector<HistoryEntry> historyEntriesOf(const AppState& sent, const std::string& time,
                                           const std::string& computer, const std::string& save) {
    std::vector<HistoryEntry> out;
    for (int k = 0; k < kUnitCount; ++k) {
        const UnitStats& now = sent.Stats[size_t(k)];
        const UnitStats& before = sent.LoadedStats[size_t(k)];
        const std::vector<int32_t>& secs = sent.Seconds[size_t(k)];
        const std::vector<int32_t>& savedSecs = sent.SavedSeconds[size_t(k)];
        for (int i = 1; i <= now.slots(); ++i) {
            // An index past a vector's end counts as 0, and each difference is clamped at 0: 12
            // attempts now against 7 loaded gives 5 questions, while 3 against 7 gives 0 rather
            // than -4.
            auto at = [i](const auto& v) { return i < int(v.size()) ? long(v[size_t(i)]) : 0L; };
            HistoryEntry e;
            e.questions = int(std::max(0L, at(now.Attempts) - at(before.Attempts)));
            e.firstTry = int(std::max(0L, at(now.Corrects) - at(before.Corrects)));
            e.seconds = int(std::max(0L, at(secs) - at(savedSecs)));
            if (e.questions == 0 && e.firstTry == 0 && e.seconds == 0) continue;
            e.time = time;
            e.computer = computer;
            e.record = sent.PupilNumber;
            e.form = kUnits[k].form;
            e.mode = i;
            e.save = save;
            out.push_back(std::move(e));
        }
    }
    return out;
}

std::string historyHeader() { return std::string(kBom) + std::string(kColumns) + "\r\n"; }

std::string historyLine(const HistoryEntry& e) {
    // Fields follow the kColumns order; only the text fields go through quoted(), since the
    // numbers never need quoting.
    return quoted(e.time) + "," + quoted(e.computer) + "," + quoted(e.record) + "," + std::to_string(e.form) + "," +
           std::to_string(e.mode) + "," + std::to_string(e.questions) + "," + std::to_string(e.firstTry) + "," +
           std::to_string(e.seconds) + "," + quoted(e.save) + "\r\n";
}

HistoryReading parseHistory(const std::string& bytes) {
    HistoryReading r;
    std::string_view text(bytes);
    if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
    int lineNo = 0;
    std::vector<std::string> f;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        const bool cut = end == std::string_view::npos; // no line end: a cut write
        if (cut) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (lineNo == 1 && line == kColumns) continue;
        // Blank lines are passed over, but any other cut line is damaged even when its fields
        // would read.
        if (line.empty() && !cut) continue;
        HistoryEntry e;
        // Ranges are checked before use: form and mode at most 99, firstTry never above questions,
        // and form must name a known unit.
        const bool ok = !cut && splitLine(line, f) && f.size() == 9 && looksLikeTime(f[0]) &&
                        readHistoryCount(f[3], e.form, 99) && readHistoryCount(f[4], e.mode, 99) &&
                        readHistoryCount(f[5], e.questions, 1000000) && readHistoryCount(f[6], e.firstTry, 1000000) &&
                        readHistoryCount(f[7], e.seconds, 100000000) && e.firstTry <= e.questions &&
                        unitIndexOfForm(e.form) >= 0;
        if (!ok) {
            // told, and passed over: what later saves added still counts
            if (!r.damaged) r.damagedLine = lineNo;
            r.damaged = true;
            ++r.damagedLines;
            continue;
        }
        e.time = f[0];
        e.computer = f[1];
        e.record = f[2];
        e.save = f[8];
        r.entries.push_back(std::move(e));
    }
    return r;
}

HistoryReading readHistory(const Workdir& wd, const std::string& number) {
    if (!isValidRecordNumber(number)) return {};
    const FileRead f = readConfirmed(historyPath(wd, number), std::chrono::seconds(3));
    // A read that does not give bytes yields no entries; only FileRead::Error marks the reading
    // damaged.
    if (f.kind != FileRead::Bytes) {
        HistoryReading r;
        r.damaged = f.kind == FileRead::Error;
        return r;
    }
    return parseHistory(f.bytes);
}

bool appendHistory(const Workdir& wd, const std::string& number, const std::vector<HistoryEntry>& entries) {
    // Nothing to add counts as success without touching the folder or the file.
    if (entries.empty()) return true;
    if (!isValidRecordNumber(number)) return false;
    const fs::path file = historyPath(wd, number);
    std::error_code ec;
    // The history folder is made on first use and only then passed to shareFolderWithParentGroup.
    if (!fs::is_directory(file.parent_path(), ec)) {
        fs::create_directory(file.parent_path(), ec);
        if (!fs::is_directory(file.parent_path(), ec)) return false;
        shareFolderWithParentGroup(file.parent_path());
    }
    return updateFileAtomically(
        file,
        [&](const std::optional<std::string>& there) -> std::optional<std::string> {
            // A missing or empty file starts from the header, so the BOM and column line are
            // written once.
            std::string bytes = there && !there->empty() ? *there : historyHeader();
            // what a cut write left at the end is closed, so new lines stand alone
            if (!bytes.empty() && bytes.back() != '\n') bytes += "\r\n";
            // the saves already written: a save tried again adds nothing twice
            std::set<std::string> saves;
            for (const HistoryEntry& e : parseHistory(bytes).entries) saves.insert(e.save);
            // Entries are checked only against save ids already in the file, not against each
            // other, so several entries of one new save are all added.
            for (const HistoryEntry& e : entries)
                if (!saves.count(e.save)) bytes += historyLine(e);
            return bytes;
        },
        fs::path()); // the record's save lock is held by the caller
}

bool deleteHistory(const Workdir& wd, const std::string& number) {
    if (!isValidRecordNumber(number)) return false;
    std::error_code ec;
    fs::remove(historyPath(wd, number), ec);
    // Success is judged by the path being gone, so a remove that failed because nothing was there
    // still returns true.
    return !fs::exists(fs::symlink_status(historyPath(wd, number), ec));
}

std::string historyReport(const Workdir& wd, const std::string& since, const std::string& until,
                          std::vector<fs::path>* damagedFiles) {
    std::vector<HistoryEntry> all;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(wd.root / "history", ec)) {
        const fs::path p = e.path();
        // Only .csv files that isTemporaryFileName does not flag are read.
        if (p.extension() == ".csv" && !isTemporaryFileName(p.filename().string())) files.push_back(p);
    }
    // Sorting by path fixes the file order, which the stable_sort below keeps for entries with
    // equal times.
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        const FileRead f = readConfirmed(p, std::chrono::seconds(3));
        // Files that do not read as bytes are skipped without being listed in damagedFiles.
        if (f.kind != FileRead::Bytes) continue;
        HistoryReading r = parseHistory(f.bytes);
        if (r.damaged && damagedFiles) damagedFiles->push_back(p);
        for (HistoryEntry& e : r.entries) {
            const std::string day = e.time.substr(0, 10);
            // Days compare as the first ten characters in text order, which matches calendar order
            // for YYYY-MM-DD; both limits are inclusive.
            if ((!since.empty() && day < since) || (!until.empty() && day > until)) continue;
            all.push_back(std::move(e));
        }
    }
    // Times sort as text, so entries with different offsets are ordered by their local clock
    // reading.
    std::stable_sort(all.begin(), all.end(), [](const HistoryEntry& a, const HistoryEntry& b) { return a.time < b.time; });
    std::string out = historyHeader();
    for (HistoryEntry e : all) {
        e.computer = neutralCell(e.computer);
        e.record = neutralNumber(e.record);
        out += historyLine(e);
    }
    return out;
}

std::string localTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string s(buf);
    // +0900 → +09:00
    if (s.size() >= 5) s.insert(s.size() - 2, ":");
    return s;
}

bool readHistoryCount(std::string_view s, int& v, long most) {
    // Nine digits at most keep n below one billion, so the sum cannot overflow a long; leading
    // zeros are allowed, and "0012" reads as 12.
    if (s.empty() || s.size() > 9) return false;
    long n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n > most) return false;
    v = int(n);
    return true;
}

} // namespace kap
