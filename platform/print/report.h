#pragma once
// A layout filled with rows: its pages, painted on paper, into a PDF file, as
// preview images or on the default printer.
#include "platform/print/layout.h"
#include "platform/print/pages.h"
#include "platform/print/rows.h"

#include <QImage>
#include <QPagedPaintDevice>
#include <functional>

namespace print {

class Report {
public:
    // `progress` is told as the rows are laid out.
    Report(Layout layout, Rows rows, const Progress& progress = {});
    // The bands point into the layout held here, so a report is not copied.
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const Layout& layout() const { return layout_; }
    const Rows& rows() const { return rows_; }
    // The pages as a PDF file holds them, which the preview shows; a printer
    // that reports strips it cannot print gets pages of its own.
    int pageCount() const { return int(pages_.size()); }
    const std::vector<Page>& pages() const { return pages_; }

    // One page as a picture of the paper at `dotsPerInch`.
    QImage pageImage(int index, double dotsPerInch) const;
    // Every page into a PDF file, laid out as a printer that prints nothing
    // within `unprintable` (twips) of the paper's edges prints it; false with
    // `error` set when it cannot be written.
    bool writePdf(const QString& path, QString* error = nullptr, const QMarginsF& unprintable = QMarginsF()) const;
    // Every page on the default printer, inside the strips it reports it
    // cannot print; false with `error` set when there is no printer or the
    // job cannot start.
    bool printOnDefaultPrinter(QString* error = nullptr) const;

private:
    // Lays out the pages for the sheet and paints them on a paper device
    // whose origin is the paper's corner.
    bool paintAllPages(QPagedPaintDevice& device, const Sheet& sheet) const;

    Layout layout_;
    Rows rows_;
    FilledReport bands_;
    Sheet sheet_;
    std::vector<Page> pages_;
};

} // namespace print
