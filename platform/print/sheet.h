#pragma once
// Where a printout's bands go on its paper. A printer prints nothing in a
// strip along each edge of the paper, as wide as it reports; a text there is
// lost. So the bands keep inside the layout's own margins and inside those
// strips, and never nearer an edge than kLeastMargin, all a printer that
// reports no strip (a PDF file) gets. They move in whole, keeping their
// sizes: a page holds fewer of them when they no longer fit its height, and
// only a layout wider than what the printer prints across is printed smaller.
#include "platform/print/layout.h"

#include <QMarginsF>
#include <QRectF>

namespace print {

inline constexpr double kTwipsPerMillimetre = kTwipsPerInch / 25.4;

// The least distance of every band from each edge of the paper: 4 mm, in twips.
inline constexpr double kLeastMargin = 4 * kTwipsPerMillimetre;

struct Sheet {
    // Where the bands go: the columns across and the height between the top
    // and foot margins, in the layout's twips from the paper's top-left corner.
    QRectF area;
    // Paper twips per layout twip: 1, or less when the layout's columns are
    // wider than the paper less the strips.
    double scale = 1;
};

// The sheet of the layout on a printer that prints nothing within
// `unprintable` (twips: left, top, right, bottom) of the paper's edges.
Sheet sheetFor(const Layout& layout, const QMarginsF& unprintable = QMarginsF());

} // namespace print
