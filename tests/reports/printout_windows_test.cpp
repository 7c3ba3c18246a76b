// The printouts as windows: opened by name, they read the stored customer
// list afresh each time they load and show it in their preview, telling how
// far a long one has come.
#include "platform/print/preview.h"
#include "tests/reports/printout_fixture.h"
#include "tests/support/printers.h"

#include <QCoreApplication>
#include <QLabel>
#include <QRegularExpression>

namespace {

using PrintoutWindows = CustomerPrintouts;

struct Kind {
    QString name;
    QString caption;
};
const std::vector<Kind> kKinds = {{QStringLiteral("DataReport1"), QStringLiteral("标签打印")},
                                  {QStringLiteral("DataReport2"), QStringLiteral("列表打印")}};

int shownRows(const QString& kind)
{
    auto* preview = dynamic_cast<print::PreviewForm*>(ui::Windows::loaded(kind));
    return preview && preview->report() ? int(preview->report()->rows().values.size()) : -1;
}

TEST_F(PrintoutWindows, EachLoadReadsTheListAfreshAndAnOpenWindowKeepsItsRows)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name.toStdString());
        exec(QStringLiteral("delete from company"));
        addNumberedCustomers(3);
        setCustomerList();

        ui::Form* window = ui::Windows::open(kind.name);
        ASSERT_TRUE(dynamic_cast<print::PreviewForm*>(window));
        EXPECT_EQ(window->caption(), kind.caption);
        EXPECT_EQ(shownRows(kind.name), 3);

        addNumberedCustomers(1);
        ui::Windows::open(kind.name);            // already open: brought to the front as it is
        EXPECT_EQ(shownRows(kind.name), 3);

        ui::Windows::unload(kind.name);
        ui::Windows::open(kind.name);
        EXPECT_EQ(shownRows(kind.name), 4);
        ui::Windows::unload(kind.name);
    }
}

// A list that cannot be read is told, and no preview opens: an empty page
// must not pass for a list without customers.
TEST_F(PrintoutWindows, AListThatCannotBeReadIsToldAndOpensNoPreview)
{
    const struct {
        QString sql;
        QString message;
    } cases[] = {{QStringLiteral("select nonsense from nowhere"),
                  QStringLiteral("没能读出数据：数据文件中缺少数据表：这个数据文件不完整或不是本系统的，请换回备份的数据文件")},
                 {QString(), QStringLiteral("没能读出数据：SQL 语句为空")}};
    for (const auto& c : cases) {
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(kind.name.toStdString());
            Mymode::CustListSql = c.sql;
            EXPECT_EQ(ui::Windows::open(kind.name), nullptr);
            expectOnly(c.message);
            EXPECT_EQ(ui::Windows::loaded(kind.name), nullptr);
        }
    }
}

// Printed from its preview, a printout keeps every word out of the strips
// the printer reports it cannot print, and 4 mm from each edge where it
// reports none (the PDF queue). The labels keep their size and their order:
// eight to an A4 sheet between a strip at its top and one at its foot, fewer
// when the printer's strip at the foot is wider than that.
TEST_F(PrintoutWindows, NoWordFallsWhereThePrinterPrintsNothing)
{
    constexpr double kLabelHeight = 2025;
    const QRegularExpression customerName(QStringLiteral("^客户\\d\\d$"));
    addNumberedCustomers(20);
    setCustomerList();
    for (const Kind& kind : kKinds)
        for (const ReportingPrinter& reporting : kReportingPrinters) {
            SCOPED_TRACE(kind.name.toStdString() + ", " + reporting.what);
            const bool isLabels = kind.name == QStringLiteral("DataReport1");
            const std::vector<PdfPage> pages = printedFromPreview(kind.name, reporting.strips);
            EXPECT_EQ(wordsWhereNothingPrints(pages, reporting.strips), QString());
            QStringList names;
            for (const PdfPage& page : pages) {
                const PdfWord* previous = nullptr;
                int onPage = 0;
                for (const PdfWord& word : page.words)
                    if (customerName.match(word.text).hasMatch()) {
                        names << word.text;
                        ++onPage;
                        if (isLabels && previous) EXPECT_NEAR(word.top - previous->top, kLabelHeight, 5) << word.text.toStdString();
                        previous = &word;
                    }
                if (isLabels && &page != &pages.back()) EXPECT_EQ(onPage, reporting.strips.bottom() > 400 ? 7 : 8);
            }
            for (int i = 0; i < 20; ++i) EXPECT_EQ(names.value(i), QStringLiteral("客户%1").arg(20 - i, 2, 10, QLatin1Char('0')));
            EXPECT_EQ(names.size(), 20);
        }
}

// What the page number of a preview says each time it is painted.
class PageNumberPaints : public QObject {
public:
    PageNumberPaints() { QCoreApplication::instance()->installEventFilter(this); }
    ~PageNumberPaints() override { QCoreApplication::instance()->removeEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == QStringLiteral("lblPage"))
            if (auto* label = qobject_cast<QLabel*>(watched)) texts << label->text();
        return false;
    }
};

// A long list is laid out with its preview on screen, the page number telling
// how many of its rows are done; a short one opens without it.
TEST_F(PrintoutWindows, ALongListShowsHowFarItsLayoutHasCome)
{
    addNumberedCustomers(600);
    setCustomerList();
    QStringList progress;
    for (int done = 100; done <= 600; done += 100)
        progress << QStringLiteral("正在排版：第 %1 行，共 600 行").arg(done);
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name.toStdString());
        PageNumberPaints paints;
        ASSERT_TRUE(ui::Windows::open(kind.name));
        EXPECT_EQ(paints.texts.filter(QStringLiteral("正在排版")), progress);
        EXPECT_EQ(shownRows(kind.name), 600);
        ui::Windows::unload(kind.name);
    }
    exec(QStringLiteral("delete from company where id > 3"));
    for (const Kind& kind : kKinds) {
        PageNumberPaints paints;
        ASSERT_TRUE(ui::Windows::open(kind.name));
        EXPECT_TRUE(paints.texts.filter(QStringLiteral("正在排版")).isEmpty());
        ui::Windows::unload(kind.name);
    }
}

} // namespace
