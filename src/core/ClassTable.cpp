#include "core/ClassTable.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "core/AppState.h"
#include "core/RecordFile.h"

namespace kap {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSuffix = "6a.txt";

bool allDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view withoutLeadingZeros(const std::string& s) {
    std::string_view v(s);
    while (v.size() > 1 && v.front() == '0') v.remove_prefix(1);
    return v;
}

int slotValue(const std::vector<int16_t>& a, int slot) {
    return slot >= 0 && slot < int(a.size()) ? int(a[size_t(slot)]) : 0;
}

void appendField(std::string& out, const std::string& field) {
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
    out += "\r\n";
}

void appendCount(std::vector<std::string>& fields, const ClassCount& c) {
    fields.push_back(std::to_string(c.attempts));
    fields.push_back(std::to_string(c.corrects));
    const int share = sharePercent(c);
    fields.push_back(share < 0 ? std::string() : std::to_string(share));
}

void appendHeads(std::vector<std::string>& fields, const std::string& what) {
    fields.push_back(what + " 問題数");
    fields.push_back(what + " 正解数");
    fields.push_back(what + " 正答率");
}

} // namespace

int sharePercent(const ClassCount& c) {
    if (c.attempts <= 0) return -1;
    return int((long(c.corrects) * 200 + c.attempts) / (long(c.attempts) * 2));
}

bool numberLess(const std::string& a, const std::string& b) {
    const bool da = allDigits(a), db = allDigits(b);
    if (da != db) return da;
    if (da) {
        const std::string_view va = withoutLeadingZeros(a), vb = withoutLeadingZeros(b);
        if (va.size() != vb.size()) return va.size() < vb.size();
        if (va != vb) return va < vb;
    }
    return a < b;
}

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
    for (const ClassUnit& u : t.units) statIndex.push_back(unitIndexOfForm(u.form));

    const std::vector<std::string> numbers = listRecordNumbers(wd);
    t.rows.reserve(numbers.size());
    AppState st;
    for (const std::string& number : numbers) {
        ClassRow row;
        row.number = number;
        for (auto& s : st.Stats) s.clear();
        if (readRecord(wd, number, st) != RecordReading::Whole) {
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
                row.units[u] += c;
            }
            row.total += row.units[u];
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

std::string classCsv(const ClassTable& table) {
    std::string out = "\xEF\xBB\xBF";
    std::vector<std::string> fields{"番号", "名前"};
    for (const ClassUnit& u : table.units)
        for (const ClassMode& m : u.modes) appendHeads(fields, u.title + "：" + m.caption);
    appendHeads(fields, "合計");
    appendRow(out, fields);
    for (const ClassRow& r : table.rows) {
        fields.assign({r.number, r.readable ? r.name : std::string(kUnreadable)});
        if (r.readable) {
            for (const auto& unit : r.modes)
                for (const ClassCount& c : unit) appendCount(fields, c);
            appendCount(fields, r.total);
        }
        appendRow(out, fields);
    }
    return out;
}

} // namespace kap
