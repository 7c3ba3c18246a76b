#pragma once
// The line key `indexflag` that ties a quotation, sales-order or purchase-order
// header to its lines.
#include "platform/db/connection.h"

#include <QString>

namespace linekey {

// A new key: the year, month, day, hour, minute and second of now without
// leading zeros, followed by 10000 plus a random whole number below 90000;
// drawn again while a row of the header or the line table carries it.
QString newLineKey(db::Connection& connection, const QString& headerTable, const QString& lineTable);

// The lines of a sales order or a quotation (`lineTable` SalesMX or chanceMX)
// in stored order, by what a clerk changes in a line: its product, price,
// discount, quantity and total; an editor keeps them to refuse a save when a
// colleague changed a line meanwhile. The sale date and the customer each line repeats are the
// header's, and the product number, unit and model (规格型号) a row shows are
// the product's: a change of them is no change of a line. A line with none
// of these filled is none.
QString comparedLinesSelect(const QString& lineTable, const QString& lineKey);

// Within a save, after its header is written: every line of the key takes the
// sale date and the customer from the header as stored now, so a colleague's
// change of either, kept in the header, holds in the lines as well.
void copyHeaderIntoLines(db::Connection& connection, const QString& headerTable, const db::Variant& headerId,
                         const QString& lineTable, const QString& lineKey);

} // namespace linekey
