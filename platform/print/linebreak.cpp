#include "platform/print/linebreak.h"

#include "platform/db/codepage.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>

namespace print {
namespace {

MeasuredText::Kind kindOf(QStringView character)
{
    const QChar c = character.front();
    if (c == QLatin1Char(' '))
        return MeasuredText::Kind::Blank;
    if ((c.unicode() > 0x20 && c.unicode() < 0x7F) || (c.isLetterOrNumber() && c.script() == QChar::Script_Latin))
        return MeasuredText::Kind::Run;
    return MeasuredText::Kind::Other;
}

bool isColon(QChar c)
{
    return c == QLatin1Char(':') || c == QChar(0xFF1A);
}

} // namespace

MeasuredText::MeasuredText(const QString& text, const QFont& font, bool columnar) : text_(text)
{
    if (columnar)
        column_ = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
    // The text shaped once on one line; each character's place read off it.
    QTextLayout layout(text_, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();

    starts_.push_back(0);
    reach_.push_back(0);
    columns_.push_back(0);
    for (qsizetype at = 0; at < text_.size();) {
        const qsizetype next = std::max(at + 1, qsizetype(layout.nextCursorPosition(int(at))));
        const QStringView character = QStringView(text_).mid(at, next - at);
        kinds_.push_back(kindOf(character));
        // A colon ends a caption, but not inside a time ("12:30").
        captionEnds_.push_back(isColon(character.front()) && !(at > 0 && text_.at(at - 1).isDigit()));
        starts_.push_back(next);
        reach_.push_back(line.cursorToX(int(next)));
        columns_.push_back(columns_.back() + db::codepage::displayColumns(character));
        at = next;
    }
}

BrokenText breakLines(const MeasuredText& text, double width, double scale)
{
    using Kind = MeasuredText::Kind;
    BrokenText broken;
    const auto& kinds = text.kinds_;
    const int count = int(kinds.size());
    const double column = text.column_ * scale;
    const auto inRun = [&](int i) { return kinds[i] == Kind::Run; };
    const auto slice = [&](int from, int to) { return text.text_.mid(text.starts_[from], text.starts_[to] - text.starts_[from]); };

    for (int start = 0;;) {
        // The line's content: from its first character that is not a blank.
        int content = start;
        while (content < count && kinds[content] == Kind::Blank)
            ++content;
        // The last places before which the line may end: after a blank or a
        // caption, and between characters that do not stand in one run.
        int strong = -1, weak = -1, word = -1, over = -1;
        double reach = 0;
        for (int i = start; i < count; ++i) {
            if (kinds[i] == Kind::Blank) {
                word = -1;
                if (i > content)
                    strong = i;
                continue;
            }
            if (i > content) {
                if (text.captionEnds_[i - 1])
                    strong = i;
                else if (!(inRun(i - 1) && inRun(i)))
                    weak = i;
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
            if (reach > width && i > content) {
                over = i;
                break;
            }
        }
        if (over < 0) {
            broken.lines << slice(start, count);
            return broken;
        }
        int end = strong > content ? strong : weak > content ? weak : over;
        if (end == over && inRun(over - 1) && inRun(over))
            broken.runSplit = true;
        int last = end;
        while (last > start && kinds[last - 1] == Kind::Blank)
            --last;
        broken.lines << slice(start, last);
        start = end;
        while (start < count && kinds[start] == Kind::Blank)
            ++start;
        if (start == count)
            return broken;
    }
}

} // namespace print
