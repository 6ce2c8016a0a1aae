// damage_watch: starts a program and reports, from X events alone, when its
// first top-level window was mapped and when its first drawing ended: the
// last damage to any of its windows that is followed by a quiet spell.
//
//   damage_watch [--quiet-ms 500] [--timeout-ms 30000] -- program [args…]
//
// Prints one line, "pid=P window=0xW map_ms=M drawn_ms=D", times counted from
// just before the fork, and leaves the program running for the caller to
// measure and to end. Nothing is polled: the server tells us of every map and
// every damaged rectangle (the DAMAGE extension), and we sleep in between.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start, Clock::time_point then)
{
    return std::chrono::duration<double, std::milli>(then - start).count();
}

// A window may be gone by the time we ask for its damage; that is no error of ours.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

struct Options {
    int quietMs = 500;
    int timeoutMs = 30000;
    char** command = nullptr;
};

bool ParseOptions(int argc, char* argv[], Options& options)
{
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--") && i + 1 < argc) {
            options.command = argv + i + 1;
            return true;
        }
        if (i + 1 >= argc)
            return false;
        if (!std::strcmp(argv[i], "--quiet-ms"))
            options.quietMs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--timeout-ms"))
            options.timeoutMs = std::atoi(argv[++i]);
        else
            return false;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--quiet-ms N] [--timeout-ms N] -- program [args...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "damage_watch: cannot open the display\n");
        return 2;
    }
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "damage_watch: the server has no DAMAGE extension\n");
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(display);
    // New top-level windows are children of the root: without a window
    // manager nobody reparents them.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return 2;
    if (pid == 0) {
        close(ConnectionNumber(display));
        // Our standard output carries the result line, read to its end by the
        // caller: the program, which outlives us, must not hold it open.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(options.command[0], options.command);
        std::perror("damage_watch: exec");
        _exit(127);
    }

    std::set<Window> watched;
    Window mapped = 0;
    Clock::time_point mapTime{};
    Clock::time_point lastDamage{};
    bool damaged = false;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            const Clock::time_point now = Clock::now();
            if (event.type == CreateNotify && !event.xcreatewindow.override_redirect) {
                const Window window = event.xcreatewindow.window;
                if (watched.insert(window).second)
                    XDamageCreate(display, window, XDamageReportRawRectangles);
            } else if (event.type == MapNotify && !event.xmap.override_redirect && !mapped &&
                       watched.count(event.xmap.window)) {
                mapped = event.xmap.window;
                mapTime = now;
            } else if (event.type == damageEvent + XDamageNotify) {
                lastDamage = now;
                damaged = true;
            }
        }
        const Clock::time_point now = Clock::now();
        int waitMs = options.timeoutMs - int(MsSince(start, now));
        if (mapped && damaged) {
            const int quietFor = int(MsSince(lastDamage, now));
            if (quietFor >= options.quietMs) {
                std::printf("pid=%d window=0x%lx map_ms=%.1f drawn_ms=%.1f\n", int(pid), mapped,
                            MsSince(start, mapTime), MsSince(start, lastDamage));
                return 0;
            }
            waitMs = std::min(waitMs, options.quietMs - quietFor);
        }
        if (waitMs <= 0) {
            std::fprintf(stderr, "damage_watch: no window drawn within %d ms\n", options.timeoutMs);
            kill(pid, SIGTERM);
            return 1;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "damage_watch: the program ended before its window was drawn\n");
            return 1;
        }
        poll(&connection, 1, std::min(waitMs, 100));
    }
}
