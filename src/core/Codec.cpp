/*
 * Converts text between UTF-8 and CP932 with iconv, using one converter per direction and thread
 * that is opened once and reset before each use. toCp932 gives nothing when any character cannot
 * be carried over exactly, while fromCp932 always returns text, putting U+FFFD where bytes do not
 * decode. fitsCp932 is toCp932 with the result thrown away.
 */
#include "core/Codec.h"

#include <cerrno>
#include <iconv.h>

namespace kap {

namespace {

// Closes the descriptor only when iconv_open succeeded; a failed open leaves (iconv_t)-1.
struct Iconv {
    iconv_t cd;
    Iconv(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~Iconv() {
        if (cd != (iconv_t)-1) iconv_close(cd);
    }
};

// One converter per direction and thread, opened once: opening one costs
// more than converting a record (the class table converts thousands).
iconv_t converter(bool toCp932) {
    thread_local Iconv to("CP932", "UTF-8");
    thread_local Iconv from("UTF-8", "CP932");
    iconv_t cd = toCp932 ? to.cd : from.cd;
    // Clears any shift state a previous call left behind, for example one that stopped on an
    // error.
    if (cd != (iconv_t)-1) iconv(cd, nullptr, nullptr, nullptr, nullptr); // initial state
    return cd;
}

} // namespace

std::optional<std::string> toCp932(const std::string& utf8) {
    const iconv_t cd = converter(true);
    if (cd == (iconv_t)-1) return std::nullopt;
    std::string out;
    out.resize(utf8.size() * 2 + 16);
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* o = out.data();
    size_t oLeft = out.size();
    while (inLeft > 0) {
        size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        if (r == (size_t)-1) {
            if (errno == E2BIG) {
                // The offset is kept because resize may move the buffer, which would leave o
                // pointing into the old one.
                size_t used = o - out.data();
                out.resize(out.size() * 2);
                o = out.data() + used;
                oLeft = out.size() - used;
                continue;
            }
            return std::nullopt;
        }
        // iconv counts non-reversible conversions; any such count means the text would change, so
        // the result is refused.
        if (r > 0) return std::nullopt; // irreversible (approximated) conversion
    }
    out.resize(o - out.data());
    return out;
}

std::string fromCp932(const std::string& cp932) {
    const iconv_t cd = converter(false);
    std::string out;
    if (cd == (iconv_t)-1) return out;
    out.resize(cp932.size() * 3 + 16);
    char* in = const_cast<char*>(cp932.data());
    size_t inLeft = cp932.size();
    char* o = out.data();
    size_t oLeft = out.size();
    while (inLeft > 0) {
        size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        // A result other than -1 means all input was converted.
        if (r != (size_t)-1) break;
        if (errno == E2BIG) {
            size_t used = o - out.data();
            out.resize(out.size() * 2);
            o = out.data() + used;
            oLeft = out.size() - used;
            continue;
        }
        // invalid or cut sequence: write U+FFFD and skip one byte
        if (oLeft < 3) {
            // Makes room for the three bytes of U+FFFD; a lone trailing lead byte becomes EF BF
            // BD.
            size_t used = o - out.data();
            out.resize(out.size() * 2 + 8);
            o = out.data() + used;
            oLeft = out.size() - used;
        }
        *o++ = char(0xEF); *o++ = char(0xBF); *o++ = char(0xBD);
        oLeft -= 3;
        ++in;
        --inLeft;
    }
    out.resize(o - out.data());
    return out;
}

bool fitsCp932(const std::string& utf8) { return toCp932(utf8).has_value(); }

} // namespace kap
