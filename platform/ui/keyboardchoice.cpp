#include "platform/ui/keyboardchoice.h"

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

bool isKeyboardInput(QEvent::Type type)
{
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::InputMethod;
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
        if (!watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        QWidget* window = widget->window();
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress) {
            pressedIn(window);
        } else if (type == QEvent::WindowActivate && widget == window) {
            activated(window);
        } else if (isKeyboardInput(type)) {
            QWidget* to = windowForKeys(window);
            if (to == window) return false;
            QWidget* focus = to->focusWidget();
            QCoreApplication::sendEvent(focus ? focus : to, event);
            return true;
        }
        return false;
    }

private:
    // A press into a window that does not have the keyboard (a marked one
    // included) chooses it at once; the press goes on and puts the focus
    // where it was made. A pop-up list or menu belongs to the window that
    // opened it.
    static void pressedIn(QWidget* window)
    {
        if (keyboardOnItsWay != window) keyboardOnItsWay = nullptr;
        const Qt::WindowType type = window->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip) return;
        if (!isMarked(window) && window->isActiveWindow()) return;
        chosen(window);
        window->activateWindow();
        keyboardOnItsWay = window;
    }
    static void activated(QWidget* window)
    {
        if (isMarked(window)) {
            handBack(window);
            return;
        }
        choice = window;
        if (keyboardOnItsWay == window) keyboardOnItsWay = nullptr;
    }
};

void watch()
{
    static QPointer<ChoiceWatch> watching;
    if (watching || !qApp) return;
    watching = new ChoiceWatch;
    watching->setParent(qApp);
    qApp->installEventFilter(watching);
}

} // namespace

void showUnasked(QWidget* window)
{
    watch();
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
    watch();
    setMarked(window, false);
    choice = window;
}

} // namespace ui::keyboardchoice
