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
// The caller match's number indexes are written from the rows afterwards, a
// step at a time (refillStep): made new, or their trigger remade, they wait
// for it; so do the rows written since their last step.
bool upgrade(const QString& mainConnectString);

// What is left of writing the number indexes of the main file afresh.
enum class Refill {
    Done,    // nothing (rows written since the last step were written by this one)
    Going,   // one short step of writing an index afresh or a long queue; more may follow
    Held,    // the step could not be written now (another workstation holds the file)
};
// One short step of it, a transaction of its own.
Refill refillStep(const QString& mainConnectString);

// Whether refillStep has anything to do: rows written since its last step, by
// any workstation or tool, or an index to write afresh (found damaged, among
// others). False when the file cannot be read now.
bool indexBehind(const QString& mainConnectString);

} // namespace fileupgrade
