// A save that fails inside its transaction (the folder turned read-only, a
// full disk, a refusal raised by the write itself) keeps what the window
// showed: once the cause is gone, the next save is still checked against the
// record as the window read it, so a colleague's change made meanwhile is
// neither taken for what the window showed nor written over, and the card's
// main contact is still the row it read, whatever it is named now.
#include "tests/support/scratch.h"

#include "tests/support/datafolder.h"
#include "tests/support/desktopprobe.h"

#include "platform/ui/form.h"
#include "platform/ui/windows.h"

namespace {

const char* const kCardSaved = "客户资料修改成功！";
const char* const kCardNotSaved = "客户资料未能保存：";
const char* const kCardStale = "客户资料未能保存：该客户已在别处被修改或删除，请关闭后重新打开再修改";
const char* const kOrderSaved = "订单修改操作成功！";
const char* const kOrderNotSaved = "订单修改失败，订单、库存和客户余额都没有改变：";
const char* const kOrderStale = "订单未能保存：该订单已在别处被修改或删除，请关闭后重新打开再修改";

// How the first save of desk A fails: the data folder refuses writes, or the
// write itself is refused inside the transaction.
enum class Failure { ReadOnly, FullDisk, Raised };

class FailedSave : public ScratchProgram {
protected:
    // Typed key by key into the window's box, as the clerk types.
    static void typeIn(ui::Form* window, const char* box, const char* text)
    {
        typeInto(window->findChild<QWidget*>(QString::fromLatin1(box)), QString::fromUtf8(text));
    }
    // The save button pressed with the mouse; the one box it shows, with its text.
    void saveSaying(ui::Form* window, const QString& text)
    {
        clickWithMouse(window->findChild<QWidget*>(QStringLiteral("command1")));
        expectOnly(text);
    }
};

TEST_F(FailedSave, KeepsWhatTheWindowShowedSoTheNextSaveIsCheckedAgainstIt)
{
    SKIP_WITHOUT_MOUNTS();
    const struct {
        const char* window;
        const char *deskB, *typedB, *savedB;   // desk B's box, what it types, what it is told
        const char* typedA;                    // desk A's box of the failing save ("box=text")
        const char* againA;                    // a box desk A types as well before saving again; none: none
        const char *notSaved, *said;           // the failed save's words; the words of the save repeated
        const char *stored, *expected;         // plain SQL afterwards, and what it gives
    } cases[] = {
        {"frmCustDetail", "fax", "021-2", kCardSaved, "tel=021-3", "fax=021-9", kCardNotSaved, kCardStale,
         "select company_tel || '|' || company_fax from company", "02155556666|021-2"},
        {"frmCustDetail", "LXR", "李四", kCardSaved, "tel=021-3", nullptr, kCardNotSaved, kCardSaved,
         "select company_connect || '|' || company_tel || '>' || group_concat(Connect_name || '|' || tel) "
         "from company, KH_LXR", "李四|021-3>李四|021-3"},
        {"SalesDetail", "sales_connect", "王五", kOrderSaved, "HtContent=A的备注", "sales_connect=赵六", kOrderNotSaved,
         kOrderStale, "select sales_connect || '|' || description from sales", "王五|备注"},
    };
    const struct {
        Failure failure;
        const char* reason;   // what the database says of it; none: the folder's words
    } failures[] = {{Failure::ReadOnly, nullptr}, {Failure::FullDisk, nullptr}, {Failure::Raised, "数据库拒绝了这项更改：它不符合数据表的规则"}};
    int run = 0;
    for (const auto& f : failures) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.window) + " " + c.deskB + " " + std::to_string(int(f.failure)));
            const QString folder = path(QStringLiteral("share%1").arg(++run));
            // A full disk is a small tmpfs the file is copied into; the
            // read-only folder is bound onto itself once the desks have the file open.
            std::unique_ptr<RefusingFolder> share;
            if (f.failure == Failure::FullDisk) share = std::make_unique<RefusingFolder>(folder, Refusal::FullDisk);
            QDir().mkpath(folder);
            useDataFolder(folder);
            exec(QStringLiteral("insert into company (company_name, company_connect, company_tel) "
                                "values ('华东贸易', '张三', '02155556666')"));
            const QString customer = scalar(QStringLiteral("select max(id) from company"));
            exec(QStringLiteral("insert into KH_LXR (companyid, Connect_name, tel) values (%1, '张三', '02155556666'); "
                                "insert into sales (id, companyid, orderno, sales_connect, salesdate, totlemoney, "
                                "indexflag, description, Booked) values (7, %1, 'SH1', '李四', '2026-01-05', 0, 'k1', "
                                "'备注', 1)").arg(customer));
            const QString kind = QString::fromLatin1(c.window);
            Mymode::CurrentRecordId = kind == QLatin1String("SalesDetail") ? 7 : customer.toInt();
            ui::Form* deskA = ui::Windows::open(kind);
            ui::Form* deskB = ui::Windows::openNew(kind);
            typeIn(deskB, c.deskB, c.typedB);
            saveSaying(deskB, QString::fromUtf8(c.savedB));
            const QString before = scalar(QString::fromUtf8(c.stored));

            if (f.failure == Failure::ReadOnly) share = std::make_unique<RefusingFolder>(folder, Refusal::ReadOnly);
            if (share) share->refuse();
            else exec(QStringLiteral("create trigger refused before update on %1 begin select raise(abort, '%2'); end")
                          .arg(kind == QLatin1String("SalesDetail") ? QStringLiteral("sales") : QStringLiteral("company"),
                               QStringLiteral("磁盘读写出错")));
            const QStringList typed = QString::fromUtf8(c.typedA).split(QLatin1Char('='));
            typeIn(deskA, typed[0].toLatin1().constData(), typed[1].toUtf8().constData());
            saveSaying(deskA, QString::fromUtf8(c.notSaved) + (share ? share->databaseReason() : QString::fromUtf8(f.reason)));
            EXPECT_EQ(scalar(QString::fromUtf8(c.stored)), before);
            EXPECT_EQ(ui::Windows::loaded(kind), deskA);

            if (share) share->allowWrites();
            else exec(QStringLiteral("drop trigger refused"));
            if (c.againA) {
                const QStringList again = QString::fromUtf8(c.againA).split(QLatin1Char('='));
                typeIn(deskA, again[0].toLatin1().constData(), again[1].toUtf8().constData());
            }
            saveSaying(deskA, QString::fromUtf8(c.said));
            EXPECT_EQ(scalar(QString::fromUtf8(c.stored)), QString::fromUtf8(c.expected));
            ui::Windows::unloadAll();
        }
    }
}

} // namespace
