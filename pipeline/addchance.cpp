/*
 * Window for entering a new opportunity quotation together with its product lines. Loading fills
 * the lists and proposes a sale date one month ahead. A save validates first, then in one
 * transaction takes a new line key, appends the header row to chance and inserts the lines into
 * chanceMX under that key. Any db::Error rolls back and reports, leaving the window open.
 */
#include "pipeline/addchance.h"

#include "common/database.h"
#include "common/linekey.h"
#include "common/savepath.h"
#include "platform/db/locale.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/windows.h"

namespace pipeline {

namespace {

const char* const kNoProducts = "机会报价没选择产品，不能创建机会";
const char* const kAdded = "机会报价录入操作成功！";
const char* const kNotSaved = "机会报价未能保存：";

} // namespace

AddChance::AddChance() : ChanceWindow(QStringLiteral("AddChance"), false) {}

void AddChance::Form_Load()
{
    fillLists();
    // Qt's month step keeps the day or takes the last day of a shorter month.
    setBoxText(QStringLiteral("salesdate"), db::locale::shortDate(db::locale::now().date().addMonths(1)));
}

void AddChance::command1_Click()
{
    // headerComplete receives the no-products message; the checks stop at the first failure.
    if (!headerComplete(kNoProducts) || !customerExists() || !boxesFit(true)) return;

    // It stays null if openMain throws, which the catch uses to decide whether there is anything
    // to roll back.
    std::unique_ptr<db::Connection> connection;
    try {
        connection = database::openMain();
        connection->beginTrans();
        // The line key ties the header row to its chanceMX lines; it is taken inside the
        // transaction with the inserts.
        const QString lineKey = linekey::newLineKey(*connection, QStringLiteral("chance"), QStringLiteral("chanceMX"));
        db::Recordset header;
        // select * is opened only so addNew can append a row through the optimistic cursor.
        header.open(QStringLiteral("select * from chance"), *connection, db::CursorType::Static,
                    db::LockType::Optimistic);
        header.addNew();
        writeChance(header, true, lineKey);
        header.update();
        // The lines take the customer id and sale date from the header boxes and the same line
        // key.
        quotationlines::insert(*connection, QStringLiteral("chanceMX"), lines(), boxText(QStringLiteral("KH_ID")),
                               boxText(QStringLiteral("salesdate")), lineKey);
        connection->commitTrans();
    } catch (const db::Error& error) {
        // The rollback runs only when a connection was opened, wrapped in database::guarded.
        if (connection) database::guarded([&] { connection->rollbackTrans(); });
        ui::msgBox(savepath::failureText(QString::fromUtf8(kNotSaved), error));
        return;
    }
    // The success message and unload come only after the commit succeeded.
    ui::msgBox(QString::fromUtf8(kAdded));
    ui::Windows::unload(this);
}

} // namespace pipeline
