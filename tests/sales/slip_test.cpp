// The delivery slip: the exact lines of both layouts, the column fill by
// display width, the PDF each layout prints (over pages, long texts whole,
// columns aligned), and what other options print; the sheets of every slip,
// the quick-order slip's too, at every length.
#include "tests/sales/salesfixture.h"

#include "platform/print/printservice.h"
#include "platform/ui/filedialog.h"
#include "sales/deliveryslip.h"
#include "sales/quickslip.h"
#include "sales/salesadd.h"
#include "tests/support/pdftext.h"
#include "tests/support/printers.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

sales::SlipRecord twoItems()
{
    sales::SlipRecord slip;
    slip.orderNo = QStringLiteral("SH260105-00012");
    slip.contact = QStringLiteral("王五");
    slip.customerName = QStringLiteral("A$B公司");
    slip.telephone = QStringLiteral("010-1234");
    slip.address = QStringLiteral("北京路1号");
    slip.items = {{QStringLiteral("螺丝A"), QStringLiteral("L-1"), QStringLiteral("2"), QStringLiteral("12.5")},
                  {QStringLiteral("abcdefghijklmnopqrs"), QStringLiteral("N$"), QStringLiteral("10"), QStringLiteral("3")}};
    slip.total = QStringLiteral("55");
    slip.received = QStringLiteral("50");
    slip.sellerName = QStringLiteral("海维商行");
    slip.sellerTel = QStringLiteral("800-1");
    slip.sellerAddress = QStringLiteral("南京路2号");
    slip.note2 = QStringLiteral("谢谢惠顾");
    slip.printedAt = QDateTime(QDate(2026, 1, 5), QTime(9, 3, 7));
    return slip;
}

QString sp(int count)
{
    return QString(count, QLatin1Char(' '));
}

// The slip on paper, in both layouts: a long order goes on over pages under
// its heading to its total; on one page a long address prints whole within
// the paper, and the columns start alike after Chinese and Latin names.
class SlipOnPaper : public ::testing::Test {
protected:
    // The slip printed in the layout and read back from its PDF file.
    std::vector<PdfPage> printed(const QString& layout)
    {
        slip.printOption = layout;
        EXPECT_EQ(sales::PrintDeliverySlip(slip), sales::SlipResult::Printed);
        return readPdf(printer.pdfFiles().last());
    }

    sales::SlipRecord slip = twoItems();
    QTemporaryDir dir;
    print::RecordingPrinter printer{dir.path()};
};

TEST_F(SlipOnPaper, ALongOrderGoesOnOverPagesUnderItsHeadingToItsTotal)
{
    slip.items.clear();
    QStringList itemLines;
    for (int i = 1; i <= 80; ++i) {
        const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        slip.items.push_back({QStringLiteral("螺丝") + n, QStringLiteral("N") + n, QStringLiteral("1"), QStringLiteral("2")});
        itemLines << QStringLiteral("螺丝%1 N%1 1 2").arg(n);
    }
    const struct {
        QString layout, heading;
        int rule;
        QStringList closing;   // the last lines, from the total on
    } layouts[] = {
        {QStringLiteral("宽行打印"), QStringLiteral("产品名称 规 格 数量 单价"), 69,
         {QStringLiteral("总 计：55 元 收款:50"), QStringLiteral("配送员： 客户电话：010-1234"),
          QStringLiteral("配送电话:800-1 供应地址:南京路2号 用户签收:"), QStringLiteral("谢谢惠顾")}},
        {QStringLiteral("窄行打印"), QStringLiteral("产品名称 规格 数量 单价"), 38, {QStringLiteral("总计：55 元 收款:50")}},
    };
    for (const auto& c : layouts) {
        SCOPED_TRACE(c.layout.toStdString());
        const std::vector<PdfPage> pages = printed(c.layout);
        ASSERT_GE(pages.size(), 2u);
        QStringList all;
        for (const PdfPage& page : pages) {
            const QStringList lines = page.lines();
            ASSERT_FALSE(lines.isEmpty()) << "a blank sheet";
            // The heading once on each page, at the top of every further one.
            EXPECT_EQ(lines.count(c.heading), 1) << lines.join(QLatin1Char('\n')).toStdString();
            if (&page != &pages.front())
                EXPECT_TRUE(lines.mid(0, 2).contains(c.heading)) << lines.join(QLatin1Char('\n')).toStdString();
            all += lines;
        }
        EXPECT_EQ(all.filter(QStringLiteral("螺丝")), itemLines);
        EXPECT_EQ(all.mid(all.size() - c.closing.size()), c.closing);
        EXPECT_EQ(all.at(all.size() - c.closing.size() - 1), QString(c.rule, QLatin1Char('-')));
    }
}

TEST_F(SlipOnPaper, ALongAddressPrintsWholeAndColumnsStartAlikeAfterChineseAndLatinNames)
{
    const QString address = QStringLiteral("广东省深圳市福田区华强北街道华强北路1002号华强电子世界三号楼二层A区218室");
    // A telephone of more numbers than a line holds, parted as a Chinese input method types them.
    QStringList numbers{QStringLiteral("0571-88886666"), QStringLiteral("0571-88886667")};
    for (qint64 n = 0; n < 8; ++n)
        numbers << QString::number(13800138000 + n * 1000001);
    slip.telephone = numbers.join(u'，');
    // Two names of 12 display columns each.
    slip.items = {{QStringLiteral("螺丝刀套装工"), QStringLiteral("CN-1"), QStringLiteral("31"), QStringLiteral("1.5")},
                  {QStringLiteral("screw-driver"), QStringLiteral("LA-1"), QStringLiteral("42"), QStringLiteral("2.5")}};
    // A time of delivery in the address, typed with the input method's colon
    // and in half width, on a line that must end before the address's end.
    const QString fullWidthTime = QStringLiteral("华强北路1002号华强电子世界三号楼二层A区218室，收货时间：上午9：30-11：30，请提前一天电话联系");
    const QString halfWidthTime = QStringLiteral("华强北路1002号华强电子世界三号楼二层A区218室，收货时间:上午9:30-11:30，请提前一天电话联系");
    const struct {
        QString layout, address, wanted, whole;   // `whole`: what reads on one line
    } layouts[] = {
        {QStringLiteral("宽行打印"), address, QStringLiteral("客户地址:") + address + QStringLiteral("打印时间:26-01-0509:03"), address},
        {QStringLiteral("窄行打印"), address, QStringLiteral("送货地址：") + address, address},
        {QStringLiteral("宽行打印"), fullWidthTime, QStringLiteral("客户地址:") + fullWidthTime, QStringLiteral("9：30-11：30")},
        {QStringLiteral("宽行打印"), halfWidthTime, QStringLiteral("客户地址:") + halfWidthTime, QStringLiteral("9:30-11:30")},
        {QStringLiteral("窄行打印"), fullWidthTime, QStringLiteral("送货地址：") + fullWidthTime, QStringLiteral("9：30-11：30")},
        {QStringLiteral("窄行打印"), halfWidthTime, QStringLiteral("送货地址：") + halfWidthTime, QStringLiteral("9:30-11:30")},
    };
    for (const auto& [layout, shipTo, wanted, whole] : layouts) {
        SCOPED_TRACE((layout + shipTo).toStdString());
        slip.address = shipTo;
        const std::vector<PdfPage> pages = printed(layout);
        ASSERT_EQ(pages.size(), 1u);
        const PdfPage& page = pages[0];
        EXPECT_TRUE(page.text().remove(QLatin1Char(' ')).contains(wanted)) << page.text().toStdString();
        // The address or its time on one line, as the driver reads it, and
        // each number whole on a line, none starting with the comma after it.
        EXPECT_EQ(page.lines().filter(whole).size(), 1) << page.lines().join(u'\n').toStdString();
        for (const QString& number : numbers)
            EXPECT_EQ(page.lines().filter(number).size(), 1) << page.lines().join(u'\n').toStdString();
        EXPECT_TRUE(page.lines().filter(QRegularExpression(QStringLiteral("^，"))).isEmpty());
        // The numbers print at the size of the items' lines.
        const PdfWord* item = page.find(QStringLiteral("CN-1"));
        ASSERT_TRUE(item);
        for (const PdfWord& word : page.words)
            if (std::any_of(numbers.begin(), numbers.end(), [&](const QString& number) { return word.text.contains(number); }))
                EXPECT_NEAR(word.bottom - word.top, item->bottom - item->top, 1) << word.text.toStdString();
        for (const PdfWord& word : page.words)
            EXPECT_LE(word.right, 11906 - 720 + 20) << word.text.toStdString();   // A4 less the slip's right margin
        for (const auto& [chinese, latin] : {std::pair{"CN-1", "LA-1"}, std::pair{"31", "42"}, std::pair{"1.5", "2.5"}}) {
            const PdfWord* afterChinese = page.find(QString::fromLatin1(chinese));
            const PdfWord* afterLatin = page.find(QString::fromLatin1(latin));
            ASSERT_TRUE(afterChinese && afterLatin) << chinese;
            EXPECT_NEAR(afterChinese->left, afterLatin->left, 5) << chinese;
        }
    }
}

// The product name of the item of a slip of `count` items: a short one, or a
// long one of 18, 26, 34 or 41 characters in turn, from the item `count`
// names on, so that the sheets' feet fall at each of them in some slip. The
// longer ones wrap onto a second line: the wide slip's from 34 characters,
// the narrow and quick-order slips' at 41.
QString itemName(bool longNames, int item, int count)
{
    const QString n = QStringLiteral("%1").arg(item, 3, 10, QLatin1Char('0'));
    if (!longNames)
        return QStringLiteral("螺丝") + n;
    return (n + QStringLiteral("不锈钢内六角圆柱头螺丝M8x31加长型防松动镀锌平垫弹垫组合套装工具箱配件包")).left(18 + (item + count) % 4 * 8);
}

// Whatever the number of lines and the printer (taken in turn), every sheet
// carries an item or a closing line, the heading stands only above items, no
// word falls where the printer prints nothing, every item is there once,
// whole on one sheet with its number, quantity and price, when its line wraps
// too, and the total with every line under it ends the last sheet.
TEST_F(SlipOnPaper, NoOrderLengthLeavesASheetWithoutAnItemOrAClosingLine)
{
    const QStringList wide{QStringLiteral("总 计：55 元 收款:50"), QStringLiteral("配送员： 客户电话：010-1234"),
                           QStringLiteral("配送电话:800-1 供应地址:南京路2号 用户签收:")};
    const QStringList notes{QStringLiteral("货物当面点清，过后概不负责"), QStringLiteral("谢谢惠顾")};
    const struct {
        const char* what;
        QString layout, note, heading;   // no layout: the quick-order slip
        QStringList closing;
        bool longNames = false;
    } kinds[] = {
        {"wide, footnotes empty", QStringLiteral("宽行打印"), QString(), QStringLiteral("产品名称 规 格 数量 单价"), wide},
        {"wide, a footnote", QStringLiteral("宽行打印"), QStringLiteral("谢谢惠顾"), QStringLiteral("产品名称 规 格 数量 单价"),
         wide + QStringList{QStringLiteral("谢谢惠顾")}},
        {"wide, both footnotes", QStringLiteral("宽行打印"), notes.join(u'|'), QStringLiteral("产品名称 规 格 数量 单价"), wide + notes},
        {"wide, long names and both footnotes", QStringLiteral("宽行打印"), notes.join(u'|'), QStringLiteral("产品名称 规 格 数量 单价"),
         wide + notes, true},
        {"narrow", QStringLiteral("窄行打印"), QString(), QStringLiteral("产品名称 规格 数量 单价"), {QStringLiteral("总计：55 元 收款:50")}},
        {"quick order", QString(), QString(), QStringLiteral("商品 数量 单价"), {QStringLiteral("总计：55 元 回款:")}},
        {"wide, long names", QStringLiteral("宽行打印"), QString(), QStringLiteral("产品名称 规 格 数量 单价"), wide, true},
        {"narrow, long names", QStringLiteral("窄行打印"), QString(), QStringLiteral("产品名称 规格 数量 单价"),
         {QStringLiteral("总计：55 元 收款:50")}, true},
        {"quick order, long names", QString(), QString(), QStringLiteral("商品 数量 单价"), {QStringLiteral("总计：55 元 回款:")}, true},
    };
    for (const auto& kind : kinds) {
        slip.note1 = kind.note.section(u'|', -2, -2);
        slip.note2 = kind.note.section(u'|', -1);
        for (int count = 1; count <= 140; ++count) {
            const ReportingPrinter& reporting = kReportingPrinters[count % std::size(kReportingPrinters)];
            SCOPED_TRACE(std::string(kind.what) + ", lines: " + std::to_string(count) + ", " + reporting.what);
            printer.setUnprintable(reporting.strips);
            quickorder::Order order;
            order.total = slip.total;
            slip.items.clear();
            QStringList items, itemLines, all, whole;   // each item's text without blanks, its printed line; the items whole on a sheet
            for (int i = 1; i <= count; ++i) {
                const QString n = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
                slip.items.push_back({itemName(kind.longNames, i, count), QStringLiteral("N") + n, QStringLiteral("1"), QStringLiteral("2")});
                order.lines.push_back({.product = slip.items.back().name, .price = QStringLiteral("2"), .quantity = QStringLiteral("1")});
                items << slip.items.back().name + (kind.layout.isEmpty() ? QString() : QStringLiteral("N") + n) + QStringLiteral("12");
                itemLines << (kind.layout.isEmpty() ? QStringLiteral("螺丝%1 1 2") : QStringLiteral("螺丝%1 N%1 1 2")).arg(n);
            }
            if (kind.layout.isEmpty())
                quickslip::print(quickslip::compose({}, order, {}), order, QStringLiteral("quick"));
            const std::vector<PdfPage> pages = kind.layout.isEmpty() ? readPdf(printer.pdfFiles().last()) : printed(kind.layout);
            EXPECT_EQ(wordsWhereNothingPrints(pages, reporting.strips), QString());
            for (const PdfPage& page : pages) {
                const QStringList lines = page.lines();
                const QString text = page.unspaced();
                const qsizetype before = whole.size();
                for (const QString& item : items)
                    if (text.contains(item))
                        whole << item;
                EXPECT_TRUE(whole.size() > before || std::any_of(kind.closing.begin(), kind.closing.end(), [&](const QString& line) {
                                return lines.contains(line);
                            })) << lines.join(u'|').toStdString();
                // Under the heading's rule a whole item.
                for (qsizetype at = lines.indexOf(kind.heading); at >= 0; at = lines.indexOf(kind.heading, at + 1)) {
                    const QString below = lines.mid(at + 2).join(QString()).remove(u' ');
                    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const QString& item) { return below.startsWith(item); }))
                        << "the heading above no item: " << lines.join(u'|').toStdString();
                }
                all += lines;
            }
            EXPECT_EQ(whole.join(u'|'), items.join(u'|'));
            if (!kind.longNames)
                EXPECT_EQ(all.filter(QStringLiteral("螺丝")), itemLines);
            EXPECT_EQ(all.mid(all.size() - kind.closing.size()), kind.closing);
            // The total and every line that closes it on the last sheet.
            EXPECT_EQ(pages.back().lines().mid(pages.back().lines().size() - kind.closing.size()), kind.closing);
        }
    }
}

// A remark of 5,000 characters goes on over sheets, cut between its lines:
// it reads back whole, every word inside the printable area.
TEST_F(SlipOnPaper, ARemarkLongerThanASheetGoesOnOverSheetsWhole)
{
    quickorder::Order order;
    order.total = QStringLiteral("55");
    for (int i = 0; order.remarks.size() < 5000; ++i)
        order.remarks += QStringLiteral("第%1句请放门口").arg(i, 4, 10, QLatin1Char('0'));
    order.remarks.truncate(5000);
    quickslip::print(quickslip::compose({}, order, {}), order, QStringLiteral("quick"));
    const std::vector<PdfPage> pages = readPdf(printer.pdfFiles().last());
    ASSERT_GE(pages.size(), 2u);
    QString read;
    for (const PdfPage& page : pages) {
        for (const PdfWord& word : page.words)   // A4 less the slip's margins of 720 twips
            EXPECT_TRUE(QRectF(700, 700, 11906 - 1400, 16838 - 1400).contains(QRectF(word.left, word.top, word.right - word.left,
                                                                                         word.bottom - word.top)))
                << word.text.toStdString();
        const QStringList lines = page.lines();
        read += lines.mid(lines.indexOf(QStringLiteral("总计：55 元 回款:")) + 1).join(QString()).remove(QLatin1Char(' '));
    }
    EXPECT_EQ(read, QStringLiteral("注:") + order.remarks);
}

} // namespace

TEST(DeliverySlip, WideLayoutLineByLine)
{
    const std::vector<sales::SlipBlock> blocks = sales::wideSlip(twoItems());
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0].lines, (QStringList{QString(), sp(8) + QStringLiteral("海维商行")}));
    EXPECT_TRUE(blocks[0].bold && blocks[0].setFace);
    EXPECT_EQ(blocks[0].pointSize, 16);
    EXPECT_EQ(blocks[1].lines, (QStringList{QString(), sp(17) + QStringLiteral("  商品配送单")}));
    EXPECT_EQ(blocks[2].pointSize, 11);
    EXPECT_FALSE(blocks[2].bold);

    const QString rule(69, QLatin1Char('-'));
    const QStringList body{
        QString(),
        sp(42) + QStringLiteral("NO:SH260105-00012"),
        QStringLiteral("联系人:王五") + sp(4) + QStringLiteral("客户地址:北京路1号 打印时间:26-01-05 09:03"),
        rule,
        QStringLiteral("  产品名称         规  格             数量          单价"),
        rule,
        // Width 5 is followed by 14 spaces, width 19 by none; "$" stays "$".
        QStringLiteral("螺丝A") + sp(14) + QStringLiteral("L-1") + sp(16) + QStringLiteral("2") + sp(11) + QStringLiteral("12.5"),
        QStringLiteral("abcdefghijklmnopqrsN$") + sp(17) + QStringLiteral("10") + sp(10) + QStringLiteral("3"),
        QString(),
        QString(),
        rule,
        QStringLiteral("总  计：55 元     收款:50"),
        QStringLiteral("配送员：") + sp(11) + QStringLiteral("客户电话：010-1234"),
        QStringLiteral("配送电话:800-1  供应地址:南京路2号 用户签收:")};
    EXPECT_EQ(blocks[2].lines, body);
    EXPECT_EQ(blocks[3].lines, (QStringList{QString(), QStringLiteral("  谢谢惠顾")}));
    EXPECT_EQ(blocks[3].pointSize, 9);

    // Five items leave no empty line; no footnotes print one empty line.
    sales::SlipRecord five = twoItems();
    five.items.resize(5, five.items[0]);
    five.note2.clear();
    const std::vector<sales::SlipBlock> more = sales::wideSlip(five);
    EXPECT_EQ(more[2].lines.at(11), rule);
    EXPECT_EQ(more[3].lines, QStringList{QString()});
}

TEST(DeliverySlip, NarrowLayoutLineByLine)
{
    const std::vector<sales::SlipBlock> blocks = sales::narrowSlip(twoItems());
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_FALSE(blocks[0].setFace || blocks[0].setBold);
    const QString rule(38, QLatin1Char('-'));
    const QStringList body{QString(),
                           QStringLiteral("打印时间：2026-1-5 9:03:07"),
                           QStringLiteral("订单号：SH260105-00012"),
                           QStringLiteral("客户名称：A$B公司"),
                           QStringLiteral("客户电话：010-1234"),
                           QStringLiteral("送货地址：北京路1号"),
                           QString(),
                           QStringLiteral(" 产品名称   规格    数量  单价"),
                           rule,
                           QStringLiteral("螺丝A") + sp(8) + QStringLiteral("L-1") + sp(6) + QStringLiteral("2") + sp(5) + QStringLiteral("12.5"),
                           QStringLiteral("abcdefghijklmnopqrsN$") + sp(7) + QStringLiteral("10") + sp(4) + QStringLiteral("3"),
                           rule,
                           QStringLiteral("总计：55 元     收款:50"),
                           QString(),
                           QString()};
    EXPECT_EQ(blocks[0].lines, body);
    EXPECT_EQ(sales::SalesAdd::CheckStringLength(QStringLiteral("  ab中 ")), 4);
}

class SlipPrinting : public SalesTest {};

TEST_F(SlipPrinting, EachLayoutPrintsOnePdfAndOtherOptionsNothing)
{
    print::RecordingPrinter printer(dir.path());
    sales::SlipRecord slip = twoItems();
    for (const char* option : {"不打印", "", "宽行"}) {
        slip.printOption = QString::fromUtf8(option);
        EXPECT_EQ(sales::PrintDeliverySlip(slip), sales::SlipResult::NotWanted);
    }
    EXPECT_TRUE(printer.pdfFiles().isEmpty());

    slip.printOption = QStringLiteral("宽行打印");
    EXPECT_EQ(sales::PrintDeliverySlip(slip), sales::SlipResult::Printed);
    slip.printOption = QStringLiteral("窄行打印");
    EXPECT_EQ(sales::PrintDeliverySlip(slip), sales::SlipResult::Printed);
    ASSERT_EQ(printer.pdfFiles().size(), 2);

    const std::vector<PdfPage> wide = readPdf(printer.pdfFiles()[0]);
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0].lines().at(0), QStringLiteral("海维商行"));
    EXPECT_TRUE(wide[0].text().contains(QStringLiteral("NO:SH260105-00012")));
    EXPECT_TRUE(wide[0].text().contains(QStringLiteral("谢谢惠顾")));
    const PdfWord* number = wide[0].find(QStringLiteral("L-1"));
    const PdfWord* name = wide[0].find(QStringLiteral("螺丝A"));
    ASSERT_TRUE(number && name);
    // Fixed pitch: the number starts 19 columns after the name.
    EXPECT_NEAR((number->left - name->left) / 19, (wide[0].find(QStringLiteral("2"))->left - number->left) / 19, 5);
    EXPECT_TRUE(printer.printed()[0].reportHeader.fields.at(0).font.bold);
    EXPECT_EQ(printer.printed()[0].reportHeader.fields.at(0).font.face, QStringLiteral("WenQuanYi Micro Hei Mono"));

    const std::vector<PdfPage> narrow = readPdf(printer.pdfFiles()[1]);
    ASSERT_EQ(narrow.size(), 1u);
    EXPECT_TRUE(narrow[0].text().contains(QStringLiteral("送货地址：北京路1号")));
    EXPECT_FALSE(narrow[0].text().contains(QStringLiteral("海维商行")));

    printer.setNoPrinter(true);
    messages.answerNext(ui::Answer::No);
    EXPECT_EQ(sales::PrintDeliverySlip(slip), sales::SlipResult::NoPrinter);
    expectOnly(QStringLiteral("没有可用的打印机，请先安装并设置默认打印机。\n是否将其保存为 PDF 文件？"), ui::Icon::Question);
}

// Without a printer either layout can still be had: the offer, the file the
// operator names, and the slip in it; a cancelled name or a file that cannot
// be written leaves no file and says so.
TEST_F(SlipPrinting, WithoutAPrinterEitherLayoutIsKeptAsAPdfFile)
{
    print::RecordingPrinter printer(dir.path());
    printer.setNoPrinter(true);
    const QString offer = QStringLiteral("没有可用的打印机，请先安装并设置默认打印机。\n是否将其保存为 PDF 文件？");
    QString chosen;
    ui::setSaveFileChooser([&](const ui::SaveFileRequest&) { return chosen; });
    sales::SlipRecord slip = twoItems();

    const std::pair<const char*, const char*> layouts[] = {{"宽行打印", "海维商行"}, {"窄行打印", "送货地址：北京路1号"}};
    for (const auto& [option, shown] : layouts) {
        SCOPED_TRACE(option);
        slip.printOption = QString::fromUtf8(option);
        chosen = dir.filePath(slip.printOption + QStringLiteral(".pdf"));
        messages.answerNext(ui::Answer::Yes);
        EXPECT_EQ(sales::PrintDeliverySlip(slip), sales::SlipResult::SavedAsPdf);
        ASSERT_EQ(messages.shown().size(), 2u);
        EXPECT_EQ(messages.shown()[0].text, offer);
        EXPECT_EQ(messages.shown()[0].buttons, ui::Buttons::YesNo);
        EXPECT_EQ(messages.shown()[0].icon, ui::Icon::Question);
        EXPECT_EQ(messages.shown()[1].text, QStringLiteral("已保存为 PDF 文件：") + QDir::toNativeSeparators(chosen));
        EXPECT_EQ(messages.shown()[1].icon, ui::Icon::Information);
        messages.clear();
        const std::vector<PdfPage> pages = readPdf(chosen);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_TRUE(pages[0].text().contains(QStringLiteral("SH260105-00012")));
        EXPECT_TRUE(pages[0].text().contains(QString::fromUtf8(shown)));
    }
    EXPECT_TRUE(printer.pdfFiles().isEmpty());   // nothing reached a printer

    // The operator cancels the file name: nothing written, nothing more said.
    chosen.clear();
    messages.answerNext(ui::Answer::Yes);
    EXPECT_EQ(sales::PrintDeliverySlip(slip), sales::SlipResult::NoPrinter);
    expectOnly(offer, ui::Icon::Question);

    // A folder that does not exist: the reason, no file.
    chosen = dir.filePath(QStringLiteral("missing/slip.pdf"));
    messages.answerNext(ui::Answer::Yes);
    EXPECT_EQ(sales::PrintDeliverySlip(slip), sales::SlipResult::NoPrinter);
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].text, QStringLiteral("无法写入文件 ") + chosen);
    EXPECT_EQ(messages.shown()[1].icon, ui::Icon::Warning);
    EXPECT_FALSE(QFile::exists(chosen));
    ui::setSaveFileChooser({});
}
