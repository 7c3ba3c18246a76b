#pragma once
// The statement that writes the customer list into the export workbook.
#include <QString>

namespace mainwin {

// The sheet's columns into the sheet "data" of `workbook`, filtered (and
// ordered) by the where-part of the customer list `customerList`.
QString customerExportStatement(const QString& workbook, const QString& customerList);

} // namespace mainwin
