#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The usage texts in se6a are read the way the program reads all its text
// files: item by item, in the comma-separated input convention.
namespace kap {

// Splits a UTF-8 text into items. An item ends at an unquoted ASCII comma or
// at the end of a line (CR LF, LF or CR). Leading spaces and tabs of an item
// are skipped, trailing ones of an unquoted item dropped. An item that begins
// with a double quote runs to the closing quote (commas and line ends inside
// do not split it); the quotes are dropped, and anything between the closing
// quote and the next comma or line end is ignored. Japanese commas "、" do
// not split. An empty line gives one empty item; the line end at the very end
// of the text does not start another item, but a comma there does.
std::vector<std::string> splitHelpItems(const std::string& utf8Text);

// A usage text is a few kilobytes; of a longer file only this much is read.
constexpr size_t kMaxHelpBytes = 64 * 1024;

// Reads a usage text file (CP932) and splits it into items; nullopt when the
// file is missing or cannot be read. Of a file longer than kMaxHelpBytes the
// lines that fit are shown (a line cut by the limit is left out, as is a
// double-byte character cut in two).
std::optional<std::vector<std::string>> readHelpFile(const std::filesystem::path& file);

// The part of a CP932 text of at most `limit` bytes that readHelpFile keeps:
// the whole text when it fits, else up to the last line end within the
// limit, or, in a single line, up to the last whole character.
std::string cutHelpBytes(const std::string& cp932, size_t limit);

// The text the screen shows: a line break before every item, so the text
// begins with an empty line.
std::string helpText(const std::vector<std::string>& items);

} // namespace kap
