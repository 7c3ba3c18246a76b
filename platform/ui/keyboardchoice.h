#pragma once
// Which window has the keyboard: the one the clerk chose. A window the
// program brings up on its own (a caller's card, the unknown-caller window,
// the reminders: anything a tick or the call monitor shows) is marked as a
// window that takes no keyboard, so the window system never gives it the
// keyboard, until the clerk presses in it. A press into any window chooses
// it at once, and the keys typed after the click go there, also those the
// window system still delivers to the window that had the keyboard before
// (given back after a wait, or typed before it moved the keyboard). A window system that
// activates every window it shows all the same (the offscreen one of the
// tests) has the keyboard handed back at once to the window the clerk chose
// last. No time decides which is which: only the clerk's own press, or a
// command of his that opens the window, unmarks it.
class QWidget;

namespace ui::keyboardchoice {

// Shows the top-level `window` unasked: in front of the others, without
// taking the keyboard from the window in use.
void showUnasked(QWidget* window);
// The clerk asked for `window` (a command of his opens or shows it): it
// takes the keyboard as any window he opens does.
void chosen(QWidget* window);
// The window that keys delivered to `window` go to: the one the clerk's last
// press chose, while the window system has not yet given it the keyboard;
// else `window` itself.
QWidget* windowForKeys(QWidget* window);

} // namespace ui::keyboardchoice
