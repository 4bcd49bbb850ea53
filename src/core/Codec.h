#pragma once
#include <optional>
#include <string>

// Files of the program are in the Japanese Windows code page (CP932); the
// program works in UTF-8. Conversion happens here and only at file edges.
namespace kap {

// UTF-8 -> CP932; nullopt when some character has no CP932 form.
std::optional<std::string> toCp932(const std::string& utf8);
// CP932 -> UTF-8; bytes that are not valid CP932 become U+FFFD.
std::string fromCp932(const std::string& cp932);
// True when every character of the UTF-8 text can be stored in CP932.
bool fitsCp932(const std::string& utf8);

} // namespace kap
