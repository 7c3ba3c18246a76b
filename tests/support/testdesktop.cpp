/*
 * Chooses the Qt platform before the QApplication exists: offscreen when HALVEX_TEST_DESKTOP is
 * unset, otherwise an Xvfb server and, for "openbox", a window manager, both started as child
 * processes, with DISPLAY and QT_QPA_PLATFORM set to use them. The children's pids are kept in
 * start order and ended in reverse when the object is destroyed, so the window manager goes before
 * its server. Any failure to start ends the whole test program with exit status 2 and a line on
 * stderr.
 */
#include "tests/support/testdesktop.h"

#include "tests/support/patience.h"

#include <QByteArray>
#include <QGuiApplication>
#include <X11/Xlib.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// A busy machine starts an X server and a window manager in well under this.
constexpr auto kStartDeadline = std::chrono::milliseconds(patience::kMs);

[[noreturn]] void giveUp(const char* what)
{
    std::fprintf(stderr, "the test desktop: %s\n", what);
    std::exit(2);
}

// Starts `argv` with its output discarded; `keptOpen` stays open in it.
pid_t spawn(std::vector<std::string> argv, int keptOpen = -1)
{
    const pid_t pid = fork();
    if (pid < 0) giveUp("cannot start a process");
    if (pid > 0) return pid;
    // In the child, standard input and output go to /dev/null, and descriptors 3 to 255 are closed
    // except `keptOpen`, so the child holds no end of the parent's pipes but the one it must
    // write.
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keptOpen) close(fd);
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails; _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
}

// Whether a window manager has told the display's root window it runs.
bool windowManagerRuns(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    // Reads one item of the root window's _NET_SUPPORTING_WM_CHECK; any value at all counts as a
    // running window manager.
    const int read = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType,
                                        &type, &format, &items, &after, &value);
    if (value) XFree(value);
    return read == Success && items > 0;
}

} // namespace

TestDesktop::TestDesktop()
{
    const QByteArray asked = qgetenv("HALVEX_TEST_DESKTOP");
    if (asked.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return;
    }
    if (asked != "openbox" && asked != "bare") giveUp("HALVEX_TEST_DESKTOP is \"openbox\" or \"bare\"");
    startServer();
    if (asked == "openbox") startWindowManager();
    qputenv("QT_QPA_PLATFORM", "xcb");
}

TestDesktop::~TestDesktop()
{
    for (auto it = started_.rbegin(); it != started_.rend(); ++it) {
        // Each process is signalled and waited for before the next one, so the server is stopped
        // only after the window manager has exited.
        kill(*it, SIGTERM);
        waitpid(*it, nullptr, 0);
    }
}

bool TestDesktop::isReal()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Xvfb picks a free display itself and writes its number when it is ready.
void TestDesktop::startServer()
{
    int ready[2];
    if (pipe(ready) != 0) giveUp("cannot make a pipe");
    // -displayfd gets the number of the pipe's write end, which spawn keeps open in the child;
    // -nolisten tcp keeps the server local.
    started_.push_back(spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "1280x1024x24",
                              "-nolisten", "tcp"},
                             ready[1]));
    // The parent closes its own write end, so that if Xvfb exits, read sees end of file instead of
    // waiting.
    close(ready[1]);
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + kStartDeadline;
    char c = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        // poll wakes at least once a second, so the deadline is checked even while Xvfb writes
        // nothing.
        if (poll(&wait, 1, 1000) <= 0) continue;
        // Xvfb writes the display number and a newline, so "99\n" gives DISPLAY ":99". End of file
        // or an error stops the loop with c not a newline, which the check below turns into giving
        // up.
        if (read(ready[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(ready[0]);
    if (number.empty() || c != '\n') giveUp("Xvfb did not start (is the xvfb package installed?)");
    qputenv("DISPLAY", QByteArray(":") + number.c_str());
}

void TestDesktop::startWindowManager()
{
    // This connection to the new display is used to look at the root window every 20 ms until
    // openbox has marked it or the deadline passes.
    Display* display = XOpenDisplay(nullptr);
    if (!display) giveUp("cannot reach the test display");
    started_.push_back(spawn({"openbox", "--sm-disable"}));
    const auto deadline = std::chrono::steady_clock::now() + kStartDeadline;
    bool runs = false;
    while (!(runs = windowManagerRuns(display)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    XCloseDisplay(display);
    if (!runs) giveUp("openbox did not start (is the openbox package installed?)");
}
