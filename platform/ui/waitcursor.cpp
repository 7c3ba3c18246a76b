#include "platform/ui/waitcursor.h"

#include "platform/db/busywait.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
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
        if (!endPosted_) {
            endPosted_ = true;
            // Runs once the handler returns to the event loop (or a box it
            // shows runs one).
            QTimer::singleShot(0, QCoreApplication::instance(), [self = shared_from_this()] { self->end(); });
        }
        if (!cursorShown_ && waitedMs >= kShowAfterMs) {
            cursorShown_ = true;
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        }
    }

private:
    void end()
    {
        db::busywait::endAction();
        if (cursorShown_) QGuiApplication::restoreOverrideCursor();
        cursorShown_ = false;
        endPosted_ = false;
    }

    bool endPosted_ = false;
    bool cursorShown_ = false;
};

} // namespace

void showWaitsForTheDataFile()
{
    auto waits = std::make_shared<ActionWaits>();
    db::busywait::setObserver([waits](int waitedMs) { waits->waiting(waitedMs); });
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
