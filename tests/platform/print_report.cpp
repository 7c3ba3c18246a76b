// The banded report renderer: where bands land on the pages, what the PDF
// file says where, and the preview window's navigation and printing.
#include "platform/db/codepage.h"
#include "platform/print/linebreak.h"
#include "platform/print/preview.h"
#include "platform/print/report.h"
#include "platform/print/textdocument.h"
#include "platform/ui/msgbox.h"
#include "tests/support/pdftext.h"
#include "tests/support/printers.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// 8 x 10 inch paper: 11,520 x 14,400 twips. The page footer starts at
// 14,400 - 400 - 600 = 13,400; page 1 holds 11 detail bands, later pages 12.
print::Layout testLayout(int columnsAcross = 1, double detailHeight = 1000)
{
    print::Layout layout;
    layout.caption = QStringLiteral("测试报表");
    layout.reportWidth = 5000;
    layout.page.paper = QPageSize(QSizeF(8, 10), QPageSize::Inch);
    layout.page.leftMargin = 500;
    layout.page.topMargin = 400;
    layout.page.bottomMargin = 400;
    layout.page.columnsAcross = columnsAcross;
    layout.reportHeader.height = 1000;
    layout.reportHeader.fields = {print::label(QStringLiteral("Title"), QStringLiteral("客户一览"), 0, 0, 3000, 400, {14, true})};
    layout.pageHeader.height = 500;
    layout.pageHeader.fields = {print::label(QStringLiteral("Label1"), QStringLiteral("名称"), 100, 50, 1000, 300, {10, true})};
    layout.detail.height = detailHeight;
    layout.detail.fields = {print::textBox(QStringLiteral("Text1"), 100, 0, 4000, 300, {10, false}),
                            print::textBox(QStringLiteral("Text2"), 100, 400, 4000, 300, {10, false}),
                            print::line(QStringLiteral("Line1"), 0, 900, 4800, 0)};
    layout.detail.fields[0].dataField = QStringLiteral("NAME");   // column names match case-insensitively
    layout.pageFooter.height = 600;
    layout.reportFooter.height = 700;
    layout.reportFooter.fields = {print::label(QStringLiteral("End"), QStringLiteral("完"), 0, 0, 1000, 300, {10, false})};
    return layout;
}

print::Rows customerRows(int count)
{
    print::Rows rows;
    rows.columns = {QStringLiteral("name"), QStringLiteral("address")};
    for (int i = 0; i < count; ++i)
        rows.values.push_back({QStringLiteral("客户%1").arg(i), QStringLiteral("地址%1").arg(i)});
    return rows;
}

std::vector<int> detailRowsPerPage(const std::vector<print::Page>& pages, const print::Layout& layout)
{
    std::vector<int> counts;
    for (const print::Page& page : pages)
        counts.push_back(int(std::count_if(page.begin(), page.end(),
                                           [&](const print::PlacedBand& b) { return b.band == &layout.detail; })));
    return counts;
}

TEST(PrintPages, DetailBandsFlowOverPagesAndColumns)
{
    struct Case {
        const char* what;
        int rows;
        int columns;
        double detailHeight;
        std::vector<int> perPage;
        bool footerPrints = true;
    };
    const std::vector<Case> cases = {
        {"no rows still give a page", 0, 1, 1000, {0}},
        {"report footer fits under the last row", 10, 1, 1000, {10}},
        {"report footer goes to a page of its own", 11, 1, 1000, {11, 0}},
        {"later pages hold one row more", 23, 1, 1000, {11, 12, 0}},
        {"a second column before a second page", 22, 2, 1000, {22, 0}},
        {"then the next page", 23, 2, 1000, {22, 1}},
        {"a band taller than a page starts no page for its blank rest", 2, 1, 20000, {1, 1, 0}},
        {"an empty report footer starts no page", 11, 1, 1000, {11}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        print::Layout designed = testLayout(c.columns, c.detailHeight);
        if (!c.footerPrints)
            designed.reportFooter.fields.clear();
        const print::Report report(std::move(designed), customerRows(c.rows));
        const print::Layout& layout = report.layout();
        const auto& pages = report.pages();
        EXPECT_EQ(detailRowsPerPage(pages, layout), c.perPage);
        for (const print::Page& page : pages) {
            // Every page has its page header first after any report header, and its footer last.
            ASSERT_GE(page.size(), 2u);
            EXPECT_EQ(page.back().band, &layout.pageFooter);
            EXPECT_DOUBLE_EQ(page.back().top, 13400);
            const bool first = &page == &pages.front();
            EXPECT_EQ(page[first ? 1 : 0].band, &layout.pageHeader);
        }
        EXPECT_EQ(pages.front().front().band, &layout.reportHeader);
        EXPECT_EQ(pages.back()[pages.back().size() - 2].band, &layout.reportFooter);
    }
}

TEST(PrintPages, BandsLandWhereTheLayoutSays)
{
    const print::Report report(testLayout(2), customerRows(23));
    const print::Layout& layout = report.layout();
    const auto& pages = report.pages();
    ASSERT_EQ(pages.size(), 2u);
    const print::Page& first = pages[0];
    // Report header at the top margin, the page header under it, rows from 1,900.
    EXPECT_DOUBLE_EQ(first[0].top, 400);
    EXPECT_DOUBLE_EQ(first[1].top, 1400);
    EXPECT_EQ(first[2].row, 0);
    EXPECT_DOUBLE_EQ(first[2].left, 500);
    EXPECT_DOUBLE_EQ(first[2].top, 1900);
    EXPECT_DOUBLE_EQ(first[12].top, 11900);          // row 10, the last of the first column
    EXPECT_EQ(first[13].row, 11);                    // the second column starts under the headers again
    EXPECT_DOUBLE_EQ(first[13].left, 5500);
    EXPECT_DOUBLE_EQ(first[13].top, 1900);
    const print::Page& second = pages[1];
    EXPECT_DOUBLE_EQ(second[0].top, 400);            // page header only
    EXPECT_EQ(second[1].row, 22);
    EXPECT_DOUBLE_EQ(second[1].top, 900);
    EXPECT_DOUBLE_EQ(second[2].top, 1900);           // report footer under the last row
    EXPECT_EQ(second[2].band, &layout.reportFooter);
}

class PrintPdf : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("report.pdf")) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(PrintPdf, TextsPrintExactlyWhereTheirFieldsAre)
{
    print::Rows rows = customerRows(13);
    rows.values[1][0] = QStringLiteral("O'Hara \"上海\"");
    rows.values[2][0] = QString();                   // an empty value prints nothing
    const print::Report report(testLayout(), rows);
    ASSERT_EQ(report.pageCount(), 2);
    QString error;
    ASSERT_TRUE(report.writePdf(path(), &error)) << error.toStdString();

    const std::vector<PdfPage> pages = readPdf(path());
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].text(), QStringLiteral("客户一览 名称 客户0 O'Hara \"上海\" 客户3 客户4 客户5 客户6 "
                                              "客户7 客户8 客户9 客户10"));
    EXPECT_EQ(pages[1].text(), QStringLiteral("名称 客户11 客户12 完"));

    // Boxes in twips; glyph boxes start within a few twips of their field's corner.
    const auto near = [](double actual, double expected) { return std::abs(actual - expected) < 60; };
    const PdfWord* title = pages[0].find(QStringLiteral("客户一览"));
    ASSERT_TRUE(title);
    EXPECT_PRED2(near, title->left, 500);
    EXPECT_PRED2(near, title->top, 400);
    const PdfWord* row3 = pages[0].find(QStringLiteral("客户3"));
    ASSERT_TRUE(row3);
    EXPECT_PRED2(near, row3->left, 600);
    EXPECT_PRED2(near, row3->top, 1900 + 3 * 1000);
    const PdfWord* row12 = pages[1].find(QStringLiteral("客户12"));
    ASSERT_TRUE(row12);
    EXPECT_PRED2(near, row12->top, 900 + 1000);
    const PdfWord* end = pages[1].find(QStringLiteral("完"));
    ASSERT_TRUE(end);
    EXPECT_PRED2(near, end->top, 2900);
}

TEST_F(PrintPdf, AnUnwritablePathIsAnErrorNotASilentSuccess)
{
    const print::Report report(testLayout(), customerRows(1));
    QString error;
    EXPECT_FALSE(report.writePdf(path(QStringLiteral("no/such/folder/report.pdf")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("no/such/folder/report.pdf"))) << error.toStdString();
}

TEST(PrintPreview, PagesCanBeLeafedThroughAndPrintingWithoutPrinterSaysSo)
{
    ui::ScriptedMessages messages;
    print::PreviewForm preview(QStringLiteral("testPreview"));
    preview.showReport(std::make_unique<print::Report>(testLayout(), customerRows(30)));
    ASSERT_EQ(preview.report()->pageCount(), 3);
    EXPECT_EQ(preview.caption(), QStringLiteral("测试报表"));

    const auto button = [&](const char* name) { return preview.control<ui::CommandButton>(QString::fromLatin1(name)); };
    const auto pageText = [&] { return preview.findChild<QLabel*>(QStringLiteral("lblPage"))->text(); };
    EXPECT_EQ(pageText(), QStringLiteral("第 1 页，共 3 页"));
    EXPECT_FALSE(button("cmdPrevious")->isEnabled());
    button("cmdNext")->click();
    EXPECT_EQ(preview.currentPage(), 1);
    EXPECT_TRUE(button("cmdPrevious")->isEnabled());
    button("cmdLast")->click();
    EXPECT_EQ(pageText(), QStringLiteral("第 3 页，共 3 页"));
    EXPECT_FALSE(button("cmdNext")->isEnabled());
    button("cmdFirst")->click();
    EXPECT_EQ(preview.currentPage(), 0);

    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    messages.answerNext(ui::Answer::No);
    button("cmdPrint")->click();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.lastText(), QStringLiteral("没有可用的打印机，请先安装并设置默认打印机。\n是否将其保存为 PDF 文件？"));
    EXPECT_EQ(messages.shown().back().title, QStringLiteral("测试报表"));
}

// Dark pixels of a PDF page rendered by poppler inside a box given in twips.
int inkIn(const QString& pdf, const QRectF& twips)
{
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-png"),
                                             QStringLiteral("-singlefile"), pdf, pdf + QStringLiteral("-page")});
    if (!render.waitForFinished(30000) || render.exitCode() != 0) return -1;
    const QImage image(pdf + QStringLiteral("-page.png"));
    const double scale = 144.0 / 1440;   // pixels per twip
    int dark = 0;
    for (int y = int(twips.top() * scale); y < int(twips.bottom() * scale) && y < image.height(); ++y)
        for (int x = int(twips.left() * scale); x < int(twips.right() * scale) && x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++dark;
    return dark;
}

TEST_F(PrintPdf, BoldLabelsPrintBoldWhateverTheFontOffers)
{
    print::Layout layout;
    layout.reportWidth = 8000;
    layout.page.paper = QPageSize(QSizeF(8, 10), QPageSize::Inch);
    layout.page.leftMargin = 1000;
    layout.page.topMargin = 1000;
    layout.reportHeader.height = 2000;
    layout.reportHeader.fields = {
        print::label(QStringLiteral("Regular"), QStringLiteral("北京市朝阳区"), 0, 0, 6000, 500, {14.25, false}),
        print::label(QStringLiteral("Bold"), QStringLiteral("北京市朝阳区"), 0, 1000, 6000, 500, {14.25, true})};
    const print::Report report(layout, print::Rows{});
    ASSERT_TRUE(report.writePdf(path()));
    const int regular = inkIn(path(), QRectF(1000, 1000, 6000, 500));
    const int bold = inkIn(path(), QRectF(1000, 2000, 6000, 500));
    ASSERT_GT(regular, 0);
    EXPECT_GT(bold, regular * 12 / 10) << "regular " << regular << ", bold " << bold;
    // The preview shows it bold as well.
    const QImage page = report.pageImage(0, 144);
    const auto ink = [&](int top) {
        int dark = 0;
        for (int y = top; y < top + 50 && y < page.height(); ++y)
            for (int x = 100; x < 700 && x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 128) ++dark;
        return dark;
    };
    EXPECT_GT(ink(200), ink(100) * 12 / 10) << "regular " << ink(100) << ", bold " << ink(200);
    // The text still reads once.
    EXPECT_EQ(readPdf(path()).at(0).text(), QStringLiteral("北京市朝阳区 北京市朝阳区"));
}

// A text wider than its box wraps inside it, at a blank where it can: the
// band grows, what lies below moves down, a rule beside it stretches and a box
// beside it stays; a band of fixed height keeps every place and fits the text
// into its box grown down to the rule under it, smaller where it must.
TEST(PrintFill, ALongTextWrapsAndTheBandGrowsOrItShrinks)
{
    print::Band band;
    band.height = 400;
    band.fields = {print::textBox(QStringLiteral("Text1"), 0, 15, 1500, 285, {10, false}),
                   print::textBox(QStringLiteral("Text2"), 1600, 30, 1500, 285, {10, false}),
                   print::line(QStringLiteral("Line1"), 1550, 0, 0, 330),
                   print::line(QStringLiteral("Line2"), 0, 380, 3200, 0)};
    band.fields[0].dataField = QStringLiteral("name");
    band.fields[1].dataField = QStringLiteral("address");
    const QString name = QStringLiteral("Wang Wei Trading Company Limited");
    const QString address = QStringLiteral("广东省深圳市福田区华强北街道华强北路1002号华强电子世界三号楼二层A区218室");
    print::Rows rows{{QStringLiteral("name"), QStringLiteral("address")}, {{name, address}}};

    const print::FilledBand grown = print::fill(band, rows, 0);
    const print::FilledField& wrappedName = grown.fields[0];
    const print::FilledField& wrappedAddress = grown.fields[1];
    EXPECT_EQ(wrappedName.lines.join(QLatin1Char(' ')), name);
    EXPECT_EQ(wrappedAddress.lines.join(QString()), address);
    ASSERT_GT(wrappedAddress.lines.size(), wrappedName.lines.size());
    for (const print::FilledField* field : {&wrappedName, &wrappedAddress})
        for (const QString& line : field->lines)
            EXPECT_LE(QFontMetricsF(field->font).horizontalAdvance(line), 1500) << line.toStdString();
    const double growth = (wrappedAddress.lines.size() - 1) * wrappedAddress.lineSpacing;
    EXPECT_DOUBLE_EQ(grown.height, 400 + growth);
    EXPECT_DOUBLE_EQ(wrappedName.box.top(), 15);
    EXPECT_DOUBLE_EQ(grown.fields[2].box.height(), 330 + growth);
    EXPECT_DOUBLE_EQ(grown.fields[3].box.top(), 380 + growth);

    // A line breaks after its caption rather than inside what follows, and
    // between characters only where it splits no number, code or mail
    // address; such a run too wide for its box prints smaller, whole.
    const struct {
        QString text;
        QString fits;         // what the box is just wide enough for
        QStringList lines;
        bool columnar = false;
    } breaks[] = {
        {QStringLiteral("客户地址:") + address, address, {QStringLiteral("客户地址:"), address}},
        {QStringLiteral("深圳市华强北路1002号"), QStringLiteral("深圳市华强北路10"), {QStringLiteral("深圳市华强北路"), QStringLiteral("1002号")}},
        {QStringLiteral("邮箱wang.wei@example.com"), QStringLiteral("邮箱wang.wei@"), {QStringLiteral("邮箱"), QStringLiteral("wang.wei@example.com")}},
        {QStringLiteral("卡号6222021234567890123"), QStringLiteral("卡号6222021234"), {QStringLiteral("卡号"), QStringLiteral("6222021234567890123")}},
        {QStringLiteral("订单号:SH260105-00012 时间12:30"), QStringLiteral("订单号:SH260105-00012 时间12:"),
         {QStringLiteral("订单号:SH260105-00012"), QStringLiteral("时间12:30")}, true},
        {QStringLiteral("卡号6222021234567890123"), QStringLiteral("卡号6222021234"), {QStringLiteral("卡号"), QStringLiteral("6222021234567890123")}, true},
        // Digits, letters and signs typed in full width are runs as their half-width forms are.
        {QStringLiteral("电话１３８００１３８０００"), QStringLiteral("电话１３８００１３８"), {QStringLiteral("电话"), QStringLiteral("１３８００１３８０００")}},
        {QStringLiteral("会员ＶＩＰ２０２６－０００１２３"), QStringLiteral("会员ＶＩＰ２０２６－"), {QStringLiteral("会员"), QStringLiteral("ＶＩＰ２０２６－０００１２３")}, true},
        // Right to left: a line breaks at a blank where the words that fit end, as in either direction.
        {QStringLiteral("شارع الملك فهد الرياض"), QStringLiteral("شارع الملك فه"), {QStringLiteral("شارع الملك"), QStringLiteral("فهد الرياض")}},
        {QStringLiteral("רחוב הרצל 15 תל אביב"), QStringLiteral("רחוב הרצל 15 ת"), {QStringLiteral("רחוב הרצל 15"), QStringLiteral("תל אביב")}, true},
        // Punctuation parts numbers, in either width; a line starts with no
        // closing punctuation and ends with no opening one.
        {QStringLiteral("0571-88886666，13800138000"), QStringLiteral("0571-88886666，138"), {QStringLiteral("0571-88886666，"), QStringLiteral("13800138000")}},
        {QStringLiteral("0571-88886666,13800138000"), QStringLiteral("0571-88886666,138"), {QStringLiteral("0571-88886666,"), QStringLiteral("13800138000")}},
        {QStringLiteral("0571-88886666；0571-88886667（传真）"), QStringLiteral("0571-88886666；0571-888"),
         {QStringLiteral("0571-88886666；"), QStringLiteral("0571-88886667（传真）")}},
        {QStringLiteral("13800138000、13900139000"), QStringLiteral("13800138000、1390"), {QStringLiteral("13800138000、"), QStringLiteral("13900139000")}, true},
        {QStringLiteral("１３８００１３８０００，１３９００１３９０００"), QStringLiteral("１３８００１３８０００，１３９"),
         {QStringLiteral("１３８００１３８０００，"), QStringLiteral("１３９００１３９０００")}},
        {QStringLiteral("王经理，13912345678"), QStringLiteral("王经理，1391"), {QStringLiteral("王经理，"), QStringLiteral("13912345678")}},
        {QStringLiteral("张先生（13712345678）"), QStringLiteral("张先生（1371234567"), {QStringLiteral("张先生"), QStringLiteral("（13712345678）")}},
        {QStringLiteral("张先生(13712345678);李"), QStringLiteral("张先生(13712345678"), {QStringLiteral("张先生"), QStringLiteral("(13712345678);李")}, true},
        {QStringLiteral("请拨打客服电话。谢谢"), QStringLiteral("请拨打客服电话"), {QStringLiteral("请拨打客服电"), QStringLiteral("话。谢谢")}},
        {QStringLiteral("送货前请先联系《收货人》"), QStringLiteral("送货前请先联系《"), {QStringLiteral("送货前请先联系"), QStringLiteral("《收货人》")}},
        // A time and an amount in groups of three are numbers.
        {QStringLiteral("合计1,234,567.89元"), QStringLiteral("合计1,234,567.8"), {QStringLiteral("合计"), QStringLiteral("1,234,567.89元")}},
        // A time typed with the input method's colon is a time too, never a
        // caption; a caption's colon still ends the line before it.
        {QStringLiteral("上午9：30-11：30"), QStringLiteral("上午9：30"), {QStringLiteral("上午"), QStringLiteral("9：30-11：30")}},
        {QStringLiteral("上午9:30-11:30"), QStringLiteral("上午9:30"), {QStringLiteral("上午"), QStringLiteral("9:30-11:30")}, true},
        {QStringLiteral("收货时间：上午9：30-11：30"), QStringLiteral("上午9：30-11：30"),
         {QStringLiteral("收货时间："), QStringLiteral("上午9：30-11：30")}, true},
        // The yuan sign stays with its amount; a web address with its scheme.
        {QStringLiteral("已付￥500.00"), QStringLiteral("已付￥500"), {QStringLiteral("已付"), QStringLiteral("￥500.00")}},
        {QStringLiteral("网址http://www.example.com"), QStringLiteral("网址http://www.exam"),
         {QStringLiteral("网址"), QStringLiteral("http://www.example.com")}},
    };
    for (const auto& c : breaks) {
        const QFontMetricsF metrics(wrappedAddress.font);
        band.fields[1].columnar = c.columnar;
        band.fields[1].width = (c.columnar ? db::codepage::displayColumns(c.fits) * metrics.horizontalAdvance(u'0') : metrics.horizontalAdvance(c.fits)) + 10;
        rows.values[0][1] = c.text;
        const print::FilledBand filled = print::fill(band, rows, 0);
        EXPECT_EQ(filled.fields[1].lines, c.lines);
        EXPECT_GE(filled.fields[1].font.pixelSize(), 6 * print::kTwipsPerPoint) << c.text.toStdString();
        bool fitAsTheyAre = true;
        for (const QString& line : filled.fields[1].lines) {
            EXPECT_LE(print::printedWidth(line, filled.fields[1].font, filled.fields[1].column), band.fields[1].width) << line.toStdString();
            fitAsTheyAre = fitAsTheyAre && print::printedWidth(line, wrappedAddress.font, filled.fields[1].column > 0 ? metrics.horizontalAdvance(u'0') : 0) <= band.fields[1].width;
        }
        // Lines that fit at the text's own size print at it.
        if (fitAsTheyAre)
            EXPECT_EQ(filled.fields[1].font.pixelSize(), wrappedAddress.font.pixelSize()) << c.text.toStdString();
    }
    band.fields[1].width = 1500;
    band.fields[1].columnar = false;
    rows.values[0][1] = address;

    band.fixedHeight = true;
    const print::FilledBand label = print::fill(band, rows, 0);
    EXPECT_DOUBLE_EQ(label.height, 400);
    const print::FilledField& fitted = label.fields[1];
    EXPECT_EQ(fitted.lines.join(QString()), address);
    EXPECT_GT(fitted.lines.size(), 1);
    EXPECT_LE(fitted.lines.size() * fitted.lineSpacing, 380 - 30);
    for (const QString& line : fitted.lines)
        EXPECT_LE(QFontMetricsF(fitted.font).horizontalAdvance(line), 1500) << line.toStdString();
    EXPECT_DOUBLE_EQ(fitted.box.top(), 30);
    EXPECT_DOUBLE_EQ(label.fields[2].box.height(), 330);
    EXPECT_DOUBLE_EQ(label.fields[3].box.top(), 380);
}

// A text taller than a page is cut between its lines, every character once;
// the rule beside it goes with it on each page, never into the margin.
TEST_F(PrintPdf, ATextTallerThanAPageGoesOnBetweenItsLinesWithItsRule)
{
    print::Layout layout = testLayout(1, 1000);
    layout.detail.fields = {print::textBox(QStringLiteral("Text1"), 100, 0, 4000, 300, {10, false}),
                            print::line(QStringLiteral("Line1"), 4200, 0, 0, 1000)};
    layout.detail.fields[0].dataField = QStringLiteral("name");
    const QString text = QStringLiteral("第一行文字").repeated(600);
    const print::Report report(layout, print::Rows{{QStringLiteral("name")}, {{text}}});
    ASSERT_TRUE(report.writePdf(path()));
    QString read;
    for (const PdfPage& page : readPdf(path()))
        read += page.text().remove(QLatin1Char(' ')).remove(QStringLiteral("客户一览")).remove(QStringLiteral("名称")).remove(QStringLiteral("完"));
    EXPECT_EQ(read, text);
    EXPECT_GT(inkIn(path(), QRectF(4150, 12000, 100, 1000)), 0);           // the rule down to the foot of page 1
    EXPECT_EQ(inkIn(path(), QRectF(0, 13400 + 40, 11520, 1000 - 80)), 0);  // nothing below it
}

// A table whose last row ends right above a sheet's foot (long texts above
// move the foot through the rows) goes on with its closing lines alone.
TEST_F(PrintPdf, TheHeadingRepeatsOnlyAboveRows)
{
    for (int length : {1470, 1785, 2100})
        for (int rows = 1; rows <= 20; ++rows) {
            print::TextDocument document(QStringLiteral("表"));
            document.setFontSize(11);
            document.printBlock(QStringLiteral("请放门口第一句").repeated(length / 7));
            QStringList lines{QStringLiteral("名称 数量"), QStringLiteral("--------")};
            for (int row = 1; row <= rows; ++row)
                lines << QStringLiteral("第%1行").arg(row);
            document.printBlock((lines + QStringList{lines[1], QStringLiteral("总计")}).join(u'\n'), {lines.mid(0, 2), rows});
            ASSERT_TRUE(print::Report(document.layout(), {}).writePdf(path()));
            for (const PdfPage& page : readPdf(path()))
                for (qsizetype at = page.lines().indexOf(lines[0]); at >= 0; at = page.lines().indexOf(lines[0], at + 1))
                    EXPECT_TRUE(page.lines().value(at + 2).startsWith(u'第')) << length << " characters, rows: " << rows;
        }
}

const QString kArabic = QStringLiteral("شارع الملك فهد، الرياض 12345، المملكة العربية السعودية");
const QString kMixed = QStringLiteral("深圳市 Tel Aviv רחוב הרצל 15 شارع الملك فهد 12345 ＶＩＰ２０２６");

// A text stays inside its box, every character read back once: a line break
// prints as a blank, a columnar word outside the code page takes its glyphs'
// width, and a right-to-left line is as wide as its glyphs.
TEST_F(PrintPdf, ATextOfAnyCharactersStaysInsideItsBox)
{
    print::Layout label = testLayout();
    label.detail.fixedHeight = true;
    label.reportHeader.fields = label.pageHeader.fields = label.reportFooter.fields = {};
    print::TextDocument document(QStringLiteral("韩文"));
    document.printBlock(QStringLiteral("한국어주소입니다").repeated(300));
    print::TextDocument rtlDocument(QStringLiteral("阿拉伯文"));
    rtlDocument.printBlock(QStringList(40, kArabic).join(u' '));
    const struct {
        print::Layout layout;
        print::Rows rows;
        QRectF box;           // twips
        QString text;         // read back without blanks
    } cases[] = {{label, {{QStringLiteral("name")}, {{QStringLiteral("12\r\n34\n56\r").repeated(12)}}}, QRectF(600, 1900, 4000, 400),
                  QStringLiteral("123456").repeated(12)},
                 // A number too long for a line even at the smallest readable size is split, every digit in its box.
                 {label, {{QStringLiteral("name")}, {{QStringLiteral("6222021234").repeated(20)}}}, QRectF(600, 1900, 4000, 400),
                  QStringLiteral("6222021234").repeated(20)},
                 {document.layout(), {}, QRectF(720, 720, 11906 - 1440, 16838 - 1440), QStringLiteral("한국어주소입니다").repeated(300)},
                 // Right to left and mixed: wrapped, then smaller, in the box.
                 {label, {{QStringLiteral("name")}, {{kArabic}}}, QRectF(600, 1900, 4000, 400), kArabic},
                 {label, {{QStringLiteral("name")}, {{kMixed}}}, QRectF(600, 1900, 4000, 400), kMixed},
                 {rtlDocument.layout(), {}, QRectF(720, 720, 11906 - 1440, 16838 - 1440), kArabic.repeated(40)}};
    for (const auto& c : cases) {
        ASSERT_TRUE(print::Report(c.layout, c.rows).writePdf(path()));
        QString read;
        for (const PdfPage& page : readPdf(path()))
            for (const PdfWord& word : page.words) {
                EXPECT_TRUE(c.box.adjusted(-20, -20, 20, 20).contains(QRectF(word.left, word.top, word.right - word.left, word.bottom - word.top)))
                    << word.text.toStdString();
                read += word.text;
            }
        EXPECT_EQ(lettersOf(read), lettersOf(c.text)) << read.toStdString();
    }
}

// A table's row whose text wraps onto two or three lines moves whole to the
// next sheet when the sheet's foot would fall between its lines, wherever the
// text above puts that foot; only a text taller than a sheet (the remark
// under the table) is cut between its lines.
TEST(PrintPages, ATextIsCutBetweenItsLinesOnlyWhenTallerThanASheet)
{
    constexpr double kSheet = 16838 - 2 * 720;   // A4 less the plain-text document's margins
    for (int wraps : {2, 3})
        for (int rows = 1; rows <= 40; ++rows) {
            SCOPED_TRACE(std::to_string(wraps) + " lines a row, rows: " + std::to_string(rows));
            print::TextDocument document(QStringLiteral("表"));
            document.setFontSize(11);
            document.printBlock(QStringLiteral("请放门口第一句").repeated(rows * 3));
            QStringList lines{QStringLiteral("名称 数量"), QStringLiteral("--------")};
            for (int row = 1; row <= rows; ++row)
                lines << QStringLiteral("第%1行").arg(row) + QStringLiteral("不锈钢内六角圆柱头螺丝").repeated(4 * wraps - 4) + QStringLiteral(" 5 31.5");
            document.printBlock((lines + QStringList{QStringLiteral("总计"), QStringLiteral("注:放门口").repeated(600)}).join(u'\n'),
                                {lines.mid(0, 2), rows});
            const print::Report report(document.layout(), {});
            std::map<const print::FilledField*, std::set<int>> sheets;   // the sheets each text of several lines prints on
            for (int page = 0; page < report.pageCount(); ++page)
                for (const print::PlacedBand& placed : report.pages()[page])
                    for (const print::FilledField& field : placed.filled->fields)
                        for (int i = 0; i < field.lines.size() && field.lines.size() > 1; ++i)
                            if (placed.holds(field.lineTop(i)))
                                sheets[&field].insert(page);
            int mostLines = 0;
            for (const auto& [field, on] : sheets) {
                const bool tallerThanASheet = field->lines.size() * field->lineSpacing > kSheet;
                EXPECT_EQ(on.size() > 1, tallerThanASheet) << field->lines.first().toStdString();
                if (field->lines.first().startsWith(u'第'))
                    mostLines = std::max(mostLines, int(field->lines.size()));
            }
            EXPECT_EQ(mostLines, wraps);
        }
}

// A layout that prints up to the paper's edges: its columns flush with the
// right-hand one, no top or foot margin, a title wrapping across the whole
// width and a page footer on the very foot.
print::Layout edgeToEdge(double width)
{
    print::Layout layout = testLayout();
    layout.page.leftMargin = 11520 - width;
    layout.page.topMargin = layout.page.rightMargin = layout.page.bottomMargin = 0;
    layout.reportWidth = width;
    layout.reportHeader.fields = {print::label(QStringLiteral("Title"), QStringLiteral("客户一览表").repeated(12), 0, 0, width, 400, {14, true})};
    layout.pageFooter.fields = {print::label(QStringLiteral("Foot"), QStringLiteral("页脚"), 0, 300, 1000, 300, {10, false})};
    return layout;
}

// No word prints where the printer prints nothing: inside the strips it
// reports and 4 mm from every edge, the bands moved in whole; a layout wider
// than what the printer prints across prints smaller. Every row prints once.
TEST_F(PrintPdf, NoWordPrintsWhereThePrinterPrintsNothing)
{
    constexpr double kAcross = 11520 - 2 * 10 * print::kTwipsPerMillimetre - 20;   // what a printer of 10 mm strips leaves, less a hair
    std::vector<std::tuple<std::string, double, QMarginsF>> printers;
    for (const ReportingPrinter& printer : kReportingPrinters)
        printers.emplace_back(printer.what, kAcross, printer.strips);
    const QMarginsF wide = QMarginsF(10, 10, 10, 10) * print::kTwipsPerMillimetre;
    printers.emplace_back("10 mm strips, the layout as wide as they leave", kAcross, wide);
    printers.emplace_back("10 mm strips, the layout as wide as the paper", 11520, wide);
    for (const auto& [what, width, strips] : printers) {
        SCOPED_TRACE(what);
        const print::Report report(edgeToEdge(width), customerRows(30));
        ASSERT_TRUE(report.writePdf(path(), nullptr, strips));
        const std::vector<PdfPage> pages = readPdf(path());
        ASSERT_GE(pages.size(), 3u);
        EXPECT_EQ(wordsWhereNothingPrints(pages, strips), QString());
        QStringList read;
        for (const PdfPage& page : pages) {
            EXPECT_TRUE(page.find(QStringLiteral("页脚")));
            for (const PdfWord& word : page.words)
                read << word.text;
        }
        for (int row = 0; row < 30; ++row)
            EXPECT_EQ(read.count(QStringLiteral("客户%1").arg(row)), 1) << row;
    }
}

} // namespace
