// Every editor writes what the clerk changed, checked against what it showed:
// a colleague's change of another box is kept, one of the same box refuses
// the save with the window's words, a box shown otherwise than stored (an
// empty flag unticked, an empty balance "0") leaves its column as read, and a
// record deleted elsewhere is told. An order or a quotation saved elsewhere
// with its lines unchanged is no change of its lines.
#include "tests/support/scratch.h"

#include "common/database.h"
#include "common/mymode.h"
#include "platform/ui/boxtext.h"
#include "platform/ui/controlarray.h"
#include "platform/ui/windows.h"

#include <QTest>

namespace {

const char* const kSupplierStale = "供应商资料未能保存：该供应商已在别处被修改或删除，请关闭后重新打开再修改";
const char* const kContactStale = "联系人资料未能保存：该联系人已在别处被修改或删除，请关闭后重新打开再修改";
const char* const kOrderSaved = "订单修改操作成功！";
const char* const kOrderStale = "订单未能保存：该订单已在别处被修改或删除，请关闭后重新打开再修改";
const char* const kQuotationSaved = "机会报价修改操作成功！";
const char* const kQuotationStale = "机会报价未能保存：该机会报价已在别处被修改或删除，请关闭后重新打开再修改";

class EditorRule : public ScratchProgram {
protected:
    void SetUp() override
    {
        ScratchProgram::SetUp();
        exec(QStringLiteral("insert into company (company_name, company_address, company_QK, company_zje, company_Zsl) "
                            "values ('华东贸易', '北京路1号', 25, 30, 3)"));
        customer = scalar(QStringLiteral("select max(id) from company")).toInt();
        exec(QStringLiteral("insert into product (product, Product_no, price, dw, KCL) values ('Bolt', 'B1', 10, '只', 8)"));
        exec(QStringLiteral("insert into product (product, Product_no, price, dw, KCL) values ('Nut', 'N1', 10, '个', 19)"));
    }

    // The record a case's statement inserts (%1: the customer), alone in its table.
    int fresh(const char* table, const char* key, const char* insert)
    {
        exec(QStringLiteral("delete from %1").arg(QString::fromLatin1(table)));
        exec(QString::fromUtf8(insert).replace(QStringLiteral("%1"), QString::number(customer)));
        return scalar(QStringLiteral("select max(%1) from %2").arg(QString::fromLatin1(key), QString::fromLatin1(table))).toInt();
    }
    // A booked order of the customer: Bolt 2 and Nut 1 at 10, 5 received;
    // the stock and balances of the fixture hold its share.
    int addOrder()
    {
        return addWithLines(QStringLiteral("insert into sales (companyid, orderno, sales_connect, salesdate, totlemoney, "
                                           "receivemoney, indexflag, description, TotalNum, Booked) values (%1, 'SH1', "
                                           "'李四', '2026-01-05', 30, 5, 'k1', '备注', 3, 1)"),
                            "sales", "SalesMX", "k1", "2026-01-05");
    }
    // A quotation of the customer with the same lines.
    int addQuotation()
    {
        return addWithLines(QStringLiteral("insert into chance (companyid, chance_title, chance_connect, salesdate, "
                                           "totalmoney, indexflag, description, chance_CZZ) values (%1, '老报价', '李四', "
                                           "'2026-04-01', 30, 'q1', '备注', '老王')"),
                            "chance", "chanceMX", "q1", "2026-04-01");
    }
    int addWithLines(const QString& header, const char* table, const char* linesTable, const char* key, const char* date)
    {
        exec(header.arg(customer));
        for (const auto& [product, quantity] : {std::pair{"Bolt", 2}, std::pair{"Nut", 1}})
            exec(QStringLiteral("insert into %1 (productname, companyid, price, zk, num, unitprice, salesdate, indexflag) "
                                "values ('%2', %3, 10, 100, %4, %5, '%6', '%7')")
                     .arg(QString::fromLatin1(linesTable), QString::fromLatin1(product))
                     .arg(customer)
                     .arg(quantity)
                     .arg(10 * quantity)
                     .arg(QString::fromLatin1(date), QString::fromLatin1(key)));
        return scalar(QStringLiteral("select max(id) from %1").arg(QString::fromLatin1(table))).toInt();
    }

    // The editor of a record, opened as its opener opens it; `second` opens
    // another window of the kind beside an open one (a second desk).
    static ui::Form* openEditor(const QString& kind, int id, bool second = false)
    {
        if (kind == QLatin1String("frmGysEdit")) {
            ui::Form* list = ui::Windows::open(QStringLiteral("frmGYS"));
            list->control<ui::DataGrid>(QStringLiteral("DataGrid1"))->doubleClickRow(0);
            return ui::Windows::loaded(kind);
        }
        Mymode::CurrentRecordId = id;
        return second ? ui::Windows::openNew(kind) : ui::Windows::open(kind);
    }
    static void type(ui::Form* window, const char* box, const QString& text)
    {
        ui::setBoxText(window, QString::fromLatin1(box), text);
    }
    static void typeLine(ui::Form* window, const char* column, int row, const QString& text)
    {
        ui::element<ui::TextBox>(window, QString::fromLatin1(column), row)->setText(text);
    }
    static void save(ui::Form* window) { window->control<ui::PictureButton>(QStringLiteral("command1"))->click(); }

    QString stored(const char* table, const char* key, int id, const char* column)
    {
        return scalar(QStringLiteral("select %1 from %2 where %3 = %4")
                          .arg(QString::fromLatin1(column), QString::fromLatin1(table), QString::fromLatin1(key))
                          .arg(id));
    }
    bool isEmpty(const char* table, const char* key, int id, const char* column)
    {
        return count(QStringLiteral("select count(*) from %1 where %2 = %3 and %4 is null")
                         .arg(QString::fromLatin1(table), QString::fromLatin1(key))
                         .arg(id)
                         .arg(QString::fromLatin1(column))) == 1;
    }
    // Stock of both products, the customer's unpaid/total/quantity, and the
    // orders' TotalNum.
    QString figures()
    {
        return scalar(QStringLiteral("select KCL from product where product='Bolt'")) + QLatin1Char('/')
               + scalar(QStringLiteral("select KCL from product where product='Nut'")) + QLatin1Char('|')
               + scalar(QStringLiteral("select company_QK & '/' & company_zje & '/' & company_Zsl from company")) + QLatin1Char('|')
               + scalar(QStringLiteral("select sum(TotalNum) from sales"));
    }
    // The lines of a key as product×quantity, by product.
    QString lines(const char* table, const char* key)
    {
        QStringList shown;
        auto rows = database::query(QStringLiteral("select productname, num from %1 where indexflag='%2' order by productname")
                                        .arg(QString::fromLatin1(table), QString::fromLatin1(key)));
        for (; !rows->eof(); rows->moveNext()) shown << rows->field(0).toText() + QLatin1Char('x') + rows->field(1).toText();
        return shown.join(QLatin1Char(','));
    }
    int firstLineId(const char* table, const char* key)
    {
        return scalar(QStringLiteral("select min(id) from %1 where indexflag='%2'")
                          .arg(QString::fromLatin1(table), QString::fromLatin1(key))).toInt();
    }

    int customer = 0;
};

// The rule window by window. Each case runs four saves on a fresh record: a
// colleague's change of another box is kept, and the box shown otherwise is
// left empty as read; a colleague's value in the box shown otherwise (a
// purchase, another editor's save) is kept; a colleague's change of the
// same box refuses the save, nothing stored, the typing kept, the window
// open; the record deleted elsewhere is told, even when nothing was typed.
TEST_F(EditorRule, EachEditorWritesOnlyTheBoxesTheClerkChangedCheckedAgainstWhatItShowed)
{
    const struct {
        const char* window;
        const char* table;
        const char* key;
        const char* insert;           // the record, %1 the customer
        const char* box;              // the clerk's box
        const char* column;           // and its column
        const char* other;            // a column of another box
        const char* shownOtherwise;   // stored empty, shown as "0" or unticked
        const char* colleagues;       // what a colleague's save leaves in it (SQL)
        const char* saved;
        const char* stale;
        const char* gone;
    } cases[] = {
        {"frmContectDet", "KH_LXR", "id", "insert into KH_LXR (companyid, Connect_name, mobil) values (%1, '张三', '139')",
         "email", "email", "mobil", "alert", "'0'", "联系人已成功修改", kContactStale, kContactStale},
        {"frmGysEdit", "GYS", "GYS_ID", "insert into GYS (GYS_MC, GYS_FKFS) values ('海维五金', '现金')", "GYS_DH", "GYS_DH",
         "GYS_DZ", "GYS_WFJE", "20", "供应商资料已保存", kSupplierStale, kSupplierStale},
        {"ActionDetal", "KH_ACT", "id",
         "insert into KH_ACT (companyid, ActionTitle, Action_Connect, Action_CZZ) values (%1, '报价跟进', '李四', '老王')",
         "Action_Connect", "Action_Connect", "Action_Discription", "public", "'1'", "活动已成功修改",
         "活动资料未能保存：该活动已在别处被修改或删除，请关闭后重新打开再修改",
         "活动资料未能保存：该活动已在别处被修改或删除，请关闭后重新打开再修改"},
        {"ServiceDetal", "service", "id",
         "insert into service (companyid, service_title, service_connect, service_type, service_CZZ) "
         "values (%1, '上门维修', '李四', '维修', '老王')",
         "service_connect", "service_connect", "description", "service_gk", "'1'", "服务反馈已成功修改",
         "服务反馈未能保存：该服务记录已在别处被修改或删除，请关闭后重新打开再修改",
         "服务反馈未能保存：该服务记录已在别处被修改或删除，请关闭后重新打开再修改"},
        {"ChanceDetail", "chance", "id", nullptr, "chance_connect", "chance_connect", "description", "chance_GK", "'1'",
         kQuotationSaved, kQuotationStale, kQuotationStale},
        {"SalesDetail", "sales", "id", nullptr, "sales_connect", "sales_connect", "description", "sal_gk", "'1'",
         kOrderSaved, kOrderStale, "记录不存在，可能已经被删除"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        const QString kind = QString::fromLatin1(c.window);
        const QString table = QString::fromLatin1(c.table);
        auto record = [&] {
            if (c.insert) return fresh(c.table, c.key, c.insert);
            exec(QStringLiteral("delete from %1; delete from %1MX").arg(table));
            return kind == QLatin1String("SalesDetail") ? addOrder() : addQuotation();
        };
        auto where = [&](int id) { return QStringLiteral(" where %1 = %2").arg(QString::fromLatin1(c.key)).arg(id); };

        // Another box changed elsewhere; the box shown otherwise stays empty.
        int id = record();
        ui::Form* window = openEditor(kind, id);
        ASSERT_NE(window, nullptr);
        exec(QStringLiteral("update %1 set %2 = '别处'").arg(table, QString::fromLatin1(c.other)) + where(id));
        type(window, c.box, QStringLiteral("本处"));
        save(window);
        expectOnly(QString::fromUtf8(c.saved));
        EXPECT_EQ(ui::Windows::loaded(kind), nullptr);
        EXPECT_EQ(stored(c.table, c.key, id, c.column), QStringLiteral("本处"));
        EXPECT_EQ(stored(c.table, c.key, id, c.other), QStringLiteral("别处"));
        EXPECT_TRUE(isEmpty(c.table, c.key, id, c.shownOtherwise)) << c.shownOtherwise;
        ui::Windows::unloadAll();

        // The box shown otherwise filled elsewhere: no change of this desk's.
        id = record();
        window = openEditor(kind, id);
        exec(QStringLiteral("update %1 set %2 = %3").arg(table, QString::fromLatin1(c.shownOtherwise), QString::fromLatin1(c.colleagues))
             + where(id));
        type(window, c.box, QStringLiteral("本处"));
        save(window);
        expectOnly(QString::fromUtf8(c.saved));
        EXPECT_EQ(stored(c.table, c.key, id, c.column), QStringLiteral("本处"));
        EXPECT_EQ(stored(c.table, c.key, id, c.shownOtherwise), QString::fromLatin1(c.colleagues).remove(QLatin1Char('\'')));
        ui::Windows::unloadAll();

        // The same box changed elsewhere.
        id = record();
        window = openEditor(kind, id);
        exec(QStringLiteral("update %1 set %2 = '别处'").arg(table, QString::fromLatin1(c.column)) + where(id));
        type(window, c.box, QStringLiteral("本处"));
        save(window);
        expectOnly(QString::fromUtf8(c.stale));
        EXPECT_EQ(ui::Windows::loaded(kind), window);
        EXPECT_EQ(ui::boxText(window, QString::fromLatin1(c.box)), QStringLiteral("本处"));
        EXPECT_EQ(stored(c.table, c.key, id, c.column), QStringLiteral("别处"));
        ui::Windows::unloadAll();

        // The record deleted elsewhere, saved as shown.
        id = record();
        window = openEditor(kind, id);
        exec(QStringLiteral("delete from %1").arg(table) + where(id));
        save(window);
        expectOnly(QString::fromUtf8(c.gone));
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(table)), 0);
        ui::Windows::unloadAll();
    }
}

// A supplier whose balances a purchase filled while its editor was open, and
// a new customer's main contact (reminder flag empty) changed at another
// desk: each editor stores the one box its clerk changed and keeps the rest.
TEST_F(EditorRule, ABoxShownOtherwiseThanStoredIsNoChange)
{
    exec(QStringLiteral("insert into GYS (GYS_MC, GYS_FKFS) values ('海维五金', '现金')"));
    ui::Form* supplier = openEditor(QStringLiteral("frmGysEdit"), 0);
    ASSERT_NE(supplier, nullptr);
    EXPECT_EQ(ui::boxText(supplier, QStringLiteral("GYS_WFJE")), QStringLiteral("0"));
    ui::Form* purchase = ui::Windows::open(QStringLiteral("frmJHd"));
    type(purchase, "GYS_MC", QStringLiteral("海维五金"));
    typeLine(purchase, "product", 0, QStringLiteral("Bolt"));
    typeLine(purchase, "Price", 0, QStringLiteral("2"));
    typeLine(purchase, "num", 0, QStringLiteral("10"));
    save(purchase);
    expectOnly(QStringLiteral("销售单录入操作成功！"));
    type(supplier, "GYS_DH", QStringLiteral("010-9"));
    save(supplier);
    expectOnly(QStringLiteral("供应商资料已保存"));
    EXPECT_EQ(scalar(QStringLiteral("select GYS_DH & '|' & GYS_WFJE & '/' & GYS_ZJE & '/' & GYS_ZSL from GYS")),
              QStringLiteral("010-9|20/20/10"));
    ui::Windows::unloadAll();

    ui::Form* newCustomer = ui::Windows::open(QStringLiteral("frmCustAdd"));
    type(newCustomer, "companyname", QStringLiteral("海维"));
    type(newCustomer, "LXR", QStringLiteral("王五"));
    save(newCustomer);
    messages.clear();
    ui::Windows::unloadAll();
    const int contact = scalar(QStringLiteral("select max(id) from KH_LXR")).toInt();
    ASSERT_TRUE(isEmpty("KH_LXR", "id", contact, "alert"));

    ui::Form* deskA = openEditor(QStringLiteral("frmContectDet"), contact);
    ui::Form* deskB = openEditor(QStringLiteral("frmContectDet"), contact, true);
    EXPECT_EQ(deskB->control<ui::CheckBox>(QStringLiteral("Tixin"))->value(), 0);
    type(deskB, "mobil", QStringLiteral("139"));
    save(deskB);
    expectOnly(QStringLiteral("联系人已成功修改"));
    type(deskA, "email", QStringLiteral("wang@example.cn"));
    save(deskA);
    expectOnly(QStringLiteral("联系人已成功修改"));
    EXPECT_EQ(scalar(QStringLiteral("select mobil & '|' & email from KH_LXR")), QStringLiteral("139|wang@example.cn"));
    EXPECT_TRUE(isEmpty("KH_LXR", "id", contact, "alert"));
}

// Desk B saves the order (the quotation) with only 备注 changed, its lines
// written again under new ids; desk A's editor, opened before, changes only
// 联系人 and is saved. A line changed at desk B still refuses desk A. Stock,
// TotalNum and the customer's balances follow the one order rule either way;
// a quotation moves none of them until it is converted.
TEST_F(EditorRule, LinesWrittenAgainUnchangedAreNoChangeAndAChangedLineStillRefuses)
{
    const QString booked = QStringLiteral("8/19|25/30/3|3");
    const QString rebooked = QStringLiteral("6/19|45/50/5|5");   // Bolt 4 instead of 2
    const struct {
        const char* window;
        const char* table;
        const char* linesTable;
        const char* key;
        const char* remarks;   // the 备注 box
        const char* contact;   // the 联系人 box and its column
        const char* saved;
        const char* stale;
        QString before, afterLineChange;   // figures()
    } cases[] = {
        {"SalesDetail", "sales", "SalesMX", "k1", "HtContent", "sales_connect", kOrderSaved, kOrderStale, booked, rebooked},
        {"ChanceDetail", "chance", "chanceMX", "q1", "QtContent", "chance_connect", kQuotationSaved, kQuotationStale,
         rebooked, rebooked},
    };
    int quotation = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        const QString kind = QString::fromLatin1(c.window);
        const int id = kind == QLatin1String("SalesDetail") ? addOrder() : (quotation = addQuotation());
        ASSERT_EQ(figures(), c.before);
        const int firstLine = firstLineId(c.linesTable, c.key);
        ui::Form* deskA = openEditor(kind, id);
        ui::Form* deskB = openEditor(kind, id, true);
        type(deskB, c.remarks, QStringLiteral("B的备注"));
        save(deskB);
        expectOnly(QString::fromUtf8(c.saved));
        EXPECT_GT(firstLineId(c.linesTable, c.key), firstLine);
        type(deskA, c.contact, QStringLiteral("王五"));
        save(deskA);
        expectOnly(QString::fromUtf8(c.saved));
        EXPECT_EQ(stored(c.table, "id", id, "description"), QStringLiteral("B的备注"));
        EXPECT_EQ(stored(c.table, "id", id, c.contact), QStringLiteral("王五"));
        EXPECT_EQ(lines(c.linesTable, c.key), QStringLiteral("Boltx2,Nutx1"));
        EXPECT_EQ(figures(), c.before);

        deskA = openEditor(kind, id);
        deskB = openEditor(kind, id, true);
        typeLine(deskB, "num", 0, QStringLiteral("4"));
        save(deskB);
        expectOnly(QString::fromUtf8(c.saved));
        EXPECT_EQ(figures(), c.afterLineChange);
        type(deskA, c.contact, QStringLiteral("赵六"));
        save(deskA);
        expectOnly(QString::fromUtf8(c.stale));
        EXPECT_EQ(ui::Windows::loaded(kind), deskA);
        EXPECT_EQ(stored(c.table, "id", id, c.contact), QStringLiteral("王五"));
        EXPECT_EQ(lines(c.linesTable, c.key), QStringLiteral("Boltx4,Nutx1"));
        EXPECT_EQ(figures(), c.afterLineChange);
        ui::Windows::unloadAll();
    }

    // The conversion opened before desk B saves the quotation unchanged: its
    // lines written again are no change, and the order it makes is booked.
    Mymode::CurrentRecordId = quotation;
    ui::Form* conversion = ui::Windows::open(QStringLiteral("becomeOrder"));
    save(openEditor(QStringLiteral("ChanceDetail"), quotation));
    expectOnly(QString::fromUtf8(kQuotationSaved));
    save(conversion);
    expectOnly(QStringLiteral("订单录入操作成功！"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from chance")), 0);
    EXPECT_EQ(figures(), QStringLiteral("2/18|45/100/10|10"));
}

} // namespace
