// The sales windows while another workstation holds the data file: the new
// order waits once and says why its number is missing, a read that fails says
// why and leaves what was shown, a slip that cannot be read is not printed,
// a refused delete says nothing of kept input; once the file is free the same
// action passes.
#include "tests/sales/supplierfixture.h"
#include "tests/support/busyfile.h"

#include "common/mymode.h"
#include "common/readfailure.h"
#include "platform/db/locale.h"
#include "platform/print/printservice.h"
#include "platform/ui/windows.h"
#include "sales/frmgys.h"
#include "sales/salesdetail.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace {

using Hold = OtherWorkstationWriting::Hold;

// The busy text every read refused on a held file is expected to show, converted once from its
// UTF-8 form.
const QString kBusyRead = QString::fromUtf8(readfailure::kBusyText);

class HeldFile : public SupplierTest {
protected:
    void SetUp() override
    {
        SupplierTest::SetUp();
        // With the clock at 5 January 2026, the day's first order number expected below is
        // SH260105-00001.
        db::locale::setClockForTests(QDateTime(QDate(2026, 1, 5), QTime(9, 3, 7)));
        // The counter's day is set to the day before the clock, with LSH at 7. The expected number
        // 00001 shows the count starting over on the clock's day rather than going on from 7.
        exec(QStringLiteral("update JSQ set Today='2026-1-4', LSH=7, PrintOpt='宽行打印'"));
        customer = addCustomer(QStringLiteral("海维"));
        addProduct(QStringLiteral("Widget"), QStringLiteral("A10"));
    }
    void TearDown() override
    {
        // Here the clock is cleared after the base TearDown, the reverse of the report fixture's
        // order.
        SupplierTest::TearDown();
        db::locale::setClockForTests(std::nullopt);
    }
    static ui::DataGrid* grid(ui::Form* window) { return window->control<ui::DataGrid>(QStringLiteral("DataGrid1")); }
    static QString caption(ui::Form* window, const char* label)
    {
        return window->control<ui::Label>(QLatin1String(label))->caption();
    }
    // The next action waits for the file again.
    static void backToTheEventLoop() { QCoreApplication::processEvents(); }

    // The id of the customer added in SetUp, typed into new orders.
    int customer = 0;
};

// Another workstation writing (reads go on) or holding the file whole: the
// window opens at once or after one wait, with the day's number or with a
// word why it has none; its save is refused after one wait and, once the
// file is free, takes the day's first number and keeps the stored print option.
TEST_F(HeldFile, ANewOrderSaysWhyItHasNoNumberAndItsSaveWaitsOnce)
{
    // Seconds long: an opening that waits for the file, or a save that waits
    // twice, is told by seconds from a right one on a machine however busy.
    constexpr int kWaitMs = 3000;
    // With kWaitMs at 3000, a write hold must let the window open in under 1500 ms, meaning no
    // wait. An exclusive hold allows under 4500 ms, which is at most one wait.
    const struct {
        Hold hold;
        qint64 openingMs;   // the longest the opening may take
        const char* number;
        const char* message;
        std::size_t slips;  // printed by the save once the file is free
    } cases[] = {
        {Hold::Write, kWaitMs / 2, "SH260105-00001", "", 1},
        {Hold::Exclusive, kWaitMs * 3 / 2, "", readfailure::kBusyText, 0},
    };
    // Records printed slips under the test folder, so a slip is counted instead of printed.
    print::RecordingPrinter printer(dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hold == Hold::Write ? "write" : "exclusive");
        messages.clear();
        ui::Form* window = nullptr;
        {
            // The hold lasts until the closing brace, so the opening and the first save both meet
            // the held file, while the second save meets a free one.
            OtherWorkstationWriting other(c.hold);
            // Each wait for the busy file lasts kWaitMs, which makes a second wait measurable
            // against the limits below.
            db::setBusyWaitForTests(kWaitMs);
            QElapsedTimer timer;
            timer.start();
            window = ui::Windows::open(QStringLiteral("SalesAdd"));
            EXPECT_LT(timer.elapsed(), c.openingMs);
            // The customer as the picker fills it in: only the counter is read at the opening.
            window->control<ui::TextBox>(QStringLiteral("KH_ID"))->setText(QString::number(customer));
            // A write hold still lets the counter be read, giving the number. An exclusive hold
            // leaves the box empty and shows the busy text instead.
            EXPECT_EQ(boxText(window, QStringLiteral("orderno")), QString::fromUtf8(c.number));
            if (*c.message) expectOnly(QString::fromUtf8(c.message));
            // In both cases no message may remain before the line is typed in.
            EXPECT_TRUE(messages.shown().empty());
            // Row 0 gets Widget at 10, quantity 2 and discount 100.
            type(window, QStringLiteral("product"), 0, QStringLiteral("Widget"));
            type(window, QStringLiteral("Price"), 0, QStringLiteral("10"));
            type(window, QStringLiteral("num"), 0, QStringLiteral("2"));
            type(window, QStringLiteral("zk"), 0, QStringLiteral("100"));

            backToTheEventLoop();
            timer.restart();
            window->control<ui::PictureButton>(QStringLiteral("command1"))->click();
            // Under 4500 ms, the refused save waited once, not twice.
            EXPECT_LT(timer.elapsed(), kWaitMs * 3 / 2);
        }
        expectOnly(QStringLiteral("销售单录入失败，订单、库存和客户余额都没有改变。"
                                  "另一台电脑正在使用数据文件，这次没有改变任何数据，输入的内容仍然保留，请再试一次"));
        // The refused save wrote no order.
        EXPECT_EQ(count(QStringLiteral("select count(*) from sales")), 0);

        backToTheEventLoop();
        const std::size_t printed = printer.printed().size();
        // The same typed input is saved again, now with the file free.
        window->control<ui::PictureButton>(QStringLiteral("command1"))->click();
        expectOnly(QStringLiteral("销售单录入操作成功！"));
        // The number is still the day's first, so the refused save used none.
        EXPECT_EQ(scalar(QStringLiteral("select orderno from sales")), QStringLiteral("SH260105-00001"));
        EXPECT_EQ(scalar(QStringLiteral("select PrintOpt from JSQ")), QStringLiteral("宽行打印"));
        // Measured against the count taken just before the click, so slips from earlier cases
        // don't count.
        EXPECT_EQ(printer.printed().size() - printed, c.slips);

        // The window is closed, the order deleted and the counter reset, so the next case starts
        // with the same day and number.
        ui::Windows::unloadAll();
        exec(QStringLiteral("delete from sales"));
        exec(QStringLiteral("update JSQ set Today='2026-1-4', LSH=7"));
    }
}

TEST_F(HeldFile, AReadThatFailsSaysWhyAndLeavesWhatWasShown)
{
    // Supplier 甲 is added with 100, the value the supplier list's Label3 is expected to show.
    addSupplier(QStringLiteral("甲"), QStringLiteral("现金"), QStringLiteral("100"));
    // Order SH1 under key k1 has one line of Widget at 10 × 2 with no discount, subtotal 20. Its
    // id is read back for the editors.
    exec(QStringLiteral("insert into sales (companyid,orderno,totlemoney,receivemoney,indexflag) values (%1,'SH1',20,0,'k1')")
             .arg(customer));
    exec(QStringLiteral("insert into SalesMX (productname,companyid,price,zk,num,unitprice,indexflag) "
                        "values ('Widget',%1,10,100,2,20,'k1')").arg(customer));
    const int order = scalar(QStringLiteral("select max(id) from sales")).toInt();
    print::RecordingPrinter printer(dir.path());
    const auto open = [](const char* kind) { return ui::Windows::open(QLatin1String(kind)); };
    // Joins column 1 of each grid row with commas, e.g. "Widget,Bolt".
    const auto names = [](ui::Form* list) {
        QStringList shown;
        for (int row = 0; row < grid(list)->rowCount(); ++row) shown << grid(list)->cellText(row, 1);
        return shown.join(QLatin1Char(','));
    };
    // held and free are what shown must return after act under the hold and again once the file is
    // free.
    const struct {
        const char* what;
        std::function<ui::Form*()> before;   // run before the hold; a window that stays open
        std::function<void(ui::Form*)> act;  // run while the file is held, then once it is free
        std::function<QString(ui::Form*)> shown;
        const char* held;
        const char* free;
    } cases[] = {
        {"product list", [] { return nullptr; }, [&](ui::Form*) { open("productmgr"); },
         [&](ui::Form*) { return names(ui::Windows::loaded(QStringLiteral("productmgr"))); }, "", "Widget"},
        {"product search",
         [&] {
             // Bolt is added and "Wid" typed before the hold. The held search leaves the
             // unfiltered "Widget,Bolt", while the free one filters to "Widget".
             addProduct(QStringLiteral("Bolt"), QStringLiteral("B7"));
             ui::Form* list = open("productmgr");
             list->control<ui::TextBox>(QStringLiteral("product"))->setText(QStringLiteral("Wid"));
             return list;
         },
         [](ui::Form* list) { list->control<ui::TextBox>(QStringLiteral("product"))->typeKey(13); },
         names, "Widget,Bolt", "Widget"},
        {"number look-up", [&] { return openRows(QStringLiteral("rowsSalesAdd")); },
         [](ui::Form* rows) {
             // The description cell is emptied, then A10 is typed key by key. Only the Enter after
             // it does the look-up that fills the product cell.
             type(rows, QStringLiteral("description"), 0, QString());
             typeKeys(rows, QStringLiteral("description"), 0, QStringLiteral("A10"));   // no box while typing
             box(rows, QStringLiteral("description"), 0)->typeKey(13);
         },
         [](ui::Form* rows) { return text(rows, QStringLiteral("product"), 0); }, "", "Widget"},
        {"supplier list refreshed",
         [&] {
             ui::Form* list = open("frmGYS");
             // 乙 with 200 is added after the list opened, so a refresh that reads shows 2 rows and
             // 300 (100 + 200), while a held one keeps "1|100".
             addSupplier(QStringLiteral("乙"), QStringLiteral("现金"), QStringLiteral("200"));
             return list;
         },
         [](ui::Form* list) { dynamic_cast<sales::FrmGYS*>(list)->DataGridFresh(); },
         [](ui::Form* list) { return QString::number(grid(list)->rowCount()) + QLatin1Char('|') + caption(list, "Label3"); },
         "1|100", "2|300"},
        {"supplier list opened", [] { return nullptr; }, [&](ui::Form*) { open("frmGYS"); },
         [](ui::Form*) {
             // Opened while held, the list has no rows and an empty Label3.
             ui::Form* list = ui::Windows::loaded(QStringLiteral("frmGYS"));
             return QString::number(grid(list)->rowCount()) + QLatin1Char('|') + caption(list, "Label3");
         },
         "0|", "1|100"},
        {"supplier editor",
         [&] {
             ui::Form* list = open("frmGYS");
             // Selects 甲, whose name the editor is expected to show once it opens on the free
             // file.
             grid(list)->clickRow(0);
             return list;
         },
         [&](ui::Form*) { open("frmGysEdit"); },
         [](ui::Form*) {
             ui::Form* editor = ui::Windows::loaded(QStringLiteral("frmGysEdit"));
             // An editor that was refused while the file was held is not loaded at all, which
             // gives "closed".
             return editor ? editor->control<ui::TextBox>(QStringLiteral("GYS_MC"))->text() : QStringLiteral("closed");
         },
         "closed", "甲"},
        {"order editor", [] { return nullptr; },
         [&](ui::Form*) {
             // The editor opens on the order whose id is in CurrentRecordId.
             Mymode::CurrentRecordId = order;
             open("SalesDetail");
         },
         [](ui::Form*) {
             ui::Form* editor = ui::Windows::loaded(QStringLiteral("SalesDetail"));
             // While held, the editor opens with an empty product cell and a disabled save button.
             return text(editor, QStringLiteral("product"), 0)
                 + (editor->control<ui::PictureButton>(QStringLiteral("command1"))->isEnabled() ? "|saves" : "|cannot save");
         },
         "|cannot save", "Widget|saves"},
        {"slip reprint",
         [&] {
             // The editor opens before the hold, so only the reprint meets the held file, and it
             // must print nothing.
             Mymode::CurrentRecordId = order;
             return open("SalesDetail");
         },
         [](ui::Form* editor) { dynamic_cast<sales::SalesDetail*>(editor)->PrintDeliverySlip(); },
         [&](ui::Form*) { return QString::number(printer.printed().size()); }, "0", "1"},
        {"purchase order", [] { return nullptr; }, [&](ui::Form*) { open("frmJHd"); },
         [](ui::Form*) {
             // The supplier box of the purchase order lists 甲 only when the read succeeds.
             return QString::number(
                 ui::Windows::loaded(QStringLiteral("frmJHd"))->control<ui::ComboBox>(QStringLiteral("GYS_MC"))->listCount());
         },
         "0", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // before runs with the file free. Its window, if any, stays open through both attempts.
        ui::Form* window = c.before();
        messages.clear();
        {
            OtherWorkstationWriting other(Hold::Exclusive);
            c.act(window);
        }
        // Exactly one message, the busy text, for every kind of read.
        expectOnly(kBusyRead);
        EXPECT_EQ(c.shown(window), QString::fromUtf8(c.held));

        backToTheEventLoop();
        // Cases without a window close whatever the held attempt opened, so the second attempt
        // opens the window anew.
        if (!window) ui::Windows::unloadAll();
        c.act(window);
        // On failure, the last message text is printed.
        EXPECT_TRUE(messages.shown().empty()) << messages.lastText().toStdString();
        EXPECT_EQ(c.shown(window), QString::fromUtf8(c.free));
        ui::Windows::unloadAll();
        // Only 甲 and Widget are kept, so every case starts from the same rows.
        exec(QStringLiteral("delete from GYS where GYS_MC<>'甲'"));
        exec(QStringLiteral("delete from product where product<>'Widget'"));
    }
}

TEST_F(HeldFile, ADeleteRefusedOnAHeldFileSaysSoAndNothingOfKeptInput)
{
    // Unlike the save refusal in the first test, this text says nothing about input being kept.
    const QString refused = QStringLiteral("记录删除失败，数据未改变。另一台电脑正在使用数据文件，这次没有改变任何数据，请再试一次");
    const struct {
        const char* kind;
        const char* remove;
        const char* table;
        const char* title;
        Hold hold;
    } cases[] = {
        {"productmgr", "command1", "product", "产品管理", Hold::Write},
        {"productmgr", "command1", "product", "产品管理", Hold::Exclusive},
        {"frmGYS", "command3", "GYS", "供应商资料", Hold::Write},
        {"frmGYS", "command3", "GYS", "供应商资料", Hold::Exclusive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.hold == Hold::Write ? " write" : " exclusive"));
        // The free delete of the previous case removed the only row, so it is added again.
        if (!count(QStringLiteral("select count(*) from GYS"))) addSupplier(QStringLiteral("甲"));
        if (!count(QStringLiteral("select count(*) from product"))) addProduct(QStringLiteral("Widget"), QStringLiteral("A10"));
        const QString rows = QStringLiteral("select count(*) from ") + QLatin1String(c.table);
        ui::Form* window = ui::Windows::open(QLatin1String(c.kind));
        // The delete acts on the selected first row.
        grid(window)->clickRow(0);
        messages.clear();
        {
            OtherWorkstationWriting other(c.hold);
            // Answers Yes to the confirmation the delete asks first.
            messages.answerNext(ui::Answer::Yes);
            click(window, c.remove);
        }
        // The confirmation comes first, then the refusal, with the window's own title.
        ASSERT_EQ(messages.shown().size(), 2u);
        EXPECT_EQ(messages.shown()[1].text, refused);
        EXPECT_EQ(messages.shown()[1].title, QString::fromUtf8(c.title));
        // The refused delete kept the row under either hold.
        EXPECT_EQ(count(rows), 1);

        backToTheEventLoop();
        messages.clear();
        messages.answerNext(ui::Answer::Yes);
        click(window, c.remove);
        // With the file free, only the confirmation is shown, and the row is gone.
        EXPECT_EQ(messages.shown().size(), 1u) << messages.lastText().toStdString();
        EXPECT_EQ(count(rows), 0);
        ui::Windows::unloadAll();
    }
}

} // namespace
