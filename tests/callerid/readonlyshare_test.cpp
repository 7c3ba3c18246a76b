// A shared folder mounted read-only when the program opened its files, made
// writable while the program runs: saves and the waiting calls are refused as
// read-only until then, and stored and logged as soon as it can be written.
#include "callerid_fixture.h"

#include "tests/support/mounts.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>

namespace {

class ReadOnlyShare : public CallerIdTest {
protected:
    void SetUp() override
    {
        CallerIdTest::SetUp();
        SKIP_WITHOUT_MOUNTS();
        makeAreaDatabase();
        settings(QString(), QStringLiteral("1"), QStringLiteral("0"));
        addContact(addCustomer(QStringLiteral("华星商行")), QStringLiteral("王经理"), QString(), QStringLiteral("13800138000"));
        // The share is read-only before the program opens anything there.
        const QString share = path(QStringLiteral("share"));
        QDir().mkpath(share);
        for (const QString file : {QStringLiteral("/hvcrm.hvd"), QStringLiteral("/SMS.mdb")})
            ASSERT_TRUE(QFile::copy(path(QStringLiteral("hvcrm")) + file, share + file));
        share_ = std::make_unique<ReadOnlyFolder>(share);
        Mymode::ConnectString = database::connectStringFor(share);
        loadMonitor();
    }
    void TearDown() override
    {
        CallerIdTest::TearDown();
        share_.reset();
    }

    // The customer card the call popped up.
    static ui::Form* card()
    {
        for (ui::Form* form : ui::Windows::all())
            if (form->kind() == QLatin1String("frmCustDetail")) return form;
        return nullptr;
    }
    static void save() { card()->control<ui::PictureButton>(QStringLiteral("command1"))->click(); }
    QString storedFax() { return scalar(QStringLiteral("select company_fax from company")); }

    std::unique_ptr<ReadOnlyFolder> share_;
};

TEST_F(ReadOnlyShare, OnceWritableTheNextSaveStoresAndTheWaitingCallsAreLogged)
{
    for (const char* number : {"13800138000", "075581234567"}) {
        ring(0, number);
        pump();
    }
    ASSERT_TRUE(waitUntil([&] { return card() != nullptr; }));
    EXPECT_EQ(monitor()->waitingCalls(), 2);
    EXPECT_EQ(ctl<ui::Label>("WaitingLabel")->caption(), QStringLiteral("有2个来电等待记入数据文件，数据文件空出后自动记入"));
    auto* fax = card()->control<ui::TextBox>(QStringLiteral("fax"));
    fax->clear();
    QTest::keyClicks(fax, QStringLiteral("075581230000"));
    save();
    expectOnly(QStringLiteral("客户资料未能保存：数据文件只能读不能写：请让数据文件夹和数据文件可以写入（检查权限或共享设置）"));
    EXPECT_EQ(fax->text(), QStringLiteral("075581230000"));
    EXPECT_EQ(storedFax(), QString());

    share_->makeWritable();
    save();
    expectOnly(QStringLiteral("客户资料修改成功！"));
    EXPECT_EQ(storedFax(), QStringLiteral("075581230000"));
    ASSERT_TRUE(waitUntil([&] { return monitor()->waitingCalls() == 0; }));
    settle();
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(CallerID || '|' || ifnull(UserNO, ''), ',') from Hv_Cidlist")),
              QStringLiteral("13800138000|王经理,075581234567|"));
    EXPECT_TRUE(ctl<ui::Label>("WaitingLabel")->isHidden());
}

} // namespace
