// Today's list after each call: every row as the day's button shows it
// (customers added or renamed since, a recording filed, a time corrected, a
// call deleted, a stranger's number typed into a customer, with its area code
// too, a number a customer no longer holds), many customers added at once, a
// call after midnight, and a busy day's many numbers.
#include "callerid_fixture.h"

#include "callerid/numbermatch.h"

#include <QCoreApplication>

namespace {

class DayCallsAfterACall : public CallerIdTest {
protected:
    void SetUp() override
    {
        CallerIdTest::SetUp();
        settings(QString(), QStringLiteral("0"), QStringLiteral("0"));
    }
    // A call at the given minute past nine, today's list filled after its tick.
    void callAt(int minute, const QByteArray& number)
    {
        setNow(QDate(2026, 3, 10), QTime(9, minute));
        ring(0, number);
        tick();
        QCoreApplication::processEvents();
    }
    // "number=customer" of every row, top to bottom.
    QStringList rows() const
    {
        QStringList shown;
        for (int row = 0; row < list()->itemCount(); ++row)
            shown << list()->text(row, 1) + QLatin1Char('=') + list()->text(row, 3);
        return shown;
    }
};

TEST_F(DayCallsAfterACall, EveryRowShowsWhatTheStoredDayHoldsNow)
{
    addCustomer(QStringLiteral("一号"), QStringLiteral("0755-81234567"));
    addCall(QDateTime(QDate(2026, 3, 10), QTime(9, 0)), QStringLiteral("66666666"));
    loadMonitor();
    EXPECT_EQ(rows(), QStringList{QStringLiteral("66666666=陌生电话")});

    callAt(31, "81234567");
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("81234567=一号"), QStringLiteral("66666666=陌生电话")}));
    EXPECT_EQ(list()->columnTexts(0), (QStringList{QStringLiteral("01."), QStringLiteral("02.")}));
    EXPECT_EQ(list()->columnTexts(2), (QStringList{QStringLiteral("2026/03/10 09:31:00"), QStringLiteral("2026/03/10 09:00:00")}));

    // The stranger becomes a customer, the first call's recording is filed
    // and its time corrected: the next call, from someone else, shows all.
    addCustomer(QStringLiteral("新客"), QStringLiteral("66666666"));
    exec(QStringLiteral("update Hv_Cidlist set WavFile='a.wav', DateTime='2026-03-10 09:15:30' where CallerID='81234567'"));
    callAt(32, "13900000000");
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("13900000000=陌生电话"), QStringLiteral("81234567=一号"),
                                   QStringLiteral("66666666=新客")}));
    EXPECT_EQ(list()->text(1, 7), QStringLiteral("a.wav"));
    EXPECT_EQ(list()->text(1, 2), QStringLiteral("2026/03/10 09:15:30"));

    // A customer added later that holds a listed number whole beats the one
    // holding it inside a longer number.
    addCustomer(QStringLiteral("整号"), QStringLiteral("81234567"));
    exec(QStringLiteral("delete from Hv_Cidlist where CallerID='66666666'"));
    callAt(33, "13900000001");
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("13900000001=陌生电话"), QStringLiteral("13900000000=陌生电话"),
                                   QStringLiteral("81234567=整号")}));
    EXPECT_EQ(ctl<ui::TextBox>("ldian")->text(), QStringLiteral("3"));

    // Names are read with every listing: a renamed customer shows renamed
    // after a call from anyone.
    exec(QStringLiteral("update company set company_name='整号改' where company_name='整号'"));
    callAt(34, "13900000002");
    EXPECT_EQ(rows().mid(2), (QStringList{QStringLiteral("13900000000=陌生电话"), QStringLiteral("81234567=整号改")}));

    // A stranger's number typed into an existing customer, and a customer
    // that no longer holds a listed number: the next call, from someone
    // else, shows both.
    exec(QStringLiteral("update company set company_mobil='13900000001' where company_name='一号'"));
    exec(QStringLiteral("update company set company_tel='0' where company_name='整号改'"));
    callAt(35, "13900000003");
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("13900000003=陌生电话"), QStringLiteral("13900000002=陌生电话"),
                                   QStringLiteral("13900000001=一号"), QStringLiteral("13900000000=陌生电话"),
                                   QStringLiteral("81234567=一号")}));
}

// An import adds many customers at once: the known numbers are found in them.
TEST_F(DayCallsAfterACall, ManyCustomersAddedAtOnceAreFound)
{
    addCall(QDateTime(QDate(2026, 3, 10), QTime(9, 0)), QStringLiteral("66666666"));
    addCall(QDateTime(QDate(2026, 3, 10), QTime(9, 1)), QStringLiteral("77777777"));
    loadMonitor();
    exec(QStringLiteral("insert into company (company_name, company_tel, KH_CZZ) with recursive n(i) as "
                        "(select 1 union all select i + 1 from n where i < 200) "
                        "select '导入' || i, '0571-' || (10000000 + i), 'system' from n"));
    addCustomer(QStringLiteral("导入末"), QStringLiteral("66666666"));
    callAt(31, "13900000000");
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("13900000000=陌生电话"), QStringLiteral("77777777=陌生电话"),
                                   QStringLiteral("66666666=导入末")}));
}

// The first call after midnight lists the new day alone; a customer that no
// longer holds a listed number no longer shows for it.
TEST_F(DayCallsAfterACall, ANewDayAndTheDaysButtonReadEverythingAgain)
{
    addCustomer(QStringLiteral("一号"), QStringLiteral("81234567"));
    addCall(QDateTime(QDate(2026, 3, 10), QTime(23, 0)), QStringLiteral("81234567"));
    loadMonitor();
    setNow(QDate(2026, 3, 11), QTime(0, 0, 5));
    ring(0, "13900000000");
    tick();
    QCoreApplication::processEvents();
    EXPECT_EQ(ctl<ui::TextBox>("hvDay")->text(), QStringLiteral("2026-3-11"));
    EXPECT_EQ(rows(), QStringList{QStringLiteral("13900000000=陌生电话")});
    ctl<ui::PictureButton>("image14")->click();
    settle();
    EXPECT_EQ(rows(), QStringList{QStringLiteral("81234567=一号")});

    addCustomer(QStringLiteral("夜客"), QStringLiteral("13900000000"));
    ctl<ui::PictureButton>("image12")->click();
    settle();
    EXPECT_EQ(rows(), QStringList{QStringLiteral("13900000000=夜客")});
    exec(QStringLiteral("update company set company_tel='0' where company_name='夜客'"));
    ctl<ui::PictureButton>("image12")->click();
    settle();
    EXPECT_EQ(rows(), QStringList{QStringLiteral("13900000000=陌生电话")});
}

// Numbers the operator typed into customers the way a shop stores them,
// after the stranger called: with the area code, inside a longer text, or
// standing alone where another customer held the number only inside a longer
// run of digits. The next call, from someone else, lists each row as the
// day's button lists it.
TEST_F(DayCallsAfterACall, NumbersTypedIntoCustomersShowAfterTheNextCall)
{
    const int shop = addCustomer(QStringLiteral("老店"), QStringLiteral("020-1234"));
    const int office = addCustomer(QStringLiteral("写字楼"), QStringLiteral("020-5678"));
    addCustomer(QStringLiteral("长号"), QStringLiteral("0571-555533331"));
    addCall(QDateTime(QDate(2026, 3, 10), QTime(9, 0)), QStringLiteral("81112222"));
    addCall(QDateTime(QDate(2026, 3, 10), QTime(9, 1)), QStringLiteral("66668888"));
    addCall(QDateTime(QDate(2026, 3, 10), QTime(9, 2)), QStringLiteral("55553333"));
    loadMonitor();
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("55553333=长号"), QStringLiteral("66668888=陌生电话"),
                                   QStringLiteral("81112222=陌生电话")}));

    exec(QStringLiteral("update company set company_tel='0755-81112222' where id=%1").arg(shop));
    exec(QStringLiteral("update company set company_fax='(0755)66668888转8', company_mobil='0571-55553333' where id=%1")
             .arg(office));
    callAt(31, "13900000000");
    const QStringList afterTheCall = rows();
    EXPECT_EQ(afterTheCall, (QStringList{QStringLiteral("13900000000=陌生电话"), QStringLiteral("55553333=写字楼"),
                                         QStringLiteral("66668888=写字楼"), QStringLiteral("81112222=老店")}));
    ctl<ui::PictureButton>("image12")->click();
    settle();
    EXPECT_EQ(rows(), afterTheCall);

    // A file without the count of the customers' number writes: every
    // listing looks every number up.
    exec(QStringLiteral("drop table company_numberwrites"));
    for (const char* trigger : {"_insert", "_update", "_delete"})
        exec(QStringLiteral("drop trigger company_numberwrites") + QString::fromLatin1(trigger));
    exec(QStringLiteral("update company set company_tel='', company_fax='' where id=%1").arg(office));
    callAt(32, "13900000001");
    EXPECT_EQ(rows().mid(2), (QStringList{QStringLiteral("55553333=写字楼"), QStringLiteral("66668888=陌生电话"),
                                          QStringLiteral("81112222=老店")}));
}

// A busy day's many numbers are looked for in one read of every customer
// rather than through the number index: each row shows the customer the
// index finds for its number alone, however the number is held.
TEST_F(DayCallsAfterACall, ABusyDaysNumbersShowTheCustomersEachFindsAlone)
{
    struct Held {
        const char* name;
        const char* tel;
    };
    const Held customers[] = {
        {"整号", "81234567"},          {"空白", " 82345678 "},      {"区号", "0755-83456789"},
        {"长串", "0755-834567891"},    {"分机", "84567890-12"},     {"大写", "0755-1234X"},
        {"开尔文", "12\u212A45"},     {"两处", "8567890185678901-2"}, {"重叠", "868686"},
    };
    for (const Held& customer : customers)
        exec(QStringLiteral("insert into company (company_name, company_tel, KH_CZZ) values ('%1', '%2', 'system')")
                 .arg(QString::fromUtf8(customer.name), QString::fromUtf8(customer.tel)));
    QStringList numbers = {QStringLiteral("81234567"), QStringLiteral("82345678"), QStringLiteral("83456789"),
                           QStringLiteral("4567890"),  QStringLiteral("0755-1234x"), QStringLiteral("12k45"),
                           QStringLiteral("85678901"), QStringLiteral("8686"),    QStringLiteral("6868"),
                           QStringLiteral("34567")};
    for (int i = 0; numbers.size() < 100; ++i) numbers << QStringLiteral("1390000%1").arg(i, 4, 10, QLatin1Char('0'));
    for (int i = 0; i < numbers.size(); ++i)
        addCall(QDateTime(QDate(2026, 3, 10), QTime(8, 0).addSecs(i)), numbers.at(i));
    loadMonitor();

    QStringList alone;
    for (const QString& number : numbers) {
        const std::optional<std::int64_t> id = numbermatch::bestId(*database::openMain(), QStringLiteral("company"),
                                                                   {QStringLiteral("company_tel"), QStringLiteral("company_fax"),
                                                                    QStringLiteral("company_mobil")},
                                                                   number);
        alone.prepend(number + QLatin1Char('=')
                      + (id ? scalar(QStringLiteral("select company_name from company where id=%1").arg(*id))
                            : QStringLiteral("陌生电话")));
    }
    EXPECT_EQ(rows(), alone);
    EXPECT_EQ(alone.mid(90), (QStringList{QStringLiteral("34567=整号"), QStringLiteral("6868=重叠"), QStringLiteral("8686=重叠"),
                                         QStringLiteral("85678901=两处"), QStringLiteral("12k45=开尔文"),
                                         QStringLiteral("0755-1234x=大写"), QStringLiteral("4567890=分机"),
                                         QStringLiteral("83456789=区号"), QStringLiteral("82345678=空白"),
                                         QStringLiteral("81234567=整号")}));
}

} // namespace
