// A number index damaged while its tables stay sound (its record of where its pieces lie cut short or
// lost, its other own rows deleted, as a crash of another tool or a copy cut short leaves it): every
// write of a contact or a customer is kept, a caller whose number sits inside a longer box is still
// found, and the repair makes the index anew from the rows, a short step at a time, until SQLite's own
// check of it passes and it holds the rows as stored.
#include "callerid_fixture.h"

namespace {

class DamagedIndex : public CallerIdTest {
protected:
    void SetUp() override
    {
        CallerIdTest::SetUp();
        settings(QString(), QStringLiteral("0"), QStringLiteral("0"));
        addNumberedContacts(6000);
        addContact(addCustomer(QStringLiteral("华星商行"), QStringLiteral("0755-81201001")), QStringLiteral("王经理"),
                   QStringLiteral("0755-81201001"));
        repair();
    }
    QString file() { return path(QStringLiteral("hvcrm/hvcrm.hvd")); }
    QString shell(const QString& sql) { return sqliteShell(file(), sql); }
    // The repair's steps until it is done.
    static int repair()
    {
        int steps = 0;
        while (fileupgrade::refillStep(Mymode::ConnectString) == fileupgrade::Refill::Going) ++steps;
        return steps;
    }
};

TEST_F(DamagedIndex, RefusesNoWriteFindsCallersAndIsMadeAnewByTheRepair)
{
    loadMonitor();
    const struct {
        const char* damage;
        const char* statement;   // %1: the index
    } damages[] = {
        {"record cut to its first bytes", "UPDATE %1_data SET block=substr(block, 1, 3) WHERE id=10"},
        {"record cut in half", "UPDATE %1_data SET block=substr(block, 1, length(block) / 2) WHERE id=10"},
        {"record lost", "DELETE FROM %1_data WHERE id=10"},
        // Its other own rows deleted: a handle that read the index before still reads it.
        {"format record lost", "DELETE FROM %1_config"},
        {"sizes lost", "DELETE FROM %1_docsize WHERE id % 5 = 0"},
        {"rows given lost", "DELETE FROM %1_content WHERE id % 7 = 0"},
    };
    int serial = 0;
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.damage);
        for (const char* index : {"KH_LXR_numbertext", "company_numbertext"})
            ASSERT_EQ(shell(QString::fromLatin1(damage.statement).arg(QLatin1String(index))), QString());
        ASSERT_EQ(integrityCheck(file()), QStringLiteral("ok"));
        ASSERT_NE(numberIndexesAgainstRows(file()), QStringLiteral("ok"));

        const QString n = QString::number(++serial);
        const QString writes[] = {
            QStringLiteral("insert into KH_LXR (companyid, Connect_name, tel) values (1, '新%1', '0571-8770000%1')").arg(n),
            QStringLiteral("update KH_LXR set mobil='1367777000%1' where id=%1").arg(n),
            QStringLiteral("delete from KH_LXR where id=10%1").arg(n),
            QStringLiteral("insert into company (company_name, company_tel) values ('新%1', '0571-6770000%1')").arg(n),
            QStringLiteral("update company set company_fax='0755-6990000%1' where id=1").arg(n),
            QStringLiteral("delete from company where company_name='新%1'").arg(n),
        };
        for (const QString& write : writes) EXPECT_NO_THROW(database::openMain()->execute(write)) << write.toStdString();
        // Another tool, opening the file afresh, writes as well.
        EXPECT_EQ(shell(QStringLiteral("update KH_LXR set fax='0755-85550000' where id=2; delete from company where id=3")), QString());

        // Callers written before the damage and after it, each inside a longer box.
        EXPECT_EQ(listedCaller(QStringLiteral("81201001")), QStringLiteral("王经理/华星商行"));
        EXPECT_EQ(listedCaller(QStringLiteral("8770000") + n), QStringLiteral("新") + n + QStringLiteral("/陌生电话"));

        EXPECT_TRUE(fileupgrade::indexBehind(Mymode::ConnectString));
        EXPECT_GT(repair(), 3);   // the rows, a few thousand a step
        EXPECT_EQ(numberIndexesAgainstRows(file()), QStringLiteral("ok"));
        EXPECT_FALSE(fileupgrade::indexBehind(Mymode::ConnectString));
        EXPECT_EQ(listedCaller(QStringLiteral("81201001")), QStringLiteral("王经理/华星商行"));
    }
}

// While the main window runs: a colleague's write reaches the index, and an index damaged by another
// tool is made anew, each within a few seconds and without a step of the clerk's.
TEST_F(DamagedIndex, TheRunningMainWindowWritesQueuedRowsAndMakesADamagedIndexAnew)
{
    loginAs(QString(), QString());
    ui::Form* main = ui::Windows::get(QStringLiteral("frmMain"));
    auto* repair = main->control<ui::Timer>(QStringLiteral("RepairTimer"));
    ASSERT_TRUE(waitUntil([&] { return !repair->isEnabled(); }));
    EXPECT_EQ(shell(QStringLiteral("update KH_LXR set fax='0755-85550001' where id=7")), QString());
    expectIndexCaughtUp(repair);
    EXPECT_EQ(shell(QStringLiteral("UPDATE KH_LXR_numbertext_data SET block=substr(block, 1, 3) WHERE id=10")), QString());
    expectIndexCaughtUp(repair);
}

// A number ending in a character outside the basic plane (two units of the text) or in bytes that are no
// text is no damage: the running main window writes it with one step, never the index afresh.
TEST_F(DamagedIndex, ANumberEndingInACharacterOutsideTheBasicPlaneIsWrittenOnceAndTheDeskIsIdleAgain)
{
    ui::Timer* repair = startDesk();
    auto* line = ui::Windows::get(QStringLiteral("frmMain"))->control<ui::Label>(QStringLiteral("Label5"));
    const struct {
        const char* what;
        const char* tel;   // SQL values of the newest contact's numbers, %1 its serial
        const char* mobil;
    } numbers[] = {
        {"an emoji", "''", "'1381234567%1😀'"},
        {"a rare CJK character", "''", "'1381234567%1𠀀'"},
        {"two characters in three units, then a whole number", "'8😀'", "'1381234567%1'"},
        {"bytes that are no text", "''", "'1381234567%1' || cast(x'ff' as text)"},
        {"a character outside the basic plane inside", "''", "'1381234567%1😀1'"},
    };
    for (const auto& number : numbers) {
        SCOPED_TRACE(number.what);
        const QString n = QString::number(&number - numbers + 1);
        WindowThreadGaps gaps;
        ASSERT_EQ(shell(QStringLiteral("insert into KH_LXR (companyid, Connect_name, tel, mobil) values (1, '新%1', %2, %3)")
                            .arg(n, QString::fromUtf8(number.tel).replace(QStringLiteral("%1"), n),
                                 QString::fromUtf8(number.mobil).replace(QStringLiteral("%1"), n))),
                  QString());
        bool refilled = false;
        waitUntil([&] {
            refilled = refilled || line->caption() == QStringLiteral("正在整理来电号码索引……");
            return !repair->isEnabled() && !fileupgrade::indexBehind(Mymode::ConnectString);
        });
        expectIndexCaughtUp(repair);
        EXPECT_FALSE(refilled);
        EXPECT_EQ(count(QStringLiteral("select count(*) from sqlite_master where name like '%refill'")), 0);
        EXPECT_EQ(listedCaller(QStringLiteral("1381234567") + n), QStringLiteral("新") + n + QStringLiteral("/陌生电话"));
        gaps.printed(number.what);
    }
}

} // namespace
