// Times one start of a program from outside:
//   startup_probe PROGRAM [ARGS...]
// starts PROGRAM with its standard output on a pipe and prints one line
//   first_frame_ms=F synth_ms=S exit_ms=E cpu_ms=C maxrss_kb=R status=X
// F: from just before the start to the line "first-frame" on its output;
// S: to the line "synth-ready", if the program prints one (else -1);
// E: to the end of the process; C: the processor time it used (user and
// system, all threads); R: its peak resident set size (kB), as the kernel
// counted it over the whole run. Other output is passed on to
// standard error.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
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
    double firstFrame = -1, synth = -1;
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
            if (line == "first-frame" && firstFrame < 0)
                firstFrame = t - t0;
            else if (line == "synth-ready" && synth < 0)
                synth = t - t0;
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
    std::printf("first_frame_ms=%.2f synth_ms=%.2f exit_ms=%.2f cpu_ms=%.2f maxrss_kb=%ld status=%d\n", firstFrame,
                synth, end, cpu, ru.ru_maxrss, code);
    return firstFrame < 0 || code != 0 ? 1 : 0;
}
