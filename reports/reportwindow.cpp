/*
 * The base window for the report forms. The constructor lays out the date boxes, the run and
 * export pictures, the list and the totals label, and wires the pictures to the subclass's
 * command1_Click and Image1_Click. ResizeInit records the design geometry that ResizeForm later
 * scales from, so subclasses call it in Form_Load. showReport fills the list and the totals only
 * after a read succeeds.
 */
#include "reports/reportwindow.h"

#include "common/database.h"
#include "common/skin.h"
#include "platform/ui/desktop.h"
#include "platform/ui/listview.h"
#include "reports/rangecheck.h"
#include "reports/reportlist.h"

#include <algorithm>

namespace reports {

ReportWindow::ReportWindow(const QString& kind, double totalsWidth) : ui::Form(kind)
{
    setSizeTwips(10605, 7005);
    closeOnEscape();
    addLabel(QStringLiteral("Label1"), QStringLiteral("从"), 480, 390, 375, 255);
    text1 = ui::addDatePicker(this, QStringLiteral("text1"), 840, 360, 1215, 375);
    addLabel(QStringLiteral("Label2"), QStringLiteral("到"), 2400, 390, 255, 255);
    text2 = ui::addDatePicker(this, QStringLiteral("text2"), 2760, 360, 1215, 375);
    // The pictures call pure virtual handlers, so each subclass supplies its own run and export
    // actions.
    addPictureButton(QStringLiteral("command1"), ui::programPath(QStringLiteral("bmp/report.bmp")), 4200, 360, 1200, 330)
        ->onClick = [this] { command1_Click(); };
    ListView3 = ui::addListView(this, QStringLiteral("ListView3"), 120, 840, 8535, 5535);
    ListView3->onColumnClick = [this](int index) { ListView3_ColumnClick(index); };
    addPictureButton(QStringLiteral("Image1"), ui::programPath(QStringLiteral("bmp/tbexcel.bmp")), 9240, 4560, 495, 465)
        ->onClick = [this] { Image1_Click(); };
    ui::Label* exportCaption = addLabel(QStringLiteral("Label5"), QStringLiteral("结果导出到   Excel文件"), 9120, 5160, 1215, 375);
    exportCaption->setWordWrap(true);
    // The caption wraps to two lines, which need more than the design's height
    // in this font: the label grows downward into the free space below it.
    exportCaption->resize(exportCaption->width(),
                          std::max(exportCaption->height(), exportCaption->heightForWidth(exportCaption->width())));
    // The width comes from the subclass: for example 6015, or 8655 - 1320 = 7335 for the sales
    // summary window.
    Label3 = addLabel(QStringLiteral("Label3"), QString(), 1320, 6720, totalsWidth, 255);
}

void ReportWindow::ResizeInit(ui::Form* FormName)
{
    layout_.remember(FormName);
}

void ReportWindow::ResizeForm(ui::Form* FormName)
{
    layout_.scale(FormName);
}

void ReportWindow::Form_Resize()
{
    ResizeForm(this);
}

void ReportWindow::Form_Paint()
{
    skin::paint(this);
}

void ReportWindow::ListView3_ColumnClick(int index)
{
    // The sort key is the clicked index minus one, so clicking header 1 sorts by key 0.
    ListView3->setSortKey(index - 1);
    ListView3->setSorted(true);
    // The order flips on every click, whichever column was clicked, so switching to a new column
    // can start in descending order.
    ListView3->setSortOrder(ListView3->sortOrder() == ui::ListView::Descending ? ui::ListView::Ascending
                                                                                : ui::ListView::Descending);
}

bool ReportWindow::datesValid()
{
    return rangecheck::datesShown(text1, text2, rangecheck::kReportMessages);
}

void ReportWindow::showReport(const ReportColumns& columns, const std::function<ReportResult()>& run)
{
    ReportResult result;
    // result is filled inside the read. When the read returns false, nothing below runs, so the
    // list keeps its old columns, rows and totals.
    if (!database::read([&] { result = run(); })) return;
    reportlist::setColumns(ListView3, columns);
    reportlist::setRows(ListView3, result.rows);
    Label3->setCaption(result.totals);
}

} // namespace reports
