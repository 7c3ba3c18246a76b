// The sheets the slips print on: whatever the number of lines, no sheet holds
// only a heading or the slip's trailing blank, and a text longer than a sheet
// goes on over sheets, between its lines, inside the printable area.
#include "tests/sales/slipsheets.h"

#include "platform/print/printservice.h"
#include "sales/deliveryslip.h"
#include "sales/quickslip.h"

#include <QPageSize>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kQuickJob = QStringLiteral("创建新客户并立即配送");

class SlipSheets : public ::testing::Test {
protected:
    // The delivery slip of `count` items in the layout, read back.
    std::vector<PdfPage> deliverySlip(const QString& layout, bool notes, int count, QStringList& items)
    {
        sales::SlipRecord slip;
        slip.orderNo = QStringLiteral("SH260105-00012");
        slip.contact = QStringLiteral("王五");
        slip.customerName = QStringLiteral("海维");
        slip.telephone = QStringLiteral("010-1234");
        slip.address = QStringLiteral("北京路1号");
        slip.total = QStringLiteral("55");
        slip.received = QStringLiteral("50");
        slip.sellerName = QStringLiteral("海维商行");
        slip.sellerTel = QStringLiteral("800-1");
        slip.sellerAddress = QStringLiteral("南京路2号");
        if (notes) {
            slip.note1 = QStringLiteral("谢谢惠顾");
            slip.note2 = QStringLiteral("货到付款");
        }
        slip.printOption = layout;
        for (int i = 1; i <= count; ++i) {
            const QString n = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            slip.items.push_back({QStringLiteral("螺丝") + n, QStringLiteral("N") + n, QStringLiteral("1"), QStringLiteral("2")});
            items << QStringLiteral("螺丝%1 N%1 1 2").arg(n);
        }
        EXPECT_EQ(sales::PrintDeliverySlip(slip), sales::SlipResult::Printed);
        return readPdf(printer.pdfFiles().last());
    }

    // The quick-order slip of `count` lines and the remark, read back.
    std::vector<PdfPage> quickSlip(int count, QStringList& items, const QString& remarks = QString())
    {
        quickorder::Order order;
        order.orderNo = QStringLiteral("SH2612080001");
        order.address = QStringLiteral("东门路1号");
        order.total = QStringLiteral("55");
        order.remarks = remarks;
        for (int i = 1; i <= count; ++i) {
            const QString n = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            order.lines.push_back({.product = QStringLiteral("饺子") + n, .price = QStringLiteral("2"),
                                   .discount = QStringLiteral("100"), .quantity = QStringLiteral("1")});
            items << QStringLiteral("饺子%1 1 2").arg(n);
        }
        const quickorder::Customer customer{7, QStringLiteral("王记"), QStringLiteral("13800000001"), QString(), QString()};
        quickslip::print(quickslip::compose(customer, order, QDateTime(QDate(2026, 12, 8), QTime(9, 5, 3))), order, kQuickJob);
        return readPdf(printer.pdfFiles().last());
    }

    QTemporaryDir dir;
    print::RecordingPrinter printer{dir.path()};
};

TEST_F(SlipSheets, NoOrderLengthLeavesASheetWithoutAnItemOrAClosingLine)
{
    const QStringList wideClosing{QStringLiteral("总 计：55 元 收款:50"), QStringLiteral("配送员： 客户电话：010-1234"),
                                  QStringLiteral("配送电话:800-1 供应地址:南京路2号 用户签收:")};
    const struct {
        const char* what;
        QString layout;        // empty: the quick-order slip
        bool notes;
        SlipShape shape;
    } kinds[] = {
        {"wide, footnotes empty as in a fresh program", QStringLiteral("宽行打印"), false,
         {QStringLiteral("产品名称 规 格 数量 单价"), wideClosing}},
        {"wide with both footnotes", QStringLiteral("宽行打印"), true,
         {QStringLiteral("产品名称 规 格 数量 单价"), wideClosing + QStringList{QStringLiteral("谢谢惠顾"), QStringLiteral("货到付款")}}},
        {"narrow", QStringLiteral("窄行打印"), false, {QStringLiteral("产品名称 规格 数量 单价"), {QStringLiteral("总计：55 元 收款:50")}}},
        {"quick order", QString(), false, {QStringLiteral("商品 数量 单价"), {QStringLiteral("总计：55 元 回款:")}}},
    };
    for (const auto& kind : kinds) {
        for (int count = 1; count <= 140; ++count) {
            QStringList items;
            const std::vector<PdfPage> pages = kind.layout.isEmpty() ? quickSlip(count, items)
                                                                     : deliverySlip(kind.layout, kind.notes, count, items);
            const QStringList faults = slipSheetFaults(pages, kind.shape, items);
            EXPECT_TRUE(faults.isEmpty()) << kind.what << ", " << count << " lines:\n" << faults.join(u'\n').toStdString();
        }
    }
}

// A remark of 5,000 characters after a short order: it starts under the
// total, is cut between its lines at each sheet's foot and reads back whole;
// no word lies outside the printable area, and no further sheet repeats the
// item heading over it.
TEST_F(SlipSheets, ARemarkLongerThanASheetGoesOnOverSheetsWhole)
{
    QString remark;
    for (int i = 0; remark.size() < 5000; ++i)
        remark += QStringLiteral("第%1句请放门口谢谢").arg(i, 4, 10, QLatin1Char('0'));
    remark.truncate(5000);
    QStringList items;
    const std::vector<PdfPage> pages = quickSlip(3, items, remark);
    ASSERT_GE(pages.size(), 3u);

    const QSizeF paper = QPageSize(QPageSize::A4).size(QPageSize::Point) * 20;   // twips
    constexpr double kMargin = 720;
    QString read;
    for (const PdfPage& page : pages) {
        const QStringList lines = page.lines();
        for (const PdfWord& word : page.words) {
            EXPECT_GE(word.left, kMargin - 20) << word.text.toStdString();
            EXPECT_GE(word.top, kMargin - 20) << word.text.toStdString();
            EXPECT_LE(word.right, paper.width() - kMargin + 20) << word.text.toStdString();
            EXPECT_LE(word.bottom, paper.height() - kMargin + 20) << word.text.toStdString();
        }
        if (&page != &pages.front())
            EXPECT_FALSE(lines.contains(QStringLiteral("商品 数量 单价")));
        const qsizetype start = lines.indexOf(QStringLiteral("总计：55 元 回款:")) + 1;
        read += lines.mid(start).join(QString()).remove(QLatin1Char(' '));
    }
    EXPECT_EQ(read, QStringLiteral("注:") + remark);
}

} // namespace
