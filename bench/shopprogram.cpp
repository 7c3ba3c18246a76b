#include "bench/shopprogram.h"

#include "common/database.h"
#include "common/firststart.h"
#include "common/mymode.h"
#include "platform/db/connection.h"
#include "platform/ui/desktop.h"
#include "platform/ui/windows.h"

#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <memory>

namespace shopprogram {

namespace {

std::map<std::pair<int, int>, std::unique_ptr<QTemporaryDir>>& folders()
{
    static std::map<std::pair<int, int>, std::unique_ptr<QTemporaryDir>> made;
    return made;
}

QString rowsUpTo(int count)
{
    return QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) ").arg(count);
}

void fill(int customers, int calls)
{
    db::Connection connection;
    connection.open(Mymode::ConnectString);
    connection.beginTrans();
    const QString numbers = rowsUpTo(customers);
    connection.execute(QStringLiteral("insert into company (company_name, company_mobil, KH_CZZ, KH_GK) ") + numbers
                       + QStringLiteral("select '深圳客户' || i || '贸易有限公司', '138' || substr('0000000' || i, -8), "
                                        "'system', '1' from n"));
    connection.execute(QStringLiteral("insert into sales (companyid, orderno, indexflag, salesdate, totlemoney, receivemoney, TotalNum) ")
                       + numbers
                       + QStringLiteral("select i, 'SH' || i, 'k' || i, '%1 10:00:00', (i % 1000) * 1.1 + 0.1, (i % 700) * 1.1, 1 from n")
                             .arg(kOrderDay.toString(QStringLiteral("yyyy-MM-dd"))));
    const int today = std::min(calls, kTodaysCalls);
    if (calls > today)
        connection.execute(QStringLiteral("insert into Hv_Cidlist (DateTime, CallerID, CidName, WavFile, CIDarea) ")
                           + rowsUpTo(calls - today)
                           + QStringLiteral("select datetime('2020-01-01', '+' || (i * 7) || ' minutes'), "
                                            "'138' || substr('0000000' || (i % %1), -8), 'system', '', '广东深圳' from n")
                                 .arg(customers));
    if (today > 0)
        connection.execute(QStringLiteral("insert into Hv_Cidlist (DateTime, CallerID, CidName, WavFile, CIDarea) ")
                           + rowsUpTo(today)
                           + QStringLiteral("select now(), '138' || substr('0000000' || i, -8), 'system', "
                                            "'call' || i || '.wav', '广东深圳' from n"));
    connection.commitTrans();
}

} // namespace

void use(int customers, int calls)
{
    ui::Windows::unloadAll();
    auto& folder = folders()[{customers, calls}];
    const bool fresh = !folder;
    if (fresh) folder = std::make_unique<QTemporaryDir>();
    ui::setProgramFolderForTests(folder->path());
    firststart::ensureDatabases();
    Mymode::ConnectString = database::localConnectString();
    Mymode::OperatorName = QStringLiteral("system");
    Mymode::UserRights = QStringLiteral("per=1;Uright=1;b_work=1;");
    if (fresh) fill(customers, calls);
}

QString dataFile()
{
    return db::dataSourceOf(Mymode::ConnectString);
}

} // namespace shopprogram
