// The sale date and the customer every line of an order or a quotation
// repeats are the header's: a colleague's change of the header's date is no
// change of a line, and the lines take the header's date as the save leaves
// it. Lines are compared by what a clerk changes in them, so a changed
// quantity still refuses the stale desk, and the empty line a save stores for
// an order without lines is none.
#include "tests/support/scratch.h"

#include "tests/support/datafolder.h"
#include "tests/support/desktopprobe.h"

#include "common/mymode.h"
#include "platform/ui/controlarray.h"
#include "platform/ui/windows.h"

namespace {

const char* const kOrderSaved = "订单修改操作成功！";
const char* const kOrderStale = "订单未能保存：该订单已在别处被修改或删除，请关闭后重新打开再修改";
const char* const kQuotationSaved = "机会报价修改操作成功！";
const char* const kQuotationStale = "机会报价未能保存：该机会报价已在别处被修改或删除，请关闭后重新打开再修改";

// An order and a quotation of the customer (%1), two lines each, their lines
// dated %2 (null: none, as the import leaves them).
const char* const kRecords =
    "insert into sales (id, companyid, orderno, sales_connect, salesdate, totlemoney, indexflag, description, TotalNum, "
    "Booked) values (7, %1, 'SH1', '李四', '2026-01-05', 30, 'k1', '备注', 3, 1); insert into chance (id, companyid, "
    "chance_title, chance_connect, salesdate, totalmoney, indexflag, description) values (7, %1, '老报价', '李四', "
    "'2026-01-05', 30, 'q1', '备注'); insert into SalesMX (productname, companyid, price, zk, num, unitprice, salesdate, "
    "indexflag) values ('Bolt', %1, 10, 100, 2, 20, %2, 'k1'), ('Nut', %1, 10, 100, 1, 10, %2, 'k1'); insert into chanceMX "
    "(productname, companyid, price, zk, num, unitprice, salesdate, indexflag) values ('Bolt', %1, 10, 100, 2, 20, %2, "
    "'q1'), ('Nut', %1, 10, 100, 1, 10, %2, 'q1')";

class HeaderLines : public ScratchProgram {
protected:
    void SetUp() override
    {
        ScratchProgram::SetUp();
        exec(QStringLiteral("insert into company (company_name, company_address, company_QK, company_zje, company_Zsl) "
                            "values ('华东贸易', '北京路1号', 25, 30, 3); insert into product (product, Product_no, price, "
                            "dw, KCL) values ('Bolt', 'B1', 10, '只', 8), ('Nut', 'N1', 10, '个', 19)"));
        customer = scalar(QStringLiteral("select max(id) from company"));
    }

    // "box=text" or "line column:row=text", typed key by key as the clerk types.
    static void typeIn(ui::Form* window, const char* typing)
    {
        const QStringList parts = QString::fromUtf8(typing).split(QLatin1Char('='));
        const QStringList line = parts[0].split(QLatin1Char(':'));
        QWidget* box = line.size() == 2 ? ui::element<ui::TextBox>(window, line[0], line[1].toInt())
                                        : window->findChild<QWidget*>(parts[0]);
        typeInto(box, parts[1]);
    }
    void saveSaying(ui::Form* window, const char* text)
    {
        clickWithMouse(window->findChild<QWidget*>(QStringLiteral("command1")));
        expectOnly(QString::fromUtf8(text));
    }

    QString customer;
};

TEST_F(HeaderLines, TheHeaderDateInTheLinesIsTheHeadersAndOnlyALineTheClerkChangesRefuses)
{
    const struct {
        const char* window;
        const char* linesDated;     // the lines' date as stored before; none: no lines
        const char *deskB, *deskA;  // what each desk types, B saving first
        const char* said;           // what desk A is told
        const char* column;         // a column of the header desk A typed into
        const char* expected;       // header date | that column | every line's date, customer and quantity
    } cases[] = {
        {"SalesDetail", "'2026-01-05'", "salesdate=2026-02-01", "HtContent=A的备注", kOrderSaved, "description",
         "2026-02-01|A的备注|2026-02-01/c/2,2026-02-01/c/1"},
        {"ChanceDetail", "'2026-01-05'", "salesdate=2026-02-01", "chance_title=新报价", kQuotationSaved, "chance_title",
         "2026-02-01|新报价|2026-02-01/c/2,2026-02-01/c/1"},
        {"SalesDetail", "null", "HtContent=B的备注", "sales_connect=王五", kOrderSaved, "sales_connect",
         "2026-01-05|王五|2026-01-05/c/2,2026-01-05/c/1"},
        {"ChanceDetail", "'2025-12-31'", "QtContent=B的描述", "chance_connect=王五", kQuotationSaved, "chance_connect",
         "2026-01-05|王五|2026-01-05/c/2,2026-01-05/c/1"},
        {"SalesDetail", nullptr, "HtContent=B的备注", "sales_connect=王五", kOrderSaved, "sales_connect",
         "2026-01-05|王五|2026-01-05/c/-"},
        {"SalesDetail", "'2026-01-05'", "salesdate=2026-02-01", "salesdate=2026-03-01", kOrderStale, "sales_connect",
         "2026-02-01|李四|2026-02-01/c/2,2026-02-01/c/1"},
        {"ChanceDetail", "null", "num:0=4", "chance_title=新报价", kQuotationStale, "chance_title",
         "2026-01-05|老报价|2026-01-05/c/4,2026-01-05/c/1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.deskB + " " + c.deskA);
        exec(QStringLiteral("delete from sales; delete from chance; delete from SalesMX; delete from chanceMX"));
        exec(QString::fromUtf8(kRecords).arg(customer, c.linesDated ? QString::fromUtf8(c.linesDated) : QStringLiteral("null")));
        if (!c.linesDated) exec(QStringLiteral("delete from SalesMX; delete from chanceMX"));
        const QString kind = QString::fromLatin1(c.window);
        Mymode::CurrentRecordId = 7;
        ui::Form* deskA = ui::Windows::open(kind);
        ui::Form* deskB = ui::Windows::openNew(kind);
        typeIn(deskB, c.deskB);
        saveSaying(deskB, kind == QLatin1String("SalesDetail") ? kOrderSaved : kQuotationSaved);
        typeIn(deskA, c.deskA);
        saveSaying(deskA, c.said);

        const QString header = kind == QLatin1String("SalesDetail") ? QStringLiteral("sales") : QStringLiteral("chance");
        EXPECT_EQ(scalar(QStringLiteral("select date(salesdate) || '|' || %1 || '|' || (select group_concat(date(salesdate) "
                                        "|| '/' || replace(companyid, %2, 'c') || '/' || ifnull(cast(num as integer), '-')) from "
                                        "(select * from %3MX order by productname)) from %3")
                             .arg(QString::fromLatin1(c.column), customer, header)),
                  QString::fromUtf8(c.expected));
        ui::Windows::unloadAll();
    }
}

} // namespace
