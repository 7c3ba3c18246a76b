// The engine's own failures reach the windows in Chinese, saying what the
// operator can do, and nothing else: SQLite's text and the statement that
// failed go to the developer log only.
#include "db_testdatabase.h"
#include "tests/support/developerlog.h"

#include <QFile>
#include <functional>

namespace {

using EngineFailures = TestDatabase;

// Each case runs a step that must throw db::Error, then checks the Chinese message (via both
// message() and what()), the error's kind, whether it counts as of the moment, and that the
// developer log holds the engine's English text with the failing statement.
TEST_F(EngineFailures, AreSaidInChineseWithWhatToDoAndTheEngineTextIsOnlyLogged)
{
    // 4096 bytes of 'x' carry no SQLite header, so opening this file is expected to fail as "file
    // is not a database" when the journal mode is set.
    QFile garbage(dir.filePath(QStringLiteral("garbage.hvd")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    // The connection is only opened and dropped, so the case passes only if open itself throws.
    const auto openFile = [](const QString& path) {
        db::Connection connection;
        connection.open(QStringLiteral("Data source =") + path + QStringLiteral(";Jet OLEDB:Database"));
    };
    const auto writeAfter = [this](const QString& pragma) {
        auto connection = connect();
        connection->execute(pragma);
        for (int i = 0; i < 100; ++i)
            connection->execute(QStringLiteral("insert into customer (note) values ('%1')").arg(QString(2000, QLatin1Char('n'))));
    };
    const struct {
        const char* what;
        std::function<void()> step;
        QString text;
        // Matched case-insensitively, so "SELECT * FROM nowhere" matches the lowercase statement
        // the step ran.
        QString logged;   // the developer log holds it
        // Of the moment (held elsewhere, refused by the disk or the share) or possibly of the file's contents.
        db::Error::Kind kind;
    } cases[] = {
        {"full disk", [&] { writeAfter(QStringLiteral("PRAGMA max_page_count = 8")); },
         QStringLiteral("磁盘已满，数据没有写入：请腾出磁盘空间后再试"),
         QStringLiteral("database or disk is full (insert into customer"), db::Error::Kind::Refused},
        {"read-only", [&] { writeAfter(QStringLiteral("PRAGMA query_only = 1")); },
         QStringLiteral("数据文件只能读不能写：请让数据文件夹和数据文件可以写入（检查权限或共享设置）"),
         QStringLiteral("attempt to write a readonly database (insert into customer"), db::Error::Kind::Refused},
        {"no database", [&] { openFile(garbage.fileName()); },
         QStringLiteral("这个文件不是本系统的数据文件，或已损坏：请换回备份的数据文件"),
         QStringLiteral("file is not a database (PRAGMA journal_mode=DELETE)"), db::Error::Kind::Other},
        {"folder gone", [&] { openFile(dir.filePath(QStringLiteral("gone/test.hvd"))); },
         QStringLiteral("无法打开数据库 ") + dir.filePath(QStringLiteral("gone/test.hvd"))
             + QStringLiteral("：无法打开数据文件：请检查数据文件夹是否存在、能否访问"),
         QStringLiteral("unable to open database file (") + dir.filePath(QStringLiteral("gone/test.hvd")), db::Error::Kind::Refused},
        {"table missing", [&] { scalar(QStringLiteral("select * from nowhere")); },
         QStringLiteral("数据文件中缺少数据表：这个数据文件不完整或不是本系统的，请换回备份的数据文件"),
         QStringLiteral("no such table: nowhere (SELECT * FROM nowhere"), db::Error::Kind::Other},
    };
    DeveloperLog developerLog;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so a match cannot come from an earlier case's entry.
        developerLog.clear();
        try {
            c.step();
            // Reached only if the step returned without throwing.
            ADD_FAILURE() << "no failure";
        } catch (const db::Error& error) {
            EXPECT_EQ(error.message(), c.text);
            EXPECT_EQ(QString::fromUtf8(error.what()), c.text);
            EXPECT_EQ(error.kind(), c.kind);
            // True exactly for the Refused cases (full disk, read-only, folder gone) and false for
            // the Other ones.
            EXPECT_EQ(error.ofTheMoment(), c.kind == db::Error::Kind::Refused);
        }
        // On a mismatch the whole log is printed.
        EXPECT_TRUE(developerLog.text().contains(c.logged, Qt::CaseInsensitive))
            << developerLog.text().toStdString();
    }
}

} // namespace
