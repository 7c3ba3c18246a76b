#pragma once
// The desktop a test program runs on. Headless by default (the offscreen
// platform: every window shown is active at once, no window manager). With
// HALVEX_TEST_DESKTOP set, an X server of the program's own on a display of
// its own (Xvfb), with the window manager every clerk's desktop has
// ("openbox") or without one ("bare"), started before the QApplication and
// ended with the program: focus, activation and a window shown unasked then
// behave as on a clerk's screen.
#include <QString>
#include <sys/types.h>
#include <vector>

class TestDesktop {
public:
    // Starts what HALVEX_TEST_DESKTOP asks for and points the program at it.
    TestDesktop();
    ~TestDesktop();
    TestDesktop(const TestDesktop&) = delete;
    TestDesktop& operator=(const TestDesktop&) = delete;

    // Whether the program runs on a real X display (keys and clicks then go
    // through the X server, to whichever window it gives them).
    static bool isReal();

private:
    void startServer();
    void startWindowManager();

    std::vector<pid_t> started_;
};
