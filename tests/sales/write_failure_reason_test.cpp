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

#include <QDir>
#include <optional>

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
    const QString full = QStringLiteral("磁盘已满，数据没有写入：请腾出磁盘空间后再试");
    const QString readOnly = QStringLiteral("数据文件只能读不能写：请让数据文件夹和数据文件可以写入（检查权限或共享设置）");
    const QString newNotSaved = QStringLiteral("销售单录入失败，订单、库存和客户余额都没有改变：");
    const QString editNotSaved = QStringLiteral("订单修改失败，订单、库存和客户余额都没有改变：");
    const struct {
        const char* window;
        bool full;
        QString text;
    } cases[] = {
        {"SalesAdd", true, newNotSaved + full},
        {"SalesAdd", false, newNotSaved + readOnly},
        {"SalesDetail", true, editNotSaved + full},
        {"SalesDetail", false, editNotSaved + readOnly},
    };
    int folders = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + (c.full ? " full" : " read-only"));
        Mymode::ConnectString = database::localConnectString();
        const QString folder = path(QStringLiteral("data%1").arg(++folders));
        std::optional<SmallDisk> disk;
        std::optional<ReadOnlyFolder> locked;
        if (c.full) disk.emplace(folder, 4 << 20);
        else QDir().mkpath(folder);
        useDataFolder(folder);
        if (!c.full) locked.emplace(folder);

        ui::Form* window = typeOrder(c.window);
        const QString before = tables();   // the new order's load starts the day's count
        if (c.full) disk->fill();
        clickWithMouse(window->control<ui::PictureButton>(QStringLiteral("command1")));
        expectOnly(c.text);
        EXPECT_NE(ui::Windows::loaded(QLatin1String(c.window)), nullptr);
        EXPECT_EQ(text(window, QStringLiteral("num"), 0), QStringLiteral("3"));
        EXPECT_EQ(tables(), before);
        ui::Windows::unloadAll();
    }
}

} // namespace
