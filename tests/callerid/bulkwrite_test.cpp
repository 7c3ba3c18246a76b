// A bulk write (another tool, an import) queues every contact it wrote for the number index. While the
// queue is long callers are still found; the running main window writes the queue step after step, each
// paced as a refill's with the window answering between two, until the index holds the rows as stored.
#include "callerid_fixture.h"

#include <QTimer>

namespace {

constexpr int kContacts = 20000;
constexpr int kStepRows = 2000;   // the most a step writes

class BulkWrite : public CallerIdTest {
protected:
    void SetUp() override
    {
        CallerIdTest::SetUp();
        settings(QString(), QStringLiteral("0"), QStringLiteral("0"));
        addNumberedContacts(kContacts);
        addContact(1, QStringLiteral("王经理"), QStringLiteral("0755-81201001"));
        while (fileupgrade::indexBehind(Mymode::ConnectString)) fileupgrade::refillStep(Mymode::ConnectString);
    }
    int queued() { return count(QStringLiteral("select count(*) from KH_LXR_numbertext_queue")); }
};

TEST_F(BulkWrite, TheRunningMainWindowDrainsALongQueueStepAfterStepWhileCallersAreFound)
{
    ui::Timer* repair = startDesk();
    auto* look = ui::Windows::get(QStringLiteral("frmMain"))->control<ui::Timer>(QStringLiteral("IndexTimer"));
    ASSERT_EQ(queued(), 0);
    const struct {
        const char* write;
        bool byAnotherTool;   // else through the program's own connection, as an import writes
        const char* number;   // a number the write stored, inside a longer box
        const char* caller;
    } writes[] = {
        {"update KH_LXR set fax='0571-6' || substr(tel, -7)", true, "61201001", "王经理/陌生电话"},
        {"insert into KH_LXR (companyid, Connect_name, hometel) select companyid, Connect_name || '乙', '0571-7' || substr(tel, -7) "
         "from KH_LXR",
         false, "71201001", "王经理乙/陌生电话"},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.write);
        if (w.byAnotherTool)
            ASSERT_EQ(sqliteShell(path(QStringLiteral("hvcrm/hvcrm.hvd")), QString::fromUtf8(w.write)), QString());
        else
            exec(QString::fromUtf8(w.write));
        ASSERT_GT(queued(), kContacts);
        EXPECT_EQ(listedCaller(QString::fromLatin1(w.number)), QString::fromUtf8(w.caller));
        EXPECT_EQ(listedCaller(QStringLiteral("81201001")), QStringLiteral("王经理/陌生电话"));
        EXPECT_GT(queued(), kStepRows);   // most of the queue still waits

        int pings = 0;   // window-thread ticks every 5 ms
        QTimer ping;
        QObject::connect(&ping, &QTimer::timeout, [&pings] { ++pings; });
        ping.start(5);
        const int waiting = queued();
        int steps = 0;
        int left = waiting;
        int pingsBefore = 0;   // before the last step
        WindowThreadGaps gaps;
        EXPECT_TRUE(waitUntil(
            [&] {
                const int now = queued();
                if (now == left) return false;
                SCOPED_TRACE(steps);
                EXPECT_LE(left - now, kStepRows);
                if (now > 0) EXPECT_TRUE(repair->isEnabled() && repair->interval() < look->interval());   // paced as a refill's
                if (steps++ > 0) EXPECT_GT(pings, pingsBefore);   // the window answered between two steps
                left = now;
                pingsBefore = pings;
                return left == 0;
            }));
        EXPECT_LT(gaps.printed("bulk write"), 1000);   // far above a step, far below the whole queue at once
        EXPECT_GE(steps, waiting / kStepRows);
        expectIndexCaughtUp(repair);
        EXPECT_EQ(listedCaller(QString::fromLatin1(w.number)), QString::fromUtf8(w.caller));
    }
}

} // namespace
