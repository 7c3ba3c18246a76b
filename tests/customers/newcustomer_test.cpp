// The new-customer window: the customer and its main contact are stored
// together, duplicates are confirmed, and nothing is claimed that was not stored.
#include "tests/customers/customerfixture.h"
#include "tests/support/busyfile.h"

#include "app/programwindows.h"
#include "common/callerhandover.h"
#include "common/callmonitor.h"
#include "common/mymode.h"
#include "platform/db/locale.h"
#include "platform/ui/windows.h"

namespace {

class NewCustomer : public CustomerTest {
protected:
    ui::Form* openNew()
    {
        return ui::Windows::open(QStringLiteral("frmCustAdd"));
    }
    // The name and main contact every save needs, and nothing else.
    ui::Form* openFilled(const QString& name, const QString& contact = QStringLiteral("王五"))
    {
        // Defaulting the contact lets most tests pass only a name, while a blank name or contact
        // passed here is how the refusal tests reach the checks that run before anything is
        // stored.
        ui::Form* window = openNew();
        type(window, QStringLiteral("companyname"), name);
        type(window, QStringLiteral("LXR"), contact);
        return window;
    }
};

// Every typed box must reach its column unchanged, the name with its surrounding spaces, and the
// main contact row must copy the shared boxes and point back to the new customer through
// companyid.
TEST_F(NewCustomer, StoresTheCustomerAndItsMainContact)
{
    // Two client types make pick(1) choose the second entry, which is the value expected later in
    // company_client_type; industry gets one value but is never picked.
    setReferenceValues(QStringLiteral("client_type"), {QStringLiteral("批发"), QStringLiteral("零售")});
    setReferenceValues(QStringLiteral("industry"), {QStringLiteral("制造")});
    ui::Form* window = openNew();
    auto* group = window->control<ui::ComboBox>(QStringLiteral("Custtype"));
    ASSERT_EQ(group->listCount(), 2);
    EXPECT_EQ(group->text(), QString()) << "nothing is picked when the window opens";
    EXPECT_EQ(window->control<ui::Label>(QStringLiteral("lbl_fax"))->caption(), QStringLiteral("传   真"));

    // Keys are control names, not column names: "dute" feeds both company_dute and Connect_dute,
    // "XYD" feeds company_ZJH, and "postcode" takes a value that is not a number, so no box is
    // checked for format here.
    const QMap<QString, QString> typed{
        {QStringLiteral("companyname"), QStringLiteral(" 华东贸易 ")}, {QStringLiteral("company_address"), QStringLiteral("上海市")},
        {QStringLiteral("LXR"), QStringLiteral("王五")},               {QStringLiteral("dute"), QStringLiteral("KH001")},
        {QStringLiteral("tel"), QStringLiteral("02155556666")},       {QStringLiteral("fax"), QStringLiteral("02155557777")},
        {QStringLiteral("mobil"), QStringLiteral("13900000001")},     {QStringLiteral("email"), QStringLiteral("wang@example.cn")},
        {QStringLiteral("http"), QStringLiteral("example.cn")},       {QStringLiteral("postcode"), QStringLiteral("VIP9")},
        {QStringLiteral("area"), QStringLiteral("12")},               {QStringLiteral("XYD"), QStringLiteral("310101")},
        {QStringLiteral("khyh"), QStringLiteral("工商银行")},         {QStringLiteral("yhzh"), QStringLiteral("6222")},
        {QStringLiteral("descript"), QStringLiteral("老客户\n第二行")}};
    // QMap walks its keys in sorted order, so the boxes are filled alphabetically rather than in
    // tab order; the expected values do not depend on that order.
    for (auto it = typed.begin(); it != typed.end(); ++it) type(window, it.key(), it.value());
    // Only the client type is picked, so company_industry is expected to be empty even though the
    // industry list was seeded.
    group->pick(1);
    // Ticking GK to 1 is what makes both KH_GK on the customer and LXR_GK on its contact read "1".
    window->control<ui::CheckBox>(QStringLiteral("GK"))->setValue(1);
    click(window, QStringLiteral("command1"));

    // Any message at all means the save did not pass silently; the stream prints the last one so a
    // failure shows why.
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText().toStdString();
    EXPECT_FALSE(isOpen(QStringLiteral("frmCustAdd")));
    // This test stores a single customer, so max(id) is that customer's id.
    const int id = scalar(QStringLiteral("select max(id) from company")).toInt();
    // The four balance boxes were left untouched and are expected as "0"; KH_CZZ here and LXR_CZZ
    // on the contact hold the same value.
    const QMap<QString, QString> stored{
        {QStringLiteral("company_name"), QStringLiteral(" 华东贸易 ")}, {QStringLiteral("company_connect"), QStringLiteral("王五")},
        {QStringLiteral("company_dute"), QStringLiteral("KH001")},     {QStringLiteral("company_mail"), QStringLiteral("wang@example.cn")},
        {QStringLiteral("company_postcode"), QStringLiteral("VIP9")},  {QStringLiteral("company_ZJH"), QStringLiteral("310101")},
        {QStringLiteral("company_description"), QStringLiteral("老客户\n第二行")},
        {QStringLiteral("company_client_type"), QStringLiteral("零售")}, {QStringLiteral("company_industry"), QString()},
        {QStringLiteral("company_YJ"), QStringLiteral("0")},           {QStringLiteral("company_QK"), QStringLiteral("0")},
        {QStringLiteral("company_zje"), QStringLiteral("0")},          {QStringLiteral("company_Zsl"), QStringLiteral("0")},
        {QStringLiteral("KH_GK"), QStringLiteral("1")},                {QStringLiteral("KH_CZZ"), QStringLiteral("system")}};
    for (auto it = stored.begin(); it != stored.end(); ++it)
        EXPECT_EQ(column(QStringLiteral("company"), id, it.key()), it.value()) << it.key().toStdString();
    // Only the short form of today's date is compared, so the time of day plays no part.
    EXPECT_EQ(column(QStringLiteral("company"), id, QStringLiteral("company_createtime")),
              db::locale::shortDate(db::locale::now().date()));

    // ASSERT rather than EXPECT, so that without exactly one contact the test stops before reading
    // an id from an empty table.
    ASSERT_EQ(count(QStringLiteral("select count(*) from KH_LXR")), 1);
    const int contact = scalar(QStringLiteral("select id from KH_LXR")).toInt();
    // Phone, fax, mobile and address come from boxes that do not appear on the customer row;
    // hometel is fed by no box typed here and must stay empty.
    const QMap<QString, QString> mainContact{
        {QStringLiteral("companyid"), QString::number(id)},   {QStringLiteral("Connect_name"), QStringLiteral("王五")},
        {QStringLiteral("Connect_dute"), QStringLiteral("KH001")}, {QStringLiteral("tel"), QStringLiteral("02155556666")},
        {QStringLiteral("fax"), QStringLiteral("02155557777")}, {QStringLiteral("mobil"), QStringLiteral("13900000001")},
        {QStringLiteral("email"), QStringLiteral("wang@example.cn")}, {QStringLiteral("postcode"), QStringLiteral("VIP9")},
        {QStringLiteral("address"), QStringLiteral("上海市")},  {QStringLiteral("LXR_GK"), QStringLiteral("1")},
        {QStringLiteral("LXR_CZZ"), QStringLiteral("system")}, {QStringLiteral("hometel"), QString()}};
    for (auto it = mainContact.begin(); it != mainContact.end(); ++it)
        EXPECT_EQ(column(QStringLiteral("KH_LXR"), contact, it.key()), it.value()) << it.key().toStdString();
}

// With both fields empty, the name message is the one expected, which fixes the order of the
// checks: name first, then contact.
TEST_F(NewCustomer, BlankNameOrContactIsRefusedAndKept)
{
    const struct {
        QString name, contact, message;
    } cases[] = {
        {QStringLiteral("   "), QStringLiteral("王五"), QStringLiteral("客户名称不能为空")},
        {QStringLiteral("华东贸易"), QStringLiteral("  "), QStringLiteral("联系人不能为空")},
        {QString(), QString(), QStringLiteral("客户名称不能为空")},
    };
    for (const auto& c : cases) {
        // The message log spans loop passes; clearing it makes the size of 1 count only this case.
        messages.clear();
        ui::Form* window = openFilled(c.name, c.contact);
        // A box unrelated to the refusal is typed so the test can show that everything typed
        // survives it.
        type(window, QStringLiteral("tel"), QStringLiteral("021"));
        click(window, QStringLiteral("command1"));
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.lastText(), c.message);
        EXPECT_EQ(ui::Windows::loaded(QStringLiteral("frmCustAdd")), window);
        EXPECT_EQ(text(window, QStringLiteral("tel")), QStringLiteral("021"));
        EXPECT_EQ(count(QStringLiteral("select count(*) from company")), 0);
        EXPECT_EQ(count(QStringLiteral("select count(*) from KH_LXR")), 0);
        // Unloading ensures the next pass opens a fresh window instead of reusing this one with
        // its leftover text.
        ui::Windows::unload(window);
    }
}

// The balances are checked through command2, so the save-and-new button refuses in the same way;
// "1 000", with a space inside, counts as no number, while padding at the ends is accepted in the
// next test.
TEST_F(NewCustomer, BalanceThatIsNoNumberIsRefusedAndKept)
{
    const struct {
        const char* box;
        const char* typed;
        const char* message;
    } cases[] = {
        {"KH_YJ", "x1", "预收押金必须是数字"},
        {"KH_QK", "abc", "欠款金额必须是数字"},
        {"KH_ZJE", "1 000", "总购金额必须是数字"},
        {"KH_ZSL", "2件", "总购数量必须是数字"},
    };
    for (const auto& c : cases) {
        messages.clear();
        // The box names are ASCII, so fromLatin1 suffices; typed text and messages hold other
        // characters and are decoded with fromUtf8.
        const QString box = QString::fromLatin1(c.box);
        ui::Form* window = openFilled(QStringLiteral("华东贸易"));
        type(window, box, QString::fromUtf8(c.typed));
        click(window, QStringLiteral("command2"));
        ASSERT_EQ(messages.shown().size(), 1u) << c.box;
        EXPECT_EQ(messages.lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(ui::Windows::loaded(QStringLiteral("frmCustAdd")), window);
        EXPECT_EQ(text(window, box), QString::fromUtf8(c.typed));
        EXPECT_EQ(text(window, QStringLiteral("LXR")), QStringLiteral("王五"));
        EXPECT_EQ(count(QStringLiteral("select count(*) from company")), 0);
        EXPECT_EQ(count(QStringLiteral("select count(*) from KH_LXR")), 0);
        ui::Windows::unload(window);
    }
}

// Three cases in one save: a decimal kept as typed, an empty box stored as 0, and " 4 " stored as
// 4 once its spaces are trimmed; KH_ZJE is never typed and still stores 0.
TEST_F(NewCustomer, BalancesAreStoredAsNumbers)
{
    ui::Form* window = openFilled(QStringLiteral("华东贸易"));
    type(window, QStringLiteral("KH_YJ"), QStringLiteral("200.5"));
    type(window, QStringLiteral("KH_QK"), QString());
    type(window, QStringLiteral("KH_ZSL"), QStringLiteral(" 4 "));
    click(window, QStringLiteral("command1"));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText().toStdString();
    const int id = scalar(QStringLiteral("select max(id) from company")).toInt();
    EXPECT_EQ(column(QStringLiteral("company"), id, QStringLiteral("company_YJ")), QStringLiteral("200.5"));
    EXPECT_EQ(column(QStringLiteral("company"), id, QStringLiteral("company_QK")), QStringLiteral("0"));
    EXPECT_EQ(column(QStringLiteral("company"), id, QStringLiteral("company_zje")), QStringLiteral("0"));
    EXPECT_EQ(column(QStringLiteral("company"), id, QStringLiteral("company_Zsl")), QStringLiteral("4"));
}

// 1e30 is a valid number, so this refusal comes from its size, not its form; 1e30 is far above the
// ceiling the message gives, and neither table receives a row.
TEST_F(NewCustomer, AmountTooLargeForItsColumnStoresNothing)
{
    ui::Form* window = openFilled(QStringLiteral("华东贸易"));
    type(window, QStringLiteral("KH_YJ"), QStringLiteral("1e30"));
    click(window, QStringLiteral("command1"));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.lastText(), QStringLiteral("预收押金太大，最多922337203685477.5807"));
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("frmCustAdd")), window);
    EXPECT_EQ(count(QStringLiteral("select count(*) from company")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KH_LXR")), 0);
}

// The first click is answered Cancel and must store nothing while keeping the input; the second,
// answered Ok, stores a second customer of the same name and links the new contact to it.
TEST_F(NewCustomer, DuplicateNameIsStoredOnlyAfterOk)
{
    const int first = addCustomer({{QStringLiteral("company_name"), QStringLiteral("华东贸易")}});
    ui::Form* window = openFilled(QStringLiteral("华东贸易"));
    // The answer is queued before the click because the question is raised within the click.
    messages.answerNext(ui::Answer::Cancel);
    click(window, QStringLiteral("command1"));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("该客户已存在，您要重复输入吗？"));
    EXPECT_EQ(messages.shown()[0].buttons, ui::Buttons::OkCancel);
    EXPECT_EQ(messages.shown()[0].title, QStringLiteral("输入确认"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from company")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KH_LXR")), 0);
    EXPECT_EQ(text(window, QStringLiteral("LXR")), QStringLiteral("王五"));

    messages.answerNext(ui::Answer::Ok);
    click(window, QStringLiteral("command1"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from company")), 2);
    const int second = scalar(QStringLiteral("select max(id) from company")).toInt();
    EXPECT_NE(second, first);
    // Cancel stored no contact, so KH_LXR has one row, and its companyid must be the new customer
    // rather than the first.
    EXPECT_EQ(scalar(QStringLiteral("select companyid from KH_LXR")), QString::number(second));
    // The public box was left unticked: customer and main contact are private.
    EXPECT_EQ(column(QStringLiteral("company"), second, QStringLiteral("KH_GK")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("select LXR_GK from KH_LXR")), QStringLiteral("0"));
}

// A quote in the name must survive both the insert and the duplicate lookup; were the lookup to
// miss it, the second save would store without asking and the count would reach 2.
TEST_F(NewCustomer, NameWithAQuoteIsStoredAndRecognisedAsDuplicate)
{
    const QString name = QStringLiteral("O'Neil 商行");
    // The window is not kept, because a stored save closes it.
    click(openFilled(name), QStringLiteral("command1"));
    EXPECT_EQ(scalar(QStringLiteral("select company_name from company")), name);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KH_LXR")), 1);

    messages.answerNext(ui::Answer::Cancel);
    click(openFilled(name), QStringLiteral("command1"));
    EXPECT_EQ(messages.lastText(), QStringLiteral("该客户已存在，您要重复输入吗？"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from company")), 1);
}

// The trigger aborts every insert into company, so the customer write fails before any contact
// could be written.
TEST_F(NewCustomer, FailedCustomerInsertStoresNoContactAndKeepsTheWindow)
{
    exec(QStringLiteral("create trigger refuse_customers before insert on company begin select raise(abort, 'disk full'); end"));
    ui::Form* window = openFilled(QStringLiteral("华东贸易"));
    click(window, QStringLiteral("command1"));
    ASSERT_EQ(messages.shown().size(), 1u);
    // Only the start of the message is fixed; the rest is not checked.
    EXPECT_TRUE(messages.lastText().startsWith(QStringLiteral("客户资料未能保存"))) << messages.lastText().toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from KH_LXR")), 0);
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("frmCustAdd")), window);
    EXPECT_EQ(text(window, QStringLiteral("companyname")), QStringLiteral("华东贸易"));
}

// Another workstation holding the file: the save says so and that it may be
// repeated, nothing is stored, the input stays; the same save then passes.
TEST_F(NewCustomer, ASaveRefusedWhileAnotherWorkstationWritesSaysSoAndCanBeRepeated)
{
    // OtherWorkstationWriting holds the data file only inside the inner braces, so the first click
    // meets the hold and the retry after the brace does not.
    ui::Form* window = openFilled(QStringLiteral("华东贸易"));
    {
        OtherWorkstationWriting other;
        click(window, QStringLiteral("command1"));
    }
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.lastText(), QStringLiteral("客户资料未能保存：另一台电脑正在使用数据文件，这次没有改变任何数据，"
                                                  "输入的内容仍然保留，请再试一次"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from company")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KH_LXR")), 0);
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("frmCustAdd")), window);
    EXPECT_EQ(text(window, QStringLiteral("companyname")), QStringLiteral("华东贸易"));
    EXPECT_EQ(text(window, QStringLiteral("LXR")), QStringLiteral("王五"));

    // Nothing is retyped: the same window and input must now store, showing the refusal left the
    // window in a state that can be saved.
    click(window, QStringLiteral("command1"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from company where company_name='华东贸易'")), 1);
    // The subquery needs exactly one company row, which the count above has just confirmed.
    EXPECT_EQ(count(QStringLiteral("select count(*) from KH_LXR where companyid = (select id from company)")), 1);
}

// A customer is never left without its main contact: when the contact cannot
// be stored, neither is the customer, and what was typed stays.
TEST_F(NewCustomer, FailedMainContactStoresNeitherAndKeepsTheWindow)
{
    // Only the contact insert is aborted; a customer count of 0 afterwards shows that the customer
    // written before it was undone as well.
    exec(QStringLiteral("create trigger refuse_contacts before insert on KH_LXR begin select raise(abort, 'disk full'); end"));
    ui::Form* window = openFilled(QStringLiteral("华东贸易"));
    click(window, QStringLiteral("command1"));
    ASSERT_EQ(messages.shown().size(), 1u);
    // Unlike the customer failure, the full text is fixed: the abort from the trigger is reported
    // as a change the table's rules refused.
    EXPECT_EQ(messages.lastText(), QStringLiteral("客户资料未能保存：数据库拒绝了这项更改：它不符合数据表的规则"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from company")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KH_LXR")), 0);
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("frmCustAdd")), window);
    EXPECT_EQ(text(window, QStringLiteral("companyname")), QStringLiteral("华东贸易"));

    // Once the contact can be stored, the same input stores both.
    exec(QStringLiteral("drop trigger refuse_contacts"));
    // With the trigger gone, the unchanged input is saved again and must produce both rows linked
    // together.
    click(window, QStringLiteral("command1"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from company")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KH_LXR where companyid = (select id from company)")), 1);
}

// command2 saves and opens a new window: a refused save leaves the same window in place, while a
// stored one opens a fresh, visible, empty window whose KH_QK shows 0.
TEST_F(NewCustomer, SaveAndNewReopensOnlyAfterAStoredSave)
{
    // A name of spaces only forces the refusal path.
    ui::Form* refused = openFilled(QStringLiteral("  "), QStringLiteral("王五"));
    click(refused, QStringLiteral("command2"));
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("frmCustAdd")), refused);
    EXPECT_EQ(text(refused, QStringLiteral("LXR")), QStringLiteral("王五")) << "what was typed stays";

    type(refused, QStringLiteral("companyname"), QStringLiteral("华东贸易"));
    click(refused, QStringLiteral("command2"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from company")), 1);
    // loaded must now return the new window, not the one that was refused and then saved.
    ui::Form* fresh = ui::Windows::loaded(QStringLiteral("frmCustAdd"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, refused);
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_EQ(text(fresh, QStringLiteral("companyname")), QString());
    EXPECT_EQ(text(fresh, QStringLiteral("KH_QK")), QStringLiteral("0"));
    // Untouched, it takes the number a caller's pop-up hands over, without a word.
    messages.clear();
    // The handover passes a number and a city; the untouched fresh window takes the number into
    // tel, returns true and raises no message.
    EXPECT_TRUE(callerhandover::open(QStringLiteral("frmCustAdd"), {QStringLiteral("075581234567"), QStringLiteral("深圳")}));
    EXPECT_EQ(text(fresh, QStringLiteral("tel")), QStringLiteral("075581234567"));
    EXPECT_TRUE(messages.shown().empty());
}

// Form registered as "GtMain" that also implements CallMonitor; PhoneID reports a number padded
// with spaces, so the test also shows the new window trims it.
class StandInCallMonitor : public ui::Form, public CallMonitor {
public:
    StandInCallMonitor() : ui::Form(QStringLiteral("GtMain")) {}
    QString PhoneID() const override { return QStringLiteral(" 13812345678 "); }
};

TEST_F(NewCustomer, StartsWithTheLastCallersNumber)
{
    // Redefining GtMain changes the window registry for the whole run; get then creates it, so the
    // new window finds a call monitor with a last caller.
    ui::Windows::define(QStringLiteral("GtMain"), [] { return std::make_unique<StandInCallMonitor>(); });
    ui::Windows::get(QStringLiteral("GtMain"));
    ui::Form* window = openNew();
    // The trimmed number fills the name, tel and contact boxes alike, while fax is left empty.
    for (const char* box : {"companyname", "tel", "LXR"})
        EXPECT_EQ(text(window, QString::fromLatin1(box)), QStringLiteral("13812345678")) << box;
    EXPECT_EQ(text(window, QStringLiteral("fax")), QString());
    // Unloading and defining the program windows again undoes the redefinition, so later tests get
    // the usual GtMain.
    ui::Windows::unloadAll();
    defineProgramWindows();   // the program's own call monitor for the tests that follow
}

TEST_F(NewCustomer, MainWindowShowsTheCustomerListAfterTheSave)
{
    // Skips when the build defines no main window; otherwise the save must refresh its customer
    // grid.
    if (!ui::Windows::isDefined(QStringLiteral("frmMain"))) GTEST_SKIP() << "no main window in this build";
    // The existing customer carries the same KH_CZZ as a new save writes, so both rows are
    // expected in the grid.
    addCustomer({{QStringLiteral("company_name"), QStringLiteral("老客户")}, {QStringLiteral("KH_CZZ"), QStringLiteral("system")}});
    ui::Form* mainWindow = ui::Windows::open(QStringLiteral("frmMain"));
    ASSERT_NE(mainWindow, nullptr);
    // The list query is copied before the save so the test can show that refreshing the grid
    // leaves Mymode::CustListSql unchanged.
    const QString listBefore = Mymode::CustListSql;
    click(openFilled(QStringLiteral("新客户")), QStringLiteral("command1"));
    auto* grid = mainWindow->control<ui::DataGrid>(QStringLiteral("DataGrid1"));
    ASSERT_EQ(grid->rowCount(), 2);
    // The new customer's name must appear in the first row, column 1, ahead of the older customer.
    EXPECT_EQ(grid->cellText(0, 1), QStringLiteral("新客户"));
    EXPECT_EQ(Mymode::CustListSql, listBefore);
}

} // namespace
