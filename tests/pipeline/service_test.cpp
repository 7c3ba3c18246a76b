// The new-service and service editing windows: prefill, the seven checks in
// order, the two times (blank stores none, an edit keeps the stored one),
// the finished state apart from the end time, and edits that never
// overwrite what changed elsewhere.
#include "tests/pipeline/pipelinefixture.h"

#include "common/mymode.h"
#include "platform/ui/windows.h"

namespace {

// Shown after a new service record is stored.
const QString kAdded = QStringLiteral("服务反馈已成功加入");
const QString kChanged = QStringLiteral("服务反馈已成功修改");
// Shown when an edit finds that its record was changed or deleted by another writer; nothing is
// written then.
const QString kStale = QStringLiteral("服务反馈未能保存：该服务记录已在别处被修改或删除，请关闭后重新打开再修改");

// Each test starts at 2026-3-1 10:00 with two service types, two products and one customer. The
// clock matters because the new window prefills its feedback time from it.
class ServiceRecords : public PipelineTest {
protected:
    void SetUp() override
    {
        PipelineTest::SetUp();
        setNow(QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
        // Two types in this order, so the new window's type list holds exactly 2 entries.
        setReferenceValues(QStringLiteral("servertype"), {QStringLiteral("维修"), QStringLiteral("投诉")});
        insert(QStringLiteral("product"), {{QStringLiteral("product"), QStringLiteral("打印机")}});
        insert(QStringLiteral("product"), {{QStringLiteral("product"), QStringLiteral("墨盒")}});
        customer = addCustomer(QStringLiteral("华东贸易"));
    }

    // A new-service window with the card's customer and every required box filled.
    ui::Form* newService()
    {
        // Title, contact and type are filled so that each check case breaks one box only and the
        // others pass.
        ui::Form* window = openNewFor(QStringLiteral("ServiceAdd"), customer);
        type(window, QStringLiteral("service_title"), QStringLiteral("打印机卡纸"));
        type(window, QStringLiteral("service_connect"), QStringLiteral("张三"));
        pick(window, QStringLiteral("service_type"), QStringLiteral("维修"));
        return window;
    }

    int addService(const QMap<QString, QString>& columns)
    {
        // The defaults describe a finished record with both times set. Entries passed in columns
        // replace the matching defaults, because QMap::insert of a map overwrites equal keys.
        // field4 and service_CZZ hold different values, so the editor checks can tell which column
        // a box shows.
        QMap<QString, QString> all{{QStringLiteral("companyid"), QString::number(customer)},
                                   {QStringLiteral("service_title"), QStringLiteral("上门维修")},
                                   {QStringLiteral("service_connect"), QStringLiteral("李四")},
                                   {QStringLiteral("service_type"), QStringLiteral("维修")},
                                   {QStringLiteral("service_product"), QStringLiteral("打印机")},
                                   {QStringLiteral("service_Begintime"), QStringLiteral("2026-2-20 9:00:00")},
                                   {QStringLiteral("service_endtime"), QStringLiteral("2026-2-21 17:00:00")},
                                   {QStringLiteral("service_end"), QStringLiteral("已完成")},
                                   {QStringLiteral("field4"), QStringLiteral("第四")},
                                   {QStringLiteral("service_CZZ"), QStringLiteral("老王")}};
        all.insert(columns);
        return insert(QStringLiteral("service"), all);
    }

    QString stored(int id, const char* columnName) { return column(QStringLiteral("service"), id, QString::fromLatin1(columnName)); }

    int customer = 0;
};

TEST_F(ServiceRecords, NewServiceStartsWithItsCustomerAndTheLists)
{
    ui::Form* window = openNewFor(QStringLiteral("ServiceAdd"), customer);
    EXPECT_EQ(window->caption(), QStringLiteral("增加服务反馈"));
    EXPECT_EQ(text(window, QStringLiteral("CustName")), QStringLiteral("华东贸易"));
    EXPECT_EQ(text(window, QStringLiteral("KH_ID")), QString::number(customer));
    // The feedback time is prefilled from the test clock, written without leading zeros and with
    // seconds.
    EXPECT_EQ(text(window, QStringLiteral("service_Begintime")), QStringLiteral("2026-3-1 10:00:00"));
    EXPECT_EQ(text(window, QStringLiteral("service_endtime")), QString());
    EXPECT_EQ(window->control<ui::ComboBox>(QStringLiteral("service_type"))->listCount(), 2);
    auto* products = window->control<ui::ComboBox>(QStringLiteral("service_product"));
    ASSERT_EQ(products->listCount(), 2);
    EXPECT_EQ(products->list(1), QStringLiteral("墨盒"));
    EXPECT_EQ(products->text(), QString());

    // Ticking finished fills the end time with the current time, and unticking empties it again.
    tick(window, QStringLiteral("service_end"), true);
    EXPECT_EQ(text(window, QStringLiteral("service_endtime")), QStringLiteral("2026-3-1 10:00:00"));
    tick(window, QStringLiteral("service_end"), false);
    EXPECT_EQ(text(window, QStringLiteral("service_endtime")), QString());
}

TEST_F(ServiceRecords, NewServiceChecksInOrderAndStoresNothing)
{
    // The cases are listed in the order the checks run. Each case sets one box wrong on an
    // otherwise valid window, so its message shows that this check runs before all the later ones.
    const struct {
        const char* box;
        const char* value;
        const char* message;
    } cases[] = {
        {"service_title", " ", "服务概述不能为空"},
        {"CustName", "  ", "客户名不能为空"},
        {"service_connect", " ", "联系人不能为空"},
        {"service_type", "", "服务类型不能为空"},
        {"KH_ID", "", "公司名不存在"},
        {"service_Begintime", "上周", "反馈时间非法"},
        {"service_endtime", "明天", "服务结束时间非法"},
    };
    for (const auto& c : cases) {
        ui::Form* window = newService();
        const QString box = QString::fromLatin1(c.box);
        // The type is cleared with index −1, because type() writes only text boxes and text areas.
        if (box == QLatin1String("service_type"))
            window->control<ui::ComboBox>(box)->setListIndex(-1);
        else
            type(window, box, QString::fromUtf8(c.value));
        // A bad end time is only reported once the feedback time is right.
        if (box == QLatin1String("service_Begintime")) type(window, QStringLiteral("service_endtime"), QStringLiteral("明天"));
        click(window, QStringLiteral("command1"));
        expectOnly(QString::fromUtf8(c.message));
        // A failed check keeps the window open.
        EXPECT_EQ(ui::Windows::loaded(QStringLiteral("ServiceAdd")), window) << c.box;
        // Each case gets a fresh window, so no earlier wrong value carries over.
        ui::Windows::unload(window);
    }
    // A customer deleted since the pick.
    ui::Form* window = newService();
    // The customer is deleted after the window took it, so the save must look the customer up
    // again to report this.
    exec(QStringLiteral("delete from company"));
    click(window, QStringLiteral("command1"));
    expectOnly(QStringLiteral("公司名不存在"));
    // None of the refused saves stored a row.
    EXPECT_EQ(count(QStringLiteral("select count(*) from service")), 0);
}

TEST_F(ServiceRecords, NewServiceIsStoredAndListedInTheMainGrid)
{
    ui::Form* mainWindow = open(QStringLiteral("frmMain"));
    // The main window's SelectFun text is kept here so the test can show below that listing the
    // new record leaves it unchanged.
    const QString viewKey = mainWindow->control<ui::TextBox>(QStringLiteral("SelectFun"))->text();
    ui::Form* window = newService();
    // The title keeps its outer blanks and its apostrophe on the way to the database, as the
    // expected row shows.
    type(window, QStringLiteral("service_title"), QStringLiteral(" O'Neil 的打印机 "));
    // A blank feedback time stores an empty time rather than the prefilled one.
    type(window, QStringLiteral("service_Begintime"), QStringLiteral("  "));
    // The end time is trimmed and given seconds, so it is stored as 2026-3-2 9:30:00. Because
    // finished is left unticked, the unfinished state is stored.
    type(window, QStringLiteral("service_endtime"), QStringLiteral(" 2026-3-2 9:30 "));   // finished box left unticked
    type(window, QStringLiteral("field4"), QStringLiteral("丁"));
    type(window, QStringLiteral("description"), QStringLiteral("换了搓纸轮"));
    click(window, QStringLiteral("command1"));

    expectOnly(kAdded);
    EXPECT_FALSE(isOpen(QStringLiteral("ServiceAdd")));
    ASSERT_EQ(count(QStringLiteral("select count(*) from service")), 1);
    const int id = scalar(QStringLiteral("select id from service")).toInt();
    const QMap<QString, QString> expected{
        {QStringLiteral("companyid"), QString::number(customer)},
        {QStringLiteral("service_title"), QStringLiteral(" O'Neil 的打印机 ")},
        {QStringLiteral("service_product"), QString()},
        {QStringLiteral("service_type"), QStringLiteral("维修")},
        {QStringLiteral("service_Begintime"), QString()},
        {QStringLiteral("service_endtime"), QStringLiteral("2026-3-2 9:30:00")},
        {QStringLiteral("service_end"), QStringLiteral("未完成")},
        {QStringLiteral("description"), QStringLiteral("换了搓纸轮")},
        {QStringLiteral("field4"), QStringLiteral("丁")},
        {QStringLiteral("service_gk"), QStringLiteral("0")},
        {QStringLiteral("service_CZZ"), QStringLiteral("system")}};
    // Each listed column is compared on its own, and a mismatch names the column.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(column(QStringLiteral("service"), id, it.key()), it.value()) << it.key().toStdString();

    auto* grid = mainWindow->control<ui::DataGrid>(QStringLiteral("DataGrid1"));
    // The grid shows the one new row, with its title in column 2 under the summary caption.
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->cellText(0, 2), QStringLiteral(" O'Neil 的打印机 "));
    EXPECT_EQ(grid->columnCaption(2), QStringLiteral("服务概述"));
    EXPECT_EQ(mainWindow->control<ui::TextBox>(QStringLiteral("SelectFun"))->text(), viewKey);

    // Finished without an end time.
    window = newService();
    // Ticking fills the end time, which is then cleared. The record is stored as finished with no
    // end time, and the untouched feedback time keeps the clock's value.
    tick(window, QStringLiteral("service_end"), true);
    type(window, QStringLiteral("service_endtime"), QString());
    click(window, QStringLiteral("command1"));
    expectOnly(kAdded);
    const int finished = scalar(QStringLiteral("select max(id) from service")).toInt();
    EXPECT_EQ(stored(finished, "service_end"), QStringLiteral("已完成"));
    EXPECT_EQ(stored(finished, "service_endtime"), QString());
    EXPECT_EQ(stored(finished, "service_Begintime"), QStringLiteral("2026-3-1 10:00:00"));
}

TEST_F(ServiceRecords, EditorShowsTheRecord)
{
    // A service_gk of 1 shows as a ticked GK box.
    const int done = addService({{QStringLiteral("service_gk"), QStringLiteral("1")}});
    ui::Form* window = openFor(QStringLiteral("ServiceDetal"), done);
    EXPECT_EQ(window->caption(), QStringLiteral("修改服务反馈"));
    EXPECT_EQ(text(window, QStringLiteral("CustName")), QStringLiteral("华东贸易"));
    EXPECT_EQ(text(window, QStringLiteral("service_type")), QStringLiteral("维修"));
    EXPECT_EQ(text(window, QStringLiteral("service_product")), QStringLiteral("打印机"));
    EXPECT_EQ(text(window, QStringLiteral("service_Begintime")), QStringLiteral("2026-2-20 9:00:00"));
    EXPECT_TRUE(ticked(window, QStringLiteral("service_end")));
    EXPECT_EQ(text(window, QStringLiteral("service_endtime")), QStringLiteral("2026-2-21 17:00:00"));
    // The field4 box shows the service_CZZ value under the operator caption, not the stored
    // field4.
    EXPECT_EQ(text(window, QStringLiteral("field4")), QStringLiteral("老王"));
    EXPECT_EQ(window->control<ui::Label>(QStringLiteral("lbl_field4"))->caption(), QStringLiteral("操作者"));
    EXPECT_TRUE(ticked(window, QStringLiteral("GK")));
    ui::Windows::unload(window);

    const int open_ = addService({{QStringLiteral("service_end"), QStringLiteral("未完成")}});
    window = openFor(QStringLiteral("ServiceDetal"), open_);
    EXPECT_FALSE(ticked(window, QStringLiteral("service_end")));
    // The stored end time is still in the row, but an unfinished record does not show it.
    EXPECT_EQ(text(window, QStringLiteral("service_endtime")), QString()) << "an unfinished record shows no end time";
}

TEST_F(ServiceRecords, EditorKeepsTheUnshownEndTimeOwnerAndFourthField)
{
    const int id = addService({{QStringLiteral("service_end"), QStringLiteral("未完成")}});
    const int other = addService({{QStringLiteral("service_title"), QStringLiteral("别的记录")}});

    // With e_serv=0 in the rights string, the save is refused with an error box and its caption,
    // and the stored title stays.
    loginAs(QStringLiteral("clerk"), allRights().replace(QStringLiteral("e_serv=1;"), QStringLiteral("e_serv=0;")));
    ui::Form* window = openFor(QStringLiteral("ServiceDetal"), id);
    type(window, QStringLiteral("service_title"), QStringLiteral("改过"));
    click(window, QStringLiteral("command1"));
    expectOnly(QStringLiteral("您无权修改服务资料"), ui::Icon::Error, QStringLiteral("修改资料"));
    EXPECT_EQ(stored(id, "service_title"), QStringLiteral("上门维修"));

    loginAs(QStringLiteral("clerk"), allRights());
    // The shared record id is pointed at another record after the editor opened. The save still
    // changes the editor's own record and leaves the other one alone.
    Mymode::CurrentRecordId = other;
    type(window, QStringLiteral("service_Begintime"), QString());
    tick(window, QStringLiteral("service_end"), true);   // touches no end time in the editor
    EXPECT_EQ(text(window, QStringLiteral("service_endtime")), QString());
    // Typing in field4 changes nothing stored: field4 and service_CZZ both keep their values.
    type(window, QStringLiteral("field4"), QStringLiteral("冒名"));
    click(window, QStringLiteral("command1"));
    expectOnly(kChanged);
    EXPECT_EQ(stored(id, "service_title"), QStringLiteral("改过"));
    EXPECT_EQ(stored(id, "service_Begintime"), QString()) << "a cleared time is stored cleared";
    // The end time is kept because the unfinished record never showed it, while the tick stores
    // the finished state.
    EXPECT_EQ(stored(id, "service_endtime"), QStringLiteral("2026-2-21 17:00:00")) << "the end time was not shown";
    EXPECT_EQ(stored(id, "service_end"), QStringLiteral("已完成"));
    EXPECT_EQ(stored(id, "field4"), QStringLiteral("第四"));
    EXPECT_EQ(stored(id, "service_CZZ"), QStringLiteral("老王"));
    EXPECT_EQ(stored(other, "service_title"), QStringLiteral("别的记录"));
    // After the save, the shared id holds the record's customer.
    EXPECT_EQ(Mymode::CurrentRecordId, customer);

    // New times replace the stored ones; a product no longer listed is kept.
    exec(QStringLiteral("update service set service_product = '旧产品' where id = %1").arg(id));
    window = openFor(QStringLiteral("ServiceDetal"), id);
    // The feedback time is stored as typed, without seconds, while the end time is given seconds.
    type(window, QStringLiteral("service_Begintime"), QStringLiteral("2026-2-25"));
    type(window, QStringLiteral("service_endtime"), QStringLiteral("2026-2-26 8:00"));
    // A typed customer name does not move the record: companyid and the shared id both end as the
    // record's customer, which replaces the 5 set before the click.
    type(window, QStringLiteral("CustName"), QStringLiteral("手输的名字"));
    Mymode::CurrentRecordId = 5;
    click(window, QStringLiteral("command1"));
    expectOnly(kChanged);
    EXPECT_EQ(stored(id, "service_Begintime"), QStringLiteral("2026-2-25"));
    EXPECT_EQ(stored(id, "service_endtime"), QStringLiteral("2026-2-26 8:00:00"));
    EXPECT_EQ(stored(id, "service_product"), QStringLiteral("旧产品"));
    EXPECT_EQ(stored(id, "companyid"), QString::number(customer));
    EXPECT_EQ(Mymode::CurrentRecordId, customer) << "the record's customer, not a name typed";

    window = openFor(QStringLiteral("ServiceDetal"), id);
    // With both times wrong, the feedback time is reported first.
    type(window, QStringLiteral("service_Begintime"), QStringLiteral("不知道"));
    type(window, QStringLiteral("service_endtime"), QStringLiteral("也不知道"));
    click(window, QStringLiteral("command1"));
    expectOnly(QStringLiteral("反馈时间非法"));
}

TEST_F(ServiceRecords, EditOfARecordChangedOrDeletedElsewhereIsRefused)
{
    const int id = addService({});
    ui::Form* window = openFor(QStringLiteral("ServiceDetal"), id);
    // The write from elsewhere lands after the editor loaded, so the save is refused and both
    // columns changed elsewhere keep their values.
    exec(QStringLiteral("update service set description = '另一台', service_title = '另一台的' where id = %1").arg(id));
    type(window, QStringLiteral("service_title"), QStringLiteral("我的修改"));
    click(window, QStringLiteral("command1"));
    expectOnly(kStale);
    EXPECT_EQ(stored(id, "service_title"), QStringLiteral("另一台的"));
    EXPECT_EQ(stored(id, "description"), QStringLiteral("另一台"));
    // The refused editor stays open.
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("ServiceDetal")), window);
    ui::Windows::unload(window);

    window = openFor(QStringLiteral("ServiceDetal"), id);
    // The row is deleted after the editor loaded. The save is refused and does not put the row
    // back.
    exec(QStringLiteral("delete from service"));
    click(window, QStringLiteral("command1"));
    expectOnly(kStale);
    EXPECT_EQ(count(QStringLiteral("select count(*) from service")), 0);
}

TEST_F(ServiceRecords, FailedWriteIsReportedAndTheWindowKept)
{
    // The trigger aborts every insert into service, so the database itself refuses the write. The
    // message shown is the fixed refusal text, not the trigger's own text.
    exec(QStringLiteral("create trigger refuse_service before insert on service begin select raise(abort, 'disk full'); end"));
    ui::Form* window = newService();
    click(window, QStringLiteral("command1"));
    expectOnly(QStringLiteral("服务反馈未能保存：数据库拒绝了这项更改：它不符合数据表的规则"));
    // The window stays open, and no row is stored.
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("ServiceAdd")), window);
    EXPECT_EQ(count(QStringLiteral("select count(*) from service")), 0);

    exec(QStringLiteral("drop trigger refuse_service"));
    const int id = addService({});
    // The second trigger refuses updates in the same way, so the record's title stays as stored.
    exec(QStringLiteral("create trigger refuse_edits before update on service begin select raise(abort, 'disk full'); end"));
    window = openFor(QStringLiteral("ServiceDetal"), id);
    type(window, QStringLiteral("service_title"), QStringLiteral("我的修改"));
    click(window, QStringLiteral("command1"));
    expectOnly(QStringLiteral("服务反馈未能保存：数据库拒绝了这项更改：它不符合数据表的规则"));
    EXPECT_EQ(stored(id, "service_title"), QStringLiteral("上门维修"));
}

} // namespace
