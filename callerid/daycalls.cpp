#include "callerid/daycalls.h"

#include "common/callersearch.h"
#include "common/sqltext.h"
#include "platform/db/rowwalk.h"

#include <QSet>

namespace callerid {

namespace {

const QStringList kCompanyNumbers = {QStringLiteral("company_tel"), QStringLiteral("company_fax"),
                                     QStringLiteral("company_mobil")};

// The calls from the start of the day up to, not including, the start of the next.
QString dayCondition(const QDate& day)
{
    return QStringLiteral("datetime>=") + sqltext::dateLiteral(day) + QStringLiteral(" and datetime<")
        + sqltext::dateLiteral(day.addDays(1));
}

// The names of the customers, as stored now, by id.
QHash<std::int64_t, QString> namesOf(db::Connection& connection, const QSet<std::int64_t>& ids)
{
    QHash<std::int64_t, QString> names;
    if (ids.isEmpty()) return names;
    QStringList idTexts;
    for (const std::int64_t id : ids) idTexts << QString::number(id);
    db::RowWalk company(connection, QStringLiteral("select id,company_name from company where id in (")
                                        + idTexts.join(QLatin1Char(',')) + QLatin1Char(')'));
    while (company.next()) names.insert(company.field(0).toLong(), company.field(1).toText());
    return names;
}

} // namespace

std::vector<DayCall> DayCalls::read(db::Connection& connection, const QString& dataFile, const QDate& day)
{
    if (!day.isValid()) return {};
    if (day != day_) {
        times_.clear();
        customers_.clear();
        day_ = day;
    }
    std::vector<DayCall> calls = callsOf(connection, day);
    QStringList numbers;
    for (const DayCall& call : calls) numbers << call.callerId.trimmed();
    numbers.removeDuplicates();
    lookUp(connection, dataFile, numbers);
    QSet<std::int64_t> ids;
    for (const QString& number : std::as_const(numbers))
        if (const auto match = customers_.value(number)) ids.insert(std::get<1>(*match));
    // A customer removed between the two reads names no call.
    const QHash<std::int64_t, QString> names = namesOf(connection, ids);
    for (DayCall& call : calls) {
        const auto match = customers_.value(call.callerId.trimmed());
        if (!match) continue;
        const auto name = names.constFind(std::get<1>(*match));
        if (name != names.constEnd()) call.customer = *name;
    }
    return calls;
}

// The customers of the numbers not kept; of every number when the customers'
// numbers were written since the kept ones were looked up. The count is read
// before the customers, so a write in between is seen at the next listing.
void DayCalls::lookUp(db::Connection& connection, const QString& dataFile, const QStringList& numbers)
{
    const std::optional<std::int64_t> writes = callersearch::customerNumberWrites(connection);
    if (!writes || writes != writes_ || dataFile != file_) customers_.clear();
    writes_.reset();
    QStringList unknown;
    for (const QString& number : numbers)
        if (!customers_.contains(number)) unknown << number;
    const QHash<QString, numbermatch::Match> found =
        numbermatch::bestMatches(connection, QStringLiteral("company"), kCompanyNumbers, unknown);
    for (const QString& number : std::as_const(unknown)) {
        const auto match = found.constFind(number);
        customers_.insert(number, match == found.constEnd() ? std::nullopt : std::optional<numbermatch::Match>(*match));
    }
    writes_ = writes;
    file_ = dataFile;
}

// The day's calls, newest first, each time shown as stored, made once per
// stored value.
std::vector<DayCall> DayCalls::callsOf(db::Connection& connection, const QDate& day)
{
    db::RowWalk rows(connection, QStringLiteral("select id,CallerID,DateTime,UserNO,CidName,WavFile from Hv_Cidlist where ")
                                     + dayCondition(day) + QStringLiteral(" order by datetime desc"));
    std::vector<DayCall> calls;
    while (rows.next()) {
        const QByteArray stored = rows.storedKey(2).toByteArray();
        auto time = times_.constFind(stored);
        if (time == times_.constEnd()) {
            const db::Variant when = rows.field(2);
            time = times_.insert(stored, when.isNullOrEmpty() ? QString()
                                                               : when.toDate().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
        }
        calls.push_back({rows.field(0).toLong(), rows.field(1).toText(), *time, rows.field(3).toText(),
                         rows.field(4).toText(), rows.field(5).toText()});
    }
    return calls;
}

} // namespace callerid
