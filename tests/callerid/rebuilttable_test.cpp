// A table rebuilt by another tool (rename, create, copy, drop): the next open makes the caller match's
// triggers again and refills its index, so a number written meanwhile or afterwards finds its caller;
// a login while a colleague's save holds the file leaves the repair to the main window, which does it
// once the file is free, in the same run.
#include "callerid_fixture.h"

#include "common/fileupgrade.h"
#include "tests/support/busyfile.h"
#include "tests/support/sqliteshell.h"

#include <QGuiApplication>
#include <QTest>

namespace {

class RebuiltTable : public CallerIdTest {
protected:
    void SetUp() override
    {
        CallerIdTest::SetUp();
        settings(QString(), QStringLiteral("0"), QStringLiteral("0"));
        addContact(addCustomer(QStringLiteral("华星商行")), QStringLiteral("王经理"), QString());
    }
    QString shell(const QString& sql) { return sqliteShell(path(QStringLiteral("hvcrm/hvcrm.hvd")), sql); }
    // The number in a longer text, for the customer and its contact.
    static QString store(const QString& number, const char* box)
    {
        return QStringLiteral("update company set company_%1='0755-%2';update KH_LXR set %1='0755-%2'").arg(QLatin1String(box), number);
    }
    // The table rebuilt by another tool, the number stored by it; the old table kept under its new name
    // takes the triggers' names with it.
    void rebuild(const QString& table, bool keepOld, const QString& number)
    {
        const QString create = shell(QStringLiteral("select replace(sql, 'TEXT(200)', 'TEXT(250)') from sqlite_master where name='%1'").arg(table));
        EXPECT_EQ(shell(QStringLiteral("BEGIN; ALTER TABLE %1 RENAME TO %1_old; %2; INSERT INTO %1 SELECT * FROM %1_old; %3 %4; COMMIT;")
                            .arg(table, create, keepOld ? QString() : QStringLiteral("DROP TABLE %1_old;").arg(table), store(number, "mobil"))),
                  QString());
    }
    // "contact/customer" of each listed call of the number.
    QString callsAfterRing(const QString& number)
    {
        ring(0, number.toLatin1());
        tick();
        QStringList found;
        for (int row = 0; row < list()->itemCount(); ++row)
            if (list()->text(row, 1) == number) found << list()->text(row, 4) + u'/' + list()->text(row, 3);
        return found.join(u',');
    }
    // Once the triggers are made again: the number the tool stored finds its caller (the calls of it
    // listed as `listed`), a number the desk stores finds him and reaches the index at the repair's next
    // step, and the index is sound.
    void expectFound(const QString& byTool, const QString& listed, const QString& byDesk)
    {
        EXPECT_EQ(callsAfterRing(byTool), listed);
        for (const QString& sql : store(byDesk, "fax").split(u';')) exec(sql);
        EXPECT_TRUE(fileupgrade::indexBehind(Mymode::ConnectString));
        while (fileupgrade::refillStep(Mymode::ConnectString) == fileupgrade::Refill::Going) continue;
        EXPECT_EQ(shell(QStringLiteral("select count(*) from KH_LXR_numbertext where KH_LXR_numbertext match '\"%1\"'").arg(byDesk.right(6))),
                  QStringLiteral("1"));
        EXPECT_EQ(callsAfterRing(byDesk), QStringLiteral("王经理/华星商行"));
        EXPECT_EQ(numberIndexesAgainstRows(path(QStringLiteral("hvcrm/hvcrm.hvd"))), QStringLiteral("ok"));
    }
    // The number index's triggers on the tables themselves.
    int numberTriggers()
    {
        return count(QStringLiteral("select count(*) from sqlite_master where type='trigger' and name like '%numbertext%' "
                                    "and tbl_name in ('KH_LXR', 'company')"));
    }
};

TEST_F(RebuiltTable, TheNextOpenMakesItsTriggersAgainAndTheCallerIsFound)
{
    loadMonitor();
    const std::tuple<QString, bool, QString, QString> rebuilds[] = {{"company", true, "81200001", "81200002"},
                                                                    {"KH_LXR", false, "81201001", "81201002"}};
    for (const auto& [table, keepOld, byTool, byDesk] : rebuilds) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(callsAfterRing(byTool), QStringLiteral("/陌生电话"));   // a stranger first, as the monitor keeps what it found
        rebuild(table, keepOld, byTool);
        EXPECT_TRUE(fileupgrade::upgrade(Mymode::ConnectString));
        expectFound(byTool, QStringLiteral("王经理/华星商行,/华星商行"), byDesk);
    }
}

// The triggers lost, and a colleague's save under way while the clerk logs in: the login and the main
// window's first try leave the file as it is; once the file is free the main window's repair makes the
// triggers again and writes the index afresh, the status strip saying so meanwhile. A caller whose number
// sits inside a longer box is then found, and the desk's own saves reach the index again.
TEST_F(RebuiltTable, ALoginDuringAColleaguesSaveRepairsTheTriggersOnceTheFileIsFree)
{
    rebuild(QStringLiteral("KH_LXR"), false, QStringLiteral("81201001"));
    rebuild(QStringLiteral("company"), true, QStringLiteral("81201001"));
    ASSERT_EQ(numberTriggers(), 0);
    loginAs(QString(), QString());
    box().configure({1});
    ui::Form* main = nullptr;
    {
        OtherWorkstationWriting colleague(OtherWorkstationWriting::Hold::Write);
        ui::Form* login = ui::Windows::open(QStringLiteral("frmLogin"));
        auto* ok = login->control<ui::PictureButton>(QStringLiteral("command1"));
        QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
        main = ui::Windows::loaded(QStringLiteral("frmMain"));
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(numberTriggers(), 0);
    }
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText().toStdString();
    auto* repair = main->control<ui::Timer>(QStringLiteral("RepairTimer"));
    auto* line = main->control<ui::Label>(QStringLiteral("Label5"));
    ASSERT_TRUE(repair->isEnabled());

    QStringList shown;
    const auto cursor = [] { return QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : Qt::ArrowCursor; };
    bool busyWhileRefilling = true;
    EXPECT_TRUE(waitUntil([&] {
        if (shown.isEmpty() || shown.back() != line->caption()) shown << line->caption();
        if (shown.back() == QStringLiteral("正在整理来电号码索引……")) busyWhileRefilling = busyWhileRefilling && cursor() == Qt::BusyCursor;
        return !repair->isEnabled();
    }));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("技术支持：www.halvex.example/bbs"), QStringLiteral("正在整理来电号码索引……"),
                                  QStringLiteral("技术支持：www.halvex.example/bbs")}));
    EXPECT_TRUE(busyWhileRefilling);
    EXPECT_EQ(cursor(), Qt::ArrowCursor);
    EXPECT_EQ(numberTriggers(), 6);
    EXPECT_EQ(count(QStringLiteral("select count(*) from sqlite_master where name like '%refill'")), 0);

    loadMonitor();
    expectFound(QStringLiteral("81201001"), QStringLiteral("王经理/华星商行"), QStringLiteral("81201002"));
}

// Pieces of the number indexes dropped by another tool while the desk runs: the desk's writes go on at
// once, every piece is made again at the next look, and the rows written meanwhile find their callers.
TEST_F(RebuiltTable, PiecesDroppedWhileTheDeskRunsAreMadeAgainAtItsNextLookAndNoWriteIsRefused)
{
    ui::Timer* repair = startDesk();
    const QString pieces = QStringLiteral("select group_concat(name, ' ') from (select name from sqlite_master where name like "
                                          "'%numbertext%' or name like '%numberwrites%' order by name)");
    const QString whole = scalar(pieces);
    const struct {
        const char* what;
        const char* dropped;
        bool lookFirst = false;   // the desk's next look comes before its writes
    } drops[] = {
        {"the number triggers",
         "drop trigger KH_LXR_numbertext_insert; drop trigger KH_LXR_numbertext_update; drop trigger KH_LXR_numbertext_delete; "
         "drop trigger company_numbertext_insert; drop trigger company_numbertext_update; drop trigger company_numbertext_delete"},
        {"the contacts' delete trigger, a contact deleted meanwhile",
         "drop trigger KH_LXR_numbertext_delete; delete from KH_LXR where id=(select max(id) from KH_LXR)"},
        {"the contacts' queue", "drop table KH_LXR_numbertext_queue"},
        {"the customers' queue", "drop table company_numbertext_queue"},
        {"the count", "drop table company_numberwrites"},
        {"the count's triggers",
         "drop trigger company_numberwrites_insert; drop trigger company_numberwrites_update; drop trigger company_numberwrites_delete"},
        {"every piece the writes reach",
         "drop trigger KH_LXR_numbertext_update; drop trigger company_numbertext_insert; drop table KH_LXR_numbertext_queue; "
         "drop table company_numbertext_queue; drop table company_numberwrites; drop trigger company_numberwrites_insert"},
        {"the contacts' queue, before the look", "drop table KH_LXR_numbertext_queue", true},
        {"the count, before the look", "drop table company_numberwrites", true},
    };
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.what);
        const QString n = QString::number(&drop - drops + 1);
        WindowThreadGaps gaps;
        ASSERT_EQ(shell(QString::fromLatin1(drop.dropped)), QString());
        if (drop.lookFirst) EXPECT_TRUE(waitUntil([&] { return scalar(pieces) == whole; }));
        // The desk writes through a statement and through a window's records, then the tool writes.
        EXPECT_NO_THROW(database::openMain()->execute(
            QStringLiteral("insert into KH_LXR (companyid, Connect_name, tel) values (1, '新%1', '0571-8770000%1')").arg(n)));
        EXPECT_NO_THROW({
            auto customer = database::query(QStringLiteral("select * from company where id=1"), db::LockType::Optimistic);
            customer->setField(QStringLiteral("company_fax"), db::Variant(QStringLiteral("0571-6770000") + n));
            customer->update();
        });
        EXPECT_EQ(shell(QStringLiteral("update KH_LXR set mobil='1367777000%1' where id=1").arg(n)), QString());
        EXPECT_TRUE(messages.shown().empty()) << messages.lastText().toStdString();
        expectIndexCaughtUp(repair);
        EXPECT_EQ(scalar(pieces), whole);
        EXPECT_EQ(shell(QStringLiteral("select group_concat(rowid) from KH_LXR_numbertext where KH_LXR_numbertext match "
                                       "'\"8770000%1\" OR \"7777000%1\"'").arg(n)),
                  QStringLiteral("1,%1").arg(count(QStringLiteral("select max(id) from KH_LXR"))));
        EXPECT_EQ(callsAfterRing(QStringLiteral("6770000") + n), QStringLiteral("/华星商行"));
        gaps.printed(drop.what);
    }
}

} // namespace
