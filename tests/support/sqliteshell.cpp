#include "tests/support/sqliteshell.h"

#include <QProcess>

QString sqliteShell(const QString& file, const QString& sql)
{
    QProcess shell;
    shell.start(QStringLiteral("/usr/bin/sqlite3"), {file, sql});
    if (!shell.waitForFinished(60000)) return QStringLiteral("sqlite3 did not finish");
    if (shell.exitCode() != 0) return QString::fromUtf8(shell.readAllStandardError()).trimmed();
    return QString::fromUtf8(shell.readAllStandardOutput()).trimmed();
}

QString integrityCheck(const QString& file)
{
    return sqliteShell(file, QStringLiteral("pragma integrity_check"));
}

QString numberIndexesAgainstRows(const QString& file)
{
    const QString checks = sqliteShell(
        file, QStringLiteral("INSERT INTO KH_LXR_numbertext(KH_LXR_numbertext) VALUES('integrity-check'); "
                             "INSERT INTO company_numbertext(company_numbertext) VALUES('integrity-check'); pragma integrity_check"));
    if (checks != QStringLiteral("ok")) return checks;
    const struct {
        const char* table;
        const char* columns;
    } tables[] = {{"KH_LXR", "tel, fax, mobil, hometel"}, {"company", "company_tel, company_fax, company_mobil"}};
    for (const auto& numbers : tables) {
        const QString select = QStringLiteral("select %1, %2 from %3 order by 1");
        const QString table = QString::fromLatin1(numbers.table);
        const QString columns = QString::fromLatin1(numbers.columns);
        if (sqliteShell(file, select.arg(u"id", columns, table))
            != sqliteShell(file, select.arg(u"rowid", columns, table + QStringLiteral("_numbertext"))))
            return table + QStringLiteral("_numbertext differs from the rows");
    }
    return QStringLiteral("ok");
}
