#pragma once
// The one line breaker of the printouts: a text is measured once, character
// by character (a surrogate pair or a letter with its marks counting as one),
// and broken into the lines of a box in one pass over those widths, where
// lineends.h lets a line end. The widths grow with the font's size, so the
// text is broken at another size by scaling them, without measuring it again.
#include "platform/print/lineends.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace print {

// Whether a line may start with closing punctuation or end with opening
// punctuation only where it can be broken nowhere else (Kept), or wherever
// characters stand in no run (Ignored): the size a text needs is found with
// them ignored, so punctuation never makes a text smaller.
enum class Punctuation : char { Kept, Ignored };

class MeasuredText {
public:
    // `columnar`: each word stands at its display column (a Chinese character
    // taking two), a column being as wide as a Latin digit of the font.
    MeasuredText(const QString& text, const QFont& font, bool columnar);

    const QString& text() const { return text_; }
    // A column's width in the font measured; 0 for a text that is not columnar.
    double column() const { return column_; }

private:
    friend struct BrokenText breakLines(const MeasuredText& text, double width, double scale, Punctuation punctuation);

    QString text_;
    QFont font_;
    double column_ = 0;
    std::vector<qsizetype> starts_;   // where each character starts, then the text's end
    std::vector<double> reach_;       // the characters' advances summed up to each of those places
    std::vector<int> columns_;        // the display columns at each of those places
    std::vector<LineEnd> ends_;       // how a line may end before each character
    bool rightToLeft_ = false;        // a character of it is written right to left
};

struct BrokenText {
    QStringList lines;
    // A run (a number, a code, a Latin word) was split: it alone is wider than a line.
    bool runSplit = false;
};

// The text broken into lines no wider than `width` as they print, in the
// font `scale` times the size measured. A line ends after the last blank or
// caption that fits; else before the last character that fits and stands in
// no run with the one before it, nor starts the line with closing or leaves
// opening punctuation at its end (unless what would follow, up to where it
// could end next, is wider than a line anyway); else at such punctuation;
// a run wider than a whole line is split after its last character that fits.
// The blanks at a break are dropped, the text's own leading blanks stay; a
// line holds at least one character.
BrokenText breakLines(const MeasuredText& text, double width, double scale = 1,
                      Punctuation punctuation = Punctuation::Kept);

// How wide a line prints in the font: its glyphs' advances, in whichever
// direction they run; a columnar line (`column` > 0) as far as its columns
// or, from a word's column, as far as that word's glyphs.
double printedWidth(QStringView line, const QFont& font, double column);

// Calls `word` for each word of a columnar text (a run without blanks) with
// the display column it starts at.
void forEachColumnarWord(QStringView text, const std::function<void(int column, QStringView word)>& word);

} // namespace print
