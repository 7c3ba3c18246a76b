#pragma once
// The pause between two attempts on a data file another workstation holds:
// short at first, since a colleague's save holds the file for milliseconds,
// then doubling while the hold lasts, up to the longest the caller allows: a
// long hold (BEGIN EXCLUSIVE, a compacting tool) costs the desk little,
// while the first attempt after its end still comes soon.
#include <algorithm>

namespace callerid {

class BusyPause {
public:
    static constexpr int kFirstMs = 20;

    explicit BusyPause(int longestMs) : longestMs_(longestMs) {}

    // The pause before the next attempt, the one after it longer.
    int next()
    {
        const int pause = nextMs_;
        nextMs_ = std::min(nextMs_ * 2, longestMs_);
        return pause;
    }
    // The file answered: the next hold starts with short pauses again.
    void reset() { nextMs_ = kFirstMs; }

private:
    int longestMs_;
    int nextMs_ = kFirstMs;
};

} // namespace callerid
