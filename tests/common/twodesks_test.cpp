// Two desks on one file, each a window driven by its clerk's keys and clicks.
// A save that fails inside its transaction (the folder turned read-only, a
// full disk, a refusal raised by the write itself) keeps what the window
// showed: once the cause is gone, the next save is still checked against the
// record as the window read it, and the card's main contact is still the row
// it read, whatever it is named now. The sale date and the customer each line
// of an order or a quotation repeats are the header's: a colleague's change
// of the header's date is no change of a line, and the lines take the date
// the header holds after the save. Lines are compared by what a clerk changes
// in them: a changed quantity still refuses the stale desk, and the empty line
// a save stores for an order without lines is none.
#include "tests/support/scratch.h"

#include "tests/support/datafolder.h"
#include "tests/support/desktopprobe.h"

#include "platform/ui/controlarray.h"
#include "platform/ui/windows.h"

namespace {

const char* const kCardSaved = "客户资料修改成功！";
const char* const kCardStale = "客户资料未能保存：该客户已在别处被修改或删除，请关闭后重新打开再修改";
const char* const kOrderSaved = "订单修改操作成功！";
const char* const kOrderStale = "订单未能保存：该订单已在别处被修改或删除，请关闭后重新打开再修改";
const char* const kQuotationSaved = "机会报价修改操作成功！";
const char* const kQuotationStale = "机会报价未能保存：该机会报价已在别处被修改或删除，请关闭后重新打开再修改";

// An order (id 7) and a quotation (id 7) of the customer (%1), two lines
// each, the lines dated %2.
const char* const kRecords =
    "insert into sales (id, companyid, orderno, sales_connect, salesdate, totlemoney, indexflag, description, TotalNum, "
    "Booked) values (7, %1, 'SH1', '李四', '2026-01-05', 30, 'k1', '备注', 3, 1); insert into chance (id, companyid, "
    "chance_title, chance_connect, salesdate, totalmoney, indexflag, description) values (7, %1, '老报价', '李四', "
    "'2026-01-05', 30, 'q1', '备注'); insert into SalesMX (productname, companyid, price, zk, num, unitprice, salesdate, "
    "indexflag) values ('Bolt', %1, 10, 100, 2, 20, %2, 'k1'), ('Nut', %1, 10, 100, 1, 10, %2, 'k1'); insert into chanceMX "
    "(productname, companyid, price, zk, num, unitprice, salesdate, indexflag) values ('Bolt', %1, 10, 100, 2, 20, %2, "
    "'q1'), ('Nut', %1, 10, 100, 1, 10, %2, 'q1')";

class TwoDesks : public ScratchProgram {
protected:
    void SetUp() override
    {
        ScratchProgram::SetUp();
        exec(QStringLiteral("insert into company (company_name, company_connect, company_tel, company_QK, company_zje, "
                            "company_Zsl) values ('华东贸易', '张三', '02155556666', 25, 30, 3); insert into product "
                            "(product, Product_no, price, dw, KCL) values ('Bolt', 'B1', 10, '只', 8), ('Nut', 'N1', 10, "
                            "'个', 19)"));
        customer = scalar(QStringLiteral("select max(id) from company"));
        exec(QStringLiteral("insert into KH_LXR (companyid, Connect_name, tel) values (%1, '张三', '02155556666')").arg(customer));
        records(QStringLiteral("'2026-01-05'"));
    }
    void records(const QString& linesDated)
    {
        exec(QStringLiteral("delete from sales; delete from chance; delete from SalesMX; delete from chanceMX"));
        exec(QString::fromUtf8(kRecords).arg(customer, linesDated));
    }

    // Desk A's window of the record, then desk B's beside it.
    std::pair<ui::Form*, ui::Form*> openDesks(const QString& kind) const
    {
        Mymode::CurrentRecordId = kind == QLatin1String("frmCustDetail") ? customer.toInt() : 7;
        ui::Form* deskA = ui::Windows::open(kind);
        return {deskA, ui::Windows::openNew(kind)};
    }
    // "box=text" or "column:row=text" of a line, typed key by key as the clerk types.
    static void typeIn(ui::Form* window, const char* typing)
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
        clickWithMouse(window->findChild<QWidget*>(QStringLiteral("command1")));
        expectOnly(text);
    }

    QString customer;
};

TEST_F(TwoDesks, AFailedSaveKeepsWhatTheWindowShowedSoTheNextSaveIsCheckedAgainstIt)
{
    SKIP_WITHOUT_MOUNTS();
    const struct {
        const char *window, *table;   // the window, and the table of its record
        const char *deskB, *savedB;   // what desk B types, what it is told
        const char *deskA, *againA;   // what desk A types before the failing save, and before the next (none: nothing)
        const char *notSaved, *said;  // the failed save's words; the words of the save repeated
        const char *stored, *expected;   // plain SQL afterwards, and what it gives
    } cases[] = {
        {"frmCustDetail", "company", "fax=021-2", kCardSaved, "tel=021-3", "fax=021-9", "客户资料未能保存：", kCardStale,
         "select company_tel || '|' || company_fax from company", "02155556666|021-2"},
        {"frmCustDetail", "company", "LXR=李四", kCardSaved, "tel=021-3", nullptr, "客户资料未能保存：", kCardSaved,
         "select company_connect || '|' || company_tel || '>' || group_concat(Connect_name || '|' || tel) "
         "from company, KH_LXR", "李四|021-3>李四|021-3"},
        {"SalesDetail", "sales", "sales_connect=王五", kOrderSaved, "HtContent=A的备注", "sales_connect=赵六",
         "订单修改失败，订单、库存和客户余额都没有改变：", kOrderStale, "select sales_connect || '|' || description from sales",
         "王五|备注"},
        {"ChanceDetail", "chance", "chance_connect=王五", kQuotationSaved, "chance_title=新报价", "chance_connect=赵六",
         "机会报价未能保存：", kQuotationStale, "select chance_connect || '|' || chance_title from chance", "王五|老报价"},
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
            const auto [deskA, deskB] = openDesks(kind);
            typeIn(deskB, c.deskB);
            saveSaying(deskB, QString::fromUtf8(c.savedB));
            const QString before = scalar(QString::fromUtf8(c.stored));

            if (failure == Failure::ReadOnly) share = std::make_unique<RefusingFolder>(folder, Refusal::ReadOnly);
            if (share) share->refuse();
            else exec(QStringLiteral("create trigger refused before update on %1 begin select raise(abort, '磁盘读写出错'); end")
                          .arg(QString::fromLatin1(c.table)));
            typeIn(deskA, c.deskA);
            saveSaying(deskA, QString::fromUtf8(c.notSaved)
                                  + (share ? share->databaseReason() : QStringLiteral("数据库拒绝了这项更改：它不符合数据表的规则")));
            EXPECT_EQ(scalar(QString::fromUtf8(c.stored)), before);
            EXPECT_EQ(ui::Windows::loaded(kind), deskA);

            if (share) share->allowWrites();
            else exec(QStringLiteral("drop trigger refused"));
            if (c.againA) typeIn(deskA, c.againA);
            saveSaying(deskA, QString::fromUtf8(c.said));
            EXPECT_EQ(scalar(QString::fromUtf8(c.stored)), QString::fromUtf8(c.expected));
            ui::Windows::unloadAll();
        }
    }
}

TEST_F(TwoDesks, TheLinesTakeTheHeadersDateAndOnlyALineTheClerkChangesRefuses)
{
    const struct {
        const char* window;
        const char* linesDated;      // the lines' date as stored before; none: no lines
        const char *deskB, *deskA;   // what each desk types, B saving first
        const char* said;            // what desk A is told
        const char* column;          // a column of the header desk A typed into
        const char* expected;        // header date | that column | every line's date, customer and quantity
    } cases[] = {
        {"SalesDetail", "'2026-01-05'", "salesdate=2026-02-01", "HtContent=A的备注", kOrderSaved, "description",
         "2026-02-01|A的备注|2026-02-01/c/2,2026-02-01/c/1"},
        {"ChanceDetail", "'2026-01-05'", "salesdate=2026-02-01", "chance_title=新报价", kQuotationSaved, "chance_title",
         "2026-02-01|新报价|2026-02-01/c/2,2026-02-01/c/1"},
        {"SalesDetail", "null", "HtContent=B的备注", "sales_connect=王五", kOrderSaved, "sales_connect",
         "2026-01-05|王五|2026-01-05/c/2,2026-01-05/c/1"},
        {"ChanceDetail", "'2025-12-31'", "QtContent=B的描述", "chance_connect=王五", kQuotationSaved, "chance_connect",
         "2026-01-05|王五|2026-01-05/c/2,2026-01-05/c/1"},
        {"SalesDetail", nullptr, "HtContent=B的备注", "sales_connect=王五", kOrderSaved, "sales_connect",
         "2026-01-05|王五|2026-01-05/c/-"},
        {"SalesDetail", "'2026-01-05'", "salesdate=2026-02-01", "salesdate=2026-03-01", kOrderStale, "sales_connect",
         "2026-02-01|李四|2026-02-01/c/2,2026-02-01/c/1"},
        {"ChanceDetail", "null", "num:0=4", "chance_title=新报价", kQuotationStale, "chance_title",
         "2026-01-05|老报价|2026-01-05/c/4,2026-01-05/c/1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.deskB + " " + c.deskA);
        records(c.linesDated ? QString::fromUtf8(c.linesDated) : QStringLiteral("null"));
        if (!c.linesDated) exec(QStringLiteral("delete from SalesMX; delete from chanceMX"));
        const QString kind = QString::fromLatin1(c.window);
        const bool order = kind == QLatin1String("SalesDetail");
        const auto [deskA, deskB] = openDesks(kind);
        typeIn(deskB, c.deskB);
        saveSaying(deskB, QString::fromUtf8(order ? kOrderSaved : kQuotationSaved));
        typeIn(deskA, c.deskA);
        saveSaying(deskA, QString::fromUtf8(c.said));
        EXPECT_EQ(scalar(QStringLiteral("select date(salesdate) || '|' || %1 || '|' || (select group_concat(date(salesdate) "
                                        "|| '/' || replace(companyid, %2, 'c') || '/' || ifnull(cast(num as integer), '-')) "
                                        "from (select * from %3MX order by productname)) from %3")
                             .arg(QString::fromLatin1(c.column), customer, order ? QStringLiteral("sales") : QStringLiteral("chance"))),
                  QString::fromUtf8(c.expected));
        ui::Windows::unloadAll();
    }
}

} // namespace
