#pragma once
// Indexes of the stored telephone numbers that find every contact or customer
// whose numbers contain a caller's number without reading every row: a
// three-character (trigram) full-text index per table, kept in step with the
// table by triggers, so that every program writing the file keeps it right;
// and an index per number column on the number itself, which finds at once
// the rows that hold the caller's number whole.
#include "platform/db/connection.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace callersearch {

// Creates the indexes, the count of the customers' numbers' writes and their
// triggers where they are missing; a database that has them is left as it
// is. A trigger its table lacks (gone with the table when another tool
// rebuilt it) is made again from the same definition, and what it kept is
// brought back in step: the count raised, the index left to be written
// afresh from the rows by refillSome(). A new index is filled the same way.
// Every step is a short transaction of its own; the triggers come first, so
// every write of the table from then on reaches the index. Throws db::Error
// when a statement fails (that step is not kept). Run when the program opens
// a file.
void ensure(db::Connection& connection);

// One short transaction of writing an index afresh from the rows that
// ensure() left to do: a few thousand rows, or a part of bringing the index
// together in one piece. False when nothing is left. Other workstations write
// between two steps; what they write reaches the index by the triggers, and a
// step that two workstations both do writes the same entries. Until an index
// is written whole, the caller match reads every row (candidates() is empty).
// Throws db::Error when the step could not be done now (nothing of it is kept).
bool refillSome(db::Connection& connection);

// The condition "id in (...)" that narrows `table` (KH_LXR or company) to the
// rows whose number columns may contain one of the numbers, from the index:
// every row that does is among them, and the caller tests each one.
// Empty when the index cannot answer: a table without one, an index still
// being written afresh, or a number shorter than three characters (the index
// holds runs of three).
QString candidates(db::Connection& connection, const QString& table, const QStringList& numbers);

// Whether the held-number indexes find every row holding the number whole
// (its stored text, blanks around it aside, equal to the number, letters
// without case): a number of ASCII characters whose only letter is "x".
bool heldWhole(const QString& number);

// The condition that names the rows of `table` (KH_LXR or company) in which
// one number column holds one of the numbers whole, answered by the
// held-number indexes; the numbers for which heldWhole is false are left out.
// Empty when the indexes cannot answer: a table without them, a file the
// program could not add them to, or no such number.
QString holding(db::Connection& connection, const QString& table, const QStringList& numbers);

// How many times the customers' numbers were written: a customer added or
// removed, or one of its numbers changed. Triggers in the file count, so
// every program writing the file counts; a reader that finds the count it
// found before knows every customer holds the numbers it held then. Nothing
// for a file without the count (one the program could not add it to).
// Throws db::Error when the count cannot be read.
std::optional<std::int64_t> customerNumberWrites(db::Connection& connection);

} // namespace callersearch
