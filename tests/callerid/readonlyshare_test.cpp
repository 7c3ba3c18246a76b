// A shared folder read-only when the program opened its files, made writable while it runs: the card's save
// and the waiting calls are refused as read-only until then, and stored and logged once it can be written.
#include "callerid_fixture.h"

#include "tests/support/datafolder.h"

using ReadOnlyShare = CallerIdTest;

TEST_F(ReadOnlyShare, OnceWritableTheNextSaveStoresAndTheWaitingCallsAreLogged)
{
    // Needs mounts because the share must refuse writes as a read-only folder would, which a plain
    // directory cannot do.
    SKIP_WITHOUT_MOUNTS();
    makeAreaDatabase();
    settings(QString(), QStringLiteral("1"), QStringLiteral("0"));
    addContact(addCustomer(QStringLiteral("华星商行")), QStringLiteral("王经理"), QString(), QStringLiteral("13800138000"));
    // The share refuses writes before the monitor loads, so the data file is read-only from the
    // start.
    const auto share = useRefusingDataFolder(path(QStringLiteral("share")), Refusal::ReadOnly);
    loadMonitor();
    // The stored contact's number and one with no contact; neither can be logged yet, so both
    // wait.
    for (const char* number : {"13800138000", "075581234567"}) {
        ring(0, number);
        pump();
    }
    ASSERT_TRUE(waitUntil([&] { return windowsOf("frmCustDetail") == 1; }));
    ui::Form* card = nullptr;
    for (ui::Form* form : ui::Windows::all()) if (form->kind() == QLatin1String("frmCustDetail")) card = form;
    EXPECT_EQ(ctl<ui::Label>("WaitingLabel")->caption(), QStringLiteral("有2个来电等待记入数据文件，数据文件空出后自动记入"));
    typeInto(card->control<ui::TextBox>(QStringLiteral("fax")), QStringLiteral("075581230000"));
    card->control<ui::PictureButton>(QStringLiteral("command1"))->click();
    expectOnly(QStringLiteral("客户资料未能保存：数据文件只能读不能写：请让数据文件夹和数据文件可以写入（检查权限或共享设置）"));
    // The refused save must leave the fax empty in the file as well as report the error.
    EXPECT_EQ(scalar(QStringLiteral("select company_fax from company")), QString());

    // Writes are allowed while the card stays open, so the same click retried must now succeed.
    share->allowWrites();
    card->control<ui::PictureButton>(QStringLiteral("command1"))->click();
    expectOnly(QStringLiteral("客户资料修改成功！"));
    EXPECT_EQ(scalar(QStringLiteral("select company_fax from company")), QStringLiteral("075581230000"));
    ASSERT_TRUE(waitUntil([&] { return monitor()->waitingCalls() == 0; }));
    settle();
    // The unknown number has no contact, so its UserNO comes out empty after the separator.
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(CallerID || '|' || ifnull(UserNO, ''), ',') from Hv_Cidlist")),
              QStringLiteral("13800138000|王经理,075581234567|"));
    EXPECT_TRUE(ctl<ui::Label>("WaitingLabel")->isHidden());
}
