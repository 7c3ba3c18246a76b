// A bulk write (another tool, an import) queues every contact it wrote for the number index. While the
// queue is long callers are still found; the running main window writes the queue step after step, each
// paced as a refill's with the window answering between two, until the index holds the rows as stored.
#include "callerid_fixture.h"

#include <QTimer>
#include <vector>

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
        queue_.open(Mymode::ConnectString);
    }
    void TearDown() override
    {
        queue_.close();
        CallerIdTest::TearDown();
    }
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
        struct Step {
            int left;     // ids still queued after it
            int pings;    // pings answered before it
            bool paced;   // the next step comes as a refill's does
        };
        std::vector<Step> steps;
        const int waiting = queued();
        WindowThreadGaps gaps;
        EXPECT_TRUE(waitUntil(
            [&] {
                const int left = queued();
                if (left != (steps.empty() ? waiting : steps.back().left))
                    steps.push_back({left, pings, repair->isEnabled() && repair->interval() < look->interval()});
                return left == 0;
            },
            30000));
        EXPECT_LT(gaps.printed("bulk write"), 1000);   // far above a step, far below the whole queue at once
        EXPECT_GE(steps.size(), size_t(waiting / kStepRows));
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_LE((i ? steps[i - 1].left : waiting) - steps[i].left, kStepRows);
            if (steps[i].left > 0) EXPECT_TRUE(steps[i].paced);
            if (i > 0) EXPECT_GT(steps[i].pings, steps[i - 1].pings);
        }
        expectIndexCaughtUp(repair);
        EXPECT_EQ(listedCaller(QString::fromLatin1(w.number)), QString::fromUtf8(w.caller));
    }
}

} // namespace
