// A table rebuilt by another tool (rename, create, copy, drop): the next open makes the caller match's
// triggers again and refills its index, so a number written meanwhile or afterwards finds its caller.
#include "callerid_fixture.h"

#include "common/fileupgrade.h"
#include "tests/support/sqliteshell.h"

using RebuiltTable = CallerIdTest;

TEST_F(RebuiltTable, TheNextOpenMakesItsTriggersAgainAndTheCallerIsFound)
{
    settings(QString(), QStringLiteral("0"), QStringLiteral("0"));
    addContact(addCustomer(QStringLiteral("华星商行")), QStringLiteral("王经理"), QString());
    loadMonitor();
    const auto shell = [this](const QString& sql) { return sqliteShell(path(QStringLiteral("hvcrm/hvcrm.hvd")), sql); };
    const auto store = [](const QString& number, const char* box) {   // in a longer text, for the customer and its contact
        return QStringLiteral("update company set company_%1='0755-%2';update KH_LXR set %1='0755-%2'").arg(QLatin1String(box), number);
    };
    const auto callsAfterRing = [this](const QString& number) {   // "contact/customer" of each listed call of the number
        ring(0, number.toLatin1());
        tick();
        QStringList found;
        for (int row = 0; row < list()->itemCount(); ++row)
            if (list()->text(row, 1) == number) found << list()->text(row, 4) + u'/' + list()->text(row, 3);
        return found.join(u',');
    };
    // The old table kept under its new name takes the triggers' names with it.
    const std::tuple<QString, bool, QString, QString> rebuilds[] = {{"company", true, "81200001", "81200002"},
                                                                    {"KH_LXR", false, "81201001", "81201002"}};
    for (const auto& [table, keepOld, byTool, byProgram] : rebuilds) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(callsAfterRing(byTool), QStringLiteral("/陌生电话"));   // a stranger first, as the monitor keeps what it found
        const QString create = shell(QStringLiteral("select replace(sql, 'TEXT(200)', 'TEXT(250)') from sqlite_master where name='%1'").arg(table));
        EXPECT_EQ(shell(QStringLiteral("BEGIN; ALTER TABLE %1 RENAME TO %1_old; %2; INSERT INTO %1 SELECT * FROM %1_old; %3 %4; COMMIT;")
                            .arg(table, create, keepOld ? QString() : QStringLiteral("DROP TABLE %1_old;").arg(table), store(byTool, "mobil"))),
                  QString());
        EXPECT_TRUE(fileupgrade::upgrade(Mymode::ConnectString));
        EXPECT_EQ(callsAfterRing(byTool), QStringLiteral("王经理/华星商行,/华星商行"));
        for (const QString& sql : store(byProgram, "fax").split(u';')) exec(sql);
        EXPECT_EQ(callsAfterRing(byProgram), QStringLiteral("王经理/华星商行"));
        EXPECT_EQ(shell(QStringLiteral("INSERT INTO %1(%1) VALUES('integrity-check'); INSERT INTO %2(%2) VALUES('integrity-check'); "
                                       "pragma integrity_check").arg(u"company_numbertext", u"KH_LXR_numbertext")), QStringLiteral("ok"));
    }
}
