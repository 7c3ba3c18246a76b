#pragma once
// The line key `indexflag` that ties a quotation, sales-order or purchase-order
// header to its lines.
//
// A header whose key is empty, missing (Null) or blanks alone has no lines:
// another tool or an older file left it so, and such a key must never pick
// the lines of another header that has none either. Every statement that
// reads, writes or deletes lines by key builds its condition here.
#include "platform/db/connection.h"

#include <QByteArrayView>
#include <QString>

namespace linekey {

// Whether the key ties its header to no lines: empty, Null (read as empty
// text) or blanks alone. The second form takes the key as a row walk reads it.
bool isNone(const QString& lineKey);
bool isNone(QByteArrayView lineKey);

// " where indexflag='<key>'": the lines of the key; for no key a condition
// that no row meets.
QString whereKey(const QString& lineKey);

// For a statement joining headers and lines: the condition that the two
// key columns (as "c.indexflag", "a.indexflag") hold the same key, which a
// header without a key never does.
QString sameKey(const QString& headerColumn, const QString& lineColumn);

// A new key: the year, month, day, hour, minute and second of now without
// leading zeros, followed by 10000 plus a random whole number below 90000;
// drawn again while a row of the header or the line table carries it.
QString newLineKey(db::Connection& connection, const QString& headerTable, const QString& lineTable);

// Within the save of a stored header: its key, or when it has none a new
// key, written into the header now (in the save's transaction), for the
// lines the save writes to be its own.
QString ownKey(db::Connection& connection, const QString& headerTable, const QString& lineTable,
               const db::Variant& headerId, const QString& storedKey);

// The lines of a sales order or a quotation (`lineTable` SalesMX or chanceMX)
// in stored order, by what a clerk changes in a line: its product, price,
// discount, quantity and total; an editor keeps them to refuse a save when a
// colleague changed a line meanwhile. The sale date and the customer each line repeats are the
// header's, and the product number, unit and model (规格型号) a row shows are
// the product's: a change of them is no change of a line. A line with none
// of these filled is none. No key has no lines.
QString comparedLinesSelect(const QString& lineTable, const QString& lineKey);

// Within a save, after its header is written: every line of the key takes the
// sale date and the customer from the header as stored now, so a colleague's
// change of either, kept in the header, holds in the lines as well.
void copyHeaderIntoLines(db::Connection& connection, const QString& headerTable, const db::Variant& headerId,
                         const QString& lineTable, const QString& lineKey);

} // namespace linekey
