/*
 * Upgrades the main and SMS files to this build's definitions and drives the caller match's index
 * refill, opening a fresh connection for each call. Every step runs under database::guarded, so a
 * db::Error becomes false or Held rather than an exception.
 */
#include "common/fileupgrade.h"

#include "common/callersearch.h"
#include "common/database.h"
#include "common/schema.h"
#include "platform/db/connection.h"

#include <functional>

namespace fileupgrade {

namespace {

bool upgradeFile(const QString& connectString, const QStringList& statements,
                 const std::function<void(db::Connection&)>& furtherSteps = {})
{
    return database::guarded([&] {
        db::Connection connection;
        connection.open(connectString);
        // furtherSteps runs on the same connection, only after every statement succeeded; the
        // connection closes when the lambda ends, failed or not.
        db::upgradeDatabase(connection, statements);
        if (furtherSteps) furtherSteps(connection);
    });
}

} // namespace

bool upgrade(const QString& mainConnectString)
{
    // The caller match's number indexes and their triggers have a step of their own.
    const bool main = upgradeFile(mainConnectString, schema::mainOnOpen(), callersearch::ensure);
    // The SMS database has no index of its own to gain.
    const bool sms = upgradeFile(database::smsConnectStringFor(mainConnectString), {});
    // Both files are tried before the results are combined, so a failing main file never stops the
    // SMS upgrade.
    return main && sms;
}

Refill refillStep(const QString& mainConnectString)
{
    bool stepped = false;
    const bool written = database::guarded([&] {
        db::Connection connection;
        connection.open(mainConnectString);
        stepped = callersearch::refillSome(connection);
    });
    // A failed step is Held whatever refillSome reported; otherwise its result picks Going or
    // Done.
    return !written ? Refill::Held : stepped ? Refill::Going : Refill::Done;
}

bool indexBehind(const QString& mainConnectString)
{
    bool behind = false;
    database::guarded([&] {
        db::Connection connection;
        connection.open(mainConnectString);
        behind = callersearch::behind(connection);
    });
    // Stays false when the file cannot be opened or read.
    return behind;
}

} // namespace fileupgrade
