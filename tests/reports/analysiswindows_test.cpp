// The analysis windows as the operator uses them: the date checks, the run
// that fills text, totals and chart and shows the chart tab, the chart types,
// a wide chart read while it scrolls and shown from its first row on every
// run, and the trend window's product choice.
#include "salesfixture.h"

#include "platform/ui/chart.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/tabcontrol.h"
#include "platform/ui/windows.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

namespace {

// Opens an analysis form by its kind and finds its controls by name; form_ holds the form opened
// last, so every helper below needs open to be called first.
class AnalysisWindows : public SalesData {
protected:
    ui::Form* open(const char* kind)
    {
        form_ = ui::Windows::open(QString::fromLatin1(kind));
        return form_;
    }
    template <class T>
    T* ctl(const char* name) { return form_->control<T>(QString::fromLatin1(name)); }
    // The chart is the control named MSChart1 on whichever form was opened.
    ui::Chart* chart() { return ctl<ui::Chart>("MSChart1"); }
    // The result text as the box shows it (its lines end in CR LF; the box keeps the line breaks).
    QString text() { return ctl<ui::TextArea>("Text3")->text().replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }
    // Runs the analysis by clicking command3, the same button the operator uses.
    void run() { ctl<ui::CommandButton>("command3")->click(); }

    // Three products sold today.
    void sellToday()
    {
        const int c = addCustomer(QStringLiteral("甲"));
        // Amounts are 2 × 3 = 6, 5 × 1 = 5 and 1.5 × 2 = 3, so a run by product totals 14.
        addLine(c, QStringLiteral("a"), QStringLiteral("2009-6-15 9:00:00"), QStringLiteral("笔"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("6"));
        addLine(c, QStringLiteral("b"), QStringLiteral("2009-6-15 9:00:00"), QStringLiteral("纸"), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("5"));
        addLine(c, QStringLiteral("c"), QStringLiteral("2009-6-15 9:00:00"), QStringLiteral("墨"), QStringLiteral("1.5"), QStringLiteral("2"), QStringLiteral("3"));
    }

    // Fraction of the chart's pixels drawn in the series' colour, rendered to a PNG file and read back.
    double seriesCoverage()
    {
        // The grab is written to a PNG under path() and read back, so the count sees the pixels as
        // they were encoded.
        const QString file = path(QStringLiteral("chart.png"));
        // A failed save returns 0, which is below every coverage threshold.
        if (!chart()->grab().save(file, "PNG")) return 0;
        const QImage picture(file);
        const QRgb colour = ui::Chart::seriesColor().rgb();
        int hits = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if ((picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++hits;
        // For example, 960 hits on an 800 × 600 image give 0.002.
        return double(hits) / (picture.width() * picture.height());
    }

    ui::Form* form_ = nullptr;
};

TEST_F(AnalysisWindows, DateChecksLeaveTheLastResult)
{
    sellToday();
    open("AnalySalesGc");
    // The start picker opens on 2009-6-15, the day sellToday sells on, and the first grouping
    // option is selected.
    EXPECT_EQ(ctl<ui::DatePicker>("text1")->value(), day(2009, 6, 15));
    EXPECT_TRUE(ctl<ui::OptionButton>("Option1(0)")->value());
    run();
    const QString shown = text();
    EXPECT_EQ(ctl<ui::Label>("Label3")->caption(), QStringLiteral("总金额：14"));
    auto* tabs = ctl<ui::TabControl>("SSTab1");
    // A successful run switches to the chart tab, index 1.
    EXPECT_EQ(tabs->tab(), 1);
    // Moving to another tab lets the failing runs below show that they leave the tab alone.
    tabs->setTab(2);

    ctl<ui::DatePicker>("text1")->setValue(QDate());
    run();
    expectOnly(QStringLiteral("请输入有效的开始时间格式"));
    // The start date is made valid again so the end-date check is reached; the grouping changes as
    // well, yet the earlier product result stays.
    ctl<ui::DatePicker>("text1")->setToday();
    ctl<ui::DatePicker>("text2")->setValue(QDate());
    ctl<ui::OptionButton>("Option1(1)")->setValue(true);
    run();
    expectOnly(QStringLiteral("请输入有效的结束时间格式"));
    EXPECT_EQ(text(), shown);
    EXPECT_EQ(ctl<ui::Label>("Label3")->caption(), QStringLiteral("总金额：14"));
    EXPECT_EQ(chart()->rowCount(), 3);
    EXPECT_EQ(tabs->tab(), 2);

    // Start after end: the heading alone, bare totals, no chart rows, the chart tab.
    ctl<ui::DatePicker>("text2")->setValue(day(2009, 6, 14));
    // A start of the 15th with an end of the 14th is not an error: the run shows the customer
    // heading and raises no message.
    run();
    EXPECT_EQ(text(), QStringLiteral("\r\n      客户名称    \t销售金额\t未付金额"));
    EXPECT_EQ(ctl<ui::Label>("Label3")->caption(), QStringLiteral("总金额："));
    EXPECT_EQ(ctl<ui::Label>("Label4")->caption(), QStringLiteral("未付金额："));
    EXPECT_EQ(chart()->rowCount(), 0);
    EXPECT_EQ(tabs->tab(), 1);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(AnalysisWindows, ChartHoldsItsDataAcrossTypes)
{
    sellToday();
    open("AnalySalesGc");
    // Option5 selects the chart type, and this run draws with it.
    ctl<ui::OptionButton>("Option5")->setValue(true);   // "三维折线图" draws type 3
    run();
    EXPECT_EQ(chart()->chartType(), 3);
    EXPECT_EQ(chart()->titleText(), QStringLiteral("按产品统计"));
    ASSERT_EQ(chart()->rowCount(), 3);
    QStringList labels;
    QList<double> values;
    // Rows are numbered from 1; setRow chooses the row that rowLabel and data read.
    for (int row = 1; row <= 3; ++row) {
        chart()->setRow(row);
        labels << chart()->rowLabel();
        values << chart()->data();
        EXPECT_EQ(chart()->shownLabel(row), labels.back()) << row;
    }
    EXPECT_TRUE(labels.contains(QStringLiteral("纸")));
    // 纸 sold 5 × 1, so its value is 5.
    EXPECT_EQ(values[labels.indexOf(QStringLiteral("纸"))], 5.0);

    // Another type redraws the same data without asking the database again.
    exec(QStringLiteral("delete from SalesMX"));
    ctl<ui::OptionButton>("Option4")->setValue(true);
    EXPECT_EQ(chart()->chartType(), 1);
    EXPECT_EQ(chart()->columnLabel(), QStringLiteral("销售额"));
    for (int row = 1; row <= 3; ++row) {
        chart()->setRow(row);
        EXPECT_EQ(chart()->data(), values[row - 1]) << row;
        EXPECT_EQ(chart()->shownLabel(row), labels[row - 1]) << row;
    }
    ctl<ui::OptionButton>("Option7")->setValue(true);
    EXPECT_EQ(chart()->chartType(), 4);

    // The type stays when a later run refills the chart.
    run();
    EXPECT_EQ(chart()->chartType(), 4);
    // The refill from the emptied table leaves 0 rows but keeps type 4.
    EXPECT_EQ(chart()->rowCount(), 0);
}

TEST_F(AnalysisWindows, EveryChartTypeDraws)
{
    sellToday();
    open("AnalySalesGc");
    // A fixed size makes the coverage fraction a share of a known area.
    form_->resize(800, 600);
    ctl<ui::TabControl>("SSTab1")->setTab(1);
    run();
    for (const char* option : {"Option3", "Option4", "Option5", "Option6", "Option7"}) {
        ctl<ui::OptionButton>(option)->setValue(true);
        // Each chart type must colour more than 0.2% of the grabbed pixels in the series colour.
        EXPECT_GT(seriesCoverage(), 0.002) << option;
    }
    // A start after the end gives no rows, and the empty chart must still render.
    ctl<ui::DatePicker>("text1")->setValue(day(2009, 6, 16));
    run();
    EXPECT_EQ(chart()->rowCount(), 0);
    EXPECT_FALSE(chart()->grab().isNull());
}

TEST_F(AnalysisWindows, ChartRowsKeepTheirOwnCustomerAndAmount)
{
    // Two customers of one name and a third: three bars, each with its own amount.
    addOrder(addCustomer(QStringLiteral("同名")), QStringLiteral("a"), QStringLiteral("2009-6-15 0:00:00"), QStringLiteral("10"));
    // A second customer with the same name has its own id, so its 20 gets its own row instead of
    // merging into 30.
    addOrder(addCustomer(QStringLiteral("同名")), QStringLiteral("b"), QStringLiteral("2009-6-15 0:00:00"), QStringLiteral("20"));
    addOrder(addCustomer(QStringLiteral("别的")), QStringLiteral("c"), QStringLiteral("2009-6-15 0:00:00"), QStringLiteral("30"));
    open("AnalySalesGc");
    // Option1(1) groups by customer.
    ctl<ui::OptionButton>("Option1(1)")->setValue(true);
    run();
    ASSERT_EQ(chart()->rowCount(), 3);
    const QStringList names{"同名", "同名", "别的"};
    const QList<double> amounts{10, 20, 30};
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(chart()->shownLabel(row), names[row - 1]) << row;
        chart()->setRow(row);
        EXPECT_EQ(chart()->data(), amounts[row - 1]) << row;
    }
    // The value text is the name, a full-width colon and then the amount.
    EXPECT_EQ(chart()->valueText(3), QStringLiteral("别的：30"));
}

TEST_F(AnalysisWindows, HundredsOfProductsScrollInTheirOrder)
{
    const int c = addCustomer(QStringLiteral("甲"));
    QStringList names;
    for (int i = 0; i < 300; ++i) {
        // Three-digit zero padding makes text order match number order, so names already holds the
        // expected order from 000 to 299.
        names << QStringLiteral("产品%1").arg(i, 3, 10, QLatin1Char('0'));
        addLine(c, QStringLiteral("k%1").arg(i), QStringLiteral("2009-6-15 9:00:00"), names.back(), QStringLiteral("1"),
                QString::number(i + 1), QString::number(i + 1));
    }
    open("AnalySalesGc");
    // The form is shown so that the scroll bar's visibility is real.
    form_->show();
    run();
    ASSERT_EQ(chart()->rowCount(), 300);
    QStringList shown;
    for (int row = 1; row <= 300; ++row) shown << chart()->shownLabel(row);
    EXPECT_EQ(shown, names);
    EXPECT_TRUE(chart()->labelsUpright());
    EXPECT_TRUE(chart()->horizontalScrollBar()->isVisible());
    // Three hundred bars are wider than the view, so the chart scrolls horizontally.
    EXPECT_GT(chart()->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(chart()->grab().save(path(QStringLiteral("products.png")), "PNG"));
}

TEST_F(AnalysisWindows, CustomersOfOneNameStartAreToldApartInAWideChart)
{
    // 300 customers whose names share their first six characters, each with
    // one order today: the chart scrolls, and each bar shows its customer's
    // whole name and amount.
    QStringList names;
    for (int i = 0; i < 300; ++i) {
        // The names differ only from the number onward.
        names << QStringLiteral("深圳周记1%1贸易有限公司").arg(i);
        // Amounts are 1000 + i, so the 1-based row r carries 999 + r: row 151 has 1150.
        addOrder(addCustomer(names.back()), QStringLiteral("o%1").arg(i), QStringLiteral("2009-6-15 0:00:00"),
                 QString::number(1000 + i));
    }
    open("AnalySalesGc");
    form_->show();
    ctl<ui::OptionButton>("Option1(1)")->setValue(true);
    run();
    ui::Chart* shown = chart();
    ASSERT_EQ(shown->rowCount(), 300);
    // Pending events are processed so that layout finishes before the scroll bar is read.
    QCoreApplication::processEvents();
    QScrollBar* bar = shown->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    // Scrolls to half the range, which puts the middle of the list in view.
    bar->setValue(bar->maximum() / 2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown->grab().save(path(QStringLiteral("customers.png")), "PNG"));

    // The bar in the middle of the view, at its middle height and on its label.
    const QRect view = shown->viewport()->rect();
    int row = 1;
    while (shown->pointOf(row + 0.5, 0).x() < view.center().x()) ++row;
    // A row past 100 shows that the scroll really moved the view.
    ASSERT_GT(row, 100);
    const QString whole = names[row - 1] + QStringLiteral("：") + QString::number(999 + row);
    const auto at = [&](double value) { return shown->pointOf(row, value); };
    // The first probe sits at value 500, halfway up a bar of about 1000; the second sits 20 pixels
    // below the base, on the bar's label.
    for (const QPoint& rest : {at(500), at(0) + QPoint(0, 20)}) {
        // Tips left over from the previous probe are hidden, so the visibility check reflects this
        // event alone.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits("QTipLabel")) top->hide();
        // The help event carries both local and global positions, as Qt delivers it on hover.
        QHelpEvent help(QEvent::ToolTip, rest, shown->viewport()->mapToGlobal(rest));
        QCoreApplication::sendEvent(shown->viewport(), &help);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), whole);
    }
}

TEST_F(AnalysisWindows, ASecondRunShowsTheChartFromItsFirstCustomer)
{
    for (int i = 0; i < 300; ++i)
        addOrder(addCustomer(QStringLiteral("客户%1").arg(i + 1)), QStringLiteral("o%1").arg(i), QStringLiteral("2009-6-15 0:00:00"),
                 QString::number(100 + i));
    open("AnalySalesGc");
    form_->show();
    ctl<ui::OptionButton>("Option1(1)")->setValue(true);
    auto* tabs = ctl<ui::TabControl>("SSTab1");
    ui::Chart* shown = chart();
    // Finds the first row whose right edge lies past the plot area's left edge, with 1 pixel of
    // slack: the leftmost customer in view.
    const auto firstCustomerInView = [&] {
        const double left = shown->plotArea().left();
        int row = 1;
        while (shown->pointOf(row + 0.5, 0).x() <= left + 1) ++row;
        return shown->shownLabel(row);
    };
    for (int runs = 1; runs <= 2; ++runs) {
        // Starting on tab 0 shows that the run itself brings up the chart tab.
        tabs->setTab(0);
        QTest::mouseClick(ctl<ui::CommandButton>("command3"), Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(tabs->tab(), 1);
        ASSERT_EQ(shown->rowCount(), 300);
        // Every run must scroll back to 0, including the second one after the first run's wheel
        // turns moved the view.
        EXPECT_EQ(shown->horizontalScrollBar()->value(), 0) << runs;
        EXPECT_EQ(firstCustomerInView(), QStringLiteral("客户1")) << runs;
        // The operator turns the wheel over the chart, ten notches on.
        const QPoint at = shown->viewport()->rect().center();
        for (int notch = 0; notch < 10; ++notch) {
            // An angle delta of −120 is one notch downward.
            QWheelEvent wheel(at, shown->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(shown->viewport(), &wheel);
        }
        QCoreApplication::processEvents();
        // Each notch moves wheelScrollLines rows, so with 3 lines ten notches take the first
        // customer from 1 to 31.
        EXPECT_EQ(firstCustomerInView(), QStringLiteral("客户%1").arg(1 + 10 * QApplication::wheelScrollLines())) << runs;
    }
}

TEST_F(AnalysisWindows, TrendForOneChosenProduct)
{
    const int c = addCustomer(QStringLiteral("甲"));
    // Both products are added so that the combo lists two entries.
    addProduct(QStringLiteral("Jim's 笔"), QString(), QStringLiteral("1"), QStringLiteral("1"));
    addProduct(QStringLiteral("纸"), QString(), QStringLiteral("1"), QStringLiteral("1"));
    addLine(c, QStringLiteral("a"), QStringLiteral("2009-6-15 9:00:00"), QStringLiteral("Jim's 笔"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("6"));
    addLine(c, QStringLiteral("b"), QStringLiteral("2009-6-15 9:00:00"), QStringLiteral("纸"), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("5"));
    open("AnalySalesQs");
    auto* products = ctl<ui::ComboBox>("Combo1");
    // The product list stays hidden until the single-product option is chosen.
    EXPECT_TRUE(products->isHidden());
    ctl<ui::OptionButton>("Option2(1)")->setValue(true);
    EXPECT_FALSE(products->isHidden());
    ASSERT_EQ(products->listCount(), 2);
    // The first entry is Jim's 笔: the day row shows its 2 × 3 = 6 and quantity 3.
    products->pick(0);
    ctl<ui::OptionButton>("Option1(2)")->setValue(true);
    run();
    // For a single product, the day row's unpaid column is one space.
    EXPECT_EQ(text(), QStringLiteral("\r\n   日 期  \t销售金额\t未付金额\t销售数量\r\n2009-6-15\t6\t \t3"));
    EXPECT_EQ(ctl<ui::Label>("Label4")->caption(), QStringLiteral("总数量：3"));
    EXPECT_EQ(chart()->titleText(), QStringLiteral("按天分析图表"));
    ctl<ui::OptionButton>("Option2(0)")->setValue(true);
    // Going back to all products hides the list again.
    EXPECT_TRUE(products->isHidden());
    ctl<ui::CommandButton>("command5")->click();
    // command5 closes the window, and it is then no longer loaded.
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("AnalySalesQs")), nullptr);
}

} // namespace
