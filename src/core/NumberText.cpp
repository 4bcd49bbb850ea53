/*
 * Turns numbers into text without going through the C library's locale-dependent printf. Integers
 * go through std::to_string. Floating values go through std::to_chars and are then trimmed of
 * trailing zeros and a trailing point. Scaled integers are split with integer division, so no
 * binary fraction is ever rounded.
 */
#include "core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace kap {

namespace {

template <typename F>
std::string shortestFixed(F v) {
    // Zero of either sign and NaN both give "0", since -0.0 compares equal to 0.
    if (v == 0 || std::isnan(v)) return "0";
    // The fixed form of a double can run to hundreds of digits, e.g. the smallest subnormal has
    // over 300 after the point, so the buffer is sized for that.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (r.ec != std::errc()) return "0";
    std::string s(buf, r.ptr);
    // Zeros are trimmed only when there is a point, so 500 keeps its zeros while 48.50 becomes
    // 48.5.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

} // namespace

std::string numText(int v) { return std::to_string(v); }
std::string numText(long long v) { return std::to_string(v); }
std::string numText(float v) { return shortestFixed(v); }
std::string numText(double v) { return shortestFixed(v); }

std::string decimalText(long long scaled, int scale) {
    if (scale <= 0) return std::to_string(scaled);
    const bool negative = scaled < 0;
    // Negating in unsigned arithmetic also works for the smallest long long, whose magnitude has
    // no signed form.
    unsigned long long m = negative ? 0ULL - (unsigned long long)scaled : (unsigned long long)scaled;
    unsigned long long p = 1;
    // p is 10^scale. For (50, 3): p is 1000, m % p is 50, padded to "050", trimmed to "05", giving
    // "0.05".
    for (int i = 0; i < scale; ++i) p *= 10;
    std::string frac = std::to_string(m % p);
    frac.insert(0, size_t(scale) - frac.size(), '0');
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    std::string s = std::to_string(m / p);
    if (!frac.empty()) s += "." + frac;
    return negative && s != "0" ? "-" + s : s;
}

std::string single7(float v) {
    if (v == 0 || std::isnan(v)) return "0";
    // to_chars writes as printf's %.7g does, but always with a point: the
    // C library's printf follows the user's locale (a comma in many), and
    // the windowing layer switches the process to that locale.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, double(v), std::chars_format::general, 7);
    if (r.ec != std::errc()) return "0";
    std::string s(buf, r.ptr);
    // The exponent is split off first so that trimming zeros from the mantissa cannot eat the
    // exponent's own digits ("e+10" must not become "e+1").
    auto e = s.find('e');
    std::string mant = e == std::string::npos ? s : s.substr(0, e);
    std::string exp = e == std::string::npos ? "" : s.substr(e + 1);
    if (mant.find('.') != std::string::npos) {
        while (!mant.empty() && mant.back() == '0') mant.pop_back();
        if (!mant.empty() && mant.back() == '.') mant.pop_back();
    }
    if (exp.empty()) return mant;
    // "e+07" -> "E+07"
    return mant + "E" + exp;
}

std::string printForm(long long v) {
    // A negative number's minus sign takes the sign place, so only the trailing space is added: -3
    // gives "-3 ".
    if (v < 0) return std::to_string(v) + " ";
    return " " + std::to_string(v) + " ";
}

} // namespace kap
