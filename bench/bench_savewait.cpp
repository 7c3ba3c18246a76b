// The window thread while a save waits for another workstation's write: a
// colleague's handle holds the file with a write under way for half a
// second, a save of one row waits for it on the window thread, and a
// heartbeat timer of that thread finds the longest it ran no events (the
// figure of each iteration: the windows unpainted, a ringing call not
// popped up). Ours saves through the database layer, whose wait runs the
// thread's events; the plain-SQLite baseline saves the same row on a handle
// with SQLite's own busy timeout, which sleeps through the hold. Goal: ours
// under 0.1 s, whatever the hold.
#include "bench/benchfigures.h"
#include "platform/db/connection.h"
#include "platform/ui/waitcursor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace {

class HeldFile {
public:
    HeldFile()
    {
        db::createDatabase(file(), {QStringLiteral("CREATE TABLE customer (id INTEGER PRIMARY KEY, address TEXT(50))"),
                                    QStringLiteral("INSERT INTO customer VALUES (1, 'a')")});
    }
    QString file() const { return dir_.filePath(QStringLiteral("hvcrm.hvd")); }

    // The longest the window thread ran no events, in seconds, while `save`
    // ran beside a colleague who holds the file for `holdMs`.
    double longestHoldDuring(int holdMs, const std::function<void()>& save) const
    {
        sqlite3* colleague = benchfigures::openPlain(file());
        sqlite3_exec(colleague, "BEGIN IMMEDIATE; UPDATE customer SET address='b'", nullptr, nullptr, nullptr);
        QElapsedTimer sinceEvents;
        double longest = 0;
        QTimer heartbeat;
        heartbeat.setTimerType(Qt::PreciseTimer);
        heartbeat.setInterval(1);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceEvents.nsecsElapsed() / 1e9);
            sinceEvents.start();
        });
        heartbeat.start();
        sinceEvents.start();
        // The colleague ends his write on a thread of his own: the baseline's window thread sleeps meanwhile.
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            sqlite3_exec(colleague, "ROLLBACK", nullptr, nullptr, nullptr);
        });
        save();
        longest = std::max(longest, sinceEvents.nsecsElapsed() / 1e9);
        release.join();
        heartbeat.stop();
        sqlite3_close(colleague);
        QCoreApplication::processEvents();   // the action that waited ends
        return longest;
    }

private:
    QTemporaryDir dir_;
};

void BM_WindowThreadHeldWhileASaveWaits(benchmark::State& state)
{
    ui::showWaitsForTheDataFile();
    const HeldFile held;
    db::Connection connection;
    connection.open(QStringLiteral("dbq=") + held.file() + QLatin1Char(';'));
    for (auto _ : state)
        state.SetIterationTime(held.longestHoldDuring(static_cast<int>(state.range(0)), [&] {
            connection.execute(QStringLiteral("update customer set address='c' where id=1"));
        }));
}
BENCHMARK(BM_WindowThreadHeldWhileASaveWaits)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WindowThreadHeldWhileASaveWaitsSqlite(benchmark::State& state)
{
    const HeldFile held;
    sqlite3* handle = benchfigures::openPlain(held.file());
    for (auto _ : state)
        state.SetIterationTime(held.longestHoldDuring(static_cast<int>(state.range(0)), [&] {
            sqlite3_exec(handle, "UPDATE customer SET address='c' WHERE id=1", nullptr, nullptr, nullptr);
        }));
    sqlite3_close(handle);
}
BENCHMARK(BM_WindowThreadHeldWhileASaveWaitsSqlite)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
