#include "tests/support/desktopinput.h"

#include "platform/ui/displayrequests.h"
#include "tests/support/patience.h"

#include <QWidget>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <chrono>
#include <thread>
#include <vector>

namespace desktopinput {

namespace {

// A connection of the hand's own to the program's X server: what it asks of
// the server (a grab to learn that a click has gone through) is never the
// program's own.
Display* display()
{
    static Display* const hand = XOpenDisplay(nullptr);
    return hand;
}

// Waits until the click has gone through: a window manager holds a press it
// reacts to (click to focus) until it has given the keyboard and let the
// press on to the window, and the keys typed after a click wait for a
// clerk's hand as long. Nobody holds the pointer once it has.
bool clickGoneThrough(Display* x)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience::kMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (XGrabPointer(x, DefaultRootWindow(x), False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime)
            == GrabSuccess) {
            XUngrabPointer(x, CurrentTime);
            XSync(x, False);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

KeySym keySymOf(int key, QChar character)
{
    switch (key) {
    case Qt::Key_Tab: return XK_Tab;
    case Qt::Key_Backtab: return XK_ISO_Left_Tab;
    case Qt::Key_Return: return XK_Return;
    case Qt::Key_Enter: return XK_KP_Enter;
    case Qt::Key_Backspace: return XK_BackSpace;
    case Qt::Key_Delete: return XK_Delete;
    case Qt::Key_Escape: return XK_Escape;
    case Qt::Key_Left: return XK_Left;
    case Qt::Key_Right: return XK_Right;
    case Qt::Key_Up: return XK_Up;
    case Qt::Key_Down: return XK_Down;
    case Qt::Key_Home: return XK_Home;
    case Qt::Key_End: return XK_End;
    default: break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return XK_F1 + (key - Qt::Key_F1);
    const QChar typed = character.isNull() && key > 0 && key < 0x7f ? QChar(key).toLower() : character;
    // Printable ASCII characters are their own key symbols.
    return typed.unicode() >= 0x20 && typed.unicode() < 0x7f ? KeySym(typed.unicode()) : NoSymbol;
}

void press(Display* x, KeySym sym, bool down)
{
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, sym), down, CurrentTime);
}

// The root window's child that holds `window` (the window manager's frame
// around it, or the window itself on a bare display).
Window frameOf(Display* x, Window window)
{
    const Window root = DefaultRootWindow(x);
    for (;;) {
        Window rootOut = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(x, window, &rootOut, &parent, &children, &count)) return window;
        if (children) XFree(children);
        if (parent == root || parent == 0) return window;
        window = parent;
    }
}

// The places on the screen of the windows shown above `frame`.
std::vector<QRect> coveringAbove(Display* x, Window frame)
{
    Window rootOut = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<QRect> above;
    if (!XQueryTree(x, DefaultRootWindow(x), &rootOut, &parent, &children, &count)) return above;
    bool passed = false;
    for (unsigned int i = 0; i < count; ++i) {   // bottom to top
        if (children[i] == frame) {
            passed = true;
            continue;
        }
        XWindowAttributes shown;
        if (passed && XGetWindowAttributes(x, children[i], &shown) && shown.map_state == IsViewable)
            above.emplace_back(shown.x, shown.y, shown.width, shown.height);
    }
    if (children) XFree(children);
    return above;
}

} // namespace

bool key(int key, Qt::KeyboardModifiers modifiers, QChar character, QString& why)
{
    Display* x = display();
    const KeySym sym = keySymOf(key, character);
    if (!x || sym == NoSymbol || XKeysymToKeycode(x, sym) == 0) {
        why = QStringLiteral("no key types \"%1\" (key %2)").arg(character).arg(key);
        return false;
    }
    // A symbol on the key's second level needs Shift held.
    const KeyCode code = XKeysymToKeycode(x, sym);
    const bool shifted = XkbKeycodeToKeysym(x, code, 0, 0) != sym || (modifiers & Qt::ShiftModifier);
    std::vector<KeySym> held;
    if (modifiers & Qt::ControlModifier) held.push_back(XK_Control_L);
    if (modifiers & Qt::AltModifier) held.push_back(XK_Alt_L);
    if (shifted) held.push_back(XK_Shift_L);
    for (KeySym modifier : held) press(x, modifier, true);
    press(x, sym, true);
    press(x, sym, false);
    for (auto it = held.rbegin(); it != held.rend(); ++it) press(x, *it, false);
    XSync(x, False);
    return true;
}

bool click(QWidget* control, QPoint at, int count, QString& why)
{
    Display* x = display();
    QWidget* window = control->window();
    if (!x || !window->isVisible()) {
        why = QStringLiteral("the window is not shown");
        return false;
    }
    const QPoint place = control->mapToGlobal(at);
    // What the program asked of the server goes first (a window it hid), and
    // the window manager takes a moment to take a hidden window's frame away.
    ui::settleDisplayRequests();
    const Window frame = frameOf(x, window->winId());
    const auto covered = [&] {
        for (const QRect& cover : coveringAbove(x, frame))
            if (cover.contains(place)) return true;
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience::kMs);
    while (covered()) {
        if (std::chrono::steady_clock::now() > deadline) {
            why = QStringLiteral("another window covers %1 there").arg(control->objectName());
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    XTestFakeMotionEvent(x, DefaultScreen(x), place.x(), place.y(), CurrentTime);
    for (int i = 0; i < count; ++i) {
        XTestFakeButtonEvent(x, Button1, True, CurrentTime);
        XTestFakeButtonEvent(x, Button1, False, CurrentTime);
    }
    XSync(x, False);
    if (!clickGoneThrough(x)) {
        why = QStringLiteral("the window manager never let the click go");
        return false;
    }
    return true;
}

} // namespace desktopinput
