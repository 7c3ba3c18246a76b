#pragma once
// A plain-text print document, printed as a line printer would: blocks of
// text, each ending its line, under the current font face, size and
// emphasis; columns are aligned with spaces, so a fixed-pitch face is used.
// The document goes to the default printer (the print service) when it ends,
// or, without a printer, into a PDF file if the operator wants it.
#include "platform/print/layout.h"
#include "platform/print/printorsave.h"

#include <QString>
#include <QStringList>

namespace print {

// Fixed-pitch face with the Chinese glyphs. Its Chinese character is narrower
// than two Latin ones, so the document's lines are columnar: each word stands
// at its display column.
inline constexpr const char* kFixedPitchFamily = "WenQuanYi Micro Hei Mono";

// A table in a block: the lines of its column heading and how many lines
// under the heading are its rows.
struct Table {
    QStringList heading;
    qsizetype rows = 0;
};

class TextDocument {
public:
    explicit TextDocument(const QString& jobName);

    void setFontFace(const QString& face);
    void setFontSize(double points);
    void setBold(bool bold);
    // Prints the text and ends the line; a line feed inside it ends a line too.
    // `table`: where its heading first stands in the text, it prints again at
    // the top of a further page that goes on among the table's rows.
    void printBlock(const QString& text, const Table& table = {});

    // The lines printed so far, in order, with the font each was printed in.
    struct Line {
        QString text;
        Font font;
        bool heading = false;
        bool row = false;         // a row of the table under the heading
    };
    const std::vector<Line>& lines() const { return lines_; }
    // The document as a report layout: one label per line, top to bottom, in
    // the report header, which runs on over as many pages as it takes. A line
    // wider than the paper wraps onto the next; the document is cut between
    // lines where it runs on to a further page, but not among the lines that
    // follow a table's rows to the document's end (a slip's total, the lines
    // under it and its footnotes), which go on one sheet while they fit one.
    Layout layout() const;

    // Ends the document and sends it to the default printer; when it cannot
    // be printed, says why and offers the PDF file (see printOrOfferPdf).
    Outcome endDoc();

private:
    QString jobName_;
    Font font_;
    std::vector<Line> lines_;
};

} // namespace print
