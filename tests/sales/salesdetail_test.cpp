// The order editor: the load of stored lines, and saves that move stock and
// balances by the difference, for the same or another customer.
#include "tests/sales/salesfixture.h"
#include "tests/support/datafolder.h"

#include "common/mymode.h"
#include "common/sqltext.h"
#include "platform/ui/windows.h"

#include <QScreen>

namespace {

// The customer card as the opener sees it: it notes the customer it loaded.
class StandInCard : public ui::Form {
public:
    // Registered under the name frmCustDetail by the card test, so opening the customer card
    // builds this class instead.
    StandInCard() : ui::Form(QStringLiteral("frmCustDetail")) {}
    // Records the record id that is current at load time, so a test can tell which customer a load
    // was for and whether a second load happened.
    void Form_Load() override { loadedFor = Mymode::CurrentRecordId; }
    // Static, so the value outlives the form; nothing here resets it, so each test sets
    // CurrentRecordId before it relies on it.
    static inline int loadedFor = 0;
};

// Fixture for the editor window: it writes stored orders straight into the tables, then drives the
// window through its controls.
class OrderEditor : public SalesTest {
protected:
    // One stored order line, kept as text and put straight into the SQL, so price and quantity
    // must be numeric strings.
    struct StoredLine {
        QString name;
        QString price;
        QString quantity;
    };
    // A booked order of the customer with these lines (discount 100); its
    // effect on stock and balances is already applied by the caller's data.
    int addOrder(int customerId, const QString& total, const QString& received, const std::vector<StoredLine>& lines)
    {
        // Each order gets a key k1, k2, … from the fixture's counter; the same key goes into the
        // header's indexflag and each line's indexflag, so two orders never share lines.
        const QString key = QStringLiteral("k%1").arg(++orders);
        // TotalNum is the sum of the line quantities: lines of 2, 1 and 1 give 4.
        double quantity = 0;
        for (const StoredLine& line : lines) quantity += line.quantity.toDouble();
        // The header gets invoicetype '1' and Booked 1, and its total and received amount are
        // written as given, not computed from the lines, so a test can store a total of 99 against
        // a line worth 15.
        exec(QStringLiteral("insert into sales (companyid,orderno,salesdate,totlemoney,receivemoney,indexflag,description,"
                            "invoicetype,sal_gk,TotalNum,Booked) values (%1,'SH1','2026-01-05 09:00:00',%2,%3,%4,'备注','1','0',%5,1)")
                 .arg(customerId).arg(total, received, sqltext::quoted(key)).arg(quantity));
        // Takes the new id as the largest id, which relies on ids rising with each insert.
        const int id = scalar(QStringLiteral("select max(id) from sales")).toInt();
        // Each line gets discount 100 and unitprice = price × quantity, e.g. 10 × 3 = 30; an empty
        // list writes a header with no lines.
        for (const StoredLine& line : lines)
            exec(QStringLiteral("insert into SalesMX (productname,companyid,price,zk,num,unitprice,indexflag) values (%1,%2,%3,100,%4,%5,%6)")
                     .arg(sqltext::quoted(line.name)).arg(customerId)
                     .arg(line.price, line.quantity, QString::number(line.price.toDouble() * line.quantity.toDouble()), sqltext::quoted(key)));
        return id;
    }
    // The editor reads the order to load from Mymode::CurrentRecordId, so the id must be set
    // before the window opens.
    ui::Form* openEditor(int orderId)
    {
        Mymode::CurrentRecordId = orderId;
        return ui::Windows::open(QStringLiteral("SalesDetail"));
    }
    // Saves the way a click on the command1 button does.
    void save(ui::Form* window) { window->control<ui::PictureButton>(QStringLiteral("command1"))->click(); }
    // True while the editor is loaded: a successful save closes it, and a refused one leaves it
    // open.
    bool isOpen() { return ui::Windows::loaded(QStringLiteral("SalesDetail")) != nullptr; }

    // Counter behind the addOrder keys; gtest builds a new fixture for each test, so it starts at
    // zero each time.
    int orders = 0;
};

TEST_F(OrderEditor, LoadShowsEachStoredLineOnceWithAnEmptyRowBelow)
{
    const int customer = addCustomer(QStringLiteral("海维"));
    addProduct(QStringLiteral("Bolt"), QStringLiteral("B1"), QStringLiteral("10"), QStringLiteral("只"));
    // Two products share the name Bolt; the load must still show the stored Bolt line once.
    addProduct(QStringLiteral("Bolt"), QStringLiteral("B2"), QStringLiteral("10"), QStringLiteral("只"));   // one name, two products
    addProduct(QStringLiteral("Nut"), QStringLiteral("N1"), QStringLiteral("5"), QStringLiteral("个"));
    // Order one has a single Nut line, 3 at 5, under a stored total of 99.
    const int one = addOrder(customer, QStringLiteral("99"), QStringLiteral("0"), {{QStringLiteral("Nut"), QStringLiteral("5"), QStringLiteral("3")}});
    const int three = addOrder(customer, QStringLiteral("77"), QStringLiteral("7"),
                               {{QStringLiteral("Bolt"), QStringLiteral("10"), QStringLiteral("2")},
                                {QStringLiteral("Gone"), QStringLiteral("1"), QStringLiteral("1")},
                                {QStringLiteral("Nut"), QStringLiteral("5"), QStringLiteral("1")}});

    ui::Form* window = openEditor(one);
    EXPECT_EQ(text(window, QStringLiteral("product"), 0), QStringLiteral("Nut"));
    // The code and unit are not stored on the line; they come from the product with the line's
    // name.
    EXPECT_EQ(text(window, QStringLiteral("description"), 0), QStringLiteral("N1"));
    EXPECT_EQ(text(window, QStringLiteral("dw"), 0), QStringLiteral("个"));
    // Line total 5 × 3 = 15.
    EXPECT_EQ(text(window, QStringLiteral("TotalSM"), 0), QStringLiteral("15"));
    // Exactly one empty row follows the last stored line.
    EXPECT_TRUE(rowExists(window, 1));
    EXPECT_TRUE(text(window, QStringLiteral("num"), 1).isEmpty());
    EXPECT_FALSE(rowExists(window, 2));
    // The header shows the stored 99, not the 15 its lines add up to.
    EXPECT_EQ(boxText(window, QStringLiteral("totalMx")), QStringLiteral("99"));
    EXPECT_EQ(boxText(window, QStringLiteral("CustName")), QStringLiteral("北京路1号"));
    EXPECT_EQ(boxText(window, QStringLiteral("KH_ID")), QString::number(customer));
    // Checked because addOrder stores invoicetype '1'.
    EXPECT_TRUE(window->control<ui::CheckBox>(QStringLiteral("invoicetype"))->isChecked());
    EXPECT_TRUE(window->findChild<ui::ListBox*>(QStringLiteral("List1"))->isHidden());
    ui::Windows::unload(window);

    // Order three holds a line named Gone that matches no product; it still shows, in stored
    // order, with an empty code.
    window = openEditor(three);
    EXPECT_EQ(text(window, QStringLiteral("product"), 0), QStringLiteral("Bolt"));
    EXPECT_EQ(text(window, QStringLiteral("product"), 1), QStringLiteral("Gone"));
    EXPECT_TRUE(text(window, QStringLiteral("description"), 1).isEmpty());
    EXPECT_EQ(text(window, QStringLiteral("product"), 2), QStringLiteral("Nut"));
    // Three lines, then the empty row at index 3, and nothing after it.
    EXPECT_TRUE(rowExists(window, 3));
    EXPECT_FALSE(rowExists(window, 4));
    EXPECT_EQ(boxText(window, QStringLiteral("receivemoney")), QStringLiteral("7"));
}

TEST_F(OrderEditor, SavesMoveStockAndBalancesByTheDifference)
{
    // The last three values given to addCustomer are what balances() reports, here 30/30/3.
    const int customer = addCustomer(QStringLiteral("海维"), QStringLiteral("a"), QStringLiteral("30"), QStringLiteral("30"), QStringLiteral("3"));
    const int nut = addProduct(QStringLiteral("Nut"), QStringLiteral("N1"), QStringLiteral("10"), QStringLiteral("个"), QStringLiteral("7"));
    // One line, 3 × 10 = 30, nothing received, matching the customer's 30/30/3.
    const int order = addOrder(customer, QStringLiteral("30"), QStringLiteral("0"), {{QStringLiteral("Nut"), QStringLiteral("10"), QStringLiteral("3")}});

    // Unchanged: nothing moves, the line is written anew.
    save(openEditor(order));
    // An unchanged save still succeeds, closes the editor and leaves CurrentRecordId on the
    // order's customer.
    expectOnly(QStringLiteral("订单修改操作成功！"));
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(Mymode::CurrentRecordId, customer);
    EXPECT_EQ(stockOf(nut), 7);
    EXPECT_EQ(balances(customer), QStringLiteral("30/30/3"));
    // The one stored line is rewritten, not duplicated.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SalesMX")), 1);

    // Quantity 3 -> 5.
    ui::Form* window = openEditor(order);
    type(window, QStringLiteral("num"), 0, QStringLiteral("5"));
    // Typing the quantity recomputes the header total, 5 × 10 = 50, before any save.
    EXPECT_EQ(boxText(window, QStringLiteral("totalMx")), QStringLiteral("50"));
    save(window);
    // Stock falls by the difference, 5 − 3 = 2, from 7 to 5; the three balance values rise by 20,
    // 20 and 2.
    EXPECT_EQ(stockOf(nut), 5);
    EXPECT_EQ(balances(customer), QStringLiteral("50/50/5"));

    // Received 0 -> 80 (above the total: the order leaves nothing unpaid) and then down by 50.
    window = openEditor(order);
    // Received 80 on a total of 50 leaves max(0, 50 − 80) = 0 unpaid, so only the first value
    // drops, from 50 to 0.
    window->control<ui::TextBox>(QStringLiteral("receivemoney"))->setText(QStringLiteral("80"));
    save(window);
    EXPECT_EQ(balances(customer), QStringLiteral("0/50/5"));
    window = openEditor(order);
    // Received 30 leaves 50 − 30 = 20 unpaid, so the first value comes back up to 20; a change of
    // money alone leaves stock as it was.
    window->control<ui::TextBox>(QStringLiteral("receivemoney"))->setText(QStringLiteral("30"));
    save(window);
    EXPECT_EQ(balances(customer), QStringLiteral("20/50/5"));
    EXPECT_EQ(stockOf(nut), 5);
    // Drops the success messages of these saves so the next checks start empty.
    messages.clear();

    // Another customer: the order leaves the first and enters the second.
    const int other = addCustomer(QStringLiteral("其他"), QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    window = openEditor(order);
    // Changing KH_ID moves the order: the first customer loses its 20, 50 and 5, down to 0/0/0,
    // and the second gains them, 1+20, 1+50, 1+5 = 21/51/6.
    window->control<ui::TextBox>(QStringLiteral("KH_ID"))->setText(QString::number(other));
    save(window);
    EXPECT_EQ(balances(customer), QStringLiteral("0/0/0"));
    EXPECT_EQ(balances(other), QStringLiteral("21/51/6"));
    EXPECT_EQ(scalar(QStringLiteral("select companyid from sales where id=%1").arg(order)), QString::number(other));
}

// The share of what a customer owes is what the order leaves unpaid, never
// less than nothing: moved to another customer, an order takes from the first
// exactly what the new order added and gives it to the second.
TEST_F(OrderEditor, AMovedOrderTakesBackTheShareItAdded)
{
    // Price 100 and stock 10, so a quantity of ±1 moves the totals by ±100.
    addProduct(QStringLiteral("Nut"), QStringLiteral("N1"), QStringLiteral("100"), QStringLiteral("个"), QStringLiteral("10"));
    // Paid beyond the total, paid in part, a return.
    const struct {
        const char *quantity, *received, *share;
    } cases[] = {{"1", "120", "0/100/1"}, {"1", "60", "40/100/1"}, {"-1", "0", "0/-100/-1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.received);
        // New customers on each pass, so a customer's balance is exactly this order's share.
        const int jia = addCustomer(QStringLiteral("甲"));
        const int yi = addCustomer(QStringLiteral("乙"));
        ui::Form* entry = openNewOrder(jia);
        // The order is entered in the new-order window: code N1 and then key 13 (Enter) fill the
        // line from the product before the quantity is typed.
        type(entry, QStringLiteral("description"), 0, QStringLiteral("N1"));
        box(entry, QStringLiteral("description"), 0)->typeKey(13);
        type(entry, QStringLiteral("num"), 0, QString::fromLatin1(c.quantity));
        entry->control<ui::TextBox>(QStringLiteral("receivemoney"))->setText(QString::fromLatin1(c.received));
        save(entry);
        EXPECT_EQ(balances(jia), QString::fromLatin1(c.share));

        // The order just saved is the newest header.
        ui::Form* window = openEditor(scalar(QStringLiteral("select max(id) from sales")).toInt());
        window->control<ui::TextBox>(QStringLiteral("KH_ID"))->setText(QString::number(yi));
        save(window);
        // The move takes back exactly the share the first save added and hands the same share to
        // the other customer.
        EXPECT_EQ(balances(jia), QStringLiteral("0/0/0"));
        EXPECT_EQ(balances(yi), QString::fromLatin1(c.share));
        // Closes every window and clears the messages, so the next case starts with neither.
        ui::Windows::unloadAll();
        messages.clear();
    }
}

TEST_F(OrderEditor, SavesTheOrderItLoadedAndRefusesWhatItCannot)
{
    const int customer = addCustomer(QStringLiteral("海维"), QStringLiteral("a"), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("1"));
    // The only product is named Bolt2, while the first order's stored line is named Bolt, so that
    // line matches no product.
    const int bolt = addProduct(QStringLiteral("Bolt2"), QStringLiteral("B1"), QStringLiteral("10"), QStringLiteral("只"), QStringLiteral("0"));
    const int first = addOrder(customer, QStringLiteral("10"), QStringLiteral("0"), {{QStringLiteral("Bolt"), QStringLiteral("10"), QStringLiteral("1")}});
    // The second order has no lines.
    const int second = addOrder(customer, QStringLiteral("5"), QStringLiteral("0"), {});

    // The product was renamed after the order: its line survives the save.
    ui::Form* window = openEditor(first);
    EXPECT_EQ(text(window, QStringLiteral("product"), 0), QStringLiteral("Bolt"));
    // Pointing CurrentRecordId at another order after the load must not redirect the save: the
    // editor writes the order it loaded.
    Mymode::CurrentRecordId = second;
    window->control<ui::TextBox>(QStringLiteral("sales_connect"))->setText(QStringLiteral("新联系人"));

    // A clerk whose rights string has e_sals=0 gets an error with its own title, and nothing is
    // saved.
    loginAs(QStringLiteral("clerk"), allRights().replace(QStringLiteral("e_sals=1;"), QStringLiteral("e_sals=0;")));
    save(window);
    expectOnly(QStringLiteral("您无权修改定购资料"), ui::Icon::Error, QStringLiteral("修改资料"));
    // Rights restored, the same window saves.
    loginAs(QStringLiteral("system"), allRights());

    save(window);
    expectOnly(QStringLiteral("订单修改操作成功！"));
    // Only the loaded order gets the new contact; the second stays empty.
    EXPECT_EQ(scalar(QStringLiteral("select sales_connect from sales where id=%1").arg(first)), QStringLiteral("新联系人"));
    EXPECT_TRUE(scalar(QStringLiteral("select sales_connect from sales where id=%1").arg(second)).isEmpty());
    // The Bolt line is written back once; with no product of that name no stock moves, and with an
    // unchanged total the balances stay 10/10/1.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SalesMX where productname='Bolt'")), 1);
    EXPECT_EQ(stockOf(bolt), 0);
    EXPECT_EQ(balances(customer), QStringLiteral("10/10/1"));

    // An order deleted meanwhile writes nothing.
    window = openEditor(second);
    // The header is deleted after the load.
    exec(QStringLiteral("delete from sales where id=%1").arg(second));
    const QString before = tables();
    save(window);
    expectOnly(QStringLiteral("记录不存在，可能已经被删除"));
    // The save writes nothing and the editor stays open.
    EXPECT_EQ(tables(), before);
    EXPECT_TRUE(isOpen());
    // A customer id of a single blank is refused as an empty customer name.
    window->control<ui::TextBox>(QStringLiteral("KH_ID"))->setText(QStringLiteral(" "));
    save(window);
    expectOnly(QStringLiteral("客户名称不能为空"));
}

// A customer cancels items of a stored order. The names are not typed in the
// editor: the clerk blanks a line's quantity, or empties every box of it that
// takes typing. The line shows struck through without a line total, and the
// save writes the other lines, puts its quantity back in stock and moves the
// balances by the difference. A quantity typed into a row without a product
// is refused, naming the row on screen below the line taken off.
TEST_F(OrderEditor, ALineIsTakenOffByBlankingItsQuantityOrEmptyingIt)
{
    // The customer's 46/46/12 matches the order: Bolt 10 × 2 = 20, Nut 5 × 4 = 20, Washer 1 × 6 =
    // 6, total 46 over 12 pieces.
    const int customer = addCustomer(QStringLiteral("海维"), QStringLiteral("a"), QStringLiteral("46"), QStringLiteral("46"), QStringLiteral("12"));
    const int bolt = addProduct(QStringLiteral("Bolt"), QStringLiteral("B1"), QStringLiteral("10"), QStringLiteral("只"), QStringLiteral("8"));
    const int nut = addProduct(QStringLiteral("Nut"), QStringLiteral("N1"), QStringLiteral("5"), QStringLiteral("个"), QStringLiteral("6"));
    const int washer = addProduct(QStringLiteral("Washer"), QStringLiteral("W1"), QStringLiteral("1"), QStringLiteral("个"), QStringLiteral("4"));
    const int order = addOrder(customer, QStringLiteral("46"), QStringLiteral("0"),
                               {{QStringLiteral("Bolt"), QStringLiteral("10"), QStringLiteral("2")},
                                {QStringLiteral("Nut"), QStringLiteral("5"), QStringLiteral("4")},
                                {QStringLiteral("Washer"), QStringLiteral("1"), QStringLiteral("6")}});
    // Lists the lines as name and quantity in id order, e.g. "Bolt2,Washer6".
    const QString lines = QStringLiteral("select group_concat(productname || num, ',') from (select * from SalesMX order by id)");

    ui::Form* window = openEditor(order);
    // Blanking Nut's quantity strikes the line through and clears its line total; the header drops
    // by 20, from 46 to 26.
    typeInto(box(window, QStringLiteral("num"), 1), QString());
    EXPECT_TRUE(box(window, QStringLiteral("product"), 1)->strikeOut());
    EXPECT_TRUE(text(window, QStringLiteral("TotalSM"), 1).isEmpty());
    EXPECT_FALSE(box(window, QStringLiteral("product"), 2)->strikeOut());
    EXPECT_EQ(boxText(window, QStringLiteral("totalMx")), QStringLiteral("26"));
    typeInto(box(window, QStringLiteral("num"), 1), QStringLiteral("4"));   // a quantity brings it back
    EXPECT_FALSE(box(window, QStringLiteral("product"), 1)->strikeOut());
    EXPECT_EQ(boxText(window, QStringLiteral("totalMx")), QStringLiteral("46"));
    typeInto(box(window, QStringLiteral("num"), 1), QString());
    // Row 3 is the empty row; the refusal names it as row 4, counting from one.
    typeInto(box(window, QStringLiteral("num"), 3), QStringLiteral("1"));   // the empty row below the lines
    const QString before = tables();
    save(window);
    expectOnly(QStringLiteral("第4行产品名称不能为空"));
    // A refused save writes nothing.
    EXPECT_EQ(tables(), before);
    typeInto(box(window, QStringLiteral("num"), 3), QString());
    save(window);
    expectOnly(QStringLiteral("订单修改操作成功！"));
    // The Nut line is gone; its 4 go back to stock, 6 + 4 = 10, and the balances fall by 20, 20
    // and 4 to 26/26/8.
    EXPECT_EQ(scalar(lines), QStringLiteral("Bolt2,Washer6"));
    EXPECT_EQ(stockOf(nut), 10);
    EXPECT_EQ(stockOf(bolt), 8);
    EXPECT_EQ(stockOf(washer), 4);
    EXPECT_EQ(balances(customer), QStringLiteral("26/26/8"));

    // Row 0 emptied of everything the clerk can type: the line goes, its product keeps showing struck through.
    window = openEditor(order);
    // Emptying code, price, quantity and discount of row 0 takes the Bolt line off, though its
    // product name stays on screen.
    for (const char* column : {"description", "Price", "num", "zk"}) typeInto(box(window, QString::fromLatin1(column), 0), QString());
    EXPECT_TRUE(box(window, QStringLiteral("product"), 0)->strikeOut());
    save(window);
    expectOnly(QStringLiteral("订单修改操作成功！"));
    EXPECT_EQ(scalar(lines), QStringLiteral("Washer6"));
    // Bolt's 2 go back, 8 + 2 = 10, and the balances fall by 20, 20 and 2 to 6/6/6.
    EXPECT_EQ(stockOf(bolt), 10);
    EXPECT_EQ(balances(customer), QStringLiteral("6/6/6"));
}

TEST_F(OrderEditor, AnOrderSavedElsewhereSinceItWasOpenedIsRefused)
{
    const QString stale = QStringLiteral("订单未能保存：该订单已在别处被修改或删除，请关闭后重新打开再修改");
    const int customer = addCustomer(QStringLiteral("海维"), QStringLiteral("a"), QStringLiteral("30"), QStringLiteral("30"), QStringLiteral("3"));
    const int nut = addProduct(QStringLiteral("Nut"), QStringLiteral("N1"), QStringLiteral("10"), QStringLiteral("个"), QStringLiteral("7"));
    const int order = addOrder(customer, QStringLiteral("30"), QStringLiteral("0"), {{QStringLiteral("Nut"), QStringLiteral("10"), QStringLiteral("3")}});

    // Two editors on one order, as on two workstations.
    ui::Form* first = openEditor(order);
    // A second instance of the editor; CurrentRecordId still holds order, so it loads the same
    // order.
    ui::Form* second = ui::Windows::openNew(QStringLiteral("SalesDetail"));
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    type(first, QStringLiteral("num"), 0, QStringLiteral("5"));
    save(first);
    expectOnly(QStringLiteral("订单修改操作成功！"));
    EXPECT_EQ(stockOf(nut), 5);
    EXPECT_EQ(balances(customer), QStringLiteral("50/50/5"));

    // Snapshot after the first save; the second editor's refused save must leave it as it is.
    const QString saved = tables();
    type(second, QStringLiteral("num"), 0, QStringLiteral("4"));
    second->control<ui::TextBox>(QStringLiteral("sales_connect"))->setText(QStringLiteral("李四"));
    save(second);
    // Refused because the stored order changed since this editor loaded it; nothing is written.
    expectOnly(stale);
    EXPECT_EQ(tables(), saved);
    // The refused window keeps what was typed and stays visible.
    EXPECT_EQ(text(second, QStringLiteral("num"), 0), QStringLiteral("4"));
    EXPECT_EQ(boxText(second, QStringLiteral("sales_connect")), QStringLiteral("李四"));
    EXPECT_TRUE(second->isVisible());
    ui::Windows::unload(second);

    // Only a line changed elsewhere, the header as it was: refused all the same.
    ui::Form* editor = openEditor(order);
    // Only a stored line's discount changes after the load.
    exec(QStringLiteral("update SalesMX set zk=90"));
    const QString changed = tables();
    // A header-only edit is still refused, because the stored lines no longer match those the
    // editor loaded.
    editor->control<ui::TextArea>(QStringLiteral("HtContent"))->setText(QStringLiteral("改了备注"));
    save(editor);
    expectOnly(stale);
    EXPECT_EQ(tables(), changed);
    EXPECT_TRUE(isOpen());

    // Opened again, it shows the stored order and saves.
    ui::Windows::unload(editor);
    editor = openEditor(order);
    // Reloaded, the line shows the stored discount 90, and the save goes through.
    EXPECT_EQ(text(editor, QStringLiteral("zk"), 0), QStringLiteral("90"));
    save(editor);
    expectOnly(QStringLiteral("订单修改操作成功！"));
}

TEST_F(OrderEditor, OpensCentredOnTheScreenWithoutATaskBarButton)
{
    const int order = addOrder(addCustomer(QStringLiteral("海维")), QStringLiteral("10"), QStringLiteral("0"), {});
    ui::Form* window = openEditor(order);
    // A tool window: no task bar button, a close button but no minimize or maximize.
    EXPECT_EQ(window->windowType(), Qt::Tool);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window->isVisible());
    // Centred before its first showing, when the frame's own width is not yet known.
    const QRect work = window->screen()->availableGeometry();
    const QPoint middle = window->frameGeometry().center();
    const QSize frame = window->frameGeometry().size() - window->size();
    EXPECT_LE(std::abs(middle.x() - work.center().x()), frame.width() / 2 + 1) << middle.x();
    EXPECT_LE(std::abs(middle.y() - work.center().y()), frame.height() / 2 + 1) << middle.y();
}

TEST_F(OrderEditor, ABalancePastTheCurrencyRangeRefusesTheSave)
{
    // The first value starts near the top of the range, so raising the quantity from 3 to 5, which
    // adds 20, would pass it.
    const int customer = addCustomer(QStringLiteral("海维"), QStringLiteral("a"), QStringLiteral("9223372036854770000"),
                                     QStringLiteral("30"), QStringLiteral("3"));
    addProduct(QStringLiteral("Nut"), QStringLiteral("N1"), QStringLiteral("10"), QStringLiteral("个"), QStringLiteral("7"));
    const int order = addOrder(customer, QStringLiteral("30"), QStringLiteral("0"), {{QStringLiteral("Nut"), QStringLiteral("10"), QStringLiteral("3")}});
    ui::Form* window = openEditor(order);
    type(window, QStringLiteral("num"), 0, QStringLiteral("5"));
    const QString before = tables();
    save(window);
    expectOnly(QStringLiteral("客户的余额将超出金额的范围，订单没有保存"));
    EXPECT_EQ(tables(), before);
    // All three values stay as stored.
    EXPECT_EQ(balances(customer), QStringLiteral("922337203685477/30/3"));
    EXPECT_TRUE(isOpen());
    // The typed quantity stays, so the same window can still be changed and saved.
    EXPECT_EQ(text(window, QStringLiteral("num"), 0), QStringLiteral("5"));

    // Lowered again within the range, the same window saves.
    type(window, QStringLiteral("num"), 0, QStringLiteral("2"));
    save(window);
    expectOnly(QStringLiteral("订单修改操作成功！"));
    EXPECT_EQ(balances(customer), QStringLiteral("922337203685467/20/2"));
}

TEST_F(OrderEditor, AFailingSaveChangesNothing)
{
    const int customer = addCustomer(QStringLiteral("海维"), QStringLiteral("a"), QStringLiteral("30"), QStringLiteral("30"), QStringLiteral("3"));
    addProduct(QStringLiteral("Nut"), QStringLiteral("N1"), QStringLiteral("10"), QStringLiteral("个"), QStringLiteral("7"));
    const int order = addOrder(customer, QStringLiteral("30"), QStringLiteral("0"), {{QStringLiteral("Nut"), QStringLiteral("10"), QStringLiteral("3")}});
    ui::Form* window = openEditor(order);
    // A non-numeric quantity is refused, naming row 1, before anything is written.
    type(window, QStringLiteral("num"), 0, QStringLiteral("x"));
    save(window);
    expectOnly(QStringLiteral("第1行数量必须是数字"));
    type(window, QStringLiteral("num"), 0, QStringLiteral("4"));
    const QString before = tables();
    // The trigger aborts every line insert, so the save fails after it has begun writing;
    // everything it wrote must roll back.
    exec(QStringLiteral("create trigger refuse_line before insert on SalesMX begin select raise(abort, 'no'); end"));
    save(window);
    ASSERT_EQ(messages.shown().size(), 1u);
    // The failure message is a fixed prefix followed by the database's reason.
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("订单修改失败，订单、库存和客户余额都没有改变："))) << "with the reason";
    messages.clear();
    EXPECT_EQ(tables(), before);
    EXPECT_TRUE(isOpen());
}

// Another tool left two orders of the customer without a line key (empty,
// Null or blanks), and lines without a key. The other order's lines are
// none of this one's: it opens without lines, a save that fails changes
// nothing, and its save, beside a colleague changing those lines, writes
// its remarks, gives it a key of its own and leaves the other order, its
// lines, the stock and the balances as they were.
TEST_F(OrderEditor, AnOrderWithoutALineKeyShowsAndWritesOnlyItsOwnLines)
{
    const int customer = addCustomer(QStringLiteral("海维"), QStringLiteral("a"), QStringLiteral("40"), QStringLiteral("50"), QStringLiteral("3"));
    const int nut = addProduct(QStringLiteral("Nut"), QStringLiteral("N1"), QStringLiteral("10"), QStringLiteral("个"), QStringLiteral("7"));
    // The key argument is put into the SQL raw, so callers pass SQL literals such as '' or Null.
    const QString insertOrder = QStringLiteral("insert into sales (companyid,orderno,salesdate,totlemoney,receivemoney,indexflag,description,"
                                               "TotalNum,Booked) values (%1,%2,'2026-01-05 09:00:00',%3,0,%4,'备注',%5,1)");
    // SH-X has an empty key and a line with an empty key: Nut, 3 at 10.
    exec(insertOrder.arg(customer).arg(QStringLiteral("'SH-X'"), QStringLiteral("30"), QStringLiteral("''"), QStringLiteral("3")));
    exec(QStringLiteral("insert into SalesMX (productname,companyid,price,zk,num,unitprice,salesdate,indexflag) "
                        "values ('Nut',%1,10,100,3,30,'2026-01-05 09:00:00','')").arg(customer));
    const auto otherOrder = [this] { return dump({"select * from sales where orderno='SH-X'"}); };
    const auto keylessLines = [this] { return dump({"select * from SalesMX where indexflag='' order by id"}); };
    // Three forms of a missing key: empty, Null and blanks.
    for (const char* key : {"''", "Null", "'  '"}) {
        SCOPED_TRACE(key);
        exec(insertOrder.arg(customer).arg(QStringLiteral("'SH-Y'"), QStringLiteral("20"), QString::fromLatin1(key), QStringLiteral("0")));
        // Exactly two orders on each pass, which relies on the cleanup at the end of the loop.
        ASSERT_EQ(count(QStringLiteral("select count(*) from sales")), 2);
        const int order = scalar(QStringLiteral("select id from sales where orderno='SH-Y'")).toInt();
        const QString other = otherOrder();

        ui::Form* window = openEditor(order);
        // No lines show, although SH-X's line also has an empty key; the header shows its own
        // total of 20.
        EXPECT_TRUE(text(window, QStringLiteral("product"), 0).isEmpty());
        EXPECT_TRUE(text(window, QStringLiteral("num"), 0).isEmpty());
        EXPECT_EQ(boxText(window, QStringLiteral("totalMx")), QStringLiteral("20"));
        // A colleague changes the other order's line meanwhile: no change of this order.
        exec(QStringLiteral("update SalesMX set num=num+1 where indexflag=''"));
        const QString lines = keylessLines();
        window->control<ui::TextArea>(QStringLiteral("HtContent"))->setText(QStringLiteral("新备注"));

        // The failing save must leave the order without a new key.
        exec(QStringLiteral("create trigger refuse_line before insert on SalesMX begin select raise(abort, 'no'); end"));
        const QString before = tables();
        save(window);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("订单修改失败，订单、库存和客户余额都没有改变：")));
        messages.clear();
        EXPECT_EQ(tables(), before) << "the order keeps no key of a save that failed";
        exec(QStringLiteral("drop trigger refuse_line"));

        // The second save succeeds and gives the order a nonblank key used by no other header; no
        // line with a quantity is written under it, and the remark is written with the total still
        // 20.
        save(window);
        expectOnly(QStringLiteral("订单修改操作成功！"));
        const QString ownKey = scalar(QStringLiteral("select indexflag from sales where id=%1").arg(order));
        EXPECT_FALSE(ownKey.trimmed().isEmpty());
        EXPECT_EQ(count(QStringLiteral("select count(*) from sales where indexflag='%1'").arg(ownKey)), 1);
        EXPECT_EQ(count(QStringLiteral("select count(*) from SalesMX where indexflag='%1' and num is not null").arg(ownKey)), 0);
        EXPECT_EQ(scalar(QStringLiteral("select description||'/'||totlemoney from sales where id=%1").arg(order)), QStringLiteral("新备注/20"));
        // The other order, the keyless lines, stock 7 and the balances 40/50/3 stay as they were.
        EXPECT_EQ(otherOrder(), other);
        EXPECT_EQ(keylessLines(), lines);
        EXPECT_EQ(stockOf(nut), 7);
        EXPECT_EQ(balances(customer), QStringLiteral("40/50/3"));

        // Opened again, it shows its own lines alone: none.
        window = openEditor(order);
        EXPECT_TRUE(text(window, QStringLiteral("product"), 0).isEmpty());
        ui::Windows::unload(window);
        // Removes this pass's order and lines so the next pass again starts with two orders.
        exec(QStringLiteral("delete from SalesMX where indexflag='%1'; delete from sales where id=%2").arg(ownKey).arg(order));
    }
}

} // namespace

namespace {
TEST_F(OrderEditor, CustomerNameOpensTheCardOfThisOrdersCustomer)
{
    ui::Windows::define(QStringLiteral("frmCustDetail"), [] { return std::make_unique<StandInCard>(); });
    const int customer = addCustomer(QStringLiteral("海维"));
    const int order = addOrder(customer, QStringLiteral("10"), QStringLiteral("0"), {});

    // A new order's load leaves the card loaded unseen, for another record.
    Mymode::CurrentRecordId = 999;
    ui::Windows::get(QStringLiteral("frmCustDetail"));
    ui::Form* window = openEditor(order);
    // Double-clicking the customer name shows the card loaded for this order's customer, not the
    // 999 it was first loaded for.
    window->control<ui::TextBox>(QStringLiteral("CustName"))->onDblClick();
    ui::Form* card = ui::Windows::loaded(QStringLiteral("frmCustDetail"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(StandInCard::loadedFor, customer);

    // A card in sight comes to the front with the customer it shows.
    Mymode::CurrentRecordId = 999;
    ui::Windows::unload(card);
    ui::Windows::open(QStringLiteral("frmCustDetail"));
    window->control<ui::TextBox>(QStringLiteral("CustName"))->onDblClick();
    EXPECT_EQ(StandInCard::loadedFor, 999);
}
} // namespace
