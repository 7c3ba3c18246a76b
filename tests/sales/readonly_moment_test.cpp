// A data folder made read-only while the program has its file open: the card's and the order editor's saves say
// the folder cannot be written, store nothing and keep the typing; writable again, the next save stores once.
#include "tests/sales/salesfixture.h"
#include "tests/support/datafolder.h"
#include "tests/support/desktopprobe.h"
#include "common/customercard.h"
#include "platform/ui/windows.h"

using ReadOnlyMoment = SalesTest;

TEST_F(ReadOnlyMoment, SavesSayTheFolderCannotBeWrittenThenTheNextStoresOnce)
{
    SKIP_WITHOUT_MOUNTS();
    const int customer = addCustomer(QStringLiteral("海维"));
    const int bolt = addProduct(QStringLiteral("Bolt"), QStringLiteral("B1"), QStringLiteral("10"));
    exec(QStringLiteral("insert into sales (id,companyid,salesdate,totlemoney,indexflag,Booked) "
                        "values (7,%1,'2026-1-5',20,'k1',1)").arg(customer));
    exec(QStringLiteral("insert into SalesMX (productname,price,zk,num,unitprice,indexflag) values ('Bolt',10,100,2,20,'k1')"));
    const QString folder = path(QStringLiteral("share"));
    QDir().mkpath(folder);
    useDataFolder(folder);
    customercard::open(customer);   // the file opened, then the folder made read-only
    Mymode::CurrentRecordId = 7;
    const struct {
        ui::Form* window;
        QString refused, saved;
    } saves[] = {
        {ui::Windows::loaded(QStringLiteral("frmCustDetail")), QStringLiteral("客户资料未能保存："), QStringLiteral("客户资料修改成功！")},
        {ui::Windows::open(QStringLiteral("SalesDetail")), QStringLiteral("订单修改失败，订单、库存和客户余额都没有改变："),
         QStringLiteral("订单修改操作成功！")},
    };
    RefusingFolder share(folder, Refusal::ReadOnly);
    share.refuse();

    const QString before = tables() + scalar(QStringLiteral("select company_fax from company"));
    typeInto(saves[0].window->control<ui::TextBox>(QStringLiteral("fax")), QStringLiteral("0755"));
    typeInto(box(saves[1].window, QStringLiteral("num"), 0), QStringLiteral("3"));
    for (const auto& save : saves) {
        clickWithMouse(save.window->control<ui::PictureButton>(QStringLiteral("command1")));
        expectOnly(save.refused + share.databaseReason());
    }
    EXPECT_EQ(saves[0].window->control<ui::TextBox>(QStringLiteral("fax"))->text() + text(saves[1].window, QStringLiteral("num"), 0),
              QStringLiteral("07553"));   // the typing kept
    EXPECT_EQ(tables() + scalar(QStringLiteral("select company_fax from company")), before);

    share.allowWrites();
    for (const auto& save : saves) {
        clickWithMouse(save.window->control<ui::PictureButton>(QStringLiteral("command1")));
        expectOnly(save.saved);
    }
    EXPECT_EQ(scalar(QStringLiteral("select company_fax || '|' || (select group_concat(num) from SalesMX) from company")),
              QStringLiteral("0755|3.0"));
    EXPECT_EQ(stockOf(bolt), 9.0);   // the one more bolt taken once
}
