#pragma once
// Where a printed line may end, from the characters alone.
//
// A run stays whole: digits of any script and Latin letters, of either width
// (a Chinese input method types them full width), with the signs a code
// holds beside them: the dash, dot, @, underscore and slash, and
// + # & % ' * = ~ $ ¥ \ | ^ `, each in either width (so "￥500.00" stays
// whole). The punctuation of a sentence parts runs: , ; : ! ? " and the
// brackets, in either width (so the Chinese "，；：！？（）"), and every other
// Chinese mark ("、。「」《》…"). A time's colon joins its digits in either
// width ("12:30", "9：30"), the commas of an amount in half width only
// ("1,234,567"), and the "://" of a web address its scheme to the rest
// ("http://www.example.com"). A colon between digits never ends a caption.
// A closing parenthesis of either width holds the number after it, as an
// area code does: "(0571)88886666", "（0571）88886666".
//
// No line starts with closing punctuation (，。、；：！？ , . ; : ! ? the
// closing brackets and quotation marks of any kind, the Arabic comma and
// stops) and none ends with opening punctuation (the opening brackets and
// quotation marks), where the text can be broken otherwise.
#include <QChar>
#include <QString>
#include <vector>

namespace print {

// How a line may end before a character, from the worst to the best.
enum class LineEnd : char {
    Never,    // inside a run: only where the run alone is wider than a line
    Loose,    // it would start a line with closing punctuation or end one with opening punctuation
    Weak,     // between characters that stand in no run
    Strong,   // at a blank, or after a caption's colon ("客户地址:")
};

// How a line may end before each character of `text`, the characters
// starting at `starts` (then the text's end); before the first, Never.
std::vector<LineEnd> lineEndsOf(const QString& text, const std::vector<qsizetype>& starts);

// The blank that parts words; a line break is turned into one beforehand.
bool isBlank(QChar c);

} // namespace print
