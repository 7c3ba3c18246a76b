#pragma once
// What a PDF file says, as poppler's pdftotext reads it: per page, the words
// with their boxes, so tests check texts and their places on the paper.
#include <QMarginsF>
#include <QString>
#include <QStringList>
#include <ostream>
#include <vector>

// Test failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

struct PdfWord {
    QString text;
    double left = 0, top = 0, right = 0, bottom = 0;   // twips from the page's top-left corner
};

struct PdfPage {
    double width = 0, height = 0; // the paper, twips
    std::vector<PdfWord> words;   // in reading order
    // The page's words joined by single blanks.
    QString text() const;
    // The page's printed lines from top to bottom: words whose tops lie within
    // 40 twips of each other, left to right, joined by single blanks.
    QStringList lines() const;
    // The first word with this text, or nullptr.
    const PdfWord* find(const QString& text) const;
    // The page's lines one after the other without their blanks: a text that
    // wraps onto further lines reads whole.
    QString unspaced() const;
    // The words that reach into a strip along an edge of the paper, as wide
    // as `strips` gives for that edge (twips), by more than a twip (the
    // file's rounding), joined by single blanks: empty when there are none.
    QString wordsWithin(const QMarginsF& strips) const;
};

// The text's characters sorted, blanks dropped, in compatibility form (a
// reader gives Arabic letters as their presentation forms): equal for two
// texts that hold the same characters, in whatever order they were read.
QString lettersOf(const QString& text);

// The words of `text` (between its blanks) whose letters and digits no line
// of `words` holds whole: as typed, or, for a right-to-left word, in the
// order they stand on the paper (a reader splits and joins such words where
// the glyphs' gaps say). Empty when every word printed unbroken on a line.
QStringList wordsNotReadWhole(const std::vector<PdfWord>& words, const QString& text);

// How many of the pages hold the text, without its blanks, whole.
int pagesHoldingWhole(const std::vector<PdfPage>& pages, const QString& text);

// The pages of the file; empty when pdftotext cannot read it.
std::vector<PdfPage> readPdf(const QString& path);
