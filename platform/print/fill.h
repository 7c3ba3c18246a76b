#pragma once
// A band filled with one row's texts, as it goes on paper: each field in its
// final box, a text wider than its box broken into the lines that fit it and
// the band grown to hold them, or, in a band of fixed height, the text fitted
// into the room its box has there. Every character of a text reaches the paper.
#include "platform/print/layout.h"
#include "platform/print/rows.h"

#include <QFont>
#include <QRectF>
#include <QStringList>
#include <functional>

namespace print {

// Half a twip: places that differ by less are one place.
inline constexpr double kSamePlace = 0.5;

struct FilledField {
    const Field* field = nullptr;
    QRectF box;                   // twips from the band's top-left corner; a line runs from its top-left to its bottom-right
    QStringList lines;            // the text line by line; none for a line or an empty text
    QFont font;
    double lineSpacing = 0;       // from the top of one text line to the next
    double column = 0;            // a columnar text's column width; 0 for any other

    bool isRule() const { return field->kind == Field::Kind::Line; }
    double lineTop(int index) const { return box.top() + index * lineSpacing; }
};

struct FilledBand {
    double height = 0;
    std::vector<FilledField> fields;
    Stretch heading, headed, together;

    // The lowest place above `from` and at most `limit` where the band can be
    // cut: between fields, never through a line of text, nor between the
    // heading and the first row it heads, and between the lines of a text, or
    // inside the stretch kept together, only when it is taller than `sheet`,
    // the room a sheet of its own gives it (under the heading when it stands
    // among the rows the heading heads): what fits a sheet goes on paper
    // whole. `from` when there is no such place. A rule may be cut: each part
    // prints with the stretch it lies in.
    double cutAbove(double from, double limit, double sheet) const;
    // Whether anything prints from `place` down: a line of text that starts
    // there or lower, or a part of a rule.
    bool printsFrom(double place) const;
    // Whether a line of text starts at `place` or lower and above `until`.
    bool startsTextBetween(double place, double until) const;
};

// The layout's bands filled with the rows.
struct FilledReport {
    FilledBand reportHeader, pageHeader, pageFooter, reportFooter;
    std::vector<FilledBand> details;   // one per row
};

// Told how many of how many rows are laid out, every so many rows.
using Progress = std::function<void(int done, int total)>;

// The band with the texts of `row` (-1: its labels only).
FilledBand fill(const Band& band, const Rows& rows, int row);
FilledReport fillReport(const Layout& layout, const Rows& rows, const Progress& progress = {});

} // namespace print
