// What an order leaves behind on every road that stores, edits or deletes
// it, driven through the real windows: the stock of its products, its total
// quantity and its customer's balances are those of the orders that exist,
// whichever window stored them, and an order stored before orders were
// marked gives back only what its road took.
#include "tests/support/scratch.h"

#include "common/callmonitor.h"
#include "common/customerhandover.h"
#include "common/database.h"
#include "common/mymode.h"
#include "platform/ui/controlarray.h"
#include "platform/ui/controls.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/form.h"
#include "platform/ui/menus.h"
#include "platform/ui/windows.h"

#include <functional>

namespace {

// The call monitor as the quick order reads it: the last caller's number.
class StandInMonitor : public ui::Form, public CallMonitor {
public:
    StandInMonitor() : ui::Form(QStringLiteral("GtMain")) {}
    QString PhoneID() const override { return QStringLiteral("13800000001"); }
};

class OrderRoads : public ScratchProgram {
protected:
    void SetUp() override
    {
        ScratchProgram::SetUp();
        ui::Windows::define(QStringLiteral("GtMain"), [] { return std::make_unique<StandInMonitor>(); });
    }

    // The shop every case starts from: one product of price 10 with 100 in
    // stock, customer 甲 at 5 owed / 50 bought / 5 units, 乙 at 1/10/1.
    void openShop()
    {
        ui::Windows::unloadAll();
        for (const char* table : {"sales", "SalesMX", "company", "product", "chance", "chanceMX"})
            exec(QStringLiteral("delete from ") + QLatin1String(table));
        exec(QStringLiteral("insert into product (product,Product_no,price,dw,KCL) values ('Nut','N1',10,'个',100)"));
        jia = addCustomer(QStringLiteral("甲"), QStringLiteral("5,50,5"));
        yi = addCustomer(QStringLiteral("乙"), QStringLiteral("1,10,1"));
        messages.clear();
    }
    int addCustomer(const QString& name, const QString& balances)
    {
        exec(QStringLiteral("insert into company (company_name,company_address,company_QK,company_zje,company_Zsl) "
                            "values ('%1','%1路',%2)").arg(name, balances));
        return scalar(QStringLiteral("select max(id) from company")).toInt();
    }
    // An order of 3 Nut (10 received) as an earlier build stored it, with
    // the stock and balances that build left: a new order took its stock and
    // added its share, a quick order added its share only, a converted
    // order (with a summary) neither.
    enum class Earlier { NewOrder, QuickOrder, Converted };
    int addEarlierOrder(Earlier road)
    {
        const bool converted = road == Earlier::Converted;
        if (road == Earlier::NewOrder) exec(QStringLiteral("update product set KCL=97"));
        if (!converted) exec(QStringLiteral("update company set company_QK=25, company_zje=80, company_Zsl=8 where id=%1").arg(jia));
        exec(QStringLiteral("insert into sales (companyid,orderno,salesdate,totlemoney,receivemoney,indexflag,TotalNum,sales_title) "
                            "values (%1,'SH1','2026-01-05',30,10,'old',%2,%3)")
                 .arg(jia)
                 .arg(road == Earlier::NewOrder ? QStringLiteral("3") : QStringLiteral("null"),
                      converted ? QStringLiteral("'年度采购'") : QStringLiteral("null")));
        exec(QStringLiteral("insert into SalesMX (productname,companyid,price,zk,num,unitprice,indexflag) "
                            "values ('Nut',%1,10,100,3,30,'old')").arg(jia));
        return lastOrder();
    }
    int lastOrder() { return scalar(QStringLiteral("select max(id) from sales")).toInt(); }

    // Types the product number and Enter, then the quantity, as the operator does.
    static void sellNut(ui::Form* window, int quantity)
    {
        auto* number = ui::element<ui::TextBox>(window, QStringLiteral("description"), 0);
        number->setText(QStringLiteral("N1"));
        number->typeKey(13);
        ui::element<ui::TextBox>(window, QStringLiteral("num"), 0)->setText(QString::number(quantity));
    }
    static void setBox(ui::Form* window, const char* name, int value)
    {
        window->control<ui::TextBox>(QString::fromLatin1(name))->setText(QString::number(value));
    }
    static void click(ui::Form* window, const char* name)
    {
        window->control<ui::PictureButton>(QString::fromLatin1(name))->click();
    }

    // The roads. Each ends with the save's own message shown and forgotten.
    int newOrder(int customer, int quantity, int received)
    {
        customerhandover::openNewRecord(QStringLiteral("SalesAdd"), customer);
        ui::Form* window = ui::Windows::loaded(QStringLiteral("SalesAdd"));
        sellNut(window, quantity);
        setBox(window, "receivemoney", received);
        click(window, "command1");
        expectFirst(QStringLiteral("销售单录入操作成功！"));
        return lastOrder();
    }
    int quickOrder(int quantity, int received)
    {
        ui::Windows::get(QStringLiteral("GtMain"));
        ui::Form* window = ui::Windows::open(QStringLiteral("frmNewCust"));
        window->control<ui::CheckBox>(QStringLiteral("ckflag"))->click();   // no slip
        sellNut(window, quantity);
        setBox(window, "receivemoney", received);
        click(window, "command1");
        expectFirst(QStringLiteral("订单录入操作成功！"));
        return lastOrder();
    }
    int conversion(int quantity, int received)
    {
        exec(QStringLiteral("insert into chance (companyid,chance_title,Chance_No,chance_connect,salesdate,totalmoney,indexflag) "
                            "values (%1,'年度采购','BJ-7','李四','2026-4-1',%2,'q1')").arg(jia).arg(quantity * 10));
        exec(QStringLiteral("insert into chanceMX (indexflag,companyid,productname,price,num,zk,unitprice) "
                            "values ('q1',%1,'Nut',10,%2,100,%3)").arg(jia).arg(quantity).arg(quantity * 10));
        Mymode::CurrentRecordId = scalar(QStringLiteral("select max(id) from chance")).toInt();
        ui::Form* window = ui::Windows::open(QStringLiteral("becomeOrder"));
        setBox(window, "receivemoney", received);
        click(window, "command1");
        expectFirst(QStringLiteral("订单录入操作成功！"));
        return lastOrder();
    }
    void edit(int order, int quantity, int customer = 0)
    {
        Mymode::CurrentRecordId = order;
        ui::Form* window = ui::Windows::open(QStringLiteral("SalesDetail"));
        ui::element<ui::TextBox>(window, QStringLiteral("num"), 0)->setText(QString::number(quantity));
        if (customer) setBox(window, "KH_ID", customer);
        click(window, "command1");
        expectFirst(QStringLiteral("订单修改操作成功！"));
    }
    void remove(int order)
    {
        ui::Form* main = ui::Windows::open(QStringLiteral("frmMain"));
        main->findChild<ui::MenuItem*>(QStringLiteral("mnuSalesList"))->click();
        auto* grid = main->control<ui::DataGrid>(QStringLiteral("DataGrid1"));
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->cellText(row, 0).toInt() == order) grid->setCurrentRow(row);
        main->control<ui::PictureButton>(QStringLiteral("cmDelete"))->click();
        expectFirst(QStringLiteral("真要删除当前记录吗？"));
    }
    void expectFirst(const QString& text)
    {
        EXPECT_EQ(messages.lastText().isEmpty() ? QString() : messages.shown().front().text, text);
        messages.clear();
    }

    // The stock of Nut; TotalNum of every order; every customer's owed /
    // bought / units, in the order they were made.
    QString figures()
    {
        return scalar(QStringLiteral("select KCL from product")) + QStringLiteral(" | ")
            + column(QStringLiteral("select TotalNum from sales order by id")) + QStringLiteral(" | ")
            + column(QStringLiteral("select company_QK || '/' || company_zje || '/' || company_Zsl from company order by id"));
    }
    static QString column(const QString& sql)
    {
        QStringList values;
        for (auto rows = database::query(sql); !rows->eof(); rows->moveNext()) values << rows->field(0).toText();
        return values.join(QLatin1Char(' '));
    }

    int jia = 0, yi = 0;
};

// Each road from the same shop; the figures are worked out by hand from the
// order: 3 (or 1) units of 10, 10 received, so 20 (or nothing) left unpaid.
TEST_F(OrderRoads, EveryRoadLeavesTheFiguresOfTheOrdersThatExist)
{
    const struct {
        const char* road;
        std::function<void()> run;
        const char* figures;   // stock | TotalNum of each order | 甲 乙 (and a quick order's customer)
    } cases[] = {
        {"new order", [&] { newOrder(jia, 3, 10); }, "97 | 3 | 25/80/8 1/10/1"},
        {"quick order", [&] { quickOrder(3, 10); }, "97 | 3 | 5/50/5 1/10/1 20/30/3"},
        {"quotation conversion", [&] { conversion(3, 10); }, "97 | 3 | 25/80/8 1/10/1"},
        {"editor, 3 down to 1", [&] { edit(newOrder(jia, 3, 10), 1); }, "99 | 1 | 5/60/6 1/10/1"},
        {"quick order edited", [&] { edit(quickOrder(3, 10), 1); }, "99 | 1 | 5/50/5 1/10/1 0/10/1"},
        {"converted order edited", [&] { edit(conversion(3, 10), 1); }, "99 | 1 | 5/60/6 1/10/1"},
        {"moved to another customer", [&] { edit(newOrder(jia, 3, 10), 3, yi); }, "97 | 3 | 5/50/5 21/40/4"},
        {"delete", [&] { remove(newOrder(jia, 3, 10)); }, "97 |  | 5/50/5 1/10/1"},
        {"quick order deleted", [&] { remove(quickOrder(3, 10)); }, "97 |  | 5/50/5 1/10/1 0/0/0"},
        {"converted order deleted", [&] { remove(conversion(3, 10)); }, "97 |  | 5/50/5 1/10/1"},
        {"earlier new order edited", [&] { edit(addEarlierOrder(Earlier::NewOrder), 1); }, "99 | 1 | 5/60/6 1/10/1"},
        {"earlier new order deleted", [&] { remove(addEarlierOrder(Earlier::NewOrder)); }, "97 |  | 5/50/5 1/10/1"},
        {"earlier quick order edited", [&] { edit(addEarlierOrder(Earlier::QuickOrder), 1); }, "99 | 1 | 5/60/6 1/10/1"},
        {"earlier quick order deleted", [&] { remove(addEarlierOrder(Earlier::QuickOrder)); }, "100 |  | 5/50/5 1/10/1"},
        {"earlier converted order edited", [&] { edit(addEarlierOrder(Earlier::Converted), 1); }, "99 | 1 | 5/60/6 1/10/1"},
        {"earlier converted order deleted", [&] { remove(addEarlierOrder(Earlier::Converted)); }, "100 |  | 5/50/5 1/10/1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        openShop();
        c.run();
        EXPECT_EQ(figures().toStdString(), c.figures);
        EXPECT_TRUE(messages.shown().empty()) << messages.lastText().toStdString();
    }
}

} // namespace
