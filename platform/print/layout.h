#pragma once
// A banded report layout: page setup and the bands with their fields, every
// length in twips (1/1440 inch) measured from the band's top-left corner.
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <vector>

namespace print {

inline constexpr double kTwipsPerInch = 1440;
inline constexpr double kTwipsPerPoint = 20;

// The face every report prints in: it holds the Latin and the Chinese glyphs.
inline constexpr const char* kFontFamily = "WenQuanYi Micro Hei";

struct Font {
    double pointSize = 9;
    bool bold = false;
    QString face;                 // empty: the reports' own face
};

struct Field {
    enum class Kind { TextBox, Label, Line };
    Kind kind = Kind::Label;
    QString name;                 // "Text1", "Label1", "Line1"
    QString caption;              // a label's fixed text
    QString dataField;            // a text box's column; empty: unbound, prints nothing
    double left = 0, top = 0, width = 0, height = 0;   // a line runs from (left, top) to (left + width, top + height)
    Font font;
    // The text lines up columns with blanks, as on a line printer: each word
    // starts at its display column (a Chinese character takes two), a column
    // being as wide as a Latin digit of the font.
    bool columnar = false;
};

Field textBox(const QString& name, double left, double top, double width, double height, Font font);
Field label(const QString& name, const QString& caption, double left, double top, double width, double height, Font font);
Field line(const QString& name, double left, double top, double width, double height);

// A stretch of a band from `top` down to `bottom`; empty when they are equal.
struct Stretch {
    double top = 0, bottom = 0;
};

// A text that does not fit its box's width wraps onto further lines inside
// it, and the box grows to hold them: what lies below the box's middle moves
// down, and a line reaching across that middle stretches. A run of digits or
// Latin letters (a number, a code, a mail address) is never split over two
// lines while it fits one at a readable size: the text prints smaller instead,
// down to 6 pt.
struct Band {
    double height = 0;
    std::vector<Field> fields;
    // The band keeps its height (a label on label stock) and no field moves:
    // a text too wide for its box wraps onto the lines its box holds, grown
    // down to what lies under it, and prints smaller only when they do not
    // hold it, at the largest size at which it fits whole.
    bool fixedHeight = false;
    // When the band runs on over pages, this stretch of it (a table's column
    // heading) prints again at the top of a further page whose part of the
    // band begins among the rows it heads, `headed`.
    Stretch heading;
    Stretch headed;
    // A stretch that goes on one sheet whole while it fits one (a table's
    // total and the lines that close it): the band is not cut inside it.
    Stretch together;
};

struct PageSetup {
    QPageSize paper = QPageSize(QPageSize::A4);   // portrait
    double leftMargin = 1440, topMargin = 1440, rightMargin = 1440, bottomMargin = 1440;
    int columnsAcross = 1;        // detail bands fill a column down the page, then the next one to its right
};

// The paper's width and height in twips.
QSizeF paperSizeTwips(const QPageSize& paper);

struct Layout {
    QString caption;              // the preview window's caption and the print job's name
    double reportWidth = 0;       // width of one column of the printed area
    PageSetup page;
    Band reportHeader;            // once, at the top of the first page
    Band pageHeader;              // at the top of every page, under the report header on the first
    Band detail;                  // once per row
    Band pageFooter;              // at the foot of every page's printable area
    Band reportFooter;            // once, after the last row
};

} // namespace print
