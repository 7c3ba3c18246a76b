// Every editor writes what the clerk changed, checked against what it showed:
// a colleague's change of another box is kept, one of the same box refuses
// the save with the window's words, a box shown otherwise than stored (an
// empty flag unticked, an empty balance "0") leaves its column as read, and a
// record deleted elsewhere is told. An order or a quotation saved elsewhere
// with its lines unchanged is no change of its lines, nor is a change of the
// header's date, which the lines take from the header as the save leaves it.
// A save that fails inside its transaction keeps what the window showed: the
// next is still checked against the record as the window read it.
#include "tests/support/scratch.h"

#include "tests/support/datafolder.h"
#include "tests/support/desktopprobe.h"

#include "common/mymode.h"
#include "platform/ui/boxtext.h"
#include "platform/ui/controlarray.h"
#include "platform/ui/windows.h"

namespace {

const char* const kSupplierStale = "供应商资料未能保存：该供应商已在别处被修改或删除，请关闭后重新打开再修改";
const char* const kContactStale = "联系人资料未能保存：该联系人已在别处被修改或删除，请关闭后重新打开再修改";
const char* const kOrderSaved = "订单修改操作成功！";
const char* const kOrderStale = "订单未能保存：该订单已在别处被修改或删除，请关闭后重新打开再修改";
const char* const kQuotationSaved = "机会报价修改操作成功！";
const char* const kQuotationStale = "机会报价未能保存：该机会报价已在别处被修改或删除，请关闭后重新打开再修改";
// A booked order of the customer (%1): Bolt 2 and Nut 1 at 10, 5 received;
// the stock and balances of the fixture hold its share.
const char* const kOrder =
    "insert into sales (companyid, orderno, sales_connect, salesdate, totlemoney, receivemoney, indexflag, description, "
    "TotalNum, Booked) values (%1, 'SH1', '李四', '2026-01-05', 30, 5, 'k1', '备注', 3, 1); insert into SalesMX (productname, "
    "companyid, price, zk, num, unitprice, salesdate, indexflag) values ('Bolt', %1, 10, 100, 2, 20, '2026-01-05', 'k1'), "
    "('Nut', %1, 10, 100, 1, 10, '2026-01-05', 'k1')";
// A quotation of the customer with the same lines.
const char* const kQuotation =
    "insert into chance (companyid, chance_title, chance_connect, salesdate, totalmoney, indexflag, description, chance_CZZ) "
    "values (%1, '老报价', '李四', '2026-04-01', 30, 'q1', '备注', '老王'); insert into chanceMX (productname, companyid, "
    "price, zk, num, unitprice, salesdate, indexflag) values ('Bolt', %1, 10, 100, 2, 20, '2026-04-01', 'q1'), "
    "('Nut', %1, 10, 100, 1, 10, '2026-04-01', 'q1')";

class EditorRule : public ScratchProgram {
protected:
    void SetUp() override
    {
        ScratchProgram::SetUp();
        exec(QStringLiteral("insert into company (company_name, company_address, company_QK, company_zje, company_Zsl) "
                            "values ('华东贸易', '北京路1号', 25, 30, 3); insert into product (product, Product_no, price, dw, "
                            "KCL) values ('Bolt', 'B1', 10, '只', 8), ('Nut', 'N1', 10, '个', 19)"));
        customer = scalar(QStringLiteral("select max(id) from company"));
    }

    // Runs a record's statements (%1: the customer); the id of the last row of `table`.
    int insert(const char* table, const char* statements)
    {
        exec(QString::fromUtf8(statements).replace(QStringLiteral("%1"), customer));
        return scalar(QStringLiteral("select max(rowid) from ") + QLatin1String(table)).toInt();
    }
    // The editor of a record, opened as its opener opens it; `second` opens
    // another window of the kind beside an open one (a second desk).
    static ui::Form* openEditor(const QString& kind, int id, bool second = false)
    {
        if (kind == QLatin1String("frmGysEdit")) {
            ui::Windows::open(QStringLiteral("frmGYS"))->control<ui::DataGrid>(QStringLiteral("DataGrid1"))->doubleClickRow(0);
            return ui::Windows::loaded(kind);
        }
        Mymode::CurrentRecordId = id;
        return second ? ui::Windows::openNew(kind) : ui::Windows::open(kind);
    }
    static void type(ui::Form* window, const char* box, const QString& text)
    {
        ui::setBoxText(window, QString::fromLatin1(box), text);
    }
    static void typeLine(ui::Form* window, const char* column, int row, const QString& text)
    {
        ui::element<ui::TextBox>(window, QString::fromLatin1(column), row)->setText(text);
    }
    static void save(ui::Form* window) { window->control<ui::PictureButton>(QStringLiteral("command1"))->click(); }
    // "box=text" or "column:row=text" of a line, typed key by key as the clerk types.
    static void typeKeys(ui::Form* window, const char* typing)
    {
        const QStringList parts = QString::fromUtf8(typing).split(QLatin1Char('='));
        const QStringList line = parts[0].split(QLatin1Char(':'));
        typeInto(line.size() == 2 ? ui::element<ui::TextBox>(window, line[0], line[1].toInt())
                                  : window->findChild<QWidget*>(parts[0]),
                 parts[1]);
    }
    // The save button pressed with the mouse; the one box it shows, with its text.
    void saveSaying(ui::Form* window, const QString& text)
    {
        clickWithMouse(window->control<ui::PictureButton>(QStringLiteral("command1")));
        expectOnly(text);
    }

    // Stock of both products, the customer's unpaid/total/quantity, and the
    // orders' TotalNum.
    QString figures()
    {
        return scalar(QStringLiteral(
            "select (select KCL from product where product='Bolt') || '/' || (select KCL from product where product='Nut') "
            "|| '|' || (select company_QK || '/' || company_zje || '/' || company_Zsl from company) || '|' || "
            "(select sum(TotalNum) from sales)"));
    }

    QString customer;
};

// The rule window by window. Each case runs four saves on a fresh record: a
// colleague's change of another box is kept, and the box shown otherwise is
// left empty as read; a colleague's value in the box shown otherwise (a
// purchase, another editor's save) is kept; a colleague's change of the
// same box refuses the save, nothing stored, the typing kept, the window
// open; the record deleted elsewhere is told, even when nothing was typed.
TEST_F(EditorRule, EachEditorWritesOnlyTheBoxesTheClerkChangedCheckedAgainstWhatItShowed)
{
    const struct {
        const char *window, *table;
        const char* insert;                  // the record, %1 the customer
        const char *box, *other;             // the clerk's box (and its column), a column of another box
        const char* shownOtherwise;          // stored empty, shown as "0" or unticked
        const char* colleagues;              // what a colleague's save leaves in it
        const char *saved, *stale, *gone;    // gone: the stale text when null
    } cases[] = {
        {"frmContectDet", "KH_LXR", "insert into KH_LXR (companyid, Connect_name, mobil) values (%1, '张三', '139')", "email",
         "mobil", "alert", "0", "联系人已成功修改", kContactStale, nullptr},
        {"frmGysEdit", "GYS", "insert into GYS (GYS_MC, GYS_FKFS) values ('海维五金', '现金')", "GYS_DH", "GYS_DZ", "GYS_WFJE",
         "20", "供应商资料已保存", kSupplierStale, nullptr},
        {"ActionDetal", "KH_ACT",
         "insert into KH_ACT (companyid, ActionTitle, Action_Connect, Action_CZZ) values (%1, '报价跟进', '李四', '老王')",
         "Action_Connect", "Action_Discription", "public", "1", "活动已成功修改",
         "活动资料未能保存：该活动已在别处被修改或删除，请关闭后重新打开再修改", nullptr},
        {"ServiceDetal", "service",
         "insert into service (companyid, service_title, service_connect, service_type, service_CZZ) "
         "values (%1, '上门维修', '李四', '维修', '老王')",
         "service_connect", "description", "service_gk", "1", "服务反馈已成功修改",
         "服务反馈未能保存：该服务记录已在别处被修改或删除，请关闭后重新打开再修改", nullptr},
        {"ChanceDetail", "chance", kQuotation, "chance_connect", "description", "chance_GK", "1", kQuotationSaved,
         kQuotationStale, nullptr},
        {"SalesDetail", "sales", kOrder, "sales_connect", "description", "sal_gk", "1", kOrderSaved, kOrderStale,
         "记录不存在，可能已经被删除"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        const QString kind = QString::fromLatin1(c.window);
        // %1 the table, %2 the clerk's column, %3 the other, %4 the one shown otherwise, %5 the colleague's value in it.
        const char* const marks[][2] = {
            {"%1", c.table}, {"%2", c.box}, {"%3", c.other}, {"%4", c.shownOtherwise}, {"%5", c.colleagues}};
        const auto sql = [&](const char* text) {
            QString filled = QString::fromUtf8(text);
            for (const auto& [mark, value] : marks) filled.replace(QLatin1String(mark), QLatin1String(value));
            return filled;
        };
        const struct {
            const char* elsewhere;
            bool typed, refused;
            const char *said, *stored, *expected;   // the message; select `stored` from the table gives `expected`
        } saves[] = {
            {"update %1 set %3 = '别处'", true, false, c.saved, "%2 || '|' || %3 || '|' || ifnull(%4, '-')", "本处|别处|-"},
            {"update %1 set %4 = %5", true, false, c.saved, "%2 || '|' || %4", "本处|%5"},
            {"update %1 set %2 = '别处'", true, true, c.stale, "%2", "别处"},
            {"delete from %1", false, false, c.gone ? c.gone : c.stale, "count(*)", "0"},
        };
        for (const auto& s : saves) {
            SCOPED_TRACE(s.elsewhere);
            exec(sql("delete from %1; delete from SalesMX; delete from chanceMX"));
            ui::Form* window = openEditor(kind, insert(c.table, c.insert));
            ASSERT_NE(window, nullptr);
            exec(sql(s.elsewhere));
            if (s.typed) type(window, c.box, QStringLiteral("本处"));
            save(window);
            expectOnly(QString::fromUtf8(s.said));
            EXPECT_EQ(scalar(QStringLiteral("select ") + sql(s.stored) + sql(" from %1")), sql(s.expected));
            if (s.refused) EXPECT_EQ(ui::boxText(window, QString::fromLatin1(c.box)), QStringLiteral("本处"));
            if (s.typed) EXPECT_EQ(ui::Windows::loaded(kind), s.refused ? window : nullptr);
            ui::Windows::unloadAll();
        }
    }
}

// A supplier whose balances a purchase filled while its editor was open, and
// a new customer's main contact (reminder flag empty) changed at another
// desk: each editor stores the one box its clerk changed and keeps the rest.
TEST_F(EditorRule, ABoxShownOtherwiseThanStoredIsNoChange)
{
    exec(QStringLiteral("insert into GYS (GYS_MC, GYS_FKFS) values ('海维五金', '现金')"));
    ui::Form* supplier = openEditor(QStringLiteral("frmGysEdit"), 0);
    ASSERT_NE(supplier, nullptr);
    EXPECT_EQ(ui::boxText(supplier, QStringLiteral("GYS_WFJE")), QStringLiteral("0"));
    ui::Form* purchase = ui::Windows::open(QStringLiteral("frmJHd"));
    type(purchase, "GYS_MC", QStringLiteral("海维五金"));
    typeLine(purchase, "product", 0, QStringLiteral("Bolt"));
    typeLine(purchase, "Price", 0, QStringLiteral("2"));
    typeLine(purchase, "num", 0, QStringLiteral("10"));
    save(purchase);
    expectOnly(QStringLiteral("销售单录入操作成功！"));
    type(supplier, "GYS_DH", QStringLiteral("010-9"));
    save(supplier);
    expectOnly(QStringLiteral("供应商资料已保存"));
    EXPECT_EQ(scalar(QStringLiteral("select GYS_DH || '|' || GYS_WFJE || '/' || GYS_ZJE || '/' || GYS_ZSL from GYS")),
              QStringLiteral("010-9|20/20/10"));
    ui::Windows::unloadAll();

    ui::Form* newCustomer = ui::Windows::open(QStringLiteral("frmCustAdd"));
    type(newCustomer, "companyname", QStringLiteral("海维"));
    type(newCustomer, "LXR", QStringLiteral("王五"));
    save(newCustomer);
    messages.clear();
    ui::Windows::unloadAll();
    const QString contact = QStringLiteral("select mobil || '|' || email || '|' || ifnull(alert, '-') from KH_LXR");
    ASSERT_EQ(scalar(contact), QStringLiteral("||-"));

    const int id = scalar(QStringLiteral("select max(id) from KH_LXR")).toInt();
    ui::Form* deskA = openEditor(QStringLiteral("frmContectDet"), id);
    ui::Form* deskB = openEditor(QStringLiteral("frmContectDet"), id, true);
    EXPECT_EQ(deskB->control<ui::CheckBox>(QStringLiteral("Tixin"))->value(), 0);
    type(deskB, "mobil", QStringLiteral("139"));
    save(deskB);
    expectOnly(QStringLiteral("联系人已成功修改"));
    type(deskA, "email", QStringLiteral("wang@example.cn"));
    save(deskA);
    expectOnly(QStringLiteral("联系人已成功修改"));
    EXPECT_EQ(scalar(contact), QStringLiteral("139|wang@example.cn|-"));
}

// Desk B saves the order (the quotation) with only 备注 changed, its lines
// written again under new ids; desk A's editor, opened before, changes only
// 联系人 and is saved. A line changed at desk B still refuses desk A. Stock,
// TotalNum and the customer's balances follow the one order rule either way;
// a quotation moves none of them until it is converted.
TEST_F(EditorRule, LinesWrittenAgainUnchangedAreNoChangeAndAChangedLineStillRefuses)
{
    const QString booked = QStringLiteral("8/19|25/30/3|3");
    const QString rebooked = QStringLiteral("6/19|45/50/5|5");   // Bolt 4 instead of 2
    const struct {
        const char *window, *table, *insert;
        const char* remarks;   // the 备注 box
        const char* contact;   // the 联系人 box and its column
        const char *saved, *stale;
        QString before, afterLineChange;   // figures()
    } cases[] = {
        {"SalesDetail", "sales", kOrder, "HtContent", "sales_connect", kOrderSaved, kOrderStale, booked, rebooked},
        {"ChanceDetail", "chance", kQuotation, "QtContent", "chance_connect", kQuotationSaved, kQuotationStale, rebooked,
         rebooked},
    };
    int id = 0;   // the quotation's, after the loop
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        const QString kind = QString::fromLatin1(c.window);
        const auto stored = [&](const char* columns) {
            return scalar(QStringLiteral("select %1 from %2").arg(QString::fromLatin1(columns), QString::fromLatin1(c.table)));
        };
        const auto lines = [&](const char* what) {
            return scalar(QStringLiteral("select %1 from (select * from %2MX order by productname)")
                              .arg(QString::fromLatin1(what), QString::fromLatin1(c.table)));
        };
        id = insert(c.table, c.insert);
        ASSERT_EQ(figures(), c.before);
        const int firstLine = lines("min(id)").toInt();
        ui::Form* deskA = openEditor(kind, id);
        ui::Form* deskB = openEditor(kind, id, true);
        type(deskB, c.remarks, QStringLiteral("B的备注"));
        save(deskB);
        expectOnly(QString::fromUtf8(c.saved));
        EXPECT_GT(lines("min(id)").toInt(), firstLine);
        type(deskA, c.contact, QStringLiteral("王五"));
        save(deskA);
        expectOnly(QString::fromUtf8(c.saved));
        EXPECT_EQ(stored("description"), QStringLiteral("B的备注"));
        EXPECT_EQ(stored(c.contact), QStringLiteral("王五"));
        EXPECT_EQ(lines("group_concat(productname || 'x' || num)"), QStringLiteral("Boltx2,Nutx1"));
        EXPECT_EQ(figures(), c.before);

        deskA = openEditor(kind, id);
        deskB = openEditor(kind, id, true);
        typeLine(deskB, "num", 0, QStringLiteral("4"));
        save(deskB);
        expectOnly(QString::fromUtf8(c.saved));
        EXPECT_EQ(figures(), c.afterLineChange);
        type(deskA, c.contact, QStringLiteral("赵六"));
        save(deskA);
        expectOnly(QString::fromUtf8(c.stale));
        EXPECT_EQ(ui::Windows::loaded(kind), deskA);
        EXPECT_EQ(stored(c.contact), QStringLiteral("王五"));
        EXPECT_EQ(lines("group_concat(productname || 'x' || num)"), QStringLiteral("Boltx4,Nutx1"));
        EXPECT_EQ(figures(), c.afterLineChange);
        ui::Windows::unloadAll();
    }

    // The conversion opened before desk B saves the quotation unchanged: its
    // lines written again are no change, and the order it makes is booked.
    Mymode::CurrentRecordId = id;
    ui::Form* conversion = ui::Windows::open(QStringLiteral("becomeOrder"));
    save(openEditor(QStringLiteral("ChanceDetail"), id));
    expectOnly(QString::fromUtf8(kQuotationSaved));
    save(conversion);
    expectOnly(QStringLiteral("订单录入操作成功！"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from chance")), 0);
    EXPECT_EQ(figures(), QStringLiteral("2/18|45/100/10|10"));
}

// Desk B changes a box of a record open at desk A; desk A's save of another
// box then fails inside its transaction. Once the cause is gone, desk A's
// save is checked against what it read: typing B's box as well is refused,
// and the card's main contact, renamed by B, is still the row it read.
TEST_F(EditorRule, AFailedSaveKeepsWhatTheWindowShowedSoTheNextSaveIsCheckedAgainstIt)
{
    SKIP_WITHOUT_MOUNTS();
    exec(QStringLiteral("update company set company_connect = '张三', company_tel = '02155556666'; insert into KH_LXR "
                        "(companyid, Connect_name, tel) values (%1, '张三', '02155556666')").arg(customer));
    const int order = insert("sales", kOrder), quotation = insert("chance", kQuotation);
    const struct {
        const char *window, *table;   // the window, and the table of its record
        int id;
        const char *deskB, *savedB;   // what desk B types, what it is told
        const char *deskA, *againA;   // what desk A types before the failing save, and before the next (none: nothing)
        const char *notSaved, *said;  // the failed save's words; the words of the save repeated
        const char *stored, *expected;   // plain SQL afterwards, and what it gives
    } cases[] = {
        {"frmCustDetail", "company", customer.toInt(), "fax=021-2", "客户资料修改成功！", "tel=021-3", "fax=021-9",
         "客户资料未能保存：", "客户资料未能保存：该客户已在别处被修改或删除，请关闭后重新打开再修改",
         "select company_tel || '|' || company_fax from company", "02155556666|021-2"},
        {"frmCustDetail", "company", customer.toInt(), "LXR=李四", "客户资料修改成功！", "tel=021-3", nullptr,
         "客户资料未能保存：", "客户资料修改成功！",
         "select company_connect || '|' || company_tel || '>' || group_concat(Connect_name || '|' || tel) "
         "from company, KH_LXR", "李四|021-3>李四|021-3"},
        {"SalesDetail", "sales", order, "sales_connect=王五", kOrderSaved, "HtContent=A的备注", "sales_connect=赵六",
         "订单修改失败，订单、库存和客户余额都没有改变：", kOrderStale, "select sales_connect || '|' || description from sales",
         "王五|备注"},
        {"ChanceDetail", "chance", quotation, "chance_connect=王五", kQuotationSaved, "chance_title=新报价",
         "chance_connect=赵六", "机会报价未能保存：", kQuotationStale,
         "select chance_connect || '|' || chance_title from chance", "王五|老报价"},
    };
    enum class Failure { ReadOnly, FullDisk, Raised };
    int run = 0;
    for (const Failure failure : {Failure::ReadOnly, Failure::FullDisk, Failure::Raised}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.window) + " " + c.deskB + " " + std::to_string(int(failure)));
            const QString folder = path(QStringLiteral("share%1").arg(++run));
            const QString kind = QString::fromLatin1(c.window);
            // A full disk is a small tmpfs the file is copied into; the
            // read-only folder is bound onto itself once the desks have the file open.
            std::unique_ptr<RefusingFolder> share;
            if (failure == Failure::FullDisk) share = std::make_unique<RefusingFolder>(folder, Refusal::FullDisk);
            QDir().mkpath(folder);
            useDataFolder(folder);
            ui::Form* deskA = openEditor(kind, c.id);
            ui::Form* deskB = openEditor(kind, c.id, true);
            typeKeys(deskB, c.deskB);
            saveSaying(deskB, QString::fromUtf8(c.savedB));
            const QString before = scalar(QString::fromUtf8(c.stored));

            if (failure == Failure::ReadOnly) share = std::make_unique<RefusingFolder>(folder, Refusal::ReadOnly);
            if (share) share->refuse();
            else exec(QStringLiteral("create trigger refused before update on %1 begin select raise(abort, '磁盘读写出错'); end")
                          .arg(QString::fromLatin1(c.table)));
            typeKeys(deskA, c.deskA);
            saveSaying(deskA, QString::fromUtf8(c.notSaved)
                                  + (share ? share->databaseReason() : QStringLiteral("数据库拒绝了这项更改：它不符合数据表的规则")));
            EXPECT_EQ(scalar(QString::fromUtf8(c.stored)), before);
            EXPECT_EQ(ui::Windows::loaded(kind), deskA);

            if (share) share->allowWrites();
            else exec(QStringLiteral("drop trigger refused"));
            if (c.againA) typeKeys(deskA, c.againA);
            saveSaying(deskA, QString::fromUtf8(c.said));
            EXPECT_EQ(scalar(QString::fromUtf8(c.stored)), QString::fromUtf8(c.expected));
            ui::Windows::unloadAll();
        }
    }
}

// Desk B saves the order (the quotation) first, desk A's editor, opened
// before, then saves what its clerk typed. The date and customer in every
// line are the header's as it stands afterwards; lines stored with another
// date or none, or none at all, differ in no box a clerk changes.
TEST_F(EditorRule, TheLinesTakeTheHeadersDateAndOnlyALineTheClerkChangesRefuses)
{
    const struct {
        const char *window, *table, *insert;
        const char* linesDated;      // the lines' date as stored before ("salesdate": as inserted); none: no lines
        const char *deskB, *deskA;   // what each desk types, B saving first
        const char *said;            // what desk A is told
        const char* column;          // a column of the header desk A typed into
        const char* expected;        // header date | that column | every line's date, customer and quantity
    } cases[] = {
        {"SalesDetail", "sales", kOrder, "salesdate", "salesdate=2026-02-01", "HtContent=A的备注", kOrderSaved, "description",
         "2026-02-01|A的备注|2026-02-01/c/2,2026-02-01/c/1"},
        {"ChanceDetail", "chance", kQuotation, "salesdate", "salesdate=2026-05-01", "chance_title=新报价", kQuotationSaved,
         "chance_title", "2026-05-01|新报价|2026-05-01/c/2,2026-05-01/c/1"},
        {"SalesDetail", "sales", kOrder, "null", "HtContent=B的备注", "sales_connect=王五", kOrderSaved, "sales_connect",
         "2026-01-05|王五|2026-01-05/c/2,2026-01-05/c/1"},
        {"ChanceDetail", "chance", kQuotation, "'2025-12-31'", "QtContent=B的描述", "chance_connect=王五", kQuotationSaved,
         "chance_connect", "2026-04-01|王五|2026-04-01/c/2,2026-04-01/c/1"},
        {"SalesDetail", "sales", kOrder, nullptr, "HtContent=B的备注", "sales_connect=王五", kOrderSaved, "sales_connect",
         "2026-01-05|王五|2026-01-05/c/-"},
        {"SalesDetail", "sales", kOrder, "salesdate", "salesdate=2026-02-01", "salesdate=2026-03-01", kOrderStale,
         "sales_connect", "2026-02-01|李四|2026-02-01/c/2,2026-02-01/c/1"},
        {"ChanceDetail", "chance", kQuotation, "null", "num:0=4", "chance_title=新报价", kQuotationStale, "chance_title",
         "2026-04-01|老报价|2026-04-01/c/4,2026-04-01/c/1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.deskB + " " + c.deskA);
        exec(QStringLiteral("delete from sales; delete from chance; delete from SalesMX; delete from chanceMX"));
        const int id = insert(c.table, c.insert);
        const QString lines = QString::fromLatin1(c.table) + QStringLiteral("MX");
        exec(c.linesDated ? QStringLiteral("update %1 set salesdate = %2").arg(lines, QString::fromLatin1(c.linesDated))
                          : QStringLiteral("delete from ") + lines);
        const QString kind = QString::fromLatin1(c.window);
        ui::Form* deskA = openEditor(kind, id);
        ui::Form* deskB = openEditor(kind, id, true);
        typeKeys(deskB, c.deskB);
        saveSaying(deskB, QString::fromUtf8(kind == QLatin1String("SalesDetail") ? kOrderSaved : kQuotationSaved));
        typeKeys(deskA, c.deskA);
        saveSaying(deskA, QString::fromUtf8(c.said));
        EXPECT_EQ(scalar(QStringLiteral("select date(salesdate) || '|' || %1 || '|' || (select group_concat(date(salesdate) "
                                        "|| '/' || replace(companyid, %2, 'c') || '/' || ifnull(cast(num as integer), '-')) "
                                        "from (select * from %3 order by productname)) from %4")
                             .arg(QString::fromLatin1(c.column), customer, lines, QString::fromLatin1(c.table))),
                  QString::fromUtf8(c.expected));
        ui::Windows::unloadAll();
    }
}

} // namespace
