#include "platform/print/sheet.h"

#include <algorithm>

namespace print {

Sheet sheetFor(const Layout& layout, const QMarginsF& unprintable)
{
    const QSizeF paper = paperSizeTwips(layout.page.paper);
    const auto kept = [](double reported) { return std::max(reported, kLeastMargin); };
    const QMarginsF strips(kept(unprintable.left()), kept(unprintable.top()), kept(unprintable.right()), kept(unprintable.bottom()));
    const double width = std::max(1, layout.page.columnsAcross) * layout.reportWidth;
    const double across = paper.width() - strips.left() - strips.right();

    Sheet sheet;
    if (width > across && across > 0)
        sheet.scale = across / width;
    // The paper and the strips in the layout's twips, as the scale makes them.
    const QSizeF page = paper / sheet.scale;
    const QMarginsF keep = strips / sheet.scale;
    // The layout's margins where they keep clear of the strips; the columns
    // move left only as far as they must to end before the right-hand strip.
    const double left = std::clamp(layout.page.leftMargin, keep.left(), std::max(keep.left(), page.width() - keep.right() - width));
    const double top = std::max(layout.page.topMargin, keep.top());
    const double foot = page.height() - std::max(layout.page.bottomMargin, keep.bottom());
    sheet.area = QRectF(left, top, width, std::max(0.0, foot - top));
    return sheet;
}

} // namespace print
