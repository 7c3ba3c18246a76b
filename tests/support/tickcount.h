#pragma once
// A timer's ticks counted as they run, so that a test waits for the ticks it
// needs, not for a time in which they would come on a quiet machine.
#include "platform/ui/controls.h"
#include "tests/support/patience.h"

class TickCount {
public:
    explicit TickCount(ui::Timer* timer)
        : timer_(timer)
        , handler_(timer->onTimer)
    {
        timer_->onTimer = [this] {
            if (handler_) handler_();
            ++ticks_;
        };
    }
    ~TickCount() { timer_->onTimer = handler_; }
    TickCount(const TickCount&) = delete;
    TickCount& operator=(const TickCount&) = delete;

    // Runs the events until `more` ticks have run; false if they never did.
    bool waitFor(int more)
    {
        const int until = ticks_ + more;
        return patience::waitFor([&] { return ticks_ >= until; });
    }

private:
    ui::Timer* timer_;
    ui::ClickHandler handler_;
    int ticks_ = 0;
};
