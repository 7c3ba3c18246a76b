// The finder of many numbers in one pass: numbers inside one another, ending
// one another and overlapping themselves, each found once per text; letters
// without case, the Kelvin sign among them; a text of bytes that is not
// ASCII refused so the caller reads it as a string.
#include "callerid/numberfinder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QStringList foundIn(numbermatch::NumberFinder& finder, const QStringList& numbers, const QString& text)
{
    std::vector<int> found;
    finder.find(text, found);
    QStringList names;
    for (const int n : found) names << numbers.at(n);
    names.sort();
    return names;
}

TEST(NumberFinder, FindsEveryNumberTheTextHolds)
{
    const QStringList numbers = {QStringLiteral("81234567"), QStringLiteral("1234"),   QStringLiteral("4567"),
                                 QStringLiteral("345"),      QStringLiteral("8686"),   QStringLiteral("0755-1234x"),
                                 QStringLiteral("12k45"),    QStringLiteral(""),       QStringLiteral("99999")};
    numbermatch::NumberFinder finder(numbers);
    const struct {
        QString text;
        QStringList found;
    } cases[] = {
        {QStringLiteral("0755-81234567"), {"1234", "345", "4567", "81234567"}},
        {QStringLiteral("868686"), {"8686"}},
        {QStringLiteral("0755-1234X 转8"), {"0755-1234x", "1234"}},
        {QStringLiteral("12\u212A45"), {"12k45"}},
        {QStringLiteral("8123456"), {"1234", "345"}},
        {QStringLiteral("9999"), {}},
        {QString(), {}},
    };
    for (const auto& c : cases) {
        QStringList expected = c.found;
        expected.sort();
        EXPECT_EQ(foundIn(finder, numbers, c.text), expected) << c.text.toStdString();
    }

    std::vector<int> found;
    EXPECT_TRUE(finder.findAscii("tel 0755-1234X", found));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_FALSE(finder.findAscii(QByteArrayView("12\xE2\x84\xAA" "45"), found));
    EXPECT_TRUE(found.empty());
}

} // namespace
