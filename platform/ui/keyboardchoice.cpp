#include "platform/ui/keyboardchoice.h"

#include "platform/ui/applicationfilter.h"
#include "platform/ui/displayrequests.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace ui::keyboardchoice {

namespace {

// The window the clerk chose last: opened by a command of his, pressed in,
// or given the keyboard by the window system while it takes the keyboard.
QPointer<QWidget> choice;
// The window the clerk's press chose, until the window system has given it
// the keyboard: keys it still delivers to the window that had it before
// were typed after the click (the press and the keys were held while an
// action waited, or came before the window system moved the keyboard), and
// go there.
QPointer<QWidget> keyboardOnItsWay;
// Whether the window system has given that window the keyboard since.
bool keyboardArrived = false;

// Marked: the window system's window says it takes no keyboard (X window
// managers read it as the window's input hint), so nobody gives it one.
bool isMarked(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle && handle->flags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

void setMarked(QWidget* window, bool marked)
{
    if (!marked && !isMarked(window)) return;
    // The mark is set on the window system's window itself, which is made
    // now if it is not yet: changing a widget's window flags would make that
    // window anew, and hide it when shown.
    window->winId();
    window->windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, marked);
}

// The top-level widget whose window system's window that is.
QWidget* widgetOf(const QWindow* window)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window) return widget;
    return nullptr;
}

// The window system gave the keyboard to a window marked as taking none: it
// goes back to a box waiting for its answer, else to the clerk's choice.
void handBack(const QWidget* marked)
{
    QWidget* to = QApplication::activeModalWidget();
    if (!to) to = choice;
    if (to && to != marked && to->isVisible() && !isMarked(to)) to->activateWindow();
}

class ChoiceWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // What the window system gives reaches its window first.
        if (watched->isWindowType()) {
            QWidget* window = widgetOf(static_cast<QWindow*>(watched));
            if (!window) return false;
            if (type == QEvent::MouseButtonPress) pressedIn(window, true);
            else if (type == QEvent::KeyPress || type == QEvent::KeyRelease) return keyFromTheWindowSystem(window, event);
            return false;
        }
        if (!watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        QWidget* window = widget->window();
        // A press held during a wait is given back to its control itself; a
        // press into a marked window chooses it whichever way it came.
        if (type == QEvent::MouseButtonPress && !event->spontaneous()) pressedIn(window, false);
        else if (type == QEvent::MouseButtonPress && isMarked(window)) pressedIn(window, true);
        else if (type == QEvent::WindowActivate && widget == window) activated(window);
        return false;
    }

private:
    // A press chooses its window at once. One the window system gives into a
    // window that does not have the keyboard (a marked one included) asks for
    // it; one given back after a wait chooses its window whichever has the
    // keyboard by then.
    // Either way the keys typed after the press go there. The press goes on
    // and puts the focus where it was made. A pop-up list or menu belongs to
    // the window that opened it.
    static void pressedIn(QWidget* window, bool byTheWindowSystem)
    {
        if (keyboardOnItsWay != window) keyboardOnItsWay = nullptr;
        const Qt::WindowType type = window->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip) return;
        const bool hasKeyboard = !isMarked(window) && window->isActiveWindow();
        if (hasKeyboard && byTheWindowSystem) return;
        chosen(window);
        if (!hasKeyboard) window->activateWindow();
        keyboardOnItsWay = window;
        keyboardArrived = hasKeyboard;
    }
    static void activated(QWidget* window)
    {
        if (isMarked(window)) {
            handBack(window);
            return;
        }
        choice = window;
        // The keyboard reached the window chosen, or went on from it since.
        if (keyboardOnItsWay == window) keyboardArrived = true;
        else if (keyboardArrived) keyboardOnItsWay = nullptr;
    }
    // A key the window system gave to another window than the one chosen
    // was typed after the press that chose it: it goes there. One it gives
    // to the window chosen says the keyboard is there.
    static bool keyFromTheWindowSystem(QWidget* window, QEvent* event)
    {
        QWidget* to = windowForKeys(window);
        if (to == window) {
            if (window == keyboardOnItsWay) keyboardOnItsWay = nullptr;
            return false;
        }
        QWidget* focus = to->focusWidget();
        QCoreApplication::sendEvent(focus ? focus : to, event);
        return true;
    }
};

} // namespace

void showUnasked(QWidget* window)
{
    filterApplicationOnce<ChoiceWatch>();
    if (!window->isVisible() && !window->isActiveWindow()) setMarked(window, true);
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window->show();
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
    // The offscreen platform (tests) has no stacking order to change.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
    window->raise();
    settleDisplayRequests();
}

QWidget* windowForKeys(QWidget* window)
{
    if (keyboardOnItsWay && !keyboardOnItsWay->isVisible()) keyboardOnItsWay = nullptr;
    return keyboardOnItsWay ? keyboardOnItsWay.data() : window;
}

void chosen(QWidget* window)
{
    filterApplicationOnce<ChoiceWatch>();
    setMarked(window, false);
    choice = window;
}

} // namespace ui::keyboardchoice
