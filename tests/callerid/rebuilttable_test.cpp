// A table of the data file rebuilt by another tool, as a table editor changes
// a column (rename, create, copy, drop): the program's next open makes the
// caller match's triggers again and brings its index back in step, so a
// number written meanwhile or afterwards finds its customer and contact.
#include "callerid_fixture.h"

#include "common/fileupgrade.h"
#include "tests/support/sqliteshell.h"

namespace {

class RebuiltTable : public CallerIdTest {
protected:
    void SetUp() override
    {
        CallerIdTest::SetUp();
        settings(QString(), QStringLiteral("0"), QStringLiteral("0"));
        customer_ = addCustomer(QStringLiteral("华星商行"));
        contact_ = addContact(customer_, QStringLiteral("王经理"), QString());
        loadMonitor();
    }

    QString file() const { return path(QStringLiteral("hvcrm/hvcrm.hvd")); }
    // The table made anew with a wider column and its rows copied, as the
    // stock shell runs it; the old table dropped, or kept under its new name.
    void rebuild(const QString& table, bool keepOld)
    {
        const QString create = sqliteShell(file(), QStringLiteral("select sql from sqlite_master where name='%1'").arg(table))
                                   .replace(QStringLiteral("TEXT(200)"), QStringLiteral("TEXT(250)"));
        ASSERT_TRUE(create.startsWith(QStringLiteral("CREATE TABLE"))) << create.toStdString();
        const QString old = table + QStringLiteral("_old");
        EXPECT_EQ(sqliteShell(file(), QStringLiteral("BEGIN; ALTER TABLE %1 RENAME TO %2; %3; INSERT INTO %1 SELECT * FROM %2; %4 COMMIT;")
                                          .arg(table, old, create, keepOld ? QString() : QStringLiteral("DROP TABLE %1;").arg(old))),
                  QString());
    }
    // The number stored inside a longer text, in the customer's and its contact's boxes.
    void storeNumber(const QString& number, const char* customerColumn, const char* contactColumn,
                     const std::function<void(const QString&)>& run)
    {
        const QString stored = sqltext::quoted(QStringLiteral("0755-") + number);
        run(QStringLiteral("update company set %1=%2 where id=%3").arg(QLatin1String(customerColumn), stored).arg(customer_));
        run(QStringLiteral("update KH_LXR set %1=%2 where id=%3").arg(QLatin1String(contactColumn), stored).arg(contact_));
    }
    // Each listed call of the number: its contact in the call log and its customer in the list.
    QString callsOf(const QString& number)
    {
        QStringList found;
        for (int row = 0; row < list()->itemCount(); ++row)
            if (list()->text(row, 1) == number) found << list()->text(row, 4) + QLatin1Char('/') + list()->text(row, 3);
        return found.join(QLatin1Char(','));
    }

    int customer_ = 0;
    int contact_ = 0;
};

TEST_F(RebuiltTable, TheNextOpenMakesItsTriggersAgainAndTheCallerIsFound)
{
    const struct {
        const char* table;
        bool keepOld;
    } rebuilds[] = {{"company", false}, {"KH_LXR", false}, {"company", true}};
    int n = 0;
    for (const auto& rebuilt : rebuilds) {
        SCOPED_TRACE(std::string(rebuilt.table) + (rebuilt.keepOld ? ", old kept" : ""));
        const QString byTool = QStringLiteral("812%1001").arg(n, 2, 10, QLatin1Char('0'));
        const QString byProgram = QStringLiteral("812%1002").arg(n++, 2, 10, QLatin1Char('0'));
        // A stranger first: the monitor keeps what it found of the number.
        ring(0, byTool.toLatin1());
        tick();
        EXPECT_EQ(callsOf(byTool), QStringLiteral("/陌生电话"));

        rebuild(QString::fromLatin1(rebuilt.table), rebuilt.keepOld);
        storeNumber(byTool, "company_mobil", "mobil", [&](const QString& sql) { EXPECT_EQ(sqliteShell(file(), sql), QString()); });
        EXPECT_TRUE(fileupgrade::upgrade(Mymode::ConnectString));
        ring(0, byTool.toLatin1());
        tick();
        EXPECT_EQ(callsOf(byTool), QStringLiteral("王经理/华星商行,/华星商行"));

        storeNumber(byProgram, "company_fax", "fax", [&](const QString& sql) { exec(sql); });
        ring(0, byProgram.toLatin1());
        tick();
        EXPECT_EQ(callsOf(byProgram), QStringLiteral("王经理/华星商行"));
        for (const char* index : {"company_numbertext", "KH_LXR_numbertext"})
            EXPECT_EQ(sqliteShell(file(), QStringLiteral("INSERT INTO %1 (%1) VALUES ('integrity-check')").arg(QLatin1String(index))),
                      QString());
        EXPECT_EQ(integrityCheck(file()), QStringLiteral("ok"));
    }
}

} // namespace
