// An order the disk or the folder refuses is said with why, in the operator's
// words, by the new order as by the editor; nothing is stored, the window
// stays open with what was typed, and no statement reaches the box.
#include "tests/sales/salesfixture.h"
#include "tests/support/datafolder.h"
#include "tests/support/desktopprobe.h"
#include "tests/support/mounts.h"

#include "common/database.h"
#include "common/mymode.h"
#include "platform/ui/windows.h"


namespace {

class OrderWriteFailure : public SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        customer = addCustomer(QStringLiteral("海维"));
        addProduct(QStringLiteral("Bolt"), QStringLiteral("B1"), QStringLiteral("10"));
        exec(QStringLiteral("insert into sales (companyid,orderno,salesdate,totlemoney,receivemoney,indexflag,TotalNum,Booked) "
                            "values (%1,'SH1','2026-01-05 09:00:00',20,0,'k1',2,1)").arg(customer));
        exec(QStringLiteral("insert into SalesMX (productname,companyid,price,zk,num,unitprice,indexflag) "
                            "values ('Bolt',%1,10,100,2,20,'k1')").arg(customer));
        order = scalar(QStringLiteral("select max(id) from sales")).toInt();
    }

    // The clerk's order: a new one with a line typed, or the stored one with its quantity typed anew.
    ui::Form* typeOrder(const char* kind)
    {
        ui::Form* window = nullptr;
        if (QLatin1String(kind) == QLatin1String("SalesAdd")) {
            window = openNewOrder(customer);
            rowsOf(window)->addRow(0, linerows::RowOrder::Typed);
            for (const auto& [column, text] : {std::pair{"product", "Bolt"}, {"Price", "10"}, {"zk", "100"}})
                typeKeys(window, QLatin1String(column), 0, QLatin1String(text));
        } else {
            Mymode::CurrentRecordId = order;
            window = ui::Windows::open(QStringLiteral("SalesDetail"));
        }
        typeInto(box(window, QStringLiteral("num"), 0), QStringLiteral("3"));
        return window;
    }

    int customer = 0;
    int order = 0;
};

TEST_F(OrderWriteFailure, IsRefusedSayingWhyAndKeepsWhatWasTyped)
{
    SKIP_WITHOUT_MOUNTS();
    const struct {
        const char* window;
        QString notSaved;
    } windows[] = {
        {"SalesAdd", QStringLiteral("销售单录入失败，订单、库存和客户余额都没有改变：")},
        {"SalesDetail", QStringLiteral("订单修改失败，订单、库存和客户余额都没有改变：")},
    };
    int folders = 0;
    for (const auto& c : windows) for (const Refusal refusal : kRefusals) {
        SCOPED_TRACE(std::string(c.window) + " " + nameOf(refusal));
        Mymode::ConnectString = database::localConnectString();
        const QString folder = path(QStringLiteral("data%1").arg(++folders));
        RefusingFolder refusing(folder, refusal);
        useDataFolder(folder);
        // The program keeps the file open for writing from the window's
        // load on, so a folder is made read-only before it; the new order's
        // load starts the day's count, so a disk is filled after it.
        if (refusal == Refusal::ReadOnly) refusing.refuse();
        ui::Form* window = typeOrder(c.window);
        const QString before = tables();
        if (refusal == Refusal::FullDisk) refusing.refuse();
        clickWithMouse(window->control<ui::PictureButton>(QStringLiteral("command1")));
        expectOnly(c.notSaved + refusing.databaseReason());
        EXPECT_NE(ui::Windows::loaded(QLatin1String(c.window)), nullptr);
        EXPECT_EQ(text(window, QStringLiteral("num"), 0), QStringLiteral("3"));
        EXPECT_EQ(tables(), before);
        ui::Windows::unloadAll();
    }
}

} // namespace
