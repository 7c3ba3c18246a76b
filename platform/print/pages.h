#pragma once
// Where each band lands: the report's pages, each a list of bands, or pieces
// of a band, placed on the paper (twips of the layout from the paper's
// top-left corner).
#include "platform/print/fill.h"
#include "platform/print/sheet.h"

namespace print {

struct PlacedBand {
    const Band* band = nullptr;           // the layout's band
    const FilledBand* filled = nullptr;   // that band filled with its row
    double left = 0, top = 0;
    int row = -1;                         // the data row of a detail band, -1 for the others
    double from = 0, to = 0;              // the stretch of the filled band printed here

    // Whether a place of the band prints here: within the stretch, a place
    // on the band's very foot belonging to its last stretch.
    bool holds(double place) const;
};

using Page = std::vector<PlacedBand>;

// Lays out the filled bands in the sheet's area: the report header, the page header, one detail
// band per row and the report footer, each page closed by its page footer;
// there is always at least one page. A band goes whole under what the page
// (or column) holds when it fits there, else onto the next page when it fits
// a page of its own. A band taller than that fills the page and is cut
// between its fields, or between the lines of a text taller than a page of
// its own (a text that fits one moves there whole), its rest going on under
// the next page's header, and under its heading when the rest begins among
// the rows the heading heads. A page or column is started only for something
// to print on it: a band, or the rest of one, that prints nothing ends at the
// foot of the page it is on.
std::vector<Page> paginate(const Layout& layout, const FilledReport& bands, const Sheet& sheet);

} // namespace print
