// The compose window: its customer list under the record scope, the search,
// moving numbers into the number box, the count, the length limit and the
// send options.
#include "smsfixture.h"
#include "tests/support/clerkhand.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

namespace {

// A one-line box's frame and inner margins, both sides.
constexpr int kTextBoxMargins = 8;

// Each helper looks its control up by name with ctl, so a test opens SMSsend before calling any of
// them. Column 1 of the grid holds the customer name and column 2 the mobile number.
class Compose : public SmsTest {
protected:
    ui::DataGrid* grid() { return ctl<ui::DataGrid>("DataGrid1"); }
    ui::TextArea* numbers() { return ctl<ui::TextArea>("text1"); }
    ui::TextArea* content() { return ctl<ui::TextArea>("text2"); }
    ui::CheckBox* selectAll() { return ctl<ui::CheckBox>("Check1"); }

    // Reads column 1 of every row from top to bottom, so comparisons see the grid's display order.
    // An empty grid gives an empty list.
    QStringList shownNames()
    {
        QStringList names;
        for (int row = 0; row < grid()->rowCount(); ++row) names << grid()->cellText(row, 1);
        return names;
    }
    // setText puts the final field and text in place without key events. command5 is the search
    // button, and it reads them when clicked.
    void search(const QString& field, const QString& text)
    {
        ctl<ui::ComboBox>("Combo1")->setText(field);
        ctl<ui::TextBox>("Text4")->setText(text);
        click("command5");
    }
    // Makes the customer's row current and clicks ">>".
    void append(const QString& name)
    {
        // indexOf is taken over the displayed order, so a name the current search hides fails
        // here. A fatal gtest assertion inside a void helper returns only from the helper, and the
        // calling test keeps running.
        const int row = shownNames().indexOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        grid()->setCurrentRow(row);
        ctl<ui::CommandButton>("Command4")->click();
    }
};

// The customers are inserted as own, public, other and O'Brien, and listed newest first. Under
// scope 2, amy sees her own customers and the one marked public as the fourth argument. Bob's
// non-public "other" is left out.
TEST_F(Compose, ListsTheScopeNewestFirstWithTheGridsColumns)
{
    addCustomer(QStringLiteral("own"), QStringLiteral("1"), QStringLiteral("amy"));
    addCustomer(QStringLiteral("public"), QStringLiteral("2"), QStringLiteral("bob"), QStringLiteral("1"));
    addCustomer(QStringLiteral("other"), QStringLiteral("3"), QStringLiteral("bob"));
    addCustomer(QStringLiteral("O'Brien"), QStringLiteral("4"), QStringLiteral("amy"));
    loginAs(QStringLiteral("amy"), allRights(QStringLiteral("2")));
    open("SMSsend");

    EXPECT_EQ(shownNames(), (QStringList{"O'Brien", "public", "own"}));
    // Column 0 holds the id at width 0, so it is present but hidden.
    ASSERT_EQ(grid()->columnCount(), 21);
    EXPECT_EQ(grid()->columnCaption(0), QStringLiteral("id"));
    EXPECT_EQ(grid()->columnWidth(0), 0);
    EXPECT_EQ(grid()->columnCaption(2), QStringLiteral("手机"));
    EXPECT_EQ(grid()->columnCaption(20), QStringLiteral("操作者"));
    EXPECT_EQ(grid()->toolTip(), QStringLiteral("双击记录把手机号加入右边的手机柩中"));
    // The field combo starts empty, so a search made before choosing a field is refused; the next
    // test shows this.
    EXPECT_EQ(ctl<ui::ComboBox>("Combo1")->listCount(), 19);
    EXPECT_TRUE(ctl<ui::ComboBox>("Combo1")->text().isEmpty());

    // Scope 2: the filter applies to own and public customers alike.
    search(QStringLiteral("客户名称"), QStringLiteral("b"));
    // "b" matches "public" and also the capital B of "O'Brien", so the filter ignores ASCII case.
    // "own" has no b and drops out.
    EXPECT_EQ(shownNames(), (QStringList{"O'Brien", "public"}));
    // The apostrophe in the search text reaches the database without breaking the query: exactly
    // one row and no message.
    search(QStringLiteral("客户名称"), QStringLiteral("O'B"));
    EXPECT_EQ(shownNames(), QStringList{"O'Brien"});

    // The window is not reopened, so the search reads the new scope when it is clicked. Under
    // scope 3 the public customer, whose number is "2", is no longer listed, and an empty result
    // shows no message.
    loginAs(QStringLiteral("amy"), allRights(QStringLiteral("3")));
    search(QStringLiteral("手机"), QStringLiteral("2"));
    EXPECT_TRUE(shownNames().isEmpty());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Compose, SearchTakesTypedFieldsAndUntrimmedTextAndShowsTheDatabasesRefusal)
{
    // The fifth argument sets company_field1, and the combo's custom field 1 searches that column.
    addCustomer(QStringLiteral("alpha"), QStringLiteral("1"), QStringLiteral("system"), QStringLiteral("0"),
                {{QStringLiteral("company_field1"), QStringLiteral("gold")}});
    addCustomer(QStringLiteral("beta gamma"), QStringLiteral("2"));
    open("SMSsend");

    search(QStringLiteral("自定义字段1"), QStringLiteral("gol"));
    EXPECT_EQ(shownNames(), QStringList{"alpha"});
    // "alpha" has no "a " but "beta gamma" does, at "a g", so the text is used untrimmed.
    search(QStringLiteral("客户名称"), QStringLiteral("a "));   // the trailing space counts
    EXPECT_EQ(shownNames(), QStringList{"beta gamma"});

    // With no field chosen, or text that is only spaces, the search is refused. The grid keeps the
    // list from the last good search.
    search(QString(), QStringLiteral("a"));
    expectOnly(QStringLiteral("查询条件不足"));
    search(QStringLiteral("客户名称"), QStringLiteral("   "));
    expectOnly(QStringLiteral("查询条件不足"));
    EXPECT_EQ(shownNames(), QStringList{"beta gamma"});

    // An unknown field name makes the database reject the query. Its message is shown with an
    // empty title, and the list is left alone.
    search(QStringLiteral("no such field"), QStringLiteral("a"));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_FALSE(messages.lastText().isEmpty());
    EXPECT_EQ(messages.shown()[0].title, QString());
    EXPECT_EQ(shownNames(), QStringList{"beta gamma"});   // the grid keeps its last list
}

// Under scope 3, system's blank ("  ") and empty numbers are skipped, and bob's c1 is outside the
// scope. Every number is followed by ";".
TEST_F(Compose, SelectAllAppendsTheNumbersOfTheScopeAndSearch)
{
    addCustomer(QStringLiteral("a1"), QStringLiteral("111"));
    addCustomer(QStringLiteral("a2"), QStringLiteral("  "));
    addCustomer(QStringLiteral("a3"), QString());
    addCustomer(QStringLiteral("b1"), QStringLiteral("222"));
    addCustomer(QStringLiteral("c1"), QStringLiteral("333"), QStringLiteral("bob"));
    loginAs(QStringLiteral("system"), allRights(QStringLiteral("3")));
    open("SMSsend");

    selectAll()->click();
    EXPECT_EQ(numbers()->text(), QStringLiteral("111;222;"));
    selectAll()->click();   // clearing does nothing
    EXPECT_EQ(numbers()->text(), QStringLiteral("111;222;"));
    selectAll()->click();   // ticking again appends again
    EXPECT_EQ(numbers()->text(), QStringLiteral("111;222;111;222;"));

    // The box is emptied and the tick cleared; the fourth click unticks. Then the field and text
    // are set without pressing search. Ticking again takes only b1's 222, so select-all reads the
    // search boxes as they stand, not the grid's list.
    numbers()->setText(QString());
    selectAll()->click();
    ctl<ui::ComboBox>("Combo1")->setText(QStringLiteral("客户名称"));
    ctl<ui::TextBox>("Text4")->setText(QStringLiteral("b"));
    selectAll()->click();
    EXPECT_EQ(numbers()->text(), QStringLiteral("222;"));
    // ">>" right after it gives two separators in a row.
    append(QStringLiteral("a1"));
    EXPECT_EQ(numbers()->text(), QStringLiteral("222;;111"));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Compose, SelectAllOfAWholeShopFillsTheBoxWithEveryNumber)
{
    // A shop's worth of customers: the box holds every number in the order
    // read, and ">>" after it the current row's number after ";;".
    exec(QStringLiteral("insert into company (company_name, company_mobil, KH_CZZ, KH_GK) "
                        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
                        "select 'c' || i, '138' || substr('0000000' || i, -8), 'system', '1' from n"));
    // The CTE pads i to 8 digits and keeps the last 8, so i=42 gives "13800000042". arg(i, 8, 10,
    // '0') builds the same text in insertion order, which is the order select-all reads.
    QString every;
    for (int i = 1; i <= 3000; ++i) every += QStringLiteral("138%1;").arg(i, 8, 10, QLatin1Char('0'));
    open("SMSsend");
    window->show();
    // This is a real mouse press at x=4 on the shown window, so the tick goes through Qt's event
    // path and not through setValue.
    QTest::mouseClick(selectAll(), Qt::LeftButton, {}, QPoint(4, selectAll()->height() / 2));
    EXPECT_EQ(selectAll()->value(), 1);
    EXPECT_EQ(numbers()->text(), every);
    // c3000 is the newest and stands first in the grid. The box already ends in ";", and ">>" adds
    // another, giving ";;13800003000".
    append(QStringLiteral("c3000"));
    EXPECT_EQ(numbers()->text(), every + QStringLiteral(";13800003000"));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Compose, AppendingOneNumberFollowsTheBoxsLastSeparator)
{
    addCustomer(QStringLiteral("none"), QString());
    addCustomer(QStringLiteral("two"), QStringLiteral("222"));
    addCustomer(QStringLiteral("one"), QStringLiteral("111"));
    open("SMSsend");

    // Observed cases: an empty box takes the number bare, "111" gets ";222", a box ending in ","
    // gets no extra separator, and a box of only spaces gets none either. A customer with an empty
    // number adds nothing.
    append(QStringLiteral("one"));
    EXPECT_EQ(numbers()->text(), QStringLiteral("111"));
    append(QStringLiteral("two"));
    EXPECT_EQ(numbers()->text(), QStringLiteral("111;222"));
    numbers()->setText(QStringLiteral("999,"));
    append(QStringLiteral("one"));
    EXPECT_EQ(numbers()->text(), QStringLiteral("999,111"));
    numbers()->setText(QStringLiteral("  "));
    append(QStringLiteral("one"));
    EXPECT_EQ(numbers()->text(), QStringLiteral("  111"));
    append(QStringLiteral("none"));
    EXPECT_EQ(numbers()->text(), QStringLiteral("  111"));

    numbers()->setText(QString());
    // A double click on a row appends the same way as ">>".
    grid()->doubleClickRow(shownNames().indexOf(QStringLiteral("two")));
    EXPECT_EQ(numbers()->text(), QStringLiteral("222"));
}

// ">>" and a double click take the row shown highlighted: after every fill
// (the load, each search) the list stands on its first row, the newest
// customer, until a press, a slid press or a key moves it. From an empty list
// nothing is added. The queued message holds the numbers the box shows.
TEST_F(Compose, AppendingTakesTheRowShownHighlighted)
{
    addCustomer(QStringLiteral("one"), QStringLiteral("111"));
    addCustomer(QStringLiteral("two"), QStringLiteral("222"));
    addCustomer(QStringLiteral("three"), QStringLiteral("333"));
    // The lambda hides the fixture's append helper. It returns the ">>" button, looked up again in
    // each reopened window.
    const auto append = [&] { return ctl<ui::CommandButton>("Command4"); };
    // Each case seeds the box with "100", so a successful pick shows as "100;" plus the number and
    // a failed one leaves "100". "tw" leaves only two, "on" only one, and "o" leaves two then one.
    // A press slid from row 0 to row 1 followed by Down ends on row 2 of three, two, one, which is
    // "one".
    const struct {
        const char* road;
        QString searched;   // in 客户名称; empty: the list as loaded
        std::function<void()> pick;
        QString numbers;
    } cases[] = {
        {"one row left, >>", QStringLiteral("tw"), [&] { clerk::press(append()); }, QStringLiteral("100;222")},
        {"one row left, Space on >> after Tab", QStringLiteral("tw"),
         [&] { clerk::activate(window); ctl<ui::TextBox>("Text4")->setFocus(Qt::TabFocusReason); clerk::tabTo(append()); clerk::key(Qt::Key_Space); },
         QStringLiteral("100;222")},
        {"one row left, a double click on it", QStringLiteral("on"), [&] { clerk::doubleClickRow(grid(), 0); }, QStringLiteral("100;111")},
        {"the list as loaded, >> with no click: the first", QString(), [&] { clerk::press(append()); }, QStringLiteral("100;333")},
        {"several rows, a press on the last, >>", QStringLiteral("o"),
         [&] { clerk::pressRow(grid(), 1); clerk::press(append()); }, QStringLiteral("100;111")},
        {"several rows, a press slid onto the next row, Down, >>", QString(),
         [&] { clerk::activate(window); clerk::slideRow(grid(), 0, 1); clerk::key(Qt::Key_Down); clerk::press(append()); }, QStringLiteral("100;111")},
        {"no row left, >>, then a double click in the list", QStringLiteral("zzz"),
         [&] { clerk::press(append()); QTest::mouseDClick(grid()->viewport(), Qt::LeftButton); }, QStringLiteral("100")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        open("SMSsend");
        if (!c.searched.isEmpty()) {
            ctl<ui::ComboBox>("Combo1")->setText(QStringLiteral("客户名称"));
            QTest::keyClicks(ctl<ui::TextBox>("Text4"), c.searched);
            clerk::press(ctl<ui::PictureButton>("command5"));
        }
        // After each fill the only highlighted row is row 0, or none when the list is empty.
        EXPECT_EQ(clerk::highlighted(grid()), grid()->rowCount() ? std::vector<int>{0} : std::vector<int>{});
        numbers()->setText(QStringLiteral("100"));
        c.pick();
        EXPECT_EQ(numbers()->text(), c.numbers);

        // Sending queues a row whose MobilNO is exactly the box text, the seed included. Deleting
        // it and unloading every window gives the next case an empty outbox and a freshly loaded
        // window.
        content()->setText(QStringLiteral("到货通知"));
        clerk::press(ctl<ui::PictureButton>("command1"));
        expectOnly(QStringLiteral("信息已发送到短讯列队！"));
        ASSERT_EQ(outbox().size(), 1);
        EXPECT_EQ(outbox()[0]["MobilNO"], c.numbers);
        execSms(QStringLiteral("delete from sms"));
        ui::Windows::unloadAll();
    }
}

TEST_F(Compose, CountLimitAndClear)
{
    open("SMSsend");
    // The text is 9 characters long but counts as 7, so the counter leaves out the outer spaces
    // and counts each Chinese character as one.
    content()->setText(QStringLiteral("  你好abc  "));
    EXPECT_EQ(ctl<ui::Label>("Label3")->caption(), QStringLiteral("字数：7"));

    // At most 140 characters, whether set, pasted or typed.
    content()->setText(QString(150, QLatin1Char('a')));
    EXPECT_EQ(content()->text().size(), 140);
    // With 138 characters there is room for 2, so a paste at the start keeps "xy" and drops "z".
    content()->setText(QString(138, QLatin1Char('a')));
    content()->moveCursor(QTextCursor::Start);
    QApplication::clipboard()->setText(QStringLiteral("xyz"));
    content()->paste();
    EXPECT_EQ(content()->text(), QStringLiteral("xy") + QString(138, QLatin1Char('a')));
    // At 140 characters a typed key is ignored.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
    QApplication::sendEvent(content(), &key);
    EXPECT_EQ(content()->text().size(), 140);
    EXPECT_FALSE(content()->text().contains(QLatin1Char('b')));
    EXPECT_EQ(ctl<ui::Label>("Label3")->caption(), QStringLiteral("字数：140"));

    numbers()->setText(QStringLiteral("138"));
    // command3 empties both boxes and resets the counter to 0.
    click("command3");
    EXPECT_TRUE(numbers()->text().isEmpty());
    EXPECT_TRUE(content()->text().isEmpty());
    EXPECT_EQ(ctl<ui::Label>("Label3")->caption(), QStringLiteral("字数：0"));
}

// The note above the content box is read whole: its lines fit its box, which
// ends where the content caption begins.
TEST_F(Compose, TheNoteFitsAboveTheContentCaption)
{
    open("SMSsend");
    const ui::Label* note = ctl<ui::Label>("Label4");
    // heightForWidth at the label's own width gives the height its wrapped text needs, and this
    // must not exceed the label's height.
    EXPECT_LE(note->heightForWidth(note->width()), note->height());
    EXPECT_LE(note->geometry().bottom(), ctl<ui::Label>("Label2")->geometry().top());
}

TEST_F(Compose, TimedSendingProposesTenMinutesAheadOnEveryChoice)
{
    // 23:55 plus ten minutes crosses midnight and the day: "2026-3-2 0:05:00", with no zero
    // padding on month, day or hour.
    db::locale::setClockForTests(QDateTime(QDate(2026, 3, 1), QTime(23, 55, 0)));
    open("SMSsend");
    auto* schedule = ctl<ui::TextBox>("Text3");
    EXPECT_TRUE(ctl<ui::OptionButton>("Option1")->value());
    EXPECT_TRUE(schedule->isHidden());

    ctl<ui::OptionButton>("Option2")->click();
    EXPECT_FALSE(schedule->isHidden());
    EXPECT_EQ(schedule->text(), QStringLiteral("2026-3-2 0:05:00"));
    schedule->setText(QStringLiteral("2026-4-1 12:00"));
    // Going back to immediate sending hides the box but keeps the typed time. Choosing timed
    // sending again replaces it with a fresh proposal.
    ctl<ui::OptionButton>("Option1")->click();
    EXPECT_TRUE(schedule->isHidden());
    EXPECT_EQ(schedule->text(), QStringLiteral("2026-4-1 12:00"));
    ctl<ui::OptionButton>("Option2")->click();
    EXPECT_EQ(schedule->text(), QStringLiteral("2026-3-2 0:05:00"));

    // The longest time the box proposes is read whole.
    db::locale::setClockForTests(QDateTime(QDate(2026, 12, 28), QTime(22, 48, 58)));
    ctl<ui::OptionButton>("Option1")->click();
    ctl<ui::OptionButton>("Option2")->click();
    EXPECT_EQ(schedule->text(), QStringLiteral("2026-12-28 22:58:58"));
    EXPECT_LE(schedule->fontMetrics().horizontalAdvance(schedule->text()) + kTextBoxMargins, schedule->width());

    // command2 closes the window.
    click("command2");
    EXPECT_FALSE(isOpen("SMSsend"));
}

} // namespace
