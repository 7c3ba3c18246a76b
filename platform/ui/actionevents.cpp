#include "platform/ui/actionevents.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace ui {

namespace {

// While an action's events run, they run at least this often.
constexpr std::int64_t kEventsEveryUs = 5'000;
// The end of an action that came while a box the action shows runs its own
// event loop is tried again this much later.
constexpr int kEndAgainMs = 50;

// ---- the operator's input, held

// The operator's keys, clicks and the frame's close button. A shortcut's
// query of the focus widget is not: it only asks whether a key is the
// widget's own.
bool fromTheOperator(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: return false;
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    case QEvent::Close: return event->spontaneous();
    default: return event->isInputEvent();
    }
}

// What is held for a window shown since the events began: what it takes
// once the action has ended. Moves, hovers and drags are not.
bool heldForWindowShownSince(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Close: return true;
    default: return false;
    }
}

bool isMultiLine(const QWidget& widget)
{
    return qobject_cast<const QTextEdit*>(&widget) || qobject_cast<const QPlainTextEdit*>(&widget);
}

bool isTextBox(const QWidget& widget)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) return combo->isEditable();
    return qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget)
        || isMultiLine(widget);
}

// Whether the event types into the text box `target`, and nothing more.
bool typesInto(const QEvent& event, const QWidget& target)
{
    if (!isTextBox(target)) return false;
    if (event.type() == QEvent::InputMethod) return true;
    if (event.type() != QEvent::KeyPress) return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: return isMultiLine(target);
    default: return !key.text().isEmpty() && key.text().at(0).isPrint();
    }
}

struct HeldInput {
    QPointer<QWidget> receiver;
    std::unique_ptr<QEvent> event;
    bool toFocus;            // it reached the focus widget: it goes where the keys before it moved the focus
    bool windowShownBefore;  // its window was shown when the events began
};

// The state of the action under way on the window thread.
struct Action {
    int depth = 0;                                  // how deep its events run now; 0: not at all
    std::optional<std::vector<QPointer<const QWidget>>> shownWhenEventsBegan;   // the windows in sight then
    int loopLevel = 0;                              // the event loop the action runs in
    std::vector<HeldInput> heldInput;
    struct PutOff {
        QPointer<const QObject> context;
        std::function<void()> work;
    };
    std::vector<PutOff> putOffWork;
    bool endPosted = false;
    int handlers = 0;             // how many handlers run, one inside another
    bool begunInHandler = false;  // the action's events ran inside a handler: the outermost one's return ends it
};
Action action;

std::vector<KeptApart::Sides*>& keptApart()
{
    static std::vector<KeptApart::Sides*> kept;
    return kept;
}

bool isMouseButtonOrWheel(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
        || type == QEvent::MouseButtonDblClick || type == QEvent::Wheel;
}

bool wasShownWhenEventsBegan(const QWidget* window)
{
    return std::any_of(action.shownWhenEventsBegan->begin(), action.shownWhenEventsBegan->end(),
                       [window](const QPointer<const QWidget>& shown) { return shown == window; });
}

// Whether the window system's window is one of a window shown when the events began.
bool isOfWindowShownBefore(const QWindow* window)
{
    return std::any_of(action.shownWhenEventsBegan->begin(), action.shownWhenEventsBegan->end(),
                       [window](const QPointer<const QWidget>& shown) { return shown && shown->windowHandle() == window; });
}

// While it lives, the operator's input is held, and a shortcut refused.
class InputHold : public QObject {
public:
    InputHold() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Shortcut) {
            event->ignore();
            return true;
        }
        if (!fromTheOperator(event)) return false;
        if (receiver->isWindowType()) {
            // A press refused is refused before it reaches a control: it
            // moves no focus, so no control's focus handling runs meanwhile.
            if (isMouseButtonOrWheel(event->type()) && isOfWindowShownBefore(static_cast<QWindow*>(receiver))) {
                event->accept();
                return true;
            }
            return false;
        }
        if (!receiver->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(receiver);
        const bool shownBefore = wasShownWhenEventsBegan(widget->window());
        // A box the events show (a failure told) waits for its answer in
        // an event loop of its own: it takes its input at once.
        if (!shownBefore && widget->window() == QApplication::activeModalWidget()) return false;
        const QEvent::Type type = event->type();
        const bool held = shownBefore ? type == QEvent::KeyPress || type == QEvent::InputMethod
                                      : heldForWindowShownSince(type);
        if (held)
            action.heldInput.push_back({widget, std::unique_ptr<QEvent>(event->clone()),
                                        widget == QApplication::focusWidget(), shownBefore});
        // Taken, so that it does not go on to the widget's parents; a close
        // is refused for now.
        event->setAccepted(type != QEvent::Close);
        return true;
    }
};

// Gives each window the input held for it, in the order it came.
void giveHeldInput(std::vector<HeldInput> held)
{
    for (HeldInput& input : held) {
        QWidget* target = input.receiver;
        if (!target || !target->isVisible()) continue;
        if (QWidget* focus = QApplication::focusWidget(); input.toFocus && focus && focus->window() == target->window())
            target = focus;
        if (input.event->type() == QEvent::Close)
            target->window()->close();
        else if (!input.windowShownBefore || typesInto(*input.event, *target))
            QCoreApplication::sendEvent(target, input.event.get());
    }
}

// Ends the action: what its events set takes the variables' place, the work
// put off runs, and the input held arrives.
void endAction()
{
    action.endPosted = false;
    if (action.depth > 0) return;   // still inside: its next events post the end again
    // A box the action shows runs an event loop of its own: the action goes
    // on once the box is closed.
    if (QThread::currentThread()->loopLevel() > action.loopLevel) {
        action.endPosted = true;
        QTimer::singleShot(kEndAgainMs, QCoreApplication::instance(), endAction);
        return;
    }
    action.shownWhenEventsBegan.reset();
    action.begunInHandler = false;
    for (KeptApart::Sides* sides : keptApart()) sides->actionEnded();
    for (const Action::PutOff& putOff : std::exchange(action.putOffWork, {}))
        if (putOff.context) putOff.work();
    giveHeldInput(std::exchange(action.heldInput, {}));
}

// The events of an action begin (the outermost of them, when they nest) and end.
class EventsRun {
public:
    EventsRun()
    {
        if (action.depth++ > 0) return;
        if (!action.shownWhenEventsBegan) {
            action.shownWhenEventsBegan.emplace();
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible()) action.shownWhenEventsBegan->push_back(window);
            action.loopLevel = QThread::currentThread()->loopLevel();
            action.begunInHandler = action.handlers > 0;
        }
        for (KeptApart::Sides* sides : keptApart()) sides->eventsBegin();
        inputHold_.emplace();
    }
    ~EventsRun()
    {
        if (--action.depth > 0) return;
        inputHold_.reset();
        for (KeptApart::Sides* sides : keptApart()) sides->eventsEnd();
        if (!action.endPosted) {
            action.endPosted = true;
            // Runs once the action returns to the event loop.
            QTimer::singleShot(0, QCoreApplication::instance(), endAction);
        }
    }
    EventsRun(const EventsRun&) = delete;
    EventsRun& operator=(const EventsRun&) = delete;

private:
    std::optional<InputHold> inputHold_;
};

} // namespace

namespace actionevents {

void runFor(std::int64_t us)
{
    const EventsRun run;
    QElapsedTimer passed;
    passed.start();
    std::int64_t left = us;
    do {
        QCoreApplication::processEvents();
        left = us - passed.nsecsElapsed() / 1000;
        if (left > 0) std::this_thread::sleep_for(std::chrono::microseconds(std::min(left, kEventsEveryUs)));
    } while (passed.nsecsElapsed() / 1000 < us);
}

bool running()
{
    return action.depth > 0;
}

HandlerRun::HandlerRun()
{
    ++action.handlers;
}

HandlerRun::~HandlerRun()
{
    if (--action.handlers == 0 && action.begunInHandler && action.endPosted && action.depth == 0) endAction();
}

} // namespace actionevents

bool putOffWhileWaiting(const QObject* context, std::function<void()> work)
{
    if (!actionevents::running()) return false;
    const bool already = std::any_of(action.putOffWork.begin(), action.putOffWork.end(),
                                     [context](const Action::PutOff& putOff) { return putOff.context == context; });
    if (!already) action.putOffWork.push_back({context, std::move(work)});
    return true;
}

void KeptApart::enlist(Sides* sides)
{
    keptApart().push_back(sides);
}

void KeptApart::delist(Sides* sides)
{
    std::erase(keptApart(), sides);
}

} // namespace ui
