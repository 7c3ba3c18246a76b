// The quick phone order's store: which rows are written, every column of the
// customer, contact, order and line rows, the order notice and its queueing.
#include "tests/support/scratch.h"

#include "common/database.h"
#include "common/mymode.h"
#include "common/sqltext.h"
#include "platform/db/locale.h"
#include "sales/quickorder.h"


namespace {

class QuickOrderStore : public ScratchProgram {
protected:
    void SetUp() override
    {
        ScratchProgram::SetUp();
        // The fixed clock is why the expected rows read 2026-12-8 in createtime and RecTime: a
        // date with no zero padding and no time.
        db::locale::setClockForTests(QDateTime(QDate(2026, 12, 8), QTime(9, 5, 3)));
        // The login name "amy" is what every expected operator column shows: KH_CZZ, LXR_CZZ,
        // sal_CZZ and SMSCZZ.
        loginAs(QStringLiteral("amy"), allRights());
    }
    void TearDown() override
    {
        // Clears the fixed clock before the base teardown, so later tests read real time again.
        db::locale::setClockForTests(std::nullopt);
        ScratchProgram::TearDown();
    }

    // The spaces in the name and address are kept on purpose, and so is the apostrophe: the
    // expected rows show each one stored as typed. The total 31.5 is the sum of the two line
    // totals, 12×2 at discount 100 = 24 plus 10×1 at 75 = 7.5. With 20 received, the expected
    // company_QK is 31.5 − 20 = 11.5, and TotalNum is 2 + 1 = 3.
    static quickorder::Order sampleOrder()
    {
        quickorder::Order order;
        order.name = QStringLiteral("王记 O'Hara ");
        order.contact = QStringLiteral("王先生");
        order.tel = QStringLiteral("13800000001");
        order.address = QStringLiteral(" 东门路1号");
        order.group = QStringLiteral("外卖");
        order.remarks = QStringLiteral("放门口");
        order.date = QStringLiteral("2026-12-8 9:05:03");
        order.orderNo = QStringLiteral("SH2612895 3");
        order.total = QStringLiteral("31.5");
        order.received = QStringLiteral("20");
        order.invoice = true;
        order.isPublic = false;
        // Each line gives its fields by name. The second line's 7.5 is 10 at discount 75, with
        // quantity 1.
        order.lines = {{.product = QStringLiteral("饺子"), .price = QStringLiteral("12"), .discount = QStringLiteral("100"),
                        .quantity = QStringLiteral("2"), .total = QStringLiteral("24")},
                       {.product = QStringLiteral("汤"), .price = QStringLiteral("10"), .discount = QStringLiteral("75"),
                        .quantity = QStringLiteral("1"), .total = QStringLiteral("7.5")}};
        return order;
    }

    // Runs write inside an explicit transaction on the main connection and commits it. The key
    // string passed here comes back as indexflag on both the sales row and every SalesMX row.
    quickorder::Customer store(const quickorder::Order& order)
    {
        auto connection = database::openMain();
        connection->beginTrans();
        const quickorder::Customer customer = quickorder::write(*connection, order, QStringLiteral("2026128953012345"));
        connection->commitTrans();
        return customer;
    }

    // "column=value" of one row, in the given columns' order; Null shows as "<Null>".
    QStringList row(const QString& table, const QString& where, const QStringList& columns)
    {
        // The where clause is joined in raw, so callers quote their own values. Only the first
        // matching row is read.
        auto rows = database::query(QStringLiteral("select * from ") + table + QStringLiteral(" where ") + where);
        QStringList values;
        // If no row matches, an empty list is returned, so a missing row fails the comparison and
        // shows an empty list instead of crashing.
        if (rows->eof()) return values;
        for (const QString& column : columns) {
            const db::Variant value = rows->field(column);
            // A Null column is spelled "<Null>", so it stays distinct from an empty string, which
            // shows as "column=".
            values << column + QLatin1Char('=') + (value.isNull() ? QStringLiteral("<Null>") : value.toText());
        }
        return values;
    }
};

TEST_F(QuickOrderStore, WritesEveryColumnUnderTheNewCustomersId)
{
    // A company row saved beforehand means the new customer does not take the first id, so the
    // test shows that write returns the id it actually inserted.
    exec(QStringLiteral("insert into company (company_name) values ('earlier')"));
    const quickorder::Customer customer = store(sampleOrder());
    const QString id = QString::number(customer.id);
    // Matches by prefix so the trailing space in the stored name does not matter for the lookup.
    EXPECT_EQ(id, scalar(QStringLiteral("select id from company where company_name like '王记%'")));
    EXPECT_EQ(customer.name, QStringLiteral("王记 O'Hara "));
    EXPECT_EQ(customer.address, QStringLiteral(" 东门路1号"));

    // isPublic false gives KH_GK=0 and invoice true gives invoicetype=1. The group name goes to
    // company_client_type and sales_connect, and the remarks go to both description columns.
    EXPECT_EQ(row(QStringLiteral("company"), QStringLiteral("id=") + id,
                  {"company_name", "company_address", "company_connect", "company_tel", "company_client_type", "KH_GK",
                   "KH_CZZ", "company_description", "company_createtime", "company_QK", "company_ZJE"}),
              (QStringList{"company_name=王记 O'Hara ", "company_address= 东门路1号", "company_connect=王先生",
                           "company_tel=13800000001", "company_client_type=外卖", "KH_GK=0", "KH_CZZ=amy",
                           "company_description=放门口", "company_createtime=2026-12-8", "company_QK=11.5",
                           "company_ZJE=31.5"}));
    EXPECT_EQ(row(QStringLiteral("KH_LXR"), QStringLiteral("companyid=") + id,
                  {"Connect_name", "address", "tel", "LXR_GK", "LXR_CZZ"}),
              (QStringList{"Connect_name=王先生", "address= 东门路1号", "tel=13800000001", "LXR_GK=0", "LXR_CZZ=amy"}));
    EXPECT_EQ(row(QStringLiteral("sales"), QStringLiteral("companyid=") + id,
                  {"orderno", "sales_connect", "salesdate", "totlemoney", "invoicetype", "receivemoney", "indexflag",
                   "description", "createtime", "sal_gk", "sal_CZZ", "TotalNum"}),
              (QStringList{"orderno=SH2612895 3", "sales_connect=外卖", "salesdate=2026-12-8 9:05:03", "totlemoney=31.5",
                           "invoicetype=1", "receivemoney=20", "indexflag=2026128953012345", "description=放门口",
                           "createtime=2026-12-8", "sal_gk=0", "sal_CZZ=amy", "TotalNum=3"}));
    // One SalesMX row per order line, all under the new customer's id.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SalesMX where companyid=") + id), 2);
    EXPECT_EQ(row(QStringLiteral("SalesMX"), QStringLiteral("productname='汤'"),
                  {"companyid", "price", "zk", "num", "unitprice", "salesdate", "indexflag"}),
              (QStringList{"companyid=" + id, "price=10", "zk=75", "num=1", "unitprice=7.5",
                           "salesdate=2026-12-8 9:05:03", "indexflag=2026128953012345"}));
    // Only one contact row exists in the whole table: the earlier company got none.
    EXPECT_EQ(count(QStringLiteral("select count(*) from KH_LXR")), 1);
}

// Empty boxes and a total of "Err" store no value; the rows are written. (A
// value its column cannot take is refused by the window before the store.)
TEST_F(QuickOrderStore, EmptyBoxesAndErrStoreNoValue)
{
    quickorder::Order order = sampleOrder();
    order.total = QStringLiteral("Err");
    order.received = QString();
    order.date = QString();
    // isPublic true should set all three GK columns to 1.
    order.isPublic = true;
    // A single line with every box empty.
    order.lines = {{QString(), QString(), QString(), QString(), QString()}};
    const QString id = QString::number(store(order).id);
    EXPECT_EQ(row(QStringLiteral("sales"), QStringLiteral("companyid=") + id,
                  {"salesdate", "totlemoney", "receivemoney", "sal_gk"}),
              (QStringList{"salesdate=<Null>", "totlemoney=<Null>", "receivemoney=<Null>", "sal_gk=1"}));
    // The empty product name is stored as an empty string, while every empty numeric box is stored
    // as Null.
    EXPECT_EQ(row(QStringLiteral("SalesMX"), QStringLiteral("companyid=") + id,
                  {"productname", "price", "zk", "num", "unitprice"}),
              (QStringList{"productname=", "price=<Null>", "zk=<Null>", "num=<Null>", "unitprice=<Null>"}));
    EXPECT_EQ(scalar(QStringLiteral("select KH_GK from company where id=") + id), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("select LXR_GK from KH_LXR where companyid=") + id), QStringLiteral("1"));
}

// The notice is stored by the order's own commit, addressed to the group's
// number as stored; a group name with a quote finds its number.
TEST_F(QuickOrderStore, NoticeGoesToTheGroupsNumber)
{
    // The group's number is kept in py_code. The second row has a doubled quote in its name and a
    // number with spaces and a semicolon, which must reach the sms row unchanged.
    exec(QStringLiteral("insert into client_type (client_type, py_code) values ('外卖', '13900000009')"));
    exec(QStringLiteral("insert into client_type (client_type, py_code) values ('O''Neil', ' 137;138 ')"));
    quickorder::Order order = sampleOrder();
    // save returns no value only when it fails. An empty noNotice means the notice was queued.
    const std::optional<quickorder::Saved> saved = quickorder::save(order, QStringLiteral("订单未能保存："));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->noNotice.isEmpty()) << saved->noNotice.toStdString();
    // The notice is built as name/tel/address, then [product and quantity followed by 份, for each
    // line], then 总计: and the total followed by 元.
    EXPECT_EQ(quickorder::notice(saved->customer, order),
              QStringLiteral("王记 O'Hara /13800000001/ 东门路1号[饺子2份汤1份]总计:31.5元"));
    order.group = QStringLiteral("O'Neil");
    // The line is empty while order.total still says 31.5, so the second notice's bracket holds
    // only "份" and its total still reads 31.5.
    order.lines = {{QString(), QString(), QString(), QString(), QString()}};
    ASSERT_TRUE(quickorder::save(order, QStringLiteral("订单未能保存：")));
    // Neither save may show a message, not even for the group name with a quote.
    EXPECT_TRUE(messages.shown().empty());

    // The notices are read back from the local sms database, one stored row per saved order.
    auto connection = database::openLocalSms();
    db::Recordset rows;
    rows.open(QStringLiteral("select MobilNO, Content, LmtSend, SendTime, RecState, SMSCZZ, RecTime from sms"), *connection);
    QStringList stored;
    for (; !rows.eof(); rows.moveNext()) {
        QStringList values;
        // Each row becomes its columns in select order joined by "|", with Null spelled "<Null>".
        for (int i = 0; i < rows.fieldCount(); ++i) values << (rows.field(i).isNull() ? QStringLiteral("<Null>") : rows.field(i).toText());
        stored << values.join(QLatin1Char('|'));
    }
    // Both notices expect LmtSend 1, SendTime Null, RecState 0, the operator amy, and RecTime set
    // to the fixed clock's date.
    EXPECT_EQ(stored, (QStringList{
                          "13900000009|王记 O'Hara /13800000001/ 东门路1号[饺子2份汤1份]总计:31.5元|1|<Null>|0|amy|2026-12-8",
                          " 137;138 |王记 O'Hara /13800000001/ 东门路1号[份]总计:31.5元|1|<Null>|0|amy|2026-12-8"}));
}

} // namespace
