// The disk under a big shop's data file full while a colleague's rows wait for the number index: the
// refusal is told from damage, so no step holds the window as long as fts5's whole check of the index,
// no box is shown and the index is not made anew; once there is room the rows reach the index.
#include "callerid_fixture.h"

#include "tests/support/datafolder.h"

#include <QFileInfo>

namespace {

class FullDisk : public CallerIdTest {
protected:
    void SetUp() override
    {
        CallerIdTest::SetUp();
        settings(QString(), QStringLiteral("0"), QStringLiteral("0"));
        addNumberedContacts(200'000);
        ASSERT_EQ(sqliteShell(path(QStringLiteral("hvcrm/hvcrm.hvd")),
                              QStringLiteral("insert into KH_LXR_numbertext (rowid, tel, fax, mobil, hometel) select id, tel, "
                                             "fax, mobil, hometel from KH_LXR; delete from KH_LXR_numbertext_queue; "
                                             "drop table if exists KH_LXR_numbertext_refill")),
                  QString());
        ASSERT_FALSE(fileupgrade::indexBehind(Mymode::ConnectString));
    }
};

TEST_F(FullDisk, RefusedStepsHoldTheWindowLessThanTheIndexsCheckAndTheRowsReachTheIndexOnceThereIsRoom)
{
    SKIP_WITHOUT_MOUNTS();
    const QString folder = path(QStringLiteral("share"));
    const qint64 room = QFileInfo(path(QStringLiteral("hvcrm/hvcrm.hvd"))).size() + QFileInfo(path(QStringLiteral("hvcrm/SMS.mdb"))).size();
    RefusingFolder disk(folder, Refusal::FullDisk, room + (16 << 20));
    useDataFolder(folder);
    const QString file = folder + QStringLiteral("/hvcrm.hvd");
    const auto queued = [&] { return sqliteShell(file, QStringLiteral("select count(*) from KH_LXR_numbertext_queue")); };

    QElapsedTimer checking;
    checking.start();
    database::openMain()->execute(QStringLiteral("INSERT INTO KH_LXR_numbertext(KH_LXR_numbertext) VALUES('integrity-check')"));
    const qint64 checkMs = checking.elapsed();

    ui::Timer* repair = startDesk();
    ASSERT_EQ(sqliteShell(file, QStringLiteral("insert into KH_LXR (companyid, Connect_name, tel) with recursive n(i) as "
                                               "(select 1 union all select i + 1 from n where i < 50) "
                                               "select 1, '新' || i, '0571-877' || printf('%05d', i) from n")),
              QString());
    disk.refuse();
    WindowThreadGaps gaps;
    waitUntil([] { return false; }, 7000);   // two looks and their tries again at least
    EXPECT_LT(gaps.printed("full disk (fts5's check " + std::to_string(checkMs) + " ms)"), checkMs);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText().toStdString();
    EXPECT_EQ(queued(), QStringLiteral("50"));
    EXPECT_EQ(sqliteShell(file, QStringLiteral("select count(*) from sqlite_master where name like '%refill'")), QStringLiteral("0"));

    disk.allowWrites();
    expectIndexCaughtUp(repair, file);
    EXPECT_EQ(queued(), QStringLiteral("0"));
    EXPECT_EQ(listedCaller(QStringLiteral("87700050")), QStringLiteral("新50/陌生电话"));
}

} // namespace
