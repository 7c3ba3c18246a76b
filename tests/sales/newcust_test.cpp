// The quick phone order window: what it shows when it opens, the
// whole-order discount and the invoice words, and its save of customer,
// contact, order and lines in one transaction, followed by the slip and the
// order notice.
#include "tests/sales/salesfixture.h"
#include "tests/support/busyfile.h"
#include "tests/support/pdftext.h"

#include "common/callmonitor.h"
#include "common/database.h"
#include "common/firststart.h"
#include "common/mymode.h"
#include "platform/db/locale.h"
#include "platform/print/printservice.h"
#include "platform/ui/controlarray.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/fittext.h"
#include "platform/ui/menus.h"
#include "platform/ui/windows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

namespace {

// The call monitor as the quick order reads it: the last caller's number.
class StandInMonitor : public ui::Form, public CallMonitor {
public:
    // The name given to the base form is "GtMain", the same name SetUp registers this class under,
    // so the quick order finds this object when it looks up the call monitor by that window name.
    StandInMonitor() : ui::Form(QStringLiteral("GtMain")) {}
    // Returns the static phone field, so each case sets the caller's number by assigning
    // StandInMonitor::phone before the quick order opens.
    QString PhoneID() const override { return phone; }
    // The field is static and inline, so it outlives every monitor window the factory creates, and
    // it keeps its value across unloadAll within a case.
    static inline QString phone;
};

// The message a successful save shows. Cases compare it against the full list of messages shown,
// so any extra message after it makes them fail.
const QString kSaved = QStringLiteral("订单录入操作成功！");

class QuickOrder : public SalesTest {
protected:
    void SetUp() override
    {
        // Turns on test mode before the base SetUp runs, so anything that asks QStandardPaths for
        // a location during setup gets the test-mode one.
        QStandardPaths::setTestModeEnabled(true);
        SalesTest::SetUp();
        // Registers a factory for "GtMain", so opening or getting that window builds a
        // StandInMonitor.
        ui::Windows::define(QStringLiteral("GtMain"), [] { return std::make_unique<StandInMonitor>(); });
        StandInMonitor::phone = QStringLiteral("13800000001");
        // Fixes the clock at 2026-12-8 09:05:03. The expected date text, order number and creation
        // time in the cases below are all derived from this instant.
        db::locale::setClockForTests(QDateTime(QDate(2026, 12, 8), QTime(9, 5, 3)));
        // Logs in as amy with the rights allRights gives for "2"; amy is the name later expected
        // in the customer's KH_CZZ column.
        loginAs(QStringLiteral("amy"), allRights(QStringLiteral("2")));
        // Slips are recorded in the fixture's temporary folder, and the cases inspect them through
        // printed() and pdfFiles().
        printer = std::make_unique<print::RecordingPrinter>(dir.path());
        // Empties the customer groups, so each case inserts exactly the groups it expects in the
        // group combo box.
        exec(QStringLiteral("delete from client_type"));   // the groups are each case's own
    }
    void TearDown() override
    {
        // The recording printer is released before the base TearDown runs.
        printer.reset();
        SalesTest::TearDown();
        // Gives the clock back after the base TearDown, so later suites see the real time.
        db::locale::setClockForTests(std::nullopt);
    }

    // Opens the quick order as the unknown-caller window does, the call
    // monitor loaded unseen.
    ui::Form* open()
    {
        // Loads the monitor window first, so the quick order opens with a caller number available;
        // the window's text boxes then take the value of phone.
        ui::Windows::get(QStringLiteral("GtMain"));
        window = ui::Windows::open(QStringLiteral("frmNewCust"));
        return window;
    }
    // Opens it with a customer group chosen whose number the notice goes to.
    ui::Form* openWithNoticeGroup()
    {
        // Inserts the group only while the table is empty. Calling this in a loop, as the paging
        // case does, therefore keeps one group, and pick(0) always selects it.
        exec(QStringLiteral("insert into client_type (client_type, py_code) select '外卖', '13900000009' "
                            "where not exists (select * from client_type)"));
        open();
        // Selects index 0, the only group; its py_code is the number the notice is sent to.
        groups()->pick(0);
        return window;
    }
    void addLine(int row, const QString& name, const QString& price, const QString& quantity)
    {
        // Row 0 exists when the window opens, so only rows 1 and up need adding. Typed order is
        // used because the clerk types these rows.
        if (!rowExists(window, row)) rowsOf(window)->addRow(row, linerows::RowOrder::Typed);
        // Each box is typed into rather than assigned, so the window's own key handling recomputes
        // the line total and the order total.
        type(window, QStringLiteral("product"), row, name);
        type(window, QStringLiteral("Price"), row, price);
        type(window, QStringLiteral("num"), row, quantity);
        // A discount of 100 keeps the line at full price, so totals are price times quantity; for
        // example 20 × 2 = 40.
        type(window, QStringLiteral("zk"), row, QStringLiteral("100"));
    }
    void set(const char* name, const QString& text)
    {
        // Looks for a multi-line TextArea of that name first and falls back to a TextBox;
        // "descript" is read the same way in get.
        if (auto* area = window->findChild<ui::TextArea*>(QString::fromLatin1(name))) area->setText(text);
        else window->control<ui::TextBox>(QString::fromLatin1(name))->setText(text);
    }
    QString get(const char* name)
    {
        if (auto* area = window->findChild<ui::TextArea*>(QString::fromLatin1(name))) return area->text();
        return boxText(window, QString::fromLatin1(name));
    }
    // The box's text taken away key by key, as the clerk does.
    static void eraseKeys(ui::TextBox* typed)
    {
        // Focus plus End puts the caret after the last character, so each Backspace removes one
        // character and the count below empties the box.
        typed->setFocus();
        QTest::keyClick(typed, Qt::Key_End);
        // The length is read once before the loop, so the loop sends exactly as many Backspace
        // presses as there were characters, even though the text shrinks.
        for (qsizetype left = typed->text().size(); left > 0; --left) QTest::keyClick(typed, Qt::Key_Backspace);
    }
    ui::CheckBox* check(const char* name) { return window->control<ui::CheckBox>(QString::fromLatin1(name)); }
    ui::ComboBox* groups() { return window->control<ui::ComboBox>(QStringLiteral("Custtype")); }
    void save() { window->control<ui::PictureButton>(QStringLiteral("command1"))->click(); }
    bool isOpen() { return ui::Windows::loaded(QStringLiteral("frmNewCust")) != nullptr; }

    // Every printed line of the one slip printed.
    QStringList printedLines()
    {
        QStringList lines;
        // Anything other than exactly one recorded slip gives an empty list, so a second or
        // missing print makes the checks on the lines fail.
        if (printer->printed().size() != 1) return lines;
        // A slip's lines are the captions of its report-header fields, in order.
        for (const print::Field& field : printer->printed()[0].reportHeader.fields) lines << field.caption;
        return lines;
    }
    // The outbox rows as "MobilNO|Content|LmtSend|SendTime".
    QStringList outbox()
    {
        QStringList rows;
        // Reads the SMS database under database::guarded, on a connection of its own, separate
        // from the main data file.
        database::guarded([&] {
            auto connection = database::openSms();
            db::Recordset sms;
            sms.open(QStringLiteral("select MobilNO, Content, LmtSend, SendTime from sms"), *connection);
            // A null SendTime is shown as "<Null>", so an expected "|<Null>" means the notice is
            // queued and not yet sent.
            for (; !sms.eof(); sms.moveNext())
                rows << sms.field(0).toText() + QLatin1Char('|') + sms.field(1).toText() + QLatin1Char('|')
                            + sms.field(2).toText() + QLatin1Char('|')
                            + (sms.field(3).isNull() ? QStringLiteral("<Null>") : sms.field(3).toText());
        });
        return rows;
    }
    // The table name is appended to the query unquoted, so only literal table names are passed in.
    int rows(const char* table) { return count(QStringLiteral("select count(*) from ") + QLatin1String(table)); }
    // The rows of every table a save writes: customer, contact, order and lines.
    int storedRows() { return rows("company") + rows("KH_LXR") + rows("sales") + rows("SalesMX"); }

    // Created anew in each SetUp and released in TearDown, so every case starts with no recorded
    // slips.
    std::unique_ptr<print::RecordingPrinter> printer;
    // The quick order last opened by open(); the helpers use it.
    ui::Form* window = nullptr;
};

TEST_F(QuickOrder, OpensWithTheCallersNumberAndTheDesignDefaults)
{
    // Two groups are inserted so the check below shows that opening fills the combo box with both
    // but selects neither.
    exec(QStringLiteral("insert into client_type (client_type, py_code) values ('外卖', '139')"));
    exec(QStringLiteral("insert into client_type (client_type, py_code) values ('批发', '')"));
    open();
    // The window caption, as the window is designed.
    EXPECT_EQ(window->caption(), QStringLiteral("创建新客户并立即配送"));
    for (const char* box : {"companyname", "tel", "LXR", "company_address"})
        EXPECT_EQ(get(box), QStringLiteral("13800000001")) << box;
    // The date uses an unpadded day and hour but padded minutes and seconds: 9:05:03.
    EXPECT_EQ(get("salesdate"), QStringLiteral("2026-12-8 9:05:03"));
    // The order number is "SH" followed by the year's last two digits, the month, the day, the
    // hour, the minute and the second, none of them padded: 26, 12, 8, 9, 5 and 3 give SH26128953.
    EXPECT_EQ(get("orderno"), QStringLiteral("SH26128953"));
    EXPECT_EQ(get("Allzk"), QStringLiteral("100"));
    EXPECT_EQ(get("SelIndex"), QStringLiteral("计数"));
    EXPECT_TRUE(get("totalMx").isEmpty() && get("receivemoney").isEmpty() && get("KH_ID").isEmpty());
    // The slip box is ticked when the window opens, so a save prints unless it is unticked.
    EXPECT_EQ(check("ckflag")->value(), 1);
    // Summing the two values checks that both the invoice box and the GK box are unticked.
    EXPECT_EQ(check("invoicetype")->value() + check("GK")->value(), 0);
    EXPECT_EQ(groups()->listCount(), 2);
    // An index of -1 means no group is chosen. A save then has no number to send the notice to, as
    // a later case shows.
    EXPECT_EQ(groups()->listIndex(), -1);
    EXPECT_FALSE(rowExists(window, 1));
    for (const char* column : {"description", "product", "dw", "Price", "num", "zk", "TotalSM"})
        EXPECT_TRUE(text(window, QString::fromLatin1(column), 0).isEmpty()) << column;
    // The frame that holds the lines keeps its designed title.
    EXPECT_EQ(window->control<ui::Frame>(QStringLiteral("Frame1"))->title(), QStringLiteral("销售明细"));

    // Opening again brings the same window with what it holds.
    set("companyname", QStringLiteral("kept"));
    // Changing the caller number before reopening shows that reopening does not refill the boxes.
    StandInMonitor::phone = QStringLiteral("999");
    // Open returns the already-loaded window instead of a new one.
    EXPECT_EQ(ui::Windows::open(QStringLiteral("frmNewCust")), window);
    EXPECT_EQ(get("companyname"), QStringLiteral("kept"));
    ui::Windows::unloadAll();

    // No caller yet and no groups.
    StandInMonitor::phone.clear();
    // With no groups and no caller number, the four boxes open empty and the combo box has no
    // entries.
    exec(QStringLiteral("delete from client_type"));
    open();
    for (const char* box : {"companyname", "tel", "LXR", "company_address"}) EXPECT_TRUE(get(box).isEmpty()) << box;
    EXPECT_EQ(groups()->listCount(), 0);
}

// The widest values checked are the date, the order number and the whole-order discount.
TEST_F(QuickOrder, LongestDateNumberAndDiscountShowWhole)
{
    // Two-digit day and hour: the widest date and number the load puts in.
    db::locale::setClockForTests(QDateTime(QDate(2026, 12, 18), QTime(19, 45, 53)));
    open();
    // At 18 December 19:45:53 every part of the order number has two digits, so SH plus 26, 12,
    // 18, 19, 45 and 53 gives 14 characters, the widest the number gets.
    EXPECT_EQ(get("orderno"), QStringLiteral("SH261218194553"));
    for (const char* name : {"salesdate", "orderno", "Allzk"}) {
        const auto* box = window->control<ui::TextBox>(QString::fromLatin1(name));
        // textFits must hold for the loaded text at the box's width. The message shows the text
        // when it does not.
        EXPECT_TRUE(ui::textFits(box)) << name << " " << box->text().toStdString();
    }
}

TEST_F(QuickOrder, WholeOrderDiscountInvoiceWordsAndTotals)
{
    open();
    // Allzk holds the whole-order discount as a percentage. It is pushed onto the lines only when
    // Enter is pressed in it.
    auto* discount = window->control<ui::TextBox>(QStringLiteral("Allzk"));
    discount->setText(QStringLiteral("90"));
    discount->typeKey(13);   // only row 0 exists
    EXPECT_EQ(text(window, QStringLiteral("zk"), 0), QStringLiteral("90"));

    set("receivemoney", QStringLiteral("5"));
    // Line totals: A is 10 × 1 = 10, B is 20 × 2 = 40 and C is 1 × 3 = 3, so the order total is
    // 53.
    addLine(0, QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("1"));
    addLine(1, QStringLiteral("B"), QStringLiteral("20"), QStringLiteral("2"));
    addLine(2, QStringLiteral("C"), QStringLiteral("1"), QStringLiteral("3"));
    // An untouched fourth line is added so the case can show that Enter leaves an empty line's
    // discount alone.
    rowsOf(window)->addRow(3, linerows::RowOrder::Typed);
    EXPECT_EQ(get("totalMx"), QStringLiteral("53"));
    discount->setText(QStringLiteral("50"));
    discount->typeKey('5');   // other keys do nothing
    EXPECT_EQ(text(window, QStringLiteral("zk"), 0), QStringLiteral("100"));
    discount->setText(QStringLiteral("50"));
    // Enter sets 50 on each of the three filled lines, which halves the total: 53 × 0.5 = 26.5.
    discount->typeKey(13);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(text(window, QStringLiteral("zk"), row), QStringLiteral("50")) << row;
    EXPECT_TRUE(text(window, QStringLiteral("zk"), 3).isEmpty());
    EXPECT_EQ(get("totalMx"), QStringLiteral("26.5"));
    // The amount received is not changed by the new total.
    EXPECT_EQ(get("receivemoney"), QStringLiteral("5"));

    // Ticking the invoice box adds the invoice words to the end of the remarks.
    check("invoicetype")->click();
    set("descript", get("descript") + QStringLiteral("下午送"));
    // Clicking twice more unticks and then ticks again. The expected text shows that unticking
    // leaves the words in place and the second tick adds them again after the typed 下午送.
    check("invoicetype")->click();
    check("invoicetype")->click();
    EXPECT_EQ(get("descript"), QStringLiteral("要求提供发票下午送要求提供发票"));

    // command2 closes the window without saving, so no customer or order is stored.
    window->control<ui::PictureButton>(QStringLiteral("command2"))->click();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(rows("company") + rows("sales"), 0);
}

// The caller drops a dish from the middle: the clerk empties its line, and
// the whole-order discount still reaches every line below it, on screen and
// as stored.
TEST_F(QuickOrder, TheWholeOrderDiscountReachesEveryLineBelowAnEmptiedOne)
{
    // The notice group is chosen so the save also has a number to queue the notice to.
    openWithNoticeGroup();
    addLine(0, QStringLiteral("饺子"), QStringLiteral("10"), QStringLiteral("1"));
    addLine(1, QStringLiteral("面条"), QStringLiteral("20"), QStringLiteral("1"));
    addLine(2, QStringLiteral("米饭"), QStringLiteral("30"), QStringLiteral("1"));
    rowsOf(window)->addRow(3, linerows::RowOrder::Typed);
    for (const char* column : {"product", "Price", "num"}) eraseKeys(box(window, QString::fromLatin1(column), 1));
    EXPECT_EQ(get("totalMx"), QStringLiteral("40"));
    auto* discount = window->control<ui::TextBox>(QStringLiteral("Allzk"));
    // The box's 100 is erased before typing, so the new discount reads 90 and not 10090.
    eraseKeys(discount);
    QTest::keyClicks(discount, QStringLiteral("90"));
    QTest::keyClick(discount, Qt::Key_Return);
    EXPECT_EQ(get("totalMx"), QStringLiteral("36"));
    save();
    expectOnly(kSaved);
    // Only the two filled lines are stored. Their unitprice holds the discounted price (10 × 0.9 =
    // 9 and 30 × 0.9 = 27), and the order total is 36.
    EXPECT_EQ(dump({"select productname, zk, unitprice from SalesMX order by id", "select totlemoney from sales"}),
              QStringLiteral("饺子|90|9\n米饭|90|27\n36"));
}

TEST_F(QuickOrder, SaveStoresEverythingPrintsTheSlipAndQueuesTheNotice)
{
    const int product = addProduct(QStringLiteral("饺子"), QStringLiteral("J1"), QStringLiteral("12"));
    // The group name and the customer name both contain a single quote, so the save must store
    // them as text and not break its SQL.
    exec(QStringLiteral("insert into client_type (client_type, py_code) values ('O''Neil', '13900000009')"));
    // Sets the counter row to known values. The check near the end reads them back unchanged:
    // Today '2026-12-1' joined to LSH 4 gives 2026-12-14.
    exec(QStringLiteral("update JSQ set Today='2026-12-1', LSH=4"));
    ui::Form* main = ui::Windows::open(QStringLiteral("frmMain"));
    // The main window is left showing the sales list, so the case can check what its grid shows
    // after the save.
    main->findChild<ui::MenuItem*>(QStringLiteral("mnuSalesList"))->click();
    open();
    set("companyname", QStringLiteral("O'Brien 饭店"));
    set("LXR", QStringLiteral("王先生"));
    set("company_address", QStringLiteral(" 东门路1号 "));
    // Selects the group O'Neil. Its name is stored as the customer's type and as the order's
    // contact.
    groups()->pick(0);
    addLine(0, QStringLiteral("饺子"), QStringLiteral("12"), QStringLiteral("2"));
    addLine(1, QStringLiteral("汤"), QStringLiteral("10"), QStringLiteral("1"));
    set("receivemoney", QStringLiteral("20"));
    set("descript", QStringLiteral("放门口"));
    // The order has two lines, 12 × 2 + 10 × 1 = 34, with 20 received.
    save();

    expectOnly(kSaved);
    // A successful save closes the window.
    EXPECT_FALSE(isOpen());
    const QString id = scalar(QStringLiteral("select id from company"));
    EXPECT_EQ(rows("company"), 1);
    // The creation time is the clock's date at midnight, KH_CZZ is the logged-in user, and KH_GK
    // is 0 because the GK box was left unticked.
    EXPECT_EQ(scalar(QStringLiteral("select company_name || '|' || company_tel || '|' || company_client_type || '|' || "
                                    "KH_CZZ || '|' || KH_GK || '|' || company_createtime from company")).toStdString(),
              "O'Brien 饭店|13800000001|O'Neil|amy|0|2026-12-08 00:00:00");
    // The contact row points at the new customer's id.
    EXPECT_EQ(scalar(QStringLiteral("select Connect_name || '|' || companyid from KH_LXR")), QStringLiteral("王先生|") + id);
    // The order carries the new customer's id, the number from the clock, the group as its
    // contact, the total of 34 and the 20 received.
    EXPECT_EQ(scalar(QStringLiteral("select companyid || '|' || orderno || '|' || sales_connect || '|' || totlemoney "
                                    "|| '|' || receivemoney from sales")),
              id + QStringLiteral("|SH26128953|O'Neil|34|20"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from SalesMX where companyid=") + id), 2);
    // The order row and both of its lines share one indexflag value.
    EXPECT_EQ(count(QStringLiteral("select count(distinct indexflag) from (select indexflag from sales union all "
                                   "select indexflag from SalesMX)")), 1);
    // The order is booked as any order: its share of the new customer's
    // balances, its lines' stock and its total quantity; no counter change.
    EXPECT_EQ(balances(id.toInt()), QStringLiteral("14/34/3"));
    EXPECT_EQ(stockOf(product), 8);
    EXPECT_EQ(scalar(QStringLiteral("select TotalNum from sales")), QStringLiteral("3"));
    EXPECT_EQ(scalar(QStringLiteral("select Today || LSH from JSQ")), QStringLiteral("2026-12-14"));

    // The notice is name/phone/address, the items as name plus quantity plus 份, then the total.
    // The address keeps its surrounding spaces here, LmtSend is 1 and SendTime is null.
    EXPECT_EQ(outbox(), QStringList{QStringLiteral("13900000009|O'Brien 饭店/13800000001/ 东门路1号 [饺子2份汤1份]总计:34元|1|<Null>")});
    const QStringList printed = printedLines();
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_TRUE(printed.contains(QStringLiteral("订单号:SH26128953")));
    // The slip prints the address with its surrounding spaces trimmed.
    EXPECT_TRUE(printed.contains(QStringLiteral("配送地址:东门路1号")));
    // Item names are padded to 23 columns, a Chinese character counting as two: 饺子 takes 4 columns
    // plus 19 spaces. The quantity follows, then four spaces and the price.
    EXPECT_TRUE(printed.contains(QStringLiteral("饺子") + QString(19, QLatin1Char(' ')) + QStringLiteral("2    12")));
    // The remarks are the slip's last line.
    EXPECT_EQ(printed.last(), QStringLiteral("注:放门口"));
    // The slip's first line is printed in 11-point type.
    EXPECT_EQ(printer->printed()[0].reportHeader.fields.at(0).font.pointSize, 11);

    // The main grid shows the customer list, its view key unchanged.
    const auto* grid = main->control<ui::DataGrid>(QStringLiteral("DataGrid1"));
    // The grid holds one row, the new customer, keyed by its id in column 0.
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->cellText(0, 0), id);
    EXPECT_EQ(main->control<ui::TextBox>(QStringLiteral("SelectFun"))->text(), QStringLiteral("SalesList"));
}

TEST_F(QuickOrder, WalkSlipAndNoticeTakeTheSameRows)
{
    // The group's number 139 is where the notices in this case are sent.
    exec(QStringLiteral("insert into client_type (client_type, py_code) values ('外卖', '139')"));
    open();
    groups()->pick(0);
    addLine(0, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("2"));
    // A quantity of 0 still counts as a filled line.
    addLine(1, QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("0"));
    addLine(2, QStringLiteral("C"), QStringLiteral("1"), QStringLiteral("3"));
    save();
    expectOnly(kSaved);
    // Every filled row is a line, a quantity of 0 included.
    EXPECT_EQ(rows("SalesMX"), 3);
    // With the boxes left as opened, the name, phone and address are all the caller's number. The
    // total is 1 × 2 + 1 × 0 + 1 × 3 = 5.
    EXPECT_EQ(outbox(), QStringList{QStringLiteral("139|13800000001/13800000001/13800000001[A2份B0份C3份]总计:5元|1|<Null>")});
    const QStringList printed = printedLines();
    // "A" takes one column, so 22 spaces pad it to 23 columns.
    EXPECT_TRUE(printed.contains(QStringLiteral("A") + QString(22, QLatin1Char(' ')) + QStringLiteral("2    1")));
    EXPECT_TRUE(printed.join(QLatin1Char('\n')).contains(QStringLiteral("C")));

    // No products and the slip not wanted: one empty line, nothing printed, the notice queued.
    open();
    groups()->pick(0);
    // Unticks the slip box, so this save prints nothing; the earlier slip stays the only one
    // recorded.
    check("ckflag")->click();
    save();
    expectOnly(kSaved);
    EXPECT_EQ(printer->printed().size(), 1u);
    // The order with no items still stores one empty line, which takes the table from 3 rows to 4.
    EXPECT_EQ(rows("SalesMX"), 4);
    // With no items, the bracket holds only 份 and the total has no figure.
    EXPECT_EQ(outbox().last(), QStringLiteral("139|13800000001/13800000001/13800000001[份]总计:元|1|<Null>"));

    // Line 1 emptied: the other line alone is stored, printed and noticed.
    open();
    groups()->pick(0);
    addLine(0, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("2"));
    addLine(1, QStringLiteral("面条"), QStringLiteral("3"), QStringLiteral("1"));
    for (const char* column : {"product", "Price", "num"}) type(window, QString::fromLatin1(column), 0, QString());
    save();
    expectOnly(kSaved);
    EXPECT_EQ(rows("SalesMX"), 5);
    EXPECT_EQ(outbox().last(), QStringLiteral("139|13800000001/13800000001/13800000001[面条1份]总计:3元|1|<Null>"));
    ASSERT_EQ(printer->printed().size(), 2u);
    QStringList slip;
    for (const print::Field& field : printer->printed()[1].reportHeader.fields) slip << field.caption;
    // The slip puts a rule of 30 dashes directly above and directly below the single item line.
    const QString rule(30, QLatin1Char('-'));
    const QString item = QStringLiteral("面条") + QString(19, QLatin1Char(' ')) + QStringLiteral("1    3");
    EXPECT_TRUE(slip.join(QLatin1Char('\n')).contains(rule + QLatin1Char('\n') + item + QLatin1Char('\n') + rule));
}

TEST_F(QuickOrder, ASaveThatCannotBeStoredLeavesNothing)
{
    // The trigger aborts every insert into SalesMX. The lines are written after the customer,
    // contact and order, so the check below that no row of any of the four tables is left tests
    // that the whole save is undone together.
    exec(QStringLiteral("create trigger refuse_line before insert on SalesMX begin select raise(abort, 'lines refused'); end"));
    open();
    set("companyname", QStringLiteral("Shop"));
    addLine(0, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("2"));
    save();
    // Exactly one message is shown: the refusal, with no saved message before it.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("订单未能保存：")));
    EXPECT_EQ(messages.lastText(), QStringLiteral("订单未能保存：数据库拒绝了这项更改：它不符合数据表的规则"));
    messages.clear();
    EXPECT_EQ(storedRows(), 0);
    // The refused save keeps the window open with what was typed, so the clerk can try again.
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(get("companyname"), QStringLiteral("Shop"));
    EXPECT_EQ(text(window, QStringLiteral("product"), 0), QStringLiteral("A"));
    EXPECT_TRUE(printer->printed().empty());
    EXPECT_TRUE(outbox().isEmpty());
}

TEST_F(QuickOrder, BoxesTheirColumnsCannotTakeAreRefusedBeforeAnythingIsWritten)
{
    openWithNoticeGroup();
    addLine(0, QStringLiteral("饺子"), QStringLiteral("12"), QStringLiteral("2"));
    struct Case {
        const char* box;
        QString text;
        QString message;
    };
    // Each text is longer than its column allows (120 > 100, 51 > 50, 201 > 200), or is not a
    // date, or is blank, or is a number too large.
    const Case cases[] = {
        {"companyname", QString(120, QChar(0x540d)), QStringLiteral("客户名称太长，最多100个字")},
        {"LXR", QString(51, QLatin1Char('w')), QStringLiteral("联系人太长，最多50个字")},
        {"tel", QString(51, QLatin1Char('1')), QStringLiteral("电话太长，最多50个字")},
        {"company_address", QString(201, QChar(0x8def)), QStringLiteral("客户地址太长，最多200个字")},
        {"salesdate", QStringLiteral("明天下午"), QStringLiteral("销售日期不是一个合法的日期")},
        {"salesdate", QStringLiteral(" "), QStringLiteral("销售日期不能为空")},
        {"orderno", QString(51, QLatin1Char('S')), QStringLiteral("流水号太长，最多50个字")},
        {"totalMx", QStringLiteral("1e16"), QStringLiteral("订单金额太大，最多922337203685477.5807")},
    };
    for (const Case& c : cases) {
        // Remembers the box's text and puts it back after the case, so each case fails on its own
        // box alone.
        const QString kept = get(c.box);
        set(c.box, c.text);
        save();
        expectOnly(c.message);
        EXPECT_TRUE(isOpen()) << c.box;
        // The refused text stays in the box.
        EXPECT_EQ(get(c.box), c.text) << c.box;
        EXPECT_EQ(storedRows(), 0) << c.box;
        EXPECT_TRUE(outbox().isEmpty()) << c.box;
        EXPECT_TRUE(printer->printed().empty()) << c.box;
        set(c.box, kept);
    }

    // Texts that fill their columns exactly are stored whole.
    set("companyname", QString(100, QChar(0x540d)));
    set("company_address", QString(200, QChar(0x8def)));
    set("totalMx", QStringLiteral("Err"));   // no number: the total stays unset, as before
    save();
    expectOnly(kSaved);
    EXPECT_EQ(scalar(QStringLiteral("select company_name from company")), QString(100, QChar(0x540d)));
    EXPECT_EQ(scalar(QStringLiteral("select address from KH_LXR")), QString(200, QChar(0x8def)));
    // The lines store the sale date as the text the window shows.
    EXPECT_EQ(scalar(QStringLiteral("select salesdate from SalesMX")), QStringLiteral("2026-12-8 9:05:03"));
    // A total that is not a number stores no total.
    EXPECT_EQ(scalar(QStringLiteral("select totlemoney from sales")), QString());
}

// A line box its column cannot take is refused by the order windows' line
// rule, naming the line and the box, before anything is written; the typed
// text stays. A name that fills its column is stored whole, as the notice says.
TEST_F(QuickOrder, LineBoxesTheirColumnsCannotTakeAreRefusedNamingTheLine)
{
    openWithNoticeGroup();
    set("companyname", QStringLiteral("Shop"));
    addLine(0, QStringLiteral("饺子"), QStringLiteral("12"), QStringLiteral("2"));
    addLine(1, QStringLiteral("汤"), QStringLiteral("10"), QStringLiteral("1"));
    struct Case {
        int row;
        const char* box;
        QString text;
        QString message;
    };
    const Case cases[] = {
        {1, "product", QString(120, QChar(0x6c64)), QStringLiteral("第2行商品太长，最多100个字")},
        {1, "Price", QStringLiteral("abc"), QStringLiteral("第2行单价必须是数字")},
        {1, "zk", QStringLiteral("x"), QStringLiteral("第2行折扣必须是数字")},
        {0, "num", QStringLiteral("两份"), QStringLiteral("第1行数量必须是数字")},
    };
    for (const Case& c : cases) {
        const QString box = QString::fromLatin1(c.box);
        const QString kept = text(window, box, c.row);
        type(window, box, c.row, c.text);
        save();
        expectOnly(c.message);
        EXPECT_TRUE(isOpen()) << c.box;
        EXPECT_EQ(text(window, box, c.row), c.text) << c.box;
        EXPECT_EQ(storedRows(), 0) << c.box;
        EXPECT_TRUE(outbox().isEmpty()) << c.box;
        EXPECT_TRUE(printer->printed().empty()) << c.box;
        // Restores the line's earlier text, so the next case fails only on its own box.
        type(window, box, c.row, kept);
    }

    const QString fullName(100, QChar(0x6c64));
    // A name of exactly 100 characters, the column's limit, passes the line check.
    type(window, QStringLiteral("product"), 1, fullName);
    save();
    expectOnly(kSaved);
    EXPECT_EQ(scalar(QStringLiteral("select productname from SalesMX order by id desc limit 1")), fullName);
    ASSERT_EQ(outbox().size(), 1);
    // The notice carries the full 100-character name between the two items.
    EXPECT_TRUE(outbox()[0].contains(QStringLiteral("饺子2份") + fullName + QStringLiteral("1份"))) << outbox()[0].toStdString();
}

// Another workstation holding the data file or the SMS file beside it: the
// save says so and that it may be tried again, writes nothing in either file
// and keeps the window as typed; once the file is free the same save stores
// the order with its notice to the group's number.
TEST_F(QuickOrder, ASaveRefusedWhileAnotherWorkstationWritesSaysSoAndCanBeRepeated)
{
    using Hold = OtherWorkstationWriting::Hold;
    using File = OtherWorkstationWriting::File;
    struct Case {
        const char* what;
        Hold hold;
        File file;
    };
    // The other workstation either holds a write lock or an exclusive lock, on either the data
    // file or the SMS file.
    const Case cases[] = {
        {"data file, a colleague saving", Hold::Write, File::Main},
        {"data file, a colleague committing", Hold::Exclusive, File::Main},
        {"SMS file, a colleague queueing", Hold::Write, File::Sms},
        {"SMS file, a colleague committing", Hold::Exclusive, File::Sms},
    };
    exec(QStringLiteral("insert into client_type (client_type, py_code) values ('外卖', '13900000009')"));
    int orders = 0;
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.what);
        // Each case opens a fresh window, because the previous case's successful save closed it.
        open();
        set("companyname", name);
        groups()->pick(0);
        addLine(0, QStringLiteral("饺子"), QStringLiteral("12"), QStringLiteral("2"));
        {
            // The other workstation's lock lasts only for this block, so it is released before the
            // repeat save.
            OtherWorkstationWriting other(c.hold, c.file);
            save();
        }
        // Lets pending events run before the messages are counted.
        QCoreApplication::processEvents();
        ASSERT_EQ(messages.shown().size(), 1u) << c.what;
        EXPECT_EQ(messages.lastText(), QStringLiteral("订单未能保存：另一台电脑正在使用数据文件，这次没有改变任何数据，"
                                                      "输入的内容仍然保留，请再试一次")) << c.what;
        messages.clear();
        EXPECT_TRUE(isOpen()) << c.what;
        EXPECT_EQ(get("companyname"), name);
        EXPECT_EQ(text(window, QStringLiteral("product"), 0), QStringLiteral("饺子")) << c.what;
        // Each stored order adds four rows: one customer, one contact, one order and one line. The
        // refusal adds none.
        EXPECT_EQ(storedRows(), 4 * orders) << c.what;
        EXPECT_EQ(outbox().size(), orders) << c.what;
        EXPECT_EQ(printer->printed().size(), std::size_t(orders)) << c.what;

        // The same save, repeated after the lock is released, succeeds.
        save();
        expectOnly(kSaved);
        ++orders;
        EXPECT_EQ(storedRows(), 4 * orders) << c.what;
        ASSERT_EQ(outbox().size(), orders) << c.what;
        // The notice goes to the group's number with the total 12 × 2 = 24.
        EXPECT_EQ(outbox().last(), QStringLiteral("13900000009|") + name
                                       + QStringLiteral("/13800000001/13800000001[饺子2份]总计:24元|1|<Null>"));
    }
}

// A notice is queued only with a number to send it to: an order whose group
// has none stored is saved, and the operator is told that no notice went.
TEST_F(QuickOrder, AnOrderWhoseGroupHasNoNumberIsSavedAndSaysNoNoticeWasQueued)
{
    const QString noNotice = QStringLiteral("订单已保存，但短信通知未能加入发送队列：");
    const QString noNumber = QStringLiteral("客户分类“外卖”没有登记收信的手机号码");
    struct Case {
        const char* what;
        // Spliced into the insert as it stands, so the quotes and the word null are part of the
        // string.
        const char* pyCode;   // as SQL
        bool pickGroup;
        bool groupGoneMeanwhile;
        QString reason;       // empty: queued to the number as stored
    };
    // Only "two numbers" has a reason left empty, so it is the only case expected to queue a
    // notice.
    const Case cases[] = {
        {"no group chosen", "'13900000009'", false, false, QStringLiteral("没有选择客户分类，没有收信的手机号码")},
        {"an empty number", "''", true, false, noNumber},
        {"no number", "null", true, false, noNumber},
        {"a number of spaces", "'   '", true, false, noNumber},
        {"the group removed since the window opened", "'13900000009'", true, true, noNumber},
        {"two numbers", "' 139;138'", true, false, QString()},
    };
    int queued = 0;
    for (const Case& c : cases) {
        // The groups are recreated for each case, so pick(0) selects this case's one group.
        exec(QStringLiteral("delete from client_type"));
        exec(QStringLiteral("insert into client_type (client_type, py_code) values ('外卖', %1)").arg(QLatin1String(c.pyCode)));
        const QString name = QString::fromLatin1(c.what);
        open();
        set("companyname", name);
        if (c.pickGroup) groups()->pick(0);
        // The group is deleted after it was chosen, so the save finds no row for the chosen name.
        if (c.groupGoneMeanwhile) exec(QStringLiteral("delete from client_type"));
        // Unticks the slip box, so no printing takes part in these cases.
        check("ckflag")->click();
        save();
        QStringList shown;
        for (const auto& message : messages.shown()) shown << message.text;
        messages.clear();
        // Saved comes first; when no notice is queued, a second message gives the reason.
        const QStringList expected = c.reason.isEmpty() ? QStringList{kSaved} : QStringList{kSaved, noNotice + c.reason};
        EXPECT_EQ(shown, expected) << c.what;
        EXPECT_FALSE(isOpen()) << c.what;
        // The order is stored in every case, whether or not the notice was queued.
        EXPECT_EQ(count(QStringLiteral("select count(*) from company where company_name='%1'").arg(name)), 1) << c.what;
        if (c.reason.isEmpty()) ++queued;
        ASSERT_EQ(outbox().size(), queued) << c.what;
    }
    // The number is used as stored, leading space and semicolon included.
    EXPECT_TRUE(outbox().last().startsWith(QStringLiteral(" 139;138|two numbers/")));
}

// An SMS file that cannot take the notice leaves the order to be stored
// alone: after the order's message the operator is told that its notice was
// not queued, and why.
TEST_F(QuickOrder, AnOutboxThatCannotBeUsedLeavesTheOrderSavedAndSaysSo)
{
    const QString smsFile = path(QStringLiteral("hvcrm/SMS.mdb"));
    const QString noNotice = QStringLiteral("订单已保存，但短信通知未能加入发送队列：");
    // Runs a statement against the SMS database to damage its outbox for one case.
    const auto spoil = [&](const QString& sql) { database::openSms()->execute(sql); };
    struct Case {
        const char* what;
        std::function<void()> spoil;
        QString reason;
    };
    const Case cases[] = {
        {"missing", [&] { QFile::remove(smsFile); }, QStringLiteral("文件不存在")},
        {"no database",
         [&] {
             QFile file(smsFile);
             file.open(QIODevice::WriteOnly);
             // Fills the file with 4096 bytes that are not a database.
             file.write(QByteArray(4096, 'x'));
         },
         QStringLiteral("这个文件不是本系统的数据文件，或已损坏：请换回备份的数据文件")},
        {"no outbox", [&] { spoil(QStringLiteral("drop table sms")); }, QStringLiteral("数据文件中缺少数据表")},
        {"a column missing", [&] { spoil(QStringLiteral("alter table sms drop column RecTime")); },
         QStringLiteral("短信数据库的发送队列中没有 RecTime 字段")},
    };
    exec(QStringLiteral("insert into client_type (client_type, py_code) values ('外卖', '13900000009')"));
    for (const Case& c : cases) {
        c.spoil();
        open();
        set("companyname", QString::fromLatin1(c.what));
        groups()->pick(0);
        save();
        // Two messages: the saved message, then the notice-failure message with its reason.
        ASSERT_EQ(messages.shown().size(), 2u) << c.what;
        EXPECT_EQ(messages.shown()[0].text, kSaved) << c.what;
        EXPECT_TRUE(messages.shown()[1].text.startsWith(noNotice)) << messages.shown()[1].text.toStdString();
        EXPECT_TRUE(messages.shown()[1].text.contains(c.reason)) << messages.shown()[1].text.toStdString();
        messages.clear();
        EXPECT_FALSE(isOpen()) << c.what;
        EXPECT_EQ(count(QStringLiteral("select count(*) from company where company_name='%1'").arg(QLatin1String(c.what))), 1);
        // Removes the damaged SMS file and has the databases ensured again, so the next case
        // starts from a fresh SMS file.
        QFile::remove(smsFile);
        firststart::ensureDatabases();
    }
    // Four cases, each storing one order of four rows (customer, contact, order and one empty
    // line), make 16.
    EXPECT_EQ(storedRows(), 4 * int(std::size(cases)));
}

// The group's number is read in the order's own transaction: when it cannot
// be read, the save is refused whole, never queued to no number.
TEST_F(QuickOrder, AGroupThatCannotBeLookedUpRefusesTheSave)
{
    exec(QStringLiteral("insert into client_type (client_type, py_code) values ('外卖', '13900000009')"));
    open();
    set("companyname", QStringLiteral("Shop"));
    groups()->pick(0);
    addLine(0, QStringLiteral("饺子"), QStringLiteral("12"), QStringLiteral("2"));
    // Drops the groups table after the group was chosen, so reading its number fails inside the
    // save.
    exec(QStringLiteral("drop table client_type"));
    save();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.lastText(),
              QStringLiteral("订单未能保存：数据文件中缺少数据表：这个数据文件不完整或不是本系统的，请换回备份的数据文件"));
    messages.clear();
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(get("companyname"), QStringLiteral("Shop"));
    EXPECT_EQ(storedRows(), 0);
    EXPECT_TRUE(outbox().isEmpty());
    EXPECT_TRUE(printer->printed().empty());
}

TEST_F(QuickOrder, NoPrinterIsToldAndTheSlipCanBeKeptAsPdf)
{
    // The printer reports that no printer is available, so the save offers to keep the slip as a
    // PDF.
    printer->setNoPrinter(true);
    const QString chosen = dir.filePath(QStringLiteral("quick.pdf"));
    // The save-file chooser returns the chosen path without showing a dialog.
    ui::setSaveFileChooser([&](const ui::SaveFileRequest&) { return chosen; });
    openWithNoticeGroup();
    set("companyname", QStringLiteral("Shop"));
    addLine(0, QStringLiteral("饺子"), QStringLiteral("12"), QStringLiteral("2"));
    // The answer Yes is given to the next question the save asks: whether to save the slip as a
    // PDF.
    messages.answerNext(ui::Answer::Yes);
    save();
    ASSERT_EQ(messages.shown().size(), 3u);
    EXPECT_EQ(messages.shown()[0].text, kSaved);
    EXPECT_EQ(messages.shown()[1].text, QStringLiteral("没有可用的打印机，请先安装并设置默认打印机。\n是否将其保存为 PDF 文件？"));
    // The message gives the path in the platform's native separators.
    EXPECT_EQ(messages.shown()[2].text, QStringLiteral("已保存为 PDF 文件：") + QDir::toNativeSeparators(chosen));
    const std::vector<PdfPage> pages = readPdf(chosen);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].text().contains(QStringLiteral("订单号:SH26128953")));
    // The order is stored (four rows) and its notice queued, whatever happens to the slip.
    EXPECT_EQ(storedRows(), 4);
    EXPECT_EQ(outbox().size(), 1);
    messages.clear();

    // Declined: the order stands, no file, the notice still queued.
    QFile::remove(chosen);
    openWithNoticeGroup();
    set("companyname", QStringLiteral("Shop2"));
    // No is given to the PDF question this time, so no file is written.
    messages.answerNext(ui::Answer::No);
    save();
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].text, QStringLiteral("没有可用的打印机，请先安装并设置默认打印机。\n是否将其保存为 PDF 文件？"));
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_EQ(rows("company"), 2);
    EXPECT_EQ(outbox().size(), 2);
    // Resets the chooser, so later cases do not get this path back.
    ui::setSaveFileChooser({});
}

// Names made only of spaces count as empty.
TEST_F(QuickOrder, NameAndContactAreRequired)
{
    open();
    set("companyname", QStringLiteral("   "));
    save();
    // The name is checked first. Once it is filled, the contact of two spaces is refused next.
    expectOnly(QStringLiteral("客户名称不能为空"));
    set("companyname", QStringLiteral("Shop"));
    set("LXR", QStringLiteral("  "));
    save();
    expectOnly(QStringLiteral("联系人不能为空"));
    EXPECT_EQ(storedRows(), 0);
    EXPECT_TRUE(outbox().isEmpty());
    EXPECT_TRUE(isOpen());
}

// The slip of a long order goes on over pages, its heading atop each, to its
// total; forty-one lines just fill a sheet: no further sheet carries the item
// heading alone. An item whose long name wraps its line prints whole on one
// sheet with its quantity and price.
TEST_F(QuickOrder, ASlipGoesOnOverPagesToItsTotalAndNoFurther)
{
    // A name long enough to wrap its slip line.
    const QString longName = QStringLiteral("不锈钢内六角圆柱头螺丝M8x31加长型防松动镀锌平垫弹垫组合套装工具箱配件包");
    const struct {
        int lines;
        size_t sheets;
        QString name, price;
        bool wraps = false;   // each item's line wraps onto a second one
    } cases[] = {{60, 2, QStringLiteral("饺子"), QStringLiteral("1")},
                 {41, 1, QStringLiteral("饺子"), QStringLiteral("1")},
                 {50, 3, longName, QStringLiteral("31.5"), true},
                 {56, 3, longName, QStringLiteral("31.5"), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        openWithNoticeGroup();
        set("companyname", QStringLiteral("Shop%1").arg(c.lines));
        QStringList items;
        for (int row = 0; row < c.lines; ++row) {
            // Numbers the items with two digits, so 饺子01 through 饺子60 each appear only once on the
            // slip.
            const QString name = c.name + QStringLiteral("%1").arg(row + 1, 2, 10, QLatin1Char('0'));
            addLine(row, name, c.price, QStringLiteral("1"));
            items << name + QStringLiteral(" 1 ") + c.price;
        }
        save();
        expectOnly(kSaved);
        // Each case adds one PDF. The case's index plus one is the expected count, so the last
        // file is this case's slip.
        ASSERT_EQ(printer->pdfFiles().size(), &c - cases + 1);
        const std::vector<PdfPage> pages = readPdf(printer->pdfFiles().last());
        ASSERT_EQ(pages.size(), c.sheets);
        QStringList all;
        for (const PdfPage& page : pages) {
            ASSERT_FALSE(page.words.empty());
            // Every sheet carries the item heading exactly once, and each sheet after the first
            // starts with it.
            EXPECT_EQ(page.lines().count(QStringLiteral("商品 数量 单价")), 1);
            if (&page != &pages[0]) EXPECT_EQ(page.lines().first(), QStringLiteral("商品 数量 单价"));
            all += page.lines();
        }
        // Each item, name, quantity and price, is found whole on exactly one sheet, so no item is
        // split across a page break.
        for (const QString& item : items)
            EXPECT_EQ(pagesHoldingWhole(pages, item), 1) << item.toStdString();
        // Without wrapping, the lines holding the name are exactly the items, in order.
        if (!c.wraps) EXPECT_EQ(all.filter(c.name), items);
        else EXPECT_GT(all.size(), 2 * c.lines);
        // The slip ends with the total, lines × price: 60 × 1 = 60, or 50 × 31.5 = 1575, printed
        // without decimals.
        EXPECT_EQ(all.last(), QStringLiteral("总计：%1 元 回款:").arg(QString::number(c.lines * c.price.toDouble())));
    }
}

} // namespace
