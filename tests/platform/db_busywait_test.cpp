// Waiting for another workstation's hold on the file: an action of the window
// thread waits once in all and shows the wait cursor meanwhile; its events
// run while it waits, none of them waits in turn and the timers' ticks wait
// for the action's end; a step under a limit waits no longer than it; two
// files attached to one connection commit together or not at all; reads taken
// as one keep a colleague saving back to back out until they end.
#include "db_testdatabase.h"
#include "tests/support/busyfile.h"
#include "tests/support/patience.h"

#include "platform/db/busywait.h"
#include "platform/db/error.h"
#include "platform/ui/controls.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <functional>
#include <optional>

using namespace db;

namespace {

class FileHeld : public TestDatabase {
protected:
    void SetUp() override
    {
        TestDatabase::SetUp();
        setBusyWaitForTests(kWaitMs);
    }
    void TearDown() override
    {
        setBusyWaitForTests(0);
        QCoreApplication::processEvents();   // ends the test's action
    }
    void holdExclusive()
    {
        holder = connect();
        holder->execute(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    // How long a read took and whether it failed as busy.
    std::pair<qint64, bool> timedRead()
    {
        QElapsedTimer timer;
        timer.start();
        const bool busy = failsBusy([&] { query(*connect(), QStringLiteral("select count(*) from customer"), LockType::ReadOnly); });
        return {timer.elapsed(), busy};
    }
    static bool failsBusy(const std::function<void()>& run)
    {
        try {
            run();
        } catch (const Error& error) {
            return error.kind() == Error::Kind::Busy;
        }
        return false;
    }

    // Long beside what a busy machine adds to a step: a step that waits for
    // the file is told by seconds from one that does not.
    static constexpr int kWaitMs = 2000;
    std::unique_ptr<Connection> holder;
};

} // namespace

TEST_F(FileHeld, AnActionWaitsOnceInAllWithTheWaitCursorShown)
{
    // A kept handle of the file: taking it again checks it without waiting.
    connect().reset();
    holdExclusive();

    const auto [first, firstBusy] = timedRead();
    EXPECT_TRUE(firstBusy);
    EXPECT_GE(first, kWaitMs - 20);
    EXPECT_LT(first, kWaitMs * 3 / 2);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

    const auto [second, secondBusy] = timedRead();
    EXPECT_TRUE(secondBusy);
    EXPECT_LT(second, kWaitMs / 2);

    // Back in the event loop: the cursor is restored and the next action waits again.
    QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    const auto [third, thirdBusy] = timedRead();
    EXPECT_TRUE(thirdBusy);
    EXPECT_GE(third, kWaitMs - 20);

    QCoreApplication::processEvents();
    holder->rollbackTrans();
    const auto [free, freeBusy] = timedRead();
    EXPECT_FALSE(freeBusy);
}

// While a statement of the window thread waits, its events run every few milliseconds; a statement they
// start does not wait: on another connection it fails as busy at once, on the one that waits it is
// refused. A timer's ticks meanwhile come once, when the action has ended; one kept ticking ticks throughout.
TEST_F(FileHeld, EventsRunWhileAnActionWaitsAndNoneOfThemWaits)
{
    auto waiting = connect();
    connect().reset();   // a kept handle for the connection opened meanwhile
    holdExclusive();
    const std::pair<const char*, std::function<void()>> nested[] = {
        {"another connection", [&] { query(*connect(), QStringLiteral("select count(*) from customer")); }},
        {"the connection that waits", [&] { waiting->execute(QStringLiteral("update customer set visits=1")); }},
    };
    std::size_t nestedRuns = 0;
    ui::Timer putOff(nullptr), going(nullptr);
    int putOffTicks = 0, goingTicks = 0;
    putOff.onTimer = [&] { ++putOffTicks; };
    going.onTimer = [&] { ++goingTicks; };
    going.keepTickingWhileWaiting();
    for (ui::Timer* timer : {&putOff, &going}) {
        timer->setInterval(10);
        timer->setEnabled(true);
    }
    QElapsedTimer sinceEvents;
    qint64 longestWithoutEvents = 0;
    QTimer events;
    QObject::connect(&events, &QTimer::timeout, [&] {
        if (sinceEvents.isValid()) longestWithoutEvents = std::max(longestWithoutEvents, sinceEvents.elapsed());
        sinceEvents.start();
        if (nestedRuns == std::size(nested)) return;
        SCOPED_TRACE(nested[nestedRuns].first);
        QElapsedTimer took;
        took.start();
        EXPECT_TRUE(failsBusy(nested[nestedRuns++].second));
        EXPECT_LT(took.elapsed(), kWaitMs / 2);
    });
    events.start(5);
    EXPECT_TRUE(failsBusy([&] { query(*waiting, QStringLiteral("select count(*) from customer"), LockType::ReadOnly); }));
    events.stop();
    EXPECT_EQ(nestedRuns, std::size(nested));
    EXPECT_LT(longestWithoutEvents, kWaitMs / 2);
    EXPECT_EQ(putOffTicks, 0);
    EXPECT_GE(goingTicks, kWaitMs / 10 / 2);

    putOff.setInterval(0);   // still enabled, but no tick of its own comes now
    QCoreApplication::processEvents();   // the action ends: the put-off tick comes once
    EXPECT_EQ(putOffTicks, 1);
    putOff.setEnabled(false);
    going.setEnabled(false);
}

// A step under a limit waits no longer than it; a limit inside another allows
// at most what the outer one has left, and nothing once that is used up. The
// limits are seconds apart and the file's own wait is far longer, so each step
// is told from the wrong wait it would take by seconds, however busy the machine.
TEST_F(FileHeld, AStepUnderALimitWaitsNoLongerThanIt)
{
    setBusyWaitForTests(patience::kMs);
    holdExclusive();
    constexpr int kOuter = 2000, kInner = 5000, kFile = patience::kMs;
    const struct {
        int outer;          // -1: none
        bool outerUsedUp;   // a read under the outer limit waited its fill first
        int inner;
        int waitsMs;        // what the read under the inner limit waits
        int wrongMs;        // what it would wait with the limits misread
    } cases[] = {{-1, false, 0, 0, kFile},                  {-1, false, kInner, kInner, kFile},
                 {kOuter, true, 0, 0, kFile},               {kOuter, true, kInner, 0, kInner},
                 {kOuter, false, 0, 0, kOuter},             {kOuter, false, kInner, kOuter, kInner}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outer << (c.outerUsedUp ? " used up, " : ", ") << c.inner);
        std::optional<busywait::Limit> outer;
        if (c.outer >= 0) outer.emplace(c.outer);
        if (c.outerUsedUp) EXPECT_TRUE(timedRead().second);
        QElapsedTimer timer;
        timer.start();
        {
            const busywait::Limit inner(c.inner);
            EXPECT_TRUE(timedRead().second);
        }
        EXPECT_GE(timer.elapsed(), c.waitsMs);
        EXPECT_LT(timer.elapsed(), (c.waitsMs + c.wrongMs) / 2);
        QCoreApplication::processEvents();   // the next case is an action of its own
    }
}

TEST_F(FileHeld, AttachedFilesCommitTogetherOrNotAtAll)
{
    const QString otherFile = dir.filePath(QStringLiteral("outbox.hvd"));
    createDatabase(otherFile, {QStringLiteral("CREATE TABLE note (text TEXT(10) COLLATE NOCASE)"),
                               QStringLiteral("CREATE TABLE customer (name TEXT(10))")});
    const QString other = QStringLiteral("dbq=") + otherFile + QLatin1Char(';');
    const auto notes = [&] {
        Connection connection;
        connection.open(other);
        Recordset rows;
        rows.open(QStringLiteral("select count(*) from note"), connection);
        return rows.field(0).toLong();
    };

    for (const bool commit : {false, true}) {
        auto connection = connect();
        connection->attach(other, QStringLiteral("outbox"));
        connection->beginTrans();
        connection->execute(QStringLiteral("insert into customer (name) values ('a')"));
        connection->execute(QStringLiteral("insert into outbox.note (text) values ('a')"));
        // A recordset over the attached file's table writes there, though the main file has one of that name.
        Recordset row;
        row.open(QStringLiteral("select * from outbox.customer"), *connection, CursorType::Static, LockType::Optimistic);
        row.addNew();
        row.setField(QStringLiteral("name"), Variant(QStringLiteral("b")));
        row.update();
        if (commit)
            connection->commitTrans();
        else
            connection->rollbackTrans();
    }
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from customer")), QStringLiteral("1"));
    EXPECT_EQ(notes(), 1);
    {
        Connection connection;
        connection.open(other);
        EXPECT_EQ(query(connection, QStringLiteral("select name from customer"), LockType::ReadOnly)->field(0).toText(),
                  QStringLiteral("b"));
    }

    // The next connection to the file does not get the attachment with a kept handle.
    EXPECT_THROW(connect()->execute(QStringLiteral("select * from outbox.note")), Error);

    // A file that is missing is not made; one that is no database is refused.
    const QString missing = dir.filePath(QStringLiteral("missing.hvd"));
    EXPECT_THROW(connect()->attach(QStringLiteral("dbq=") + missing, QStringLiteral("gone")), Error);
    EXPECT_FALSE(QFile::exists(missing));
    const QString empty = dir.filePath(QStringLiteral("empty.hvd"));
    QFile(empty).open(QIODevice::WriteOnly);
    EXPECT_THROW(connect()->attach(QStringLiteral("dbq=") + empty, QStringLiteral("none")), Error);
}

// A colleague saving back to back leaves the file free only for moments: a
// reader that takes the read lock afresh for every statement must catch one
// such moment per statement, and his commits come between its reads. Reads
// taken as one catch a single moment; his next commit waits for their end.
TEST_F(FileHeld, ReadsTakenAsOneKeepAColleagueSavingBackToBackOutUntilTheyEnd)
{
    connect()->execute(QStringLiteral("insert into customer (name, visits) values ('a', 0)"));
    ColleagueCommitting colleague(file(), "UPDATE customer SET visits=visits+1");
    const auto visits = [this](db::Connection& connection) {
        return query(connection, QStringLiteral("select visits from customer"), LockType::ReadOnly)->field(0).toText();
    };
    // A moment free can be long in coming on a busy machine: each read waits for one as long as it takes.
    setBusyWaitForTests(patience::kMs);
    // Reads taken one by one: pairs until a commit came between the two reads of one (twenty pairs
    // at least). Taken as one: no commit comes between the reads in twenty pairs.
    for (const bool asOne : {false, true}) {
        SCOPED_TRACE(asOne ? "as one" : "each on its own");
        auto reader = connect();
        int changedBetween = 0;
        QElapsedTimer pairing;
        pairing.start();
        for (int pair = 0; pair < 20 || (!asOne && changedBetween == 0 && pairing.elapsed() < patience::kMs); ++pair) {
            if (asOne) reader->beginRead();
            const QString first = visits(*reader);
            QThread::msleep(5);
            changedBetween += visits(*reader) != first;
            if (asOne) reader->endRead();
            QCoreApplication::processEvents();   // each pair is an action of its own
        }
        EXPECT_EQ(changedBetween > 0, !asOne);
        EXPECT_TRUE(colleague.running());
    }
}
