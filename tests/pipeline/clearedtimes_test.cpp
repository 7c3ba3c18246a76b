// A date or time the clerk clears in an editor is stored cleared, as a new
// record stores an empty box, and the editor opened again shows it empty;
// the other date of the record stays as stored.
#include "tests/pipeline/pipelinefixture.h"

#include "platform/ui/windows.h"
#include "tests/support/clerkhand.h"

#include <QTest>

namespace {

// Fixture with a fixed clock, the reference lists the editors draw on, and one customer that each
// record made by addRecord belongs to.
class ClearedTimes : public PipelineTest {
protected:
    void SetUp() override
    {
        PipelineTest::SetUp();
        // Fixes the clock so every run sees the same current time.
        setNow(QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
        setReferenceValues(QStringLiteral("regarding"), {QStringLiteral("电话拜访")});
        setReferenceValues(QStringLiteral("servertype"), {QStringLiteral("维修")});
        customer = addCustomer(QStringLiteral("华东贸易"));
    }

    // Inserts one record into the named table with both of its date columns filled and returns its
    // id; any table other than KH_ACT and service is taken as a quotation.
    int addRecord(const QString& table)
    {
        const QString id = QString::number(customer);
        if (table == QLatin1String("KH_ACT"))
            return insert(table, {{QStringLiteral("companyid"), id}, {QStringLiteral("ActionTitle"), QStringLiteral("回访")},
                                  {QStringLiteral("BeginTime"), QStringLiteral("2026-2-27 14:30:00")},
                                  {QStringLiteral("endtime"), QStringLiteral("2026-2-28 9:00:00")},
                                  {QStringLiteral("alert"), QStringLiteral("0")}});
        if (table == QLatin1String("service"))
            return insert(table, {{QStringLiteral("companyid"), id}, {QStringLiteral("service_title"), QStringLiteral("维修")},
                                  {QStringLiteral("service_connect"), QStringLiteral("李四")},
                                  {QStringLiteral("service_type"), QStringLiteral("维修")},
                                  {QStringLiteral("service_Begintime"), QStringLiteral("2026-2-20 9:00:00")},
                                  {QStringLiteral("service_endtime"), QStringLiteral("2026-2-21 17:00:00")},
                                  {QStringLiteral("service_end"), QStringLiteral("已完成")}});
        // A quotation first gets one line joined to it by the indexflag k1; its unitprice 20 is
        // price 10 times num 2 at zk 100, matching the header's totalmoney 20.
        insert(QStringLiteral("chanceMX"), {{QStringLiteral("indexflag"), QStringLiteral("k1")},
                                            {QStringLiteral("companyid"), id},
                                            {QStringLiteral("productname"), QStringLiteral("打印机")},
                                            {QStringLiteral("price"), QStringLiteral("10")},
                                            {QStringLiteral("num"), QStringLiteral("2")},
                                            {QStringLiteral("zk"), QStringLiteral("100")},
                                            {QStringLiteral("unitprice"), QStringLiteral("20")}});
        return insert(table, {{QStringLiteral("companyid"), id}, {QStringLiteral("chance_title"), QStringLiteral("报价")},
                              {QStringLiteral("chance_connect"), QStringLiteral("李四")},
                              {QStringLiteral("salesdate"), QStringLiteral("2026-4-1")},
                              {QStringLiteral("createtime"), QStringLiteral("2026-3-1")},
                              {QStringLiteral("totalmoney"), QStringLiteral("20")},
                              {QStringLiteral("indexflag"), QStringLiteral("k1")}});
    }

    // True only when the row exists and the column holds SQL NULL. An empty string gives false,
    // and so does a missing row, which counts 0. This tells a cleared date from one stored as
    // empty text.
    bool isNull(const QString& table, int id, const QString& column)
    {
        return count(QStringLiteral("select count(*) from %1 where id=%2 and %3 is null").arg(table).arg(id).arg(column)) == 1;
    }

    // Id of the customer from SetUp, written into companyid of each record.
    int customer = 0;
};

TEST_F(ClearedTimes, AClearedBoxIsStoredClearedAndShownEmpty)
{
    // One case per date box: the editor form, the table and column behind the box, the message the
    // save shows, and the record's other date, which must not change.
    const struct {
        const char* editor;
        const char* table;
        const char* box;
        const char* column;
        const char* saved;
        const char* kept;   // another date column of the record, untouched
    } cases[] = {
        {"ActionDetal", "KH_ACT", "BeginTime", "BeginTime", "活动已成功修改", "endtime"},
        {"ActionDetal", "KH_ACT", "EndTime", "endtime", "活动已成功修改", "BeginTime"},
        {"ServiceDetal", "service", "service_Begintime", "service_Begintime", "服务反馈已成功修改", "service_endtime"},
        {"ServiceDetal", "service", "service_endtime", "service_endtime", "服务反馈已成功修改", "service_Begintime"},
        {"ChanceDetail", "chance", "salesdate", "salesdate", "机会报价修改操作成功！", "createtime"},
    };
    // Each case makes its own record, so a column cleared in one case never shows in the next.
    for (const auto& c : cases) {
        const std::string what = std::string(c.editor) + " " + c.box;
        const QString table = QString::fromLatin1(c.table);
        const int id = addRecord(table);
        // Read before editing, so the later compare shows that the save left this column alone.
        const QString kept = column(table, id, QString::fromLatin1(c.kept));
        ui::Form* window = openFor(QString::fromLatin1(c.editor), id);
        window->show();
        clerk::activate(window);
        auto* box = window->control<ui::TextBox>(QString::fromLatin1(c.box));
        // The box must start filled, or clearing it would prove nothing.
        ASSERT_FALSE(box->text().isEmpty()) << what;
        // Clears the box as a clerk does: click in, select all with Ctrl+A, then delete.
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        EXPECT_EQ(box->text(), QString()) << what;
        // command1 is the editor's save button; expectOnly then requires its success message to be
        // the only one shown.
        clerk::press(window->control<ui::PictureButton>(QStringLiteral("command1")));
        expectOnly(QString::fromUtf8(c.saved));
        EXPECT_TRUE(isNull(table, id, QString::fromLatin1(c.column))) << what;
        EXPECT_EQ(column(table, id, QString::fromLatin1(c.kept)), kept) << what;

        // Reopening reads the record afresh; the cleared NULL must come back as an empty box, not
        // as a default or zero date.
        window = openFor(QString::fromLatin1(c.editor), id);
        EXPECT_EQ(text(window, QString::fromLatin1(c.box)), QString()) << what;
        // Unloaded so that the next case opens a fresh window.
        ui::Windows::unload(window);
    }
}

} // namespace
