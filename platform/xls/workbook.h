#pragma once
// Writes Excel 97-2003 (BIFF8) workbooks: an OLE2 compound file holding the
// Workbook stream, Unicode text and numbers.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace xls {

// One cell per value: a number (int, double), a date/time (written as a
// number formatted as a date), text, or nothing (a null QVariant leaves the cell empty).
using Row = std::vector<QVariant>;

struct Sheet {
    QString name;               // "data", "Sheet1"
    QStringList headers;        // first row; empty: no header row
    std::vector<Row> rows;
};

// A workbook written row by row, for a list read row by row: the same
// workbook as writeWorkbook makes of a Sheet with these rows.
class WorkbookWriter {
public:
    WorkbookWriter(const QString& sheetName, const QStringList& headers);
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    void addRow(const Row& row);
    // Replaces the file at `path` with the workbook; false with `error` set
    // as writeWorkbook sets it.
    bool write(const QString& path, QString* error = nullptr);

private:
    struct Data;
    std::unique_ptr<Data> d_;
};

// Replaces the file at `path` with a workbook of the sheet's rows. A sheet of
// the format holds at most 65,536 rows, so a longer list goes on over as many
// sheets as it needs, each with the header row, named "data", "data (2)",
// "data (3)", ...; nothing is left out. False with `error` set (the reason, in
// the operator's words) when it cannot be written.
bool writeWorkbook(const QString& path, const Sheet& sheet, QString* error = nullptr);

} // namespace xls
