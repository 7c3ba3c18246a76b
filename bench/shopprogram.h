#pragma once
// A program folder of a shop's size for the window benchmarks: a data file
// made as a first start makes it, with `customers` customers, each with a
// mobile number of eleven digits and one order on kOrderDay, and the system
// operator logged in with every right. Each size is made once per run; using
// one points the program at its folder. A call log of `calls` rows may be
// added: kTodaysCalls of them today, each naming its recording, the others in
// earlier years, long purged of their recordings.
#include <QDate>
#include <QString>

namespace shopprogram {

inline const QDate kOrderDay(2009, 6, 15);

inline constexpr int kTodaysCalls = 1'000;

void use(int customers, int calls = 0);

// The data file of the size in use, for the plain-SQLite baselines.
QString dataFile();

} // namespace shopprogram
