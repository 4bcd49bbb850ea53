// Times one start of a program from outside:
//   startup_probe PROGRAM [ARGS...]
// starts PROGRAM with its standard output on a pipe and prints one line
//   first_frame_ms=F main_cpu_ms=M ff_hwm_kb=H synth_ms=S unit_hwm_kb=U right_hwm_kb=A exit_ms=E cpu_ms=C
//   maxrss_kb=R status=X
// F: from just before the start to the line "first-frame" on its output;
// M and H: the main thread's processor time and the peak resident set size
// at the first frame, as the program reports them on that line
// ("first-frame main_cpu_ms=M hwm_kb=H"); a program that prints the bare
// line (an older build) is read from outside at that moment instead, from
// /proc (the main thread's run time in schedstat, VmHWM in status);
// S: to the line "chime-ready", if the program prints one (else -1);
// U and A: the peak resident set size the program reports on its lines
// "unit-ready hwm_kb=U" and "first-right hwm_kb=A" (else -1);
// E: to the end of the process; C: the processor time it used (user and
// system, all threads); R: its peak resident set size (kB), as the kernel
// counted it over the whole run. Other output is passed on to
// standard error.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

namespace {

double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The main thread's processor time (ms) and the peak resident set size (kB)
// of a running process, read from /proc; -1 where unreadable.
std::pair<double, long> readFromOutside(pid_t pid) {
    double cpu = -1;
    long hwm = -1;
    const std::string dir = "/proc/" + std::to_string(pid);
    if (FILE* f = std::fopen((dir + "/task/" + std::to_string(pid) + "/schedstat").c_str(), "r")) {
        unsigned long long ns = 0;
        if (std::fscanf(f, "%llu", &ns) == 1) cpu = double(ns) / 1e6;
        std::fclose(f);
    }
    if (FILE* f = std::fopen((dir + "/status").c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0) hwm = std::strtol(line + 6, nullptr, 10);
        std::fclose(f);
    }
    return {cpu, hwm};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_probe PROGRAM [ARGS...]\n");
        return 2;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("pipe");
        return 1;
    }
    const double t0 = nowMs();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return 1;
    }
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
        execvp(argv[1], argv + 1);
        std::perror("exec");
        _exit(127);
    }
    close(fds[1]);
    double firstFrame = -1, synth = -1, mainCpu = -1;
    long firstFrameHwm = -1, unitHwm = -1, rightHwm = -1;
    std::string line;
    char buf[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        const double t = nowMs();
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] != '\n') {
                line += buf[i];
                continue;
            }
            if (line.rfind("first-frame", 0) == 0 && firstFrame < 0) {
                firstFrame = t - t0;
                if (auto at = line.find("main_cpu_ms="); at != std::string::npos)
                    mainCpu = std::strtod(line.c_str() + at + 12, nullptr);
                if (auto at = line.find("hwm_kb="); at != std::string::npos)
                    firstFrameHwm = std::strtol(line.c_str() + at + 7, nullptr, 10);
                if (mainCpu < 0 || firstFrameHwm < 0) {
                    const auto [cpu, hwm] = readFromOutside(pid);
                    if (mainCpu < 0) mainCpu = cpu;
                    if (firstFrameHwm < 0) firstFrameHwm = hwm;
                }
            }
            else if (line == "chime-ready" && synth < 0)
                synth = t - t0;
            else if (line.rfind("unit-ready hwm_kb=", 0) == 0)
                unitHwm = std::strtol(line.c_str() + 18, nullptr, 10);
            else if (line.rfind("first-right hwm_kb=", 0) == 0)
                rightHwm = std::strtol(line.c_str() + 19, nullptr, 10);
            else
                std::fprintf(stderr, "%s\n", line.c_str());
            line.clear();
        }
    }
    close(fds[0]);
    int status = 0;
    rusage ru{};
    while (wait4(pid, &status, 0, &ru) < 0 && errno == EINTR) {
    }
    const double end = nowMs() - t0;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const double cpu = (double(ru.ru_utime.tv_sec) + double(ru.ru_stime.tv_sec)) * 1e3 +
                       (double(ru.ru_utime.tv_usec) + double(ru.ru_stime.tv_usec)) / 1e3;
    std::printf("first_frame_ms=%.2f main_cpu_ms=%.2f ff_hwm_kb=%ld synth_ms=%.2f unit_hwm_kb=%ld right_hwm_kb=%ld "
                "exit_ms=%.2f cpu_ms=%.2f maxrss_kb=%ld status=%d\n",
                firstFrame, mainCpu, firstFrameHwm, synth, unitHwm, rightHwm, end, cpu, ru.ru_maxrss, code);
    return firstFrame < 0 || code != 0 ? 1 : 0;
}
