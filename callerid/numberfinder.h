#pragma once
// Finds which of many numbers a stored text may hold, in one pass over the
// text whatever the count of numbers. The numbers and the text are compared
// with their case folded away, so every number the text holds, with or
// without case, is found; the caller then ranks the text against the numbers
// found as against any (with case for a number without letters).
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

namespace numbermatch {

class NumberFinder {
public:
    explicit NumberFinder(const QStringList& numbers);

    // The indexes (into the numbers given) of the numbers found in the text,
    // each once, in no particular order.
    void find(const QString& text, std::vector<int>& found);
    // The same for a text of ASCII characters given as its bytes, which is
    // read without making a string of it; false, with nothing found, when a
    // byte is not ASCII.
    bool findAscii(QByteArrayView text, std::vector<int>& found);

private:
    template <class Text>
    bool findIn(const Text& text, std::vector<int>& found);

    std::vector<char16_t> symbols_;        // a folded character's symbol, 0 for one no number has
    int symbolCount_ = 1;
    std::vector<int> next_;                // the state after each state and symbol
    std::vector<std::vector<int>> ends_;   // per state, the numbers that end there
    std::vector<unsigned> seen_;           // per number, the text it was last found in
    unsigned text_ = 0;                    // counts the texts read
};

} // namespace numbermatch
