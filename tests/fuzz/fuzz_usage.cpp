// A usage text in se6a: whatever it holds, it is read into items of valid
// UTF-8 without line ends outside quotes, no longer in all than the file
// could give, and a file beyond the limit is cut at a line end or a whole
// character, never inside a double-byte character.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "core/Codec.h"
#include "core/HelpText.h"
#include "core/Workdir.h"

namespace fs = std::filesystem;
using namespace kapfuzz;

namespace {

fs::path textFile() {
    static const fs::path p = [] {
        kap::Workdir w{scratchRoot() / "work"};
        fs::create_directories(w.se6a());
        return w.se6a() / "he6a12.txt";
    }();
    return p;
}

bool validUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += len;
    }
    return true;
}

bool isLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The cut keeps a prefix within the limit that ends at a line end or, in a
// single line, after a whole character.
void checkCut(const std::string& bytes, size_t limit) {
    const std::string cut = kap::cutHelpBytes(bytes, limit);
    const std::string where = "cut at " + std::to_string(limit);
    check(bytes.compare(0, cut.size(), cut) == 0, where + ": not a beginning of the text");
    if (bytes.size() <= limit) {
        check(cut == bytes, where + ": a text within the limit was cut");
        return;
    }
    check(cut.size() <= limit, where + ": longer than the limit");
    // walking whole characters from the start: the last line end within
    // the limit, else the last whole character
    size_t whole = 0, lastEnd = 0;
    while (whole < limit) {
        const unsigned char b = static_cast<unsigned char>(bytes[whole]);
        const size_t len = isLead(b) ? 2 : 1;
        if (whole + len > limit) break;
        whole += len;
        if (b == '\r' || b == '\n') lastEnd = whole;
    }
    if (lastEnd > 0)
        check(cut.size() == lastEnd, where + ": not cut after the last line end within the limit");
    else
        check(cut.size() == whole, where + ": a single line not cut after its last whole character");
}

void checkItems(const std::vector<std::string>& items, size_t utf8Size, const std::string& what) {
    size_t total = 0;
    for (const std::string& item : items) {
        check(validUtf8(item), what + ": an item is not valid UTF-8");
        total += item.size();
    }
    check(total <= utf8Size, what + ": the items hold more than the text");
    check(items.size() <= utf8Size + 1, what + ": more items than the text can give");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // one endless line, lines of commas, an unclosed quote, double-byte text
    for (const std::string pattern : {"a", ",\r\n", "\"", "\x82\xA0"}) {
        checkBigInput("usage text of \"" + escaped(pattern) + "\"", textFile(), pattern,
                      kHundredMegabytes, size_t(8) << 20, [] {
                          const auto items = kap::readHelpFile(textFile());
                          check(items.has_value(), "a big usage text does not read");
                          (void)kap::helpText(*items);
                      });
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setCurrentInput(data, size);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    writeFile(textFile(), bytes);

    const auto items = kap::readHelpFile(textFile());
    check(items.has_value(), "an existing usage text does not read");
    const std::string utf8 = kap::fromCp932(kap::cutHelpBytes(bytes, kap::kMaxHelpBytes));
    checkItems(*items, utf8.size(), "read");
    check(*items == kap::splitHelpItems(utf8), "the file reads other than its text");
    const std::string shown = kap::helpText(*items);
    check(validUtf8(shown), "the text shown is not valid UTF-8");

    // a limit within the input, chosen by its first byte
    const size_t limit = size == 0 ? 0 : size_t(data[0]) % (size + 1);
    checkCut(bytes, limit);
    checkCut(bytes, kap::kMaxHelpBytes);
    return 0;
}
