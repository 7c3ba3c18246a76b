/*
 * Runs the system's sqlite3 binary as a separate process, one run per call, and returns its
 * trimmed output or error text; the two checks build on it.
 */
#include "tests/support/sqliteshell.h"

#include <QProcess>

QString sqliteShell(const QString& file, const QString& sql)
{
    QProcess shell;
    shell.start(QStringLiteral("/usr/bin/sqlite3"), {file, sql});
    // This fixed text never equals "ok", so a stalled run counts as a failed check.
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
    const QString select = QStringLiteral("select %1, %2 from %3 order by 1");
    for (const auto& [table, columns] : {std::pair{u"KH_LXR", u"tel, fax, mobil, hometel"},
                                         std::pair{u"company", u"company_tel, company_fax, company_mobil"}}) {
        const QString index = QString::fromUtf16(table) + QStringLiteral("_numbertext");
        // The table's id with its number columns is compared with the index's rowid and the same
        // columns, both ordered by the first column, so the outputs match only row for row.
        if (sqliteShell(file, select.arg(u"id", columns, table)) != sqliteShell(file, select.arg(u"rowid", columns, index)))
            return index + QStringLiteral(" differs from the rows");
    }
    return QStringLiteral("ok");
}
