#pragma once
// The failures the database layer makes from what it cannot show an operator:
// SQLite's own English and the statement that failed. The operator's words
// (what went wrong and what to do, in Chinese) become the db::Error every
// window may show; the engine's text and the statement go to the developer
// log only (the logging category "halvex.db", written to standard error; the
// statement with its quoted texts blanked), so no box can ever show a
// statement, and no box or log a value typed into it, a password included.
// Internal to the database layer.
#include "platform/db/error.h"

#include <QString>

namespace db::detail {

// `words` for the operator; `detail` (the engine's text, the statement) written
// to the developer log, never kept in the error.
Error failure(const QString& words, const QString& detail, Error::Kind kind = Error::Kind::Other);

// The failure for the engine's primary result code `code` with its message
// `engineText` and the system's error number behind it (0 when none), while
// running `statement` (empty when none) on the data file `file` (empty when
// none is open).
Error engineFailure(int code, int systemError, const QString& engineText, const QString& statement = QString(),
                    const QString& file = QString());

} // namespace db::detail
