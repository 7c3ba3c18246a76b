#pragma once
// The one line breaker of the printouts: a text is measured once, character
// by character (a surrogate pair or a letter with its marks counting as one),
// and broken into the lines of a box in one pass over those widths. The
// widths grow with the font's size, so the text is broken at another size by
// scaling them, without measuring it again.
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace print {

class MeasuredText {
public:
    // `columnar`: each word stands at its display column (a Chinese character
    // taking two), a column being as wide as a Latin digit of the font.
    MeasuredText(const QString& text, const QFont& font, bool columnar);

    const QString& text() const { return text_; }
    // A column's width in the font measured; 0 for a text that is not columnar.
    double column() const { return column_; }

    enum class Kind : char {
        Blank,
        Run,     // a digit, a Latin letter or a Latin sign, in half or full width: runs of them (numbers, codes, mail addresses) stay whole
        Other,   // a Chinese character and the like: a line may end before or after it
    };

private:
    friend struct BrokenText breakLines(const MeasuredText& text, double width, double scale);

    QString text_;
    QFont font_;
    double column_ = 0;
    std::vector<qsizetype> starts_;   // where each character starts, then the text's end
    std::vector<double> reach_;       // the characters' advances summed up to each of those places
    std::vector<int> columns_;        // the display columns at each of those places
    std::vector<Kind> kinds_;         // each character's kind
    std::vector<bool> captionEnds_;   // each character that ends a caption ("客户地址:")
    bool rightToLeft_ = false;        // a character of it is written right to left
};

struct BrokenText {
    QStringList lines;
    // A run of digits or Latin letters was split: it alone is wider than a line.
    bool runSplit = false;
};

// The text broken into lines no wider than `width` as they print, in the
// font `scale` times the size measured. A line ends after the last blank or
// caption that fits, else before the last character that fits and does not
// stand in a run with the one before it; a run wider than a whole line is
// split after its last character that fits. The blanks at a break are
// dropped, the text's own leading blanks stay; a line holds at least one
// character.
BrokenText breakLines(const MeasuredText& text, double width, double scale = 1);

// How wide a line prints in the font: its glyphs' advances, in whichever
// direction they run; a columnar line (`column` > 0) as far as its columns
// or, from a word's column, as far as that word's glyphs.
double printedWidth(QStringView line, const QFont& font, double column);

// The blank that parts words; a line break is turned into one beforehand.
bool isBlank(QChar c);

// Calls `word` for each word of a columnar text (a run without blanks) with
// the display column it starts at.
void forEachColumnarWord(QStringView text, const std::function<void(int column, QStringView word)>& word);

} // namespace print
