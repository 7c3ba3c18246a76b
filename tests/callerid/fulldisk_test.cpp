// The disk that holds a big shop's data file full while a colleague's rows wait for the number index: the
// running main window's steps are refused by the disk, which is told apart from a damaged index by the
// engine's own code, so no step holds the window as long as fts5's whole check of the index takes, no box
// is shown, and the index is not made anew. Once there is room, the waiting rows reach the index.
#include "callerid_fixture.h"

#include "common/fileupgrade.h"
#include "tests/support/datafolder.h"
#include "tests/support/sqliteshell.h"

#include <QFileInfo>
#include <iostream>

namespace {

constexpr int kContacts = 200'000;

class FullDisk : public CallerIdTest {
protected:
    // A big shop's contacts, written into the index whole.
    void SetUp() override
    {
        CallerIdTest::SetUp();
        settings(QString(), QStringLiteral("0"), QStringLiteral("0"));
        addNumberedContacts(kContacts);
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

    // fts5's whole check of the index, as a refused step once ran it.
    QElapsedTimer checking;
    checking.start();
    database::openMain()->execute(QStringLiteral("INSERT INTO KH_LXR_numbertext(KH_LXR_numbertext) VALUES('integrity-check')"));
    const qint64 checkMs = checking.elapsed();

    ui::Timer* repair = startDesk();

    // A colleague's contacts, then the disk full before the desk's next look.
    ASSERT_EQ(sqliteShell(file, QStringLiteral("insert into KH_LXR (companyid, Connect_name, tel) with recursive n(i) as "
                                               "(select 1 union all select i + 1 from n where i < 50) "
                                               "select 1, '新' || i, '0571-877' || printf('%05d', i) from n")),
              QString());
    disk.refuse();
    WindowThreadGaps gaps;
    waitUntil([] { return false; }, 7000);   // two looks and their tries again at least
    const qint64 longestMs = gaps.longestMs();
    std::cout << "[          ] full disk: longest window-thread hold " << longestMs << " ms; fts5's check of the index "
              << checkMs << " ms\n";
    EXPECT_LT(longestMs, checkMs);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText().toStdString();
    EXPECT_EQ(queued(), QStringLiteral("50"));
    EXPECT_EQ(sqliteShell(file, QStringLiteral("select count(*) from sqlite_master where name like '%refill'")), QStringLiteral("0"));

    disk.allowWrites();
    EXPECT_TRUE(waitUntil([&] { return !repair->isEnabled() && !fileupgrade::indexBehind(Mymode::ConnectString); }, 8000));
    EXPECT_EQ(queued(), QStringLiteral("0"));
    EXPECT_EQ(listedCaller(QStringLiteral("87700050")), QStringLiteral("新50/陌生电话"));
    EXPECT_EQ(numberIndexesAgainstRows(file), QStringLiteral("ok"));
}

} // namespace
