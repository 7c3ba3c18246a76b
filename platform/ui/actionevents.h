#pragma once
// The window thread's events that run while an action is still under way: a
// wait for the data file that another workstation holds, a window that shows
// itself while it loads, a key handler that lets pending events run first.
// Those events only show. The windows paint, the call monitor takes its calls
// and pops them up, but nothing they do reaches what the action under way or
// a window already open reads or writes:
// - the operator's keys and clicks are held until the action has ended,
//   then given in the order they came, across every wait: input given back
//   whose handler waits again leaves what that wait holds behind the rest. A
//   window shown since the events began then takes all of it (a message box
//   the events show takes its own at once: its answer ends it). A window
//   that was shown when they began takes only the keys typed into a text box
//   (characters, what an input method types, Backspace, Delete, the arrows,
//   Home, End, Tab; Enter in a box of several lines) and the clicks into its
//   text boxes, which like a Tab say where the keys after them go; keys go
//   to the box their window's focus is in as they arrive. A press of a
//   button, a picture or a menu and the keys that act (Enter, Esc, Space on
//   a button, shortcuts) are refused: they could run a command a second time;
// - a timer's tick is put off until the action has ended, once however many
//   ticks came (putOffWhileWaiting), unless its timer keeps ticking (the
//   call monitor's box poll);
// - the shared values that windows read (the customer handed over, the call
//   monitor's last caller; see KeptApart) are the action's own while it
//   runs: the events see and change a copy of their own, which takes the
//   value's place once the action has ended;
// - a window the events bring to the front counts as used only once the
//   action has ended, so the card in sight stays the one it was.
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace ui {

namespace actionevents {

// Runs the thread's events for about `us` microseconds (all of them pending,
// at the least) under the rules above.
void runFor(std::int64_t us);

// Whether the calling code is one of those events.
bool running();

// Told around every handler of the window layer (ui::fire, a window's load):
// an action is the outermost handler that an event loop runs. One whose
// events ran inside a handler ends as the outermost handler of their loop
// returns, so what was held and kept apart for it arrives before anything
// else happens. One whose events ran outside every handler of their loop (a
// window loaded before the program's event loop starts) ends once that loop,
// or the first one to run, gets control again. Either way a box the action
// shows, whose loop runs meanwhile, ends it only once it is closed.
class HandlerRun {
public:
    HandlerRun();
    ~HandlerRun();
    HandlerRun(const HandlerRun&) = delete;
    HandlerRun& operator=(const HandlerRun&) = delete;
};

} // namespace actionevents

// A work that comes while the events of an action run is put off: `work`
// runs once the action has ended, once for `context` however many times it
// came (true). False when no action's events run: the caller runs it now.
bool putOffWhileWaiting(const QObject* context, std::function<void()> work);

// While it lives, keeps the variables given apart for the events of an
// action, each on its own: while those events run they see and change a copy
// of their own; the action sees its own values before, between and after
// them. Once the action has ended, what the events set last takes a
// variable's place, unless the action changed it since. A variable is
// written only when it changes.
class KeptApart {
public:
    template <class... T>
    explicit KeptApart(T&... values)
    {
        (copies_.push_back(std::make_unique<Copy<T>>(values)), ...);
        for (const auto& copy : copies_) enlist(copy.get());
    }
    ~KeptApart()
    {
        for (const auto& copy : copies_) delist(copy.get());
    }
    KeptApart(const KeptApart&) = delete;
    KeptApart& operator=(const KeptApart&) = delete;

    // The three moments of an action's events, told to every variable kept apart.
    class Sides {
    public:
        virtual ~Sides() = default;
        virtual void eventsBegin() = 0;
        virtual void eventsEnd() = 0;
        virtual void actionEnded() = 0;
    };

private:
    template <class T>
    class Copy : public Sides {
    public:
        explicit Copy(T& value) : value_(value) {}

        void eventsBegin() override
        {
            if (events_ && value_ != action_) eventsLast_ = false;   // the action changed it since
            action_ = value_;
            if (events_ && *events_ != action_) value_ = *events_;
            inEvents_ = true;
        }
        void eventsEnd() override
        {
            if (!std::exchange(inEvents_, false)) return;   // kept apart since the events began
            const T now = value_;
            if (now != (events_ ? *events_ : action_)) {
                events_ = now;
                eventsLast_ = true;
            }
            if (now != action_) value_ = action_;
        }
        void actionEnded() override
        {
            if (events_ && eventsLast_ && value_ == action_) value_ = *events_;
            events_.reset();
            eventsLast_ = false;
        }

    private:
        T& value_;
        T action_{};
        std::optional<T> events_;   // what the events set; none while they set nothing
        bool eventsLast_ = false;   // whether they set it after the action last did
        bool inEvents_ = false;
    };

    static void enlist(Sides* sides);
    static void delist(Sides* sides);

    std::vector<std::unique_ptr<Sides>> copies_;
};

} // namespace ui
