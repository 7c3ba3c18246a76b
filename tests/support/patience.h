#pragma once
// How long a test waits for a condition before it gives up: far beyond what a
// machine busy with other builds and writes needs. A passing test goes on as
// soon as the condition holds, so the length costs it nothing.
#include <QTest>

namespace patience {

inline constexpr int kMs = 60000;

// Runs the events until `done` holds; false if it never did.
template <typename Condition>
bool waitFor(Condition done)
{
    return QTest::qWaitFor(done, kMs);
}

} // namespace patience
