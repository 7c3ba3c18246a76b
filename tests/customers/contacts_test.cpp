// The new-contact window and the contact editor: the refusals in their order,
// the stored row, save-and-new, and an editor that saves exactly the contact it
// shows and never overwrites one changed elsewhere.
#include "tests/customers/customerfixture.h"
#include "tests/support/busyfile.h"

#include "common/customerhandover.h"
#include "common/mymode.h"
#include "platform/ui/windows.h"
#include "tests/support/clerkhand.h"
#include "tests/support/datafolder.h"

namespace {

// The texts the windows show, compared whole by expectOnly; kStale is the editor's refusal when
// its row was changed or deleted after it was read, and kNoCompany covers every customer that
// cannot be found, whether the id is missing, unknown or not a number.
const QString kAdded = QStringLiteral("联系人已成功加入");
const QString kChanged = QStringLiteral("联系人已成功修改");
const QString kNoCompany = QStringLiteral("公司名不存在");
const QString kBadBirthday = QStringLiteral("生日不是一个合法的日期");
const QString kStale = QStringLiteral("联系人资料未能保存：该联系人已在别处被修改或删除，请关闭后重新打开再修改");

// Each test starts with one customer named 华东贸易. Its id, kept in `customer`, is what KH_ID boxes
// and stored companyid columns are compared with, written out as a number.
class Contacts : public CustomerTest {
protected:
    void SetUp() override
    {
        CustomerTest::SetUp();
        customer = addCustomer({{QStringLiteral("company_name"), QStringLiteral("华东贸易")}});
    }
    // The new-contact window opened for the customer, as a command given in
    // the customer's card opens it.
    ui::Form* openNew()
    {
        // The card is opened first because the new-contact window takes its customer from the
        // card's handover. Opened directly it shows nobody (see
        // NewContactOpenedWithoutACustomerShowsNobody), so the window is looked up by its kind
        // afterwards.
        openCard(customer);
        customerhandover::openNewRecord(QStringLiteral("frmAddContect"), customer);
        return ui::Windows::loaded(QStringLiteral("frmAddContect"));
    }
    ui::Form* openEditor(int contact)
    {
        // CurrentRecordId must be set before the open, since the editor reads its record then.
        // SavesTheContactItShowsWhateverCurrentRecordHolds shows that a later change of it does
        // not move an open editor.
        Mymode::CurrentRecordId = contact;
        return ui::Windows::open(QStringLiteral("frmContectDet"));
    }
    static void tick(ui::Form* form, const QString& box, bool ticked)
    {
        // A tick is the value 1 and no tick 0. `ticked` below compares with 1, so any other value
        // reads as not ticked.
        form->control<ui::CheckBox>(box)->setValue(ticked ? 1 : 0);
    }
    static bool ticked(ui::Form* form, const QString& box) { return form->control<ui::CheckBox>(box)->value() == 1; }
    QString birthdayOf(int contact)
    {
        // Year, month and day are joined without padding, so a stored 1980-05-06 reads back as
        // "1980-5-6", as it was typed. A time part is dropped: "1975-12-31 00:00:00" gives
        // "1975-12-31". A row without a birthday gives whatever the scalar yields for a null join,
        // which is why empty birthdays are checked through column() instead.
        return scalar(QStringLiteral("select Year(birthday) & '-' & Month(birthday) & '-' & Day(birthday) from KH_LXR where id = ")
                      + QString::number(contact));
    }
    // The newest row is taken as the one with the highest id. An empty table gives an empty text,
    // whose toInt is 0.
    int lastContact() { return scalar(QStringLiteral("select max(id) from KH_LXR")).toInt(); }
    int customer = 0;
};

TEST_F(Contacts, NewContactTakesTheCardsCustomerAndStoresTheRow)
{
    ui::Form* window = openNew();
    EXPECT_EQ(text(window, QStringLiteral("CustName")), QStringLiteral("华东贸易"));
    EXPECT_EQ(text(window, QStringLiteral("KH_ID")), QString::number(customer));
    // field4 starts out as "system", and the stored row shows the same value in LXR_CZZ. The
    // second save below shows field4 keeps what is typed over it while LXR_CZZ still gets
    // "system".
    EXPECT_EQ(text(window, QStringLiteral("field4")), QStringLiteral("system"));
    EXPECT_FALSE(ticked(window, QStringLiteral("Tixin")));
    EXPECT_FALSE(ticked(window, QStringLiteral("GK")));

    // The apostrophe in field3 and the line break in descript check that quoting and multi-line
    // text reach the row unchanged. Box names differ from their columns: LXR, dute and descript
    // are stored as Connect_name, Connect_dute and description.
    const QMap<QString, QString> typed{
        {QStringLiteral("LXR"), QStringLiteral("李四")},         {QStringLiteral("dute"), QStringLiteral("经理")},
        {QStringLiteral("tel"), QStringLiteral("021-1")},        {QStringLiteral("fax"), QStringLiteral("021-2")},
        {QStringLiteral("mobil"), QStringLiteral("139")},        {QStringLiteral("postcode"), QStringLiteral("200000")},
        {QStringLiteral("email"), QStringLiteral("li@x.cn")},    {QStringLiteral("hometel"), QStringLiteral("021-3")},
        {QStringLiteral("department"), QStringLiteral("采购")}, {QStringLiteral("ah"), QStringLiteral("围棋")},
        {QStringLiteral("field1"), QStringLiteral("f1")},        {QStringLiteral("field2"), QStringLiteral("f2")},
        {QStringLiteral("field3"), QStringLiteral("O'Neil")},    {QStringLiteral("descript"), QStringLiteral("第一行\n第二行")},
        {QStringLiteral("birthday"), QStringLiteral("1980-5-6")}};
    for (auto it = typed.begin(); it != typed.end(); ++it) type(window, it.key(), it.value());
    tick(window, QStringLiteral("Tixin"), true);
    tick(window, QStringLiteral("GK"), true);
    // An unrelated value put in CurrentRecordId before the save. The check further down shows the
    // new-contact save leaves it as it was, unlike the editor's save, which hands over the
    // customer.
    Mymode::CurrentRecordId = 4711;
    click(window, QStringLiteral("command1"));

    expectOnly(kAdded);
    // A stored save closes the window; a refused one keeps it open (see the refusal test).
    EXPECT_FALSE(isOpen(QStringLiteral("frmAddContect")));
    EXPECT_EQ(Mymode::CurrentRecordId, 4711);
    const int contact = lastContact();
    // alert and LXR_GK become 1 from the two ticks. address, which has no typed box here, is
    // stored empty.
    const QMap<QString, QString> stored{
        {QStringLiteral("companyid"), QString::number(customer)}, {QStringLiteral("Connect_name"), QStringLiteral("李四")},
        {QStringLiteral("Connect_dute"), QStringLiteral("经理")},  {QStringLiteral("tel"), QStringLiteral("021-1")},
        {QStringLiteral("fax"), QStringLiteral("021-2")},          {QStringLiteral("mobil"), QStringLiteral("139")},
        {QStringLiteral("postcode"), QStringLiteral("200000")},    {QStringLiteral("email"), QStringLiteral("li@x.cn")},
        {QStringLiteral("hometel"), QStringLiteral("021-3")},      {QStringLiteral("department"), QStringLiteral("采购")},
        {QStringLiteral("ah"), QStringLiteral("围棋")},            {QStringLiteral("field1"), QStringLiteral("f1")},
        {QStringLiteral("field2"), QStringLiteral("f2")},          {QStringLiteral("field3"), QStringLiteral("O'Neil")},
        {QStringLiteral("field4"), QStringLiteral("system")},      {QStringLiteral("description"), QStringLiteral("第一行\n第二行")},
        {QStringLiteral("alert"), QStringLiteral("1")},            {QStringLiteral("LXR_GK"), QStringLiteral("1")},
        {QStringLiteral("LXR_CZZ"), QStringLiteral("system")},     {QStringLiteral("address"), QString()}};
    for (auto it = stored.begin(); it != stored.end(); ++it)
        EXPECT_EQ(column(QStringLiteral("KH_LXR"), contact, it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(birthdayOf(contact), QStringLiteral("1980-5-6"));

    // Without the reminder the birthday is stored all the same.
    window = openNew();
    type(window, QStringLiteral("LXR"), QStringLiteral("王五"));
    type(window, QStringLiteral("birthday"), QStringLiteral("1981-7-8"));
    type(window, QStringLiteral("field4"), QStringLiteral("自填"));
    click(window, QStringLiteral("command1"));
    expectOnly(kAdded);
    const int second = lastContact();
    EXPECT_EQ(column(QStringLiteral("KH_LXR"), second, QStringLiteral("alert")), QStringLiteral("0"));
    EXPECT_EQ(column(QStringLiteral("KH_LXR"), second, QStringLiteral("LXR_GK")), QStringLiteral("0"));
    EXPECT_EQ(birthdayOf(second), QStringLiteral("1981-7-8"));
    EXPECT_EQ(column(QStringLiteral("KH_LXR"), second, QStringLiteral("field4")), QStringLiteral("自填"));
    EXPECT_EQ(column(QStringLiteral("KH_LXR"), second, QStringLiteral("LXR_CZZ")), QStringLiteral("system"));
}

// Opened without a customer the window shows nobody, whatever
// CurrentRecordId holds, and reads no customer card for one.
TEST_F(Contacts, NewContactOpenedWithoutACustomerShowsNobody)
{
    // The window is given a valid customer id in CurrentRecordId to prove that it ignores it.
    Mymode::CurrentRecordId = customer;
    ui::Form* window = ui::Windows::open(QStringLiteral("frmAddContect"));
    EXPECT_EQ(text(window, QStringLiteral("KH_ID")), QString());
    EXPECT_EQ(text(window, QStringLiteral("CustName")), QString());
    // No card is loaded either: the window did not open the customer's card to find a name.
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("frmCustDetail")), nullptr);
}

// Each case passes every check before the one it trips, so the list also fixes their order. Those
// checks are the contact name, the customer name, the customer id and then the birthday. "#" in
// `id` stands for the real customer id, which is put in when the case is typed.
TEST_F(Contacts, NewContactRefusalsComeInTheirOrderAndStoreNothing)
{
    const struct {
        QString contact, name, id, birthday;
        bool reminder;
        QString message;
    } cases[] = {
        {QStringLiteral("  "), QString(), QString(), QString(), true, QStringLiteral("联系人不能为空")},
        {QStringLiteral("李四"), QStringLiteral(" "), QString(), QString(), true, QStringLiteral("客户名称不能为空")},
        {QStringLiteral("李四"), QStringLiteral("华东贸易"), QString(), QString(), true, kNoCompany},
        {QStringLiteral("李四"), QStringLiteral("华东贸易"), QStringLiteral("999"), QString(), false, kNoCompany},
        {QStringLiteral("李四"), QStringLiteral("华东贸易"), QStringLiteral("华东贸易"), QString(), false, kNoCompany},
        {QStringLiteral("李四"), QStringLiteral("华东贸易"), QStringLiteral("#"), QString(), false, kBadBirthday},
        {QStringLiteral("李四"), QStringLiteral("华东贸易"), QStringLiteral("#"), QStringLiteral("1980-2-30"), true, kBadBirthday},
    };
    for (const auto& c : cases) {
        ui::Form* window = openNew();
        type(window, QStringLiteral("LXR"), c.contact);
        type(window, QStringLiteral("CustName"), c.name);
        type(window, QStringLiteral("KH_ID"), c.id == QLatin1String("#") ? QString::number(customer) : c.id);
        type(window, QStringLiteral("birthday"), c.birthday);
        type(window, QStringLiteral("tel"), QStringLiteral("021"));
        // The reminder is forced on for both birthday cases, because an empty birthday is refused
        // only when the reminder needs one. In the sixth case this turns reminder=false into a
        // ticked box.
        tick(window, QStringLiteral("Tixin"), c.reminder || c.message == kBadBirthday);
        click(window, QStringLiteral("command1"));
        expectOnly(c.message);
        EXPECT_EQ(ui::Windows::loaded(QStringLiteral("frmAddContect")), window) << c.message.toStdString();
        // The typed phone number must survive the refusal, showing the window keeps what was
        // typed.
        EXPECT_EQ(text(window, QStringLiteral("tel")), QStringLiteral("021"));
        EXPECT_EQ(count(QStringLiteral("select count(*) from KH_LXR")), 0) << c.message.toStdString();
        // The window is unloaded so the next case's openNew builds a fresh one, not the refused
        // one with its boxes still filled.
        ui::Windows::unload(window);
    }
}

TEST_F(Contacts, NewContactTooLongForItsColumnIsNotConfirmed)
{
    ui::Form* window = openNew();
    // Sixty characters against a column 50 wide. The refusal names the box by its caption and
    // gives the width, "最多50个字".
    type(window, QStringLiteral("LXR"), QString(60, QLatin1Char('x')));
    click(window, QStringLiteral("command1"));
    // Exactly one message is shown, so no success box may follow the refusal.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.lastText(), QStringLiteral("联系人太长，最多50个字"));
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("frmAddContect")), window);
    EXPECT_EQ(text(window, QStringLiteral("LXR")), QString(60, QLatin1Char('x')));
    EXPECT_EQ(count(QStringLiteral("select count(*) from KH_LXR")), 0);
}

// command2 saves and then reopens a blank window for the same customer. The second half shows that
// a refused save neither reopens nor clears the window.
TEST_F(Contacts, SaveAndNewReopensOnlyAfterAStoredSave)
{
    ui::Form* window = openNew();
    type(window, QStringLiteral("LXR"), QStringLiteral("李四"));
    type(window, QStringLiteral("tel"), QStringLiteral("021"));
    click(window, QStringLiteral("command2"));
    expectOnly(kAdded);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KH_LXR")), 1);
    // The reopened window is looked up again by kind. It may or may not be the same object, but it
    // must be visible, blank in the typed boxes and still carry the customer.
    ui::Form* again = ui::Windows::loaded(QStringLiteral("frmAddContect"));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(text(again, QStringLiteral("LXR")), QString());
    EXPECT_EQ(text(again, QStringLiteral("tel")), QString());
    EXPECT_EQ(text(again, QStringLiteral("CustName")), QStringLiteral("华东贸易"));
    EXPECT_EQ(text(again, QStringLiteral("KH_ID")), QString::number(customer));

    type(again, QStringLiteral("tel"), QStringLiteral("022"));
    click(again, QStringLiteral("command2"));
    expectOnly(QStringLiteral("联系人不能为空"));
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("frmAddContect")), again);
    EXPECT_EQ(text(again, QStringLiteral("tel")), QStringLiteral("022"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from KH_LXR")), 1);
}

// Adds one contact with most columns filled. field4 (旧值) and LXR_CZZ (老王) deliberately differ, so
// the tests can tell which column a box shows and which one a save writes.
class ContactEditor : public Contacts {
protected:
    void SetUp() override
    {
        Contacts::SetUp();
        contact = addContact(customer, {{QStringLiteral("Connect_name"), QStringLiteral("张三")},
                                        {QStringLiteral("Connect_dute"), QStringLiteral("经理")},
                                        {QStringLiteral("tel"), QStringLiteral("021-1")},
                                        {QStringLiteral("hometel"), QStringLiteral("021-3")},
                                        {QStringLiteral("address"), QStringLiteral("上海市")},
                                        {QStringLiteral("ah"), QStringLiteral("钓鱼")},
                                        {QStringLiteral("birthday"), QStringLiteral("1975-12-31 00:00:00")},
                                        {QStringLiteral("alert"), QStringLiteral("1")},
                                        {QStringLiteral("field3"), QStringLiteral("f3")},
                                        {QStringLiteral("field4"), QStringLiteral("旧值")},
                                        {QStringLiteral("description"), QStringLiteral("备注")},
                                        {QStringLiteral("LXR_GK"), QStringLiteral("1")},
                                        {QStringLiteral("LXR_CZZ"), QStringLiteral("老王")}});
    }
    int contact = 0;
};

// The field4 box shows LXR_CZZ (老王), not the field4 column. The birthday appears without its time
// part. The fax column was never set and shows empty.
TEST_F(ContactEditor, LoadShowsEveryBox)
{
    ui::Form* editor = openEditor(contact);
    const QMap<QString, QString> shown{
        {QStringLiteral("LXR"), QStringLiteral("张三")},         {QStringLiteral("dute"), QStringLiteral("经理")},
        {QStringLiteral("tel"), QStringLiteral("021-1")},        {QStringLiteral("hometel"), QStringLiteral("021-3")},
        {QStringLiteral("ah"), QStringLiteral("钓鱼")},          {QStringLiteral("fax"), QString()},
        {QStringLiteral("birthday"), QStringLiteral("1975-12-31")}, {QStringLiteral("field3"), QStringLiteral("f3")},
        {QStringLiteral("field4"), QStringLiteral("老王")},      {QStringLiteral("descript"), QStringLiteral("备注")},
        {QStringLiteral("CustName"), QStringLiteral("华东贸易")}, {QStringLiteral("KH_ID"), QString::number(customer)}};
    for (auto it = shown.begin(); it != shown.end(); ++it)
        EXPECT_EQ(text(editor, it.key()), it.value()) << it.key().toStdString();
    EXPECT_TRUE(ticked(editor, QStringLiteral("Tixin")));
    EXPECT_TRUE(ticked(editor, QStringLiteral("GK")));
    ui::Windows::unload(editor);

    // Both alert '0' and a null LXR_GK must show unticked.
    exec(QStringLiteral("update KH_LXR set alert='0', LXR_GK=null"));
    editor = openEditor(contact);
    EXPECT_FALSE(ticked(editor, QStringLiteral("Tixin")));
    EXPECT_FALSE(ticked(editor, QStringLiteral("GK")));
}

// Two customers share one name and the contact belongs to the later one. CurrentRecordId after the
// save proves the handover goes by the saved id, not by the name. An empty contact name is
// accepted by the editor.
TEST_F(ContactEditor, SaveWritesTheBoxesButNeitherOwnerNorAddress)
{
    // Two customers of one name: the save hands over the one it saved for.
    exec(QStringLiteral("update company set company_name='同名'"));
    const int later = addCustomer({{QStringLiteral("company_name"), QStringLiteral("同名")}});
    exec(QStringLiteral("update KH_LXR set companyid=%1").arg(later));
    ui::Form* editor = openEditor(contact);
    type(editor, QStringLiteral("LXR"), QString());
    type(editor, QStringLiteral("tel"), QStringLiteral("021-9"));
    type(editor, QStringLiteral("field4"), QStringLiteral("改过"));
    type(editor, QStringLiteral("birthday"), QStringLiteral("1976-3-4"));
    tick(editor, QStringLiteral("Tixin"), false);
    tick(editor, QStringLiteral("GK"), false);
    click(editor, QStringLiteral("command1"));

    expectOnly(kChanged);
    EXPECT_FALSE(isOpen(QStringLiteral("frmContectDet")));
    EXPECT_EQ(Mymode::CurrentRecordId, later);
    // field4, LXR_CZZ, address and ah keep their old values, so the save does not write the field4
    // box or the address. companyid stays the later customer.
    const QMap<QString, QString> stored{
        {QStringLiteral("Connect_name"), QString()},          {QStringLiteral("tel"), QStringLiteral("021-9")},
        {QStringLiteral("alert"), QStringLiteral("0")},       {QStringLiteral("LXR_GK"), QStringLiteral("0")},
        {QStringLiteral("field4"), QStringLiteral("旧值")},   {QStringLiteral("LXR_CZZ"), QStringLiteral("老王")},
        {QStringLiteral("address"), QStringLiteral("上海市")}, {QStringLiteral("companyid"), QString::number(later)},
        {QStringLiteral("ah"), QStringLiteral("钓鱼")}};
    for (auto it = stored.begin(); it != stored.end(); ++it)
        EXPECT_EQ(column(QStringLiteral("KH_LXR"), contact, it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(birthdayOf(contact), QStringLiteral("1976-3-4")) << "stored without the reminder";

    // With the reminder ticked the birthday must be a date, and is then stored.
    editor = openEditor(contact);
    // Same editor after a stored save: with the reminder ticked, a text that is no date is
    // refused. alert staying 0 shows nothing was written. Once corrected, the very next save
    // passes.
    type(editor, QStringLiteral("birthday"), QStringLiteral("垃圾"));
    tick(editor, QStringLiteral("Tixin"), true);
    click(editor, QStringLiteral("command1"));
    expectOnly(kBadBirthday);
    EXPECT_EQ(column(QStringLiteral("KH_LXR"), contact, QStringLiteral("alert")), QStringLiteral("0"));
    type(editor, QStringLiteral("birthday"), QStringLiteral("1976-1-2"));
    click(editor, QStringLiteral("command1"));
    expectOnly(kChanged);
    EXPECT_EQ(birthdayOf(contact), QStringLiteral("1976-1-2"));
    EXPECT_EQ(column(QStringLiteral("KH_LXR"), contact, QStringLiteral("alert")), QStringLiteral("1"));
}

TEST_F(ContactEditor, RefusedRightWritesNothing)
{
    // The rights text with e_conn switched off. The refusal comes with the error icon and its own
    // title, and the row keeps its old phone number.
    loginAs(QStringLiteral("clerk"), allRights().replace(QStringLiteral("e_conn=1;"), QStringLiteral("e_conn=0;")));
    ui::Form* editor = openEditor(contact);
    type(editor, QStringLiteral("tel"), QStringLiteral("000"));
    click(editor, QStringLiteral("command1"));
    expectOnly(QStringLiteral("您无权修改联系人资料"), ui::Icon::Error, QStringLiteral("修改资料"));
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("frmContectDet")), editor);
    EXPECT_EQ(column(QStringLiteral("KH_LXR"), contact, QStringLiteral("tel")), QStringLiteral("021-1"));
}

// A second contact of the same customer, used to catch a save that follows CurrentRecordId.
TEST_F(ContactEditor, SavesTheContactItShowsWhateverCurrentRecordHolds)
{
    const int other = addContact(customer, {{QStringLiteral("Connect_name"), QStringLiteral("赵六")}});
    ui::Form* editor = openEditor(contact);
    // Another opener (or the card's tab change) moves CurrentRecordId meanwhile.
    EXPECT_EQ(openEditor(other), editor) << "an open editor only comes to the front";
    EXPECT_EQ(text(editor, QStringLiteral("LXR")), QStringLiteral("张三"));
    type(editor, QStringLiteral("tel"), QStringLiteral("021-7"));
    click(editor, QStringLiteral("command1"));
    expectOnly(kChanged);
    EXPECT_EQ(column(QStringLiteral("KH_LXR"), contact, QStringLiteral("tel")), QStringLiteral("021-7"));
    EXPECT_EQ(column(QStringLiteral("KH_LXR"), other, QStringLiteral("tel")), QString());
    EXPECT_EQ(column(QStringLiteral("KH_LXR"), other, QStringLiteral("Connect_name")), QStringLiteral("赵六"));
}

// A colleague's change of another box stays beside the editor's; a change of
// the box the editor changed is refused.
TEST_F(ContactEditor, ContactChangedOrDeletedElsewhereIsNotOverwritten)
{
    ui::Form* editor = openEditor(contact);
    // The phone number is changed behind the editor. Because the editor changes only mobil, both
    // values end up stored side by side.
    exec(QStringLiteral("update KH_LXR set tel='elsewhere' where id = %1").arg(contact));
    type(editor, QStringLiteral("mobil"), QStringLiteral("139"));
    click(editor, QStringLiteral("command1"));
    expectOnly(kChanged);
    EXPECT_EQ(column(QStringLiteral("KH_LXR"), contact, QStringLiteral("tel")), QStringLiteral("elsewhere"));
    EXPECT_EQ(column(QStringLiteral("KH_LXR"), contact, QStringLiteral("mobil")), QStringLiteral("139"));

    editor = openEditor(contact);
    // This time mobil is changed behind the editor while it changes mobil too, so its save is
    // refused as stale. The colleague's 138 stays and the editor stays open.
    exec(QStringLiteral("update KH_LXR set mobil='138' where id = %1").arg(contact));
    type(editor, QStringLiteral("mobil"), QStringLiteral("137"));
    click(editor, QStringLiteral("command1"));
    expectOnly(kStale);
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("frmContectDet")), editor);
    EXPECT_EQ(column(QStringLiteral("KH_LXR"), contact, QStringLiteral("tel")), QStringLiteral("elsewhere"));
    EXPECT_EQ(column(QStringLiteral("KH_LXR"), contact, QStringLiteral("mobil")), QStringLiteral("138"));
    ui::Windows::unload(editor);

    editor = openEditor(contact);
    // The row is deleted under the editor. The save is refused as stale, and a count of 0 shows
    // the save did not insert the row again.
    exec(QStringLiteral("delete from KH_LXR where id = %1").arg(contact));
    click(editor, QStringLiteral("command1"));
    expectOnly(kStale);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KH_LXR")), 0);
}

// A file another workstation holds is no change made elsewhere: the editor
// says it was busy, keeps its boxes, and the same save then passes.
TEST_F(ContactEditor, ASaveRefusedWhileAnotherWorkstationWritesSaysSoAndCanBeRepeated)
{
    ui::Form* editor = openEditor(contact);
    type(editor, QStringLiteral("mobil"), QStringLiteral("139"));
    {
        // The other workstation holds the file only for the first click. Once it leaves its scope,
        // the same editor, with mobil still typed, saves unchanged.
        OtherWorkstationWriting other;
        click(editor, QStringLiteral("command1"));
    }
    expectOnly(QStringLiteral("联系人资料未能保存：另一台电脑正在使用数据文件，这次没有改变任何数据，输入的内容仍然保留，请再试一次"));
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("frmContectDet")), editor);
    EXPECT_EQ(text(editor, QStringLiteral("mobil")), QStringLiteral("139"));
    EXPECT_EQ(column(QStringLiteral("KH_LXR"), contact, QStringLiteral("mobil")), QString());

    click(editor, QStringLiteral("command1"));
    expectOnly(kChanged);
    EXPECT_EQ(column(QStringLiteral("KH_LXR"), contact, QStringLiteral("mobil")), QStringLiteral("139"));
}

TEST_F(ContactEditor, ContactWithoutCustomerKeepsItsCustomer)
{
    // With every customer gone, the editor shows no customer. A typed name matching none is
    // refused, and companyid keeps its old value.
    exec(QStringLiteral("delete from company"));
    ui::Form* editor = openEditor(contact);
    EXPECT_EQ(text(editor, QStringLiteral("CustName")), QString());
    EXPECT_EQ(text(editor, QStringLiteral("KH_ID")), QString());
    type(editor, QStringLiteral("CustName"), QStringLiteral("随便"));
    click(editor, QStringLiteral("command1"));
    expectOnly(kNoCompany);
    EXPECT_EQ(column(QStringLiteral("KH_LXR"), contact, QStringLiteral("companyid")), QString::number(customer));
}

// The pick goes into the window whose button opened the picker; the other
// contact window keeps its customer.
TEST_F(Contacts, PickedCustomerReplacesNameAndIdInTheWindowThatAsked)
{
    const int other = addCustomer({{QStringLiteral("company_name"), QStringLiteral("北方商行")}});
    const int contact = addContact(customer, {{QStringLiteral("Connect_name"), QStringLiteral("张三")}});
    ui::Form* added = openNew();
    const QString addedFor = text(added, QStringLiteral("KH_ID"));
    ui::Form* editor = openEditor(contact);
    // command3 opens the customer picker from the editor. The pick must land there, not in the
    // new-contact window opened before it.
    click(editor, QStringLiteral("command3"));
    ui::Form* picker = ui::Windows::loaded(QStringLiteral("frmSelectKH"));
    ASSERT_NE(picker, nullptr);
    auto* list = picker->control<ui::DataGrid>(QStringLiteral("DataGrid1"));
    int row = 0;
    while (row < list->rowCount() && list->cellText(row, 0).toInt() != other) ++row;
    ASSERT_LT(row, list->rowCount());
    list->clickRow(row);
    click(picker, QStringLiteral("command1"));
    EXPECT_EQ(text(editor, QStringLiteral("CustName")), QStringLiteral("北方商行"));
    EXPECT_EQ(text(editor, QStringLiteral("KH_ID")), QString::number(other));
    // The new-contact window keeps the customer it had, showing the pick went only to the window
    // that asked for it.
    EXPECT_EQ(text(added, QStringLiteral("KH_ID")), addedFor);
    click(editor, QStringLiteral("command1"));
    expectOnly(kChanged);
    EXPECT_EQ(column(QStringLiteral("KH_LXR"), contact, QStringLiteral("companyid")), QString::number(other));
    EXPECT_EQ(Mymode::CurrentRecordId, other);
}

} // namespace

namespace {

// The birthday as the clerk types it, with 提醒 ticked or not: a date is
// stored either way and 提醒 decides only the reminder; a cleared box stores
// no birthday unless the reminder needs one; a text that is no date is
// refused and nothing is written.
TEST_F(ContactEditor, BirthdayIsStoredWhateverTheReminder)
{
    // editor chooses the editor or the new-contact window. A null `stored` marks a refused save
    // that must add no row. An empty `stored` marks a save that keeps no birthday.
    const struct {
        bool editor;
        const char* typed;
        bool reminder;
        const char* message;
        const char* stored;   // the birthday afterwards, "" for none
        const char* alert;
    } cases[] = {
        {false, "1980-5-6", false, "联系人已成功加入", "1980-5-6", "0"},
        {false, "1980-5-6", true, "联系人已成功加入", "1980-5-6", "1"},
        {false, "", false, "联系人已成功加入", "", "0"},
        {false, "1980-2-30", false, "生日不是一个合法的日期", nullptr, nullptr},
        {false, "", true, "生日不是一个合法的日期", nullptr, nullptr},
        {true, "1976-1-2", false, "联系人已成功修改", "1976-1-2", "0"},
        {true, "1976-1-2", true, "联系人已成功修改", "1976-1-2", "1"},
        {true, "", false, "联系人已成功修改", "", "0"},
        {true, "垃圾", false, "生日不是一个合法的日期", "1975-12-31", "1"},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.editor ? "editor " : "new ") + c.typed + (c.reminder ? " 提醒" : "");
        // The shared contact is reset before each case, because editor cases change its birthday
        // and alert. The last case relies on 1975-12-31 and alert 1 still being there after its
        // refusal.
        exec(QStringLiteral("update KH_LXR set birthday=#1975-12-31#, alert='1' where id=%1").arg(contact));
        // The highest id before the save: an unchanged value after a refused new-contact save
        // means no row was added.
        const int before = lastContact();
        ui::Form* window = c.editor ? openEditor(contact) : openNew();
        // The window is shown and activated so the clerk's presses go through real input, unlike
        // the setValue used by `tick`.
        window->show();
        clerk::activate(window);
        if (!c.editor) typeInto(window->control<ui::TextBox>(QStringLiteral("LXR")), QStringLiteral("王五"));
        typeInto(window->control<ui::TextBox>(QStringLiteral("birthday")), QString::fromUtf8(c.typed));
        auto* reminder = window->control<ui::CheckBox>(QStringLiteral("Tixin"));
        // A press toggles the box, so it is pressed only when its state differs from what the case
        // wants.
        if (ticked(window, QStringLiteral("Tixin")) != c.reminder) clerk::press(reminder);
        ASSERT_EQ(ticked(window, QStringLiteral("Tixin")), c.reminder) << what;
        clerk::press(window->control<ui::PictureButton>(QStringLiteral("command1")));
        expectOnly(QString::fromUtf8(c.message));
        const int saved = c.editor ? contact : lastContact();
        // A refused new-contact case ends here. The refused editor case has a `stored` value and
        // goes on to prove the old birthday and alert are untouched.
        if (!c.stored) {
            EXPECT_EQ(lastContact(), before) << what;
            ui::Windows::unload(window);
            continue;
        }
        // An empty expectation is checked on the raw column, since birthdayOf joins the parts of a
        // missing date.
        if (*c.stored) EXPECT_EQ(birthdayOf(saved), QString::fromUtf8(c.stored)) << what;
        else EXPECT_EQ(column(QStringLiteral("KH_LXR"), saved, QStringLiteral("birthday")), QString()) << what;
        EXPECT_EQ(column(QStringLiteral("KH_LXR"), saved, QStringLiteral("alert")), QString::fromLatin1(c.alert)) << what;
        // A stored new contact closes its window, while a refused editor stays open. Whichever is
        // still loaded is unloaded before the editor is opened again.
        if (ui::Form* still = ui::Windows::loaded(c.editor ? QStringLiteral("frmContectDet") : QStringLiteral("frmAddContect")))
            ui::Windows::unload(still);
        // The editor opened again shows what is stored.
        window = openEditor(saved);
        EXPECT_EQ(text(window, QStringLiteral("birthday")), QString::fromUtf8(c.stored)) << what;
        EXPECT_EQ(ticked(window, QStringLiteral("Tixin")), c.alert == std::string("1")) << what;
        ui::Windows::unload(window);
    }
}

} // namespace
