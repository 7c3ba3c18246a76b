// A save the disk (new order) or the folder (editor) refuses says why; nothing is stored and the typing is kept.
#include "tests/sales/salesfixture.h"
#include "tests/support/datafolder.h"
#include "tests/support/desktopprobe.h"
#include "platform/ui/windows.h"

using OrderWriteFailure = SalesTest;

TEST_F(OrderWriteFailure, IsRefusedSayingWhyAndKeepsWhatWasTyped)
{
    SKIP_WITHOUT_MOUNTS();
    const int customer = addCustomer(QStringLiteral("海维"));
    addProduct(QStringLiteral("Bolt"), QStringLiteral("B1"), QStringLiteral("10"));
    exec(QStringLiteral("insert into sales (id,companyid,salesdate,totlemoney,indexflag,Booked) values (7,%1,'2026-1-5',20,'k1',1)").arg(customer));
    exec(QStringLiteral("insert into SalesMX (productname,price,zk,num,unitprice,indexflag) values ('Bolt',10,100,2,20,'k1')"));
    Mymode::CurrentRecordId = 7;   // the editor's order, the first case
    for (const bool newOrder : {false, true}) {
        SCOPED_TRACE(newOrder ? "new order" : "editor");
        RefusingFolder refusing(path(QString::number(newOrder)), newOrder ? Refusal::FullDisk : Refusal::ReadOnly);
        useDataFolder(path(QString::number(newOrder)));
        if (!newOrder) refusing.refuse();   // before the load: a file open for writing keeps a bind mount writable
        ui::Form* window = newOrder ? openNewOrder(customer) : ui::Windows::open(QStringLiteral("SalesDetail"));
        for (const auto& [column, typed] : {std::pair{"product", "Bolt"}, {"Price", "10"}, {"zk", "100"}, {"num", "3"}})
            if (newOrder || typed == std::string_view("3"))   // the editor's line has the rest
                typeInto(box(window, QLatin1String(column), 0), QLatin1String(typed));
        const QString before = tables();
        if (newOrder) refusing.refuse();   // after the load, which writes the day's count
        clickWithMouse(window->control<ui::PictureButton>(QStringLiteral("command1")));
        expectOnly(QString::fromUtf8(newOrder ? "销售单录入失败" : "订单修改失败") + QStringLiteral("，订单、库存和客户余额都没有改变：")
                   + refusing.databaseReason());
        EXPECT_EQ(ui::Windows::loaded(window->kind()), window);
        EXPECT_EQ(text(window, QStringLiteral("num"), 0), QStringLiteral("3"));
        EXPECT_EQ(tables(), before);
    }
}
