#include "platform/print/pages.h"

#include <algorithm>

namespace print {
namespace {

class Paginator {
public:
    Paginator(const Layout& layout, const FilledReport& bands, const Sheet& sheet)
        : layout_(layout),
          bands_(bands),
          area_(sheet.area),
          footerTop_(area_.bottom() - bands.pageFooter.height)
    {
    }

    std::vector<Page> run()
    {
        startPage();
        place(layout_.reportHeader, bands_.reportHeader, -1);
        // A report header that ran on to a further page has the page header there already.
        if (pages_.size() == 1)
            putPageHeader();
        columnTop_ = y_;
        for (int row = 0; row < int(bands_.details.size()); ++row)
            place(layout_.detail, bands_.details[row], row);
        y_ = lowest_;
        place(layout_.reportFooter, bands_.reportFooter, -1);
        endPage();
        return pages_;
    }

private:
    double room() const { return footerTop_ - y_; }
    bool fits(double height) const { return height <= room(); }
    double columnLeft() const { return area_.left() + column_ * layout_.reportWidth; }

    void place(const Band& band, const FilledBand& filled, int row)
    {
        const bool detail = &band == &layout_.detail;
        const double pageRoom = footerTop_ - area_.top() - bands_.pageHeader.height;
        if (!fits(filled.height) && used_ && filled.height <= pageRoom && filled.printsFrom(0))
            goOn(detail);
        double from = 0;
        while (!fits(filled.height - from) && filled.printsFrom(from)) {
            double cut = filled.cutAbove(from, from + room(), pageRoom);
            if (cut <= from && used_) {
                // Not even its next text fits under what the page holds.
                goOn(detail);
                putHeading(band, filled, row, from, detail);
                continue;
            }
            if (cut <= from)   // a column shorter than a page: a text that fits a page is cut between its lines
                cut = filled.cutAbove(from, from + room(), 0);
            if (cut <= from)
                cut = from + room();   // a line of text taller than a whole page
            if (cut <= from)
                break;                 // the headers leave no room: the rest prints as it falls
            put(band, filled, row, from, cut, detail);
            used_ = true;
            from = cut;
            if (!filled.printsFrom(from))
                return;
            goOn(detail);
            putHeading(band, filled, row, from, detail);
        }
        // What is left fits, or prints nothing and ends at the foot.
        const bool whole = fits(filled.height - from) || filled.printsFrom(from);
        put(band, filled, row, from, whole ? filled.height : from + std::max(0.0, room()), detail);
        used_ = true;
    }

    // A band that runs on from the page before among the rows of its table
    // starts under the table's heading again: when a row still starts in its
    // rest, not when the rest only holds the blank foot of the last row.
    void putHeading(const Band& band, const FilledBand& filled, int row, double from, bool detail)
    {
        const Stretch& heading = filled.heading;
        if (heading.bottom > heading.top && from >= heading.bottom && filled.startsTextBetween(from, filled.headed.bottom))
            put(band, filled, row, heading.top, heading.bottom, detail);
    }

    void put(const Band& band, const FilledBand& filled, int row, double from, double to, bool detail)
    {
        pages_.back().push_back({&band, &filled, detail ? columnLeft() : area_.left(), y_, row, from, to});
        y_ += to - from;
        lowest_ = std::max(lowest_, y_);
    }

    void putPageHeader() { put(layout_.pageHeader, bands_.pageHeader, -1, 0, bands_.pageHeader.height, false); }

    void startPage()
    {
        pages_.emplace_back();
        y_ = lowest_ = area_.top();
        column_ = 0;
        used_ = false;
    }

    void endPage()
    {
        pages_.back().push_back(
            {&layout_.pageFooter, &bands_.pageFooter, area_.left(), footerTop_, -1, 0, bands_.pageFooter.height});
    }

    // The next column for a detail band, while the page has one; else the next page.
    void goOn(bool detail)
    {
        used_ = false;
        if (detail && column_ + 1 < std::max(1, layout_.page.columnsAcross)) {
            ++column_;
            y_ = columnTop_;
            return;
        }
        endPage();
        startPage();
        putPageHeader();
        columnTop_ = y_;
    }

    const Layout& layout_;
    const FilledReport& bands_;
    const QRectF area_;
    const double footerTop_;
    std::vector<Page> pages_;
    double y_ = 0;
    double lowest_ = 0;
    double columnTop_ = 0;
    int column_ = 0;
    bool used_ = false;        // the page (or column) holds a band besides its headers
};

} // namespace

bool PlacedBand::holds(double place) const
{
    return place >= from - kSamePlace && (place < to - kSamePlace || to >= filled->height - kSamePlace);
}

std::vector<Page> paginate(const Layout& layout, const FilledReport& bands, const Sheet& sheet)
{
    return Paginator(layout, bands, sheet).run();
}

} // namespace print
