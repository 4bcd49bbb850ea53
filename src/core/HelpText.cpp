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

std::string cutHelpBytes(const std::string& cp932, size_t limit) {
    if (cp932.size() <= limit) return cp932;
    // whole characters only: a trail byte can look like any single byte, so
    // walk from the start
    size_t whole = 0;
    size_t lastLineEnd = std::string::npos;
    for (size_t i = 0; i < limit;) {
        const unsigned char b = static_cast<unsigned char>(cp932[i]);
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        const size_t len = lead ? 2 : 1;
        if (i + len > limit) break;
        if (b == '\n' || b == '\r') lastLineEnd = i + 1;
        i += len;
        whole = i;
    }
    return cp932.substr(0, lastLineEnd != std::string::npos ? lastLineEnd : whole);
}

std::optional<std::vector<std::string>> readHelpFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // one byte more than the limit tells whether the file goes on
    std::string bytes(kMaxHelpBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) return std::nullopt;
    bytes.resize(static_cast<size_t>(in.gcount()));
    return splitHelpItems(fromCp932(cutHelpBytes(bytes, kMaxHelpBytes)));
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
