// The conversion of a quotation into a sales order, opened by name: the
// form filled from the quotation, the checks, the order with its lines
// written and booked, and the quotation deleted, in one transaction.
#include "tests/pipeline/pipelinefixture.h"
#include "tests/support/datafolder.h"

#include "common/database.h"
#include "common/linerows.h"
#include "common/mymode.h"
#include "pipeline/chancedetail.h"
#include "platform/ui/windows.h"

namespace {

// The success message of a conversion; the tests that convert expect it to be the only message
// shown.
const QString kConverted = QStringLiteral("订单录入操作成功！");

// Fixture with one customer, a stocked product, a counter row and one quotation of three lines;
// every test opens the conversion from that quotation.
class Conversion : public PipelineTest {
protected:
    void SetUp() override
    {
        PipelineTest::SetUp();
        // Fixed at 2026-3-10: the order's createtime takes this date, and the collection reminder
        // counts seven days from it, to 2026-3-17.
        setNow(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
        setReferenceValues(QStringLiteral("invoice"), {QStringLiteral("普通发票"), QStringLiteral("增值税发票")});
        // Stocks 50 of 打印机; 已下架 gets no product row, so booking it changes no stock.
        insert(QStringLiteral("product"), {{QStringLiteral("product"), QStringLiteral("打印机")},
                                           {QStringLiteral("description"), QStringLiteral("A4")},
                                           {QStringLiteral("KCL"), QStringLiteral("50")}});
        // The customer starts with a company_QK balance of 100, and its KH_CZZ matches the
        // quotation's chance_CZZ.
        customer = insert(QStringLiteral("company"), {{QStringLiteral("company_name"), QStringLiteral("华东贸易")},
                                                      {QStringLiteral("KH_CZZ"), QStringLiteral("老王")},
                                                      {QStringLiteral("company_QK"), QStringLiteral("100")}});
        // The counter table is reset to one row with LSH 4; a booked order must leave LSH at 4.
        exec(QStringLiteral("delete from JSQ"));
        exec(QStringLiteral("insert into JSQ (Today, LSH, PrintOpt) values ('2026-3-10', 4, '不打印')"));
        // Quotation header. Its totalmoney of 250 is not the sum of its lines (100 + 50 + 150 =
        // 300), so the form's 250 shows that totalMx comes from the header.
        quotation = insert(QStringLiteral("chance"), {{QStringLiteral("companyid"), QString::number(customer)},
                                                      {QStringLiteral("chance_title"), QStringLiteral("年度采购")},
                                                      {QStringLiteral("Chance_No"), QStringLiteral("BJ-7")},
                                                      {QStringLiteral("chance_connect"), QStringLiteral("李四")},
                                                      {QStringLiteral("salesdate"), QStringLiteral("2026-4-1")},
                                                      {QStringLiteral("invoicetype"), QStringLiteral("增值税发票")},
                                                      {QStringLiteral("description"), QStringLiteral("备注")},
                                                      {QStringLiteral("field2"), QStringLiteral("乙")},
                                                      {QStringLiteral("totalmoney"), QStringLiteral("250")},
                                                      {QStringLiteral("indexflag"), QStringLiteral("q1")},
                                                      {QStringLiteral("chance_CZZ"), QStringLiteral("老王")}});
        // The middle line names a product with no product row; all three lines share indexflag q1
        // with the header.
        addLine(QStringLiteral("打印机"), QStringLiteral("2"));
        addLine(QStringLiteral("已下架"), QStringLiteral("1"));
        addLine(QStringLiteral("打印机"), QStringLiteral("3"));
    }

    // Adds a quotation line at price 50 and zk 100; unitprice is 50 times the quantity, so 3 gives
    // 150.
    void addLine(const QString& product, const QString& quantity)
    {
        insert(QStringLiteral("chanceMX"), {{QStringLiteral("indexflag"), QStringLiteral("q1")},
                                            {QStringLiteral("companyid"), QString::number(customer)},
                                            {QStringLiteral("productname"), product},
                                            {QStringLiteral("price"), QStringLiteral("50")},
                                            {QStringLiteral("num"), quantity},
                                            {QStringLiteral("zk"), QStringLiteral("100")},
                                            {QStringLiteral("unitprice"), QString::number(50 * quantity.toInt())}});
    }

    // Opens the conversion as the opportunity editor's hand-over does.
    ui::Form* openConversion()
    {
        // The editor loads the record named by this global id, so the id must be set before the
        // open.
        Mymode::CurrentRecordId = quotation;
        auto* editor = dynamic_cast<pipeline::ChanceDetail*>(ui::Windows::open(QStringLiteral("ChanceDetail")));
        // The hand-over closes the opportunity editor and leaves the conversion form loaded as
        // becomeOrder, which is returned.
        editor->OpenConvertToOrder();
        EXPECT_FALSE(isOpen(QStringLiteral("ChanceDetail")));
        return ui::Windows::loaded(QStringLiteral("becomeOrder"));
    }

    int customer = 0;
    // Id of the quotation header that the conversion opens from.
    int quotation = 0;
};

TEST_F(Conversion, FormIsFilledFromTheQuotation)
{
    // Added after the quotation's customer, so it has the higher id and heads the list.
    const int newer = addCustomer(QStringLiteral("西南物流"));
    ui::Form* window = openConversion();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->caption(), QStringLiteral("机会报价转订单"));
    auto* names = window->control<ui::ComboBox>(QStringLiteral("CustName"));
    ASSERT_EQ(names->listCount(), 2);
    EXPECT_EQ(names->list(0), QStringLiteral("西南物流")) << newer << ": the highest id first";
    EXPECT_EQ(names->text(), QStringLiteral("华东贸易"));
    // Boxes carry the quotation's values. totalMx, receivemoney and invoicemoney all take its 250,
    // HtContent takes its description, and moneytype starts blank because the quotation has none.
    const QMap<QString, QString> boxes{
        {QStringLiteral("sales_title"), QStringLiteral("年度采购")}, {QStringLiteral("orderno"), QStringLiteral("BJ-7")},
        {QStringLiteral("sales_connect"), QStringLiteral("李四")},   {QStringLiteral("salesdate"), QStringLiteral("2026-4-1")},
        {QStringLiteral("totalMx"), QStringLiteral("250")},          {QStringLiteral("receivemoney"), QStringLiteral("250")},
        {QStringLiteral("invoicemoney"), QStringLiteral("250")},     {QStringLiteral("invoicetype"), QStringLiteral("增值税发票")},
        {QStringLiteral("moneytype"), QString()},                    {QStringLiteral("HtContent"), QStringLiteral("备注")},
        {QStringLiteral("field2"), QStringLiteral("乙")}};
    for (auto it = boxes.begin(); it != boxes.end(); ++it)
        EXPECT_EQ(text(window, it.key()), it.value()) << it.key().toStdString();
    // moneytype offers five entries even though none is chosen.
    EXPECT_EQ(window->control<ui::ComboBox>(QStringLiteral("moneytype"))->listCount(), 5);
    EXPECT_EQ(window->control<ui::Frame>(QStringLiteral("Frame1"))->title(), QStringLiteral("销售产品"));
    // Rows follow the quotation lines in order, then one blank row; rowExists(4) being false means
    // the grid ends there.
    EXPECT_EQ(cell(window, "product", 0) + cell(window, "product", 1) + cell(window, "product", 2),
              QStringLiteral("打印机已下架打印机"));
    EXPECT_EQ(cell(window, "description", 0), QStringLiteral("A4"));
    EXPECT_EQ(cell(window, "product", 3), QString());
    EXPECT_FALSE(rowsOf(window)->rowExists(4));

    // The amounts received and invoiced keep the quotation total when lines change.
    rowsOf(window)->box(QStringLiteral("num"), 0)->setText(QStringLiteral("4"));
    // Row 0 at 4 × 50 = 200, plus 50 and 150, makes 400; the received and invoiced amounts still
    // hold 250.
    EXPECT_EQ(text(window, QStringLiteral("totalMx")), QStringLiteral("400"));
    EXPECT_EQ(text(window, QStringLiteral("receivemoney")), QStringLiteral("250"));
    EXPECT_EQ(text(window, QStringLiteral("invoicemoney")), QStringLiteral("250"));

    // The collection reminder: seven days ahead whenever it is ticked.
    EXPECT_TRUE(window->control<ui::TextBox>(QStringLiteral("CkDate"))->isHidden());
    // Ticking shows CkDate with its labels and fills it with now plus seven days: 2026-3-10
    // becomes 2026-3-17.
    tick(window, QStringLiteral("ckflag"), true);
    EXPECT_FALSE(window->control<ui::TextBox>(QStringLiteral("CkDate"))->isHidden());
    EXPECT_FALSE(window->control<ui::Label>(QStringLiteral("Label25"))->isHidden());
    EXPECT_EQ(text(window, QStringLiteral("CkDate")), QStringLiteral("2026-3-17"));
    type(window, QStringLiteral("CkDate"), QStringLiteral("2026-5-1"));
    // Unticking hides the labels but keeps the typed date; ticking again resets it to 2026-3-17.
    tick(window, QStringLiteral("ckflag"), false);
    EXPECT_TRUE(window->control<ui::Label>(QStringLiteral("Label26"))->isHidden());
    EXPECT_EQ(text(window, QStringLiteral("CkDate")), QStringLiteral("2026-5-1"));
    tick(window, QStringLiteral("ckflag"), true);
    EXPECT_EQ(text(window, QStringLiteral("CkDate")), QStringLiteral("2026-3-17"));
}

TEST_F(Conversion, CustomerOutsideTheRecordScopeIsNotSelected)
{
    // With these rights the customer list holds only the customer owned by clerk, inserted next;
    // the quotation's own customer is not in it.
    loginAs(QStringLiteral("clerk"), allRights(QStringLiteral("3")));
    const int own = insert(QStringLiteral("company"), {{QStringLiteral("company_name"), QStringLiteral("自己的客户")},
                                                        {QStringLiteral("KH_CZZ"), QStringLiteral("clerk")}});
    ui::Form* window = openConversion();
    auto* names = window->control<ui::ComboBox>(QStringLiteral("CustName"));
    ASSERT_EQ(names->listCount(), 1) << own;
    // Because its customer is not listed, the name box stays empty and the save is refused before
    // anything is written.
    EXPECT_EQ(names->text(), QString());
    click(window, QStringLiteral("command1"));
    expectOnly(QStringLiteral("客户名称不能为空"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from sales")), 0);
}

TEST_F(Conversion, ChecksInOrder)
{
    ui::Form* window = openConversion();
    // Each bad value is typed and saved. It must give exactly its message while the window stays
    // loaded and keeps the typed text. The old text is then typed back, so the next case meets
    // only its own fault.
    const struct {
        const char* box;
        const char* value;
        const char* message;
    } cases[] = {
        {"sales_title", " ", "销售概述不能为空"},
        {"sales_connect", "  ", "联系人不能为空"},
        {"totalMx", "", "销售产品非法，不能创建订单合同"},
        {"totalMx", " 0 ", "销售产品非法，不能创建订单合同"},
        {"totalMx", "Err", "销售产品非法，不能创建订单合同"},
        // The sales reports select the order and its lines by this date.
        {"salesdate", "下个月", "销售日期不是一个合法的日期"},
        {"salesdate", "2026-2-30", "销售日期不是一个合法的日期"},
        {"salesdate", " ", "销售日期不能为空"},
    };
    // Whitespace alone counts as empty for the title, the contact and the date. A total of " 0 "
    // is refused, though 0.00 passes in a later test, and 2026-2-30 fails as a date that does not
    // exist.
    for (const auto& c : cases) {
        const QString box = QString::fromLatin1(c.box);
        const QString before = text(window, box);
        type(window, box, QString::fromUtf8(c.value));
        click(window, QStringLiteral("command1"));
        expectOnly(QString::fromUtf8(c.message));
        EXPECT_EQ(ui::Windows::loaded(QStringLiteral("becomeOrder")), window) << c.value;
        EXPECT_EQ(text(window, box), QString::fromUtf8(c.value)) << "the typed text stays";
        type(window, box, before);
    }
    // The reminder date is checked only while ckflag is ticked; unticking it afterwards keeps the
    // date out of the next save.
    tick(window, QStringLiteral("ckflag"), true);
    type(window, QStringLiteral("CkDate"), QStringLiteral("下周"));
    click(window, QStringLiteral("command1"));
    expectOnly(QStringLiteral("催款日期非法，不能创建订单合同"));
    tick(window, QStringLiteral("ckflag"), false);

    // Deleting the customer behind the form makes the save fail on the company lookup; nothing is
    // written, and the quotation keeps its header and its three lines.
    exec(QStringLiteral("delete from company where id = %1").arg(customer));
    click(window, QStringLiteral("command1"));
    expectOnly(QStringLiteral("公司名不存在"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from sales")) + count(QStringLiteral("select count(*) from SalesMX")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from chance")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from chanceMX")), 3) << "the quotation keeps its lines";
}

TEST_F(Conversion, OrderIsWrittenAndTheQuotationWithAllItsLinesDeleted)
{
    ui::Form* window = openConversion();
    // An emptied row is no line: the order has row 0 alone.
    for (int row : {1, 2})
        for (const char* column : {"product", "description", "Price", "num"})
            rowsOf(window)->box(QString::fromLatin1(column), row)->setText(QString());
    // Only row 0 remains: 2 × 50 = 100.
    EXPECT_EQ(text(window, QStringLiteral("totalMx")), QStringLiteral("100"));
    type(window, QStringLiteral("totalMx"), QStringLiteral("0.00"));   // a zero written with decimals passes
    pick(window, QStringLiteral("moneytype"), QStringLiteral("美元"));
    // Ticked without typing a date, so ckdate is stored as now plus seven days, 2026-3-17.
    tick(window, QStringLiteral("ckflag"), true);
    Mymode::CurrentRecordId = 4242;   // the window keeps the quotation it loaded
    click(window, QStringLiteral("command1"));

    expectOnly(kConverted);
    EXPECT_FALSE(isOpen(QStringLiteral("becomeOrder")));
    // Exactly one order is written; its indexflag is a fresh, non-empty key that ties its lines to
    // it.
    ASSERT_EQ(count(QStringLiteral("select count(*) from sales")), 1);
    const int order = scalar(QStringLiteral("select id from sales")).toInt();
    const QString key = column(QStringLiteral("sales"), order, QStringLiteral("indexflag"));
    EXPECT_FALSE(key.isEmpty());
    // totlemoney is the 0 typed into totalMx, while receivemoney and invoicemoney keep 250.
    // createtime is the fixed today, and TotalNum is the quantity of the one remaining line.
    // sal_CZZ and sal_gk stay empty.
    const QMap<QString, QString> header{
        {QStringLiteral("companyid"), QString::number(customer)}, {QStringLiteral("sales_title"), QStringLiteral("年度采购")},
        {QStringLiteral("orderno"), QStringLiteral("BJ-7")},      {QStringLiteral("sales_connect"), QStringLiteral("李四")},
        {QStringLiteral("salesdate"), QStringLiteral("2026-4-1")}, {QStringLiteral("moneytype"), QStringLiteral("美元")},
        {QStringLiteral("totlemoney"), QStringLiteral("0")},       {QStringLiteral("invoicetype"), QStringLiteral("增值税发票")},
        {QStringLiteral("receivemoney"), QStringLiteral("250")},   {QStringLiteral("invoicemoney"), QStringLiteral("250")},
        {QStringLiteral("description"), QStringLiteral("备注")},   {QStringLiteral("ckflag"), QStringLiteral("1")},
        {QStringLiteral("ckdate"), QStringLiteral("2026-3-17")},   {QStringLiteral("field2"), QStringLiteral("乙")},
        {QStringLiteral("createtime"), QStringLiteral("2026-3-10")}, {QStringLiteral("sal_CZZ"), QString()},
        {QStringLiteral("sal_gk"), QString()},                     {QStringLiteral("TotalNum"), QStringLiteral("2")}};
    for (auto it = header.begin(); it != header.end(); ++it)
        EXPECT_EQ(column(QStringLiteral("sales"), order, it.key()), it.value()) << it.key().toStdString();
    // The single line carries the order's key and customer, so the emptied rows 1 and 2 wrote
    // nothing.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SalesMX where indexflag='%1' and companyid=%2 "
                                   "and productname='打印机' and num=2").arg(key).arg(customer)),
              1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SalesMX")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from chance")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from chanceMX")), 0) << "every line of the quotation goes";
    // Booked as every order: the line's stock, nothing unpaid (250 received
    // of 0), the total and the quantity; the counter is not used.
    EXPECT_EQ(scalar(QStringLiteral("select KCL from product")), QStringLiteral("48"));
    EXPECT_EQ(scalar(QStringLiteral("select company_QK || '/' || company_zje || '/' || company_Zsl from company")),
              QStringLiteral("100/0/2"));
    EXPECT_EQ(scalar(QStringLiteral("select LSH from JSQ")), QStringLiteral("4"));
}

// The names of a converted quotation are not typed: the clerk takes a line
// off by blanking its quantity. It shows struck through without a line
// total; the order is written and booked without it, and the quotation goes
// with all its lines.
TEST_F(Conversion, ALineIsTakenOffByBlankingItsQuantity)
{
    ui::Form* window = openConversion();
    // Blanking row 2's quantity strikes out its product and clears its line total; totalMx becomes
    // 100 + 50 = 150.
    typeInto(rowsOf(window)->box(QStringLiteral("num"), 2), QString());
    EXPECT_TRUE(rowsOf(window)->box(QStringLiteral("product"), 2)->strikeOut());
    EXPECT_TRUE(cell(window, "TotalSM", 2).isEmpty());
    EXPECT_EQ(text(window, QStringLiteral("totalMx")), QStringLiteral("150"));
    // Of the 150, 100 is received, which leaves 50 unpaid for the customer's balance.
    type(window, QStringLiteral("receivemoney"), QStringLiteral("100"));
    click(window, QStringLiteral("command1"));
    expectOnly(kConverted);
    // Lines are written in row order, and row 2 is left out.
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(productname || num, ',') from (select * from SalesMX order by id)")),
              QStringLiteral("打印机2,已下架1"));
    EXPECT_EQ(scalar(QStringLiteral("select totlemoney || '/' || TotalNum from sales")), QStringLiteral("150/3"));
    // Only 打印机 has stock: 50 − 2 = 48. The 已下架 line has no product row, and row 2 is not booked.
    EXPECT_EQ(scalar(QStringLiteral("select KCL from product")), QStringLiteral("48"));
    // company_QK is 100 plus 50 unpaid, making 150; company_zje takes the total 150; company_Zsl
    // is 2 + 1 = 3.
    EXPECT_EQ(scalar(QStringLiteral("select company_QK || '/' || company_zje || '/' || company_Zsl from company")),
              QStringLiteral("150/150/3"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from chance")) + count(QStringLiteral("select count(*) from chanceMX")), 0);
}

TEST_F(Conversion, OrderGoesToTheChosenEntryOfTwoCustomersOfOneName)
{
    // A second customer of the same name, inserted later and so with the higher id, which puts it
    // first in the list.
    const int twin = insert(QStringLiteral("company"), {{QStringLiteral("company_name"), QStringLiteral("华东贸易")}});
    ui::Form* window = openConversion();
    auto* names = window->control<ui::ComboBox>(QStringLiteral("CustName"));
    ASSERT_EQ(names->listCount(), 2);
    // The form selects by the quotation's customer id, not by name, so index 1 is chosen.
    EXPECT_EQ(names->listIndex(), 1) << "the quotation's own entry, not the first of that name";
    // Picking the twin sends the header and all three lines to it.
    names->pick(0);
    click(window, QStringLiteral("command1"));
    expectOnly(kConverted);
    EXPECT_EQ(scalar(QStringLiteral("select companyid from sales")), QString::number(twin));
    EXPECT_EQ(count(QStringLiteral("select count(*) from SalesMX where companyid=%1").arg(twin)), 3);
}

TEST_F(Conversion, FailedOrStaleConversionKeepsTheQuotationAndWritesNoOrder)
{
    // The trigger aborts every line insert, so the whole transaction must fail with it: sales
    // stays empty and the quotation is kept.
    exec(QStringLiteral("create trigger refuse_lines before insert on SalesMX begin select raise(abort, 'disk full'); end"));
    ui::Form* window = openConversion();
    click(window, QStringLiteral("command1"));
    expectOnly(QStringLiteral("订单未能创建：数据库拒绝了这项更改：它不符合数据表的规则"));
    // A failed save leaves the form open with its values, ready for another try.
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("becomeOrder")), window);
    EXPECT_EQ(count(QStringLiteral("select count(*) from sales")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from chance")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from chanceMX")), 3);
    exec(QStringLiteral("drop trigger refuse_lines"));

    // A change made to the quotation after the form loaded is detected at save, and nothing is
    // written.
    exec(QStringLiteral("update chance set chance_title = '别处改过' where id = %1").arg(quotation));
    click(window, QStringLiteral("command1"));
    expectOnly(QStringLiteral("订单未能创建：该机会报价已在别处被修改或删除，请关闭后重新打开再转换"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from sales")), 0);
    ui::Windows::unload(window);

    // Converted elsewhere meanwhile: it is never converted twice.
    window = openConversion();
    ui::Form* second = window;
    // Deleting the quotation and its lines stands for a conversion done in another session; the
    // save must find the quotation gone rather than write a second order.
    exec(QStringLiteral("delete from chanceMX"));
    exec(QStringLiteral("delete from chance"));
    click(second, QStringLiteral("command1"));
    expectOnly(QStringLiteral("订单未能创建：该机会报价已在别处被修改或删除，请关闭后重新打开再转换"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from sales")), 0);
}

} // namespace

namespace {

// A balance the order would take beyond the currency range refuses the
// whole conversion: no order, no stock or balance change, the quotation kept.
TEST_F(Conversion, ABalancePastTheCurrencyRangeConvertsNothing)
{
    // The balance is set so close to the top of the currency range that adding the 250 left unpaid
    // would pass it.
    exec(QStringLiteral("update company set company_QK=922337203685470 where id=%1").arg(customer));
    ui::Form* window = openConversion();
    // Receiving 0 leaves the whole 250 unpaid, all of which would be added to the balance.
    type(window, QStringLiteral("receivemoney"), QStringLiteral("0"));
    click(window, QStringLiteral("command1"));
    expectOnly(QStringLiteral("客户的余额将超出金额的范围，订单没有保存"));
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("becomeOrder")), window);
    EXPECT_EQ(count(QStringLiteral("select count(*) from sales")) + count(QStringLiteral("select count(*) from SalesMX")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from chanceMX")), 3);
    // Stock stays at 50 and the balance is unchanged, so no part of the booking remains.
    EXPECT_EQ(scalar(QStringLiteral("select KCL from product")), QStringLiteral("50"));
    EXPECT_EQ(scalar(QStringLiteral("select company_QK from company")), QStringLiteral("922337203685470"));
}

} // namespace
