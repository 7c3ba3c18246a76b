/*
 * Builds the row settings for a quotation's line rows and moves quotationlines::Line values into
 * and out of a linerows::LineRows by column name. show maps the six text fields of each line onto
 * named columns. linesOf reads the same six columns back. The column names in the two functions
 * must therefore stay identical.
 */
#include "pipeline/quotationrows.h"

namespace pipeline::quotationrows {

linerows::Variant variant(const QString& caption, double top, double height, bool namesReadOnly)
{
    linerows::Variant rows;
    rows.layout = linerows::Layout::Quotation;
    rows.unit = false;
    rows.namesReadOnly = namesReadOnly;
    rows.frameCaption = caption;
    rows.frameTop = top;
    rows.frameHeight = height;
    rows.selIndexText = QString();
    return rows;
}

void show(linerows::LineRows& rows, const std::vector<quotationlines::Line>& lines)
{
    std::vector<linerows::LineRows::LineTexts> texts;
    // Each line becomes one map from column name to text; these names must match the ones linesOf
    // reads back.
    for (const quotationlines::Line& line : lines)
        texts.push_back({{"product", line.product},
                         {"description", line.model},
                         {"Price", line.price},
                         {"num", line.quantity},
                         {"zk", line.discount},
                         {"TotalSM", line.total}});
    rows.showLines(texts);
}

std::vector<quotationlines::Line> linesOf(const linerows::LineRows& rows)
{
    std::vector<quotationlines::Line> lines;
    // Only the rows that LineRows::lines reports are read; each Line also gets filled(row) and the
    // row index, in the order of Line's fields.
    for (int row : rows.lines())
        lines.push_back({rows.text("product", row), rows.text("description", row), rows.text("Price", row),
                         rows.text("num", row), rows.text("zk", row), rows.text("TotalSM", row), rows.filled(row), row});
    return lines;
}

} // namespace pipeline::quotationrows
