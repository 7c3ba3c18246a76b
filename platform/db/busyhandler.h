#pragma once
// The busy handler every SQLite handle of the layer waits with (see
// busywait.h). Internal to the database layer.
#include <sqlite3.h>

namespace db::busywait {

void install(sqlite3* handle);
void setTimeoutMsForTests(int ms);   // 0 restores the normal wait

// Throws db::Error (busy) when the handle is the one this thread waits with
// while its events run: a handler those events start may not use it.
void refuseIfWaiting(sqlite3* handle);

} // namespace db::busywait
