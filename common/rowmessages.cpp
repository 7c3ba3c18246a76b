/*
 * Holds the shared prompts around deleting a row. rowChosen checks that a key was picked,
 * confirmDelete asks, rowToDelete reads the row by its numeric key, and deleteRow deletes and
 * closes it. Read and delete failures are shown with their error text.
 */
#include "common/rowmessages.h"

#include "common/database.h"
#include "common/savefailure.h"
#include "common/savepath.h"
#include "platform/ui/msgbox.h"

namespace rowmessages {

namespace {

const char* const kNotDeletedText = "记录删除失败，数据未改变";

} // namespace

bool rowChosen(const db::Variant& key, const QString& text)
{
    if (!key.isEmpty()) return true;
    ui::msgBox(text);
    return false;
}

bool confirmDelete()
{
    return ui::msgBox(QStringLiteral("真要删除当前记录吗？"), ui::Buttons::YesNo) == ui::Answer::Yes;
}

std::shared_ptr<db::Recordset> rowToDelete(const QString& selectById, const db::Variant& key, const QString& title)
{
    std::shared_ptr<db::Recordset> row;
    bool found = false;
    std::optional<db::Error> failure;
    // A non-numeric key skips the read and leaves found false, so it is reported as a missing
    // record rather than a failed read.
    if (db::isNumeric(key) && !database::guarded([&] {
            row = database::query(selectById + QString::number(key.toLong()), db::LockType::Optimistic,
                                  db::CursorType::Static);
            found = !row->eof();
        }, failure)) {
        showDeleteFailed(QString::fromUtf8(kNotDeletedText), failure, title);
        return nullptr;
    }
    if (found) return row;
    ui::msgBox(QStringLiteral("记录不存在，可能已经被删除"));
    return nullptr;
}

bool deleteRow(db::Recordset& row, const QString& title)
{
    std::optional<db::Error> failure;
    const bool deleted = database::guarded([&] { row.deleteRow(); }, failure);
    if (!deleted) showDeleteFailed(QString::fromUtf8(kNotDeletedText), failure, title);
    // The row is closed whether or not the delete succeeded.
    row.close();
    return deleted;
}

// With an error, the text is composed by savepath; without one, the plain text is shown.
void showWriteFailed(const QString& text, const std::optional<db::Error>& failure, const QString& title)
{
    ui::msgBox(failure ? savepath::failureText(text, *failure) : text, ui::Buttons::Ok, ui::Icon::Error, title);
}

void showDeleteFailed(const QString& text, const std::optional<db::Error>& failure, const QString& title)
{
    ui::msgBox(failure ? savefailure::deleteText(text, *failure) : text, ui::Buttons::Ok, ui::Icon::Error, title);
}

} // namespace rowmessages
