/*
 * Reads the customer list into rows, binds each named detail text box to its column and builds the
 * report; showOrUnload builds it inside database::read and shows it or unloads the preview.
 */
#include "reports/custlistreport.h"

#include "common/database.h"
#include "common/mymode.h"
#include "platform/ui/windows.h"

namespace reports {

std::unique_ptr<print::Report> custListReport(print::Layout layout, const TextBoxColumns& columns,
                                              const print::Progress& progress)
{
    // The recordset is closed once its rows are read: the file is not held while they are laid out.
    print::Rows rows = print::readRows(*database::query(Mymode::CustListSql, db::LockType::ReadOnly, db::CursorType::Keyset));
    for (print::Field& field : layout.detail.fields) {
        const auto column = columns.find(field.name);
        // Non-text-box fields and text boxes without an entry keep their layout binding.
        if (field.kind != print::Field::Kind::TextBox || column == columns.end())
            continue;
        const int index = rows.columnIndex(column->second);
        // An index below zero means the result lacks the column, so dataField stays as the layout
        // set it.
        if (index >= 0)
            field.dataField = rows.columns[index];
    }
    return std::make_unique<print::Report>(std::move(layout), std::move(rows), progress);
}

void showOrUnload(print::PreviewForm* preview, const std::function<std::unique_ptr<print::Report>()>& make)
{
    std::unique_ptr<print::Report> report;
    if (!database::read([&] { report = make(); })) {
        ui::Windows::unload(preview);
        return;
    }
    preview->showReport(std::move(report));
}

} // namespace reports
