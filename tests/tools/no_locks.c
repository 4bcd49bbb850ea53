/* Preloaded into a program, makes every byte-range lock fail as on a file
 * server that does not pass locks on: fcntl's lock commands and flock end
 * with ENOLCK. Everything else goes to the C library. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/file.h>

static int is_lock_command(int cmd) {
    switch (cmd) {
    case F_SETLK: case F_SETLKW: case F_GETLK:
#ifdef F_OFD_SETLK
    case F_OFD_SETLK: case F_OFD_SETLKW: case F_OFD_GETLK:
#endif
        return 1;
    default:
        return 0;
    }
}

static int forward(const char* name, int fd, int cmd, void* arg) {
    int (*real)(int, int, ...) = (int (*)(int, int, ...))dlsym(RTLD_NEXT, name);
    return real ? real(fd, cmd, arg) : (errno = ENOSYS, -1);
}

int fcntl(int fd, int cmd, ...) {
    va_list ap;
    va_start(ap, cmd);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    if (is_lock_command(cmd)) { errno = ENOLCK; return -1; }
    return forward("fcntl", fd, cmd, arg);
}

int fcntl64(int fd, int cmd, ...) {
    va_list ap;
    va_start(ap, cmd);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    if (is_lock_command(cmd)) { errno = ENOLCK; return -1; }
    return forward("fcntl64", fd, cmd, arg);
}

int flock(int fd, int op) {
    (void)fd; (void)op;
    errno = ENOLCK;
    return -1;
}
