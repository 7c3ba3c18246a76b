#include "callerid/numberfinder.h"

#include <algorithm>
#include <deque>
#include <type_traits>

namespace numbermatch {

namespace {

char16_t folded(QChar c)
{
    return c.toCaseFolded().unicode();
}

} // namespace

// The numbers' characters make the symbols; the states are the numbers'
// beginnings, and each state's next state for every symbol is the longest
// beginning that the text read so far ends with (Aho and Corasick's
// automaton, made whole as a table), so the text is read once.
NumberFinder::NumberFinder(const QStringList& numbers) : symbols_(0x10000, 0), seen_(numbers.size(), 0)
{
    for (const QString& number : numbers)
        for (const QChar c : number)
            if (symbols_[folded(c)] == 0) symbols_[folded(c)] = static_cast<char16_t>(symbolCount_++);
    // The tree of beginnings: state 0 is the empty beginning; -1 is no edge yet.
    next_.assign(symbolCount_, -1);
    ends_.emplace_back();
    for (int n = 0; n < numbers.size(); ++n) {
        if (numbers.at(n).isEmpty()) continue;
        int state = 0;
        for (const QChar c : numbers.at(n)) {
            const int symbol = symbols_[folded(c)];
            if (next_[state * symbolCount_ + symbol] < 0) {
                next_[state * symbolCount_ + symbol] = static_cast<int>(ends_.size());
                ends_.emplace_back();
                next_.resize(next_.size() + symbolCount_, -1);
            }
            state = next_[state * symbolCount_ + symbol];
        }
        ends_[state].push_back(n);
    }
    // Breadth first, each state's missing edges follow its longest proper
    // suffix's, and it ends the numbers that suffix ends.
    std::vector<int> fallback(ends_.size(), 0);
    std::deque<int> queue;
    for (int symbol = 0; symbol < symbolCount_; ++symbol) {
        int& edge = next_[symbol];
        if (edge < 0) edge = 0;
        else queue.push_back(edge);
    }
    while (!queue.empty()) {
        const int state = queue.front();
        queue.pop_front();
        const std::vector<int>& inherited = ends_[fallback[state]];
        ends_[state].insert(ends_[state].end(), inherited.begin(), inherited.end());
        for (int symbol = 0; symbol < symbolCount_; ++symbol) {
            int& edge = next_[state * symbolCount_ + symbol];
            const int suffixNext = next_[fallback[state] * symbolCount_ + symbol];
            if (edge < 0) {
                edge = suffixNext;
            } else {
                fallback[edge] = suffixNext;
                queue.push_back(edge);
            }
        }
    }
}

void NumberFinder::find(const QString& text, std::vector<int>& found)
{
    findIn(text, found);
}

bool NumberFinder::findAscii(QByteArrayView text, std::vector<int>& found)
{
    return findIn(text, found);
}

template <class Text>
bool NumberFinder::findIn(const Text& text, std::vector<int>& found)
{
    found.clear();
    if (++text_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0u);
        text_ = 1;
    }
    int state = 0;
    for (const auto unit : text) {
        QChar c;
        if constexpr (std::is_same_v<Text, QByteArrayView>) {
            if (static_cast<unsigned char>(unit) >= 0x80) {
                found.clear();
                return false;
            }
            c = QLatin1Char(unit);
        } else {
            c = unit;
        }
        state = next_[state * symbolCount_ + symbols_[folded(c)]];
        for (const int number : ends_[state]) {
            if (seen_[number] == text_) continue;
            seen_[number] = text_;
            found.push_back(number);
        }
    }
    return true;
}

} // namespace numbermatch
