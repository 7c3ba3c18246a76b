#pragma once
// The calls of the day the monitor lists, newest first, with the customer of
// each calling number as the customers stand at the reading, whether the
// day's buttons or a call asked for it: a stranger's number typed into a
// customer, a number a customer no longer holds show at the next listing.
// The customer found for a number is kept while the customers' numbers stay
// as they were (their count of writes unchanged); once any was written, every
// number of the day is looked up again. The monitor's reader thread alone
// uses it.
#include "callerid/numbermatch.h"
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
    std::vector<DayCall> read(db::Connection& connection, const QString& dataFile, const QDate& day);

private:
    std::vector<DayCall> callsOf(db::Connection& connection, const QDate& day);
    void lookUp(db::Connection& connection, const QString& dataFile, const QStringList& numbers);

    QDate day_;   // the day of the kept numbers and times
    // What the kept customers are valid for: the file, and its count of
    // writes to the customers' numbers when they were looked up.
    QString file_;
    std::optional<std::int64_t> writes_;
    // The numbers looked up, with the customer holding each best, if any.
    QHash<QString, std::optional<numbermatch::Match>> customers_;
    // The time shown for each stored time read (keyed on its stored bytes):
    // a time is made from its stored text once, not at every listing.
    QHash<QByteArray, QString> times_;
};

} // namespace callerid
