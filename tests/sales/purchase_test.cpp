// The purchase order: its load, the stored header and lines, stock raised by
// exact name, the supplier's balances by payment mode, the refusals, and a
// failing save or a missing supplier.
#include "tests/sales/supplierfixture.h"
#include "tests/support/datafolder.h"

#include "common/database.h"
#include "platform/db/locale.h"
#include "platform/ui/windows.h"

namespace {

class Purchase : public SupplierTest {
protected:
    ui::Form* openPurchase() { return ui::Windows::open(QStringLiteral("frmJHd")); }
    // Fills line `row` as a pick would leave it, with this price and quantity.
    void line(ui::Form* window, int row, const QString& name, const QString& price, const QString& quantity)
    {
        rowsOf(window)->addRow(row, linerows::RowOrder::Picked);
        type(window, QStringLiteral("product"), row, name);
        type(window, QStringLiteral("Price"), row, price);
        type(window, QStringLiteral("num"), row, quantity);
    }
    // Every purchase row and the stock, as one text.
    QString purchaseTables()
    {
        // Dumping every table the save touches lets a refusal test compare before and after,
        // proving nothing was written.
        return dump({"select * from Jhd", "select * from JhMX", "select product,KCL from product order by id",
                     "select GYS_MC,GYS_WFJE,GYS_ZJE,GYS_ZSL,GYS_QT from GYS order by GYS_ID"});
    }
};

TEST_F(Purchase, LoadListsNamedSuppliersAndProposesTheNumber)
{
    addSupplier(QStringLiteral("甲"));
    // A supplier with no name is left out of the list, while one with an empty name keeps an empty
    // entry. That gives three entries, with the empty one between 甲 and 乙.
    exec(QStringLiteral("insert into GYS (GYS_DH) values ('no name')"));   // a missing name is skipped
    exec(QStringLiteral("insert into GYS (GYS_MC, GYS_DH) values ('', 'empty name')"));
    addSupplier(QStringLiteral("乙"));
    const QDateTime before = db::locale::now();
    ui::Form* window = openPurchase();
    auto* supplier = window->control<ui::ComboBox>(QStringLiteral("GYS_MC"));
    // The list count of 3 shows only the supplier without a name was dropped.
    ASSERT_EQ(supplier->listCount(), 3);
    EXPECT_EQ(supplier->list(0), QStringLiteral("甲"));
    EXPECT_EQ(supplier->list(1), QString());
    EXPECT_EQ(supplier->list(2), QStringLiteral("乙"));
    // No supplier is chosen on opening.
    EXPECT_EQ(supplier->text(), QString());
    EXPECT_EQ(boxText(window, QStringLiteral("Sal_Date")), db::locale::shortDate(before.date()));
    EXPECT_EQ(boxText(window, QStringLiteral("totalMx")), QStringLiteral("0"));
    EXPECT_EQ(boxText(window, QStringLiteral("receivemoney")), QStringLiteral("0"));
    const QString number = boxText(window, QStringLiteral("Sal_NO"));
    // The proposed number starts with "JH", then the year in two digits, then the month without a
    // leading zero; December 2026 gives "JH2612". The time is taken before opening so the prefix
    // is the one the window saw.
    EXPECT_TRUE(number.startsWith(QStringLiteral("JH") + before.toString(QStringLiteral("yyM"))))
        << number.toStdString();

    // Purchase lines: no unit or discount, names and numbers only by the button,
    // price x quantity, the amount paid left as typed.
    EXPECT_EQ(box(window, QStringLiteral("dw"), 0), nullptr);
    EXPECT_EQ(box(window, QStringLiteral("zk"), 0), nullptr);
    EXPECT_TRUE(box(window, QStringLiteral("product"), 0)->isReadOnly());
    EXPECT_TRUE(box(window, QStringLiteral("description"), 0)->isReadOnly());
    EXPECT_EQ(box(window, QStringLiteral("product"), 0)->toolTip(), QStringLiteral("点前面的按钮选产品"));
    line(window, 0, QStringLiteral("Bolt"), QStringLiteral("2.5"), QStringLiteral("3"));
    line(window, 1, QStringLiteral("Nut"), QStringLiteral("0.125"), QStringLiteral("1"));
    // Halves go to the even neighbour.
    EXPECT_EQ(text(window, QStringLiteral("TotalSM"), 1), QStringLiteral("0.12"));
    EXPECT_EQ(boxText(window, QStringLiteral("totalMx")), QStringLiteral("7.62"));
    // The amount paid stays 0 and is not filled in from the total.
    EXPECT_EQ(boxText(window, QStringLiteral("receivemoney")), QStringLiteral("0"));
    EXPECT_TRUE(box(window, QStringLiteral("description"), 1)->isReadOnly());
}

TEST_F(Purchase, FullSaveStoresEveryColumnAndRaisesStockByExactName)
{
    // By the unpaid/total/quantity order of supplierBalances, this supplier starts at unpaid 100,
    // total 1000 and quantity 10, and pays in cash.
    const int supplier = addSupplier(QStringLiteral("甲"), QStringLiteral("现金"), QStringLiteral("100"), QStringLiteral("1000"),
                                     QStringLiteral("10"));
    const int bolt = addProduct(QStringLiteral("Bolt"), QStringLiteral("B1"), QStringLiteral("9"), QStringLiteral("只"), QStringLiteral("5"));
    // "bolt" differs from "Bolt" only in case and stays at stock 5. Nut is added with an empty
    // stock.
    const int lower = addProduct(QStringLiteral("bolt"), QStringLiteral("B2"), QStringLiteral("9"), QStringLiteral("只"), QStringLiteral("5"));
    const int nut = addProduct(QStringLiteral("Nut"), QStringLiteral("N1"), QStringLiteral("1"), QStringLiteral("个"), QString());

    ui::Form* window = openPurchase();
    setText(window, "GYS_MC", QStringLiteral("甲"));
    setText(window, "Sal_NO", QStringLiteral("JH2612991"));
    setText(window, "Sal_Date", QStringLiteral("2026-12-9"));
    setText(window, "Sal_BZ", QStringLiteral("月初进货"));
    line(window, 0, QStringLiteral("Bolt"), QStringLiteral("2"), QStringLiteral("3"));
    line(window, 1, QStringLiteral("Nut"), QStringLiteral("1.5"), QStringLiteral("4"));
    line(window, 2, QStringLiteral("Bolt"), QStringLiteral("2"), QStringLiteral("1"));
    setText(window, "receivemoney", QStringLiteral("5"));
    // The total is 2 × 3 + 1.5 × 4 + 2 × 1 = 6 + 6 + 2 = 14.
    ASSERT_EQ(boxText(window, QStringLiteral("totalMx")), QStringLiteral("14"));
    click(window, "command1");
    expectOnly(QStringLiteral("销售单录入操作成功！"));
    // A successful save closes the window.
    EXPECT_FALSE(isLoaded("frmJHd"));

    auto header = database::query(QStringLiteral("select * from Jhd"));
    ASSERT_FALSE(header->eof());
    // indexflag ties the header to its lines: it is at least 15 characters, and no stored line
    // carries any other value.
    const QString key = header->field(QStringLiteral("indexflag")).toText();
    EXPECT_EQ(header->field(QStringLiteral("JHD_NO")).toText(), QStringLiteral("JH2612991"));
    EXPECT_EQ(header->field(QStringLiteral("GYS_MC")).toText(), QStringLiteral("甲"));
    EXPECT_EQ(header->field(QStringLiteral("JHD_DATE")).toText(), QStringLiteral("2026-12-9"));
    EXPECT_EQ(header->field(QStringLiteral("JHD_JE")).toText(), QStringLiteral("14"));
    EXPECT_EQ(header->field(QStringLiteral("JHD_SKJE")).toText(), QStringLiteral("5"));
    EXPECT_EQ(header->field(QStringLiteral("JHD_BZ")).toText(), QStringLiteral("月初进货"));
    EXPECT_GE(key.size(), 15);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Jhd")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from JhMX where indexflag<>'%1'").arg(key)), 0);

    auto lines = database::query(QStringLiteral("select productname,GYS_ID,price,num,unitprice,JH_DATE,Hpnum from JhMX"));
    QStringList stored;
    for (; !lines->eof(); lines->moveNext()) {
        QStringList values;
        for (int i = 0; i < lines->fieldCount(); ++i) values << lines->field(i).toText();
        stored << values.join(QLatin1Char('|'));
    }
    // The unitprice column holds the line amount, price × quantity (2 × 3 = 6). GYS_ID holds the
    // supplier's name, and Hpnum stays empty.
    EXPECT_EQ(stored, (QStringList{QStringLiteral("Bolt|甲|2|3|6|2026-12-9|"), QStringLiteral("Nut|甲|1.5|4|6|2026-12-9|"),
                                   QStringLiteral("Bolt|甲|2|1|2|2026-12-9|")}));

    // One product on two lines is raised twice; a name differing in case is not
    // raised; an empty stock counts from 0.
    EXPECT_EQ(stockOf(bolt), 9);
    EXPECT_EQ(stockOf(lower), 5);
    EXPECT_EQ(stockOf(nut), 4);
    // For this cash supplier paying 5: unpaid becomes 100 + 14 − 5 = 109, total 1000 + 14 = 1014,
    // and quantity 10 + 3 + 4 + 1 = 18. GYS_QT stays empty.
    EXPECT_EQ(supplierBalances(supplier), QStringLiteral("109/1014/18"));
    EXPECT_EQ(scalar(QStringLiteral("select GYS_QT from GYS")), QString());
}

TEST_F(Purchase, PaymentModesDecideTheUnpaidAmount)
{
    struct Case {
        const char* mode;
        const char* paid;
        const char* after;   // unpaid/total/quantity
    };
    // Every order is 2 × 5 = 10 with quantity 5. For "现金" and "月结" the unpaid amount rises by
    // total minus paid: 10 − 4 = 6, and 10 − 25 = −15, the overpayment kept as a negative. A mode
    // with a trailing space, or an empty one, leaves unpaid at 0 while total and quantity still
    // rise, so the mode must match exactly.
    const Case cases[] = {{"现金", "4", "6/10/5"}, {"月结", "0", "10/10/5"}, {"现金 ", "0", "0/10/5"},
                          {"", "0", "0/10/5"},   {"月结", "25", "-15/10/5"}};
    int number = 0;
    for (const Case& each : cases) {
        // Each case gets its own supplier, so the balances of one case never add to another's.
        const QString name = QStringLiteral("S%1").arg(++number);
        const int supplier = addSupplier(name, QString::fromUtf8(each.mode));
        ui::Form* window = openPurchase();
        setText(window, "GYS_MC", name);
        line(window, 0, QStringLiteral("Bolt"), QStringLiteral("2"), QStringLiteral("5"));
        setText(window, "receivemoney", QString::fromLatin1(each.paid));
        click(window, "command1");
        // The success message is cleared unchecked, because only the balances matter here.
        messages.clear();
        EXPECT_EQ(supplierBalances(supplier), QString::fromLatin1(each.after)) << each.mode << " paid " << each.paid;
    }
}

TEST_F(Purchase, ABalanceBeyondTheCurrencyRangeIsRefused)
{
    // The stored balance reads back as 922337203685477, at the top of the currency range. Adding
    // this order's 10 would pass it, so the save is refused before any table changes.
    const int supplier = addSupplier(QStringLiteral("甲"), QStringLiteral("现金"), QStringLiteral("9223372036854770000"));
    ui::Form* window = openPurchase();
    setText(window, "GYS_MC", QStringLiteral("甲"));
    line(window, 0, QStringLiteral("Bolt"), QStringLiteral("2"), QStringLiteral("5"));
    const QString before = purchaseTables();
    click(window, "command1");
    expectOnly(QStringLiteral("供应商的余额将超出金额的范围，进货单没有保存"));
    EXPECT_EQ(purchaseTables(), before);
    EXPECT_EQ(supplierBalances(supplier), QStringLiteral("922337203685477/0/0"));
    EXPECT_TRUE(isLoaded("frmJHd"));
}

// A purchase line without its quantity below a filled one is refused by its
// line, not dropped with the lines after it.
TEST_F(Purchase, AFilledLineWithoutAQuantityRefusesTheSaveNamingTheLine)
{
    addSupplier(QStringLiteral("甲"));
    const QString before = purchaseTables();
    ui::Form* window = openPurchase();
    setText(window, "GYS_MC", QStringLiteral("甲"));
    line(window, 0, QStringLiteral("Bolt"), QStringLiteral("2"), QStringLiteral("5"));
    // "两" on the second line is no number, and a filled third line follows it. So the save cannot
    // treat the second line as the end of the order, and the message counts lines from 1.
    line(window, 1, QStringLiteral("Nut"), QStringLiteral("1"), QStringLiteral("两"));
    line(window, 2, QStringLiteral("Washer"), QStringLiteral("3"), QStringLiteral("1"));
    setText(window, "receivemoney", QStringLiteral("0"));
    click(window, "command1");
    expectOnly(QStringLiteral("第2行数量必须是数字"));
    EXPECT_EQ(purchaseTables(), before);
    EXPECT_NE(ui::Windows::loaded(QStringLiteral("frmJHd")), nullptr);
}

// Products come only through the line buttons: the clerk takes a picked line
// off by blanking its quantity. It shows struck through without an amount,
// and the save stores the other lines, raising only their stock and the
// supplier's figures by them.
TEST_F(Purchase, APickedLineIsTakenOffByBlankingItsQuantity)
{
    const int supplier = addSupplier(QStringLiteral("甲"), QStringLiteral("现金"), QStringLiteral("0"), QStringLiteral("0"),
                                     QStringLiteral("0"));
    const int bolt = addProduct(QStringLiteral("Bolt"), QStringLiteral("B1"), QStringLiteral("2"));
    const int nut = addProduct(QStringLiteral("Nut"), QStringLiteral("N1"), QStringLiteral("1.5"));
    const int washer = addProduct(QStringLiteral("Washer"), QStringLiteral("W1"), QStringLiteral("3"));
    ui::Form* window = openPurchase();
    setText(window, "GYS_MC", QStringLiteral("甲"));
    // A pick fills its line with quantity 1, as Washer's stock rising from 10 to 11 shows.
    pickProduct(window, 0, bolt);
    pickProduct(window, 1, nut);
    pickProduct(window, 2, washer);
    typeInto(box(window, QStringLiteral("num"), 0), QStringLiteral("4"));
    // Blanking the second line's quantity strikes its name and empties its amount. The total
    // becomes 2 × 4 + 3 × 1 = 11.
    typeInto(box(window, QStringLiteral("num"), 1), QString());
    EXPECT_TRUE(box(window, QStringLiteral("product"), 1)->strikeOut());
    EXPECT_TRUE(text(window, QStringLiteral("TotalSM"), 1).isEmpty());
    EXPECT_EQ(boxText(window, QStringLiteral("totalMx")), QStringLiteral("11"));
    click(window, "command1");
    expectOnly(QStringLiteral("销售单录入操作成功！"));
    // Ordering by rowid shows the lines in insert order, and the blanked Nut line is not stored at
    // all.
    EXPECT_EQ(dump({"select productname,num,unitprice from JhMX order by rowid"}), QStringLiteral("Bolt|4|8\nWasher|1|3"));
    // Stock starts at 10: Bolt 10 + 4 = 14, Nut unchanged, Washer 10 + 1 = 11. The supplier,
    // paying nothing, goes from 0/0/0 to 11/11/5.
    EXPECT_EQ(stockOf(bolt), 14);
    EXPECT_EQ(stockOf(nut), 10);
    EXPECT_EQ(stockOf(washer), 11);
    EXPECT_EQ(supplierBalances(supplier), QStringLiteral("11/11/5"));
}

TEST_F(Purchase, RefusalsStoreNothingAndKeepTheWindow)
{
    addSupplier(QStringLiteral("甲"));
    const int bolt = addProduct(QStringLiteral("Bolt"), QStringLiteral("B1"));
    const QString before = purchaseTables();
    ui::Form* window = openPurchase();
    line(window, 0, QStringLiteral("Bolt"), QStringLiteral("2"), QStringLiteral("5"));
    // A supplier of spaces only is refused as empty.
    setText(window, "GYS_MC", QStringLiteral("  "));
    click(window, "command1");
    expectOnly(QStringLiteral("供应商不能为空"));

    setText(window, "GYS_MC", QStringLiteral("甲"));
    // Once a price is not a number, the order no longer has a usable total, and the save is
    // refused for its lines.
    type(window, QStringLiteral("Price"), 0, QStringLiteral("x"));   // the total drops to 0
    click(window, "command1");
    expectOnly(QStringLiteral("销售商品输入有错误，不能创建订单合同"));
    // Text that is no number, typed straight into the total box, gets the same refusal.
    setText(window, "totalMx", QStringLiteral("abc"));
    click(window, "command1");
    expectOnly(QStringLiteral("销售商品输入有错误，不能创建订单合同"));

    type(window, QStringLiteral("Price"), 0, QStringLiteral("2"));
    // Both words and an empty box are refused for the amount paid, unlike the product's purchase
    // price, where blank was allowed.
    for (const char* paid : {"五元", ""}) {
        setText(window, "receivemoney", QString::fromUtf8(paid));
        click(window, "command1");
        expectOnly(QStringLiteral("付款金额输入有错误，不能创建进货单"));
    }
    // A date left empty or that is no date would leave every line undated, in
    // none of the stock report's lists: refused naming the box, the text kept.
    setText(window, "receivemoney", QStringLiteral("0"));
    const struct {
        const char* date;
        const char* message;
    } dates[] = {
        {"今天", "日期不是一个合法的日期"},
        {"2026-2-30", "日期不是一个合法的日期"},
        {"", "日期不能为空"},
        {"   ", "日期不能为空"},
    };
    // "2026-2-30" has a valid form but no such day, so the date is checked against the calendar.
    // Each refusal keeps the text as typed.
    for (const auto& c : dates) {
        setText(window, "Sal_Date", QString::fromUtf8(c.date));
        click(window, "command1");
        expectOnly(QString::fromUtf8(c.message));
        EXPECT_EQ(boxText(window, QStringLiteral("Sal_Date")), QString::fromUtf8(c.date));
    }
    // A number longer than its column is refused, not stored empty.
    setText(window, "Sal_Date", QStringLiteral("2026-12-8"));
    // 60 digits exceed the 50 characters the refusal names.
    setText(window, "Sal_NO", QString(60, QLatin1Char('7')));
    click(window, "command1");
    expectOnly(QStringLiteral("NO太长，最多50个字"));
    EXPECT_TRUE(isLoaded("frmJHd"));
    EXPECT_EQ(purchaseTables(), before);
    // Bolt keeps the stock of 10 it was added with after all these refusals.
    EXPECT_EQ(stockOf(bolt), 10);
}

TEST_F(Purchase, AFailingLineWriteLeavesEverythingAsItWas)
{
    const int supplier = addSupplier(QStringLiteral("甲"), QStringLiteral("月结"), QStringLiteral("1"), QStringLiteral("2"),
                                     QStringLiteral("3"));
    addProduct(QStringLiteral("Bolt"), QStringLiteral("B1"));
    addProduct(QStringLiteral("Nut"), QStringLiteral("N1"));
    // The trigger aborts only the Nut insert, the second line. Since the dump and balances match
    // the state before, the Bolt line written first is undone too: header, lines, stock and
    // supplier figures are kept together or not at all.
    exec(QStringLiteral("create trigger refuse_line before insert on JhMX when NEW.productname = 'Nut' "
                        "begin select raise(abort, 'line refused'); end"));
    const QString before = purchaseTables();
    ui::Form* window = openPurchase();
    setText(window, "GYS_MC", QStringLiteral("甲"));
    line(window, 0, QStringLiteral("Bolt"), QStringLiteral("2"), QStringLiteral("5"));
    line(window, 1, QStringLiteral("Nut"), QStringLiteral("1"), QStringLiteral("5"));
    click(window, "command1");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("进货单未能保存："))) << messages.lastText().toStdString();
    // The database's own refusal text is replaced by a general sentence after the not-saved
    // prefix.
    EXPECT_EQ(messages.lastText(), QStringLiteral("进货单未能保存：数据库拒绝了这项更改：它不符合数据表的规则"));
    EXPECT_TRUE(isLoaded("frmJHd"));
    // The window and its lines stay as typed so the clerk can correct them.
    EXPECT_EQ(text(window, QStringLiteral("product"), 1), QStringLiteral("Nut"));
    EXPECT_EQ(purchaseTables(), before);
    EXPECT_EQ(supplierBalances(supplier), QStringLiteral("1/2/3"));
}

TEST_F(Purchase, ApostrophesEmptyBalancesAndMissingSuppliers)
{
    // Balances stored as null count as 0, so 2 × 5 gives 10/10/5. The quote in O'Brien still finds
    // the supplier.
    const int quoted = addSupplier(QStringLiteral("O'Brien"), QStringLiteral("现金"), QStringLiteral("null"), QStringLiteral("null"),
                                   QStringLiteral("null"));
    // An empty stock counts from 0, so the 5 bought give 5.
    const int bolt = addProduct(QStringLiteral("Bolt"), QStringLiteral("B1"), QStringLiteral("2"), QStringLiteral("只"), QString());
    ui::Form* window = openPurchase();
    setText(window, "GYS_MC", QStringLiteral("O'Brien"));
    line(window, 0, QStringLiteral("Bolt"), QStringLiteral("2"), QStringLiteral("5"));
    click(window, "command1");
    expectOnly(QStringLiteral("销售单录入操作成功！"));
    EXPECT_EQ(supplierBalances(quoted), QStringLiteral("10/10/5"));
    EXPECT_EQ(stockOf(bolt), 5);

    // The name is gone (or differs in case): purchase and stock are kept and the operator is told.
    window = openPurchase();
    // "o'brien" finds no supplier because the match respects case. Still, the order is stored (two
    // headers), Bolt goes from 5 to 6 and the window closes, while the supplier stays at 10/10/5
    // and the message names the typed supplier.
    setText(window, "GYS_MC", QStringLiteral("o'brien"));
    line(window, 0, QStringLiteral("Bolt"), QStringLiteral("2"), QStringLiteral("1"));
    click(window, "command1");
    expectOnly(QStringLiteral("进货单已保存，但找不到供应商“o'brien”，其未付金额、累计进货和总数量未更新"));
    EXPECT_FALSE(isLoaded("frmJHd"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Jhd")), 2);
    EXPECT_EQ(stockOf(bolt), 6);
    EXPECT_EQ(supplierBalances(quoted), QStringLiteral("10/10/5"));
}

} // namespace
