// A kept row with the rows kept beside it: a save writes only what the
// window's boxes give otherwise than when it showed the row, checked against
// what was read; the lines are compared by what they hold; a companion row is
// written in the same commit; an exception out of the save's steps leaves
// every table as it was.
#include "tests/support/scratch.h"

#include "tests/support/busyfile.h"

#include "common/keptrow.h"
#include "common/readfailure.h"

namespace {

class KeptRows : public ScratchProgram {
protected:
    void SetUp() override
    {
        ScratchProgram::SetUp();
        exec(QStringLiteral("insert into sales (orderno, indexflag, sales_connect) values ('SH1', 'k1', 'Li')"));
        id = scalar(QStringLiteral("select max(id) from sales")).toInt();
        exec(QStringLiteral("insert into SalesMX (productname, num, indexflag) values ('Nut', 3, 'k1')"));
        keep();
    }

    // The window's boxes: what it writes of the order, the paid amount shown
    // as "0" when none is stored, as the order windows show it.
    void writeBoxes(db::Recordset& row) const
    {
        row.setField(QStringLiteral("orderno"), db::Variant(number));
        row.setField(QStringLiteral("sales_connect"), db::Variant(contact));
        row.setField(QStringLiteral("receivemoney"), db::Variant(paid));
    }

    void keep()
    {
        order.load(QStringLiteral("sales"), id);
        order.keepAlso(QStringLiteral("select * from SalesMX where indexflag='k1' order by id"));
        number = order.holds() ? order.field(QStringLiteral("orderno")).toText() : QString();
        contact = order.holds() ? order.field(QStringLiteral("sales_connect")).toText() : QString();
        paid = QStringLiteral("0");
        order.shows([this](db::Recordset& row) { writeBoxes(row); });
    }

    keptrow::Outcome renumber(const QString& typed, const std::function<void(db::Connection&)>& after = {})
    {
        number = typed;
        return order.save(after, nullptr);
    }

    keptrow::KeptRow order;
    int id = 0;
    QString number, contact, paid;
};

// The one rule, box by box: what a colleague changed meanwhile is kept unless
// this desk changed the same box; a box shown otherwise than stored is no
// change; lines written again unchanged under new ids are no change.
TEST_F(KeptRows, WritesWhatTheBoxesChangedCheckedAgainstWhatWasRead)
{
    struct Case {
        const char* elsewhere;       // a colleague's statement after the load
        const char* typedNumber;     // this desk's 订单号
        keptrow::Outcome outcome;
        const char* stored;          // orderno, sales_connect, receivemoney afterwards
    };
    const Case cases[] = {
        {"update sales set sales_connect='Wang'", "SH2", keptrow::Outcome::Saved, "SH2|Wang|"},
        {"update sales set orderno='SHB'", "SH2", keptrow::Outcome::Stale, "SHB|Li|"},
        {"update sales set receivemoney=5", "SH2", keptrow::Outcome::Saved, "SH2|Li|5"},
        {"delete from SalesMX; insert into SalesMX (productname, num, indexflag) values ('Nut', 3, 'k1')", "SH2",
         keptrow::Outcome::Saved, "SH2|Li|"},
        {"update SalesMX set num=5", "SH2", keptrow::Outcome::Stale, "SH1|Li|"},
        {"delete from sales", "SH2", keptrow::Outcome::Gone, ""},
        {"update sales set sales_connect='Wang'", "SH1", keptrow::Outcome::Saved, "SH1|Wang|"},
    };
    for (const Case& c : cases) {
        exec(QStringLiteral("delete from sales; delete from SalesMX"));
        exec(QStringLiteral("insert into sales (id, orderno, indexflag, sales_connect) values (%1, 'SH1', 'k1', 'Li')").arg(id));
        exec(QStringLiteral("insert into SalesMX (productname, num, indexflag) values ('Nut', 3, 'k1')"));
        keep();
        for (const QString& statement : QString::fromUtf8(c.elsewhere).split(QLatin1String("; "))) exec(statement);
        EXPECT_EQ(renumber(QString::fromUtf8(c.typedNumber)), c.outcome) << c.elsewhere;
        EXPECT_EQ(scalar(QStringLiteral("select orderno || '|' || sales_connect || '|' || ifnull(receivemoney, '') from sales")),
                  QString::fromUtf8(c.stored))
            << c.elsewhere;
    }
}

TEST_F(KeptRows, FollowsItsOwnWritesAndRollsBackOnAnyException)
{
    const auto rewriteLines = [](db::Connection& connection) {
        connection.execute(QStringLiteral("delete from SalesMX where indexflag='k1'"));
        connection.execute(QStringLiteral("insert into SalesMX (productname, num, indexflag) values ('Nut', 4, 'k1')"));
    };
    EXPECT_EQ(renumber(QStringLiteral("SH2"), rewriteLines), keptrow::Outcome::Saved);
    EXPECT_EQ(renumber(QStringLiteral("SH3")), keptrow::Outcome::Saved);
    EXPECT_EQ(scalar(QStringLiteral("select orderno || num from sales, SalesMX")), QStringLiteral("SH34"));

    struct Refused {};
    EXPECT_THROW(renumber(QStringLiteral("SH9"),
                          [](db::Connection& connection) {
                              connection.execute(QStringLiteral("delete from SalesMX"));
                              throw Refused{};
                          }),
                 Refused);
    EXPECT_EQ(scalar(QStringLiteral("select orderno || num from sales, SalesMX")), QStringLiteral("SH34"));
    // The window's row is still the stored one: the next save passes.
    EXPECT_EQ(renumber(QStringLiteral("SH5")), keptrow::Outcome::Saved);
    EXPECT_EQ(scalar(QStringLiteral("select orderno from sales")), QStringLiteral("SH5"));
}

// A customer's main contact, kept beside the customer: written in the same
// commit when its boxes changed, added only when it was not there and they
// changed, and its own columns changed elsewhere are kept.
TEST_F(KeptRows, ACompanionIsWrittenInTheSameCommitOnlyWhenItsBoxesChanged)
{
    exec(QStringLiteral("insert into company (company_name, company_connect, company_tel) values ('A', 'Zhang', '1')"));
    const QString customer = scalar(QStringLiteral("select max(id) from company"));
    const QString contactSelect = QStringLiteral("select * from KH_LXR where companyid=") + customer;
    QString tel = QStringLiteral("1");
    QString description;
    const auto load = [&] {
        order.load(QStringLiteral("company"), customer.toInt());
        order.keepCompanion(contactSelect);
        order.shows([&](db::Recordset& row) {
            row.setField(QStringLiteral("company_tel"), db::Variant(tel));
            row.setField(QStringLiteral("company_description"), db::Variant(description));
        },
                    [&](db::Recordset& row) {
                        row.setField(QStringLiteral("companyid"), db::Variant(customer));
                        row.setField(QStringLiteral("tel"), db::Variant(tel));
                    });
    };
    load();
    description = QStringLiteral("note");
    EXPECT_EQ(order.save({}, nullptr), keptrow::Outcome::Saved);
    EXPECT_EQ(count(QStringLiteral("select count(*) from KH_LXR")), 0);

    tel = QStringLiteral("2");
    EXPECT_EQ(order.save({}, nullptr), keptrow::Outcome::Saved);
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(tel) from KH_LXR")), QStringLiteral("2"));

    load();
    exec(QStringLiteral("update KH_LXR set mobil='9'"));
    tel = QStringLiteral("3");
    EXPECT_EQ(order.save({}, nullptr), keptrow::Outcome::Saved);
    EXPECT_EQ(scalar(QStringLiteral("select tel || mobil from KH_LXR")), QStringLiteral("39"));
    EXPECT_EQ(scalar(QStringLiteral("select company_tel from company")), QStringLiteral("3"));

    exec(QStringLiteral("update KH_LXR set tel='7'"));
    tel = QStringLiteral("4");
    EXPECT_EQ(order.save({}, nullptr), keptrow::Outcome::Stale);
    EXPECT_EQ(scalar(QStringLiteral("select company_tel || KH_LXR.tel from company, KH_LXR")), QStringLiteral("37"));
}

} // namespace

// What the load could not read (the row, or the rows kept beside it) is no
// change made elsewhere: the read says why, and every save is
// refused with that reason and writes nothing, until the editor loads again.
TEST_F(KeptRows, WhatCouldNotBeReadRefusesEverySaveSayingWhy)
{
    for (const bool rowUnread : {true, false}) {
        messages.clear();
        if (!rowUnread) keep();
        {
            OtherWorkstationWriting other(OtherWorkstationWriting::Hold::Exclusive);
            if (rowUnread) keep();
            else order.keepAlso(QStringLiteral("select * from SalesMX where indexflag='k1' order by id"));
        }
        EXPECT_EQ(messages.shown().size(), 1u) << rowUnread;
        EXPECT_EQ(messages.lastText(), QString::fromUtf8(readfailure::kBusyText)) << rowUnread;
        std::optional<db::Error> failure;
        number = QStringLiteral("SH9");
        EXPECT_EQ(order.save({}, &failure), keptrow::Outcome::Failed) << rowUnread;
        ASSERT_TRUE(failure) << rowUnread;
        EXPECT_EQ(failure->kind(), db::Error::Kind::Busy) << rowUnread;
        EXPECT_EQ(scalar(QStringLiteral("select orderno from sales")), QStringLiteral("SH1")) << rowUnread;

        keep();
        EXPECT_EQ(renumber(QStringLiteral("SH1")), keptrow::Outcome::Saved) << rowUnread;
    }
}
