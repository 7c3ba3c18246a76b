#pragma once
// The program as it runs: started as main() starts it, the login window
// first, logged in through that window, its event loop running while the
// test drives the clerk from inside it. The clerk's keys and clicks come
// queued, as the window system gives them: each waits in the window
// system's queue until the loop takes it, and goes through the whole of
// Qt's delivery (the window that has the keyboard, its focus, a click's
// focus), whatever the program is doing when it comes. On a real display
// (TestDesktop) they go through the X server, which gives them to the window
// its window manager gave the keyboard, or that shows at the place clicked.
#include "tests/support/patience.h"
#include "tests/support/scratch.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace ui { class Form; }
class QWidget;

class RunningProgram : public ScratchProgram {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the program's event loop until `done` holds; false when it does
    // not within `ms` (by default, what a busy machine needs).
    static bool runUntil(const std::function<bool()>& done, int ms = patience::kMs);
    // Runs the program's event loop for `ms`.
    static void runFor(int ms);
    // `step` runs from inside the event loop `ms` from now, as a timer of the
    // test's own that nothing the program does puts off; not once the test has ended.
    void at(int ms, std::function<void()> step);
    // `step` runs from inside the event loop as soon as `condition` holds
    // (looked at every few milliseconds, as a timer of the test's own).
    void when(std::function<bool()> condition, std::function<void()> step);

    // Keys typed on the keyboard: they go to the window that has it when typed.
    static void type(const QString& text);
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    // A click of the left button on `control`, in its middle or at `at`
    // within it: its window comes to the front and takes the keyboard, as a
    // desktop's window manager does (on a real display, as its own does),
    // then takes the press and the release.
    static void click(QWidget* control, std::optional<QPoint> at = {});
    static void doubleClick(QWidget* control, std::optional<QPoint> at = {});

    static ui::Form* mainWindow();

private:
    std::unique_ptr<QObject> steps_;   // the test's timers end with it
};
