// A bulk write (another tool, an import) queues every contact it wrote for the number index. While
// the queue is long a caller is still found, by a number written before it and by one it wrote; the
// running main window writes the queue into the index step after step, each step paced as a refill's,
// the window answering between two steps, until the queue is empty and the index holds the rows as
// stored.
#include "callerid_fixture.h"

#include "common/fileupgrade.h"
#include "platform/ui/controls.h"
#include "tests/support/sqliteshell.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace {

constexpr int kContacts = 20000;
constexpr int kStepRows = 2000;   // the most a step writes
// Far above what a step holds the window thread, far below the whole queue written at once.
constexpr qint64 kGenerousHoldMs = 1000;

class BulkWrite : public CallerIdTest {
protected:
    void SetUp() override
    {
        CallerIdTest::SetUp();
        settings(QString(), QStringLiteral("0"), QStringLiteral("0"));
        addNumberedContacts(kContacts);
        addContact(1, QStringLiteral("王经理"), QStringLiteral("0755-81201001"));
        while (fileupgrade::indexBehind(Mymode::ConnectString)) fileupgrade::refillStep(Mymode::ConnectString);
        queue_.open(Mymode::ConnectString);
    }
    void TearDown() override
    {
        queue_.close();
        CallerIdTest::TearDown();
    }
    QString file() { return path(QStringLiteral("hvcrm/hvcrm.hvd")); }
    int queued()
    {
        db::Recordset ids;
        ids.open(QStringLiteral("select count(*) from KH_LXR_numbertext_queue"), queue_);
        return static_cast<int>(ids.field(0).toLong());
    }

private:
    db::Connection queue_;
};

TEST_F(BulkWrite, TheRunningMainWindowDrainsALongQueueStepAfterStepWhileCallersAreFound)
{
    loadMonitor();
    ui::Form* main = ui::Windows::get(QStringLiteral("frmMain"));
    auto* repair = main->control<ui::Timer>(QStringLiteral("RepairTimer"));
    auto* look = main->control<ui::Timer>(QStringLiteral("IndexTimer"));
    ASSERT_TRUE(waitUntil([&] { return !repair->isEnabled(); }));
    ASSERT_EQ(queued(), 0);

    const struct {
        const char* write;
        bool byAnotherTool;   // else through the program's own connection, as an import writes
        const char* number;   // a number the write stored, inside a longer box
        const char* caller;
    } writes[] = {
        {"update KH_LXR set fax='0571-6' || substr(tel, -7)", true, "61201001", "王经理"},
        {"insert into KH_LXR (companyid, Connect_name, hometel) select companyid, Connect_name || '乙', '0571-7' || substr(tel, -7) "
         "from KH_LXR",
         false, "71201001", "王经理乙"},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.write);
        if (w.byAnotherTool)
            ASSERT_EQ(sqliteShell(file(), QString::fromUtf8(w.write)), QString());
        else
            exec(QString::fromUtf8(w.write));
        const int bulk = queued();
        ASSERT_GT(bulk, kContacts);

        // Callers found while most of the queue still waits.
        EXPECT_EQ(listedCaller(QString::fromLatin1(w.number)), QString::fromUtf8(w.caller) + QStringLiteral("/陌生电话"));
        EXPECT_EQ(listedCaller(QStringLiteral("81201001")), QStringLiteral("王经理/陌生电话"));
        EXPECT_GT(queued(), kStepRows);

        // A ping every few milliseconds: the window thread answers between two steps.
        int pings = 0;
        QTimer ping;
        QObject::connect(&ping, &QTimer::timeout, [&pings] { ++pings; });
        ping.start(5);
        struct Step {
            int left;     // ids still queued after it
            int pings;    // pings answered before it
            bool paced;   // the next step comes as a refill's does
        };
        std::vector<Step> steps;
        const int waiting = queued();
        qint64 longestTurn = 0;   // the longest the window thread went without answering
        QElapsedTimer turn;
        turn.start();
        const bool drained = waitUntil(
            [&] {
                longestTurn = std::max(longestTurn, turn.restart());
                const int left = queued();
                if (left != (steps.empty() ? waiting : steps.back().left))
                    steps.push_back({left, pings, repair->isEnabled() && repair->interval() < look->interval()});
                return left == 0;
            },
            30000);
        EXPECT_TRUE(drained) << queued() << " still queued";
        EXPECT_GE(steps.size(), size_t(waiting / kStepRows));
        int before = waiting;
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_LE(before - steps[i].left, kStepRows);
            before = steps[i].left;
            if (steps[i].left > 0) EXPECT_TRUE(steps[i].paced);
            if (i > 0) EXPECT_GT(steps[i].pings, steps[i - 1].pings);
        }
        EXPECT_LT(longestTurn, kGenerousHoldMs);
        EXPECT_TRUE(waitUntil([&] { return !repair->isEnabled(); }));
        EXPECT_FALSE(fileupgrade::indexBehind(Mymode::ConnectString));
        EXPECT_EQ(numberIndexesAgainstRows(file()), QStringLiteral("ok"));
        EXPECT_EQ(listedCaller(QString::fromLatin1(w.number)), QString::fromUtf8(w.caller) + QStringLiteral("/陌生电话"));
    }
}

} // namespace
