#include "platform/ui/waitcursor.h"

#include "platform/db/busywait.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace ui {

namespace {

constexpr int kShowAfterMs = 250;
// While the window thread waits, its events run at least this often.
constexpr std::int64_t kEventsEveryUs = 5'000;

// The operator's keys, clicks and the frame's close button.
bool fromTheOperator(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    case QEvent::Close: return event->spontaneous();
    default: return event->isInputEvent();
    }
}

// While it lives, drops what the operator does to the windows shown when
// the action first waited; a window shown since (a call's card) takes it.
class InputBlock : public QObject {
public:
    explicit InputBlock(const QSet<const QWidget*>& shown) : shown_(shown)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // A shortcut goes to its action, whichever window it acts on.
        const bool blocked = event->type() == QEvent::Shortcut
            || (fromTheOperator(event) && receiver->isWidgetType()
                && shown_.contains(static_cast<QWidget*>(receiver)->window()));
        if (blocked) event->ignore();   // a close refused
        return blocked;
    }

private:
    const QSet<const QWidget*>& shown_;
};

// Timer work put off until the action under way has ended.
struct PutOff {
    QPointer<const QObject> context;
    std::function<void()> work;
};
std::vector<PutOff> putOffWork;

// The state of the one action under way on the window thread. The end it
// posts keeps it alive: turned on again meanwhile, the action under way
// still ends.
class ActionWaits : public std::enable_shared_from_this<ActionWaits> {
public:
    void waiting(int waitedMs)
    {
        if (!cursorShown_ && waitedMs >= kShowAfterMs) {
            cursorShown_ = true;
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        }
    }

    // The pause between two attempts on the file: the thread's events run
    // meanwhile, the operator's input to the windows already shown dropped.
    void passTime(std::int64_t us)
    {
        if (!shownAtFirstWait_) {
            shownAtFirstWait_.emplace();
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible()) shownAtFirstWait_->insert(window);
        }
        const InputBlock inputBlock(*shownAtFirstWait_);
        QElapsedTimer passed;
        passed.start();
        std::int64_t left = us;
        do {
            QCoreApplication::processEvents();
            left = us - passed.nsecsElapsed() / 1000;
            if (left > 0) std::this_thread::sleep_for(std::chrono::microseconds(std::min(left, kEventsEveryUs)));
        } while (passed.nsecsElapsed() / 1000 < us);
        if (!endPosted_) {
            endPosted_ = true;
            // Runs once the handler returns to the event loop (or a box it
            // shows runs one): the events run inside a wait are still the
            // handler's, and leave it to the next pause.
            QTimer::singleShot(0, QCoreApplication::instance(), [self = shared_from_this()] { self->end(); });
        }
    }

private:
    void end()
    {
        endPosted_ = false;
        if (db::busywait::eventsRunInAWait()) return;
        db::busywait::endAction();
        if (cursorShown_) QGuiApplication::restoreOverrideCursor();
        cursorShown_ = false;
        shownAtFirstWait_.reset();
        for (const PutOff& putOff : std::exchange(putOffWork, {}))
            if (putOff.context) putOff.work();
    }

    bool endPosted_ = false;
    bool cursorShown_ = false;
    std::optional<QSet<const QWidget*>> shownAtFirstWait_;
};

} // namespace

void showWaitsForTheDataFile()
{
    auto waits = std::make_shared<ActionWaits>();
    db::busywait::setObserver([waits](int waitedMs) { waits->waiting(waitedMs); },
                              [waits](std::int64_t us) { waits->passTime(us); });
}

bool putOffWhileWaiting(const QObject* context, std::function<void()> work)
{
    if (!db::busywait::eventsRunInAWait()) return false;
    const bool already = std::any_of(putOffWork.begin(), putOffWork.end(),
                                     [context](const PutOff& putOff) { return putOff.context == context; });
    if (!already) putOffWork.push_back({context, std::move(work)});
    return true;
}

void showWorkingInSteps(bool working)
{
    const QCursor* shown = QGuiApplication::overrideCursor();
    const bool busyShown = shown && shown->shape() == Qt::BusyCursor;
    if (working && !busyShown) QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    if (!working && busyShown) QGuiApplication::restoreOverrideCursor();
}

void showWaitingForTheFile(bool waiting)
{
    if (waiting)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else if (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

} // namespace ui
