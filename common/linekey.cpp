/*
 * Builds the SQL pieces that select, join and stamp the lines of a header by its indexflag key, so
 * that a header without a key matches no line. A new key is drawn from the clock plus a random
 * part and is checked against both tables before use. ownKey and copyHeaderIntoLines run on the
 * save's connection, inside its transaction.
 */
#include "common/linekey.h"

#include "common/sqltext.h"
#include "platform/db/locale.h"

#include <QRandomGenerator>
#include <algorithm>

namespace linekey {

namespace {

// Any row of the table that carries the key counts. A key that is none never counts, because
// whereKey then matches nothing.
bool inUse(db::Connection& connection, const QString& table, const QString& key)
{
    db::Recordset rows;
    rows.open(QStringLiteral("select indexflag from ") + table + whereKey(key), connection);
    return !rows.eof();
}

} // namespace

bool isNone(const QString& lineKey)
{
    return db::trimBlanks(lineKey).isEmpty();
}

bool isNone(QByteArrayView lineKey)
{
    // Only the space character counts as blank here. An empty view holds no other character, so it
    // is none.
    return std::all_of(lineKey.begin(), lineKey.end(), [](char c) { return c == ' '; });
}

QString whereKey(const QString& lineKey)
{
    // 1=0 keeps the statement valid while no row meets it.
    if (isNone(lineKey)) return QStringLiteral(" where 1=0");
    return QStringLiteral(" where indexflag=") + sqltext::quoted(lineKey);
}

// For example, sameKey("c.indexflag", "a.indexflag") gives "c.indexflag=a.indexflag and
// trim(c.indexflag)<>''".
QString sameKey(const QString& headerColumn, const QString& lineColumn)
{
    // trim() takes off blanks alone, as isNone() does.
    return headerColumn + QLatin1Char('=') + lineColumn + QStringLiteral(" and trim(") + headerColumn
           + QStringLiteral(")<>''");
}

QString newLineKey(db::Connection& connection, const QString& headerTable, const QString& lineTable)
{
    for (;;) {
        const QDateTime now = db::locale::now();
        // The digits are not padded, so month 3 adds "3" and minute 5 adds "5". The random part
        // always has five digits, from 10000 to 99999, so the key is never none and inUse really
        // checks it.
        const QString key = QString::number(now.date().year()) + QString::number(now.date().month())
            + QString::number(now.date().day()) + QString::number(now.time().hour())
            + QString::number(now.time().minute()) + QString::number(now.time().second())
            + QString::number(10000 + QRandomGenerator::global()->bounded(90000));
        // A key that either table already uses is drawn again, with a fresh clock reading and a
        // fresh random part.
        if (!inUse(connection, headerTable, key) && !inUse(connection, lineTable, key)) return key;
    }
}

QString ownKey(db::Connection& connection, const QString& headerTable, const QString& lineTable,
               const db::Variant& headerId, const QString& storedKey)
{
    // A stored key is kept as it is, so the lines already stored stay tied to the header.
    if (!isNone(storedKey)) return storedKey;
    const QString key = newLineKey(connection, headerTable, lineTable);
    connection.execute(QStringLiteral("update ") + headerTable + QStringLiteral(" set indexflag=") + sqltext::quoted(key)
                       + QStringLiteral(" where id=") + QString::number(headerId.toLong()));
    return key;
}

QString comparedLinesSelect(const QString& lineTable, const QString& lineKey)
{
    // The empty line a save stores for an order shown without lines is no line.
    return QStringLiteral("select productname, price, zk, num, unitprice from ") + lineTable + whereKey(lineKey)
           + QStringLiteral(" and (productname <> '' or price is not null or zk is not null or num is not null"
                            " or unitprice is not null) order by id");
}

void copyHeaderIntoLines(db::Connection& connection, const QString& headerTable, const db::Variant& headerId,
                         const QString& lineTable, const QString& lineKey)
{
    // %1 is filled with each column name in turn, so every line of the key reads the same header
    // row through a subquery.
    const QString header = QStringLiteral("(select %1 from ") + headerTable + QStringLiteral(" where id=")
                           + QString::number(headerId.toLong()) + QLatin1Char(')');
    connection.execute(QStringLiteral("update ") + lineTable + QStringLiteral(" set salesdate=")
                       + header.arg(QStringLiteral("salesdate")) + QStringLiteral(", companyid=")
                       + header.arg(QStringLiteral("companyid")) + whereKey(lineKey));
}

} // namespace linekey
