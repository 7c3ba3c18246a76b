/*
 * Builds the export workbooks. toExcel runs a row-making function under database::guarded, writes
 * the rows into a newly made temporary .xls file and opens that file on the desktop. Each step
 * that fails shows an error box and returns an empty path. queryRows turns a recordset into rows,
 * converting each field through cell; columns listed in amountSums are taken as currency.
 */
#include "reports/reportexport.h"

#include "common/database.h"
#include "common/readfailure.h"
#include "platform/ui/desktop.h"
#include "platform/ui/msgbox.h"

#include <QDir>
#include <QTemporaryFile>

namespace reportexport {

namespace {

const char* const kFailedText = "导出到Excel失败,没有生成导出文件";
const char* const kFailedTitle = "导出到Excel";
const char* const kExportedText = "报表已导出到";
const char* const kNotOpenedText = ",但无法打开该文件";

// `why`: what refused the export, after the words that nothing was made.
void failed(const QString& why)
{
    const QString text = QString::fromUtf8(kFailedText) + QStringLiteral("。") + why;
    ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Error, QString::fromUtf8(kFailedTitle));
}

QVariant cell(const db::Variant& value, bool amountSum)
{
    // A null or empty value gives an empty cell, a boolean becomes -1 or 0, and any type not
    // listed is written as a double.
    if (value.isNullOrEmpty()) return QVariant();
    // An amount-sum column goes through toCurrency first, so the double written is the currency
    // value rather than the engine's raw sum.
    if (amountSum) return value.toCurrency().toDouble();
    switch (value.type()) {
    case db::Variant::Type::Text: return value.toText();
    case db::Variant::Type::Date: return value.toDate();
    case db::Variant::Type::Long: return static_cast<qint64>(value.toLong());
    case db::Variant::Type::Boolean: return value.toBool() ? -1 : 0;
    default: return value.toDouble();
    }
}

// A new, unused file name in the temporary folder; "" with `why` set when
// none can be made there.
QString newWorkbookPath(QString* why)
{
    // The XXXXXX part is replaced to make the name unique.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/halvex-report-XXXXXX.xls"));
    // The file stays on disk after the QTemporaryFile object goes away, so the returned name
    // remains reserved for the workbook.
    file.setAutoRemove(false);
    if (file.open()) return file.fileName();
    *why = QStringLiteral("无法在临时文件夹 %1 中建立文件，文件夹不存在、不能写入或磁盘已满")
               .arg(QDir::toNativeSeparators(QDir::tempPath()));
    return QString();
}

} // namespace

QVariant number(const std::optional<db::Currency>& sum)
{
    return sum ? QVariant(sum->toDouble()) : QVariant();
}

Rows queryRows(const Query& query)
{
    auto connection = database::openMain();
    db::Recordset result;
    result.open(query.sql, *connection, db::CursorType::Keyset, db::LockType::ReadOnly);
    Rows rows;
    rows.reserve(static_cast<size_t>(result.recordCount()));
    const int columns = result.fieldCount();
    for (; !result.eof(); result.moveNext()) {
        xls::Row cells;
        cells.reserve(static_cast<size_t>(columns));
        for (int column = 0; column < columns; ++column)
            cells.push_back(cell(result.field(column), query.amountSums.count(column) > 0));
        rows.push_back(std::move(cells));
    }
    return rows;
}

QString toExcel(const std::function<Rows()>& make)
{
    xls::Sheet sheet;
    sheet.name = QStringLiteral("Sheet1");
    std::optional<db::Error> refused;
    // made is false when make failed, and the reason is then left in refused for the message
    // below.
    const bool made = database::guarded([&] { sheet.rows = make(); }, refused);
    // The rows that could not be read are told, the file busy included: no
    // workbook opens, so an empty sheet never passes for a range without rows.
    if (!made) {
        failed(readfailure::text(*refused));
        return QString();
    }
    QString why;
    const QString path = newWorkbookPath(&why);
    if (path.isEmpty() || !xls::writeWorkbook(path, sheet, &why)) {
        // A file that was made but not written is removed, so no half-made workbook remains.
        if (!path.isEmpty()) QFile::remove(path);
        failed(why);
        return QString();
    }
    // Failing to open the file is not a failure: the path is still returned, and a box says where
    // the workbook is.
    if (!ui::openWithDesktop(path))
        ui::msgBox(QString::fromUtf8(kExportedText) + QDir::toNativeSeparators(path) + QString::fromUtf8(kNotOpenedText));
    return path;
}

QString toExcel(const Query& query)
{
    // The Query form only wraps queryRows as the row maker.
    return toExcel([&query] { return queryRows(query); });
}

} // namespace reportexport
