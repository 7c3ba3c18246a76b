#include "platform/print/sheet.h"

#include <algorithm>

namespace print {

Sheet sheetFor(const Layout& layout, const QMarginsF& unprintable)
{
    const QSizeF paper = paperSizeTwips(layout.page.paper);
    const auto kept = [](double reported) { return std::max(reported, kLeastMargin); };
    const QMarginsF keep(kept(unprintable.left()), kept(unprintable.top()), kept(unprintable.right()), kept(unprintable.bottom()));
    const double width = std::max(1, layout.page.columnsAcross) * layout.reportWidth;
    const double across = paper.width() - keep.left() - keep.right();

    Sheet sheet;
    if (width > across && across > 0)
        sheet.scale = across / width;
    // From here on in the layout's twips: the paper and the strips as the scale makes them.
    const double s = sheet.scale;
    // The layout's left margin where the columns fit beside it, else as little more or less as they need.
    const double left = std::clamp(layout.page.leftMargin, keep.left() / s, std::max(keep.left(), paper.width() - keep.right() - width * s) / s);
    const double top = std::max(layout.page.topMargin, keep.top() / s);
    const double foot = paper.height() / s - std::max(layout.page.bottomMargin, keep.bottom() / s);
    sheet.area = QRectF(left, top, width, std::max(0.0, foot - top));
    return sheet;
}

} // namespace print
