/*
 * Moves a window's boxes into a row's columns and lists them for the column check, both driven by
 * the same Box tables and the same per-box text callback.
 */
#include "pipeline/rowwriting.h"

#include "platform/db/variant.h"

namespace pipeline::rowwriting {

void setColumn(db::Recordset& row, const QString& column, const QString& text, Kind kind)
{
    // Only number and date columns turn a blank into null: "  " in a Date box stores null, while
    // in a Text box it is stored as "  ".
    if (kind != Kind::Text && db::trimBlanks(text).isEmpty()) row.setField(column, db::Variant::null());
    else row.setField(column, text);
}

std::vector<columnrules::Box> checked(const QString& table, std::span<const Box> boxes,
                                      const std::function<QString(const char*)>& textOf,
                                      const std::function<QString(const char*)>& captionOf)
{
    std::vector<columnrules::Box> checked;
    for (const Box& box : boxes)
        checked.push_back({table, QString::fromLatin1(box.column), captionOf(box.control), textOf(box.control)});
    return checked;
}

void write(db::Recordset& row, std::span<const Box> boxes, const std::function<QString(const char*)>& textOf)
{
    for (const Box& box : boxes)
        setColumn(row, QString::fromLatin1(box.column), textOf(box.control), box.kind);
}

} // namespace pipeline::rowwriting
