// The report exports read back with an independent reader: no heading row,
// text, numbers and dates as such, an empty sheet for no rows, a new file per
// export in the temporary folder, and the failures told instead of an empty
// sheet passing for "no rows".
#include "salesfixture.h"

#include "reports/reportexport.h"
#include "reports/salesdetail.h"
#include "reports/salessummary.h"
#include "reports/stockreport.h"
#include "platform/ui/controls.h"
#include "platform/ui/windows.h"
#include "tests/support/desktopprobe.h"
#include "tests/support/mounts.h"
#include "tests/support/xlsread.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// Both of FreeXL's text cell kinds count, plain and shared-string, so a check passes whichever way
// the writer stored a string.
bool isText(int cellType)
{
    return cellType == FREEXL_CELL_TEXT || cellType == FREEXL_CELL_SST_TEXT;
}

// Points TMPDIR at a folder of the test's own, so every workbook an export writes lands where
// workbooks() can count it; TearDown puts the old value back.
class ReportExport : public SalesData {
protected:
    void SetUp() override
    {
        SalesData::SetUp();
        savedTemp_ = qgetenv("TMPDIR");
        temp_ = path(QStringLiteral("tmp"));
        // The folder must exist before TMPDIR names it, or an export would fail for a missing
        // folder instead of for what a test sets up.
        QDir().mkpath(temp_);
        qputenv("TMPDIR", temp_.toUtf8());
    }
    void TearDown() override
    {
        qputenv("TMPDIR", savedTemp_);
        SalesData::TearDown();
    }
    // Only *.xls files directly in temp_ count; a failed export must leave this empty.
    QStringList workbooks() const { return QDir(temp_).entryList({QStringLiteral("*.xls")}, QDir::Files); }

    QString temp_;
    QByteArray savedTemp_;
    // Records the files an export asked the desktop to open.
    DesktopProbe desktop;
};

TEST_F(ReportExport, DetailLinesAsTheListShowsThem)
{
    const int c = addCustomer(QStringLiteral("O'Brien 贸易"));
    addOrder(c, QStringLiteral("a"), QStringLiteral("2009-6-15 9:00:00"), QStringLiteral("7.5"));
    addOrder(c, QStringLiteral("b"), QStringLiteral("2009-6-15 11:30:00"), QStringLiteral("3"));
    addLine(c, QStringLiteral("a"), QStringLiteral("2009-6-15 9:00:00"), QStringLiteral("笔"), QStringLiteral("2.5"), QStringLiteral("3"), QStringLiteral("7.5"));
    addLine(c, QStringLiteral("b"), QStringLiteral("2009-6-15 11:30:00"), QStringLiteral("纸"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("3"));
    // Orders without a line key have no lines: a line without one belongs to none of them.
    for (const QString& none : {QString(), QStringLiteral("  ")})
        addOrder(c, none, QStringLiteral("2009-6-15 10:00:00"), QStringLiteral("1"));
    addLine(c, QString(), QStringLiteral("2009-6-15 10:00:00"), QStringLiteral("墨"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    // Both dates are 15 June 2009 and the name part carries an apostrophe, which must match
    // "O'Brien 贸易" through the query.
    const salesdetail::Filters filters{day(2009, 6, 15), day(2009, 6, 15), {}, QStringLiteral("O'Brien")};

    const QString file = reportexport::toExcel(salesdetail::exportQuery(filters));
    ASSERT_FALSE(file.isEmpty());
    // One open per export, and the file sits under temp_, so toExcel honoured TMPDIR.
    EXPECT_EQ(desktop.opened(), QStringList{file});
    EXPECT_TRUE(file.startsWith(temp_));
    XlsRead book(file);
    ASSERT_EQ(book.status(), FREEXL_OK);
    // Only the keyed orders 'a' and 'b' give sheet rows; the blank-keyed orders and the keyless
    // line add none.
    ASSERT_EQ(book.rows(), 2u);
    EXPECT_EQ(book.columns(), 7u);
    const auto list = salesdetail::listRows(filters);
    ASSERT_EQ(list.size(), 3u);
    // Sheet columns 0 to 3 take the list's columns 2, 1, 3 and 4; the list's extra third row has
    // no sheet row.
    for (unsigned row = 0; row < 2; ++row) {
        EXPECT_EQ(book.text(row, 0), list[row][2]);   // order number
        EXPECT_EQ(book.text(row, 1), list[row][1]);   // sale date and time, as text
        EXPECT_EQ(book.text(row, 2), list[row][3]);
        EXPECT_EQ(book.text(row, 3), list[row][4]);
        // Columns 4 to 6 come out as text cells even where they hold numbers.
        for (unsigned short column = 4; column < 7; ++column)
            EXPECT_TRUE(isText(book.cell(row, column).type)) << row << column;
    }
    // Only the 笔 line has price 2.5, so row 1 is the 9:00 order and rows run latest first.
    EXPECT_EQ(book.text(1, 4), QStringLiteral("2.5"));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ReportExport, NumbersDatesEmptySheetsAndNewFiles)
{
    addPurchase(QStringLiteral("纸"), QStringLiteral("供应商"), QStringLiteral("2009-6-15 8:00:00"), QStringLiteral("0.1"), QStringLiteral("2"));
    addPurchase(QStringLiteral("纸"), QStringLiteral("供应商"), QStringLiteral("2009-6-15 9:00:00"), QStringLiteral("0.2"), QStringLiteral("1"));
    const QDate today = day(2009, 6, 15);
    const QString totals = reportexport::toExcel([&] { return stockreport::exportRows(stockreport::Kind::IncomingTotals, today, today); });
    XlsRead book(totals);
    ASSERT_EQ(book.status(), FREEXL_OK);
    ASSERT_EQ(book.rows(), 1u);
    EXPECT_EQ(book.text(0, 0), QStringLiteral("纸"));
    // Exactly 0.3, not 0.1 + 0.2 in binary (0.30000000000000004): the total arrives as the sum
    // computed before export; quantities 2 + 1 give 3.
    EXPECT_EQ(book.cell(0, 1).number, 0.3);
    EXPECT_EQ(book.cell(0, 2).number, 3.0);

    const QString detail = reportexport::toExcel([&] { return stockreport::exportRows(stockreport::Kind::IncomingDetail, today, today); });
    XlsRead lines(detail);
    ASSERT_EQ(lines.status(), FREEXL_OK);
    ASSERT_EQ(lines.rows(), 2u);
    // Row 0 is the 9:00 purchase (price 0.2), so detail rows also run latest first; its time is a
    // real date cell.
    EXPECT_EQ(lines.cell(0, 1).type, FREEXL_CELL_DATETIME);
    EXPECT_EQ(lines.text(0, 1), QStringLiteral("2009-06-15 09:00:00"));
    EXPECT_EQ(lines.text(0, 3), QStringLiteral("0.2"));
    // Two exports in quick succession still get two file names.
    EXPECT_NE(totals, detail);

    const QDate later = day(2009, 6, 16);
    // No sales on the 16th: a workbook with zero rows is still written and opened, making three
    // files and three opens in all.
    const QString empty = reportexport::toExcel([&] { return salessummary::exportRows(salessummary::Kind::Day, later, later); });
    XlsRead none(empty);
    ASSERT_EQ(none.status(), FREEXL_OK);
    EXPECT_EQ(none.rows(), 0u);
    EXPECT_EQ(workbooks().size(), 3);
    EXPECT_EQ(desktop.opened().size(), 3);
    EXPECT_TRUE(messages.shown().empty());
}

// A report longer than a sheet goes out whole, the rows after the sheet's
// last going on in a second sheet.
TEST_F(ReportExport, AReportLongerThanASheetGoesOutWhole)
{
    // 65537 products, one more than the 65536 rows a BIFF sheet holds, so exactly one spills into
    // a second sheet.
    exec(QStringLiteral("insert into product (product, KCL) with recursive n(i) as (select 1 union all select i + 1 from n"
                        " where i < 65537) select 'p' || i, i from n"));
    const QDate today = day(2009, 6, 15);
    const QString stock = reportexport::toExcel([&] { return stockreport::exportRows(stockreport::Kind::Stock, today, today); });
    XlsRead book(stock);
    ASSERT_EQ(book.status(), FREEXL_OK);
    ASSERT_EQ(book.info(FREEXL_BIFF_SHEET_COUNT), 2u);
    EXPECT_EQ(book.rows(), 65536u);
    ASSERT_TRUE(book.selectSheet(1));
    ASSERT_EQ(book.rows(), 1u);
    QStringList lastRow;
    // The column holding the product name isn't fixed here, so the whole row is searched for it.
    for (unsigned short column = 0; column < book.columns(); ++column) lastRow << book.text(0, column);
    EXPECT_TRUE(lastRow.contains(QStringLiteral("p65537"))) << lastRow.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(desktop.opened().size(), 1);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ReportExport, FailuresAreToldAndOpenNothing)
{
    const QDate today = day(2009, 6, 15);

    // A null start date fails while reading, giving an empty path and one error box titled
    // 导出到Excel.
    EXPECT_TRUE(reportexport::toExcel([&] { return stockreport::exportRows(stockreport::Kind::Outgoing, QDate(), today); }).isEmpty());
    expectOnly(QStringLiteral("导出到Excel失败,没有生成导出文件。没能读出数据：日期非法"), ui::Icon::Error, QStringLiteral("导出到Excel"));

    // A temporary "folder" that is a file: no workbook can be made in it.
    QFile blocker(path(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // TMPDIR now names a plain file, so no workbook can be created under it.
    qputenv("TMPDIR", blocker.fileName().toUtf8());
    EXPECT_TRUE(reportexport::toExcel([&] { return salessummary::exportRows(salessummary::Kind::Day, today, today); }).isEmpty());
    expectOnly(QStringLiteral("导出到Excel失败,没有生成导出文件。无法在临时文件夹 ") + blocker.fileName()
                   + QStringLiteral(" 中建立文件，文件夹不存在、不能写入或磁盘已满"),
               ui::Icon::Error, QStringLiteral("导出到Excel"));
    // temp_ still names the fixture's folder: neither failure left a workbook there or opened
    // anything.
    EXPECT_TRUE(workbooks().isEmpty());
    EXPECT_TRUE(desktop.opened().isEmpty());
}

// A report's workbook that a full disk cannot take is said as a write, with
// why; nothing opens and nothing is left. (A folder that takes no file at all:
// FailuresAreToldAndOpenNothing.)
TEST_F(ReportExport, AWorkbookAFullDiskCannotTakeIsSaidAsAWriteWithWhy)
{
    SKIP_WITHOUT_MOUNTS();
    // temp_ is reassigned so workbooks() looks in the refusing folder.
    temp_ = path(QStringLiteral("full"));
    RefusingFolder refusing(temp_, Refusal::FullDisk);
    refusing.refuse();
    qputenv("TMPDIR", temp_.toUtf8());
    ui::Form* window = ui::Windows::open(QStringLiteral("repKC"));
    // Cleared after the window opens, so only the click's message is counted.
    messages.clear();
    clickWithMouse(window->control<ui::PictureButton>(QStringLiteral("Image1")));
    // The workbook's name is new each time.
    const QRegularExpression text(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(QStringLiteral("导出到Excel失败,没有生成导出文件。文件 ") + temp_)
        + QStringLiteral("/halvex-report-\\w+\\.xls")
        + QRegularExpression::escape(QStringLiteral(" 没能写完：磁盘已满，请腾出磁盘空间后再试"))));
    // Exactly one message, with the random part of the workbook's name matched by \w+ between the
    // folder and .xls.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(text.match(messages.lastText()).hasMatch()) << messages.lastText().toStdString();
    EXPECT_EQ(messages.shown()[0].icon, ui::Icon::Error);
    // The partly written workbook is removed, not left in the full folder.
    EXPECT_TRUE(workbooks().isEmpty());
    EXPECT_TRUE(desktop.opened().isEmpty());
}

} // namespace
