/*
 * Reads and writes quotation lines in chanceMX or a table of the same columns. read opens the main
 * connection inside database::read, walks the key's lines by id and looks up each product's
 * description as its model. insert and remove take the caller's connection, so they run on the
 * same connection as the caller's header write. checkedBoxes hands each line's figures to
 * columnrules::lineBoxes under the label 产品名称.
 */
#include "pipeline/quotationlines.h"

#include "common/database.h"
#include "common/linekey.h"
#include "common/sqltext.h"
#include "pipeline/rowwriting.h"

namespace pipeline::quotationlines {

QString linesSelect(const QString& lineKey)
{
    return linekey::comparedLinesSelect(QStringLiteral("chanceMX"), lineKey);
}

std::optional<std::vector<Line>> read(const QString& lineKey)
{
    std::vector<Line> lines;
    // When the lambda fails, database::read returns false and any lines gathered so far are
    // discarded.
    const bool read = database::read([&] {
        auto connection = database::openMain();
        db::Recordset stored;
        stored.open(QStringLiteral("select * from chanceMX") + linekey::whereKey(lineKey) + QStringLiteral(" order by id"),
                    *connection);
        for (; !stored.eof(); stored.moveNext()) {
            Line line;
            line.product = stored.field(QStringLiteral("productname")).toText();
            line.price = stored.field(QStringLiteral("price")).toText();
            line.quantity = stored.field(QStringLiteral("num")).toText();
            line.discount = stored.field(QStringLiteral("zk")).toText();
            line.total = stored.field(QStringLiteral("unitprice")).toText();
            // One extra query per line: three lines cost four selects.
            db::Recordset product;
            product.open(QStringLiteral("select description from product where product=")
                             + sqltext::quoted(line.product) + QStringLiteral(" order by id"),
                         *connection);
            // With no product of that name, the model stays empty; with several, the lowest id
            // wins.
            if (!product.eof()) line.model = product.field(0).toText();
            lines.push_back(line);
        }
    });
    if (!read) return std::nullopt;
    return lines;
}

std::vector<columnrules::Box> checkedBoxes(const QString& table, const std::vector<Line>& lines)
{
    std::vector<columnrules::Box> boxes;
    for (const Line& line : lines) {
        // row and filled pass through, so a refusal names the row on screen and an empty row 0 is
        // handled as lineBoxes decides.
        for (columnrules::Box& box : columnrules::lineBoxes(table, line.row, line.filled, QStringLiteral("产品名称"),
                                                             line.product, line.price, line.discount, line.quantity,
                                                             line.total))
            boxes.push_back(std::move(box));
    }
    return boxes;
}

void insert(db::Connection& connection, const QString& table, const std::vector<Line>& lines,
            const QString& customerId, const QString& saleDate, const QString& lineKey)
{
    using rowwriting::Kind;
    db::Recordset rows;
    // The "1=0" condition opens an empty, updatable set that is used only to add rows.
    rows.open(QStringLiteral("select * from ") + table + QStringLiteral(" where 1=0"), connection,
              db::CursorType::Static, db::LockType::Optimistic);
    for (const Line& line : lines) {
        // Each line is added and updated before the next, so a failed write stops the rest at that
        // line.
        rows.addNew();
        rowwriting::setColumn(rows, QStringLiteral("productname"), line.product, Kind::Text);
        rowwriting::setColumn(rows, QStringLiteral("companyid"), customerId, Kind::Number);
        rowwriting::setColumn(rows, QStringLiteral("price"), line.price, Kind::Number);
        rowwriting::setColumn(rows, QStringLiteral("zk"), line.discount, Kind::Number);
        rowwriting::setColumn(rows, QStringLiteral("num"), line.quantity, Kind::Number);
        // "Err" leaves unitprice unset.
        if (line.total != QLatin1String("Err"))
            rowwriting::setColumn(rows, QStringLiteral("unitprice"), line.total, Kind::Number);
        rowwriting::setColumn(rows, QStringLiteral("salesdate"), saleDate, Kind::Date);
        // The key is set directly, without the kind conversion of setColumn.
        rows.setField(QStringLiteral("indexflag"), lineKey);
        rows.update();
    }
}

void remove(db::Connection& connection, const QString& table, const QString& lineKey)
{
    // Deletes every row whose key matches, whatever screen rows exist.
    connection.execute(QStringLiteral("delete from ") + table + linekey::whereKey(lineKey));
}

} // namespace pipeline::quotationlines
