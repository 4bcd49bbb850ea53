#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

// What every fuzz target shares: a scratch working folder, property checks
// that stop the run with a message, and a count of the heap a step takes.
//
// The targets are always built with AddressSanitizer and
// UndefinedBehaviorSanitizer; the heap count uses the sanitizer's allocator
// hooks. With clang they run under libFuzzer, with GCC under
// StandaloneDriver.cpp (the seed corpus, then a fixed number of seeded
// mutations).
namespace kapfuzz {

// A fresh, empty working folder for this process (on a memory file system
// when there is one, so the many small writes cost little). Made once; the
// caller empties what it needs.
const std::filesystem::path& scratchRoot();

// Removes everything inside a folder, keeping the folder itself.
void emptyFolder(const std::filesystem::path& dir);

// Plain write of a whole file (no temporary, no sync: test data only).
void writeFile(const std::filesystem::path& p, const std::string& bytes);
std::string readFile(const std::filesystem::path& p);

// A property that must hold: prints what failed (and the input, escaped)
// and aborts, so libFuzzer or the standalone driver keeps the input.
[[noreturn]] void fail(const std::string& what);
void setCurrentInput(const uint8_t* data, size_t size);
inline void check(bool ok, const std::string& what) {
    if (!ok) fail(what);
}
std::string escaped(const std::string& bytes, size_t max = 400);

// The most heap a call held at once beyond what was held before it.
size_t peakHeapGrowth(const std::function<void()>& step);

// Writes a file of exactly `size` bytes repeating `pattern`, runs `read` on
// it and checks that the read held at most `budget` bytes of heap at once.
// Reports the figure on standard error.
void checkBigInput(const std::string& what, const std::filesystem::path& file,
                   const std::string& pattern, size_t size, size_t budget,
                   const std::function<void()>& read);

constexpr size_t kHundredMegabytes = size_t(100) << 20;

} // namespace kapfuzz
