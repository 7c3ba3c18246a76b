#pragma once
// The calls of the day the monitor lists, newest first, with the customer of
// each calling number as the customers stand at the reading: every listing,
// the day's buttons and the one after a call alike, looks every number of
// the day up, so a row shows the same customer however the list was filled
// (a stranger's number typed into a customer, a number a customer no longer
// holds). The monitor's reader thread alone uses it.
#include "platform/db/connection.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace callerid {

struct DayCall {
    std::int64_t id = 0;
    QString callerId;
    QString time;                      // as the list shows it, "yyyy/MM/dd HH:mm:ss"; empty for none
    QString userNo;
    QString cidName;
    QString wavFile;
    std::optional<QString> customer;   // the name of the customer holding the number
};

class DayCalls {
public:
    // The day's calls of the connection's file, newest first, each with the
    // customer holding its number best now. Throws db::Error when the calls
    // or their customers cannot be read: a call is never listed without the
    // customer it has.
    std::vector<DayCall> read(db::Connection& connection, const QDate& day);

private:
    std::vector<DayCall> callsOf(db::Connection& connection, const QDate& day);

    // The time shown for each stored time read (keyed on its stored bytes)
    // on `timesDay_`: a time is made from its stored text once, not at every
    // listing.
    QDate timesDay_;
    QHash<QByteArray, QString> times_;
};

} // namespace callerid
