#pragma once

namespace ui {

// While the window thread waits for the data file that another workstation
// holds, the wait cursor shows from a quarter of a second into the wait until
// the handler that waited returns to the event loop. That return also ends
// the handler's action for the database layer, so the handler's statements
// wait at most the busy timeout once in all. Meanwhile the thread's events
// run between two attempts on the file by the rules of actionevents.h: the
// windows paint, the call monitor takes its calls and pops them up, and
// nothing they do reaches the action that waits. Turned on once, at the start.
void showWaitsForTheDataFile();

// While the program works on something a short step at a time between
// events (a data file's indexes written afresh), the pointer says so with the
// busy cursor; the desk stays usable meanwhile.
void showWorkingInSteps(bool working);

// While a window waits for the data file by itself, trying again every
// moment without holding up the window thread (the login started while
// another workstation holds the file), the pointer shows the wait cursor.
// Told once when the wait begins and once when it ends.
void showWaitingForTheFile(bool waiting);

} // namespace ui
