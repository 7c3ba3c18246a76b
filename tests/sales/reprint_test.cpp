// The order editor's slip reprint: the layout of the stored print option, the
// window's boxes as they stand, the reprint's quantity heading, the walk of
// the lines, and nothing written.
#include "tests/sales/salesfixture.h"
#include "tests/support/pdftext.h"
#include "tests/support/printers.h"

#include "common/mymode.h"
#include "common/sqltext.h"
#include "platform/print/printservice.h"
#include "platform/ui/windows.h"
#include "sales/salesdetail.h"

namespace {

class Reprint : public SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        // The shop details feed the wide slip. KH_name is its header line and des1 its closing
        // line, while des2 is left empty.
        exec(QStringLiteral("update DriveInfo set KH_name='海维商行',KH_tel='800-1',KH_add='南京路2号',des1='谢谢惠顾',des2=''"));
    }
    // A stored order of the customer with lines of (name, quantity), price 3.
    sales::SalesDetail* openOrder(int customerId, const std::vector<std::pair<QString, QString>>& lines)
    {
        // Every order made here shares orderno SH1-00001 and key k1, with a stored total of 30 and
        // 20 received.
        exec(QStringLiteral("insert into sales (companyid,orderno,totlemoney,receivemoney,indexflag) values (%1,'SH1-00001',30,20,'k1')")
                 .arg(customerId));
        for (const auto& [name, quantity] : lines) {
            // A product is added only when its name is missing, so a name used twice is not
            // created twice. Its spec "P-" + name is what the slips print in the spec column.
            if (!count(QStringLiteral("select count(*) from product where product=%1").arg(sqltext::quoted(name))))
                addProduct(name, QStringLiteral("P-") + name);
            // Each line has price 3 and discount 100, so unitprice (the line amount) is 3 whatever
            // the quantity.
            exec(QStringLiteral("insert into SalesMX (productname,companyid,price,zk,num,unitprice,indexflag) values (%1,%2,3,100,%3,3,'k1')")
                     .arg(sqltext::quoted(name)).arg(customerId).arg(quantity));
        }
        // The editor loads the order named by CurrentRecordId. max(id) is the row just inserted.
        Mymode::CurrentRecordId = scalar(QStringLiteral("select max(id) from sales")).toInt();
        // The cast yields null if the window is not a SalesDetail, which is why every test asserts
        // it is not null.
        return dynamic_cast<sales::SalesDetail*>(ui::Windows::open(QStringLiteral("SalesDetail")));
    }
    void storeOption(const QString& option)
    {
        // There is no where clause, so the option is set on every JSQ row.
        exec(QStringLiteral("update JSQ set PrintOpt=%1").arg(sqltext::quoted(option)));
    }
    // The printed lines of a job, blank lines included.
    static QStringList printedLines(const print::Layout& layout)
    {
        // Rebuilds the slip as text lines. For each header field in stored order, the gap since
        // the last field's bottom, divided by the field's height and rounded, gives the blank
        // lines in between. For example, a bottom of 100, a top of 300 and a height of 100 give 2
        // blank lines.
        QStringList lines;
        double bottom = 0;
        for (const print::Field& field : layout.reportHeader.fields) {
            // This assumes the fields come in top-to-bottom order. A field placed above the last
            // bottom gives a negative count and no blanks.
            const int blanks = qRound((field.top - bottom) / field.height);
            for (int i = 0; i < blanks; ++i) lines << QString();
            lines << field.caption;
            bottom = field.top + field.height;
        }
        return lines;
    }
    static QString sp(int count) { return QString(count, QLatin1Char(' ')); }
};

// The wide layout's exact heading. Tests find it to locate the table, whose rows follow a rule
// line.
const QString kWideHeading = QStringLiteral("  产品名称         规  格             质数量          单价");

TEST_F(Reprint, WideLayoutShowsTheBoxesAsTheyStandAndFillsFourRows)
{
    const int customer = addCustomer(QStringLiteral("海维"), QStringLiteral("北京路$1号"));
    sales::SalesDetail* window = openOrder(customer, {{QStringLiteral("螺丝A"), QStringLiteral("2")}});
    ASSERT_NE(window, nullptr);
    storeOption(QStringLiteral("宽行打印"));
    // The 7 is only typed, never saved. The slip prints 7, and its total 21 = 7 × 3 instead of the
    // stored 30, so the reprint reads the boxes.
    type(window, QStringLiteral("num"), 0, QStringLiteral("7"));   // not saved, printed all the same
    const QString before = tables();

    print::RecordingPrinter printer(dir.path());
    window->PrintDeliverySlip();
    ASSERT_EQ(printer.printed().size(), 1u);
    const QStringList lines = printedLines(printer.printed()[0]);
    EXPECT_EQ(lines.at(1), sp(8) + QStringLiteral("海维商行"));
    // "$1" in the address prints literally.
    EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("客户地址:北京路$1号 打印时间:")));
    const int heading = int(lines.indexOf(kWideHeading));
    ASSERT_GT(heading, 0) << lines.join(QLatin1Char('\n')).toStdString();
    // The wide rule is 69 dashes, above and below the line rows.
    const QString rule(69, QLatin1Char('-'));
    EXPECT_EQ(lines.at(heading + 1), rule);
    EXPECT_EQ(lines.at(heading + 2).toStdString(), QString(QStringLiteral("螺丝A") + sp(14) + QStringLiteral("P-螺丝A") + sp(12) + QStringLiteral("7")
                                         + sp(11) + QStringLiteral("3")).toStdString());
    // One line plus three blank rows fills the wide table's four rows.
    EXPECT_EQ(lines.mid(heading + 3, 3), (QStringList{QString(), QString(), QString()}));
    EXPECT_EQ(lines.at(heading + 6), rule);
    EXPECT_EQ(lines.at(heading + 7), QStringLiteral("总  计：21 元     收款:20"));
    EXPECT_EQ(lines.at(heading + 8), QStringLiteral("配送员：") + sp(11) + QStringLiteral("客户电话：010-1234"));
    EXPECT_TRUE(lines.contains(QStringLiteral("  谢谢惠顾")));
    // Printing must write nothing to any table and show no message.
    EXPECT_EQ(tables(), before);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Reprint, FourRowsLeaveNoBlankLinesAndARowWithABadQuantityIsStillPrinted)
{
    const int customer = addCustomer(QStringLiteral("海维"));
    sales::SalesDetail* window = openOrder(customer, {{QStringLiteral("A$"), QStringLiteral("1")}, {QStringLiteral("B"), QStringLiteral("2")},
                                                      {QStringLiteral("C"), QStringLiteral("3")}, {QStringLiteral("D"), QStringLiteral("4")}});
    ASSERT_NE(window, nullptr);
    storeOption(QStringLiteral("宽行打印"));
    print::RecordingPrinter printer(dir.path());
    window->PrintDeliverySlip();
    QStringList lines = printedLines(printer.printed().at(0));
    int heading = int(lines.indexOf(kWideHeading));
    ASSERT_GT(heading, 0);
    // A "$" in a product name stays a "$": the address goes only into its own place.
    EXPECT_TRUE(lines.at(heading + 2).startsWith(QStringLiteral("A$") + sp(17) + QStringLiteral("P-A$")));
    // Four lines fill all four rows, so the rule follows straight after D with no blank line.
    EXPECT_TRUE(lines.at(heading + 5).startsWith(QStringLiteral("D ")));
    EXPECT_EQ(lines.at(heading + 6), QString(69, QLatin1Char('-')));

    // A quantity that is not a number does not drop its row: B still prints in place.
    type(window, QStringLiteral("num"), 1, QStringLiteral("两"));
    window->PrintDeliverySlip();
    lines = printedLines(printer.printed().at(1));
    heading = int(lines.indexOf(kWideHeading));
    EXPECT_TRUE(lines.at(heading + 2).startsWith(QStringLiteral("A$")));
    EXPECT_TRUE(lines.at(heading + 3).startsWith(QStringLiteral("B "))) << lines.at(heading + 3).toStdString();
    EXPECT_TRUE(lines.at(heading + 5).startsWith(QStringLiteral("D ")));
}

TEST_F(Reprint, NarrowLayoutOtherOptionsAndAMissingCustomer)
{
    const int customer = addCustomer(QStringLiteral("海维"), QStringLiteral("北京路1号"));
    sales::SalesDetail* window = openOrder(customer, {{QStringLiteral("螺丝A"), QStringLiteral("2")}});
    ASSERT_NE(window, nullptr);
    print::RecordingPrinter printer(dir.path());
    // Only the exact wide and narrow options print. An empty option, "不打印" and the bare prefix
    // "宽行" print nothing.
    for (const char* option : {"不打印", "", "宽行"}) {
        storeOption(QString::fromUtf8(option));
        window->PrintDeliverySlip();
    }
    EXPECT_TRUE(printer.printed().empty());

    storeOption(QStringLiteral("窄行打印"));
    window->PrintDeliverySlip();
    ASSERT_EQ(printer.printed().size(), 1u);
    QStringList lines = printedLines(printer.printed()[0]);
    EXPECT_TRUE(lines.contains(QStringLiteral("客户名称：海维")));
    EXPECT_TRUE(lines.contains(QStringLiteral("送货地址：北京路1号")));
    EXPECT_TRUE(lines.contains(QStringLiteral(" 产品名称   规格    数量  单价")));
    // The narrow layout uses tighter padding: 8 spaces after the name, 2 after the spec and 5
    // after the quantity.
    EXPECT_TRUE(lines.contains(QStringLiteral("螺丝A") + sp(8) + QStringLiteral("P-螺丝A") + sp(2) + QStringLiteral("2") + sp(5)
                               + QStringLiteral("3")));
    // The shop's name from DriveInfo is on the wide slip only.
    EXPECT_FALSE(lines.contains(QStringLiteral("海维商行")));

    // The customer row is gone: the customer's fields print empty.
    exec(QStringLiteral("delete from company"));
    // Taken after the delete, so it checks only that the reprint itself writes nothing.
    const QString before = tables();
    window->PrintDeliverySlip();
    lines = printedLines(printer.printed().at(1));
    EXPECT_TRUE(lines.contains(QStringLiteral("客户名称：")));
    EXPECT_TRUE(lines.contains(QStringLiteral("送货地址：")));
    EXPECT_EQ(tables(), before);
}

// A stored order of long product names reprinted from the order editor, in
// both layouts: every item, its line wrapped onto a second one, prints whole
// on one sheet with its number, quantity and price; a time of delivery typed
// with the input method's colon in the customer's address, on a line that
// must end before the address's end, reads whole on one line.
TEST_F(Reprint, AnItemWhoseLineWrapsPrintsWholeOnOneSheet)
{
    std::vector<std::pair<QString, QString>> lines;
    QStringList items;
    // 50 lines give both layouts three sheets.
    for (int line = 1; line <= 50; ++line) {
        // The zero-padded three-digit number keeps every name distinct, so each item's text is
        // found on one page only.
        const QString name = QStringLiteral("不锈钢内六角圆柱头螺丝M8x%1加长型防松动镀锌平垫弹垫组合套装").arg(line, 3, 10, QLatin1Char('0'));
        lines.push_back({name, QStringLiteral("5")});
        // An item's expected text is its name, spec, quantity 5 and price 3 run together.
        // pagesHoldingWhole must find it whole on exactly one page.
        items << name + QStringLiteral("P-") + name + QStringLiteral("53");
    }
    // The address uses full-width colons and is long enough to wrap.
    const QString address = QStringLiteral("华强北路1002号华强电子世界三号楼二层A区218室，收货时间：上午9：30-11：30，请提前一天电话联系");
    sales::SalesDetail* window = openOrder(addCustomer(QStringLiteral("海维"), address), lines);
    ASSERT_NE(window, nullptr);
    print::RecordingPrinter printer(dir.path());
    for (const QString& option : {QStringLiteral("宽行打印"), QStringLiteral("窄行打印")}) {
        SCOPED_TRACE(option.toStdString());
        storeOption(option);
        window->PrintDeliverySlip();
        const std::vector<PdfPage> pages = readPdf(printer.pdfFiles().last());
        EXPECT_EQ(pages.size(), 3u);
        EXPECT_EQ(wordsWhereNothingPrints(pages, {}), QString());
        for (const QString& item : items)
            EXPECT_EQ(pagesHoldingWhole(pages, item), 1) << item.toStdString();
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(pagesHoldingWhole(pages, address), 1);
        // The delivery time must appear on exactly one line of the first sheet, not split across
        // two.
        EXPECT_EQ(pages[0].lines().filter(QStringLiteral("9：30-11：30")).size(), 1) << pages[0].lines().join(u'\n').toStdString();
    }
}

} // namespace
