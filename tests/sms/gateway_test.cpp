// The gateway windows on the simulated gateway: account set-up, balance and
// password change, with every message and what each leaves stored.
#include "smsfixture.h"

#include "common/mymode.h"

#include <QDir>
#include <QFile>

namespace {

// Title of the error boxes SMSSet shows for its own refusals.
const QString kTitle = QStringLiteral("短讯网关设置");

class Gateway : public SmsTest {
protected:
    // Every test starts with the simulated gateway holding account acct with password Secret and a
    // balance of 57.
    void SetUp() override
    {
        SmsTest::SetUp();
        gateway->addAccount(QStringLiteral("acct"), QStringLiteral("Secret"), 57);
    }

    void storeAccount(const QString& name, const QString& password)
    {
        // The update touches every SMSSET row and none if the table is empty. Both values are
        // quoted as SQL text.
        execSms(QStringLiteral("update SMSSET set RegNO=%1, RegPass=%2").arg(sqltext::quoted(name), sqltext::quoted(password)));
    }
    QString storedAccount()
    {
        auto connection = database::openLocalSms();
        db::Recordset row;
        // Joining the two fields with '|' lets a test check name and password in one comparison;
        // an empty password shows as "acct|".
        row.open(QStringLiteral("select RegNO, RegPass from SMSSET"), *connection, db::CursorType::Keyset);
        return row.field(0).toText() + QLatin1Char('|') + row.field(1).toText();
    }
    QString localSwitch()
    {
        // This reads the desk's local database. In the workstation test, scalar reads the shared
        // copy instead, since the two give different values there.
        auto row = database::queryLocal(QStringLiteral("select StarSMS from DriveInfo"));
        return row->field(0).toText();
    }
    void type(const char* box, const QString& text) { ctl<ui::TextBox>(box)->setText(text); }
    // The functions called on the gateway, each with the address set before it.
    QStringList callLog()
    {
        QStringList log;
        for (const auto& call : gateway->calls())
            log << call.function + QLatin1Char('(') + call.arguments.join(QLatin1Char(',')) + QLatin1Char(')');
        return log;
    }
    void expectCallsReachTheService()
    {
        ASSERT_FALSE(gateway->calls().empty());
        // The loop steps two at a time, through pairs (0,1), (2,3) and so on. The first call of
        // each pair is setWebService, and the second is addressed to the business service on port
        // 8080.
        for (std::size_t i = 1; i < gateway->calls().size(); ++i) {
            EXPECT_EQ(gateway->calls()[i - 1].function, QStringLiteral("setWebService"));
            EXPECT_TRUE(gateway->calls()[i].address.endsWith(QStringLiteral(":8080/NOSmsPlatform/services/BusinessService")));
            ++i;
        }
    }
};

TEST_F(Gateway, SetUpShowsTheStoredAccountAndSwitch)
{
    // Opening SMSSet shows the stored account and switch and masks the password. It calls the
    // gateway not at all.
    storeAccount(QStringLiteral("acct"), QStringLiteral("Secret"));
    database::openLocal()->execute(QStringLiteral("update DriveInfo set StarSMS='1'"));
    open("SMSSet");
    EXPECT_EQ(ctl<ui::TextBox>("text1")->text(), QStringLiteral("acct"));
    EXPECT_EQ(ctl<ui::TextBox>("text2")->text(), QStringLiteral("Secret"));
    EXPECT_EQ(ctl<ui::TextBox>("text2")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(ctl<ui::CheckBox>("StarSMS")->value(), 1);
    EXPECT_TRUE(ctl<ui::TextBox>("TextURL")->isHidden());
    EXPECT_TRUE(gateway->calls().empty());
}

TEST_F(Gateway, SetUpStoresAValidatedAccountAndSwitchInTheLocalFiles)
{
    // A workstation: the shared settings row stays as it is.
    const QString shared = path(QStringLiteral("server"));
    // Copying the database into "server" and pointing ConnectString at it makes this desk a
    // workstation on a shared copy, whose StarSMS is set to "0".
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("hvcrm/hvcrm.hvd")), shared + QStringLiteral("/hvcrm.hvd")));
    Mymode::ConnectString = database::connectStringFor(shared);
    exec(QStringLiteral("update DriveInfo set StarSMS='0'"));

    open("SMSSet");
    // The padded name and password are trimmed before validateUser and before they are stored.
    type("text1", QStringLiteral("  acct "));
    type("text2", QStringLiteral(" Secret  "));
    ctl<ui::CheckBox>("StarSMS")->setValue(1);
    click("command1");
    expectOnly(QStringLiteral("网关设置成功"));
    EXPECT_FALSE(isOpen("SMSSet"));
    // The address given to setWebService is not fixed here; it is read back from the log itself.
    EXPECT_EQ(callLog(), (QStringList{QStringLiteral("setWebService(") + gateway->calls()[0].arguments[0] + QLatin1Char(')'),
                                      QStringLiteral("validateUser(acct,Secret)")}));
    expectCallsReachTheService();
    EXPECT_EQ(storedAccount(), QStringLiteral("acct|Secret"));
    EXPECT_EQ(localSwitch(), QStringLiteral("1"));
    // The switch went to the local database, and the shared copy still holds "0".
    EXPECT_EQ(scalar(QStringLiteral("select StarSMS from DriveInfo")), QStringLiteral("0"));

    open("SMSSet");
    ctl<ui::CheckBox>("StarSMS")->setValue(0);
    click("command1");
    expectOnly(QStringLiteral("网关设置成功"));
    EXPECT_EQ(localSwitch(), QStringLiteral("0"));
}

TEST_F(Gateway, SetUpRefusalsAndFailuresStoreNothing)
{
    storeAccount(QStringLiteral("old"), QStringLiteral("pw"));
    open("SMSSet");
    // The blank name is refused first, then the blank password. Both happen before any gateway
    // call.
    type("text1", QStringLiteral("  "));
    type("text2", QStringLiteral("  "));
    click("command1");
    expectOnly(QStringLiteral("注册名不能为空"), ui::Icon::Error, kTitle);
    type("text1", QStringLiteral("acct"));
    click("command1");
    expectOnly(QStringLiteral("密码不能为空"), ui::Icon::Error, kTitle);
    EXPECT_TRUE(gateway->calls().empty());

    ctl<ui::CheckBox>("StarSMS")->setValue(1);
    // "secret" fails against "Secret", so the gateway's check is case-sensitive and the account is
    // reported invalid.
    type("text2", QStringLiteral("secret"));   // the gateway compares case
    click("command1");
    expectOnly(QStringLiteral("非法用户"));

    // A check that fails, or a call that cannot be made, never calls the account invalid.
    type("text2", QStringLiteral("Secret"));
    // Result code 2, failing calls, a timeout and an absent provider all give the same failure
    // message. The window stays open with the typing kept, and nothing is stored.
    gateway->giveResult(2);
    click("command1");
    expectOnly(QStringLiteral("处理失败！"));
    gateway->failCalls();
    click("command1");
    expectOnly(QStringLiteral("处理失败！"));
    gateway->timeOut();
    click("command1");
    expectOnly(QStringLiteral("处理失败！"));
    smsgateway::install(nullptr);   // no provider library at all
    click("command1");
    expectOnly(QStringLiteral("处理失败！"));

    EXPECT_TRUE(isOpen("SMSSet"));
    EXPECT_EQ(ctl<ui::TextBox>("text1")->text(), QStringLiteral("acct"));
    EXPECT_EQ(storedAccount(), QStringLiteral("old|pw"));
    EXPECT_EQ(localSwitch(), QStringLiteral("0"));
}

// What the account's columns cannot take is refused before the gateway is
// asked, naming the box, and the boxes keep what was typed.
TEST_F(Gateway, PasswordsTheDeskCannotStoreAreRefusedBeforeTheGatewayIsAsked)
{
    // 51 characters, one over the limit of 50 the messages name.
    const QString tooLong(51, QLatin1Char('p'));
    storeAccount(QStringLiteral("acct"), QStringLiteral("Secret"));
    open("SMSeditpas");
    type("Text3", QStringLiteral("Secret"));
    // In the password change window the long new password is refused before the gateway is asked.
    // Both the gateway's password and the stored one stay "Secret".
    type("text1", tooLong);
    type("text2", tooLong);
    click("command1");
    expectOnly(QStringLiteral("新密码太长，最多50个字"));
    EXPECT_TRUE(gateway->calls().empty());
    EXPECT_EQ(gateway->account(QStringLiteral("acct"))->password, QStringLiteral("Secret"));
    EXPECT_EQ(storedAccount(), QStringLiteral("acct|Secret"));
    EXPECT_EQ(ctl<ui::TextBox>("text2")->text(), tooLong);
    ui::Windows::unload(QStringLiteral("SMSeditpas"));

    open("SMSSet");
    const struct {
        QString name, password, refusal;
    } cases[] = {{QString(51, QLatin1Char('a')), QStringLiteral("Secret"), QStringLiteral("注册号太长，最多50个字")},
                 {QStringLiteral("acct"), tooLong, QStringLiteral("密码太长，最多50个字")}};
    for (const auto& c : cases) {
        type("text1", c.name);
        type("text2", c.password);
        click("command1");
        expectOnly(c.refusal, ui::Icon::Error, kTitle);
        EXPECT_EQ(ctl<ui::TextBox>("text2")->text(), c.password);
    }
    EXPECT_TRUE(gateway->calls().empty());
    EXPECT_EQ(storedAccount(), QStringLiteral("acct|Secret"));
    EXPECT_TRUE(isOpen("SMSSet"));
}

TEST_F(Gateway, SetUpThatCannotStoreSaysSoAndStaysOpen)
{
    // The trigger aborts every update to SMSSET, so the account cannot be stored.
    execSms(QStringLiteral("create trigger keep before update on SMSSET begin select raise(abort, 'kept'); end"));
    open("SMSSet");
    type("text1", QStringLiteral("acct"));
    type("text2", QStringLiteral("Secret"));
    click("command1");
    expectOnly(QStringLiteral("网关设置保存失败！"), ui::Icon::Error, kTitle);
    EXPECT_TRUE(isOpen("SMSSet"));
    EXPECT_EQ(ctl<ui::TextBox>("text2")->text(), QStringLiteral("Secret"));

    execSms(QStringLiteral("drop trigger keep"));
    // With SMSSET writable again but no DriveInfo row to hold the switch, the same failure is
    // reported and the window stays open.
    database::openLocal()->execute(QStringLiteral("delete from DriveInfo"));
    click("command1");
    expectOnly(QStringLiteral("网关设置保存失败！"), ui::Icon::Error, kTitle);
    EXPECT_TRUE(isOpen("SMSSet"));
}

TEST_F(Gateway, BalanceShowsTheCountBetweenTheTags)
{
    storeAccount(QStringLiteral("acct"), QStringLiteral("Secret"));
    // Each call reloads SMSCZ because the balance is fetched when the window loads.
    const auto balance = [&] {
        ui::Windows::unloadAll();
        open("SMSCZ");
        return ctl<ui::Label>("Label1")->caption();
    };
    EXPECT_EQ(balance(), QStringLiteral("帐户余额数(条)：57"));
    EXPECT_EQ(callLog().last(), QStringLiteral("getUserInfo(acct,Secret)"));
    expectCallsReachTheService();
    EXPECT_FALSE(ctl<ui::Frame>("Frame1")->isEnabled());

    // The count is the text after <remainFee>: up to the closing tag, or to the end when there is
    // none. A reply without the tag, or a failed call, shows the failure text in the label and
    // opens no message box.
    gateway->giveReply(QStringLiteral("<r><remainFee>123</remainFee></r>"));
    EXPECT_EQ(balance(), QStringLiteral("帐户余额数(条)：123"));
    gateway->giveReply(QStringLiteral("<r><remainFee>88 left"));
    EXPECT_EQ(balance(), QStringLiteral("帐户余额数(条)：88 left"));
    gateway->giveReply(QStringLiteral("<error>invalid user</error>"));
    EXPECT_EQ(balance(), QStringLiteral("帐户余额数(条)：查询失败"));
    gateway->answerNormally();
    gateway->failCalls();
    EXPECT_EQ(balance(), QStringLiteral("帐户余额数(条)：查询失败"));
    EXPECT_TRUE(messages.shown().empty());

    click("command2");
    EXPECT_FALSE(isOpen("SMSCZ"));
}

TEST_F(Gateway, PasswordChangeChecksTheBoxesAndTheStoredPassword)
{
    storeAccount(QStringLiteral("acct"), QStringLiteral("Secret"));
    open("SMSeditpas");
    type("Text3", QStringLiteral("Secret"));
    type("text1", QStringLiteral("new1"));
    type("text2", QStringLiteral("new2"));
    // The new and confirm boxes are compared first. "new1" and "  new1 " match, so both are
    // trimmed.
    click("command1");
    expectOnly(QStringLiteral("新密码和确认密码不一致！"));

    type("text2", QStringLiteral("  new1 "));
    // The old password is checked against the stored one without calling the gateway. The check is
    // case-sensitive, and " Secret " passes after trimming.
    type("Text3", QStringLiteral("secret"));
    click("command1");
    expectOnly(QStringLiteral("旧密码不正确"));
    EXPECT_TRUE(gateway->calls().empty());

    type("Text3", QStringLiteral(" Secret "));
    click("command1");
    expectOnly(QStringLiteral("更改成功！"));
    EXPECT_EQ(callLog().last(), QStringLiteral("modifyPassword(acct,Secret,new1)"));
    expectCallsReachTheService();
    EXPECT_EQ(storedAccount(), QStringLiteral("acct|new1"));
    EXPECT_EQ(gateway->account(QStringLiteral("acct"))->password, QStringLiteral("new1"));
    // A successful change leaves the window open.
    EXPECT_TRUE(isOpen("SMSeditpas"));

    // An empty new password goes to the gateway and is stored once accepted.
    type("Text3", QStringLiteral("new1"));
    type("text1", QString());
    // Empty and blank new passwords are equal once trimmed, so the gateway is sent an empty one
    // and an empty one is stored.
    type("text2", QStringLiteral("   "));
    click("command1");
    expectOnly(QStringLiteral("更改成功！"));
    EXPECT_EQ(storedAccount(), QStringLiteral("acct|"));
}

TEST_F(Gateway, PasswordChangeTheGatewayRefusesOrCannotStore)
{
    storeAccount(QStringLiteral("acct"), QStringLiteral("Secret"));
    open("SMSeditpas");
    type("Text3", QStringLiteral("Secret"));
    type("text1", QStringLiteral("n"));
    type("text2", QStringLiteral("n"));
    // A result of 0 and a timeout are both refusals, and the stored password is unchanged.
    gateway->giveResult(0);
    click("command1");
    expectOnly(QStringLiteral("更改失败！"));
    gateway->answerNormally();
    gateway->timeOut();
    click("command1");
    expectOnly(QStringLiteral("更改失败！"));
    EXPECT_EQ(storedAccount(), QStringLiteral("acct|Secret"));

    gateway->answerNormally();
    // The gateway accepts the change but the local update aborts. The message asks the user to
    // enter the new password again, and the stored password stays "Secret".
    execSms(QStringLiteral("create trigger keep before update on SMSSET begin select raise(abort, 'kept'); end"));
    click("command1");
    expectOnly(QStringLiteral("网关密码已更改，但本机保存失败，请在短讯端口设置中重新输入新密码！"));
    EXPECT_EQ(gateway->account(QStringLiteral("acct"))->password, QStringLiteral("n"));
    EXPECT_EQ(storedAccount(), QStringLiteral("acct|Secret"));

    execSms(QStringLiteral("drop trigger keep"));
    // With SMSSET empty there is no stored password for the typed one to match, so the change is
    // refused as a wrong old password.
    execSms(QStringLiteral("delete from SMSSET"));
    click("command1");
    expectOnly(QStringLiteral("旧密码不正确"));
}

} // namespace
