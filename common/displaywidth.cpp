/*
 * Pads text with trailing spaces up to a limit, measured in display columns of the blank-trimmed
 * text or in plain characters.
 */
#include "common/displaywidth.h"

#include "platform/db/codepage.h"
#include "platform/db/variant.h"

int CheckStringLength(const QString& text)
{
    return db::codepage::displayColumns(db::trimBlanks(text));
}

namespace {
QString followedBySpaces(const QString& text, int width, int limit)
{
    // Width 3, limit 5 adds three spaces, one more than the gap, so text at the limit still gets
    // one; wider text comes back as is.
    return width <= limit ? text + QString(limit - width + 1, QLatin1Char(' ')) : text;
}
} // namespace

QString fillByWidth(const QString& text, int limit)
{
    return followedBySpaces(text, CheckStringLength(text), limit);
}

QString fillByLength(const QString& text, int limit)
{
    return followedBySpaces(text, int(text.size()), limit);
}
