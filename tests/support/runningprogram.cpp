#include "tests/support/runningprogram.h"

#include "app/programstart.h"
#include "common/mymode.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"
#include "tests/support/desktopinput.h"
#include "tests/support/testdesktop.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace {

using Queued = QWindowSystemInterface::AsynchronousDelivery;

// The key a character is typed with; 0 for one no key of its own types (an input method's).
int keyOf(QChar character)
{
    const char16_t c = character.toUpper().unicode();
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || c == u' ' || c == u'-' || c == u'.') return c;
    return 0;
}

// The window that has the keyboard as a window system that honours a window's
// "takes no keyboard" mark gives it: the offscreen one activates every window
// it shows, a marked one too, but a desktop's never gives a marked window the
// keyboard, which stays with the window that had it.
QPointer<QWindow> keyboardWindow;

void followTheKeyboard()
{
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, [](QWindow* focus) {
        if (focus && !focus->flags().testFlag(Qt::WindowDoesNotAcceptFocus)) keyboardWindow = focus;
    });
}

QWindow* windowWithTheKeyboard()
{
    QWindow* focus = QGuiApplication::focusWindow();
    if (focus && focus->flags().testFlag(Qt::WindowDoesNotAcceptFocus)) return keyboardWindow;
    return focus;
}

void keyStroke(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    if (TestDesktop::isReal()) {
        QString why;
        EXPECT_TRUE(desktopinput::key(key, modifiers, text.isEmpty() ? QChar() : text.front(), why))
            << why.toStdString();
        return;
    }
    QWindow* keyboard = windowWithTheKeyboard();
    ASSERT_NE(keyboard, nullptr) << "no window has the keyboard";
    QWindowSystemInterface::handleKeyEvent<Queued>(keyboard, QEvent::KeyPress, key, modifiers, text);
    QWindowSystemInterface::handleKeyEvent<Queued>(keyboard, QEvent::KeyRelease, key, modifiers, text);
}

void mouseButton(QWidget* control, std::optional<QPoint> at, QEvent::Type type, Qt::MouseButtons held)
{
    QWidget* window = control->window();
    QWindow* handle = window->windowHandle();
    ASSERT_NE(handle, nullptr) << "the window is not shown";
    const QPointF local = control->mapTo(window, at.value_or(control->rect().center()));
    QWindowSystemInterface::handleMouseEvent<Queued>(handle, local, window->mapToGlobal(local), held, Qt::LeftButton,
                                                     type);
}

void clicks(QWidget* control, std::optional<QPoint> at, int count)
{
    if (TestDesktop::isReal()) {
        QString why;
        EXPECT_TRUE(desktopinput::click(control, at.value_or(control->rect().center()), count, why))
            << why.toStdString();
        return;
    }
    // The window manager gives the window the keyboard as the button goes
    // down: the keys typed after the click go to it, whatever the program
    // is doing.
    // A window that takes no keyboard is given none.
    QWindow* handle = control->window()->windowHandle();
    if (handle && !handle->flags().testFlag(Qt::WindowDoesNotAcceptFocus))
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
            handle, Qt::MouseFocusReason);
    for (int i = 0; i < count; ++i) {
        mouseButton(control, at, QEvent::MouseButtonPress, Qt::LeftButton);
        mouseButton(control, at, QEvent::MouseButtonRelease, Qt::NoButton);
    }
}

} // namespace

void RunningProgram::SetUp()
{
    ScratchProgram::SetUp();
    steps_ = std::make_unique<QObject>();
    static const bool following = (followTheKeyboard(), true);
    Q_UNUSED(following);
    // Nobody is logged in: the login window logs the operator in.
    Mymode::reset();
    startProgram();
    ui::Form* login = ui::Windows::loaded(QStringLiteral("frmLogin"));
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(runUntil([login] { return login->isActiveWindow(); }));
    click(login->control<ui::PictureButton>(QStringLiteral("command1")));
    ASSERT_TRUE(runUntil([] { return mainWindow() && mainWindow()->isActiveWindow(); }));
    ASSERT_EQ(Mymode::OperatorName, QStringLiteral("system"));
}

void RunningProgram::TearDown()
{
    // What the window system still has queued goes nowhere.
    QCoreApplication::processEvents();
    steps_.reset();
    ScratchProgram::TearDown();
}

bool RunningProgram::runUntil(const std::function<bool()>& done, int ms)
{
    if (done()) return true;
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    look.start(5);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

void RunningProgram::runFor(int ms)
{
    runUntil([] { return false; }, ms);
}

void RunningProgram::at(int ms, std::function<void()> step)
{
    QTimer::singleShot(ms, steps_.get(), std::move(step));
}

void RunningProgram::when(std::function<bool()> condition, std::function<void()> step)
{
    auto* look = new QTimer(steps_.get());
    QObject::connect(look, &QTimer::timeout, look, [look, condition = std::move(condition), step = std::move(step)] {
        if (!condition()) return;
        look->stop();
        look->deleteLater();
        step();
    });
    look->start(5);
}

void RunningProgram::type(const QString& text)
{
    for (const QChar character : text) keyStroke(keyOf(character), {}, QString(character));
}

void RunningProgram::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    const QString text = key == Qt::Key_Tab ? QStringLiteral("\t")
                       : key == Qt::Key_Return ? QStringLiteral("\r")
                       : key == Qt::Key_Backspace ? QStringLiteral("\b")
                       : key == Qt::Key_Escape ? QStringLiteral("\x1b")
                                               : QString();
    keyStroke(key, modifiers, text);
}

void RunningProgram::click(QWidget* control, std::optional<QPoint> at)
{
    clicks(control, at, 1);
}

void RunningProgram::doubleClick(QWidget* control, std::optional<QPoint> at)
{
    clicks(control, at, 2);
}

ui::Form* RunningProgram::mainWindow()
{
    return ui::Windows::loaded(QStringLiteral("frmMain"));
}
