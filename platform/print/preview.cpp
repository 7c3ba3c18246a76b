/*
 * Builds the preview window: a row of command buttons and a page label above a scroll area that
 * shows one page as a picture. showReport takes the report and shows its first page. showPage
 * keeps the index within the pages, draws that page at screen resolution into the label inside the
 * scroll area, and sets the page text and which buttons are enabled. layoutProgress gives a
 * callback for laying out many rows; it puts the window on screen and writes the row count into
 * the page label. The print button hands the report to printOrOfferPdf.
 */
#include "platform/print/preview.h"

#include "platform/print/printorsave.h"
#include "platform/ui/windows.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QScrollArea>
#include <QVBoxLayout>

namespace print {
namespace {

// A page picture is the paper's size in inches times 96 pixels.
constexpr double kScreenDotsPerInch = 96;
// Fewer rows are laid out in a moment, without a word.
constexpr int kRowsShownInProgress = 500;

} // namespace

PreviewForm::PreviewForm(const QString& kind) : ui::Form(kind)
{
    setSizeTwips(13500, 11000);
    closeOnEscape();
    auto* cmdPrint = addCommandButton(QStringLiteral("cmdPrint"), QStringLiteral("打印"), 0, 0, 1000, 360);
    auto* cmdFirst = addCommandButton(QStringLiteral("cmdFirst"), QStringLiteral("首页"), 0, 0, 900, 360);
    auto* cmdPrevious = addCommandButton(QStringLiteral("cmdPrevious"), QStringLiteral("上一页"), 0, 0, 900, 360);
    auto* cmdNext = addCommandButton(QStringLiteral("cmdNext"), QStringLiteral("下一页"), 0, 0, 900, 360);
    auto* cmdLast = addCommandButton(QStringLiteral("cmdLast"), QStringLiteral("末页"), 0, 0, 900, 360);
    // The page number stands in the row of buttons, which a layout keeps
    // together: a widget of its own, not a label drawn on the window.
    pageNumber_ = new QLabel(this);
    pageNumber_->setObjectName(QStringLiteral("lblPage"));
    pageNumber_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    cmdPrint->onClick = [this] { cmdPrint_Click(); };
    cmdFirst->onClick = [this] { showPage(0); };
    cmdPrevious->onClick = [this] { showPage(page_ - 1); };
    cmdNext->onClick = [this] { showPage(page_ + 1); };
    // With no report, Last goes to page 0, which showPage accepts.
    cmdLast->onClick = [this] { showPage(report_ ? report_->pageCount() - 1 : 0); };

    paper_ = new QLabel;
    paper_->setAlignment(Qt::AlignCenter);
    scroller_ = new QScrollArea(this);
    scroller_->setWidget(paper_);
    scroller_->setWidgetResizable(true);
    scroller_->setBackgroundRole(QPalette::Dark);

    auto* buttons = new QHBoxLayout;
    for (QWidget* control : {static_cast<QWidget*>(cmdPrint), static_cast<QWidget*>(cmdFirst),
                             static_cast<QWidget*>(cmdPrevious), static_cast<QWidget*>(cmdNext),
                             static_cast<QWidget*>(cmdLast), static_cast<QWidget*>(pageNumber_)})
        buttons->addWidget(control);
    buttons->addStretch();
    auto* column = new QVBoxLayout(this);
    column->addLayout(buttons);
    column->addWidget(scroller_, 1);
}

PreviewForm::~PreviewForm() = default;

Progress PreviewForm::layoutProgress()
{
    return [this](int done, int total) {
        // Layouts under 500 rows report nothing, so the window is not shown early for them.
        if (total < kRowsShownInProgress)
            return;
        if (!isVisible())
            ui::Windows::showWhileLoading(this);
        pageNumber_->setText(QStringLiteral("正在排版：第 %1 行，共 %2 行").arg(done).arg(total));
        // repaint paints the label at once instead of waiting for the event loop, so each count
        // shows while the layout goes on.
        pageNumber_->repaint();
    };
}

void PreviewForm::showReport(std::unique_ptr<Report> report)
{
    // Any report shown before is replaced. The report must not be null, since its caption is read
    // next.
    report_ = std::move(report);
    setCaption(report_->layout().caption);
    showPage(0);
}

void PreviewForm::showPage(int index)
{
    const int pages = report_ ? report_->pageCount() : 0;
    // With 3 pages, index 5 becomes 2 and -1 becomes 0. With no pages the upper bound is max(0,
    // -1) = 0, so page_ is 0 and the label reads page 1 of 0.
    page_ = std::clamp(index, 0, std::max(0, pages - 1));
    // With no pages the label keeps whatever picture it had.
    if (pages)
        paper_->setPixmap(QPixmap::fromImage(report_->pageImage(page_, kScreenDotsPerInch)));
    pageNumber_->setText(QStringLiteral("第 %1 页，共 %2 页").arg(page_ + 1).arg(pages));
    control<ui::CommandButton>(QStringLiteral("cmdFirst"))->setEnabled(page_ > 0);
    control<ui::CommandButton>(QStringLiteral("cmdPrevious"))->setEnabled(page_ > 0);
    control<ui::CommandButton>(QStringLiteral("cmdNext"))->setEnabled(page_ + 1 < pages);
    control<ui::CommandButton>(QStringLiteral("cmdLast"))->setEnabled(page_ + 1 < pages);
    control<ui::CommandButton>(QStringLiteral("cmdPrint"))->setEnabled(pages > 0);
}

void PreviewForm::cmdPrint_Click()
{
    if (report_) printOrOfferPdf(*report_, caption());
}

} // namespace print
