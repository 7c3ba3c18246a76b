/*
 * A report window with four option buttons, each of which selects the kind of report. Clicking an
 * option or the run picture runs that kind over the two boxes' dates, and the export picture
 * writes the same kind to a workbook. Form_Load chooses the starting option from
 * Mymode::ReportSelector.
 */
#include "reports/repkc.h"

#include "common/mymode.h"
#include "reports/reportexport.h"

namespace reports {

RepKC::RepKC() : ReportWindow(QStringLiteral("repKC"), 6015)
{
    setCaption(QStringLiteral("库存报表"));
    const char* const captions[] = {"库存报表", "出库统计", "入库统计", "入库明细"};
    for (int i = 0; i < 4; ++i) {
        // Each button's position i is cast straight to stockreport::Kind in selectedKind.
        option1_[i] = addOptionButton(QStringLiteral("Option1(%1)").arg(i), QString::fromUtf8(captions[i]), 8880,
                                      960 + i * 480, 1335, 255);
        // Clicking an option runs the report at once with the newly chosen kind.
        option1_[i]->onClick = [this] { RunReport(); };
    }
}

void RepKC::Form_Load()
{
    ResizeInit(this);
    text1->setToday();
    text2->setToday();
    static const QStringList selectors{QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")};
    // Selectors "6" to "9" pick options 0 to 3. Any other value, such as "5", gives -1 and falls
    // back to option 0.
    const int chosen = selectors.indexOf(Mymode::ReportSelector);
    option1_[chosen < 0 ? 0 : chosen]->setValue(true);
}

void RepKC::command1_Click()
{
    RunReport();
}

stockreport::Kind RepKC::selectedKind() const
{
    for (int i = 0; i < 4; ++i)
        if (option1_[i]->value()) return static_cast<stockreport::Kind>(i);
    // This is reached only when no option is set.
    return stockreport::Kind::Stock;
}

void RepKC::RunReport()
{
    if (!datesValid()) return;
    const stockreport::Kind kind = selectedKind();
    showReport(stockreport::columns(kind), [&] { return stockreport::run(kind, text1->value(), text2->value()); });
}

void RepKC::Image1_Click()
{
    // The export checks the dates as a run does, so a bad box stops it before any query.
    if (!datesValid()) return;
    const stockreport::Kind kind = selectedKind();
    const QDate start = text1->value();
    const QDate end = text2->value();
    reportexport::toExcel([&] { return stockreport::exportRows(kind, start, end); });
}

} // namespace reports
