// Line rows: the running totals of each variant, the row adder, and the
// product picker's hand-back into the window that asked.
#include "tests/sales/salesfixture.h"

#include "common/mymode.h"
#include "platform/ui/controlarray.h"
#include "platform/ui/menus.h"
#include "platform/ui/windows.h"
#include "tests/support/clerkhand.h"
#include "tests/support/gridtyping.h"

#include <QCoreApplication>
#include <QTest>
#include <functional>

namespace {

// Fixture for the line-row tests. It adds only fillLine to SalesTest, whose helpers (openRows,
// type, text, box, pickProduct and the rest) do the window work.
class LineRowsTest : public SalesTest {
protected:
    // Types one line's price, quantity and discount, in that order. The discount is typed only
    // when the row has a zk box, so the same helper also serves the purchase rows, which have
    // none; there the discount argument is ignored.
    void fillLine(ui::Form* window, int row, const QString& price, const QString& quantity, const QString& discount)
    {
        type(window, QStringLiteral("Price"), row, price);
        type(window, QStringLiteral("num"), row, quantity);
        if (box(window, QStringLiteral("zk"), row)) type(window, QStringLiteral("zk"), row, discount);
    }
};

// Drives one sales-add window through price, quantity and discount edits. After each step it
// checks the line total (TotalSM), the window total (totalMx) and the received amount
// (receivemoney).
TEST_F(LineRowsTest, TotalsFollowEveryChangeOfPriceQuantityAndDiscount)
{
    ui::Form* window = openRows(QStringLiteral("rowsSalesAdd"));
    linerows::LineRows* rows = rowsOf(window);

    // A price alone: the line cannot be computed, the totals are numbers.
    type(window, QStringLiteral("Price"), 0, QStringLiteral("10"));
    // While the quantity is still blank, the line total reads "Err" and both window totals read
    // "0", not blank.
    EXPECT_EQ(text(window, QStringLiteral("TotalSM"), 0), QStringLiteral("Err"));
    EXPECT_EQ(boxText(window, QStringLiteral("totalMx")), QStringLiteral("0"));
    EXPECT_EQ(boxText(window, QStringLiteral("receivemoney")), QStringLiteral("0"));

    // Worked: price 12.5 times quantity 2 at discount 90 gives 22.5, and with one line the window
    // total equals it.
    fillLine(window, 0, QStringLiteral("12.5"), QStringLiteral("2"), QStringLiteral("90"));
    EXPECT_EQ(text(window, QStringLiteral("TotalSM"), 0), QStringLiteral("22.5"));
    EXPECT_EQ(boxText(window, QStringLiteral("totalMx")), QStringLiteral("22.5"));

    // Halves go to the even hundredth; the total rounds the unrounded sum.
    rows->addRow(1, linerows::RowOrder::Typed);
    rows->addRow(2, linerows::RowOrder::Typed);
    fillLine(window, 0, QStringLiteral("0.125"), QStringLiteral("1"), QStringLiteral("100"));
    fillLine(window, 1, QStringLiteral("0.125"), QStringLiteral("1"), QStringLiteral("100"));
    // Each line is 0.125, which rounds half to even to 0.12. The window total is still 0.25,
    // because it rounds the unrounded sum 0.25 rather than adding 0.12 and 0.12.
    EXPECT_EQ(text(window, QStringLiteral("TotalSM"), 0), QStringLiteral("0.12"));
    EXPECT_EQ(text(window, QStringLiteral("TotalSM"), 1), QStringLiteral("0.12"));
    EXPECT_EQ(boxText(window, QStringLiteral("totalMx")), QStringLiteral("0.25"));
    fillLine(window, 1, QStringLiteral("0.375"), QStringLiteral("1"), QStringLiteral("100"));
    // 0.375 rounds half to even up to 0.38.
    EXPECT_EQ(text(window, QStringLiteral("TotalSM"), 1), QStringLiteral("0.38"));

    // Every filled row is a line whatever its quantity: a row whose quantity
    // is blank or no number shows "Err" and adds nothing, the rows below it
    // still count.
    type(window, QStringLiteral("num"), 0, QString());
    // Clearing row 0's quantity turns that line into "Err". The total is then row 1's 0.375 alone,
    // shown as 0.38; row 2 is still empty.
    EXPECT_EQ(text(window, QStringLiteral("TotalSM"), 0), QStringLiteral("Err"));
    EXPECT_EQ(boxText(window, QStringLiteral("totalMx")), QStringLiteral("0.38"));
    fillLine(window, 2, QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("100"));
    EXPECT_EQ(text(window, QStringLiteral("TotalSM"), 2), QStringLiteral("5"));
    type(window, QStringLiteral("num"), 1, QStringLiteral("two"));
    EXPECT_EQ(text(window, QStringLiteral("TotalSM"), 1), QStringLiteral("Err"));
    // Row 1's quantity "two" is no number, so with row 0 also "Err" the total is row 2's 5 alone.
    EXPECT_EQ(boxText(window, QStringLiteral("totalMx")), QStringLiteral("5"));
    // A row emptied again is no line and shows no line total.
    for (int row : {1, 2})
        for (const char* column : {"Price", "num"}) type(window, QString::fromLatin1(column), row, QString());
    // "kept" is typed into row 2's line total so the next recompute can be seen to blank it.
    type(window, QStringLiteral("TotalSM"), 2, QStringLiteral("kept"));
    type(window, QStringLiteral("Price"), 0, QStringLiteral("1"));
    // Row 0 has price 1 and a blank quantity, so it is "Err". Rows 1 and 2 have neither price nor
    // quantity, and the concatenation checks in one comparison that both show no total.
    EXPECT_EQ(text(window, QStringLiteral("TotalSM"), 1) + text(window, QStringLiteral("TotalSM"), 2), QString());
    EXPECT_EQ(boxText(window, QStringLiteral("totalMx")), QStringLiteral("0"));

    // A typed received amount is replaced at the next change.
    type(window, QStringLiteral("num"), 0, QStringLiteral("3"));
    // The received amount is set on the box directly, so it differs from the total just before the
    // discount changes.
    window->control<ui::TextBox>(QStringLiteral("receivemoney"))->setText(QStringLiteral("1"));
    type(window, QStringLiteral("zk"), 0, QStringLiteral("50"));
    // Row 0 is 1 times 3 at discount 50 (its zk was still 100 from earlier), which gives 1.5. The
    // typed received amount 1 is overwritten with that value.
    EXPECT_EQ(boxText(window, QStringLiteral("totalMx")), QStringLiteral("1.5"));
    EXPECT_EQ(boxText(window, QStringLiteral("receivemoney")), QStringLiteral("1.5"));
    // A value beyond any number shows "Err" and adds nothing.
    type(window, QStringLiteral("Price"), 0, QStringLiteral("1e308"));
    // 1e308 times 1e308 exceeds the double range, so the line shows "Err" and the window total
    // falls back to 0.
    type(window, QStringLiteral("num"), 0, QStringLiteral("1e308"));
    EXPECT_EQ(text(window, QStringLiteral("TotalSM"), 0), QStringLiteral("Err"));
    EXPECT_EQ(boxText(window, QStringLiteral("totalMx")), QStringLiteral("0"));
}

// Covers two other variants. The detail editor leaves a typed received amount alone, and the
// purchase rows have no discount or unit box and total price times quantity.
TEST_F(LineRowsTest, EditorKeepsReceivedAndPurchaseHasNoDiscount)
{
    ui::Form* detail = openRows(QStringLiteral("rowsSalesDetail"));
    detail->control<ui::TextBox>(QStringLiteral("receivemoney"))->setText(QStringLiteral("7"));
    type(detail, QStringLiteral("Price"), 0, QStringLiteral("3"));
    type(detail, QStringLiteral("num"), 0, QStringLiteral("2"));
    type(detail, QStringLiteral("zk"), 0, QStringLiteral("100"));
    EXPECT_EQ(boxText(detail, QStringLiteral("totalMx")), QStringLiteral("6"));
    // The total 6 is 3 times 2 at full discount, while receivemoney keeps the 7 set before the
    // edits.
    EXPECT_EQ(boxText(detail, QStringLiteral("receivemoney")), QStringLiteral("7"));

    ui::Form* purchase = openRows(QStringLiteral("rowsPurchase"));
    // box returns nullptr for a column the row lacks, which is how the missing zk and dw are
    // checked.
    EXPECT_EQ(box(purchase, QStringLiteral("zk"), 0), nullptr);
    EXPECT_EQ(box(purchase, QStringLiteral("dw"), 0), nullptr);
    type(purchase, QStringLiteral("Price"), 0, QStringLiteral("2.5"));
    type(purchase, QStringLiteral("num"), 0, QStringLiteral("4"));
    // Worked: 2.5 times 4 is 10, with no discount factor involved.
    EXPECT_EQ(text(purchase, QStringLiteral("TotalSM"), 0), QStringLiteral("10"));
    EXPECT_EQ(boxText(purchase, QStringLiteral("totalMx")), QStringLiteral("10"));
}

// Checks AddLineRow on the sales-add rows: one new empty row laid out like row 0, no row while row
// 1 is filled, none past the index limit, and none on the detail editor.
TEST_F(LineRowsTest, AddLineRowAddsOneEmptyRowAndLeavesAnExistingOne)
{
    ui::Form* window = openRows(QStringLiteral("rowsSalesAdd"));
    linerows::LineRows* rows = rowsOf(window);
    rows->AddLineRow();
    ASSERT_TRUE(rowExists(window, 1));
    EXPECT_FALSE(rowExists(window, 2));
    for (const char* column : {"description", "product", "dw", "Price", "num", "zk", "TotalSM"}) {
        ui::TextBox* above = box(window, QString::fromLatin1(column), 0);
        ui::TextBox* added = box(window, QString::fromLatin1(column), 1);
        ASSERT_NE(added, nullptr) << column;
        // For every column, the new row sits 765 twips from the top and copies row 0's horizontal
        // position, width and alignment.
        EXPECT_EQ(ui::topTwips(added), 765) << column;
        EXPECT_EQ(added->x(), above->x()) << column;
        EXPECT_EQ(added->width(), above->width()) << column;
        EXPECT_EQ(added->alignment(), above->alignment()) << column;
        EXPECT_TRUE(added->text().isEmpty()) << column;
    }
    // The row's pick button is created at the same height and carries the choose-a-product
    // tooltip.
    EXPECT_EQ(ui::topTwips(ui::element<ui::PictureButton>(window, QStringLiteral("command3"), 1)), 765);
    EXPECT_EQ(ui::element<ui::PictureButton>(window, QStringLiteral("command3"), 1)->toolTip(), QStringLiteral("点击选择商品"));

    // Row 1 filled: a second call changes nothing in it and adds no row.
    type(window, QStringLiteral("product"), 1, QStringLiteral("held"));
    rows->AddLineRow();
    EXPECT_EQ(text(window, QStringLiteral("product"), 1), QStringLiteral("held"));
    EXPECT_FALSE(rowExists(window, 2));

    // No row past the last index; the editor's variant adds none at all.
    rows->selflag = ui::kMaxControlIndex;
    rows->AddLineRow();
    EXPECT_EQ(rows->num.upperBound(), 1);
    ui::Form* detail = openRows(QStringLiteral("rowsSalesDetail"));
    rowsOf(detail)->AddLineRow();
    EXPECT_FALSE(rowExists(detail, 1));
}

TEST_F(LineRowsTest, PickFillsTheLineAndAddsOneBelow)
{
    const int widget = addProduct(QStringLiteral("Widget"), QStringLiteral("W-1"), QStringLiteral("12.5"), QStringLiteral("个"));
    const int bolt = addProduct(QStringLiteral("Bolt"), QStringLiteral("B1"), QStringLiteral("3"), QStringLiteral("只"));
    ui::Form* window = openRows(QStringLiteral("rowsSalesAdd"));
    pickProduct(window, 0, widget);

    EXPECT_EQ(text(window, QStringLiteral("product"), 0), QStringLiteral("Widget"));
    EXPECT_EQ(text(window, QStringLiteral("description"), 0), QStringLiteral("W-1"));
    EXPECT_EQ(text(window, QStringLiteral("dw"), 0), QStringLiteral("个"));
    EXPECT_EQ(text(window, QStringLiteral("Price"), 0), QStringLiteral("12.5"));
    // A pick sets quantity 1 and discount 100, so the line total equals the price, 12.5.
    EXPECT_EQ(text(window, QStringLiteral("num"), 0), QStringLiteral("1"));
    EXPECT_EQ(text(window, QStringLiteral("zk"), 0), QStringLiteral("100"));
    EXPECT_EQ(text(window, QStringLiteral("TotalSM"), 0), QStringLiteral("12.5"));
    EXPECT_EQ(boxText(window, QStringLiteral("totalMx")), QStringLiteral("12.5"));
    // SelIndex holds the line the pick filled, here "0".
    EXPECT_EQ(boxText(window, QStringLiteral("SelIndex")), QStringLiteral("0"));
    ASSERT_TRUE(rowExists(window, 1));
    EXPECT_EQ(ui::topTwips(box(window, QStringLiteral("num"), 1)), 765);
    EXPECT_EQ(ui::topTwips(ui::element<ui::PictureButton>(window, QStringLiteral("command3"), 1)), 765);
    EXPECT_TRUE(text(window, QStringLiteral("product"), 1).isEmpty());
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("productmgr")), nullptr);

    // A pick into a filled line 0 resets it and leaves lines 1 and 2.
    pickProduct(window, 1, bolt);
    pickProduct(window, 2, widget);
    type(window, QStringLiteral("num"), 0, QStringLiteral("5"));
    pickProduct(window, 0, bolt);
    EXPECT_EQ(text(window, QStringLiteral("product"), 0), QStringLiteral("Bolt"));
    EXPECT_EQ(text(window, QStringLiteral("num"), 0), QStringLiteral("1"));
    EXPECT_EQ(text(window, QStringLiteral("product"), 1), QStringLiteral("Bolt"));
    EXPECT_EQ(text(window, QStringLiteral("product"), 2), QStringLiteral("Widget"));
    EXPECT_TRUE(rowExists(window, 3));
    EXPECT_FALSE(rowExists(window, 4));
    EXPECT_EQ(boxText(window, QStringLiteral("totalMx")), QStringLiteral("18.5"));
}

TEST_F(LineRowsTest, PickIntoQuotationAndPurchaseWindows)
{
    const int widget = addProduct(QStringLiteral("Widget"), QStringLiteral("W-1"), QStringLiteral("12.5"), QStringLiteral("个"));
    ui::Form* quote = openRows(QStringLiteral("rowsQuote"));
    // The quotation window starts with an empty SelIndex, before any pick sets it.
    EXPECT_TRUE(boxText(quote, QStringLiteral("SelIndex")).isEmpty());
    pickProduct(quote, 0, widget);
    EXPECT_EQ(text(quote, QStringLiteral("description"), 0), QStringLiteral("W-1"));
    EXPECT_EQ(text(quote, QStringLiteral("zk"), 0), QStringLiteral("100"));
    EXPECT_EQ(boxText(quote, QStringLiteral("totalMx")), QStringLiteral("12.5"));
    EXPECT_TRUE(rowExists(quote, 1));

    ui::Form* purchase = openRows(QStringLiteral("rowsPurchase"));
    pickProduct(purchase, 0, widget);
    EXPECT_EQ(text(purchase, QStringLiteral("product"), 0), QStringLiteral("Widget"));
    EXPECT_EQ(text(purchase, QStringLiteral("TotalSM"), 0), QStringLiteral("12.5"));
    EXPECT_TRUE(rowExists(purchase, 1));
    // The row added below a purchase line also has no discount box.
    EXPECT_EQ(box(purchase, QStringLiteral("zk"), 1), nullptr);
}

TEST_F(LineRowsTest, PickWithoutOrAfterItsCallerOnlyClosesTheList)
{
    addProduct(QStringLiteral("Widget"), QStringLiteral("W-1"));
    // Opened directly, the list has no window waiting for a pick, so clicking command2 must only
    // close it.
    ui::Form* list = ui::Windows::open(QStringLiteral("productmgr"));
    list->control<ui::PictureButton>(QStringLiteral("command2"))->click();
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("productmgr")), nullptr);

    // Unloaded, and unloaded and deleted.
    for (const bool deleted : {false, true}) {
        ui::Form* window = openRows(QStringLiteral("rowsSalesAdd"));
        ui::element<ui::PictureButton>(window, QStringLiteral("command3"), 0)->click();
        ui::Windows::unload(window);
        if (deleted) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        list = ui::Windows::loaded(QStringLiteral("productmgr"));
        ASSERT_NE(list, nullptr);
        // The double click must close the list and hand nothing to the vanished window.
        list->control<ui::DataGrid>(QStringLiteral("DataGrid1"))->doubleClickRow(0);
        EXPECT_EQ(ui::Windows::loaded(QStringLiteral("productmgr")), nullptr);
    }
}

// The product list stands on its first row after every fill (the load, each
// search) and a pick takes the row shown highlighted into the line that asked;
// a press, a slid press or a key moves it. From an empty list nothing reaches
// the line, no line is added and the list stays open. The order saves the
// lines its boxes show.
TEST_F(LineRowsTest, APickTakesTheProductShownHighlighted)
{
    addProduct(QStringLiteral("耳机"), QStringLiteral("E-2"), QStringLiteral("30"), QStringLiteral("副"));
    addProduct(QStringLiteral("耳机套"), QStringLiteral("E-3"), QStringLiteral("5"), QStringLiteral("只"));
    addProduct(QStringLiteral("充电器"), QStringLiteral("C-1"), QStringLiteral("20"), QStringLiteral("个"));
    const int customer = addCustomer(QStringLiteral("重庆杨记2777五金店"));
    // These lambdas look the list up on every call, because the list window is created and
    // destroyed across the cases.
    const auto list = [] { return ui::Windows::loaded(QStringLiteral("productmgr")); };
    const auto grid = [&] { return list()->control<ui::DataGrid>(QStringLiteral("DataGrid1")); };
    const auto choose = [&] { return list()->control<ui::PictureButton>(QStringLiteral("command2")); };
    const auto searchBox = [&](const char* name) { return list()->control<ui::TextBox>(QString::fromLatin1(name)); };
    // A line's boxes: name, number, quantity, price, discount.
    const QStringList kept{QStringLiteral("旧货"), QStringLiteral("-"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("90")};
    // Builds the line a successful pick leaves: the product's name, number and price, with
    // quantity 1 and discount 100.
    const auto picked = [](const char* name, const char* number, const char* price) {
        return QStringList{QString::fromUtf8(name), QString::fromLatin1(number), QStringLiteral("1"), QString::fromLatin1(price),
                           QStringLiteral("100")};
    };
    const struct {
        const char* road;
        const char* box;     // searched by Enter; nullptr: the list as loaded
        QString typed;
        std::function<void()> pick;
        QStringList line0;   // after the pick
    } cases[] = {
        {"one row left by 产品编号, 选择", "productNO", QStringLiteral("E-2"), [&] { clerk::press(choose()); }, picked("耳机", "E-2", "30")},
        {"one row left by 产品名称, Space on 选择 after Tab", "product", QStringLiteral("充电"),
         [&] { clerk::activate(list()); searchBox("product")->setFocus(Qt::TabFocusReason); clerk::tabTo(choose()); clerk::key(Qt::Key_Space); },
         picked("充电器", "C-1", "20")},
        {"one row left, a double click on it", "productNO", QStringLiteral("E-3"), [&] { clerk::doubleClickRow(grid(), 0); },
         picked("耳机套", "E-3", "5")},
        {"the list as loaded, 选择 with no click: the first", nullptr, QString(), [&] { clerk::press(choose()); },
         picked("耳机", "E-2", "30")},
        {"several rows, a press on the second, 选择", "productNO", QStringLiteral("E-"),
         [&] { clerk::pressRow(grid(), 1); clerk::press(choose()); }, picked("耳机套", "E-3", "5")},
        {"several rows, a press slid onto the second, 选择", "product", QStringLiteral("耳机"),
         [&] { clerk::slideRow(grid(), 0, 1); clerk::press(choose()); }, picked("耳机套", "E-3", "5")},
        {"no row left, 选择, then a double click in the list", "productNO", QStringLiteral("X-9"),
         [&] { clerk::press(choose()); QTest::mouseDClick(grid()->viewport(), Qt::LeftButton); }, kept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        ui::Form* order = openNewOrder(customer);
        type(order, QStringLiteral("product"), 0, QStringLiteral("旧货"));
        type(order, QStringLiteral("description"), 0, QStringLiteral("-"));
        fillLine(order, 0, QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("90"));
        clerk::press(ui::element<ui::PictureButton>(order, QStringLiteral("command3"), 0));
        ASSERT_NE(list(), nullptr);
        if (c.box) {
            // The search text is set in one go rather than keyed in, and Enter then runs the
            // search.
            searchBox(c.box)->setText(c.typed);   // as an input method leaves it
            QTest::keyClick(searchBox(c.box), Qt::Key_Return);
        }
        // After each fill the grid highlights exactly row 0, or nothing when the search leaves no
        // rows.
        EXPECT_EQ(clerk::highlighted(grid()), grid()->rowCount() ? std::vector<int>{0} : std::vector<int>{});
        c.pick();
        QStringList line;
        for (const char* column : {"product", "description", "num", "Price", "zk"}) line << text(order, QString::fromLatin1(column), 0);
        EXPECT_EQ(line, c.line0);
        // A row 1 appears only when the pick reached the line, and the next check requires the
        // list to stay loaded only when nothing was picked.
        EXPECT_EQ(rowExists(order, 1), c.line0 != kept);
        EXPECT_EQ(list() != nullptr, c.line0 == kept);
        EXPECT_TRUE(messages.shown().empty());

        clerk::press(order->control<ui::PictureButton>(QStringLiteral("command1")));
        expectOnly(QStringLiteral("销售单录入操作成功！"));
        // The stored fields in query order are name, quantity, price, discount and customer id,
        // joined with '|' as dump returns them.
        const QStringList stored{c.line0[0], c.line0[2], c.line0[3], c.line0[4], QString::number(customer)};
        EXPECT_EQ(dump({"select productname, num, price, zk, companyid from SalesMX"}), stored.join(QLatin1Char('|')));
        // SalesMX is emptied and all windows are unloaded, so the next case's dump and list start
        // clean.
        exec(QStringLiteral("delete from SalesMX"));
        ui::Windows::unloadAll();
    }
}

// Every other window with line rows (the quick phone order, the new
// quotation, the purchase order) takes the first product the list shows when
// picked without a click; a pick from an empty list leaves its line, adds
// none and keeps the list open.
TEST_F(LineRowsTest, EveryLineWindowTakesTheFirstProductShownAndNothingFromAnEmptyList)
{
    addProduct(QStringLiteral("耳机"), QStringLiteral("E-2"), QStringLiteral("30"), QStringLiteral("副"));
    addProduct(QStringLiteral("充电器"), QStringLiteral("C-1"), QStringLiteral("20"), QStringLiteral("个"));
    const auto list = [] { return ui::Windows::loaded(QStringLiteral("productmgr")); };
    // Presses the line's pick button, optionally keys a product number and Enter to search, then
    // presses the list's choose button without clicking any row.
    const auto pickFor = [&](ui::Form* window, int line, const QString& searched) {
        clerk::press(ui::element<ui::PictureButton>(window, QStringLiteral("command3"), line));
        if (!searched.isEmpty()) {
            auto* number = list()->control<ui::TextBox>(QStringLiteral("productNO"));
            QTest::keyClicks(number, searched);
            QTest::keyClick(number, Qt::Key_Return);
        }
        clerk::press(list()->control<ui::PictureButton>(QStringLiteral("command2")));
    };
    for (const char* kind : {"frmNewCust", "AddChance", "frmJHd"}) {
        SCOPED_TRACE(kind);
        ui::Form* window = ui::Windows::open(QString::fromLatin1(kind));
        pickFor(window, 0, QString());
        // With no click, the pick must take 耳机, the first product the list shows.
        EXPECT_EQ(text(window, QStringLiteral("product"), 0) + text(window, QStringLiteral("description"), 0), QStringLiteral("耳机E-2"));
        ASSERT_TRUE(rowExists(window, 1));
        pickFor(window, 1, QStringLiteral("X-9"));
        EXPECT_EQ(text(window, QStringLiteral("product"), 1) + text(window, QStringLiteral("Price"), 1), QString());
        EXPECT_FALSE(rowExists(window, 2));
        EXPECT_NE(list(), nullptr);
        ui::Windows::unloadAll();
    }
}

// The catalogue the main menu opens is a plain catalogue: a double click and
// its pick button close it and change no window, whether it was closed
// before or a line's button had opened it and left it open. The order keeps
// and saves the line the clerk entered.
TEST_F(LineRowsTest, TheMenusCatalogueChangesNoOrderLine)
{
    addProduct(QStringLiteral("耳机"), QStringLiteral("E-2"), QStringLiteral("30"), QStringLiteral("副"));
    addProduct(QStringLiteral("老人手机"), QStringLiteral("P-9"), QStringLiteral("199"), QStringLiteral("台"));
    const int customer = addCustomer(QStringLiteral("重庆杨记2777五金店"));
    ui::Form* main = ui::Windows::open(QStringLiteral("frmMain"));
    const auto list = [] { return ui::Windows::loaded(QStringLiteral("productmgr")); };
    const auto grid = [&] { return list()->control<ui::DataGrid>(QStringLiteral("DataGrid1")); };
    const auto choose = [&] { return list()->control<ui::PictureButton>(QStringLiteral("command2")); };
    // Finds the grid row whose column 1 holds 老人手机, or returns -1. The position is looked up
    // rather than assumed.
    const auto phoneRow = [&] {
        for (int row = 0; row < grid()->rowCount(); ++row)
            if (grid()->cellText(row, 1) == QStringLiteral("老人手机")) return row;
        return -1;
    };
    const struct {
        const char* road;
        bool leftOpenByLine1;   // line 1's button opened the list, no pick followed
        std::function<void()> pick;
    } cases[] = {
        {"a double click on 老人手机", false, [&] { clerk::doubleClickRow(grid(), phoneRow()); }},
        {"a press on 老人手机, 选择", false, [&] { clerk::pressRow(grid(), phoneRow()); clerk::press(choose()); }},
        {"left open by line 1, a double click on 老人手机", true, [&] { clerk::doubleClickRow(grid(), phoneRow()); }},
        {"left open by line 1, a press on 老人手机, 选择", true, [&] { clerk::pressRow(grid(), phoneRow()); clerk::press(choose()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        ui::Form* order = openNewOrder(customer);
        clerk::press(ui::element<ui::PictureButton>(order, QStringLiteral("command3"), 0));
        auto* number = list()->control<ui::TextBox>(QStringLiteral("productNO"));
        QTest::keyClicks(number, QStringLiteral("E-2"));
        QTest::keyClick(number, Qt::Key_Return);
        clerk::press(choose());
        type(order, QStringLiteral("num"), 0, QStringLiteral("5"));
        if (c.leftOpenByLine1) clerk::press(ui::element<ui::PictureButton>(order, QStringLiteral("command3"), 1));

        main->findChild<ui::MenuItem*>(QStringLiteral("mnuFileRename"))->click();
        ASSERT_NE(list(), nullptr);
        ASSERT_GE(phoneRow(), 0);
        c.pick();
        EXPECT_EQ(list(), nullptr);

        QStringList lines;
        for (int row : {0, 1}) {
            QStringList line;
            for (const char* column : {"product", "description", "dw", "Price", "num", "zk", "TotalSM"})
                line << text(order, QString::fromLatin1(column), row);
            lines << line.join(QLatin1Char('|'));
        }
        EXPECT_EQ(lines.join(QStringLiteral(" / ")), QStringLiteral("耳机|E-2|副|30|5|100|150 / ||||||"));
        EXPECT_FALSE(rowExists(order, 2));
        EXPECT_TRUE(messages.shown().empty());

        clerk::press(order->control<ui::PictureButton>(QStringLiteral("command1")));
        expectOnly(QStringLiteral("销售单录入操作成功！"));
        EXPECT_EQ(dump({"select productname, num, price from SalesMX"}), QStringLiteral("耳机|5|30"));
        exec(QStringLiteral("delete from SalesMX"));
        ui::Windows::unloadAll();
        // unloadAll closed the main window too, so it is reopened for the next case's menu item.
        main = ui::Windows::open(QStringLiteral("frmMain"));
    }
}

// Each window with line rows, its line 0's button pressed after another
// window's line button opened the list: the pick fills its own line and no
// other window's. Its line 1's button, then the window closed: a pick hands
// nothing, to the other window or to the window of that kind opened afresh.
TEST_F(LineRowsTest, EachLineWindowsButtonPicksIntoItsOwnLineOnly)
{
    // One sales order and one quotation, each with one line, are inserted directly so that the
    // stored-record windows have something to open.
    const int phone = addProduct(QStringLiteral("老人手机"), QStringLiteral("P-9"), QStringLiteral("199"), QStringLiteral("台"));
    const int customer = addCustomer(QStringLiteral("重庆杨记2777五金店"));
    exec(QStringLiteral("insert into sales (companyid,orderno,totlemoney,receivemoney,indexflag) values (%1,'SH1-00001',30,30,'s1')")
             .arg(customer));
    exec(QStringLiteral("insert into SalesMX (productname,companyid,price,zk,num,unitprice,indexflag) values ('耳机',%1,30,100,1,30,'s1')")
             .arg(customer));
    const int order = scalar(QStringLiteral("select max(id) from sales")).toInt();
    exec(QStringLiteral("insert into chance (companyid,chance_title,indexflag) values (%1,'年度采购','q1')").arg(customer));
    exec(QStringLiteral("insert into chanceMX (indexflag,companyid,productname,price,num,zk,unitprice) values ('q1',%1,'耳机',30,1,100,30)")
             .arg(customer));
    const int quotation = scalar(QStringLiteral("select max(id) from chance")).toInt();
    const auto list = [] { return ui::Windows::loaded(QStringLiteral("productmgr")); };
    // Returns an opener that first puts the record id into Mymode::CurrentRecordId and then opens
    // the window by name.
    const auto openStored = [](const char* kind, int id) {
        return [kind, id] {
            Mymode::CurrentRecordId = id;
            return ui::Windows::open(QString::fromLatin1(kind));
        };
    };
    const struct {
        const char* kind;
        std::function<ui::Form*()> open;
    } cases[] = {
        {"SalesAdd", [&] { return openNewOrder(customer); }},
        {"SalesDetail", openStored("SalesDetail", order)},
        {"frmNewCust", openStored("frmNewCust", 0)},
        {"AddChance", openStored("AddChance", customer)},
        {"ChanceDetail", openStored("ChanceDetail", quotation)},
        {"becomeOrder", openStored("becomeOrder", quotation)},
        {"frmJHd", openStored("frmJHd", 0)},
    };
    const auto line0 = [&](ui::Form* window) {
        return text(window, QStringLiteral("product"), 0) + QLatin1Char('|') + text(window, QStringLiteral("description"), 0)
               + QLatin1Char('|') + text(window, QStringLiteral("num"), 0);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ui::Form* other = openRows(QStringLiteral("rowsQuote"));
        clerk::press(ui::element<ui::PictureButton>(other, QStringLiteral("command3"), 0));
        ui::Form* window = c.open();
        ASSERT_NE(window, nullptr);
        clerk::press(ui::element<ui::PictureButton>(window, QStringLiteral("command3"), 0));
        ASSERT_NE(list(), nullptr);
        // setCurrentKey moves the list's current row to the phone's product id, and the assertion
        // checks that the key was found.
        ASSERT_TRUE(list()->control<ui::DataGrid>(QStringLiteral("DataGrid1"))->setCurrentKey(db::Variant(phone)));
        clerk::press(list()->control<ui::PictureButton>(QStringLiteral("command2")));
        EXPECT_EQ(line0(window), QStringLiteral("老人手机|P-9|1"));
        EXPECT_TRUE(rowExists(window, 1));
        EXPECT_EQ(line0(other), QStringLiteral("||"));
        EXPECT_FALSE(rowExists(other, 1));

        clerk::press(ui::element<ui::PictureButton>(window, QStringLiteral("command3"), 1));
        ui::Windows::unload(window);
        ui::Form* afresh = c.open();
        ASSERT_NE(afresh, nullptr);
        const QString before = line0(afresh);
        ASSERT_NE(list(), nullptr);
        // The double click closes the list and must fill neither the fresh window nor the earlier
        // caller.
        clerk::doubleClickRow(list()->control<ui::DataGrid>(QStringLiteral("DataGrid1")), 0);
        EXPECT_EQ(list(), nullptr);
        EXPECT_EQ(line0(afresh), before);
        EXPECT_EQ(line0(other), QStringLiteral("||"));
        EXPECT_TRUE(messages.shown().empty());
        ui::Windows::unloadAll();
    }
}

// A correction typed into a cell of the list reaches the line on every road
// of the pick, and the save lowers that product's stock; one its column
// refuses is told and nothing is picked.
TEST_F(LineRowsTest, ACorrectionTypedIntoTheListReachesTheLine)
{
    const int customer = addCustomer(QStringLiteral("海维"));
    // Each case gives the road of the pick, the grid column edited (1 the name, 4 the price), the
    // typed text, and the expected product|price, which is empty when the column refuses the text.
    const struct {
        const char* road;   // 选择, double click, or Enter and then 选择
        int column;         // 1 the name, 4 the price
        const char* typed;
        const char* line;   // product|price of line 0, of the product and of the stored line; empty: refused
    } cases[] = {{"选择", 4, "26", "Widget|26"}, {"选择", 1, "Gizmo", "Gizmo|25"}, {"double click", 1, "Gizmo", "Gizmo|25"},
                 {"Enter", 4, "26", "Widget|26"}, {"选择", 4, "many", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Clearing product, sales and SalesMX before each case keeps the product query and the
        // stock check about that case alone.
        exec(QStringLiteral("delete from product; delete from sales; delete from SalesMX"));
        const int widget = addProduct(QStringLiteral("Widget"), QStringLiteral("W-1"), QStringLiteral("25"));
        ui::Form* window = openNewOrder(customer);
        clerk::press(ui::element<ui::PictureButton>(window, QStringLiteral("command3"), 0));
        ui::Form* list = ui::Windows::loaded(QStringLiteral("productmgr"));
        auto* grid = list->control<ui::DataGrid>(QStringLiteral("DataGrid1"));
        grid->setFocus();
        // Focus and the current index go to row 0's edited column, so that typing goes into that
        // cell.
        grid->setCurrentIndex(grid->model()->index(0, c.column));
        const QString typed = QString::fromLatin1(c.typed);
        // The first character opens the cell editor, and the rest is typed into the editor itself.
        QTest::keyClicks(grid, typed.left(1));   // the first key opens the cell's editor
        ASSERT_NE(cellEditor(grid), nullptr);
        QTest::keyClicks(cellEditor(grid), typed.mid(1));
        const QString road = QString::fromUtf8(c.road);
        // On the Enter road, Return commits the editor. Because the road is not "double click",
        // the else branch below then also presses 选择.
        if (road == QLatin1String("Enter")) QTest::keyClick(cellEditor(grid), Qt::Key_Return);
        if (road == QLatin1String("double click"))
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 4)).center());
        else clerk::press(list->control<ui::PictureButton>(QStringLiteral("command2")));
        // Lets queued events run, so the committed edit and the pick reach the line before it is
        // read.
        QCoreApplication::processEvents();
        const QString line = text(window, QStringLiteral("product"), 0) + QLatin1Char('|') + text(window, QStringLiteral("Price"), 0);
        if (!*c.line) {
            expectOnly(QStringLiteral("单价必须是数字"));
            EXPECT_EQ(line, QStringLiteral("|"));
            EXPECT_EQ(cellEditor(grid)->text(), typed) << "the list stays open on the correction";
            ui::Windows::unloadAll();
            // Windows and messages are cleared here, because continue skips the clean-up at the
            // end of the loop.
            messages.clear();
            continue;
        }
        EXPECT_EQ(line, QString::fromLatin1(c.line));
        // The correction is also written to the product table, so the list edit changes the
        // product itself and not only the line.
        EXPECT_EQ(scalar(QStringLiteral("select product || '|' || price from product")), QString::fromLatin1(c.line));
        window->control<ui::PictureButton>(QStringLiteral("command1"))->click();
        expectOnly(QStringLiteral("销售单录入操作成功！"));
        EXPECT_EQ(scalar(QStringLiteral("select productname || '|' || price from SalesMX")), QString::fromLatin1(c.line));
        // After the order is saved with quantity 1, Widget's stock must read 9.
        EXPECT_EQ(stockOf(widget), 9);
        ui::Windows::unloadAll();
    }
}

} // namespace
