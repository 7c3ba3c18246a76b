/*
 * Checks the texts of boxes against the columns they will be stored in. Each table is opened with
 * an empty result, only to learn its columns, and the recordset is asked whether it would take the
 * text. firstRefused opens each file and each table once, walks the boxes in order and stops at
 * the first refusal. A blank text that its column takes can still be refused by the box's Blank
 * rule. When the file cannot be read, only those Blank rules are applied. lineBoxes builds the
 * boxes of one order or quotation line for firstRefused.
 */
#include "common/columnrules.h"

#include "common/database.h"

#include <map>
#include <memory>

namespace columnrules {

namespace {

std::unique_ptr<db::Connection> open(File file)
{
    switch (file) {
    case File::Local: return database::openLocal();
    case File::LocalSms: return database::openLocalSms();
    case File::Main: break;
    }
    // Main is reached both from its own case and from any value outside the enum, so such a value
    // opens the shared file.
    return database::openMain();
}

// The refusal of a blank text in a box that needs one; empty otherwise.
QString blankRefusal(const Box& box)
{
    // Only a blank text reaches the switch. For example, a Required box captioned "第2行数量" holding
    // "  " gives "第2行数量不能为空"; a NoValue box gives nothing.
    if (!db::trimBlanks(box.text).isEmpty()) return QString();
    switch (box.blank) {
    case Box::Blank::Required: return box.caption + QStringLiteral("不能为空");
    case Box::Blank::NotNumber: return text(box.caption, {db::ColumnRefusal::Why::NotNumber});
    case Box::Blank::NoValue: break;
    }
    return QString();
}

} // namespace

QString text(const QString& caption, const db::ColumnRefusal& refusal)
{
    using Why = db::ColumnRefusal::Why;
    switch (refusal.why) {
    case Why::TooLong: return caption + QStringLiteral("太长，最多%1个字").arg(refusal.width);
    case Why::NotNumber: return caption + QStringLiteral("必须是数字");
    case Why::TooLarge: return caption + QStringLiteral("太大，最多%1").arg(refusal.largest);
    case Why::NotDate: return caption + QStringLiteral("不是一个合法的日期");
    }
    return QString();
}

QString refusal(const db::Recordset& rows, const QString& column, const QString& caption, const QString& text)
{
    const auto refused = rows.refusal(column, db::Variant(text));
    if (!refused) return QString();
    // A blank text is refused here only for length; a number or date column refusing a blank
    // stores nothing from it, so that case is left to the box's Blank rule.
    if (db::trimBlanks(text).isEmpty() && refused->why != db::ColumnRefusal::Why::TooLong) return QString();
    return columnrules::text(caption, *refused);
}

std::optional<Refused> firstRefused(const std::vector<Box>& boxes)
{
    std::optional<Refused> refused;
    if (boxes.empty()) return refused;
    const bool read = database::guarded([&] {
        std::map<File, std::unique_ptr<db::Connection>> files;
        std::map<std::pair<File, QString>, std::unique_ptr<db::Recordset>> tables;
        for (std::size_t index = 0; index < boxes.size(); ++index) {
            const Box& box = boxes[index];
            // Keyed by file and lower-cased table name, so "Company" and "company" in the same
            // file share one recordset.
            std::unique_ptr<db::Recordset>& rows = tables[{box.file, box.table.toLower()}];
            if (!rows) {
                std::unique_ptr<db::Connection>& connection = files[box.file];
                if (!connection) connection = open(box.file);
                rows = std::make_unique<db::Recordset>();
                // "where 1=0" returns no rows; the recordset serves only for the column
                // declarations that refusal() checks against.
                rows->open(QStringLiteral("select * from ") + box.table + QStringLiteral(" where 1=0"), *connection);
            }
            QString text = refusal(*rows, box.column, box.caption, box.text);
            // The column's own check comes first; the Blank rule is asked only when the column
            // takes the text.
            if (text.isEmpty()) text = blankRefusal(box);
            if (text.isEmpty()) continue;
            refused = Refused{index, text};
            // Returning ends the guarded block at the first refusal, so later boxes are not
            // checked and no further table is opened.
            return;
        }
    });
    // A box that must not be blank is refused without the file.
    for (std::size_t index = 0; !read && index < boxes.size(); ++index)
        if (QString text = blankRefusal(boxes[index]); !text.isEmpty()) return Refused{index, text};
    return refused;
}

std::vector<Box> lineBoxes(const QString& table, int row, bool filled, const QString& productCaption,
                           const QString& product, const QString& price, const std::optional<QString>& discount,
                           const QString& quantity, const QString& total)
{
    const QString prefix = QStringLiteral("第%1行").arg(row + 1);
    const Box::Blank needed = filled ? Box::Blank::Required : Box::Blank::NoValue;
    // An unfilled line gets NoValue on every box, so its blanks pass and only non-blank texts that
    // do not fit are refused.
    const Box::Blank figure = filled ? Box::Blank::NotNumber : Box::Blank::NoValue;
    auto box = [&](const char* column, const QString& caption, const QString& text, Box::Blank blank) {
        Box made{table, QString::fromLatin1(column), prefix + caption, text};
        made.blank = blank;
        return made;
    };
    std::vector<Box> boxes{box("productname", productCaption, product, needed),
                           box("price", QStringLiteral("单价"), price, figure)};
    if (discount) boxes.push_back(box("zk", QStringLiteral("折扣"), *discount, figure));
    boxes.push_back(box("num", QStringLiteral("数量"), quantity, needed));
    // An unfilled row whose total reads "Err" gets no unitprice box; a filled row always gets one,
    // so an "Err" total there goes to the column's own check.
    if (filled || total != QLatin1String("Err")) boxes.push_back(box("unitprice", QStringLiteral("小计"), total, figure));
    return boxes;
}

} // namespace columnrules
