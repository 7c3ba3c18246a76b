// The report windows as the operator uses them: the report chosen at load,
// runs with their date checks, the header sort, the proportional layout, and
// the detail report's filters and export.
#include "salesfixture.h"

#include "common/mymode.h"
#include "platform/ui/datepicker.h"
#include "platform/ui/listview.h"
#include "platform/ui/tabcontrol.h"
#include "platform/ui/windows.h"
#include "reports/reportwindow.h"
#include "tests/support/clerkhand.h"
#include "tests/support/desktopprobe.h"
#include "tests/support/xlsread.h"

#include <QDir>
#include <QFontMetrics>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

namespace {

// Fixture over the sales data. open() chooses the report through the shared Mymode::ReportSelector
// before opening the window, and every helper reads controls by name from form_, the last window
// opened.
class ReportWindows : public SalesData {
protected:
    // The selector is set before the window opens because the window reads it when it loads. Once
    // a window is open, a new selector changes nothing.
    ui::Form* open(const char* kind, const char* selector = "")
    {
        Mymode::ReportSelector = QString::fromLatin1(selector);
        form_ = ui::Windows::open(QString::fromLatin1(kind));
        return form_;
    }
    // Looks up a control of form_ by name, so open() must have run first.
    template <class T>
    T* ctl(const char* name) { return form_->control<T>(QString::fromLatin1(name)); }
    // ListView3 is the summary and stock list. The sales detail report uses ListView1 instead.
    ui::ListView* list(const char* name = "ListView3") { return ctl<ui::ListView>(name); }
    // Label3 holds the totals line, for example "小计：10.5".
    QString totals() { return ctl<ui::Label>("Label3")->caption(); }
    QStringList captions()
    {
        QStringList all;
        for (int i = 0; i < list()->columnCount(); ++i) all << list()->columnCaption(i);
        return all;
    }
    bool selected(const char* option) { return ctl<ui::OptionButton>(option)->value(); }

    // The controls the window placed, with their geometry in pixels.
    std::map<QString, QRect> placed()
    {
        // Only direct children that have a name are keyed. A second pass then lists each ui::Label
        // child under its own name.
        std::map<QString, QRect> geometry;
        for (QWidget* control : form_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!control->objectName().isEmpty()) geometry[control->objectName()] = control->geometry();
        for (ui::Label* label : form_->findChildren<ui::Label*>(QString(), Qt::FindDirectChildrenOnly))
            geometry[label->objectName()] = label->geometry();
        return geometry;
    }

    // One customer places four orders: 1 on June 13, 2 on June 14, and 10 and 0.5 on June 15. The
    // 15th alone sums to 10.5, and all three days sum to 13.5.
    void ordersOnThreeDays()
    {
        const int c = addCustomer(QStringLiteral("甲"));
        addOrder(c, QStringLiteral("a"), QStringLiteral("2009-6-13 9:00:00"), QStringLiteral("1"));
        addOrder(c, QStringLiteral("b"), QStringLiteral("2009-6-14 9:00:00"), QStringLiteral("2"));
        addOrder(c, QStringLiteral("c"), QStringLiteral("2009-6-15 9:00:00"), QStringLiteral("10"));
        addOrder(c, QStringLiteral("d"), QStringLiteral("2009-6-15 10:00:00"), QStringLiteral("0.5"));
    }

    // The window last returned by open(). It starts null until open() sets it.
    ui::Form* form_ = nullptr;
};

TEST_F(ReportWindows, SummaryOpensOnTheChosenKind)
{
    ordersOnThreeDays();
    // Selector "1" opens on Option1(1) with the start box on 2009-6-15. The one monthly row
    // therefore sums only that day: 10 + 0.5 = 10.5.
    open("repsal", "1");
    EXPECT_TRUE(selected("Option1(1)"));
    EXPECT_EQ(ctl<ui::DatePicker>("text1")->value(), day(2009, 6, 15));
    EXPECT_EQ(captions(), (QStringList{"序号", "月份", "总销售额"}));
    ASSERT_EQ(list()->itemCount(), 1);
    EXPECT_EQ(list()->text(0, 1), QStringLiteral("2009-6月"));
    EXPECT_EQ(totals(), QStringLiteral("小计：10.5"));

    // A menu command while the window is open changes nothing.
    Mymode::ReportSelector = QStringLiteral("4");
    // Opening a window that is already open returns the same form with its option kept.
    EXPECT_EQ(ui::Windows::open(QStringLiteral("repsal")), form_);
    EXPECT_TRUE(selected("Option1(1)"));
    ui::Windows::unload(form_);

    // Selector "3" selects none of the five options, shows a four-column list and leaves the
    // totals line empty.
    open("repsal", "3");
    for (const char* option : {"Option1(0)", "Option1(1)", "Option1(2)", "Option1(4)", "Option1(5)"}) EXPECT_FALSE(selected(option));
    EXPECT_EQ(captions(), (QStringList{"序号", "项目", "总销售额", "销售数量"}));
    EXPECT_EQ(totals(), QString());
    ui::Windows::unload(form_);

    // Selector "7" selects Option1(2). From June 13 the run lists the days newest first, and the
    // total is 1 + 2 + 10 + 0.5 = 13.5.
    open("repsal", "7");
    EXPECT_TRUE(selected("Option1(2)"));
    ctl<ui::DatePicker>("text1")->setValue(day(2009, 6, 13));
    ctl<ui::PictureButton>("command1")->click();
    EXPECT_EQ(list()->columnTexts(1), (QStringList{"2009-6-15", "2009-6-14", "2009-6-13"}));
    EXPECT_EQ(totals(), QStringLiteral("小计：13.5"));

    // Invalid dates keep the list and the label.
    ctl<ui::DatePicker>("text2")->setValue(QDate());
    // Choosing an option runs the report, so the emptied end box is refused at once. The emptied
    // start box is refused when command1 is clicked.
    ctl<ui::OptionButton>("Option1(0)")->setValue(true);
    expectOnly(QStringLiteral("结束日期非法"));
    ctl<ui::DatePicker>("text1")->setValue(QDate());
    ctl<ui::PictureButton>("command1")->click();
    expectOnly(QStringLiteral("开始日期非法"));
    // Both refusals leave the three rows and the 13.5 total as they were.
    EXPECT_EQ(list()->itemCount(), 3);
    EXPECT_EQ(totals(), QStringLiteral("小计：13.5"));
}

// Summed, 123456789.1234 + 876543210.5 makes 999999999.6234. The label must show all of that text
// inside the window, and no other control may cover it.
TEST_F(ReportWindows, SummaryTotalShowsItsValueWhole)
{
    const int c = addCustomer(QStringLiteral("甲"));
    addOrder(c, QStringLiteral("a"), QStringLiteral("2009-6-15 9:00:00"), QStringLiteral("123456789.1234"));
    addOrder(c, QStringLiteral("b"), QStringLiteral("2009-6-15 10:00:00"), QStringLiteral("876543210.5"));
    open("repsal", "2");
    form_->show();
    auto* total = ctl<ui::Label>("Label3");
    EXPECT_EQ(totals(), QStringLiteral("小计：999999999.6234"));
    EXPECT_TRUE(total->isVisible());
    // Both the width and the line height of the text must fit the label's contents rect, so
    // nothing is clipped.
    EXPECT_LE(QFontMetrics(total->font()).horizontalAdvance(totals()), total->contentsRect().width());
    EXPECT_LE(QFontMetrics(total->font()).height(), total->contentsRect().height());
    EXPECT_LE(total->geometry().right(), form_->width());
    EXPECT_LE(total->geometry().bottom(), form_->height());
    // None of the window's controls lies over it.
    for (QWidget* other : form_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!other->objectName().isEmpty() && other->isVisible()) EXPECT_FALSE(other->geometry().intersects(total->geometry())) << other->objectName().toStdString();
}

// Typing 2008-1-1 and leaving with Tab commits it as the start date. The run then covers the 2008
// order of 7 and the 2009 order of 1, which gives two yearly rows (2008 second) and a total of 8.
TEST_F(ReportWindows, TypedDatesSetTheRange)
{
    const int c = addCustomer(QStringLiteral("甲"));
    addOrder(c, QStringLiteral("a"), QStringLiteral("2008-3-1 9:00:00"), QStringLiteral("7"));
    addOrder(c, QStringLiteral("b"), QStringLiteral("2009-6-15 9:00:00"), QStringLiteral("1"));
    open("repsal", "0");
    form_->show();
    clerk::activate(form_);
    auto* start = ctl<ui::DatePicker>("text1");
    clerk::clickAndType(start, QStringLiteral("2008-1-1"));
    QTest::keyClick(start, Qt::Key_Tab);
    EXPECT_EQ(start->value(), day(2008, 1, 1));
    ctl<ui::PictureButton>("command1")->click();
    ASSERT_EQ(list()->itemCount(), 2);
    EXPECT_EQ(list()->text(1, 1), QStringLiteral("2008年"));
    EXPECT_EQ(totals(), QStringLiteral("小计：8"));
}

// Ten products p1 to p10 carry the values 1 to 10, which are compared as text when sorted.
TEST_F(ReportWindows, HeaderClicksFlipOneOrderForTheWholeList)
{
    for (int i = 1; i <= 10; ++i) addProduct(QStringLiteral("p%1").arg(i), QString(), QStringLiteral("1"), QString::number(i));
    open("repKC", "x");
    EXPECT_TRUE(selected("Option1(0)"));
    ASSERT_EQ(list()->itemCount(), 10);
    // clickColumn counts headers from 1 while sortKey counts from 0. Header 1 sorts key 0
    // descending, and as text "9" comes before "10".
    list()->clickColumn(1);
    EXPECT_EQ(list()->sortKey(), 0);
    EXPECT_TRUE(list()->sorted());
    EXPECT_EQ(list()->sortOrder(), ui::ListView::Descending);
    EXPECT_EQ(list()->text(0, 0), QStringLiteral("9"));
    // Header 5 sorts key 4 ascending by text, which gives "1", "10", "2".
    list()->clickColumn(5);
    EXPECT_EQ(list()->sortKey(), 4);
    EXPECT_EQ(list()->sortOrder(), ui::ListView::Ascending);
    EXPECT_EQ(list()->columnTexts(4).mid(0, 3), (QStringList{"1", "10", "2"}));   // by text

    // The sort stays across runs, also onto a report with fewer columns.
    ctl<ui::OptionButton>("Option1(1)")->setValue(true);
    // Option1(1) runs a three-column report, and the list is still sorted.
    EXPECT_EQ(captions(), (QStringList{"序号", "产品名", "出库量"}));
    EXPECT_EQ(totals(), QStringLiteral("小计：0"));
    EXPECT_TRUE(list()->sorted());
}

// In both windows opened with selector "6", every named control scales from the design. Doubling
// the size doubles every geometry, returning to the design size restores the load geometry
// exactly, and doubling only the width doubles only the widths.
TEST_F(ReportWindows, LayoutScalesFromTheDesign)
{
    for (const char* kind : {"repsal", "repKC"}) {
        open(kind, "6");
        auto* window = dynamic_cast<reports::ReportWindow*>(form_);
        ASSERT_TRUE(window);
        const QSize design = form_->size();
        const auto atLoad = placed();
        ASSERT_GT(atLoad.size(), 10u);
        EXPECT_EQ(window->designLayout().design(QStringLiteral("ListView3")).width, 8535);
        // The export caption wraps to two lines; both show in full.
        auto* exportCaption = ctl<ui::Label>("Label5");
        // The export caption must be at least as tall as its text needs at its width, so both
        // wrapped lines show.
        EXPECT_GE(exportCaption->height(), exportCaption->heightForWidth(exportCaption->width())) << kind;

        form_->resize(design * 2);
        for (const auto& [name, geometry] : placed()) {
            const QRect was = atLoad.at(name);
            EXPECT_EQ(geometry, QRect(was.topLeft() * 2, was.size() * 2)) << kind << name.toStdString();
        }
        // Shrinking to half and coming back must land exactly on the load geometry. Geometry is
        // derived from the design each time rather than from the previous size, so rounding cannot
        // build up.
        form_->resize(design / 2);
        form_->resize(design);
        EXPECT_EQ(placed(), atLoad) << kind;
        // Only the width grows here, so ListView3 keeps its height while its width doubles.
        form_->resize(design.width() * 2, design.height());
        EXPECT_EQ(placed().at(QStringLiteral("ListView3")).height(), atLoad.at(QStringLiteral("ListView3")).height());
        EXPECT_EQ(placed().at(QStringLiteral("ListView3")).width(), atLoad.at(QStringLiteral("ListView3")).width() * 2);
        ui::Windows::unload(form_);
    }
}

// Paper is bought twice: 0.1 for 2 at 8:00 on June 15, and 5 for 5 at midnight on June 16.
TEST_F(ReportWindows, StockReportTotalsAndChoice)
{
    addPurchase(QStringLiteral("纸"), QStringLiteral("供应商"), QStringLiteral("2009-6-15 8:00:00"), QStringLiteral("0.1"), QStringLiteral("2"));
    addPurchase(QStringLiteral("纸"), QStringLiteral("供应商"), QStringLiteral("2009-6-16 0:00:00"), QStringLiteral("5"), QStringLiteral("5"));
    open("repKC", "9");
    // Selector "9" picks Option1(3). Its single row carries only the June 15 purchase, as the
    // totals 0.1 and 2 show.
    EXPECT_TRUE(selected("Option1(3)"));
    EXPECT_EQ(captions(), (QStringList{"序号", "日期", "供应商", "产品", "总金额", "进货量"}));
    ASSERT_EQ(list()->itemCount(), 1);
    EXPECT_EQ(totals(), QStringLiteral("总金额:0.1  总数量:2"));

    // Opening the open window again with selector "8" keeps Option1(3).
    Mymode::ReportSelector = QStringLiteral("8");
    ui::Windows::open(QStringLiteral("repKC"));
    EXPECT_TRUE(selected("Option1(3)"));

    // Option1(2) runs at once and lists the June 15 amount, 0.1, in column 2.
    ctl<ui::OptionButton>("Option1(2)")->setValue(true);
    EXPECT_EQ(list()->columnTexts(2), QStringList{"0.1"});
    ctl<ui::DatePicker>("text2")->setValue(QDate());
    ctl<ui::OptionButton>("Option1(0)")->setValue(true);   // the stock report checks the dates too
    expectOnly(QStringLiteral("结束日期非法"));
    // The refusal leaves the totals line unchanged.
    EXPECT_EQ(totals(), QStringLiteral("总金额:0.1  总数量:2"));
}

TEST_F(ReportWindows, DetailReportFiltersAndExport)
{
    // The apostrophe in the customer name goes through the customer filter typed below.
    const int c = addCustomer(QStringLiteral("O'Brien 贸易"));
    addProduct(QStringLiteral("笔"), QString(), QStringLiteral("1"), QStringLiteral("1"));
    addProduct(QStringLiteral("纸"), QString(), QStringLiteral("1"), QStringLiteral("1"));
    addOrder(c, QStringLiteral("a"), QStringLiteral("2009-6-15 9:00:00"), QStringLiteral("7.5"));
    addLine(c, QStringLiteral("a"), QStringLiteral("2009-6-15 9:00:00"), QStringLiteral("笔"), QStringLiteral("2.5"), QStringLiteral("3"), QStringLiteral("7.5"));
    addLine(c, QStringLiteral("a"), QStringLiteral("2009-6-15 9:00:00"), QStringLiteral("纸"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2"));
    open("repSalMx");
    auto* products = ctl<ui::ComboBox>("product");
    // The product list holds "全部" and the two products, yet the box starts empty.
    ASSERT_EQ(products->listCount(), 3);
    EXPECT_EQ(products->list(0), QStringLiteral("全部"));
    EXPECT_EQ(products->text(), QString());

    ctl<ui::PictureButton>("command3")->click();
    ui::ListView* lines = list("ListView1");
    // Unfiltered, the list shows two lines and a total row. The total row has "  总计:" in column 5
    // and 7.5 + 2 = 9.5 in column 7.
    ASSERT_EQ(lines->itemCount(), 3);
    EXPECT_EQ(lines->columnCaption(7), QStringLiteral("小计"));
    EXPECT_EQ(lines->text(2, 5), QStringLiteral("  总计:"));
    EXPECT_EQ(lines->text(2, 7), QStringLiteral("9.5"));

    products->setText(QStringLiteral("纸"));
    // With product 纸 and the padded customer text, one line and its total row remain.
    ctl<ui::TextBox>("KH_KH")->setText(QStringLiteral(" O'Brien "));
    ctl<ui::PictureButton>("command3")->click();
    ASSERT_EQ(lines->itemCount(), 2);
    EXPECT_EQ(lines->text(0, 4), QStringLiteral("纸"));

    // The probe records the workbook the export opens. It is read back, with one row for the
    // filtered line: the product in column 3 and the amount 2 in column 6. The file is deleted
    // afterwards.
    DesktopProbe desktop;
    ctl<ui::PictureButton>("Image1")->click();
    ASSERT_EQ(desktop.opened().size(), 1);
    XlsRead book(desktop.opened()[0]);
    ASSERT_EQ(book.status(), FREEXL_OK);
    ASSERT_EQ(book.rows(), 1u);
    EXPECT_EQ(book.text(0, 3), QStringLiteral("纸"));
    EXPECT_EQ(book.text(0, 6), QStringLiteral("2"));
    QFile::remove(desktop.opened()[0]);
}

} // namespace

namespace {

// Every report and analysis window with its date boxes: its run, a click
// elsewhere that changes nothing, a choice clicked before running again (a
// report's option runs it at once), its export, its refusals, and what it
// shows for orders typed from 14 to 30 June.
struct DateWindow {
    // Window name passed to open().
    const char* kind;
    // Report selector; it is empty for windows that take none.
    const char* selector;
    const char* run;
    // A control whose click must raise no message.
    const char* elsewhere;
    // Clicked as a choice. choiceRuns says whether that click runs the window and so refuses a bad
    // date.
    const char* choice;
    bool choiceRuns;
    bool exports;
    const char* badStart;
    const char* badEnd;
    const char* ranged;   // rows listed, or the analysis total
    int exported;         // rows the export writes
    const char* unlimited;   // rows listed with the start box left blank; nullptr: refused
};
// The reports and the detail report share one wording for refusals, and the analyses use another.
const char* const kBadStart = "开始日期非法";
const char* const kBadEnd = "结束日期非法";
const char* const kBadStartFormat = "请输入有效的开始时间格式";
const char* const kBadEndFormat = "请输入有效的结束时间格式";
// For orders on June 13, 14, 15 and 30 and on July 1, the range 14 to 30 June holds three of them.
// The detail report lists those three plus a total row (4), and its export writes only the 3
// lines. Each analysis totals 3, one per order.
const DateWindow kDateWindows[] = {
    {"repsal", "2", "command1", "ListView3", "Option1(0)", true, true, kBadStart, kBadEnd, "3", 3, nullptr},
    {"repKC", "7", "command1", "ListView3", "Option1(2)", true, true, kBadStart, kBadEnd, "1", 1, nullptr},
    {"repSalMx", "", "command3", "ListView1", "KH_KH", false, true, kBadStart, kBadEnd, "4", 3, "5"},
    {"AnalySalesGc", "", "command3", "Option1(0)", "Option1(1)", false, false, kBadStartFormat, kBadEndFormat, "总金额：3", 0, nullptr},
    {"AnalySalesQs", "", "command3", "Option1(0)", "Option1(1)", false, false, kBadStartFormat, kBadEndFormat, "总金额：3", 0, nullptr},
};

class TypedDates : public ReportWindows {
protected:
    void SetUp() override
    {
        ReportWindows::SetUp();
        // One order of one on each of five days, two of them outside June 14 to 30.
        ordersOfOneOn({"2009-6-13", "2009-6-14", "2009-6-15", "2009-6-30", "2009-7-1"});
    }
    void openShown(const DateWindow& w)
    {
        // Shown and activated, so typed keys and focus changes reach the window as an operator's
        // would.
        open(w.kind, w.selector);
        form_->show();
        clerk::activate(form_);
    }
    void press(const char* control) { clerk::press(ctl<QWidget>(control)); }
    // The date boxes in sight (an analysis shows its result on another tab).
    void typeInto(const char* box, const QString& typed)
    {
        // An analysis keeps its date boxes on tab 0 and may show its result on another tab, so tab
        // 0 comes back before typing.
        if (form_->hasControl(QStringLiteral("SSTab1"))) ctl<ui::TabControl>("SSTab1")->setTab(0);
        clerk::clickAndType(ctl<ui::DatePicker>(box), typed);
    }
    // Rows listed, or the analysis total.
    QString result()
    {
        // The row count of whichever list the window has; otherwise the totals label.
        for (const char* name : {"ListView3", "ListView1"})
            if (form_->hasControl(QString::fromLatin1(name))) return QString::number(list(name)->itemCount());
        return totals();
    }
    // The rows of the workbook the export opened, read back; -1 when none opened.
    int exportedRows(const DesktopProbe& desktop)
    {
        // -1 means no workbook opened, and -2 means one opened but did not read. The file is
        // deleted after it is read.
        if (desktop.opened().empty()) return -1;
        XlsRead book(desktop.opened().back());
        const int rows = book.status() == FREEXL_OK ? static_cast<int>(book.rows()) : -2;
        QFile::remove(desktop.opened().back());
        return rows;
    }
};

} // namespace

// A typed date the month lacks, or one without its day, is refused with the
// window's words by the run (the focus still in the box), after a click
// elsewhere, by a choice and by the export; the box keeps what was typed and
// the window what it showed.
TEST_F(TypedDates, TextThatIsNoDateIsRefusedEverywhere)
{
    for (const DateWindow& w : kDateWindows) {
        for (const char* box : {"text1", "text2"}) {
            // Tried on each window and each box: June 31, February 29 of a year that is not a leap
            // year, and a month without its day.
            for (const char* typed : {"2009-6-31", "2009-2-29", "2009-5"}) {
                const std::string what = std::string(w.kind) + " " + box + " " + typed;
                const QString refusal = QString::fromUtf8(box == std::string("text1") ? w.badStart : w.badEnd);
                openShown(w);
                // A first run with the dates the window opened with records what it lists, so that
                // can be compared after the refusals.
                press(w.run);
                const QString shown = result();
                messages.clear();
                typeInto(box, QString::fromLatin1(typed));
                // Run with the focus still in the box that holds the bad text.
                press(w.run);
                expectOnly(refusal);
                press(w.elsewhere);
                EXPECT_TRUE(messages.shown().empty()) << what;
                press(w.choice);
                if (w.choiceRuns) expectOnly(refusal);
                press(w.run);
                expectOnly(refusal);
                // Both the picker and its line edit must still hold the typed text.
                EXPECT_EQ(ctl<ui::DatePicker>(box)->text(), QString::fromLatin1(typed)) << what;
                EXPECT_EQ(ctl<ui::DatePicker>(box)->findChild<QLineEdit*>()->text(), QString::fromLatin1(typed)) << what;
                if (w.exports) {
                    DesktopProbe desktop;
                    press("Image1");
                    expectOnly(refusal);
                    EXPECT_TRUE(desktop.opened().empty()) << what;
                }
                // None of the refusals changed what the window shows.
                EXPECT_EQ(result(), shown) << what;
                ui::Windows::unload(form_);
            }
        }
    }
}

// Typed dates cover the days the boxes show, in the run and in the export,
// with the focus still in the box or after a click elsewhere.
TEST_F(TypedDates, RunAndExportCoverTheTypedRange)
{
    for (const DateWindow& w : kDateWindows) {
        for (const bool clickElsewhere : {false, true}) {
            const std::string what = std::string(w.kind) + (clickElsewhere ? " clicked elsewhere" : " focus in box");
            openShown(w);
            typeInto("text1", QStringLiteral("2009-6-14"));
            typeInto("text2", QStringLiteral("2009-6-30"));
            // Clicking elsewhere moves the focus out of the box before the run, so both ways a
            // typed date is taken get covered.
            if (clickElsewhere) press(w.elsewhere);
            messages.clear();
            press(w.run);
            EXPECT_TRUE(messages.shown().empty()) << what << messages.lastText().toStdString();
            EXPECT_EQ(result(), QString::fromUtf8(w.ranged)) << what;
            if (w.exports) {
                DesktopProbe desktop;
                press("Image1");
                EXPECT_EQ(exportedRows(desktop), w.exported) << what;
            }
            // After the run the end box holds June 30.
            EXPECT_EQ(ctl<ui::DatePicker>("text2")->value(), day(2009, 6, 30)) << what;
            ui::Windows::unload(form_);
        }
    }
}

// A start box emptied with Backspace: the sales detail report lists from the
// first day, as its blank box always did; every other window refuses it.
TEST_F(TypedDates, AStartLeftBlankIsNoLimitOnlyInTheSalesDetailReport)
{
    for (const DateWindow& w : kDateWindows) {
        SCOPED_TRACE(w.kind);
        openShown(w);
        typeInto("text2", QStringLiteral("2009-6-30"));
        typeInto("text1", QString());
        // Twelve Backspaces are more than any date text such as 2009-12-31 has characters, so the
        // start box ends empty.
        for (int i = 0; i < 12; ++i) clerk::key(Qt::Key_Backspace);
        ASSERT_TRUE(ctl<ui::DatePicker>("text1")->isEmpty());
        messages.clear();
        press(w.run);
        // Only the detail report sets `unlimited`. With no start date the June 13 order joins the
        // range, so four lines plus the total row make 5.
        if (w.unlimited) {
            EXPECT_TRUE(messages.shown().empty()) << messages.lastText().toStdString();
            EXPECT_EQ(result(), QString::fromUtf8(w.unlimited));
        } else {
            expectOnly(QString::fromUtf8(w.badStart));
        }
        ui::Windows::unload(form_);
    }
}

// A date pasted over the whole end box sets the range as a typed one does.
TEST_F(TypedDates, APastedDateSetsTheRange)
{
    for (const DateWindow& w : kDateWindows) {
        SCOPED_TRACE(w.kind);
        openShown(w);
        typeInto("text1", QStringLiteral("2009-6-14"));
        typeInto("text2", QStringLiteral("2009-6-15"));
        // The end box holds the typed 2009-6-15. Ctrl+A then Ctrl+V replaces it with 2009-6-30, so
        // the run must list what a typed June 30 gives.
        QGuiApplication::clipboard()->setText(QStringLiteral("2009-6-30"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        messages.clear();
        press(w.run);
        EXPECT_TRUE(messages.shown().empty()) << messages.lastText().toStdString();
        EXPECT_EQ(result(), QString::fromUtf8(w.ranged));
        ui::Windows::unload(form_);
    }
}
