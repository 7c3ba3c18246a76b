#include "callerid/numbermatch.h"

#include "callerid/numberfinder.h"
#include "common/callersearch.h"
#include "platform/db/rowwalk.h"

#include <algorithm>
#include <vector>

namespace numbermatch {

namespace {

constexpr int kNoMatch = 3;

// Up to this many numbers are looked for through the number index; more are
// looked for in one read of every row. The index reads a list of rows per
// number, each a few hundredths of the table, so past some dozens of numbers
// the one read costs less, whatever the table's size.
constexpr qsizetype kIndexedNumbers = 64;

// 0: the stored number equals the caller's; 1: it holds the caller's number
// not followed by a digit; 2: it holds it only inside a longer run of digits;
// 3: not at all.
// A number without letters has no case: it is looked for as it is, which
// is many times faster.
int rank(const QString& stored, const QString& number, Qt::CaseSensitivity sensitivity)
{
    if (number.isEmpty() || stored.size() < number.size()) return kNoMatch;
    if (stored.trimmed().compare(number, sensitivity) == 0) return 0;
    int best = kNoMatch;
    for (qsizetype at = stored.indexOf(number, 0, sensitivity); at >= 0; at = stored.indexOf(number, at + 1, sensitivity)) {
        const qsizetype after = at + number.size();
        const bool digitFollows = after < stored.size() && stored.at(after).isDigit();
        best = std::min(best, digitFollows ? 2 : 1);
    }
    return best;
}

// Ranks each row against each number, keeping per number its best row so
// far. The finder names the few numbers a stored text may hold; those alone
// are ranked, so a row costs the same against one number or thousands.
void rankRows(db::Connection& connection, const QString& sql, const QStringList& columns, const QStringList& numbers,
              QHash<QString, Match>& best)
{
    std::vector<Qt::CaseSensitivity> sensitivity;
    for (const QString& number : numbers)
        sensitivity.push_back(std::any_of(number.begin(), number.end(), [](QChar c) { return c.isLetter(); })
                                  ? Qt::CaseInsensitive
                                  : Qt::CaseSensitive);
    NumberFinder finder(numbers);
    std::vector<int> found;
    db::RowWalk rows(connection, sql);
    while (rows.next()) {
        const std::int64_t id = rows.field(0).toLong();
        for (int column = 1; column <= columns.size(); ++column) {
            // A stored text of ASCII characters, as most numbers are, is made a
            // string only when it may hold a number.
            QString stored;
            const QByteArrayView bytes = rows.isStoredText(column) ? rows.text(column) : QByteArrayView();
            if (!bytes.isNull() && finder.findAscii(bytes, found)) {
                if (found.empty()) continue;
                stored = QString::fromLatin1(bytes);
            } else {
                stored = rows.field(column).toText();
                finder.find(stored, found);
            }
            for (const int n : found) {
                const QString& number = numbers.at(n);
                const int rowRank = rank(stored, number, sensitivity[n]);
                if (rowRank == kNoMatch) continue;
                const Match key{rowRank, id};
                const auto known = best.constFind(number);
                if (known == best.constEnd() || key < *known) best.insert(number, key);
            }
        }
    }
}

QString selectRows(const QString& table, const QStringList& columns)
{
    return QStringLiteral("select id,") + columns.join(QLatin1Char(',')) + QStringLiteral(" from ") + table;
}

} // namespace

QHash<QString, Match> bestMatches(db::Connection& connection, const QString& table, const QStringList& columns,
                                  const QStringList& numbers)
{
    QHash<QString, Match> best;
    if (numbers.isEmpty()) return {};
    const QString select = selectRows(table, columns);
    const QString where = QStringLiteral(" where ");
    // A number stored whole is found from the indexes of the stored numbers at
    // once: those rows are every row that holds it exactly, so the best of
    // them is the best of all.
    const QString held = callersearch::holding(connection, table, numbers);
    if (!held.isEmpty()) {
        QStringList whole;
        for (const QString& number : numbers)
            if (callersearch::heldWhole(number)) whole << number;
        rankRows(connection, select + where + held, columns, whole, best);
    }
    QStringList rest;
    for (const QString& number : numbers) {
        const auto found = best.constFind(number);
        if (found == best.constEnd() || std::get<0>(*found) != 0) rest << number;
    }
    if (rest.isEmpty()) return best;
    // The number index names the rows that may hold a few numbers. For many,
    // its lists of rows together are longer than the table: every row is read
    // once instead. Numbers the index cannot answer for, and a file without it
    // (one the program could not add it to), are looked for in every row too.
    const QString indexed = rest.size() <= kIndexedNumbers ? callersearch::candidates(connection, table, rest) : QString();
    if (!indexed.isEmpty()) {
        try {
            rankRows(connection, select + where + indexed, columns, rest, best);
            return best;
        } catch (const db::Error& error) {
            // A file held elsewhere is said so by the caller; any other refusal
            // (a file the index could not be added to) leaves the reading of
            // every row below, whose own failure is raised.
            if (error.kind() == db::Error::Kind::Busy) throw;
        }
    }
    rankRows(connection, select, columns, rest, best);
    return best;
}

std::optional<std::int64_t> bestId(db::Connection& connection, const QString& table, const QStringList& columns,
                                   const QString& number)
{
    const QHash<QString, Match> best = bestMatches(connection, table, columns, {number});
    const auto found = best.constFind(number);
    if (found == best.constEnd()) return std::nullopt;
    return std::get<1>(*found);
}

} // namespace numbermatch
