#include "platform/ui/waitcursor.h"

#include "platform/db/busywait.h"
#include "platform/ui/actionevents.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <memory>

namespace ui {

namespace {

constexpr int kShowAfterMs = 250;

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
    // meanwhile, as the events of an action do (actionevents.h).
    void passTime(std::int64_t us)
    {
        actionevents::runFor(us);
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
    }

    bool endPosted_ = false;
    bool cursorShown_ = false;
};

} // namespace

void showWaitsForTheDataFile()
{
    auto waits = std::make_shared<ActionWaits>();
    db::busywait::setObserver([waits](int waitedMs) { waits->waiting(waitedMs); },
                              [waits](std::int64_t us) { waits->passTime(us); });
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
