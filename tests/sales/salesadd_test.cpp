// The new order: the day's number, header and lines under one key, stock and
// balances, refusals and a failing save that leave every table unchanged.
#include "tests/sales/salesfixture.h"
#include "tests/support/busyfile.h"
#include "tests/support/pdftext.h"

#include "common/mymode.h"
#include "platform/db/locale.h"
#include "platform/print/printservice.h"
#include "platform/ui/controlarray.h"
#include "platform/ui/desktop.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/fittext.h"
#include "platform/ui/windows.h"

#include <QDir>
#include <QFileInfo>

namespace {

class NewOrder : public SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        // Every order in this fixture is dated 2026-1-5 9:03:07 unless a test resets the clock.
        db::locale::setClockForTests(QDateTime(QDate(2026, 1, 5), QTime(9, 3, 7)));
        customer = addCustomer(QStringLiteral("海维"));
    }
    void TearDown() override
    {
        SalesTest::TearDown();
        db::locale::setClockForTests(std::nullopt);
    }

    ui::Form* openOrder(int customerId) { return openNewOrder(customerId); }
    // Adds a row in typed order and fills product, price and quantity, with discount 100 so the
    // line amount is price × quantity.
    void addLine(ui::Form* window, int row, const QString& name, const QString& price, const QString& quantity)
    {
        rowsOf(window)->addRow(row, linerows::RowOrder::Typed);
        type(window, QStringLiteral("product"), row, name);
        type(window, QStringLiteral("Price"), row, price);
        type(window, QStringLiteral("num"), row, quantity);
        type(window, QStringLiteral("zk"), row, QStringLiteral("100"));
    }
    // Clicks the save button directly, not through the mouse.
    void save(ui::Form* window) { window->control<ui::PictureButton>(QStringLiteral("command1"))->click(); }
    // A successful save closes the SalesAdd window, and a refused one leaves it loaded.
    bool isOpen() { return ui::Windows::loaded(QStringLiteral("SalesAdd")) != nullptr; }
    void setReceived(ui::Form* window, const QString& text)
    {
        window->control<ui::TextBox>(QStringLiteral("receivemoney"))->setText(text);
    }

    int customer = 0;
};

TEST_F(NewOrder, LongestDateShowsWhole)
{
    // Every date part has two digits here, so the date box holds its longest text.
    db::locale::setClockForTests(QDateTime(QDate(2026, 12, 18), QTime(19, 45, 53)));
    ui::Form* window = openOrder(customer);
    const auto* date = window->control<ui::TextBox>(QStringLiteral("salesdate"));
    EXPECT_EQ(date->text(), QStringLiteral("2026-12-18 19:45:53"));
    EXPECT_TRUE(ui::textFits(date));
    EXPECT_TRUE(ui::textFits(window->control<ui::TextBox>(QStringLiteral("orderno"))));
}

TEST_F(NewOrder, DailyNumberFromTheCounter)
{
    // The counter's Today is the day before, so opening on 2026-1-5 restarts the number at 1 and
    // moves Today to the 5th. The stored print option preselects the combo.
    exec(QStringLiteral("update JSQ set Today='2026-1-4', LSH=7, PrintOpt='宽行打印'"));
    ui::Form* first = openOrder(customer);
    EXPECT_EQ(boxText(first, QStringLiteral("orderno")), QStringLiteral("SH260105-00001"));
    EXPECT_EQ(first->control<ui::ComboBox>(QStringLiteral("Combo1"))->text(), QStringLiteral("宽行打印"));
    EXPECT_EQ(scalar(QStringLiteral("select Today from JSQ")), QStringLiteral("2026-1-5"));
    EXPECT_EQ(boxText(first, QStringLiteral("CustName")), QStringLiteral("北京路1号"));
    EXPECT_EQ(boxText(first, QStringLiteral("KH_ID")), QString::number(customer));
    ui::Windows::unload(first);
    // Opening a window again shows the same number: opening alone takes no number.
    EXPECT_EQ(boxText(openOrder(customer), QStringLiteral("orderno")), QStringLiteral("SH260105-00001"));
    ui::Windows::unloadAll();

    exec(QStringLiteral("update JSQ set LSH=99999"));
    // After 99999 the number grows to six digits, 100000, instead of wrapping.
    EXPECT_EQ(boxText(openOrder(customer), QStringLiteral("orderno")), QStringLiteral("SH260105-100000"));
}

TEST_F(NewOrder, TwoWindowsOpenedTogetherSaveConsecutiveNumbers)
{
    exec(QStringLiteral("update JSQ set Today='2026-1-5', LSH=4"));
    ui::Form* first = openOrder(customer);
    ui::Windows::unload(first);
    // The second workstation's window showed the same number.
    first = openOrder(customer);
    // The counter moves under the open window, which still shows -00005. The save takes the next
    // number from the counter, -00006, and LSH becomes 6.
    exec(QStringLiteral("update JSQ set LSH=5"));   // the other workstation saved -00005 meanwhile
    EXPECT_EQ(boxText(first, QStringLiteral("orderno")), QStringLiteral("SH260105-00005"));
    save(first);
    EXPECT_EQ(scalar(QStringLiteral("select orderno from sales")), QStringLiteral("SH260105-00006"));
    EXPECT_EQ(scalar(QStringLiteral("select LSH from JSQ")), QStringLiteral("6"));

    // A number typed by the operator is kept; the counter still rises.
    ui::Form* second = openOrder(customer);
    second->control<ui::TextBox>(QStringLiteral("orderno"))->setText(QStringLiteral("MY-1"));
    // A number the operator types is stored as typed, but the counter still rises by one, to 7.
    save(second);
    EXPECT_EQ(count(QStringLiteral("select count(*) from sales where orderno='MY-1'")), 1);
    EXPECT_EQ(scalar(QStringLiteral("select LSH from JSQ")), QStringLiteral("7"));
}

TEST_F(NewOrder, CounterNeverGoesBackAndNumbersStayUnique)
{
    // Two workstations a minute apart around midnight: the one already on the
    // 5th saves first, the one still on the 4th after it.
    const auto at = [](int day, int hour, int minute) {
        db::locale::setClockForTests(QDateTime(QDate(2026, 1, day), QTime(hour, minute)));
    };
    exec(QStringLiteral("update JSQ set Today='2026-1-4', LSH=0"));
    at(5, 0, 1);
    // Saved at 00:01 on the 5th: -00001, and Today becomes the 5th.
    save(openOrder(customer));
    at(4, 23, 59);
    // The clock reads the 4th, but the counter already holds the 5th. The number stays on the 5th,
    // so a lagging clock never takes the day back.
    ui::Form* behind = openOrder(customer);
    EXPECT_EQ(boxText(behind, QStringLiteral("orderno")), QStringLiteral("SH260105-00002"));
    save(behind);
    at(5, 0, 2);
    save(openOrder(customer));
    at(4, 23, 59);
    save(openOrder(customer));
    EXPECT_EQ(dump({"select orderno from sales order by id"}),
              QStringLiteral("SH260105-00001\nSH260105-00002\nSH260105-00003\nSH260105-00004"));
    // Four saves alternating between the 5th and the 4th give four consecutive numbers, all on the
    // 5th.
    EXPECT_EQ(scalar(QStringLiteral("select Today||'/'||LSH from JSQ")), QStringLiteral("2026-1-5/4"));

    // A counter set back by hand never hands out a stored number again.
    exec(QStringLiteral("update JSQ set LSH=1"));
    at(5, 9, 0);
    save(openOrder(customer));
    EXPECT_EQ(scalar(QStringLiteral("select orderno from sales order by id desc limit 1")), QStringLiteral("SH260105-00005"));
    EXPECT_EQ(scalar(QStringLiteral("select LSH from JSQ")), QStringLiteral("5"));

    // A window left open over midnight takes the number of the day of its save.
    ui::Form* overnight = openOrder(customer);
    EXPECT_EQ(boxText(overnight, QStringLiteral("orderno")), QStringLiteral("SH260105-00006"));
    // The window opened on the 5th showing -00006 but is saved on the 6th. The number follows the
    // day of the save and restarts at 1.
    at(6, 8, 0);
    save(overnight);
    EXPECT_EQ(scalar(QStringLiteral("select orderno from sales order by id desc limit 1")), QStringLiteral("SH260106-00001"));
    EXPECT_EQ(scalar(QStringLiteral("select Today||'/'||LSH from JSQ")), QStringLiteral("2026-1-6/1"));
    // No order number is stored twice.
    EXPECT_EQ(count(QStringLiteral("select count(*) from (select orderno from sales group by orderno having count(*)>1)")), 0);
}

TEST_F(NewOrder, HeaderLinesStockAndBalances)
{
    // Two products share the exact name Bolt, with stock 100 and 50. BOLT differs only in case and
    // has stock 9, and Nut's stock is empty.
    const int bolt = addProduct(QStringLiteral("Bolt"), QStringLiteral("B1"), QStringLiteral("10"), QStringLiteral("只"), QStringLiteral("100"));
    const int twin = addProduct(QStringLiteral("Bolt"), QStringLiteral("B2"), QStringLiteral("10"), QStringLiteral("只"), QStringLiteral("50"));
    const int upper = addProduct(QStringLiteral("BOLT"), QStringLiteral("B3"), QStringLiteral("10"), QStringLiteral("只"), QStringLiteral("9"));
    const int nut = addProduct(QStringLiteral("Nut"), QStringLiteral("N1"), QStringLiteral("5"), QStringLiteral("只"), QString());
    ui::Form* window = openOrder(customer);
    addLine(window, 0, QStringLiteral("Bolt"), QStringLiteral("10"), QStringLiteral("2"));
    addLine(window, 1, QStringLiteral("Nut"), QStringLiteral("5"), QStringLiteral("4"));
    addLine(window, 2, QStringLiteral("Bolt"), QStringLiteral("10"), QStringLiteral("6"));
    window->control<ui::TextBox>(QStringLiteral("sales_connect"))->setText(QStringLiteral("赵六"));
    window->control<ui::CheckBox>(QStringLiteral("invoicetype"))->setChecked(true);
    // The total is 10×2 + 5×4 + 10×6 = 100.
    EXPECT_EQ(boxText(window, QStringLiteral("totalMx")), QStringLiteral("100"));
    setReceived(window, QStringLiteral("60"));
    save(window);
    expectOnly(QStringLiteral("销售单录入操作成功！"));
    EXPECT_FALSE(isOpen());

    const QString key = scalar(QStringLiteral("select indexflag from sales"));
    // The clock 2026-1-5 9:03:07 written without zero padding gives "202615937". Five more
    // characters follow, 14 in all.
    EXPECT_TRUE(key.startsWith(QStringLiteral("202615937"))) << key.toStdString();
    EXPECT_EQ(key.size(), 9 + 5);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SalesMX where indexflag='%1'").arg(key)), 3);
    // 12 is the sum of the quantities 2 + 4 + 6.
    EXPECT_EQ(scalar(QStringLiteral("select TotalNum from sales")), QStringLiteral("12"));
    // The header columns run together: the contact, invoicetype 1, sal_gk 0, operator "system" and
    // the creation date.
    EXPECT_EQ(scalar(QStringLiteral("select sales_connect||invoicetype||sal_gk||sal_CZZ||createtime from sales")),
              QStringLiteral("赵六10system2026-1-5"));
    // unitprice holds the line amount: 5 × 4 = 20.
    EXPECT_EQ(scalar(QStringLiteral("select unitprice from SalesMX where productname='Nut'")), QStringLiteral("20"));
    // Both products named exactly Bolt lose both lines; another letter case keeps its stock.
    EXPECT_EQ(stockOf(bolt), 92);
    EXPECT_EQ(stockOf(twin), 42);
    EXPECT_EQ(stockOf(upper), 9);
    // An empty stock counts as 0, so Nut goes to −4.
    EXPECT_EQ(stockOf(nut), -4);
    // 40 is the 100 total less 60 received, then the total 100, then the quantity 12.
    EXPECT_EQ(balances(customer), QStringLiteral("40/100/12"));
}

// Three lines typed and the middle quantity cleared or no number: the save
// is refused naming the line and stores nothing; corrected, every line is stored.
TEST_F(NewOrder, AFilledLineWithoutAQuantityRefusesTheSaveNamingTheLine)
{
    addProduct(QStringLiteral("Bolt"), QStringLiteral("B1"));
    ui::Form* window = openOrder(customer);
    addLine(window, 0, QStringLiteral("Bolt"), QStringLiteral("10"), QStringLiteral("2"));
    addLine(window, 1, QStringLiteral("Nut"), QStringLiteral("5"), QStringLiteral("4"));
    addLine(window, 2, QStringLiteral("Washer"), QStringLiteral("1"), QStringLiteral("6"));
    const QString before = tables();
    const struct {
        const char* quantity;
        const char* refusal;
    } cases[] = {{"", "第2行数量不能为空"}, {"两", "第2行数量必须是数字"}};
    for (const auto& c : cases) {
        type(window, QStringLiteral("num"), 1, QString::fromUtf8(c.quantity));
        save(window);
        expectOnly(QString::fromUtf8(c.refusal));
        EXPECT_TRUE(isOpen());
        // The refusal leaves the typed quantity and the rows below it as they were.
        EXPECT_EQ(text(window, QStringLiteral("num"), 1), QString::fromUtf8(c.quantity));
        EXPECT_EQ(text(window, QStringLiteral("product"), 2), QStringLiteral("Washer")) << "the line below stays";
        EXPECT_EQ(tables(), before) << c.refusal;
    }
    type(window, QStringLiteral("num"), 1, QStringLiteral("4"));
    save(window);
    expectOnly(QStringLiteral("销售单录入操作成功！"));
    // Once the quantity is corrected, the three lines are stored in typed order.
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(productname || num, ',') from SalesMX")),
              QStringLiteral("Bolt2,Nut4,Washer6"));
}

TEST_F(NewOrder, BalancesByReceivedAmount)
{
    struct Case {
        const char* received;
        const char* expected;
    };
    // Each case uses a new customer with zero balances. Receiving 120 against a 100 total leaves 0
    // owed, not −20. An empty amount counts as 0 received, so 100 is owed.
    for (const Case& c : {Case{"100", "0/100/1"}, Case{"120", "0/100/1"}, Case{"", "100/100/1"}}) {
        const int buyer = addCustomer(QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"));
        ui::Form* window = openOrder(buyer);
        addLine(window, 0, QStringLiteral("x"), QStringLiteral("100"), QStringLiteral("1"));
        setReceived(window, QString::fromLatin1(c.received));
        save(window);
        EXPECT_EQ(balances(buyer), QString::fromLatin1(c.expected)) << c.received;
        ui::Windows::unloadAll();
    }
    // Empty balances count as 0; an empty row 0 stores one line.
    const int fresh = addCustomer(QStringLiteral("d"), QStringLiteral("a"), QStringLiteral("null"), QStringLiteral("null"), QStringLiteral("null"));
    ui::Form* window = openOrder(fresh);
    type(window, QStringLiteral("Price"), 0, QString());   // runs the totals: 0 total, 0 received
    // Row 0 is empty but is still stored as one line with quantity 0.
    save(window);
    EXPECT_EQ(balances(fresh), QStringLiteral("0/0/0"));
    EXPECT_EQ(scalar(QStringLiteral("select TotalNum from sales where companyid=%1").arg(fresh)), QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from SalesMX where companyid=%1").arg(fresh)), 1);
}

TEST_F(NewOrder, RefusalsAndAFailingSaveLeaveEveryTable)
{
    addProduct(QStringLiteral("Bolt"), QStringLiteral("B1"));
    ui::Form* window = openOrder(customer);
    // Taken before the lines are typed: typing writes nothing until a save succeeds.
    const QString before = tables();
    addLine(window, 0, QStringLiteral("Bolt"), QStringLiteral("10"), QStringLiteral("2"));
    addLine(window, 1, QStringLiteral("Bolt"), QStringLiteral("cheap"), QStringLiteral("1"));
    messages.clear();
    save(window);
    // The refusal for a price that is not a number also names its line.
    expectOnly(QStringLiteral("第2行单价必须是数字"));
    type(window, QStringLiteral("Price"), 1, QStringLiteral("10"));
    // The sales reports select an order by its date: it must be one.
    auto* date = window->control<ui::TextBox>(QStringLiteral("salesdate"));
    // A word that is not a date, an empty box and a box of only spaces are each refused, and the
    // box keeps what was typed.
    const std::pair<const char*, const char*> dates[] = {
        {"yesterday", "销售日期不是一个合法的日期"},
        {"", "销售日期不能为空"},
        {"  ", "销售日期不能为空"},
    };
    for (const auto& [typed, message] : dates) {
        date->setText(QString::fromUtf8(typed));
        save(window);
        expectOnly(QString::fromUtf8(message));
        EXPECT_EQ(date->text(), QString::fromUtf8(typed));
    }
    date->setText(QStringLiteral("2026-1-5 9:00:00"));
    setReceived(window, QStringLiteral("some"));
    save(window);
    expectOnly(QStringLiteral("收款金额必须是数字"));
    setReceived(window, QStringLiteral("10"));

    // No customer, or a customer that no longer exists.
    window->control<ui::TextBox>(QStringLiteral("KH_ID"))->setText(QString());
    save(window);
    expectOnly(QStringLiteral("客户没指定"));
    window->control<ui::TextBox>(QStringLiteral("KH_ID"))->setText(QStringLiteral("999"));
    save(window);
    expectOnly(QStringLiteral("客户没指定"));
    window->control<ui::TextBox>(QStringLiteral("KH_ID"))->setText(QString::number(customer));

    // A step failing half-way rolls everything back; the window keeps its content.
    exec(QStringLiteral("create trigger refuse_line before insert on SalesMX when NEW.num = 1 begin select raise(abort, 'no'); end"));
    save(window);
    expectOnly(QStringLiteral("销售单录入失败，订单、库存和客户余额都没有改变：数据库拒绝了这项更改：它不符合数据表的规则"));
    EXPECT_EQ(tables(), before);
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(text(window, QStringLiteral("Price"), 1), QStringLiteral("10"));

    // With the trigger gone, the same window saves without retyping.
    exec(QStringLiteral("drop trigger refuse_line"));
    save(window);
    expectOnly(QStringLiteral("销售单录入操作成功！"));
}

// Another workstation holding the file: the save is refused saying why, the
// window keeps what was typed, nothing is written; once the file is free the
// same save goes through.
TEST_F(NewOrder, ASaveRefusedWhileAnotherWorkstationWritesSaysSoAndCanBeRepeated)
{
    const int bolt = addProduct(QStringLiteral("Bolt"), QStringLiteral("B1"));
    ui::Form* window = openOrder(customer);
    addLine(window, 0, QStringLiteral("Bolt"), QStringLiteral("10"), QStringLiteral("2"));
    const QString before = tables();
    messages.clear();
    {
        // The other workstation holds the file only inside this block, so the save inside it is
        // refused and the one after it goes through.
        OtherWorkstationWriting other;
        save(window);
    }
    expectOnly(QStringLiteral("销售单录入失败，订单、库存和客户余额都没有改变。"
                              "另一台电脑正在使用数据文件，这次没有改变任何数据，输入的内容仍然保留，请再试一次"));
    EXPECT_EQ(tables(), before);
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(text(window, QStringLiteral("product"), 0), QStringLiteral("Bolt"));
    EXPECT_EQ(text(window, QStringLiteral("num"), 0), QStringLiteral("2"));

    save(window);
    expectOnly(QStringLiteral("销售单录入操作成功！"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from SalesMX where companyid=%1").arg(customer)), 1);
    // Checks the stock of the single stored line once, after the retried save.
    EXPECT_EQ(stockOf(bolt), 8);
}

TEST_F(NewOrder, AmountsAndBalancesBeyondTheCurrencyRangeAreRefused)
{
    ui::Form* window = openOrder(customer);
    addLine(window, 0, QStringLiteral("x"), QStringLiteral("10"), QStringLiteral("1"));
    auto* total = window->control<ui::TextBox>(QStringLiteral("totalMx"));
    const QString before = tables();
    // The total is one digit past the currency's upper limit, and the refusal states that limit.
    total->setText(QStringLiteral("1000000000000000"));
    save(window);
    expectOnly(QStringLiteral("订单金额太大，最多922337203685477.5807"));
    total->setText(QStringLiteral("lots"));
    save(window);
    expectOnly(QStringLiteral("订单金额必须是数字"));
    total->setText(QStringLiteral("10"));
    // Typing a price reruns the totals, so the total box is set back to 10 afterwards. The refusal
    // says "too large" even for this negative price.
    type(window, QStringLiteral("Price"), 0, QStringLiteral("-1e20"));
    total->setText(QStringLiteral("10"));
    setReceived(window, QStringLiteral("10"));
    save(window);
    expectOnly(QStringLiteral("第1行单价太大，最多922337203685477.5807"));
    type(window, QStringLiteral("Price"), 0, QStringLiteral("10"));
    EXPECT_EQ(tables(), before);

    // A purchase total a little below the largest amount: the order would take it past.
    const int big = addCustomer(QStringLiteral("大客户"), QStringLiteral("a"), QStringLiteral("0"),
                                QStringLiteral("9223372036854770000"), QStringLiteral("0"));
    window->control<ui::TextBox>(QStringLiteral("KH_ID"))->setText(QString::number(big));
    const QString beforeBig = tables();
    save(window);
    expectOnly(QStringLiteral("客户的余额将超出金额的范围，订单没有保存"));
    EXPECT_EQ(tables(), beforeBig);
    EXPECT_EQ(balances(big), QStringLiteral("0/922337203685477/0"));
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(text(window, QStringLiteral("Price"), 0), QStringLiteral("10"));
}

TEST_F(NewOrder, SlipPrintsAfterTheSaveAndAMissingPrinterOffersItAsPdf)
{
    print::RecordingPrinter printer(dir.path());
    // With no printer, the save offers a PDF. The stubbed chooser records the suggested path and
    // answers with a file in the test folder.
    printer.setNoPrinter(true);
    QString suggested;
    const QString chosen = dir.filePath(QStringLiteral("slip.pdf"));
    ui::setSaveFileChooser([&](const ui::SaveFileRequest& request) {
        suggested = request.suggested;
        return chosen;
    });
    exec(QStringLiteral("update JSQ set Today='2026-1-5', LSH=0"));
    ui::Form* window = openOrder(customer);
    // Index 1 is the narrow option. It is stored in JSQ and preselected in the next window.
    window->control<ui::ComboBox>(QStringLiteral("Combo1"))->pick(1);
    addLine(window, 0, QStringLiteral("Bolt"), QStringLiteral("10"), QStringLiteral("2"));
    // The prompt is answered Yes, so the slip is written as a PDF.
    messages.answerNext(ui::Answer::Yes);
    save(window);
    // Clears the stub so no later dialog uses it.
    ui::setSaveFileChooser({});
    // Three messages in order: the save's success, the printer prompt with Yes/No, and the saved
    // path.
    ASSERT_EQ(messages.shown().size(), 3u);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("销售单录入操作成功！"));
    EXPECT_EQ(messages.shown()[1].text, QStringLiteral("没有可用的打印机，请先安装并设置默认打印机。\n是否将其保存为 PDF 文件？"));
    EXPECT_EQ(messages.shown()[1].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(messages.shown()[2].text, QStringLiteral("已保存为 PDF 文件：") + QDir::toNativeSeparators(chosen));
    // Offered beside the program under the slip's name; written where the operator chose.
    EXPECT_TRUE(suggested.startsWith(ui::programPath(QStringLiteral("Printouts/商品配送单-")))) << suggested.toStdString();
    EXPECT_TRUE(suggested.endsWith(QStringLiteral(".pdf")));
    EXPECT_GT(QFileInfo(chosen).size(), 0);
    const std::vector<PdfPage> pages = readPdf(chosen);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].text().contains(QStringLiteral("SH260105-00001")));
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(count(QStringLiteral("select count(*) from sales")), 1);
    // The narrow option chosen in this window is now the stored print option.
    EXPECT_EQ(scalar(QStringLiteral("select PrintOpt from JSQ")), QStringLiteral("窄行打印"));
    messages.clear();

    printer.setNoPrinter(false);
    window = openOrder(customer);
    EXPECT_EQ(window->control<ui::ComboBox>(QStringLiteral("Combo1"))->text(), QStringLiteral("窄行打印"));
    addLine(window, 0, QStringLiteral("Bolt"), QStringLiteral("10"), QStringLiteral("2"));
    save(window);
    // With a printer available, the slip goes to the printer and no prompt appears. Its header
    // holds the second order's number.
    ASSERT_EQ(printer.printed().size(), 1u);
    bool numbered = false;
    for (const print::Field& field : printer.printed()[0].reportHeader.fields)
        numbered = numbered || field.caption == QStringLiteral("订单号：SH260105-00002");
    EXPECT_TRUE(numbered);
}

// An order of forty lines printed narrow just fills a sheet with its total:
// no further sheet for the slip's blank end.
TEST_F(NewOrder, AFortyLineOrderPrintedNarrowTakesOneSheet)
{
    print::RecordingPrinter printer(dir.path());
    ui::Form* window = openOrder(customer);
    // Index 1 is the narrow option.
    window->control<ui::ComboBox>(QStringLiteral("Combo1"))->pick(1);
    for (int row = 0; row < 40; ++row)
        addLine(window, row, QStringLiteral("螺丝%1").arg(row + 1, 2, 10, QLatin1Char('0')), QStringLiteral("2"), QStringLiteral("1"));
    save(window);
    expectOnly(QStringLiteral("销售单录入操作成功！"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from SalesMX")), 40);
    ASSERT_EQ(printer.pdfFiles().size(), 1);
    const std::vector<PdfPage> pages = readPdf(printer.pdfFiles()[0]);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].lines().filter(QStringLiteral("螺丝")).size(), 40);
    // Forty lines at 2 × 1 make 80. The total is the last line on the single sheet.
    EXPECT_TRUE(pages[0].lines().last().startsWith(QStringLiteral("总计：80 元"))) << pages[0].lines().last().toStdString();
}

// An order of long product names typed into the new-order window: every
// item, its line wrapped onto a second one, prints whole on one sheet with
// its number, quantity and price, where the sheets' feet fall among the items.
TEST_F(NewOrder, AnItemWhoseLineWrapsPrintsWholeOnOneSheet)
{
    const QString name = QStringLiteral("不锈钢内六角圆柱头螺丝M8x31加长型防松动镀锌平垫弹垫组合套装");
    const struct {
        int option;       // 1 narrow, 2 wide
        QString name;     // the narrow slip wraps from about 80 columns
        int lines;
        size_t sheets;
    } cases[] = {{2, name, 22, 2}, {1, name + QStringLiteral("工具箱"), 50, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.option) + ", lines: " + std::to_string(c.lines));
        print::RecordingPrinter printer(dir.path());
        ui::Form* window = openOrder(customer);
        window->control<ui::ComboBox>(QStringLiteral("Combo1"))->pick(c.option);
        QStringList items;
        for (int row = 0; row < c.lines; ++row) {
            // The description N001, N002 and so on makes each item's text unique on the slip.
            const QString number = QStringLiteral("N%1").arg(row + 1, 3, 10, QLatin1Char('0'));
            rowsOf(window)->addRow(row, linerows::RowOrder::Typed);
            typeKeys(window, QStringLiteral("product"), row, c.name);
            type(window, QStringLiteral("description"), row, number);
            typeKeys(window, QStringLiteral("Price"), row, QStringLiteral("31.5"));
            typeKeys(window, QStringLiteral("num"), row, QStringLiteral("5"));
            typeKeys(window, QStringLiteral("zk"), row, QStringLiteral("100"));
            // An item's expected text is its name, number, quantity 5 and price 31.5 run together.
            // It must appear whole on exactly one sheet.
            items << c.name + number + QStringLiteral("531.5");
        }
        save(window);
        expectOnly(QStringLiteral("销售单录入操作成功！"));
        messages.clear();
        ASSERT_EQ(printer.pdfFiles().size(), 1);
        const std::vector<PdfPage> pages = readPdf(printer.pdfFiles()[0]);
        EXPECT_EQ(pages.size(), c.sheets);
        for (const QString& item : items)
            EXPECT_EQ(pagesHoldingWhole(pages, item), 1) << item.toStdString();
    }
}

} // namespace
