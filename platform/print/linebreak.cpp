#include "platform/print/linebreak.h"

#include "platform/db/codepage.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace print {
namespace {

// A hair of a twip: widths within it of each other are one width.
constexpr double kHair = 0.01;

// The advances of the glyphs the text shaped in `layout` gives the characters
// from `at` on, `length` long: what they add to a line's width whether the
// line runs left to right or right to left, each letter in the form it takes
// among its neighbours.
double advanceOf(const QTextLayout& layout, qsizetype at, qsizetype length)
{
    double advance = 0;
    for (const QGlyphRun& run : layout.glyphRuns(int(at), int(length)))
        for (const QPointF& glyph : run.rawFont().advancesForGlyphIndexes(run.glyphIndexes()))
            advance += glyph.x();
    return advance;
}

// Whether a character of the text is written right to left (Arabic, Hebrew).
bool holdsRightToLeft(const QString& text)
{
    for (const char32_t c : text.toUcs4()) {
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI: return true;
        default: break;
        }
    }
    return false;
}

} // namespace

MeasuredText::MeasuredText(const QString& text, const QFont& font, bool columnar) : text_(text), font_(font)
{
    if (columnar)
        column_ = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
    // The text shaped once on one line. Left to right, each character's reach
    // is its end's place along the line; a text with characters written right
    // to left has places that run backwards, so each character's advance is
    // read off its glyphs instead (a slower road, taken only there).
    QTextLayout layout(text_, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    rightToLeft_ = holdsRightToLeft(text_);

    starts_.push_back(0);
    reach_.push_back(0);
    columns_.push_back(0);
    for (qsizetype at = 0; at < text_.size();) {
        const qsizetype next = std::max(at + 1, qsizetype(layout.nextCursorPosition(int(at))));
        const QStringView character = QStringView(text_).mid(at, next - at);
        starts_.push_back(next);
        reach_.push_back(rightToLeft_ ? reach_.back() + advanceOf(layout, at, next - at) : line.cursorToX(int(next)));
        columns_.push_back(columns_.back() + db::codepage::displayColumns(character));
        at = next;
    }
    ends_ = lineEndsOf(text_, starts_);
}

BrokenText breakLines(const MeasuredText& text, double width, double scale, Punctuation punctuation)
{
    BrokenText broken;
    const auto& ends = text.ends_;
    const int count = int(ends.size());
    const double column = text.column_ * scale;
    QFont font = text.font_;
    if (scale != 1 && font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * scale))));
    else if (scale != 1)
        font.setPointSizeF(font.pointSizeF() * scale);
    const auto blank = [&](int i) { return isBlank(text.text_.at(text.starts_[i])); };
    const auto slice = [&](int from, int to) { return text.text_.mid(text.starts_[from], text.starts_[to] - text.starts_[from]); };
    // Whether what follows a place where a line may end, up to the next such
    // place, fits on a line of its own: else ending the line there keeps
    // nothing together.
    const auto fitsALine = [&](int from) {
        int to = from + 1;
        while (to < count && ends[to] < LineEnd::Weak)
            ++to;
        const double reach = (text.reach_[to] - text.reach_[from]) * scale;
        return std::max(reach, (text.columns_[to] - text.columns_[from]) * column) <= width + kHair;
    };

    for (int start = 0;;) {
        // The line's content: from its first character that is not a blank.
        int content = start;
        while (content < count && blank(content))
            ++content;
        // How far the line reaches with each of its characters; a line of
        // right-to-left text printed wider than the box (its letters joined
        // otherwise at its ends) is tried again shorter.
        std::vector<double> reaches;
        int end = count, last = count, over = -1;
        for (double budget = width;;) {
            // The last places before which the line may end, by kind.
            int strong = -1, weak = -1, loose = -1, word = -1;
            double reach = 0;
            reaches.clear();
            over = -1;
            for (int i = start; i < count; ++i) {
                if (i > content) {
                    switch (ends[i]) {
                    case LineEnd::Strong: strong = i; break;
                    case LineEnd::Weak: weak = i; break;
                    case LineEnd::Loose: (punctuation == Punctuation::Kept ? loose : weak) = i; break;
                    case LineEnd::Never: break;
                    }
                }
                if (blank(i)) {
                    word = -1;
                    reaches.push_back(reach);
                    continue;
                }
                if (word < 0)
                    word = i;
                // A columnar line reaches as far as its columns, or as a word's
                // glyphs from that word's column (a character outside the code
                // page counts one column, yet may be drawn as wide as two).
                reach = column > 0 ? std::max({reach, (text.columns_[i + 1] - text.columns_[start]) * column,
                                               (text.columns_[word] - text.columns_[start]) * column
                                                   + (text.reach_[i + 1] - text.reach_[word]) * scale})
                                   : (text.reach_[i + 1] - text.reach_[start]) * scale;
                reaches.push_back(reach);
                if (reach > budget && i > content) {
                    over = i;
                    break;
                }
            }
            end = over < 0                                            ? count
                : strong > content                                    ? strong
                : weak > content && (loose < weak || fitsALine(weak)) ? weak
                : loose > content                                     ? loose
                                                                      : over;
            last = end;
            while (last > start && blank(last - 1))
                --last;
            // Left to right the reaches are the shaped line's own; right to
            // left, letters take other forms at a line's ends.
            const double printed =
                text.rightToLeft_ && last > content + 1 ? printedWidth(slice(start, last), font, column) : 0;
            if (printed <= width + kHair)
                break;
            budget = std::min(budget - (printed - width), reaches[last - 1 - start] - kHair);
        }
        if (end == over && ends[over] == LineEnd::Never)
            broken.runSplit = true;
        // The text's last line keeps its blanks.
        broken.lines << slice(start, end == count ? count : last);
        if (end == count)
            return broken;
        start = end;
        while (start < count && blank(start))
            ++start;
        if (start == count)
            return broken;
    }
}

double printedWidth(QStringView line, const QFont& font, double column)
{
    const QFontMetricsF metrics(font);
    if (column <= 0)
        return metrics.horizontalAdvance(line.toString());
    double reach = db::codepage::displayColumns(line) * column;
    forEachColumnarWord(line, [&](int at, QStringView word) {
        reach = std::max(reach, at * column + metrics.horizontalAdvance(word.toString()));
    });
    return reach;
}

void forEachColumnarWord(QStringView text, const std::function<void(int column, QStringView word)>& word)
{
    int column = 0;
    for (qsizetype start = 0; start < text.size();) {
        if (isBlank(text.at(start))) {
            ++column;
            ++start;
            continue;
        }
        qsizetype end = start;
        while (end < text.size() && !isBlank(text.at(end)))
            ++end;
        const QStringView run = text.mid(start, end - start);
        word(column, run);
        column += db::codepage::displayColumns(run);
        start = end;
    }
}

} // namespace print
