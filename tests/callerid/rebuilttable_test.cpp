// A table rebuilt by another tool (rename, create, copy, drop): the next open
// makes the caller match's triggers again and refills its index, so a number
// written meanwhile or afterwards finds its customer and contact.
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
        addContact(addCustomer(QStringLiteral("华星商行")), QStringLiteral("王经理"), QString());
        loadMonitor();
    }

    QString shell(const QString& sql) const { return sqliteShell(path(QStringLiteral("hvcrm/hvcrm.hvd")), sql); }
    // The number, inside a longer text, in the customer's and its contact's `box`.
    static QStringList storeNumber(const QString& number, const char* box)
    {
        const QString stored = sqltext::quoted(QStringLiteral("0755-") + number);
        return {QStringLiteral("update company set company_%1=%2").arg(QLatin1String(box), stored),
                QStringLiteral("update KH_LXR set %1=%2").arg(QLatin1String(box), stored)};
    }
    // A call of the number, then "contact/customer" of each call of it listed.
    QString callsAfterRing(const QString& number)
    {
        ring(0, number.toLatin1());
        tick();
        QStringList found;
        for (int row = 0; row < list()->itemCount(); ++row)
            if (list()->text(row, 1) == number) found << list()->text(row, 4) + QLatin1Char('/') + list()->text(row, 3);
        return found.join(QLatin1Char(','));
    }
};

TEST_F(RebuiltTable, TheNextOpenMakesItsTriggersAgainAndTheCallerIsFound)
{
    // The old table kept under its new name takes the triggers' names with it.
    const std::pair<const char*, bool> rebuilds[] = {{"company", true}, {"KH_LXR", false}};
    int n = 0;
    for (const auto& [name, keepOld] : rebuilds) {
        SCOPED_TRACE(std::string(name) + (keepOld ? ", old kept" : ""));
        const QString byTool = QStringLiteral("8120%1001").arg(n), byProgram = QStringLiteral("8120%1002").arg(n++);
        // A stranger first, as the monitor keeps what it found of the number.
        EXPECT_EQ(callsAfterRing(byTool), QStringLiteral("/陌生电话"));

        const QString table = QString::fromLatin1(name), old = table + QStringLiteral("_old");
        const QString create = shell(QStringLiteral("select sql from sqlite_master where name='%1'").arg(table))
                                   .replace(QStringLiteral("TEXT(200)"), QStringLiteral("TEXT(250)"));
        EXPECT_EQ(shell(QStringLiteral("BEGIN; ALTER TABLE %1 RENAME TO %2; %3; INSERT INTO %1 SELECT * FROM %2; %4 COMMIT;")
                            .arg(table, old, create, keepOld ? QString() : QStringLiteral("DROP TABLE %1;").arg(old))),
                  QString());
        for (const QString& sql : storeNumber(byTool, "mobil")) EXPECT_EQ(shell(sql), QString());
        EXPECT_TRUE(fileupgrade::upgrade(Mymode::ConnectString));
        EXPECT_EQ(callsAfterRing(byTool), QStringLiteral("王经理/华星商行,/华星商行"));

        for (const QString& sql : storeNumber(byProgram, "fax")) exec(sql);
        EXPECT_EQ(callsAfterRing(byProgram), QStringLiteral("王经理/华星商行"));
        for (const char* index : {"company_numbertext", "KH_LXR_numbertext"})
            EXPECT_EQ(shell(QStringLiteral("INSERT INTO %1 (%1) VALUES ('integrity-check')").arg(QLatin1String(index))), QString());
        EXPECT_EQ(shell(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
    }
}

} // namespace
