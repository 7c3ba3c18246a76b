// An order the disk or the folder refuses is said with why, by the new order as
// by the editor; nothing is stored and the window keeps what was typed.
#include "tests/sales/salesfixture.h"
#include "tests/support/datafolder.h"
#include "tests/support/desktopprobe.h"
#include "tests/support/mounts.h"

#include "common/database.h"
#include "common/mymode.h"
#include "platform/ui/windows.h"

namespace {

using OrderWriteFailure = SalesTest;

// A full disk for the new order, a read-only folder for the editor.
TEST_F(OrderWriteFailure, IsRefusedSayingWhyAndKeepsWhatWasTyped)
{
    SKIP_WITHOUT_MOUNTS();
    const int customer = addCustomer(QStringLiteral("海维"));
    addProduct(QStringLiteral("Bolt"), QStringLiteral("B1"), QStringLiteral("10"));
    exec(QStringLiteral("insert into sales (id,companyid,orderno,salesdate,totlemoney,receivemoney,indexflag,TotalNum,Booked) "
                        "values (7,%1,'SH1','2026-01-05 09:00:00',20,0,'k1',2,1)").arg(customer));
    exec(QStringLiteral("insert into SalesMX (productname,companyid,price,zk,num,unitprice,indexflag) "
                        "values ('Bolt',%1,10,100,2,20,'k1')").arg(customer));
    for (const bool newOrder : {true, false}) {
        SCOPED_TRACE(newOrder ? "new order" : "editor");
        Mymode::ConnectString = database::localConnectString();
        const QString folder = path(QString::number(newOrder));
        RefusingFolder refusing(folder, newOrder ? Refusal::FullDisk : Refusal::ReadOnly);
        useDataFolder(folder);
        ui::Form* window = nullptr;
        if (newOrder) {
            window = openNewOrder(customer);
            rowsOf(window)->addRow(0, linerows::RowOrder::Typed);
            for (const auto& [column, text] : {std::pair{"product", "Bolt"}, {"Price", "10"}, {"zk", "100"}})
                typeKeys(window, QLatin1String(column), 0, QLatin1String(text));
        } else {
            refusing.refuse();   // before the load: a file the program opened for writing keeps the folder writable
            Mymode::CurrentRecordId = 7;
            window = ui::Windows::open(QStringLiteral("SalesDetail"));
        }
        typeInto(box(window, QStringLiteral("num"), 0), QStringLiteral("3"));
        const QString before = tables();
        if (newOrder) refusing.refuse();   // after the load, which writes the day's count
        clickWithMouse(window->control<ui::PictureButton>(QStringLiteral("command1")));
        expectOnly(QString::fromUtf8(newOrder ? "销售单录入失败" : "订单修改失败")
                   + QStringLiteral("，订单、库存和客户余额都没有改变：") + refusing.databaseReason());
        EXPECT_NE(ui::Windows::loaded(QLatin1String(newOrder ? "SalesAdd" : "SalesDetail")), nullptr);
        EXPECT_EQ(text(window, QStringLiteral("num"), 0), QStringLiteral("3"));
        EXPECT_EQ(tables(), before);
        ui::Windows::unloadAll();
    }
}

} // namespace
