#include "core/HelpText.h"

#include "core/Codec.h"

#include <fstream>
#include <system_error>

namespace kap {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Steps over one line end at pos (CR LF counts as one).
size_t skipLineEnd(const std::string& s, size_t pos) {
    if (s[pos] == '\r' && pos + 1 < s.size() && s[pos + 1] == '\n') return pos + 2;
    return pos + 1;
}

} // namespace

std::vector<std::string> splitHelpItems(const std::string& utf8Text) {
    const std::string& s = utf8Text;
    std::vector<std::string> items;
    size_t pos = 0;
    bool afterComma = false;
    // Every pass reads one item. A new item starts after a comma in any case,
    // and after a line end only when text follows.
    while (pos < s.size() || afterComma) {
        afterComma = false;
        while (pos < s.size() && isBlank(s[pos])) ++pos;

        std::string item;
        if (pos < s.size() && s[pos] == '"') {
            size_t close = s.find('"', pos + 1);
            if (close == std::string::npos) close = s.size();
            item = s.substr(pos + 1, close - pos - 1);
            pos = close < s.size() ? close + 1 : close;
            while (pos < s.size() && s[pos] != ',' && !isLineEnd(s[pos])) ++pos;
        } else {
            size_t end = pos;
            while (end < s.size() && s[end] != ',' && !isLineEnd(s[end])) ++end;
            size_t last = end;
            while (last > pos && isBlank(s[last - 1])) --last;
            item = s.substr(pos, last - pos);
            pos = end;
        }
        items.push_back(std::move(item));

        if (pos >= s.size()) break;
        if (s[pos] == ',') {
            ++pos;
            afterComma = true;
        } else {
            pos = skipLineEnd(s, pos);
        }
    }
    return items;
}

std::optional<std::vector<std::string>> readHelpFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    char buf[4096];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        bytes.append(buf, size_t(in.gcount()));
        if (!in) break;
    }
    if (in.bad()) return std::nullopt;
    return splitHelpItems(fromCp932(bytes));
}

std::string helpText(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        text += '\n';
        text += item;
    }
    return text;
}

} // namespace kap
