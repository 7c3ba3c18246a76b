#include "platform/ui/actionevents.h"

#include "platform/ui/keyboardchoice.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <deque>
#include <thread>
#include <vector>

namespace ui {

namespace {

// While an action's events run, they run at least this often.
constexpr std::int64_t kEventsEveryUs = 5'000;
// The end of an action that came while a box the action shows runs its own
// event loop is tried again this much later.
constexpr int kEndAgainMs = 50;

// ---- what the operator gives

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

bool isMouseButton(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
}

// What is held for a window shown since the events began: what it takes
// once the action has ended. Moves, hovers and drags are not.
bool heldForWindowShownSince(QEvent::Type type)
{
    return isMouseButton(type) || type == QEvent::KeyPress || type == QEvent::KeyRelease
        || type == QEvent::InputMethod || type == QEvent::Close;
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

// The enabled text box that `widget` is or is part of (the page of a box of
// several lines, the edit line of a number box); nullptr when it is none.
QWidget* textBoxOf(QWidget* widget)
{
    for (; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget())
        if (isTextBox(*widget)) return widget->isEnabled() ? widget : nullptr;
    return nullptr;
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

// ---- the input held, one queue for every action

struct HeldInput {
    QPointer<QWidget> receiver;
    std::unique_ptr<QEvent> event;
    bool toFocus;            // it reached the focus widget: it goes where the input before it moved the focus
    bool windowShownBefore;  // its window was shown when the events of its action began
};

// In the order it came, whichever action's events held it: input given back
// that starts another wait leaves what that wait holds behind what was held
// before it.
std::deque<HeldInput>& heldInput()
{
    static std::deque<HeldInput> held;
    return held;
}

void hold(QWidget* receiver, const QEvent& event, bool toFocus, bool windowShownBefore)
{
    heldInput().push_back({receiver, std::unique_ptr<QEvent>(event.clone()), toFocus, windowShownBefore});
}

// ---- the action under way

// The handlers of the window layer running now, one inside another: the
// event loop level each began in.
std::vector<int>& handlerLevels()
{
    static std::vector<int> levels;
    return levels;
}

struct PutOff {
    QPointer<const QObject> context;
    std::function<void()> work;
};

// The action whose events ran, from their first beginning until it has ended.
struct Action {
    std::uint64_t number = 0;
    std::vector<QPointer<const QWidget>> shownWhenEventsBegan;   // the windows in sight then
    // The handler whose return ends it: its place on the handler stack,
    // counted from 1; 0 when its events began outside every handler of
    // their loop, so that the loop's getting control again ends it.
    std::size_t homeHandler = 0;
    int homeLevel = 0;   // the event loop it runs in
    std::vector<PutOff> putOffWork;
};
std::optional<Action> action;
int eventsDepth = 0;   // how deep the action's events run now; 0: not at all
std::uint64_t actionsBegun = 0;

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

// The outermost handler running in the current event loop, counted from 1;
// 0 when none runs in it.
std::size_t outermostHandlerOfThisLoop()
{
    const std::vector<int>& levels = handlerLevels();
    const auto first = std::find(levels.begin(), levels.end(), loopLevel());
    return first == levels.end() ? 0 : std::size_t(first - levels.begin()) + 1;
}

bool wasShownWhenEventsBegan(const QWidget* window)
{
    return std::any_of(action->shownWhenEventsBegan.begin(), action->shownWhenEventsBegan.end(),
                       [window](const QPointer<const QWidget>& shown) { return shown == window; });
}

// The window shown when the events began whose window system's window that is.
QWidget* shownBeforeWithHandle(const QWindow* window)
{
    for (const QPointer<const QWidget>& shown : action->shownWhenEventsBegan)
        if (shown && shown->windowHandle() == window) return const_cast<QWidget*>(shown.data());
    return nullptr;
}

std::vector<KeptApart::Sides*>& keptApart()
{
    static std::vector<KeptApart::Sides*> kept;
    return kept;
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
        if (receiver->isWindowType()) return pressAtAWindowShownBefore(static_cast<QWindow*>(receiver), event);
        if (!receiver->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(receiver);
        const bool shownBefore = wasShownWhenEventsBegan(widget->window());
        // A box the events show (a failure told) waits for its answer in
        // an event loop of its own: it takes its input at once.
        if (!shownBefore && widget->window() == QApplication::activeModalWidget()) return false;
        const QEvent::Type type = event->type();
        if (shownBefore && isMouseButton(type)) {
            if (textBoxOf(widget)) hold(widget, *event, false, true);
        } else if (shownBefore ? type == QEvent::KeyPress || type == QEvent::InputMethod : heldForWindowShownSince(type)) {
            const bool keys = type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::InputMethod;
            hold(widget, *event, keys && widget == widget->window()->focusWidget(), shownBefore);
        }
        // Taken, so that it does not go on to the widget's parents; a close
        // is refused for now.
        event->setAccepted(type != QEvent::Close);
        return true;
    }

private:
    // A press given to a window shown when the events began is taken before
    // it reaches a control, so that it moves no focus meanwhile. A click into
    // one of its text boxes only says where the keys after it go: it is held
    // for that box; any other press is refused.
    static bool pressAtAWindowShownBefore(QWindow* window, QEvent* event)
    {
        const QEvent::Type type = event->type();
        if (!isMouseButton(type) && type != QEvent::Wheel) return false;
        QWidget* shown = shownBeforeWithHandle(window);
        if (!shown) return false;
        const auto* click = static_cast<const QMouseEvent*>(event);
        QWidget* under = shown->childAt(click->position().toPoint());
        if (isMouseButton(type) && textBoxOf(under)) {
            const QMouseEvent forIt(type, under->mapFrom(shown, click->position()), click->scenePosition(),
                                    click->globalPosition(), click->button(), click->buttons(), click->modifiers(),
                                    click->pointingDevice());
            hold(under, forIt, false, true);
        }
        event->accept();
        return true;
    }
};

// Puts the focus where a press on `target` puts it when the window system
// gives it: a press given back is no longer the window system's.
void focusAsPressed(QWidget* target)
{
    for (QWidget* widget = target; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget())
        if (widget->isEnabled() && (widget->focusPolicy() & Qt::ClickFocus)) {
            widget->setFocus(Qt::MouseFocusReason);
            return;
        }
}

// Gives a piece of input held back to where it was given, as the rules of
// actionevents.h say.
void give(const HeldInput& input)
{
    QWidget* target = input.receiver;
    if (!target) return;
    // Keys go to the box their window's focus is in now: a Tab or a click
    // before them moved it there, whichever window is in front; after a
    // click into another window, to that window's.
    if (input.toFocus) {
        if (QWidget* focus = keyboardchoice::windowForKeys(target->window())->focusWidget()) target = focus;
    }
    if (!target->isVisible()) return;
    QEvent& event = *input.event;
    if (event.type() == QEvent::Close) {
        target->window()->close();
        return;
    }
    // A window shown when the events began takes only typing and clicks
    // into its text boxes: a click there says where the keys after it go.
    if (input.windowShownBefore && !typesInto(event, *target) && !(isMouseButton(event.type()) && textBoxOf(target)))
        return;
    if (event.type() == QEvent::MouseButtonPress) focusAsPressed(target);
    QCoreApplication::sendEvent(target, &event);
}

// Gives the input held, in the order it came. An action its handlers start
// leaves what it holds behind the rest, and the giving that runs already
// gives it.
void giveHeldInput()
{
    static bool giving = false;
    if (giving) return;
    giving = true;
    while (!heldInput().empty()) {
        const HeldInput input = std::move(heldInput().front());
        heldInput().pop_front();
        give(input);
    }
    giving = false;
}

void postEnd(std::uint64_t number, int afterMs);

// Ends the action once its events are over, its handler has returned and the
// loop it runs in has control: what its events set takes the variables'
// place, the work put off runs, and the input held arrives.
void endAction()
{
    if (!action || eventsDepth > 0) return;
    if (action->homeHandler > 0 && handlerLevels().size() >= action->homeHandler) return;   // its handler's return ends it
    // A box the action shows runs an event loop of its own: the action goes
    // on once the box is closed.
    if (loopLevel() > action->homeLevel) {
        postEnd(action->number, kEndAgainMs);
        return;
    }
    const std::vector<PutOff> putOff = std::move(action->putOffWork);
    action.reset();
    for (KeptApart::Sides* sides : keptApart()) sides->actionEnded();
    for (const PutOff& work : putOff)
        if (work.context) work.work();
    giveHeldInput();
}

// Tries the end of action `number` once the thread's events run again.
void postEnd(std::uint64_t number, int afterMs)
{
    QTimer::singleShot(afterMs, QCoreApplication::instance(), [number] {
        if (action && action->number == number) endAction();
    });
}

// The events of an action begin (the outermost of them, when they nest) and end.
class EventsRun {
public:
    EventsRun()
    {
        if (eventsDepth++ > 0) return;
        if (!action) {
            action.emplace();
            action->number = ++actionsBegun;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible()) action->shownWhenEventsBegan.push_back(window);
        }
        // Its home is the outermost handler of the loop the events run in;
        // outside every handler, the loop itself (the first one to run when
        // none runs yet).
        if (action->homeHandler == 0) {
            action->homeHandler = outermostHandlerOfThisLoop();
            action->homeLevel = std::max(loopLevel(), 1);
        }
        for (KeptApart::Sides* sides : keptApart()) sides->eventsBegin();
        inputHold_.emplace();
    }
    ~EventsRun()
    {
        if (--eventsDepth > 0) return;
        inputHold_.reset();
        for (KeptApart::Sides* sides : keptApart()) sides->eventsEnd();
        if (action->homeHandler == 0) postEnd(action->number, 0);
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
    return eventsDepth > 0;
}

HandlerRun::HandlerRun()
{
    handlerLevels().push_back(loopLevel());
}

HandlerRun::~HandlerRun()
{
    handlerLevels().pop_back();
    if (action && action->homeHandler > handlerLevels().size()) endAction();
}

} // namespace actionevents

bool putOffWhileWaiting(const QObject* context, std::function<void()> work)
{
    if (!actionevents::running()) return false;
    std::vector<PutOff>& putOff = action->putOffWork;
    const bool already = std::any_of(putOff.begin(), putOff.end(), [context](const PutOff& p) { return p.context == context; });
    if (!already) putOff.push_back({context, std::move(work)});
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
