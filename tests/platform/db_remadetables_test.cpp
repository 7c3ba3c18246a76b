// Tables the file's own triggers write, dropped by another program: every road of a write (a statement, one
// kept prepared from before the drop, a recordset's new row) makes each again and goes on, kept or rolled
// back with its transaction; a table that cannot be made is the failure said, and nothing is kept.
#include "db_testdatabase.h"

#include <functional>

namespace {

class RemadeTables : public TestDatabase {
protected:
    void SetUp() override
    {
        TestDatabase::SetUp();
        auto connection = connect();
        for (const char* sql : {"CREATE TABLE log (id INTEGER PRIMARY KEY)", "CREATE TABLE tally (n INTEGER)",
                                "INSERT INTO tally (n) VALUES (0)",
                                "CREATE TRIGGER customer_log AFTER INSERT ON customer BEGIN INSERT INTO log (id) VALUES "
                                "(new.id); UPDATE tally SET n = n + 1; END"})
            connection->execute(QString::fromLatin1(sql));
    }
    // The connection that makes them again: the log with every customer, the tally from 100.
    std::unique_ptr<db::Connection> keeping(const char* logMade = "INSERT OR IGNORE INTO log (id) SELECT id FROM customer")
    {
        auto connection = connect();
        connection->remakeWhenMissing(QStringLiteral("LOG"), {QStringLiteral("CREATE TABLE IF NOT EXISTS log (id INTEGER PRIMARY KEY)"),
                                                              QString::fromLatin1(logMade)});
        connection->remakeWhenMissing(QStringLiteral("tally"), {QStringLiteral("CREATE TABLE IF NOT EXISTS tally (n INTEGER)"),
                                                                QStringLiteral("INSERT INTO tally (n) SELECT 100 WHERE NOT EXISTS "
                                                                               "(SELECT * FROM tally)")});
        return connection;
    }
    // Another program drops them.
    void drop(const char* tables)
    {
        auto other = connect();
        for (const QString& table : QString::fromLatin1(tables).split(u' ')) other->execute(QStringLiteral("DROP TABLE ") + table);
    }
    static void addByRecordset(db::Connection& connection, const char* name)
    {
        db::Recordset rows;
        rows.open(QStringLiteral("customer"), connection, db::CursorType::Keyset, db::LockType::Optimistic);
        rows.addNew();
        rows.setField(QStringLiteral("name"), db::Variant(QString::fromLatin1(name)));
        rows.update();
    }
    QString logged() { return scalar(QStringLiteral("select group_concat(id) from (select id from log order by id)")); }
    // "1/4": the log table there, four customers.
    QString logAndCustomers()
    {
        return scalar(QStringLiteral("select (select count(*) from sqlite_master where name='log') || '/' || count(*) from customer"));
    }
};

TEST_F(RemadeTables, EveryWriteRoadMakesEachMissingTableAgainAndGoesOn)
{
    auto connection = keeping();
    addByRecordset(*connection, "a");   // its statement kept prepared from before the drops
    const struct {
        const char* dropped;
        std::function<void()> write;
        const char* logged;
        const char* tally;
    } cases[] = {
        {"log", [&] { connection->execute(QStringLiteral("insert into customer (name) values ('b')")); }, "1,2", "2"},
        {"tally", [&] { addByRecordset(*connection, "c"); }, "1,2,3", "101"},
        {"log tally",
         [&] {
             connection->beginTrans();
             addByRecordset(*connection, "d");
             connection->commitTrans();
         },
         "1,2,3,4", "101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dropped);
        drop(c.dropped);
        EXPECT_NO_THROW(c.write());
        EXPECT_EQ(logged(), QString::fromLatin1(c.logged));
        EXPECT_EQ(scalar(QStringLiteral("select n from tally")), QString::fromLatin1(c.tally));
    }

    // Rolled back with the write that made it.
    drop("log");
    connection->beginTrans();
    addByRecordset(*connection, "e");
    connection->rollbackTrans();
    EXPECT_EQ(logAndCustomers(), QStringLiteral("0/4"));
}

TEST_F(RemadeTables, ATableThatCannotBeMadeIsTheFailureSaidAndNothingIsKept)
{
    auto connection = keeping("INSERT INTO nowhere (id) VALUES (1)");
    drop("log");
    try {
        connection->execute(QStringLiteral("insert into customer (name) values ('a')"));
        ADD_FAILURE() << "no failure";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("数据文件中缺少数据表：这个数据文件不完整或不是本系统的，请换回备份的数据文件"));
    }
    EXPECT_EQ(logAndCustomers(), QStringLiteral("0/0"));
    // A connection not told of the tables refuses the write as ever.
    EXPECT_THROW(connect()->execute(QStringLiteral("insert into customer (name) values ('a')")), db::Error);
}

} // namespace
