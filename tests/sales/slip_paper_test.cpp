// The delivery slip on paper, in both layouts: a long order goes on over
// pages under its heading to its total, a long address prints whole within
// the paper, and the columns start alike after Chinese and Latin names.
#include "platform/print/printservice.h"
#include "sales/deliveryslip.h"
#include "tests/support/pdftext.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Long enough that, after the wide layout's label or the narrow layout's label, the address line
// must fit within kPaperRight.
const QString kAddress = QStringLiteral("广东省深圳市福田区华强北街道华强北路1002号华强电子世界三号楼二层A区218室");
// A4 less the slip's right margin, in twips.
constexpr double kPaperRight = 11906 - 720;

// dir is declared before printer, so its path exists when the RecordingPrinter is built, since
// members initialise in declaration order.
class SlipOnPaper : public ::testing::Test {
protected:
    // total and received are fixed text, not sums of the items, so the expected closing lines stay
    // the same whatever items are passed.
    static sales::SlipRecord order(const std::vector<sales::SlipItem>& items)
    {
        sales::SlipRecord slip;
        slip.orderNo = QStringLiteral("SH260105-00012");
        slip.contact = QStringLiteral("王五");
        slip.customerName = QStringLiteral("华强公司");
        slip.telephone = QStringLiteral("0755-1234");
        slip.address = QStringLiteral("北京路1号");
        slip.items = items;
        slip.total = QStringLiteral("160");
        slip.received = QStringLiteral("100");
        slip.sellerName = QStringLiteral("海维商行");
        slip.sellerTel = QStringLiteral("800-1");
        slip.sellerAddress = QStringLiteral("南京路2号");
        slip.note2 = QStringLiteral("谢谢惠顾");
        slip.printedAt = QDateTime(QDate(2026, 1, 5), QTime(9, 3, 7));
        return slip;
    }
    // The slip printed in the layout and read back from its PDF file.
    std::vector<PdfPage> printed(sales::SlipRecord slip, const QString& layout)
    {
        slip.printOption = layout;
        EXPECT_EQ(sales::PrintDeliverySlip(slip), sales::SlipResult::Printed);
        // Reads the most recent PDF, so each call checks the file it has just produced.
        return readPdf(printer.pdfFiles().last());
    }

    QTemporaryDir dir;
    print::RecordingPrinter printer{dir.path()};
};

TEST_F(SlipOnPaper, ALongOrderGoesOnOverPagesUnderItsHeadingToItsTotal)
{
    std::vector<sales::SlipItem> items;
    QStringList itemLines;
    for (int i = 1; i <= 80; ++i) {
        // Zero-padded to two digits, e.g. 7 gives "07", so the names of items 1 to 80 are all the
        // same width.
        const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        items.push_back({QStringLiteral("螺丝") + n, QStringLiteral("N") + n, QStringLiteral("1"), QStringLiteral("2")});
        itemLines << QStringLiteral("螺丝%1 N%1 1 2").arg(n);
    }
    const struct {
        QString layout, heading;
        QStringList closing;   // the last lines, from the total on
    } layouts[] = {
        {QStringLiteral("宽行打印"), QStringLiteral("产品名称 规 格 数量 单价"),
         {QStringLiteral("总 计：160 元 收款:100"), QStringLiteral("配送员： 客户电话：0755-1234"),
          QStringLiteral("配送电话:800-1 供应地址:南京路2号 用户签收:"), QStringLiteral("谢谢惠顾")}},
        {QStringLiteral("窄行打印"), QStringLiteral("产品名称 规格 数量 单价"), {QStringLiteral("总计：160 元 收款:100")}},
    };
    for (const auto& c : layouts) {
        SCOPED_TRACE(c.layout.toStdString());
        const std::vector<PdfPage> pages = printed(order(items), c.layout);
        // Eighty items must need more than one page in both layouts.
        ASSERT_GE(pages.size(), 2u);
        QStringList all;
        for (const PdfPage& page : pages) {
            const QStringList lines = page.lines();
            ASSERT_FALSE(lines.isEmpty()) << "a blank sheet";
            // The heading once on each page, at the top of every further one.
            EXPECT_EQ(lines.count(c.heading), 1) << lines.join(QLatin1Char('\n')).toStdString();
            // Skips the first page by comparing addresses. On every later page the heading must be
            // among the first two lines.
            if (&page != &pages.front())
                EXPECT_TRUE(lines.mid(0, 2).contains(c.heading)) << lines.join(QLatin1Char('\n')).toStdString();
            all += lines;
        }
        QStringList printedItems = all.filter(QStringLiteral("螺丝"));
        // Filtering keeps print order, so equality means every item printed exactly once and in
        // order across pages.
        EXPECT_EQ(printedItems, itemLines);
        EXPECT_EQ(all.mid(all.size() - c.closing.size()), c.closing);
        // The line just above the closing lines is the dash rule: 69 dashes wide, 38 narrow.
        EXPECT_EQ(all.at(all.size() - c.closing.size() - 1), QString(c.layout == QStringLiteral("宽行打印") ? 69 : 38, QLatin1Char('-')));
    }
}

TEST_F(SlipOnPaper, ALongAddressPrintsWholeWithinThePaper)
{
    // A single item keeps the slip to one page, so only the address can make it wrap.
    sales::SlipRecord slip = order({{QStringLiteral("螺丝A"), QStringLiteral("L-1"), QStringLiteral("2"), QStringLiteral("12.5")}});
    slip.address = kAddress;
    const std::pair<QString, QString> layouts[] = {
        {QStringLiteral("宽行打印"), QStringLiteral("客户地址:") + kAddress + QStringLiteral("打印时间:26-01-0509:03")},
        {QStringLiteral("窄行打印"), QStringLiteral("送货地址：") + kAddress},
    };
    for (const auto& [layout, wanted] : layouts) {
        SCOPED_TRACE(layout.toStdString());
        const std::vector<PdfPage> pages = printed(slip, layout);
        ASSERT_EQ(pages.size(), 1u);
        // Spaces are removed before matching, so the test does not depend on the spacing between
        // the printed words.
        EXPECT_TRUE(pages[0].text().remove(QLatin1Char(' ')).contains(wanted)) << pages[0].text().toStdString();
        for (const PdfWord& word : pages[0].words)
            EXPECT_LE(word.right, kPaperRight + 20) << word.text.toStdString();
    }
}

TEST_F(SlipOnPaper, ColumnsStartAlikeAfterChineseAndLatinNames)
{
    // Two names of 12 display columns each.
    const sales::SlipRecord slip = order({{QStringLiteral("螺丝刀套装工"), QStringLiteral("CN-1"), QStringLiteral("31"), QStringLiteral("1.5")},
                                          {QStringLiteral("screw-driver"), QStringLiteral("LA-1"), QStringLiteral("42"), QStringLiteral("2.5")}});
    for (const QString layout : {QStringLiteral("宽行打印"), QStringLiteral("窄行打印")}) {
        SCOPED_TRACE(layout.toStdString());
        const std::vector<PdfPage> pages = printed(slip, layout);
        ASSERT_EQ(pages.size(), 1u);
        for (const auto& [chinese, latin] : {std::pair{"CN-1", "LA-1"}, std::pair{"31", "42"}, std::pair{"1.5", "2.5"}}) {
            // Six Chinese characters fill as many display columns as twelve Latin ones, so the
            // columns after them should start at the same place.
            const PdfWord* afterChinese = pages[0].find(QString::fromLatin1(chinese));
            const PdfWord* afterLatin = pages[0].find(QString::fromLatin1(latin));
            ASSERT_TRUE(afterChinese && afterLatin) << chinese;
            // Left edges must agree within 5 twips for the number, quantity and price columns.
            EXPECT_NEAR(afterChinese->left, afterLatin->left, 5) << chinese;
        }
    }
}

} // namespace
