// The customer card: its load, the save with the main-contact step, the
// refused right, and saves that must not overwrite what changed meanwhile.
#include "tests/customers/customerfixture.h"
#include "tests/support/busyfile.h"
#include "tests/support/datafolder.h"

#include "common/callersearch.h"
#include "common/cardview.h"
#include "common/database.h"
#include "common/fileupgrade.h"
#include "common/mymode.h"
#include "common/ordershare.h"
#include "platform/ui/tabcontrol.h"
#include "platform/ui/windows.h"

namespace {

// The message a successful save shows. Tests compare the last message shown against it, so a
// refused save is detected either by a different text or by EXPECT_NE against this one.
const QString kSaved = QStringLiteral("客户资料修改成功！");

// Each test starts from two reference lists of two entries each and one customer row that fills
// the columns the card's boxes load. No contact row is added, so every KH_LXR count starts at 0.
class CustomerCard : public CustomerTest {
protected:
    void SetUp() override
    {
        // The base setup runs before anything here writes reference values or a customer row.
        CustomerTest::SetUp();
        // The order matters: the stored client type is the second entry, and LoadShowsTheCustomer
        // expects a list of exactly these two.
        setReferenceValues(QStringLiteral("client_type"), {QStringLiteral("批发"), QStringLiteral("零售")});
        // SaveWritesTheBoxesAndCloses picks index 1 of this list and expects the second entry to
        // be stored, so the entries must stay in this order.
        setReferenceValues(QStringLiteral("industry"), {QStringLiteral("制造"), QStringLiteral("服务")});
        // KH_GK is stored as the text "1" so the public box loads ticked. The 120.5 balance and
        // the 1500 total are the baselines that later saves are checked against.
        customer = addCustomer({{QStringLiteral("company_name"), QStringLiteral("华东贸易")},
                                {QStringLiteral("company_address"), QStringLiteral("上海市")},
                                {QStringLiteral("company_connect"), QStringLiteral("张三")},
                                {QStringLiteral("company_tel"), QStringLiteral("02155556666")},
                                {QStringLiteral("company_postcode"), QStringLiteral("VIP1")},
                                {QStringLiteral("company_client_type"), QStringLiteral("零售")},
                                {QStringLiteral("company_industry"), QStringLiteral("制造")},
                                {QStringLiteral("company_description"), QStringLiteral("老客户")},
                                {QStringLiteral("company_QK"), QStringLiteral("120.5")},
                                {QStringLiteral("company_zje"), QStringLiteral("1500")},
                                {QStringLiteral("company_createtime"), QStringLiteral("2024-3-1")},
                                {QStringLiteral("KH_CZZ"), QStringLiteral("老王")},
                                {QStringLiteral("KH_GK"), QStringLiteral("1")}});
    }
    // Id of the row added in SetUp; the other tests open cards on it or on ids derived from it.
    int customer = 0;
};

TEST_F(CustomerCard, LoadShowsTheCustomer)
{
    // Box names differ from column names: for example, companyname shows company_name, LXR shows
    // company_connect and Custtype shows company_client_type. KH_YJ is expected to show 0 although
    // SetUp stores nothing for it, and text1 shows the customer's id.
    ui::Form* card = openCard(customer);
    const QMap<QString, QString> shown{
        {QStringLiteral("companyname"), QStringLiteral("华东贸易")}, {QStringLiteral("company_address"), QStringLiteral("上海市")},
        {QStringLiteral("LXR"), QStringLiteral("张三")},             {QStringLiteral("tel"), QStringLiteral("02155556666")},
        {QStringLiteral("postcode"), QStringLiteral("VIP1")},        {QStringLiteral("Custtype"), QStringLiteral("零售")},
        {QStringLiteral("Custhy"), QStringLiteral("制造")},          {QStringLiteral("custLy"), QString()},
        {QStringLiteral("descript"), QStringLiteral("老客户")},      {QStringLiteral("KH_QK"), QStringLiteral("120.5")},
        {QStringLiteral("KH_ZJE"), QStringLiteral("1500")},          {QStringLiteral("KH_YJ"), QStringLiteral("0")},
        {QStringLiteral("text1"), QString::number(customer)}};
    // Streaming the key means a failed comparison names the box that differed.
    for (auto it = shown.begin(); it != shown.end(); ++it)
        EXPECT_EQ(text(card, it.key()), it.value()) << it.key().toStdString();
    // The text "1" stored in KH_GK loads as the checked value 1.
    EXPECT_EQ(card->control<ui::CheckBox>(QStringLiteral("GK"))->value(), 1);
    // Both client types from SetUp are listed, whatever value is stored.
    EXPECT_EQ(card->control<ui::ComboBox>(QStringLiteral("Custtype"))->listCount(), 2);
}

TEST_F(CustomerCard, PublicBoxIsTickedOnlyForTheTextOne)
{
    // Three stored forms are tried. Only "1" ticks the box; "0" and the empty string both leave it
    // at 0.
    for (const auto& [stored, ticked] : {std::pair{"1", 1}, std::pair{"0", 0}, std::pair{"", 0}}) {
        // The update has no where clause and rewrites every row, which here is only the SetUp
        // customer.
        exec(QStringLiteral("update company set KH_GK = '%1'").arg(QString::fromLatin1(stored)));
        ui::Form* card = openCard(customer);
        EXPECT_EQ(card->control<ui::CheckBox>(QStringLiteral("GK"))->value(), ticked) << stored;
        // The card is unloaded so that the next pass opens a new card after the next value is
        // written.
        ui::Windows::unload(card);
    }
}

TEST_F(CustomerCard, SaveWritesTheBoxesAndCloses)
{
    ui::Form* card = openCard(customer);
    // An emptied name is expected to be stored as empty rather than refused. KH_ZSL is written to
    // company_Zsl, and the box names differ from their columns.
    type(card, QStringLiteral("tel"), QStringLiteral("02188889999"));
    type(card, QStringLiteral("companyname"), QString());
    type(card, QStringLiteral("KH_ZSL"), QStringLiteral("7"));
    // Index 1 is the second industry from SetUp, so the stored value changes from the first entry
    // to the second.
    card->control<ui::ComboBox>(QStringLiteral("Custhy"))->pick(1);
    card->control<ui::CheckBox>(QStringLiteral("GK"))->setValue(0);
    click(card, QStringLiteral("command1"));

    // The save reports success and closes the card. The stored map below also checks columns no
    // box was changed for (balance, creator, creation date), which must keep their SetUp values.
    EXPECT_EQ(messages.lastText(), kSaved);
    EXPECT_FALSE(isOpen(QStringLiteral("frmCustDetail")));
    const QMap<QString, QString> stored{
        {QStringLiteral("company_tel"), QStringLiteral("02188889999")}, {QStringLiteral("company_name"), QString()},
        {QStringLiteral("company_Zsl"), QStringLiteral("7")},           {QStringLiteral("company_industry"), QStringLiteral("服务")},
        {QStringLiteral("KH_GK"), QStringLiteral("0")},                 {QStringLiteral("company_QK"), QStringLiteral("120.5")},
        {QStringLiteral("KH_CZZ"), QStringLiteral("老王")},             {QStringLiteral("company_createtime"), QStringLiteral("2024-3-1")}};
    for (auto it = stored.begin(); it != stored.end(); ++it)
        EXPECT_EQ(column(QStringLiteral("company"), customer, it.key()), it.value()) << it.key().toStdString();
}

TEST_F(CustomerCard, RenamedMainContactKeepsItsOwnColumns)
{
    // The main contact row repeats the customer's contact name. Its duty, hobby and creator
    // columns are not on the card and must survive the save.
    const int contact = addContact(customer, {{QStringLiteral("Connect_name"), QStringLiteral("张三")},
                                              {QStringLiteral("Connect_dute"), QStringLiteral("经理")},
                                              {QStringLiteral("ah"), QStringLiteral("钓鱼")},
                                              {QStringLiteral("LXR_CZZ"), QStringLiteral("老王")}});
    // A second contact under the same customer, used to check that the save touches only the main
    // contact's row.
    const int other = addContact(customer, {{QStringLiteral("Connect_name"), QStringLiteral("赵六")}});
    ui::Form* card = openCard(customer);
    // The contact is renamed on the card. The save must still find the row by the name the card
    // loaded and rename it, not add a row for the new name, so the count stays at 2.
    type(card, QStringLiteral("LXR"), QStringLiteral("李四"));
    type(card, QStringLiteral("mobil"), QStringLiteral("13900000002"));
    type(card, QStringLiteral("postcode"), QStringLiteral("VIP2"));
    click(card, QStringLiteral("command1"));

    EXPECT_EQ(count(QStringLiteral("select count(*) from KH_LXR")), 2);
    // Only the boxes typed are copied into the contact. Its tel stays empty although the
    // customer's tel is set, because the tel box was not typed.
    const QMap<QString, QString> stored{
        {QStringLiteral("Connect_name"), QStringLiteral("李四")}, {QStringLiteral("mobil"), QStringLiteral("13900000002")},
        {QStringLiteral("tel"), QString()},                      {QStringLiteral("postcode"), QStringLiteral("VIP2")},
        {QStringLiteral("Connect_dute"), QStringLiteral("经理")}, {QStringLiteral("ah"), QStringLiteral("钓鱼")},
        {QStringLiteral("LXR_CZZ"), QStringLiteral("老王")}};
    for (auto it = stored.begin(); it != stored.end(); ++it)
        EXPECT_EQ(column(QStringLiteral("KH_LXR"), contact, it.key()), it.value()) << it.key().toStdString();
    // The other contact is left untouched.
    EXPECT_EQ(column(QStringLiteral("KH_LXR"), other, QStringLiteral("tel")), QString());
}

// Only once a box it repeats changed: a save of the description adds none.
TEST_F(CustomerCard, MissingMainContactIsAddedUnderTheCustomer)
{
    // The first save changes only the description, which no contact column repeats. The second
    // save changes the postcode, which the contact repeats, so a contact row is created.
    ui::Form* card = openCard(customer);
    type(card, QStringLiteral("descript"), QStringLiteral("常客"));
    click(card, QStringLiteral("command1"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from KH_LXR")), 0);
    card = openCard(customer);
    type(card, QStringLiteral("postcode"), QStringLiteral("VIP9"));
    click(card, QStringLiteral("command1"));
    ASSERT_EQ(count(QStringLiteral("select count(*) from KH_LXR")), 1);
    // With exactly one row asserted, selecting id without a where clause reads that row.
    const int contact = scalar(QStringLiteral("select id from KH_LXR")).toInt();
    // The new row is linked to the customer by companyid and named after the main contact the card
    // shows. LXR_CZZ stays empty rather than taking the customer's KH_CZZ value.
    EXPECT_EQ(column(QStringLiteral("KH_LXR"), contact, QStringLiteral("companyid")), QString::number(customer));
    EXPECT_EQ(column(QStringLiteral("KH_LXR"), contact, QStringLiteral("Connect_name")), QStringLiteral("张三"));
    EXPECT_EQ(column(QStringLiteral("KH_LXR"), contact, QStringLiteral("postcode")), QStringLiteral("VIP9"));
    EXPECT_EQ(column(QStringLiteral("KH_LXR"), contact, QStringLiteral("LXR_CZZ")), QString());
}

TEST_F(CustomerCard, BoxItsColumnsCannotHoldIsRefusedAndKept)
{
    // KH_LXR is rebuilt from its own stored definition with Connect_name narrowed from TEXT(20)'s
    // wider original to TEXT(20). The main-contact case then expects the limit of 20 from the
    // contact column rather than the customer column.
    exec(QStringLiteral("drop table KH_LXR;")   // a file whose contacts hold shorter names than its customers
         + scalar(QStringLiteral("select sql from sqlite_master where name='KH_LXR'"))
               .replace(QStringLiteral("Connect_name TEXT(50)"), QStringLiteral("Connect_name TEXT(20)")));
    // One refused box per case: the box, the customer column it writes, the text typed and the
    // only message expected.
    const struct {
        const char* box;
        const char* column;
        const char* typed;
        const char* message;
    } cases[] = {
        {"KH_YJ", "company_YJ", "abc", "预收押金必须是数字"},
        {"KH_QK", "company_QK", "12元", "欠款金额必须是数字"},
        {"KH_ZJE", "company_zje", "1,5", "总购金额必须是数字"},
        {"KH_ZSL", "company_Zsl", "x1", "总购数量必须是数字"},
        {"LXR", "company_connect", "上海华东贸易有限公司采购部副经理王大明先生", "主联系人太长，最多20个字"},
    };
    // Non-numbers in the money and count boxes ("abc", "12元", "1,5" with a comma, "x1") and a
    // contact name too long for the narrowed column are each refused.
    for (const auto& c : cases) {
        // Cleared so the size check below counts only this pass's messages.
        messages.clear();
        const QString box = QString::fromLatin1(c.box), column = QString::fromLatin1(c.column);
        // this-> is needed because the local QString named column hides the fixture's column()
        // method.
        const QString before = this->column(QStringLiteral("company"), customer, column);
        ui::Form* card = openCard(customer);
        // Tel is typed as well, so each case also checks that a refusal writes no box at all, not
        // just the refused one.
        type(card, QStringLiteral("tel"), QStringLiteral("999"));
        type(card, box, QString::fromUtf8(c.typed));
        click(card, QStringLiteral("command1"));

        // Exactly one message with only an OK button. The card stays loaded with the typed text,
        // no column changes, tel keeps its stored value, and no contact row appears.
        ASSERT_EQ(messages.shown().size(), 1u) << c.box;
        EXPECT_EQ(messages.shown()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(messages.shown()[0].buttons, ui::Buttons::Ok);
        EXPECT_EQ(ui::Windows::loaded(QStringLiteral("frmCustDetail")), card);
        EXPECT_EQ(text(card, box), QString::fromUtf8(c.typed));
        EXPECT_EQ(this->column(QStringLiteral("company"), customer, column), before) << c.box;
        EXPECT_EQ(this->column(QStringLiteral("company"), customer, QStringLiteral("company_tel")), QStringLiteral("02155556666"));
        EXPECT_EQ(count(QStringLiteral("select count(*) from KH_LXR")), 0);
        ui::Windows::unload(card);
    }
}

TEST_F(CustomerCard, BalancesAreStoredAsNumbers)
{
    ui::Form* card = openCard(customer);
    // Surrounding spaces are trimmed, so " 80.25 " is stored as 80.25.
    type(card, QStringLiteral("KH_YJ"), QStringLiteral(" 80.25 "));
    // Both an empty box and a box holding only spaces are stored as 0.
    type(card, QStringLiteral("KH_QK"), QString());
    type(card, QStringLiteral("KH_ZJE"), QStringLiteral("  "));
    // A negative count is accepted and stored as -3.
    type(card, QStringLiteral("KH_ZSL"), QStringLiteral("-3"));
    click(card, QStringLiteral("command1"));
    EXPECT_EQ(messages.lastText(), kSaved);
    EXPECT_EQ(column(QStringLiteral("company"), customer, QStringLiteral("company_YJ")), QStringLiteral("80.25"));
    EXPECT_EQ(column(QStringLiteral("company"), customer, QStringLiteral("company_QK")), QStringLiteral("0"))
        << "an emptied balance is 0, not the old amount";
    EXPECT_EQ(column(QStringLiteral("company"), customer, QStringLiteral("company_zje")), QStringLiteral("0"));
    EXPECT_EQ(column(QStringLiteral("company"), customer, QStringLiteral("company_Zsl")), QStringLiteral("-3"));
}

TEST_F(CustomerCard, AmountTooLargeForItsColumnIsReportedNotClaimed)
{
    ui::Form* card = openCard(customer);
    type(card, QStringLiteral("tel"), QStringLiteral("999"));
    // 1e30 is a valid number but exceeds the largest amount the message names,
    // 922337203685477.5807, which is 9223372036854775807, the largest signed 64-bit integer,
    // divided by 10000.
    type(card, QStringLiteral("KH_QK"), QStringLiteral("1e30"));
    click(card, QStringLiteral("command1"));
    // The refusal writes neither the balance nor the tel typed alongside it, and the card keeps
    // the typed text.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.lastText(), QStringLiteral("欠款金额太大，最多922337203685477.5807"));
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("frmCustDetail")), card);
    EXPECT_EQ(text(card, QStringLiteral("KH_QK")), QStringLiteral("1e30"));
    EXPECT_EQ(column(QStringLiteral("company"), customer, QStringLiteral("company_QK")), QStringLiteral("120.5"));
    EXPECT_EQ(column(QStringLiteral("company"), customer, QStringLiteral("company_tel")), QStringLiteral("02155556666"));

    // After correcting only the balance, the same card saves both boxes: the tel 999 typed before
    // the refusal is written now.
    type(card, QStringLiteral("KH_QK"), QStringLiteral("130"));
    click(card, QStringLiteral("command1"));
    EXPECT_EQ(messages.lastText(), kSaved) << "the card can be saved once corrected";
    EXPECT_EQ(column(QStringLiteral("company"), customer, QStringLiteral("company_QK")), QStringLiteral("130"));
    EXPECT_EQ(column(QStringLiteral("company"), customer, QStringLiteral("company_tel")), QStringLiteral("999"));
}

TEST_F(CustomerCard, TextLongerThanItsColumnIsReportedNotClaimed)
{
    ui::Form* card = openCard(customer);
    const QString before = column(QStringLiteral("company"), customer, QStringLiteral("company_name"));
    type(card, QStringLiteral("tel"), QStringLiteral("999"));
    // 101 copies of one character, one more than the limit of 100 the message names.
    type(card, QStringLiteral("companyname"), QString(101, QChar(0x5BA2)));
    click(card, QStringLiteral("command1"));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.lastText(), QStringLiteral("客户名称太长，最多100个字"));
    // Neither the name nor the tel typed with it is written.
    EXPECT_EQ(column(QStringLiteral("company"), customer, QStringLiteral("company_name")), before);
    EXPECT_EQ(column(QStringLiteral("company"), customer, QStringLiteral("company_tel")), QStringLiteral("02155556666"));
}

TEST_F(CustomerCard, MainContactWithAQuoteInItsNameIsFound)
{
    // The doubled quote stores the name with a single apostrophe.
    exec(QStringLiteral("update company set company_connect = 'O''Brien'"));
    const int contact = addContact(customer, {{QStringLiteral("Connect_name"), QStringLiteral("O'Brien")}});
    ui::Form* card = openCard(customer);
    type(card, QStringLiteral("tel"), QStringLiteral("777"));
    // The save must find the contact whose name contains the quote. The count staying at 1 shows
    // no duplicate was added, and the new tel lands in the existing row.
    click(card, QStringLiteral("command1"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from KH_LXR")), 1);
    EXPECT_EQ(column(QStringLiteral("KH_LXR"), contact, QStringLiteral("tel")), QStringLiteral("777"));
}

TEST_F(CustomerCard, SaveWithoutTheRightIsRefused)
{
    // The clerk gets every right except e_cust, which is switched from 1 to 0 in the rights
    // string.
    loginAs(QStringLiteral("clerk"), allRights().replace(QStringLiteral("e_cust=1;"), QStringLiteral("e_cust=0;")));
    ui::Form* card = openCard(customer);
    type(card, QStringLiteral("tel"), QStringLiteral("999"));
    click(card, QStringLiteral("command1"));
    // The refusal comes as one error message with its own title. The card stays loaded with the
    // typed tel, and the stored tel is unchanged.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("您无权修改客户资料"));
    EXPECT_EQ(messages.shown()[0].icon, ui::Icon::Error);
    EXPECT_EQ(messages.shown()[0].title, QStringLiteral("保存客户资料"));
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("frmCustDetail")), card);
    EXPECT_EQ(text(card, QStringLiteral("tel")), QStringLiteral("999"));
    EXPECT_EQ(column(QStringLiteral("company"), customer, QStringLiteral("company_tel")), QStringLiteral("02155556666"));
}

TEST_F(CustomerCard, BusyDatabaseSaysSoAndKeepsTheInput)
{
    ui::Form* card = openCard(customer);
    type(card, QStringLiteral("tel"), QStringLiteral("999"));
    // The wait on a locked database is shortened to 50, so the save gives up quickly instead of
    // waiting.
    db::setBusyWaitForTests(50);
    {
        // A second connection opens a write transaction. Updating LSH to itself changes no data
        // but holds the write lock while the card saves.
        auto other = database::openMain();   // another program writing
        other->beginTrans();
        other->execute(QStringLiteral("update JSQ set LSH = LSH"));
        click(card, QStringLiteral("command1"));
        // The other transaction is rolled back only after the click has returned, so the whole
        // save ran against the lock.
        other->rollbackTrans();
    }
    // The wait is reset before any ASSERT can end the test early.
    db::setBusyWaitForTests(0);
    ASSERT_EQ(messages.shown().size(), 1u);
    // The message says nothing changed and the input is kept. The checks below confirm both: the
    // tel is unchanged, and the card is still loaded with 999.
    EXPECT_EQ(messages.lastText(), QStringLiteral("客户资料未能保存：另一台电脑正在使用数据文件，这次没有改变任何数据，"
                                                  "输入的内容仍然保留，请再试一次"));
    EXPECT_EQ(column(QStringLiteral("company"), customer, QStringLiteral("company_tel")), QStringLiteral("02155556666"));
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("frmCustDetail")), card);
    EXPECT_EQ(text(card, QStringLiteral("tel")), QStringLiteral("999"));

    messages.clear();
    // With the lock gone, the same card saves without retyping anything.
    click(card, QStringLiteral("command1"));
    EXPECT_EQ(messages.lastText(), kSaved);
    EXPECT_EQ(column(QStringLiteral("company"), customer, QStringLiteral("company_tel")), QStringLiteral("999"));
}

TEST_F(CustomerCard, LargestAmountsRoundTripAndSaveAgain)
{
    ui::Form* card = openCard(customer);
    // The largest positive amount and the smallest negative one, the range ends of the limit in
    // AmountTooLargeForItsColumnIsReportedNotClaimed.
    type(card, QStringLiteral("KH_QK"), QStringLiteral("922337203685477.5807"));
    type(card, QStringLiteral("KH_YJ"), QStringLiteral("-922337203685477.5808"));
    click(card, QStringLiteral("command1"));
    EXPECT_EQ(messages.lastText(), kSaved);

    messages.clear();
    // On reopening, both amounts must show exactly as typed. Saving that card again must not
    // refuse the values it loaded itself.
    card = openCard(customer);
    EXPECT_EQ(text(card, QStringLiteral("KH_QK")), QStringLiteral("922337203685477.5807"));
    EXPECT_EQ(text(card, QStringLiteral("KH_YJ")), QStringLiteral("-922337203685477.5808"));
    type(card, QStringLiteral("tel"), QStringLiteral("888"));
    click(card, QStringLiteral("command1"));
    EXPECT_EQ(messages.lastText(), kSaved);
    EXPECT_EQ(column(QStringLiteral("company"), customer, QStringLiteral("company_tel")), QStringLiteral("888"));
}

TEST_F(CustomerCard, DeletedCustomerGetsNoContact)
{
    ui::Form* card = openCard(customer);
    // Every company row is deleted while the card is open on it.
    exec(QStringLiteral("delete from company"));
    click(card, QStringLiteral("command1"));
    // The save must not claim success, must not create a contact for the missing customer, and
    // must not recreate the customer.
    EXPECT_NE(messages.lastText(), kSaved);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KH_LXR")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from company")), 0);
}

TEST_F(CustomerCard, CardOfAnUnknownCustomerSavesNothing)
{
    // No row has this id, so the card shows an empty id box.
    ui::Form* card = openCard(customer + 100);
    EXPECT_EQ(text(card, QStringLiteral("text1")), QString());
    type(card, QStringLiteral("companyname"), QStringLiteral("新名字"));
    click(card, QStringLiteral("command1"));
    EXPECT_NE(messages.lastText(), kSaved);
    // The typed name must not appear in any row, so the save neither inserted a row nor claimed
    // success.
    EXPECT_EQ(count(QStringLiteral("select count(*) from company where company_name = '新名字'")), 0);
}

TEST_F(CustomerCard, UnlistedValueIsKeptUntilAnotherIsPicked)
{
    // A client type that is not in the reference list.
    exec(QStringLiteral("update company set company_client_type = '旧分组'"));
    ui::Form* card = openCard(customer);
    // The unlisted value still shows in the box, and a save without touching the box keeps it
    // stored.
    EXPECT_EQ(text(card, QStringLiteral("Custtype")), QStringLiteral("旧分组"));
    click(card, QStringLiteral("command1"));
    EXPECT_EQ(column(QStringLiteral("company"), customer, QStringLiteral("company_client_type")), QStringLiteral("旧分组"));

    card = openCard(customer);
    auto* group = card->control<ui::ComboBox>(QStringLiteral("Custtype"));
    // findText gives the index of a listed entry; picking it replaces the unlisted value on the
    // next save.
    group->pick(group->findText(QStringLiteral("批发")));
    click(card, QStringLiteral("command1"));
    EXPECT_EQ(column(QStringLiteral("company"), customer, QStringLiteral("company_client_type")), QStringLiteral("批发"));
}

TEST_F(CustomerCard, PopUpCardsAreSeparateFromTheSharedCard)
{
    const int other = addCustomer({{QStringLiteral("company_name"), QStringLiteral("西南物流")}});
    ui::Form* shared = openCard(customer);
    // The popup reads the record to show from CurrentRecordId as it loads, so the id is set before
    // openNew.
    Mymode::CurrentRecordId = other;
    ui::Form* popup = ui::Windows::openNew(QStringLiteral("frmCustDetail"));
    // openNew makes a second window of the same form, while get still returns the shared card.
    ASSERT_NE(popup, shared);
    EXPECT_EQ(text(popup, QStringLiteral("companyname")), QStringLiteral("西南物流"));
    EXPECT_EQ(ui::Windows::get(QStringLiteral("frmCustDetail")), shared);

    type(popup, QStringLiteral("tel"), QStringLiteral("028"));
    // Saving the popup writes only the other customer and leaves the shared card loaded.
    click(popup, QStringLiteral("command1"));
    EXPECT_EQ(column(QStringLiteral("company"), other, QStringLiteral("company_tel")), QStringLiteral("028"));
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("frmCustDetail")), shared);
    // The shared card saves with nothing typed: it reports success and its customer's tel is
    // unchanged.
    click(shared, QStringLiteral("command1"));
    EXPECT_EQ(column(QStringLiteral("company"), customer, QStringLiteral("company_tel")), QStringLiteral("02155556666"));
    EXPECT_EQ(messages.lastText(), kSaved);
}

// Only a change made elsewhere asks for the window to be opened again; any
// other refusal says its own reason and the typed input stays in the boxes.
TEST_F(CustomerCard, ASaveRefusedForAnotherReasonSaysItAndKeepsTheInput)
{
    // A contact for the second case, which opens the contact form instead of the customer card.
    const int contact = addContact(customer, {{QStringLiteral("Connect_name"), QStringLiteral("李四")}});
    const struct {
        const char *window;
        int record;
        const char *table, *notSaved;
    } cases[] = {{"frmCustDetail", customer, "company", "客户资料未能保存："},
                 {"frmContectDet", contact, "KH_LXR", "联系人资料未能保存："}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        Mymode::CurrentRecordId = c.record;
        ui::Form* form = ui::Windows::open(QString::fromLatin1(c.window));
        // The trigger aborts every update on the case's table with its own text. The expected
        // message is the form's fixed explanation of a rule refusal, not that text.
        exec(QStringLiteral("CREATE TRIGGER full BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, '磁盘已满'); END")
                 .arg(QLatin1String(c.table)));
        // Both forms have a fax box, so one typing step serves both cases.
        type(form, QStringLiteral("fax"), QStringLiteral("021-9"));
        click(form, QStringLiteral("command1"));
        expectOnly(QString::fromUtf8(c.notSaved) + QStringLiteral("数据库拒绝了这项更改：它不符合数据表的规则"));
        EXPECT_EQ(text(form, QStringLiteral("fax")), QStringLiteral("021-9"));
        exec(QStringLiteral("DROP TRIGGER full"));
        click(form, QStringLiteral("command1"));   // the same save goes through once the cause is gone
        // Once the trigger is gone, the unchanged input saves and the window unloads.
        EXPECT_EQ(ui::Windows::loaded(QString::fromLatin1(c.window)), nullptr);
        // Cleared so the next case's expectOnly sees only its own message.
        messages.clear();
    }
}

// A file of an earlier version that lacks a column the card reads: the card
// says it could not open and the program goes on; once the program has
// opened the file again, the column is there and the card shows the customer.
TEST_F(CustomerCard, ACardOnAFileLackingAColumnSaysItCouldNotOpen)
{
    // Dropping company_http leaves a file without a column the card reads.
    exec(QStringLiteral("alter table company drop column company_http"));
    // openCard returns no window, and the one message shown names the missing column.
    EXPECT_EQ(openCard(customer), nullptr);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("“客户资料”窗口没能打开：")));
    EXPECT_TRUE(messages.lastText().contains(QLatin1String("company_http")));
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("frmCustDetail")), nullptr);
    messages.clear();

    // The upgrade is run on the same connection string, and the dropped column is expected to be
    // back when the card opens again.
    fileupgrade::upgrade(Mymode::ConnectString);
    ui::Form* card = openCard(customer);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(text(card, QStringLiteral("companyname")), QStringLiteral("华东贸易"));
}

// The card hands over the customer it shows, by its key, as it loads and
// at every change of tab: not the first customer of its name, nor one a name
// typed and not saved would find. A card that shows nobody hands over nobody.
TEST_F(CustomerCard, TheCardHandsOverItsOwnCustomerNeverANamesake)
{
    // A second customer with the same name as the SetUp customer, and one whose name contains a
    // quote.
    const int twin = addCustomer({{QStringLiteral("company_name"), QStringLiteral("华东贸易")}});
    const int quoted = addCustomer({{QStringLiteral("company_name"), QStringLiteral("O'Neil")}});
    const struct {
        const char* name;
        int opened;
        // When typedName is null, the name box is left as loaded.
        const char* typedName;   // typed into the name box before the tabs are clicked; none: nothing typed
        int handedOver;
    } cases[] = {
        {"the second of two of one name", twin, nullptr, twin},
        {"the first of them", customer, nullptr, customer},
        {"the second, another customer's name typed", twin, "O'Neil", twin},
        {"the second, a name nobody has typed", twin, "无此客户", twin},
        {"a name with a quote", quoted, nullptr, quoted},
        {"a customer deleted meanwhile", 9999, nullptr, 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 42 is seeded so a card that hands over nobody leaves 42 in place, which the
        // deleted-customer case then expects.
        Mymode::handOverCustomer(42);
        ui::Form* card = openCard(c.opened);
        // For the missing id, the value right after load is expected to be 9999 itself, not 42.
        EXPECT_EQ(Mymode::CurrentRecordId, c.opened == 9999 ? 9999 : c.handedOver) << "as it loads";
        // Seeded again so the tab checks below see only what the tab changes hand over.
        Mymode::handOverCustomer(42);
        // A typed name must not redirect the handover, whether it belongs to another customer or
        // to nobody.
        if (c.typedName) type(card, QStringLiteral("companyname"), QString::fromUtf8(c.typedName));
        // Three tab changes, ending back on tab 0; each change is expected to leave the card's own
        // customer handed over.
        for (int tab : {1, 6, 0}) {
            card->control<ui::TabControl>(QStringLiteral("SSTab1"))->setTab(tab);
            EXPECT_EQ(Mymode::CurrentRecordId, c.handedOver) << "tab " << tab;
        }
        messages.clear();
        ui::Windows::unload(card);
    }
}

TEST_F(CustomerCard, ASaveAfterAChangeElsewhereWritesTheBoxesTypedAndRefusesOnlyAChangeOfTheSameBox)
{
    // Counts the customer number writes; -1 stands for no count.
    const auto numberWrites = [] { return callersearch::customerNumberWrites(*database::openMain()).value_or(-1); };
    // The card the call monitor pops up (else the list's); the change elsewhere (none: the order below is booked).
    const struct { bool callerCard; const char *elsewhere, *box, *typed; bool saved; int numberWrites; const char* stored; } cases[] = {
        {true, nullptr, "tel", "13900001111", true, 1, "上海市|13900001111|老客户|1700|4|270.5"},
        {false, nullptr, "descript", "pays monthly", true, 0, "上海市|02155556666|pays monthly|1700|4|270.5"},
        {true, "update company set company_address = '北京市'", "tel", "13900001111", true, 1, "北京市|13900001111|老客户|1500|-|120.5"},
        {true, "update company set company_tel = '0755-1'", "tel", "0755-2", false, 0, "上海市|0755-1|老客户|1500|-|120.5"},
        {false, nullptr, "KH_QK", "0", false, 0, "上海市|02155556666|老客户|1700|4|270.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each pass resets the customer and leaves one unbooked order: total 200, received 50, and
        // a detail line of 4 pieces.
        exec(QStringLiteral("delete from sales; delete from SalesMX; update company set company_address = '上海市', company_tel = "
                            "'02155556666', company_description = '老客户', company_zje = 1500, company_Zsl = null, company_QK = 120.5;"
                            "insert into sales (id, companyid, totlemoney, receivemoney, indexflag) values (9, %1, 200, 50, 'k9');"
                            "insert into SalesMX (companyid, num, indexflag) values (%1, 4, 'k9')").arg(customer));
        // The pop-up card is given a first view read from the database as it opens. The change
        // elsewhere below therefore happens after the card's starting values were read.
        ui::Form* card = c.callerCard ? ui::Windows::openNew(QStringLiteral("frmCustDetail"), [this](ui::Form& window) {
            dynamic_cast<cardview::ShowsFirstView&>(window).takeFirstView(
                std::make_shared<cardview::FirstView>(cardview::read(*database::openMain(), customer))); }) : openCard(customer);
        // Booking order 9 changes the customer's totals: company_zje 1500+200=1700, company_Zsl
        // null to 4, and company_QK 120.5+(200-50)=270.5.
        if (c.elsewhere) exec(QString::fromUtf8(c.elsewhere)); else ordershare::book(*database::openMain(), 9);
        // Read after the change elsewhere so only the card's own save is counted.
        const std::int64_t writes = numberWrites();
        typeInto(card->findChild<QWidget*>(QString::fromLatin1(c.box)), QString::fromUtf8(c.typed));
        // A refused case is clicked twice. The second refusal shows that the first did not make
        // the card accept the newer row.
        for (int click = 0; click < (c.saved ? 1 : 2); ++click) {   // a refused save is refused again
            this->click(card, QStringLiteral("command1"));
            expectOnly(c.saved ? kSaved : QStringLiteral("客户资料未能保存：该客户已在别处被修改或删除，请关闭后重新打开再修改"));
        }
        // The stored rows show the rule. Typing tel or descript saves over a booking or an address
        // changed elsewhere, and those changes survive. Typing a box changed elsewhere (tel after
        // 0755-1, or the booked KH_QK) is refused, and the other value stays.
        EXPECT_EQ(QString::fromUtf8(c.stored), scalar(QStringLiteral("select company_address || '|' || company_tel || '|' || "
                  "company_description || '|' || company_zje || '|' || ifnull(company_Zsl, '-') || '|' || company_QK from company")));
        // A saved tel adds exactly one number write; a saved description or a refusal adds none.
        EXPECT_EQ(numberWrites(), writes + c.numberWrites);
        // A refused card keeps the typed text.
        if (!c.saved) EXPECT_EQ(text(card, QString::fromLatin1(c.box)), QString::fromUtf8(c.typed));
        ui::Windows::unloadAll();
    }
}

// The main contact goes with its customer in one commit: each card writes into
// it only the boxes typed there, into the contact row it read; desk B is a
// second card on the same customer (a caller's card beside the list's).
TEST_F(CustomerCard, TheMainContactTakesOnlyTheBoxesTypedThereInTheSameCommit)
{
    // Desk B opens a second card on the same customer, types one box and saves; each of its saves
    // must succeed on its own.
    const auto deskB = [this](const char* box, const char* typed) {
        Mymode::CurrentRecordId = customer;
        ui::Form* card = ui::Windows::openNew(QStringLiteral("frmCustDetail"));
        type(card, QString::fromLatin1(box), QString::fromUtf8(typed));
        click(card, QStringLiteral("command1"));
        expectOnly(kSaved);
    };
    const struct {
        std::function<void()> elsewhere;
        const char *box, *typed, *message, *customer, *contacts;
    } cases[] = {
        {[&] { deskB("fax", "021-2"); deskB("mobil", "139"); }, "tel", "021-3", "客户资料修改成功！",
         "张三|021-3|021-2|139", "张三|021-3|021-2|139"},
        {[&] { exec(QStringLiteral("update KH_LXR set mobil = '138'")); }, "descript", "常客", "客户资料修改成功！",
         "张三|02155556666||", "张三|02155556666||138"},
        {[&] { deskB("LXR", "李四"); }, "descript", "常客", "客户资料修改成功！", "李四|02155556666||", "李四|02155556666||"},
        {[&] { deskB("tel", "021-1"); }, "tel", "021-3", "客户资料未能保存：该客户已在别处被修改或删除，请关闭后重新打开再修改",
         "张三|021-1||", "张三|021-1||"},
        {[&] { exec(QStringLiteral("create trigger refuse_contact before update on KH_LXR begin select raise(abort, 'disk full'); end")); },
         "tel", "021-3", "客户资料未能保存：", "张三|02155556666||", "张三|02155556666||"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed + std::string(" ") + c.contacts);
        // Each pass removes the trigger and the contacts and resets the customer's contact
        // columns.
        exec(QStringLiteral("drop trigger if exists refuse_contact; delete from KH_LXR; update company set company_connect = '张三', "
                            "company_tel = '02155556666', company_fax = null, company_mobil = null"));
        // One main contact whose name and tel match the customer's.
        addContact(customer, {{QStringLiteral("Connect_name"), QStringLiteral("张三")}, {QStringLiteral("tel"), QStringLiteral("02155556666")}});
        ui::Form* card = openCard(customer);
        // The change elsewhere runs after this card has loaded, so the card's starting values are
        // older than it.
        c.elsewhere();
        type(card, QString::fromLatin1(c.box), QString::fromUtf8(c.typed));
        click(card, QStringLiteral("command1"));
        ASSERT_EQ(messages.shown().size(), 1u);
        // Prefix match, because in the trigger case a reason follows the prefix.
        EXPECT_TRUE(messages.lastText().startsWith(QString::fromUtf8(c.message)));
        messages.clear();
        EXPECT_EQ(scalar(QStringLiteral("select company_connect || '|' || ifnull(company_tel, '') || '|' || ifnull(company_fax, '') "
                                        "|| '|' || ifnull(company_mobil, '') from company")), QString::fromUtf8(c.customer));
        // All contact rows are joined with ";", so the expected string also shows that no contact
        // was added.
        EXPECT_EQ(scalar(QStringLiteral("select group_concat(Connect_name || '|' || ifnull(tel, '') || '|' || ifnull(fax, '') || '|' "
                                        "|| ifnull(mobil, ''), ';') from KH_LXR")), QString::fromUtf8(c.contacts));
        ui::Windows::unloadAll();
    }
}

} // namespace
