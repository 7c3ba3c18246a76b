#pragma once
// Printers as the print layer meets them: the strips along the paper's edges
// each reports it cannot print, in twips (left, top, right, bottom).
#include "platform/print/sheet.h"
#include "tests/support/pdftext.h"

#include <QMarginsF>
#include <algorithm>
#include <vector>

struct ReportingPrinter {
    const char* what;
    QMarginsF strips;
};

// Four millimetres all round, as office laser printers report; a strip at
// the foot wider than any layout's margin there, as inkjets have, or at the
// top and the foot; the PDF queue, which reports none.
inline const ReportingPrinter kReportingPrinters[] = {
    {"a printer reporting 4 mm", QMarginsF(4, 4, 4, 4) * print::kTwipsPerMillimetre},
    {"a printer reporting 3 mm, and 15 mm at the foot", QMarginsF(3, 3, 3, 15) * print::kTwipsPerMillimetre},
    {"a printer reporting 5 mm at the sides, 15 mm at the top and foot", QMarginsF(5, 15, 5, 15) * print::kTwipsPerMillimetre},
    {"the PDF queue, reporting none", QMarginsF()},
};

// The words of the pages inside the strips the printer reports, or nearer an
// edge than the least margin kept whatever it reports: empty when none is.
inline QString wordsWhereNothingPrints(const std::vector<PdfPage>& pages, const QMarginsF& strips)
{
    const double least = print::kLeastMargin;
    const QMarginsF kept(std::max(strips.left(), least), std::max(strips.top(), least), std::max(strips.right(), least),
                         std::max(strips.bottom(), least));
    QStringList words;
    for (const PdfPage& page : pages)
        if (const QString within = page.wordsWithin(kept); !within.isEmpty()) words << within;
    return words.join(QLatin1Char(' '));
}
