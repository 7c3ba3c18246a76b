#pragma once
// Bringing databases made by an earlier build up to this build's definitions
// when the program opens them: at the start for this installation's own
// files, without waiting, and at the login, once its window is on screen, for
// the files the run uses.
#include <QString>

namespace fileupgrade {

// The main database named by the connection string and the SMS database
// beside it. A file that cannot be opened or changed now (missing, busy,
// read-only) is left as it is, and false is returned, for the caller to try
// again later.
// The caller match's number indexes are written afresh from the rows
// afterwards, a step at a time (refillStep): made new, or their trigger
// remade, they wait for it.
bool upgrade(const QString& mainConnectString);

// What is left of writing the number indexes of the main file afresh.
enum class Refill {
    Done,    // nothing
    Going,   // one short step was written; more may follow
    Held,    // the step could not be written now (another workstation holds the file)
};
// One short step of it, a transaction of its own.
Refill refillStep(const QString& mainConnectString);

} // namespace fileupgrade
