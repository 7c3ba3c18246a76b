// Workbooks written by xls::writeWorkbook, read back with an independent reader.
#include "platform/xls/workbook.h"
#include "tests/support/xlsread.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder. path() names a file inside it, book.xls by default, and
// write stops with the writer's error text when writeWorkbook returns false.
class XlsWorkbook : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("book.xls")) const { return dir.filePath(name); }
    void write(const xls::Sheet& sheet, const QString& file)
    {
        QString error;
        ASSERT_TRUE(xls::writeWorkbook(file, sheet, &error)) << error.toStdString();
    }
    QTemporaryDir dir;
};

TEST_F(XlsWorkbook, HeadersAndEveryKindOfValueSurvive)
{
    xls::Sheet sheet;
    sheet.name = QStringLiteral("data");
    sheet.headers = {QStringLiteral("客户名称"), QStringLiteral("积分"), QStringLiteral("金额"),
                     QStringLiteral("建档日期"), QStringLiteral("备注")};
    // Covers long Chinese text, an int, a double, a date, and text with quotes. The later rows add
    // an empty QVariant, zero, a negative fraction, a leap-day datetime, an empty string, digits
    // held as text, a repeating fraction and a bool.
    sheet.rows.push_back({QStringLiteral("北京华信科技有限公司"), 120, 1234.5,
                          QDate(2026, 3, 1), QStringLiteral("O'Brien \"Bob\"")});
    sheet.rows.push_back({QVariant(), 0, -0.25, QDateTime(QDate(2024, 2, 29), QTime(8, 5, 9)), QString()});
    sheet.rows.push_back({QStringLiteral("12"), QVariant(), 7.0 / 3, true, QStringLiteral("ok")});
    write(sheet, path());

    XlsRead book(path());
    // rows() counts the header row, so three data rows read back as 4.
    ASSERT_EQ(book.status(), FREEXL_OK);
    EXPECT_EQ(book.info(FREEXL_BIFF_VERSION), 8u);
    EXPECT_EQ(book.info(FREEXL_BIFF_CODEPAGE), unsigned(FREEXL_BIFF_UTF16LE));
    EXPECT_EQ(book.info(FREEXL_BIFF_SHEET_COUNT), 1u);
    EXPECT_EQ(book.sheetName(), QStringLiteral("data"));
    EXPECT_EQ(book.rows(), 4u);
    EXPECT_EQ(book.columns(), 5u);

    for (int column = 0; column < sheet.headers.size(); ++column)
        EXPECT_EQ(book.text(0, column), sheet.headers[column]);

    // Each expected cell lists every reader type it may come back as. text is the reader's text
    // form of a date or string, and number is the numeric value, 0 where the cell has none.
    struct Expected {
        unsigned row;
        unsigned short column;
        std::vector<int> types;   // accepted reader types
        QString text;
        double number;
    };
    // An empty QVariant and an empty QString both come back as NULL cells. Whole numbers may be
    // stored as either int or double records, so both types are accepted.
    const std::vector<Expected> cells = {
        {1, 0, {FREEXL_CELL_SST_TEXT}, QStringLiteral("北京华信科技有限公司"), 0},
        {1, 1, {FREEXL_CELL_INT, FREEXL_CELL_DOUBLE}, {}, 120},
        {1, 2, {FREEXL_CELL_DOUBLE}, {}, 1234.5},
        {1, 3, {FREEXL_CELL_DATE}, QStringLiteral("2026-03-01"), 0},
        {1, 4, {FREEXL_CELL_SST_TEXT}, QStringLiteral("O'Brien \"Bob\""), 0},
        {2, 0, {FREEXL_CELL_NULL}, {}, 0},
        {2, 1, {FREEXL_CELL_INT, FREEXL_CELL_DOUBLE}, {}, 0},
        {2, 2, {FREEXL_CELL_DOUBLE}, {}, -0.25},
        {2, 3, {FREEXL_CELL_DATETIME}, QStringLiteral("2024-02-29 08:05:09"), 0},
        {2, 4, {FREEXL_CELL_NULL}, {}, 0},
        {3, 0, {FREEXL_CELL_SST_TEXT}, QStringLiteral("12"), 0},   // text stays text
        {3, 1, {FREEXL_CELL_NULL}, {}, 0},
        {3, 2, {FREEXL_CELL_DOUBLE}, {}, 7.0 / 3},
        {3, 3, {FREEXL_CELL_INT}, {}, 1},   // a yes/no value as TRUE
        {3, 4, {FREEXL_CELL_SST_TEXT}, QStringLiteral("ok"), 0},
    };
    for (const Expected& expected : cells) {
        SCOPED_TRACE(testing::Message() << "row " << expected.row << " column " << expected.column);
        const XlsRead::Cell cell = book.cell(expected.row, expected.column);
        EXPECT_NE(std::find(expected.types.begin(), expected.types.end(), cell.type), expected.types.end())
            << "type " << cell.type;
        EXPECT_EQ(cell.text, expected.text);
        EXPECT_DOUBLE_EQ(cell.number, expected.number);
    }
}

TEST_F(XlsWorkbook, SerialDaysMatchTheSpreadsheetCalendar)
{
    // Dates on both sides of 1900-03-01, where the spreadsheet counts a 29 February
    // that never was, and a date too early to have a serial day at all.
    const std::vector<std::pair<QDate, QString>> dates = {
        {QDate(1900, 1, 1), QStringLiteral("1900-01-01")},
        {QDate(1900, 2, 28), QStringLiteral("1900-02-28")},
        {QDate(1900, 3, 1), QStringLiteral("1900-03-01")},
        {QDate(1999, 12, 31), QStringLiteral("1999-12-31")},
        {QDate(2038, 1, 19), QStringLiteral("2038-01-19")},
    };
    xls::Sheet sheet;
    // Each date takes its own row in column 0, in order. The too-early date goes last, at row
    // dates.size().
    for (const auto& [date, text] : dates)
        sheet.rows.push_back({date});
    sheet.rows.push_back({QDate(1899, 6, 1)});
    write(sheet, path());

    XlsRead book(path());
    ASSERT_EQ(book.status(), FREEXL_OK);
    for (unsigned row = 0; row < dates.size(); ++row) {
        EXPECT_EQ(book.cell(row, 0).type, FREEXL_CELL_DATE) << row;
        EXPECT_EQ(book.text(row, 0), dates[row].second);
    }
    const XlsRead::Cell early = book.cell(unsigned(dates.size()), 0);
    // 1899-06-01 has no serial day, so it is stored as text, with the month and day written
    // without leading zeros.
    EXPECT_EQ(early.type, FREEXL_CELL_SST_TEXT);
    EXPECT_EQ(early.text, QStringLiteral("1899-6-1"));
}

TEST_F(XlsWorkbook, LargeSheetsAndLongTextsCrossRecordAndSectorBoundaries)
{
    // The first row's long texts come first in the string table: the Chinese one
    // runs past the end of the table's first record, the Latin one past the end
    // of the second, each split in the middle of its characters. Then 4,000
    // distinct texts overflow the following records many times.
    xls::Sheet sheet;
    sheet.name = QStringLiteral("Sheet1");
    sheet.headers = {QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("数量")};
    // 4100 copies of one character plus a tail character, and 5000 x's plus "end". Each is long
    // enough to run past the end of a string-table record.
    const QString longChinese = QString(4100, QChar(0x5BA2)) + QStringLiteral("尾");
    const QString longLatin = QString(5000, QLatin1Char('x')) + QStringLiteral("end");
    sheet.rows.push_back({longChinese, longLatin, QStringLiteral("客户1999号")});
    // 2000 rows, each with a five-digit code and a customer name. The last name, 客户1999号, is the
    // same as the first row's third text.
    for (int i = 0; i < 2000; ++i)
        sheet.rows.push_back({QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0')),
                              QStringLiteral("客户%1号").arg(i), i * 1.5});
    write(sheet, path());

    XlsRead book(path());
    ASSERT_EQ(book.status(), FREEXL_OK);
    EXPECT_EQ(book.rows(), 2002u);
    // Distinct strings: 3 headers, 3 first-row texts, and 2000 codes plus 2000 names, less the one
    // name already counted, which gives 3 + 3 + 3999.
    EXPECT_EQ(book.info(FREEXL_BIFF_STRING_COUNT), 3u + 3u + 3999u);   // "客户1999号" is shared
    EXPECT_EQ(book.text(1, 0), longChinese);
    EXPECT_EQ(book.text(1, 1), longLatin);
    EXPECT_EQ(book.text(1, 2), QStringLiteral("客户1999号"));
    // Data row i is read at row i + 2, after the header and the long-text row. Its number is i *
    // 1.5, so row 517 holds 775.5.
    for (unsigned i : {0u, 1u, 517u, 1024u, 1999u}) {
        EXPECT_EQ(book.text(i + 2, 0), QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0')));
        EXPECT_EQ(book.text(i + 2, 1), QStringLiteral("客户%1号").arg(i));
        EXPECT_DOUBLE_EQ(book.cell(i + 2, 2).number, i * 1.5);
    }
}

TEST_F(XlsWorkbook, ContainerSizesFromTinyToBeyondTheHeaderFatTable)
{
    // A header-only sheet lives in the mini stream; a sheet of 65,535 rows needs
    // more FAT sectors than the file header can list.
    struct Case {
        int rows;
        int columns;
    };
    // Three sizes: header only (1 row read back), 40 rows of 2 columns, and 65,535 rows of 10
    // columns, which fills one sheet together with its header.
    for (const Case& size : {Case{0, 1}, Case{40, 2}, Case{65535, 10}}) {
        SCOPED_TRACE(size.rows);
        xls::Sheet sheet;
        sheet.headers = {QStringLiteral("名称")};
        for (int r = 0; r < size.rows; ++r) {
            xls::Row row;
            for (int c = 0; c < size.columns; ++c)
                row.push_back(r * 100 + c);
            sheet.rows.push_back(row);
        }
        write(sheet, path());

        XlsRead book(path());
        ASSERT_EQ(book.status(), FREEXL_OK);
        EXPECT_EQ(book.rows(), unsigned(size.rows + 1));
        EXPECT_EQ(book.text(0, 0), QStringLiteral("名称"));
        if (size.rows) {
            const int last = size.rows - 1;
            EXPECT_DOUBLE_EQ(book.cell(size.rows, size.columns - 1).number, last * 100 + size.columns - 1);
        }
    }
}

TEST_F(XlsWorkbook, RefusesWhatCannotBeWrittenAndSaysWhy)
{
    xls::Sheet sheet;
    sheet.rows.push_back({1});
    {
        // An empty regular file, used below as if it were a folder in a path.
        QFile file(path(QStringLiteral("plain.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QDir(dir.path()).mkdir(QStringLiteral("folder.xls"));
    // A missing folder, a folder where the file should be, a file where a folder should be.
    for (const QString& target : {path(QStringLiteral("missing/book.xls")), path(QStringLiteral("folder.xls")),
                                  path(QStringLiteral("plain.txt/book.xls"))}) {
        QString error;
        EXPECT_FALSE(xls::writeWorkbook(target, sheet, &error)) << target.toStdString();
        EXPECT_TRUE(error.contains(target)) << error.toStdString();
    }
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("folder.xls"))).isDir());

    QString error;
    xls::Sheet tooWide;
    // One row of 257 cells, and the error must mention the count 257.
    tooWide.rows.push_back(xls::Row(257, 1));
    EXPECT_FALSE(xls::writeWorkbook(path(), tooWide, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("257"))) << error.toStdString();
}

// A sheet holds 65,536 rows: a longer list goes on over as many sheets as it
// needs, each with the header, and no row is lost or written twice.
TEST_F(XlsWorkbook, RowsBeyondOneSheetGoOnOverFurtherSheetsEachHeaded)
{
    const struct {
        bool headed;
        int rows;
        std::vector<unsigned> sheetRows;   // rows of each sheet as read back, header included
    } cases[] = {{true, 65535, {65536}},
                 {true, 65536, {65536, 2}},
                 {true, 140000, {65536, 65536, 8931}},
                 {false, 65536, {65536}},
                 {false, 65537, {65536, 1}}};
    // Trace: a headed sheet holds 65,535 data rows besides its header. For 140,000 rows that is
    // 65535 + 65535 + 8930, read back as 65536, 65536 and 8931 rows. Unheaded sheets take 65,536
    // rows each, so 65,537 rows read back as 65536 and 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        xls::Sheet sheet;
        sheet.name = QStringLiteral("data");
        if (c.headed) sheet.headers = {QStringLiteral("客户名称"), QStringLiteral("序号")};
        for (int i = 0; i < c.rows; ++i) sheet.rows.push_back({QStringLiteral("客户%1").arg(i), i});
        write(sheet, path());

        XlsRead book(path());
        ASSERT_EQ(book.status(), FREEXL_OK);
        ASSERT_EQ(book.info(FREEXL_BIFF_SHEET_COUNT), c.sheetRows.size());
        int next = 0;
        for (unsigned short index = 0; index < c.sheetRows.size(); ++index) {
            // The first sheet keeps the given name. A later sheet takes its number in brackets, so
            // the third is "data (3)".
            EXPECT_EQ(book.sheetName(index), index == 0 ? QStringLiteral("data") : QStringLiteral("data (%1)").arg(index + 1));
            ASSERT_TRUE(book.selectSheet(index));
            ASSERT_EQ(book.rows(), c.sheetRows[index]);
            const unsigned first = c.headed ? 1 : 0;
            if (c.headed) EXPECT_EQ(book.text(0, 0), QStringLiteral("客户名称"));
            // The first and last customer of each sheet follow on from the sheet before.
            EXPECT_EQ(book.text(first, 0), QStringLiteral("客户%1").arg(next));
            // next counts the customers read so far. Each sheet's first data row must carry on
            // from it, and its last row must be next - 1 in both the text and the number column.
            next += int(book.rows() - first);
            EXPECT_EQ(book.text(book.rows() - 1, 0), QStringLiteral("客户%1").arg(next - 1));
            EXPECT_DOUBLE_EQ(book.cell(book.rows() - 1, 1).number, next - 1);
        }
        // Across all sheets, every row was read back exactly once.
        EXPECT_EQ(next, c.rows);
    }
}

TEST_F(XlsWorkbook, ReplacesAnExistingFileAndKeepsSheetNamesValid)
{
    {
        // The old file holds plain bytes that are not a workbook, and writing must replace it.
        QFile old(path());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("not a workbook at all");
    }
    xls::Sheet sheet;
    sheet.name = QStringLiteral("a/b:c");
    sheet.rows.push_back({QStringLiteral("新")});
    write(sheet, path());

    XlsRead book(path());
    ASSERT_EQ(book.status(), FREEXL_OK);
    // Both the slash and the colon in the sheet name come back as underscores.
    EXPECT_EQ(book.sheetName(), QStringLiteral("a_b_c"));
    EXPECT_EQ(book.text(0, 0), QStringLiteral("新"));
}

} // namespace
