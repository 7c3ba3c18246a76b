#pragma once
// Indexes of the stored telephone numbers that find every contact or customer
// whose numbers contain a caller's number without reading every row: a
// three-character (trigram) full-text index per table, and an index per
// number column on the number itself, which finds at once the rows that hold
// the caller's number whole.
// Triggers in the file queue every written row of the table, so that every
// program writing the file keeps the queue right; the program writes the
// queued rows into the full-text index a short step at a time, and the caller
// match reads the queued rows beside what the index names. No write of the
// tables touches the full-text index itself: a damaged index refuses no write
// of a customer or contact, by any program, and is made anew from the rows; a
// queue or the count that another tool dropped is made again by the
// program's first write that finds it missing, and by its next look at the
// indexes.
#include "platform/db/connection.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace callersearch {

// Creates the indexes, their queues, the count of the customers' numbers'
// writes and their triggers where they are missing; a database that has them
// is left as it is. A trigger its table lacks (gone with the table when
// another tool rebuilt it) or defined otherwise by an earlier build is made
// again from the same definition, and what it kept is brought back in step:
// the count raised, the index made anew and every row queued for refillSome().
// Every step is a short transaction of its own. Throws db::Error when a
// statement fails (that step is not kept). Run when the program opens a file.
void ensure(db::Connection& connection);

// Makes the connection remake, where a write finds one missing (another
// tool dropped it), a table the tables' triggers write: a queue, with every
// row of its table queued in it for its index to be written afresh, or the
// count of the customers' number writes. No write of a contact or a customer
// is refused for a piece of the indexes. Every connection database.h opens
// on a main file is given it.
void keepWritesGoing(db::Connection& connection);

// One short transaction of writing queued rows into an index: a few thousand
// rows; or, first, the pieces that ensure() makes, where another tool dropped
// them (true then). True while an index is being written afresh from every row (made new,
// its triggers remade, or found damaged: an index that no longer finds its own
// rows, or refuses a step while its table takes writes, is made anew first);
// true as well while more than a step is queued (a bulk write: an import,
// another tool), so that a long queue is written step after step as a refill
// is. A step that only wrote the few rows queued since, by this or any
// workstation, gives false, so colleagues writing meanwhile never keep a
// refill going. Until an index is written whole, the caller match reads every
// row (candidates() is empty). A step that two workstations both do writes
// the same entries.
// Throws db::Error when the step could not be done now (nothing of it is kept).
bool refillSome(db::Connection& connection);

// Whether refillSome() has anything to do: a piece that ensure() makes
// missing (a queue, the count, a trigger: another tool dropped it), an index
// being written afresh or found damaged, or rows queued for one. Throws
// db::Error when the file cannot be read now.
bool behind(db::Connection& connection);

// The condition "id in (...)" that narrows `table` (KH_LXR or company) to the
// rows whose number columns may contain one of the numbers, from the index:
// every row that does is among them, and the caller tests each one.
// Empty when the index cannot answer: a table without one, an index still
// being written afresh or found damaged, or a number shorter than three
// characters (the index holds runs of three); empty too while more than a
// third of the table is queued (after a bulk write), when reading every row
// costs less than reading each queued row by its id.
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
