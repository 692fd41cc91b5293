// Start-up seen from outside: from starting the program to its window's first frame showing the
// green board, and the program's peak resident memory. Runs it several times on $DISPLAY.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A point of the blackboard's client area that nothing covers, in window pixels, and its
// colour.
constexpr int boardX = 16 + 2 + 20, boardY = 64 + 2 + 150;
constexpr unsigned long boardGreen = 0x008000;
constexpr auto giveUp = 20s;

// Gives false when the property is absent, since Xlib then leaves data null. The length 256 counts
// 32-bit units, so up to 1024 bytes of the title are searched.
bool hasCaption(Display* d, Window w) {
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type{};
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, netName, 0, 256, False, utf8, &type, &format, &n, &after, &data) !=
            Success ||
        !data)
        return false;
    // Xlib adds a zero byte after the property's data, so strstr finds an end.
    const bool found = std::strstr(reinterpret_cast<char*>(data), "by Tolvane") != nullptr;
    XFree(data);
    return found;
}

// The program's top-level window once it is mapped, else 0.
Window findWindow(Display* d) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        XWindowAttributes a{};
        // A window may vanish after the query; the call then returns 0 and the child is skipped.
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
            hasCaption(d, children[i]))
            found = children[i];
    }
    if (children)
        XFree(children);
    return found;
}

bool showsBoard(Display* d, Window w) {
    // Null if the window can't be read at that point, which counts as not shown yet.
    XImage* img = XGetImage(d, w, boardX, boardY, 1, 1, AllPlanes, ZPixmap);
    if (!img)
        return false;
    // The mask drops bits above the 24 of colour: 0xFF008000 becomes 0x008000 and matches.
    const bool green = (XGetPixel(img, 0, 0) & 0xFFFFFF) == boardGreen;
    XDestroyImage(img);
    return green;
}

// Returns -1 if there is no VmHWM line. strtol skips the blanks after the six characters of the
// label and stops at the unit.
long peakResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Xlib's default handler ends the process on an error, and polling other programs' windows can
// meet one that has just gone.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

struct Run {
    double ms;
    long kib;
};

bool runOnce(Display* d, char** program, Run& out) {
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execv(program[0], program);
        // _exit, not exit: the child must not flush stdio buffers copied from the parent.
        _exit(127);
    }
    bool shown = false;
    while (!shown && Clock::now() - t0 < giveUp) {
        if (const Window w = findWindow(d); w && showsBoard(d, w)) {
            out.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            shown = true;
        } else {
            // This pause, plus the X requests of one look, limits how finely the time is resolved.
            std::this_thread::sleep_for(200us);
        }
    }
    // The memory of the running lesson, once start-up has settled.
    std::this_thread::sleep_for(500ms);
    // Read before the kill, as an ended process has no memory lines left in its status.
    out.kib = peakResidentKiB(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return shown;
}

// Takes a copy, so the caller's order stays. v must not be empty: nine values give v[4], four the
// mean of v[1] and v[2].
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 9;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--runs") == 0) {
        // atoi gives 0 for text that is no number; at least one run keeps the vectors filled for
        // the median, min and max.
        runs = std::max(1, std::atoi(argv[2]));
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: first_frame [--runs N] PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "first_frame: no X display\n");
        return 1;
    }
    XSetErrorHandler(ignoreErrors);
    std::vector<double> ms, mib;
    for (int i = 0; i < runs; ++i) {
        Run r{};
        // argv ends with a null pointer, so its tail serves as the child's argument list. execv
        // does not search PATH, so PROGRAM has to be a path.
        if (!runOnce(d, argv + first, r)) {
            std::fprintf(stderr, "first_frame: no window with the green board within 20 s\n");
            return 1;
        }
        ms.push_back(r.ms);
        mib.push_back(r.kib / 1024.0);
    }
    XCloseDisplay(d);
    std::printf("start-up to first frame: %.0f ms median of %d (min %.0f, max %.0f; target < "
                "300 ms)\n",
                median(ms), runs, *std::min_element(ms.begin(), ms.end()),
                *std::max_element(ms.begin(), ms.end()));
    std::printf("peak resident memory: %.1f MB median (target < 80 MB)\n", median(mib));
    return 0;
}
