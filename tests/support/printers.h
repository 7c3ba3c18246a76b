#pragma once
// Printers as the print layer meets them: the strips along the paper's edges
// each reports it cannot print, in twips (left, top, right, bottom).
#include "platform/print/sheet.h"

#include <QMarginsF>

struct ReportingPrinter {
    const char* what;
    QMarginsF strips;
};

// Four millimetres all round, as office laser printers report; a strip at
// the foot wider than any layout's margin there, as inkjets have; the PDF
// queue, which reports none.
inline const ReportingPrinter kReportingPrinters[] = {
    {"a printer reporting 4 mm", QMarginsF(4, 4, 4, 4) * print::kTwipsPerMillimetre},
    {"a printer reporting 3 mm, and 15 mm at the foot", QMarginsF(3, 3, 3, 15) * print::kTwipsPerMillimetre},
    {"the PDF queue, reporting none", QMarginsF()},
};

// The least strip kept along every edge whatever the printer reports.
inline const QMarginsF kLeastStrips(print::kLeastMargin, print::kLeastMargin, print::kLeastMargin, print::kLeastMargin);
