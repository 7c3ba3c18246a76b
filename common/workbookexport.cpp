#include "common/workbookexport.h"

#include "common/database.h"
#include "common/readfailure.h"
#include "platform/ui/desktop.h"
#include "platform/ui/msgbox.h"

#include <QFile>
#include <QFileInfo>

namespace workbookexport {

namespace {

const QString kFolderNotWritable = QStringLiteral("程序文件夹不能写入，请让它可以写入后再导出");

void failed(const QString& text)
{
    ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Error, QStringLiteral("导出到Excel"));
}

// What refused the export: the workbook that could not be written is said as
// a write, with its reason; anything else refused the read of the rows (a
// busy file, a query the database cannot run).
QString why(const db::Error& failure)
{
    if (failure.kind() == db::Error::Kind::FileNotWritten) return failure.message();
    return readfailure::text(failure);
}

} // namespace

Result exportAndOpen(const std::function<QString(const QString& workbook)>& statementFor)
{
    const QString workbook = ui::programPath(QStringLiteral("Export2excel.xls"));
    const QFileInfo folder(QFileInfo(workbook).absolutePath());
    if (QFile::exists(workbook) && !QFile::remove(workbook)) {
        failed(QStringLiteral("无法替换导出文件") + workbook
               + (folder.isWritable() ? QStringLiteral(",请先关闭该文件再导出") : QStringLiteral("：") + kFolderNotWritable));
        return Result::Failed;
    }
    std::optional<db::Error> failure;
    const bool written = database::guarded([&] { database::openMain()->execute(statementFor(workbook)); }, failure);
    if (!written || !QFile::exists(workbook)) {
        failed(QStringLiteral("导出到Excel失败,没有生成导出文件") + (failure ? QStringLiteral("。") + why(*failure) : QString()));
        return Result::Failed;
    }
    return ui::openWithDesktop(workbook) ? Result::Opened : Result::NotOpened;
}

} // namespace workbookexport
