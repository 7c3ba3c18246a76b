#include "platform/db/connectionstate.h"

#include "platform/db/busyhandler.h"
#include "platform/db/columns.h"
#include "platform/db/enginefailure.h"

#include <QRegularExpression>

namespace db {

namespace {
// Eviction runs only when a new text arrives and the map already holds this many: every idle entry
// is finalized and dropped, busy ones stay, so the map can still grow past the limit.
constexpr std::size_t kCacheLimit = 256;   // distinct statements kept prepared per handle
}

ConnectionState::~ConnectionState()
{
    // Finalizing every kept statement first lets sqlite3_close_v2 release the handle at once
    // instead of leaving it pending on those statements.
    for (auto& [text, cached] : cache) sqlite3_finalize(cached.statement);
    // A transaction left open by a forgotten commit is rolled back by the close.
    sqlite3_close_v2(handle);
}

void ConnectionState::fail(const QString& statement) const
{
    // Masking with 0xFF keeps the primary code that the word and kind tables are keyed by; for
    // example SQLITE_IOERR_WRITE (778) becomes SQLITE_IOERR (10).
    throw detail::engineFailure(sqlite3_extended_errcode(handle) & 0xFF, sqlite3_system_errno(handle),
                                QString::fromUtf8(sqlite3_errmsg(handle)), statement,
                                QString::fromUtf8(sqlite3_db_filename(handle, "main")));
}

bool ConnectionState::remadeMissingTable()
{
    // Only a plain SQLITE_ERROR can be "no such table"; while one remake is running no second one
    // starts.
    if (remaking_ || remakes.isEmpty() || sqlite3_errcode(handle) != SQLITE_ERROR) return false;
    // A trigger's statement names its table with the schema.
    static const QRegularExpression missing(QStringLiteral("^no such table: (?:main\\.)?(\\S+)$"));
    const QRegularExpressionMatch match = missing.match(QString::fromUtf8(sqlite3_errmsg(handle)));
    // Keys of remakes are lower case, so "no such table: main.Audit" looks up "audit".
    const auto statements = match.hasMatch() ? remakes.constFind(match.captured(1).toLower()) : remakes.constEnd();
    if (statements == remakes.constEnd()) return false;
    // In a savepoint: within the caller's transaction it is kept or rolled
    // back with the rest; outside any, it is a transaction of its own.
    const auto run = [this](const char* sql) {
        if (sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(QString::fromUtf8(sql));
    };
    // Set before the savepoint and cleared on both exits, so a failing remake cannot leave it
    // stuck true.
    remaking_ = true;
    try {
        run("SAVEPOINT remake_missing_table");
        for (const QString& statement : *statements) run(statement.toUtf8().constData());
        run("RELEASE remake_missing_table");
    } catch (const Error&) {
        // SQLite may have ended the whole transaction itself (a full disk).
        sqlite3_exec(handle, "ROLLBACK TO remake_missing_table; RELEASE remake_missing_table", nullptr, nullptr, nullptr);
        remaking_ = false;
        // The caller sees the remake's own failure, with the savepoint already undone.
        throw;
    }
    remaking_ = false;
    return true;
}

bool ConnectionState::retriedWithMissingTablesMade(const std::function<bool()>& attempt)
{
    // Each pass remakes one table, so the number of passes is at most the number of listed tables.
    // For two missing tables A and B: the attempt fails on A, A is remade, the attempt fails on B,
    // B is remade, and the third attempt succeeds.
    for (qsizetype remade = 0; remade < remakes.size() && remadeMissingTable(); ++remade)
        if (attempt()) return true;
    return false;
}

const jetsql::Schema& ConnectionState::schema()
{
    std::int64_t version = 0;
    {
        Statement statement = Statement::cached(*this, "PRAGMA schema_version");
        if (statement.step()) version = sqlite3_column_int64(statement.get(), 0);
    }
    if (version == schemaVersion_) return schema_;
    jetsql::Schema schema;
    QStringList tables;
    {
        // The names are gathered first and this statement finished, so each table's columns are
        // read by a separate statement.
        Statement statement(*this, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
        while (statement.step())
            tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0)));
    }
    for (const QString& table : tables) {
        jetsql::TableColumns columns;
        try {
            Statement statement(*this, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
            const QByteArray name = table.toUtf8();
            sqlite3_bind_text(statement.get(), 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
            while (statement.step()) {
                const QString column =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0))).toLower();
                int length = 0;
                // length stays 0 unless fieldTypeOf sets it, and only a positive length is
                // recorded.
                const auto type = detail::fieldTypeOf(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 1))), &length);
                columns.order << column;
                columns.types.insert(column, type);
                if (length > 0) columns.lengths.insert(column, length);
            }
        } catch (const Error& error) {
            // A virtual table its module cannot open (a full-text index whose
            // own records are damaged) has no columns to tell; the statements
            // that do not name it run as ever.
            if (error.ofTheMoment()) throw;
            continue;
        }
        // A table skipped by the continue above has no entry at all.
        schema.insert(table.toLower(), std::move(columns));
    }
    // Both are assigned only after every table was read. A throw leaves the old snapshot and the
    // old version, so the next call reads again.
    schema_ = std::move(schema);
    schemaVersion_ = version;
    return schema_;
}

jetsql::Rewritten ConnectionState::translate(const QString& jetSql)
{
    return jetsql::translate(jetSql, schema());
}

Statement::Statement(ConnectionState& state, const QString& sql) : state_(&state)
{
    busywait::refuseIfWaiting(state.handle);
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    const auto prepared = [&] {
        // Only the first statement of the text is prepared; tail marks where it ends.
        return sqlite3_prepare_v2(state.handle, text.constData(), static_cast<int>(text.size()), &statement_, &tail) == SQLITE_OK;
    };
    if (!prepared() && !state.retriedWithMissingTablesMade(prepared)) {
        // Finalizing a null statement does nothing, so this holds whether or not anything was
        // prepared.
        sqlite3_finalize(statement_);
        statement_ = nullptr;
        state.fail(sql);
    }
    // SQLite reports success with no statement for text that is blank or only comments.
    if (!statement_) throw Error(QStringLiteral("SQL 语句为空"));
}

Statement::Statement(ConnectionState& state, sqlite3_stmt* statement, ConnectionState::CachedStatement* slot)
    : state_(&state), statement_(statement), slot_(slot)
{
}

Statement Statement::cached(ConnectionState& state, const std::string& sql)
{
    busywait::refuseIfWaiting(state.handle);
    auto found = state.cache.find(sql);
    // A cached statement still being stepped by another Statement is never shared; a fresh one is
    // prepared below.
    if (found != state.cache.end() && !found->second.inUse) {
        found->second.inUse = true;
        return Statement(state, found->second.statement, &found->second);
    }
    if (found == state.cache.end() && state.cache.size() >= kCacheLimit) {
        for (auto it = state.cache.begin(); it != state.cache.end();) {
            if (it->second.inUse) {
                ++it;
            } else {
                sqlite3_finalize(it->second.statement);
                it = state.cache.erase(it);
            }
        }
    }
    sqlite3_stmt* statement = nullptr;
    const auto prepared = [&] {
        // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused.
        return sqlite3_prepare_v3(state.handle, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                  &statement, nullptr) == SQLITE_OK;
    };
    if (!prepared() && !state.retriedWithMissingTablesMade(prepared)) {
        sqlite3_finalize(statement);
        state.fail(QString::fromStdString(sql));
    }
    // The busy entry stays as it is; this copy is owned and finalized by its destructor.
    if (found != state.cache.end()) return Statement(state, statement, nullptr);   // the kept one is busy
    // A reference into an unordered_map survives later insertions. Eviction erases only idle
    // entries, so a live slot_ is never removed.
    auto& slot = state.cache[sql];
    slot.statement = statement;
    slot.inUse = true;
    return Statement(state, statement, &slot);
}

Statement::Statement(Statement&& other) noexcept
    : state_(other.state_), statement_(other.statement_), slot_(other.slot_)
{
    // The moved-from object holds no statement, so its destructor does nothing.
    other.statement_ = nullptr;
    other.slot_ = nullptr;
}

Statement::~Statement()
{
    if (!statement_) return;
    if (slot_) {
        // Reset and cleared bindings mean the next borrower starts at the first row with no
        // parameters left over.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        slot_->inUse = false;
    } else {
        sqlite3_finalize(statement_);
    }
}

bool Statement::step()
{
    busywait::refuseIfWaiting(state_->handle);
    int result = SQLITE_OK;
    const auto stepped = [&] {
        result = sqlite3_step(statement_);
        if (result == SQLITE_ROW || result == SQLITE_DONE) return true;
        sqlite3_reset(statement_);   // makes the statement's error the handle's message
        return false;
    };
    // A table dropped since the statement was prepared is found missing when
    // the statement is prepared again at its first step.
    if (!stepped() && !state_->retriedWithMissingTablesMade(stepped)) state_->fail();
    // A finished statement (SQLITE_DONE) returns false.
    return result == SQLITE_ROW;
}

} // namespace db
