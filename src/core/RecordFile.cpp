#include "core/RecordFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/AtomicFile.h"
#include "core/Codec.h"
#include "core/Counter.h"
#include "core/NumberText.h"

#if defined(__unix__) || defined(__APPLE__)
#define KAP_POSIX_FILES 1
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kap {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRecordSuffix = "6a.txt";
constexpr size_t kMaxFileNameBytes = 255;
constexpr size_t kLockNameExtra = 8; // ".lock-" and "6a", ".save-" and "6a"
// No genuine record comes near this size; anything beyond it is read as if
// the file ended there.
constexpr std::streamsize kMaxReadBytes = 1 << 20;

// File names on disk are the UTF-8 bytes of the number.
fs::path pathFromUtf8(const std::string& s) {
#ifdef _WIN32
    return fs::path(std::u8string(s.begin(), s.end()));
#else
    return fs::path(s);
#endif
}

// A C0 control, DEL or a C1 control (U+0080..U+009F in UTF-8).
bool hasControlCharacter(const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x20 || b == 0x7F) return true;
        if (b == 0xC2 && i + 1 < s.size()) {
            unsigned char n = static_cast<unsigned char>(s[i + 1]);
            if (n >= 0x80 && n <= 0x9F) return true;
        }
    }
    return false;
}

bool isBlank(const std::string& s) {
    std::string_view v(s);
    while (!v.empty()) {
        if (v.front() == ' ') {
            v.remove_prefix(1);
        } else if (v.starts_with("\u3000")) {
            v.remove_prefix(3);
        } else {
            return false;
        }
    }
    return true;
}

// Single-byte characters of a CP932 text, skipping the trail bytes of
// double-byte characters (which may look like '\\' or '|').
bool cp932HasForbiddenByte(const std::string& cp) {
    for (size_t i = 0; i < cp.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(cp[i]);
        bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (lead) {
            ++i;
            continue;
        }
        switch (b) {
        case '/': case '\\': case '<': case '>': case ':': case '"':
        case '|': case '?': case '*':
            return true;
        default:
            if (b < 0x20 || b == 0x7F) return true;
        }
    }
    return false;
}

// Control characters and undecodable bytes of a name read from a file become
// '?', so whatever is shown can be written back.
std::string cleanReadName(const std::string& cp932Line) {
    std::string u = fromCp932(cp932Line);
    static const std::string kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(u.size());
    for (size_t i = 0; i < u.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(u[i]);
        if (b < 0x20 || b == 0x7F) {
            out += '?';
        } else if (b == 0xC2 && i + 1 < u.size() &&
                   static_cast<unsigned char>(u[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(u[i + 1]) <= 0x9F) {
            out += '?';
            ++i;
        } else if (u.compare(i, 3, kReplacement) == 0) {
            out += '?';
            i += 2;
        } else {
            out += u[i];
        }
    }
    return out;
}

// A name that can go on the first line. Creation asks for more
// (isStorableName: not empty); a save keeps whatever name the record had.
// The name must also come back from the file as it was typed: some
// characters have a CP932 form that reads back as another character ("¥"
// is stored as "\\", "〜" reads back as "～").
bool isWritableName(const std::string& name) {
    if (hasControlCharacter(name)) return false;
    std::optional<std::string> cp = toCp932(name);
    return cp && fromCp932(*cp) == name;
}

bool pathExists(const fs::path& p) {
    std::error_code ec;
    fs::file_status s = fs::symlink_status(p, ec);
    if (ec) return false;
    return fs::exists(s);
}

// Reads at most kMaxReadBytes. nullopt when the file cannot be opened or
// read (missing, a folder, no permission).
std::optional<std::string> readFileBytes(const fs::path& p) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    // as much as the file holds (a layout file is 3 bytes, a record a few
    // hundred): what it holds by its size, then whatever it grew by meanwhile
    const std::uintmax_t size = fs::file_size(p, ec);
    const auto limit = static_cast<size_t>(kMaxReadBytes);
    std::string bytes(ec ? size_t(0) : static_cast<size_t>(std::min<std::uintmax_t>(size, limit)), '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    if (in.bad()) return std::nullopt;
    bytes.resize(static_cast<size_t>(in.gcount()));
    char more[4096];
    while (in && bytes.size() < limit) {
        in.read(more, std::streamsize(std::min(sizeof more, limit - bytes.size())));
        if (in.bad()) return std::nullopt;
        bytes.append(more, static_cast<size_t>(in.gcount()));
    }
    return bytes;
}

// A record is read only from a plain file in syo6a; what lies under a
// record's name is never followed. nullopt when nothing is there, for a
// folder, or when the file cannot be opened; a link or any other special
// file reads as an empty, that is damaged, record.
std::optional<std::string> readRecordBytes(const fs::path& p) {
    std::error_code ec;
    const fs::file_status s = fs::symlink_status(p, ec);
    if (ec || !fs::exists(s)) {
        // a file server can say "no such file" for a moment right after
        // another computer replaced the file: look again while it is listed
        if (!isListedInFolder(p)) return std::nullopt;
        const FileRead again = readConfirmed(p, std::chrono::seconds(3));
        if (again.kind != FileRead::Bytes) return std::nullopt;
        return again.bytes;
    }
    if (fs::is_directory(s)) return std::nullopt;
    if (!fs::is_regular_file(s)) return std::string();
#ifdef KAP_POSIX_FILES
    const FileRead r = readConfirmed(p, std::chrono::seconds(3));
    if (r.kind != FileRead::Bytes) return std::nullopt;
    return r.bytes.size() > static_cast<size_t>(kMaxReadBytes) ? r.bytes.substr(0, static_cast<size_t>(kMaxReadBytes))
                                                               : r.bytes;
#else
    return readFileBytes(p);
#endif
}

// Walks the values of a record or setting file: items separated by ',' or a
// line end (CR LF, CR or LF). The first line can be taken whole.
class ValueReader {
public:
    explicit ValueReader(const std::string& bytes) : b_(bytes) {}

    // The first line without its line end; false at end of file.
    bool wholeLine(std::string& line) {
        if (pos_ >= b_.size()) return false;
        size_t end = b_.find_first_of("\r\n", pos_);
        if (end == std::string::npos) end = b_.size();
        line.assign(b_, pos_, end - pos_);
        pos_ = end;
        skipLineEnd();
        return true;
    }

    bool atEnd() const { return pos_ >= b_.size(); }
    // Everything not read yet, as it stands.
    std::string rest() const { return pos_ < b_.size() ? b_.substr(pos_) : std::string(); }

    // The next value as a 16-bit integer; false at the end of the file, an
    // empty item, text or a value out of range.
    bool nextInt16(int16_t& v) {
        if (pos_ >= b_.size()) return false;
        size_t end = b_.find_first_of(",\r\n", pos_);
        if (end == std::string::npos) end = b_.size();
        std::string_view item(b_.data() + pos_, end - pos_);
        pos_ = end;
        if (pos_ < b_.size()) {
            if (b_[pos_] == ',')
                ++pos_;
            else
                skipLineEnd();
        }
        return parseInt16(item, v);
    }

private:
    void skipLineEnd() {
        if (pos_ < b_.size() && b_[pos_] == '\r') ++pos_;
        if (pos_ < b_.size() && b_[pos_] == '\n') ++pos_;
    }

    static bool parseInt16(std::string_view s, int16_t& v) {
        auto blank = [](char c) { return c == ' ' || c == '\t'; };
        while (!s.empty() && blank(s.front())) s.remove_prefix(1);
        while (!s.empty() && blank(s.back())) s.remove_suffix(1);
        if (s.empty()) return false;
        bool negative = false;
        if (s.front() == '-' || s.front() == '+') {
            negative = s.front() == '-';
            s.remove_prefix(1);
        }
        if (s.empty()) return false;
        long magnitude = 0;
        for (char c : s) {
            if (c < '0' || c > '9') return false;
            magnitude = magnitude * 10 + (c - '0');
            if (magnitude > 32768) return false;
        }
        long value = negative ? -magnitude : magnitude;
        if (value > 32767) return false;
        v = static_cast<int16_t>(value);
        return true;
    }

    const std::string& b_;
    size_t pos_ = 0;
};

int16_t storedValue(const std::vector<int16_t>& a, int i) {
    return i < static_cast<int>(a.size()) ? a[i] : int16_t(0);
}

void appendLine(std::string& out, const std::string& text) {
    out += text;
    out += "\r\n";
}

void appendPairs(std::string& out, const AppState& st, int k) {
    const UnitStats& u = st.Stats[size_t(k)];
    for (int i = 1; i <= kUnits[size_t(k)].storedSlots; ++i) {
        appendLine(out, printForm(storedValue(u.Attempts, i)));
        appendLine(out, printForm(storedValue(u.Corrects, i)));
    }
}

// The record in the catalogue's layout (UnitCatalogue.h, kRecordSteps);
// newerValues, the values a newer version wrote after the last ones this
// version knows, go after them as they were.
std::string recordBytes(const std::string& nameCp932, const AppState& st, const std::string& newerValues = {}) {
    std::string out;
    out.reserve(nameCp932.size() + size_t(recordLineCount()) * 6 + newerValues.size());
    appendLine(out, nameCp932);
    for (const RecordStep& step : kRecordSteps) {
        switch (step.kind) {
        case RecordStep::UnitPairs: appendPairs(out, st, step.unit); break;
        case RecordStep::Settings:
            appendLine(out, printForm(st.QuestionCountOption));
            appendLine(out, printForm(st.ColourScheme));
            break;
        case RecordStep::MayEnd: break;
        }
    }
    out += newerValues;
    return out;
}

bool writeRecord(const Workdir& wd, const std::string& number, const std::string& name,
                 const AppState& st) {
    try {
        if (!isValidRecordNumber(number) || !isWritableName(name)) return false;
        std::optional<std::string> nameCp = toCp932(name);
        if (!nameCp) return false;
        return writeFileAtomically(recordPath(wd, number), recordBytes(*nameCp, st));
    } catch (...) {
        return false;
    }
}

void readInto(ValueReader& r, int16_t& target, int16_t lo, int16_t hi, bool& going) {
    if (!going) return;
    int16_t v;
    if (!r.nextInt16(v)) {
        going = false;
        return;
    }
    target = (v < lo || v > hi) ? int16_t(0) : v;
}

void readPairs(ValueReader& r, AppState& st, int k, bool& going) {
    UnitStats& u = st.Stats[size_t(k)];
    for (int i = 1; i <= kUnits[size_t(k)].storedSlots && going; ++i) {
        int16_t scratch = 0;
        bool has = i < static_cast<int>(u.Attempts.size()) && i < static_cast<int>(u.Corrects.size());
        readInto(r, has ? u.Attempts[i] : scratch, 0, 32767, going);
        readInto(r, has ? u.Corrects[i] : scratch, 0, 32767, going);
    }
}

// The values after the name's line in the catalogue's layout, into st's
// counters and settings. Whole when the record ends where a generation
// ends (an older, shorter record) or goes on past the last value this
// version knows (a newer one: newerValues, when given, gets the rest as it
// stands when it is values and nothing else; anything else there is
// damage a save cuts off); Damaged when the reading stopped before.
RecordReading readValues(ValueReader& r, AppState& st, bool going, std::string* newerValues = nullptr) {
    for (const RecordStep& step : kRecordSteps) {
        switch (step.kind) {
        case RecordStep::UnitPairs: readPairs(r, st, step.unit, going); break;
        case RecordStep::Settings:
            readInto(r, st.QuestionCountOption, 0, 2, going);
            readInto(r, st.ColourScheme, 0, 8, going);
            break;
        case RecordStep::MayEnd:
            if (!going) return RecordReading::Damaged;
            if (r.atEnd()) return RecordReading::Whole;
            break;
        }
    }
    if (newerValues) {
        *newerValues = r.rest();
        ValueReader newer(*newerValues);
        int16_t v = 0;
        while (!newer.atEnd())
            if (!newer.nextInt16(v)) {
                newerValues->clear();
                break;
            }
    }
    return RecordReading::Whole;
}

fs::path layoutPath(const Workdir& wd) { return wd.pas6a() / "kaizoudo.txt"; }

} // namespace

bool isValidRecordNumber(const std::string& number) {
    try {
        if (number.empty() || isBlank(number)) return false;
        if (number.find('\0') != std::string::npos) return false;
        if (number.find("..") != std::string::npos) return false;
        if (hasControlCharacter(number)) return false;
        if (number.find_first_of("/\\<>:\"|?*") != std::string::npos) return false;
        std::optional<std::string> cp = toCp932(number);
        if (!cp) return false;
        if (cp932HasForbiddenByte(*cp)) return false;
        return !isTooLongRecordNumber(number);
    } catch (...) {
        return false;
    }
}

bool isTooLongRecordNumber(const std::string& number) {
    // the record's lock folders have the longest names: ".lock-" + number + "6a"
    return number.size() + kLockNameExtra > kMaxFileNameBytes;
}

bool isStorableName(const std::string& name) {
    try {
        return !name.empty() && isWritableName(name);
    } catch (...) {
        return false;
    }
}

std::string unstorableCharacter(const std::string& name) {
    try {
        for (size_t i = 0; i < name.size();) {
            const unsigned char b = static_cast<unsigned char>(name[i]);
            const size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            const std::string ch = name.substr(i, len);
            i += len;
            if (hasControlCharacter(ch)) return "\n";
            if (!isWritableName(ch)) return ch;
        }
        return std::string();
    } catch (...) {
        return std::string();
    }
}

std::string trimmedRecordNumber(const std::string& typed) {
    std::string_view v(typed);
    for (bool cut = true; cut;) {
        cut = false;
        for (std::string_view space : {std::string_view(" "), std::string_view("\u3000")}) {
            while (v.starts_with(space)) v.remove_prefix(space.size()), cut = true;
            while (v.ends_with(space)) v.remove_suffix(space.size()), cut = true;
        }
    }
    return std::string(v);
}

fs::path saveLockPath(const Workdir& wd, const std::string& number) {
    return wd.root / (".save-" + number + "6a");
}

fs::path recordPath(const Workdir& wd, const std::string& number) {
    return wd.syo6a() / pathFromUtf8(number + kRecordSuffix);
}

bool recordExists(const Workdir& wd, const std::string& number) {
    try {
        return isValidRecordNumber(number) && pathExists(recordPath(wd, number));
    } catch (...) {
        return false;
    }
}

std::optional<std::string> readRecordName(const Workdir& wd, const std::string& number) {
    try {
        if (!isValidRecordNumber(number)) return std::nullopt;
        std::optional<std::string> bytes = readRecordBytes(recordPath(wd, number));
        if (!bytes) return std::nullopt;
        return recordNameFromBytes(*bytes);
    } catch (...) {
        return std::nullopt;
    }
}

RecordEntry recordEntry(const Workdir& wd, const std::string& number) {
    try {
        if (!isValidRecordNumber(number)) return RecordEntry::None;
        std::error_code ec;
        const fs::file_status s = fs::symlink_status(recordPath(wd, number), ec);
        if (ec || !fs::exists(s)) return RecordEntry::None;
        if (fs::is_directory(s)) return RecordEntry::Folder;
        if (fs::is_regular_file(s)) return RecordEntry::File;
        return RecordEntry::Other;
    } catch (...) {
        return RecordEntry::None;
    }
}

bool writeNewRecord(const Workdir& wd, const std::string& number, const std::string& name,
           const AppState& st) {
    if (!isStorableName(name)) return false;
    return writeRecord(wd, number, name, st);
}

std::optional<std::string> mergedRecordBytes(const std::optional<std::string>& onDisk, const AppState& st,
                                             AppState& merged) {
    try {
        if (!isWritableName(st.PupilName)) return std::nullopt;
        const std::optional<std::string> nameCp = toCp932(st.PupilName);
        if (!nameCp) return std::nullopt;
        merged = st;
        // what is on disk; a value a damaged record lacks counts as loaded,
        // a deleted record as empty
        // (a newer version's values after the known ones stay as they are)
        AppState disk;
        std::string newerValues;
        if (onDisk) {
            disk.Stats = st.LoadedStats;
            ValueReader r(*onDisk);
            std::string line;
            readValues(r, disk, r.wholeLine(line), &newerValues);
        }
        for (int k = 0; k < kUnitCount; ++k) {
            for (int i = 1; i <= kUnits[k].storedSlots; ++i) {
                auto add = [&](const std::vector<int16_t>& now, const std::vector<int16_t>& loaded,
                               const std::vector<int16_t>& there, std::vector<int16_t>& out) {
                    if (i >= static_cast<int>(out.size())) return;
                    const long v = long(storedValue(there, i)) + storedValue(now, i) - storedValue(loaded, i);
                    out[size_t(i)] = int16_t(std::clamp<long>(v, 0, kCounterMax));
                };
                add(st.Stats[k].Attempts, st.LoadedStats[k].Attempts, disk.Stats[k].Attempts,
                    merged.Stats[k].Attempts);
                add(st.Stats[k].Corrects, st.LoadedStats[k].Corrects, disk.Stats[k].Corrects,
                    merged.Stats[k].Corrects);
            }
        }
        return recordBytes(*nameCp, merged, newerValues);
    } catch (...) {
        return std::nullopt;
    }
}

SaveResult saveRecordMerging(const Workdir& wd, AppState& st, UpdateError* why,
                             const std::function<void()>& whileLocked) {
    if (why) *why = UpdateError::Other;
    try {
        if (!isValidRecordNumber(st.PupilNumber) || !isWritableName(st.PupilName)) return SaveResult::Failed;
        AppState merged = st;
        bool gone = false;
        const auto make = [&](const std::optional<std::string>& onDisk) {
            gone = !onDisk;
            return mergedRecordBytes(onDisk, st, merged);
        };
        UpdateError error = UpdateError::None;
        const bool written = updateFileAtomically(recordPath(wd, st.PupilNumber), make,
                                                  saveLockPath(wd, st.PupilNumber), &error, whileLocked);
        if (why) *why = error;
        if (!written) return SaveResult::Failed;
        st.Stats = merged.Stats;
        st.LoadedStats = merged.Stats;
        return gone ? SaveResult::Recreated : SaveResult::Saved;
    } catch (...) {
        return SaveResult::Failed;
    }
}

RecordReading readRecordFromBytes(const std::string& bytes, AppState& st) {
    try {
        ValueReader r(bytes);
        std::string line;
        const bool named = r.wholeLine(line);
        st.PupilName = cleanReadName(line);
        return readValues(r, st, named);
    } catch (...) {
        // Whatever was read so far stays.
        return RecordReading::Damaged;
    }
}

std::string recordNameFromBytes(const std::string& bytes) {
    ValueReader r(bytes);
    std::string line;
    r.wholeLine(line);
    return cleanReadName(line);
}

RecordReading readRecord(const Workdir& wd, const std::string& number, AppState& st) {
    try {
        if (!isValidRecordNumber(number)) return RecordReading::Missing;
        std::optional<std::string> bytes = readRecordBytes(recordPath(wd, number));
        if (!bytes) return RecordReading::Missing;
        return readRecordFromBytes(*bytes, st);
    } catch (...) {
        return RecordReading::Damaged;
    }
}

bool saveRecord(const Workdir& wd, AppState& st) { return saveRecordMerging(wd, st) != SaveResult::Failed; }

void loadRecord(const Workdir& wd, const std::string& number, AppState& st) {
    readRecord(wd, number, st);
    // whatever is in memory after reading is what a later save counts from
    st.LoadedStats = st.Stats;
}

void ensureBuiltInRecord(const Workdir& wd, const AppState& st) {
    if (!pathExists(recordPath(wd, "123"))) writeNewRecord(wd, "123", "*", st);
}

int16_t readLayoutSetting(const Workdir& wd) {
    try {
        const fs::path p = layoutPath(wd);
        bool created = false;
        if (!pathExists(p)) {
            // One try only: a folder that is missing or read-only gives the
            // default layout for this run.
            if (!writeFileAtomically(p, "2\r\n")) return 2;
            created = true;
        }
        std::optional<std::string> bytes = readFileBytes(p);
        if (!bytes) return created ? 2 : 1;
        ValueReader r(*bytes);
        int16_t v = 0;
        if (r.nextInt16(v) && (v == 1 || v == 2)) return v;
        return 1;
    } catch (...) {
        return 2;
    }
}

bool writeLayoutSetting(const Workdir& wd, int mode) {
    try {
        return writeFileAtomically(layoutPath(wd), printForm(mode) + "\r\n");
    } catch (...) {
        return false;
    }
}

bool deleteRecord(const Workdir& wd, const std::string& number) {
    try {
        if (!isValidRecordNumber(number)) return false;
        const fs::path p = recordPath(wd, number);
        std::error_code ec;
        fs::file_status s = fs::symlink_status(p, ec);
        if (ec) return false;
        // A file, a link (which goes without its target) or another special
        // file; never a folder.
        if (!fs::exists(s) || fs::is_directory(s)) return false;
        return fs::remove(p, ec) && !ec;
    } catch (...) {
        return false;
    }
}

} // namespace kap
