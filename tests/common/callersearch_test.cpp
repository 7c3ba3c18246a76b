// The number indexes of contacts and customers: made with a fresh database,
// added to and filled for a file made without them, reached by every insert,
// change and delete, and left valid for the stock SQLite shell; the
// count of writes to the customers' numbers, raised by those writes alone;
// an index written afresh a short step at a time while others write.
#include "common/callersearch.h"
#include "common/database.h"
#include "common/fileupgrade.h"
#include "common/firststart.h"
#include "common/mymode.h"
#include "common/sqltext.h"
#include "platform/db/busywait.h"
#include "tests/support/scratch.h"
#include "tests/support/sqliteshell.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

class CallerSearch : public ScratchProgram {
protected:
    // The ids of the table's rows the index names for the numbers, in id order.
    QString found(const QString& table, const QStringList& numbers)
    {
        return idsWhere(table, callersearch::candidates(*database::openMain(), table, numbers));
    }
    // The ids of the table's rows that meet the condition, in id order; "(no index)" without one.
    static QString idsWhere(const QString& table, const QString& condition)
    {
        if (condition.isEmpty()) return QStringLiteral("(no index)");
        QStringList ids;
        auto rows = database::query(QStringLiteral("select id from ") + table + QStringLiteral(" where ") + condition
                                    + QStringLiteral(" order by id"));
        for (; !rows->eof(); rows->moveNext()) ids << rows->field(0).toText();
        return ids.join(QLatin1Char(' '));
    }
    int contact(const QString& tel, const QString& fax = QString(), const QString& mobil = QString(),
                const QString& hometel = QString())
    {
        exec(QStringLiteral("insert into KH_LXR (companyid, Connect_name, tel, fax, mobil, hometel) values (1, '甲', %1, %2, %3, %4)")
                 .arg(sqltext::quoted(tel), sqltext::quoted(fax), sqltext::quoted(mobil), sqltext::quoted(hometel)));
        return count(QStringLiteral("select max(id) from KH_LXR"));
    }
    int customer(const QString& tel, const QString& fax = QString(), const QString& mobil = QString())
    {
        exec(QStringLiteral("insert into company (company_name, company_tel, company_fax, company_mobil) values ('乙', %1, %2, %3)")
                 .arg(sqltext::quoted(tel), sqltext::quoted(fax), sqltext::quoted(mobil)));
        return count(QStringLiteral("select max(id) from company"));
    }
    // Contacts and customers, each with a landline and a mobile numbered by its row.
    void manyRows(int contacts, int customers)
    {
        const QString numbered = QStringLiteral(" with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                                                "select %2, '0755-%3' || printf('%07d', i), '%4' || printf('%08d', i) from n");
        exec(QStringLiteral("insert into KH_LXR (companyid, Connect_name, tel, mobil)")
             + numbered.arg(contacts).arg(QStringLiteral("1, '甲' || i")).arg(8).arg(139));
        exec(QStringLiteral("insert into company (company_name, company_tel, company_mobil)")
             + numbered.arg(customers).arg(QStringLiteral("'乙' || i")).arg(6).arg(138));
    }
    // The indexes' triggers dropped, as a tool that rebuilt the tables leaves them.
    void dropNumberTriggers()
    {
        for (const char* index : {"KH_LXR_numbertext", "company_numbertext"})
            for (const char* trigger : {"_insert", "_update", "_delete"})
                exec(QStringLiteral("drop trigger %1%2").arg(QLatin1String(index), QLatin1String(trigger)));
    }
    int schemaObjects() { return count(QStringLiteral("select count(*) from sqlite_master")); }
    // The steps of writing the indexes afresh, as the main window takes them.
    static int refill()
    {
        int steps = 0;
        while (fileupgrade::refillStep(Mymode::ConnectString) == fileupgrade::Refill::Going) ++steps;
        return steps;
    }
    // What the stock sqlite3 shell says of the main file ("" without the shell).
    QString integrity()
    {
        const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (shell.isEmpty()) return QString();
        QProcess process;
        process.start(shell, {path(QStringLiteral("hvcrm/hvcrm.hvd")), QStringLiteral("pragma integrity_check")});
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    void expectValidFile()
    {
        const QString said = integrity();
        if (!said.isEmpty()) EXPECT_EQ(said, QStringLiteral("ok"));
    }
};

TEST_F(CallerSearch, EveryWriteKeepsTheIndexInStep)
{
    const int a = contact(QStringLiteral("0755-81234567"));
    const int b = contact(QString(), QStringLiteral("81234567"));
    const int c = contact(QString(), QString(), QStringLiteral("13800138000"), QStringLiteral("021-5555X"));
    const int d = contact(QStringLiteral("8123-4567"));
    // Rows written since the index was last written are candidates at once;
    // the repair's next step writes them into the index.
    const QString all = QStringLiteral("%1 %2 %3 %4").arg(a).arg(b).arg(c).arg(d);
    EXPECT_EQ(found(QStringLiteral("KH_LXR"), {QStringLiteral("81234567")}), all);
    EXPECT_EQ(refill(), 0);
    EXPECT_EQ(found(QStringLiteral("KH_LXR"), {QStringLiteral("81234567")}), QStringLiteral("%1 %2").arg(a).arg(b));
    EXPECT_EQ(found(QStringLiteral("KH_LXR"), {QStringLiteral("5555x")}), QString::number(c));   // letters without case
    EXPECT_EQ(found(QStringLiteral("KH_LXR"), {QStringLiteral("4567"), QStringLiteral("138001")}), all);
    // A quote or a query word is looked for as text.
    EXPECT_EQ(found(QStringLiteral("KH_LXR"), {QStringLiteral("8'1\" OR 1")}), QString());

    exec(QStringLiteral("update KH_LXR set fax='99999999' where id=%1").arg(b));
    exec(QStringLiteral("delete from KH_LXR where id=%1").arg(a));
    refill();
    EXPECT_EQ(found(QStringLiteral("KH_LXR"), {QStringLiteral("81234567")}), QString());
    EXPECT_EQ(found(QStringLiteral("KH_LXR"), {QStringLiteral("9999")}), QString::number(b));
    exec(QStringLiteral("update KH_LXR set Connect_name='丙' where id=%1").arg(b));
    EXPECT_EQ(count(QStringLiteral("select count(*) from KH_LXR_numbertext_queue")), 0);   // no number written
    EXPECT_EQ(found(QStringLiteral("KH_LXR"), {QStringLiteral("9999")}), QString::number(b));

    const int e = customer(QStringLiteral("010-65521234"), QString(), QStringLiteral("13912345678"));
    refill();
    EXPECT_EQ(found(QStringLiteral("company"), {QStringLiteral("65521234")}), QString::number(e));
    EXPECT_EQ(found(QStringLiteral("company"), {QStringLiteral("1391234")}), QString::number(e));

    // A character outside the basic plane is one character, though the text keeps it in two units: the
    // number's end is looked up whole.
    const int f = contact(QString(), QString(), QStringLiteral("1385😀78901"));
    refill();
    EXPECT_EQ(found(QStringLiteral("KH_LXR"), {QStringLiteral("5😀78901")}), QString::number(f));
    // Fewer than three characters, and tables without an index: the index cannot answer.
    EXPECT_EQ(found(QStringLiteral("KH_LXR"), {QStringLiteral("81"), QStringLiteral("81234567")}),
              QStringLiteral("(no index)"));
    EXPECT_EQ(found(QStringLiteral("KH_LXR"), {QStringLiteral("1😀")}), QStringLiteral("(no index)"));
    EXPECT_EQ(found(QStringLiteral("GYS"), {QStringLiteral("81234567")}), QStringLiteral("(no index)"));
    expectValidFile();
}

// The rows holding a number whole, blanks around it aside and letters
// without case, are named from the held-number indexes (the stock shell's
// plan reads them, not the table); numbers with other letters, and a file
// without the indexes, are left to the other lookups.
TEST_F(CallerSearch, NumbersHeldWholeAreFoundFromTheirOwnIndexes)
{
    const int a = contact(QStringLiteral(" 13800138000\t"));
    const int b = contact(QString(), QString(), QString(), QStringLiteral("\u300013800138000"));
    contact(QStringLiteral("013800138000"), QStringLiteral("1380013800"));
    const int c = contact(QString(), QStringLiteral("021-5555X"));
    const int e = customer(QString(), QString(), QStringLiteral("13800138000 "));
    customer(QStringLiteral("13800138000-1"));
    const auto holding = [&](const QString& table, const QStringList& numbers) {
        return idsWhere(table, callersearch::holding(*database::openMain(), table, numbers));
    };
    EXPECT_EQ(holding(QStringLiteral("KH_LXR"), {QStringLiteral("13800138000"), QStringLiteral("021-5555x")}),
              QStringLiteral("%1 %2 %3").arg(a).arg(b).arg(c));
    EXPECT_EQ(holding(QStringLiteral("company"), {QStringLiteral("13800138000")}), QString::number(e));
    EXPECT_EQ(holding(QStringLiteral("KH_LXR"), {QStringLiteral("8'),('13800138000")}), QString());   // quoted as text
    const QString plan = sqliteShell(path(QStringLiteral("hvcrm/hvcrm.hvd")),
                                     QStringLiteral("explain query plan select id from KH_LXR where ")
                                         + callersearch::holding(*database::openMain(), QStringLiteral("KH_LXR"),
                                                                 {QStringLiteral("13800138000")}));
    for (const char* column : {"tel", "fax", "mobil", "hometel"})
        EXPECT_TRUE(plan.contains(QStringLiteral("USING INDEX KH_LXR_%1_whole").arg(QLatin1String(column)))) << plan.toStdString();

    EXPECT_TRUE(callersearch::heldWhole(QStringLiteral("0755-8123 4567X")));
    for (const char* other : {"", "12k45", "12s45", "王", "１３８"})
        EXPECT_FALSE(callersearch::heldWhole(QString::fromUtf8(other))) << other;
    EXPECT_EQ(holding(QStringLiteral("KH_LXR"), {QStringLiteral("12k45")}), QStringLiteral("(no index)"));
    EXPECT_EQ(holding(QStringLiteral("GYS"), {QStringLiteral("13800138000")}), QStringLiteral("(no index)"));
    exec(QStringLiteral("drop index KH_LXR_fax_whole"));
    EXPECT_EQ(holding(QStringLiteral("KH_LXR"), {QStringLiteral("13800138000")}), QStringLiteral("(no index)"));
    firststart::ensureDatabases();
    EXPECT_EQ(holding(QStringLiteral("KH_LXR"), {QStringLiteral("13800138000")}), QStringLiteral("%1 %2").arg(a).arg(b));
    expectValidFile();
}

// A file made before the indexes existed gets them, filled with its rows, when
// the program starts; starting again changes nothing.
TEST_F(CallerSearch, AnEarlierFileIsIndexedOnStart)
{
    for (const char* table : {"KH_LXR", "company"}) {
        const QString index = QString::fromLatin1(table) + QStringLiteral("_numbertext");
        for (const char* trigger : {"_insert", "_update", "_delete"})
            exec(QStringLiteral("drop trigger ") + index + QString::fromLatin1(trigger));
        exec(QStringLiteral("drop table ") + index);
    }
    const int objects = schemaObjects();
    const int a = contact(QStringLiteral("13800138000"));
    const int e = customer(QString(), QStringLiteral("0755-81234567"));

    firststart::ensureDatabases();
    EXPECT_GT(schemaObjects(), objects);
    // The index answers once it is written from the rows.
    EXPECT_EQ(found(QStringLiteral("KH_LXR"), {QStringLiteral("0013800")}), QStringLiteral("(no index)"));
    refill();
    EXPECT_EQ(found(QStringLiteral("KH_LXR"), {QStringLiteral("0013800")}), QString::number(a));
    EXPECT_EQ(found(QStringLiteral("company"), {QStringLiteral("81234567")}), QString::number(e));
    const int indexed = schemaObjects();
    firststart::ensureDatabases();
    EXPECT_EQ(schemaObjects(), indexed);
    EXPECT_EQ(found(QStringLiteral("KH_LXR"), {QStringLiteral("0013800")}), QString::number(a));
    const int b = contact(QStringLiteral("13800138001"));
    EXPECT_EQ(found(QStringLiteral("KH_LXR"), {QStringLiteral("0013800")}), QStringLiteral("%1 %2").arg(a).arg(b));
    expectValidFile();
}

// Lost triggers remade: the index is written afresh from the rows in short
// steps, each a transaction of its own. Another connection that does not
// wait at all writes between two steps, before and behind the step reached;
// every write reaches the index, which ends holding exactly the rows as
// stored, as one fill of the whole table would, and answers again.
TEST_F(CallerSearch, AnIndexWrittenAfreshInStepsLetsOthersWriteBetweenThem)
{
    manyRows(5000, 3000);
    const int objects = schemaObjects();
    dropNumberTriggers();
    for (const char* index : {"KH_LXR_numbertext", "company_numbertext"})
        exec(QStringLiteral("delete from %1 where rowid % 3 = 0").arg(QLatin1String(index)));   // writes it missed
    exec(QStringLiteral("update KH_LXR set fax='0755-89990001' where id=20"));
    exec(QStringLiteral("delete from company where id=2999"));
    firststart::ensureDatabases();

    const QStringList between[] = {
        {"update KH_LXR set fax='0755-87770001' where id=10", "update KH_LXR set mobil='13677770002' where id=4990",
         "delete from KH_LXR where id in (11, 4991)"},
        {"insert into KH_LXR (companyid, Connect_name, hometel) values (1, '丁', '0571-87770003')",
         "update company set company_fax='0755-67770004' where id=2"},
        {"delete from company where id=2998", "update KH_LXR set id=9000 where id=12"},
    };
    int steps = 0;
    for (const QStringList& writes : between) {
        ASSERT_EQ(fileupgrade::refillStep(Mymode::ConnectString), fileupgrade::Refill::Going);
        ++steps;
        const db::busywait::Limit noWait(0);
        for (const QString& write : writes) EXPECT_NO_THROW(database::openMain()->execute(write)) << write.toStdString();
    }
    EXPECT_EQ(found(QStringLiteral("KH_LXR"), {QStringLiteral("87770001")}), QStringLiteral("(no index)"));
    steps += refill();
    EXPECT_GT(steps, 4);
    EXPECT_EQ(schemaObjects(), objects);

    EXPECT_EQ(numberIndexesAgainstRows(path(QStringLiteral("hvcrm/hvcrm.hvd"))), QStringLiteral("ok"));
    EXPECT_EQ(found(QStringLiteral("KH_LXR"), {QStringLiteral("87770001"), QStringLiteral("89990001"), QStringLiteral("77770002"),
                                               QStringLiteral("87770003")}),
              QStringLiteral("10 20 4990 5001"));
    EXPECT_EQ(found(QStringLiteral("company"), {QStringLiteral("67770004"), QStringLiteral("60002998"), QStringLiteral("60002999")}),
              QStringLiteral("2"));
}

// The refill of an index over many rows while a colleague adds, changes and
// deletes contacts and customers between every two of its steps, for as long
// as it runs: it ends within a step per 2,000 rows and two more per table,
// whatever is written meanwhile, and leaves each index sound and holding the
// rows as stored.
TEST_F(CallerSearch, TheRefillEndsInBoundedStepsWhileAColleagueWritesBetweenThem)
{
    const int contacts = 24000, customers = 8000;
    manyRows(contacts, customers);
    dropNumberTriggers();
    firststart::ensureDatabases();

    // The colleague's n-th write: %1 is n, %2 a row of the table.
    const char* const writes[] = {
        "insert into KH_LXR (companyid, Connect_name, tel) values (1, '丁%2', '0571-8%1')",
        "update KH_LXR set mobil='136%1' where id=%2",
        "delete from KH_LXR where id=%2 and Connect_name<>'%1'",
        "insert into company (company_name, company_mobil) values ('丙%2', '137%1')",
        "update company set company_fax='0755-7%1' where id=%2",
        "delete from company where id=%2 and company_name<>'%1'",
    };
    int steps = 0;
    const db::busywait::Limit noWait(0);
    for (int n = 0; fileupgrade::refillStep(Mymode::ConnectString) == fileupgrade::Refill::Going && steps < 100; ++steps) {
        for (int colleague = 0; colleague < 3; ++colleague, ++n) {
            const QString write = QString::fromLatin1(writes[n % std::size(writes)]).arg(n).arg(n * 7919 % customers + 1);
            EXPECT_NO_THROW(database::openMain()->execute(write)) << write.toStdString();
        }
    }
    EXPECT_GE(steps, (contacts + customers) / 2000);
    EXPECT_LE(steps, (contacts + customers) / 2000 + 4);
    EXPECT_EQ(fileupgrade::refillStep(Mymode::ConnectString), fileupgrade::Refill::Done);   // the last writes
    EXPECT_EQ(numberIndexesAgainstRows(path(QStringLiteral("hvcrm/hvcrm.hvd"))), QStringLiteral("ok"));
    EXPECT_FALSE(fileupgrade::indexBehind(Mymode::ConnectString));
    EXPECT_EQ(found(QStringLiteral("KH_LXR"), {QStringLiteral("80012345")}), QStringLiteral("12345"));
}

// After a bulk write the look-up reads the queued rows beside those the index names, unless the queue is
// more than a step and more than a third of the table: then every row. Between writes the queue drains.
TEST_F(CallerSearch, ALongQueueIsReadAsEveryRow)
{
    manyRows(9000, 10);
    refill();
    const auto named = [&] { return found(QStringLiteral("KH_LXR"), {QStringLiteral("80001234")}); };
    const struct {
        const char* write;
        int candidates;   // for the number of contact 1234; -1: every row is read
    } cases[] = {
        {"update KH_LXR set fax='0' where id > 6000", 3001},   // a third of the table queued
        {"update KH_LXR set fax='0' where id > 5999", -1},     // and one more
        {"delete from KH_LXR where id > 3000", -1},            // twice the rows left
        {"update KH_LXR set fax='0' where id > 1000", 2000},   // a step, two thirds of the table
        {"update KH_LXR set fax='0' where id > 999", -1},      // and one more
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        exec(QString::fromLatin1(c.write));
        const QString first = named();
        EXPECT_EQ(first == QStringLiteral("(no index)") ? -1 : int(first.split(QLatin1Char(' ')).size()), c.candidates);
        refill();
        EXPECT_EQ(count(QStringLiteral("select count(*) from KH_LXR_numbertext_queue")), 0);
        EXPECT_EQ(named(), QStringLiteral("1234"));
    }
}

// Every write that may change which customer holds a number raises the
// count, whoever writes; other writes leave it. A file made without the count
// gets it on start, and has none to read until then.
TEST_F(CallerSearch, CustomerNumberWritesAreCounted)
{
    const auto writes = [] { return callersearch::customerNumberWrites(*database::openMain()); };
    const int e = customer(QStringLiteral("0755-81234567"));
    const struct {
        const char* write;
        int raised;
    } cases[] = {
        {"insert into company (company_name, company_mobil) values ('丙', '13800138000')", 1},
        {"update company set company_fax='0755-81112222' where id=%1", 1},
        {"update company set company_tel=company_tel, company_mobil='139' where id=%1", 1},
        {"delete from company where company_name='丙'", 1},
        {"update company set company_name='改名', company_address='深圳' where id=%1", 0},
        {"insert into KH_LXR (companyid, Connect_name, tel) values (%1, '甲', '81112222')", 0},
    };
    for (const auto& c : cases) {
        const std::optional<std::int64_t> before = writes();
        ASSERT_TRUE(before.has_value());
        exec(QString::fromUtf8(c.write).arg(e));
        EXPECT_EQ(writes(), *before + c.raised) << c.write;
    }

    // The count dropped by another tool is made again by the next customer's write, or with its triggers
    // by the next start, above every count read before it: no reader takes the writes since for none.
    const struct {
        const char* dropped;
        bool countedAtOnce;
    } drops[] = {
        {"drop table company_numberwrites", true},
        {"drop table company_numberwrites; drop trigger company_numberwrites_insert; "
         "drop trigger company_numberwrites_update; drop trigger company_numberwrites_delete",
         false},
    };
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.dropped);
        const std::int64_t read = writes().value_or(-1);
        ASSERT_GE(read, 0);
        ASSERT_EQ(sqliteShell(path(QStringLiteral("hvcrm/hvcrm.hvd")), QString::fromLatin1(drop.dropped)), QString());
        customer(QStringLiteral("0755-81234568"));
        if (!drop.countedAtOnce) {
            EXPECT_EQ(writes(), std::nullopt);
            firststart::ensureDatabases();
        }
        const std::int64_t anew = writes().value_or(-1);
        EXPECT_GT(anew, read);
        customer(QStringLiteral("0755-81234569"));
        EXPECT_EQ(writes(), anew + 1);
    }
    expectValidFile();
}

} // namespace
