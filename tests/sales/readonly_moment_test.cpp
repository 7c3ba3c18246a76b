// A data folder made read-only while the program has its file open: every
// save says the folder cannot be written (not that the file cannot be
// opened), stores nothing and keeps what was typed; once the folder can be
// written again, the next save stores once.
#include "tests/sales/salesfixture.h"
#include "tests/support/datafolder.h"
#include "tests/support/desktopprobe.h"
#include "common/customercard.h"
#include "platform/ui/windows.h"

using ReadOnlyMoment = SalesTest;

TEST_F(ReadOnlyMoment, EverySaveSaysTheFolderCannotBeWrittenThenTheNextStoresOnce)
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

    // The program has the file open before the folder turns read-only.
    customercard::open(customer);
    ui::Form* card = ui::Windows::loaded(QStringLiteral("frmCustDetail"));
    Mymode::CurrentRecordId = 7;
    ui::Form* editor = ui::Windows::open(QStringLiteral("SalesDetail"));
    ui::Form* newOrder = openNewOrder(customer);
    ASSERT_NE(card, nullptr);
    ASSERT_NE(editor, nullptr);
    newOrder->control<ui::ComboBox>(QStringLiteral("Combo1"))->setText(QStringLiteral("不打印"));
    RefusingFolder share(folder, Refusal::ReadOnly);
    share.refuse();

    const QString before = tables();
    typeInto(card->control<ui::TextBox>(QStringLiteral("fax")), QStringLiteral("075581230000"));
    typeInto(box(editor, QStringLiteral("num"), 0), QStringLiteral("3"));
    for (const auto& [column, typed] : {std::pair{"product", "Bolt"}, {"Price", "10"}, {"zk", "100"}, {"num", "2"}})
        typeInto(box(newOrder, QLatin1String(column), 0), QLatin1String(typed));
    const struct {
        ui::Form* window;
        const char* refused;
        const char* saved;
    } saves[] = {
        {card, "客户资料未能保存：", "客户资料修改成功！"},
        {editor, "订单修改失败，订单、库存和客户余额都没有改变：", "订单修改操作成功！"},
        {newOrder, "销售单录入失败，订单、库存和客户余额都没有改变：", "销售单录入操作成功！"},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.window->kind().toStdString());
        clickWithMouse(save.window->control<ui::PictureButton>(QStringLiteral("command1")));
        expectOnly(QString::fromUtf8(save.refused) + share.databaseReason());
        EXPECT_EQ(ui::Windows::loaded(save.window->kind()), save.window);
    }
    EXPECT_EQ(card->control<ui::TextBox>(QStringLiteral("fax"))->text(), QStringLiteral("075581230000"));
    EXPECT_EQ(text(editor, QStringLiteral("num"), 0), QStringLiteral("3"));
    EXPECT_EQ(text(newOrder, QStringLiteral("num"), 0), QStringLiteral("2"));
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(scalar(QStringLiteral("select company_fax from company")), QString());

    share.allowWrites();
    for (const auto& save : saves) {
        SCOPED_TRACE(save.window->kind().toStdString());
        clickWithMouse(save.window->control<ui::PictureButton>(QStringLiteral("command1")));
        expectOnly(QString::fromUtf8(save.saved));
    }
    EXPECT_EQ(scalar(QStringLiteral("select company_fax from company")), QStringLiteral("075581230000"));
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(n) from "
                                    "(select cast(num as integer) n from SalesMX order by indexflag<>'k1')")),
              QStringLiteral("3,2"));   // the edited line, then the new order's only line
    EXPECT_EQ(stockOf(bolt), 7.0);   // the editor's one more bolt and the new order's two, each taken once
}
