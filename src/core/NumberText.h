#pragma once
#include <string>

// The one place where numbers become text.
namespace kap {

// Shortest decimal form: no sign for positive values, no trailing zeros, no
// exponent, a 0 before a leading point (52, 48.5, 0.25). A float is written
// with the fewest digits that read back as the same float.
std::string numText(int v);
std::string numText(long long v);
std::string numText(float v);
std::string numText(double v);

// An exact decimal number held as an integer count of 10^-scale units,
// written in the shortest decimal form: (666, 1) -> "66.6", (125, 3) ->
// "0.125", (50, 3) -> "0.05", (5000, 3) -> "5". Numbers built from tenths or
// thousandths are computed in such counts and written with this, so no
// rounding of binary fractions shows (0.6 × 111 is 66.6, never 66.60001).
std::string decimalText(long long scaled, int scale);

// Single-precision text with at most seven significant digits and without
// trailing zeros or a trailing point (2/3*100 -> "66.66666", 1/7*100 ->
// "14.28571", 50 -> "50"). Very large or small values use the "1E+07" form.
std::string single7(float v);

// The record file's print form of an integer: the sign place (a space for
// non-negative values), the digits, one trailing space: " 12 ", " 0 ", "-3 ".
std::string printForm(long long v);

} // namespace kap
