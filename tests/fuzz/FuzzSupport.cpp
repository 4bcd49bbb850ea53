/*
 * Shared helpers for the fuzz targets: a per-process scratch folder on /dev/shm or the system temp
 * folder, plain whole-file reads and writes, escaping of input bytes for messages, and property
 * failure that prints the current input and aborts. Heap use is measured with sanitizer allocator
 * hooks. They add each allocation's size to a live total, subtract each freed block's size, and
 * track the highest total while a step runs. checkBigInput writes a large patterned file and uses
 * that measure to hold a read to a heap budget.
 */
#include "FuzzSupport.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#include <cerrno>
#include <csignal>

#include <signal.h>
#include <unistd.h>

// The sanitizers' allocator interface (GCC ships no header for it).
extern "C" {
size_t __sanitizer_get_allocated_size(const volatile void* p);
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
}

namespace kapfuzz {

namespace fs = std::filesystem;

namespace {

// The hooks run for every allocation in the process; this flag is set only around the step in
// peakHeapGrowth, so they ignore everything else.
std::atomic<bool> g_counting{false};
std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

void onMalloc(const volatile void*, size_t size) {
    if (!g_counting.load(std::memory_order_relaxed)) return;
    // fetch_add returns the total before this block, so adding size again gives the total that
    // includes it.
    const long long now = g_live.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
    long long peak = g_peak.load();
    // On failure compare_exchange_weak reloads peak, so the loop ends once peak is at least now,
    // even if another thread raised it in between.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

void onFree(const volatile void* p) {
    if (!g_counting.load(std::memory_order_relaxed) || p == nullptr) return;
    // The free hook is given no size, so the allocator is asked how big the block was.
    g_live.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(p)));
}

// Kept only so fail can print the input; the caller's buffer must outlive the checks run on it.
const uint8_t* g_input = nullptr;
size_t g_inputSize = 0;

} // namespace

const fs::path& scratchRoot() {
    static const fs::path root = [] {
        std::error_code ec;
        // Prefers /dev/shm when it is a writable folder; the error_code overload returns false
        // instead of throwing when it is missing.
        fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                            ? fs::path("/dev/shm")
                            : fs::temp_directory_path();
        // folders of runs that ended without cleaning up (libFuzzer leaves
        // by _Exit after a finding or a time-out)
        const std::string prefix = "kaperon-fuzz-";
        for (const auto& e : fs::directory_iterator(base, ec)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(prefix, 0) != 0) continue;
            // atol reads the digits after the prefix; a name with no number there gives 0 and is
            // skipped.
            const long pid = std::atol(name.c_str() + prefix.size());
            // kill with signal 0 only tests whether the process exists; ESRCH means no process has
            // that pid, so folders of live runs are kept.
            if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove_all(e.path(), ec);
        }
        fs::path dir = base / (prefix + std::to_string(::getpid()));
        // A folder with this pid can remain from an earlier process that had the same pid.
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
        // gone when the process ends normally
        std::atexit([] {
            std::error_code e;
            fs::remove_all(scratchRoot(), e);
        });
        return dir;
    }();
    return root;
}

void emptyFolder(const fs::path& dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) fail("cannot write the test file " + p.string());
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Printable ASCII passes through except backslash and quote, which would break the quoted output;
// any other byte becomes \xNN, so 0x82 gives \x82. Past max bytes the rest is dropped and the full
// size appended: 500 bytes with max 400 end in "... (500 bytes)".
std::string escaped(const std::string& bytes, size_t max) {
    std::string out;
    char buf[8];
    for (size_t i = 0; i < bytes.size() && i < max; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
            out += static_cast<char>(c);
        } else {
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    if (bytes.size() > max) out += "... (" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

void setCurrentInput(const uint8_t* data, size_t size) {
    g_input = data;
    g_inputSize = size;
}

void fail(const std::string& what) {
    std::cerr << "PROPERTY FAILED: " << what << "\n";
    // The input is shown only after setCurrentInput has been called.
    if (g_input)
        std::cerr << "  input: \""
                  << escaped(std::string(reinterpret_cast<const char*>(g_input), g_inputSize))
                  << "\"\n";
    std::cerr.flush();
    // abort rather than exit, so the fuzzer or driver treats this as a crash and keeps the input.
    std::abort();
}

size_t peakHeapGrowth(const std::function<void()>& step) {
    // Installed once, on the first call; a zero result counts as the hooks not being installed.
    static const bool hooked = [] {
        return __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;
    }();
    if (!hooked) fail("the sanitizer's allocator hooks could not be installed");
    // Zeroing first makes the peak the growth during the step, not the process total.
    g_live = 0;
    g_peak = 0;
    g_counting = true;
    step();
    g_counting = false;
    return static_cast<size_t>(g_peak.load());
}

void checkBigInput(const std::string& what, const fs::path& file, const std::string& pattern,
                   size_t size, size_t budget, const std::function<void()>& read) {
    {
        // The inner scope closes the stream, so the data is flushed before read runs.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        std::string block;
        while (block.size() < (1u << 20)) block += pattern;
        size_t left = size;
        while (left > 0) {
            // The last write takes only what is left, so the file is exactly size bytes and may
            // end partway through a pattern.
            const size_t n = std::min(left, block.size());
            out.write(block.data(), static_cast<std::streamsize>(n));
            left -= n;
        }
        if (!out) fail("cannot write the big test file " + file.string());
    }
    const size_t peak = peakHeapGrowth(read);
    std::error_code ec;
    // Removed before the check, so a budget failure does not leave a 100 MB file behind.
    fs::remove(file, ec);
    std::cerr << "big input: " << what << ": " << (size >> 20) << " MB read with at most "
              << peak / 1024 << " KB of heap (budget " << budget / 1024 << " KB)\n";
    check(peak <= budget, what + ": reading a " + std::to_string(size >> 20) + " MB file held " +
                              std::to_string(peak) + " bytes of heap, over the budget of " +
                              std::to_string(budget));
}

} // namespace kapfuzz
