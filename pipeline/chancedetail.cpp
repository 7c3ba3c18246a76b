/*
 * Loads an existing quotation, the `chance` row whose id is Mymode::CurrentRecordId, with its
 * chanceMX lines into the shared opportunity form, and saves edits back through saveEdit. The load
 * keeps both the header and the compared select of its lines in chance_, so a later save can be
 * refused when either changed elsewhere. Any read that fails refuses saves, but the window still
 * opens. A save replaces all the lines: it gets the line key, deletes the lines under the key read
 * at load, inserts the rows on screen and copies header fields into the new lines, all on the
 * connection saveEdit hands in.
 */
#include "pipeline/chancedetail.h"

#include "common/linekey.h"
#include "common/mymode.h"
#include "pipeline/quotationrows.h"
#include "platform/ui/windows.h"

namespace pipeline {

namespace {

// Passed to headerComplete; shown when the total is empty, "0" or not a number.
const char* const kBadTotal = "机会报价非法，不能创建机会";

// Messages for saveEdit: no right to edit, success, the refusal when the quotation was changed or
// deleted elsewhere, and the prefix of a failed save; the first entry is passed to saveEdit as it
// stands.
const EditTexts kTexts{
    "e_chan=1;",
    "您无权修改机会报价资料",
    "机会报价修改操作成功！",
    "机会报价未能保存：该机会报价已在别处被修改或删除，请关闭后重新打开再修改",
    "机会报价未能保存：",
};

} // namespace

// editor true gives the edit caption, the `command6` customer button and the 操作者 label on field4.
ChanceDetail::ChanceDetail() : ChanceWindow(QStringLiteral("ChanceDetail"), true) {}

void ChanceDetail::Form_Load()
{
    // The lines are kept with the header: a save is refused when either was
    // changed elsewhere since the load.
    const bool read =
        chance_.load(QStringLiteral("chance"), Mymode::CurrentRecordId)
        && (!chance_.holds()
            || (chance_.keepAlso(quotationlines::linesSelect(chance_.field(QStringLiteral("indexflag")).toText()))
                && showCustomerOf(chance_.field(QStringLiteral("companyid")))));
    // A failed header load, line compare or customer display leaves read false; saves are refused
    // but the boxes are still filled.
    if (!read) refuseSaves();
    fillLists();
    // Stays empty when no row is held, so the rows show blank.
    std::vector<quotationlines::Line> stored;
    if (chance_.holds()) {
        auto column = [this](const char* name) { return chance_.field(QString::fromLatin1(name)).toText(); };
        showChoice(QStringLiteral("chance_status"), column("chance_status"));
        showChoice(QStringLiteral("invoicetype"), column("invoicetype"));
        for (const char* box : {"chance_title", "Chance_No", "chance_connect"})
            setBoxText(QString::fromLatin1(box), column(box));
        showChoice(QStringLiteral("chance_percent"), column("chance_percent"));
        for (const char* box : {"salesdate", "competiter", "field1", "field2", "field3"})
            setBoxText(QString::fromLatin1(box), column(box));
        setBoxText(QStringLiteral("QtContent"), column("description"));
        setBoxText(QStringLiteral("field4"), column("chance_CZZ"));
        control<ui::CheckBox>(QStringLiteral("GK"))->setValue(column("chance_GK") == QLatin1String("1") ? 1 : 0);
        // Lines are read only after a good load; a failed line read refuses saves, so lines the
        // window never showed are not replaced.
        if (const auto lines = read ? quotationlines::read(column("indexflag")) : std::nullopt) stored = *lines;
        else refuseSaves();
    }
    quotationrows::show(*rows(), stored);
    // The stored total shows until the first change in a row.
    if (chance_.holds()) setBoxText(QStringLiteral("totalMx"), chance_.field(QStringLiteral("totalmoney")).toText());
    // The callback writes the header as an edit: isNew false leaves the fourth field, creation
    // date and owner alone, and the empty key leaves indexflag.
    chance_.shows([this](db::Recordset& row) { writeChance(row, false, QString()); });
}

void ChanceDetail::command1_Click()
{
    // Taken before the save so the delete below removes exactly the lines stored under the key
    // read at load; empty when no row is held.
    const QString storedKey = chance_.holds() ? chance_.field(QStringLiteral("indexflag")).toText() : QString();
    saveEdit(
        chance_, kTexts, [this] { return headerComplete(kBadTotal) && customerExists() && boxesFit(false); },
        [&](db::Connection& connection) {
            // The new lines go under the key ownKey returns for this row's id and the stored key.
            const QString lineKey = linekey::ownKey(connection, QStringLiteral("chance"), QStringLiteral("chanceMX"),
                                                    chance_.field(QStringLiteral("id")), storedKey);
            quotationlines::remove(connection, QStringLiteral("chanceMX"), storedKey);
            // Each line gets the KH_ID box as companyid and the salesdate box text as its sale
            // date.
            quotationlines::insert(connection, QStringLiteral("chanceMX"), lines(), boxText(QStringLiteral("KH_ID")),
                                   boxText(QStringLiteral("salesdate")), lineKey);
            linekey::copyHeaderIntoLines(connection, QStringLiteral("chance"), chance_.field(QStringLiteral("id")),
                                         QStringLiteral("chanceMX"), lineKey);
        });
}

void ChanceDetail::OpenConvertToOrder()
{
    // The conversion window is opened only after this one is unloaded.
    ui::Windows::unload(this);
    ui::Windows::open(QStringLiteral("becomeOrder"));
}

} // namespace pipeline
