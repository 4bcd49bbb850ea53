#pragma once
// The "first-frame" line that start-up measurements read: the main thread's
// processor time and the peak resident set size so far. Header only, so the
// benchmark's minimal window prints it the same way without linking us.
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

namespace kap {

// The peak resident set size so far in KiB (-1 when unknown).
inline long peakResidentKb() {
    long hwm = -1;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) hwm = std::stol(line.substr(6));
    return hwm;
}

// "first-frame main_cpu_ms=C hwm_kb=R"
inline void printFirstFrameLine() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    const long hwm = peakResidentKb();
    std::printf("first-frame main_cpu_ms=%.2f hwm_kb=%ld\n", double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6, hwm);
    std::fflush(stdout);
}

} // namespace kap
