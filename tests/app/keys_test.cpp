// The program as it runs on a clerk's desktop: every key goes to the box it
// was typed into. A Tab given back after a wait moves on from the box its own
// window's focus is in, whichever window has the keyboard by then; a window
// the program brings up unasked (a caller's card, the reminders) takes no key
// until the clerk clicks into it, and a click into it, however soon, takes
// the keys typed after it; a window the clerk opens has the keyboard,
// whatever popped up just before. Run headless and on real X displays, with
// a window manager and without (see TestDesktop).
#include "tests/app/clerkdesk.h"

#include "common/savefailure.h"
#include "platform/ui/actionevents.h"
#include "platform/ui/controlarray.h"
#include "platform/ui/taborder.h"

#include <QApplication>
#include <QLineEdit>
#include <QWindow>
#include <algorithm>

namespace {

class Keys : public ClerkDesk {
protected:
    // The control after `control` in its window's tab order.
    static QWidget* after(QWidget* control)
    {
        const std::vector<QWidget*> order = ui::tabOrder(control->window());
        const auto it = std::find(order.begin(), order.end(), control);
        return it == order.end() || it + 1 == order.end() ? nullptr : *(it + 1);
    }
    static QString textOf(QWidget* control)
    {
        auto* edit = qobject_cast<QLineEdit*>(control);
        if (!edit && control) edit = control->findChild<QLineEdit*>();
        return edit ? edit->text() : QString();
    }
    // The cards the call monitor popped up, oldest first.
    static std::vector<ui::Form*> poppedCards()
    {
        std::vector<ui::Form*> cards = cardsInSight();
        std::erase(cards, ui::Windows::loaded(QStringLiteral("frmCustDetail")));
        return cards;
    }
    static bool inSight(const QWidget* window)
    {
        return window && window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
    }
    // A call from `number` that rings and is over.
    static void callFrom(const QByteArray& number)
    {
        gxbox::SimulatedBox::instance().push({gxevent::FskCallerId, 0, number});
        gxbox::SimulatedBox::instance().push({gxevent::LineCut, 0, {}});
    }
    // The clerk's click into `control`, once its window has put the focus there.
    void clickInto(QWidget* control)
    {
        click(control);
        ASSERT_TRUE(runUntil([control] { return control->window()->focusWidget() == control; }))
            << control->objectName().toStdString();
    }
    static bool waiting() { return ui::actionevents::running(); }
    // The clerk's keys: `before`, Tab, `after`, then a click into the main
    // window's quick search and `search` typed there.
    void typeTabThenTurnToTheSearch(const QString& before, const QString& after, const QString& search)
    {
        type(before);
        press(Qt::Key_Tab);
        type(after);
        click(quickSearch());
        type(search);
    }
    QString storedName(int customer)
    {
        return scalar(QStringLiteral("select company_name from company where id=%1").arg(customer));
    }
};

// In a card whose 修改 waits for a colleague's desk and then fails, the clerk
// types into 证件号, Tab, more keys, then clicks into the main window's quick
// search and types there: the keys after the Tab are in the box after 证件号,
// the name is as it was, the search has its own keys.
TEST_F(Keys, ATabGivenAfterAFailedWaitMovesOnFromTheBoxTyped)
{
    ui::Form* card = openCard(saved);
    ui::TextBox* idNumber = box(card, "XYD");
    QWidget* next = after(idNumber);
    ASSERT_NE(next, nullptr);
    const QString nextBefore = textOf(next);
    clickInto(idNumber);
    colleagueHolds(Hold::Write, std::nullopt, 3000);
    click(card->control<ui::PictureButton>(QStringLiteral("command1")));
    when(waiting, [this] { typeTabThenTurnToTheSearch(QStringLiteral("CD56"), QStringLiteral("uv"), QStringLiteral("13")); });
    ASSERT_TRUE(runUntil([&] { return !saveWaits() && quickSearch()->text() == QLatin1String("13"); }))
        << quickSearch()->text().toStdString();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.lastText().contains(QString::fromUtf8(savefailure::kBusyText))) << messages.lastText().toStdString();
    EXPECT_EQ(idNumber->text(), QStringLiteral("CD56"));
    EXPECT_EQ(textOf(next), nextBefore + QStringLiteral("uv"));
    EXPECT_EQ(box(card, "companyname")->text(), QStringLiteral("甲公司"));
}

// A caller's card pops up while the clerk's 修改 waits; the clerk clicks into
// its 证件号 and types, Tab, more keys: once the wait has ended they are in
// 证件号 and the box after it, and 修改 on that card stores its name unchanged.
TEST_F(Keys, KeysGivenToACardThatPoppedUpDuringAWaitStayInItsBoxes)
{
    saveCardWhileHeld(std::nullopt, 30000);
    when(waiting, [this] { callFrom("13800138000"); });
    when([] { return poppedCards().size() == 1 && inSight(poppedCards().front()); }, [this] {
        ASSERT_TRUE(saveWaits());
        ui::Form* popped = poppedCards().front();
        click(box(popped, "XYD"));
        type(QStringLiteral("CD56"));
        press(Qt::Key_Tab);
        type(QStringLiteral("rs"));
        at(300, [this] { colleague.reset(); });
    });
    ASSERT_TRUE(runUntil([] {
        return poppedCards().size() == 1 && box(poppedCards().front(), "XYD")->text() == QLatin1String("CD56");
    }));
    ui::Form* popped = poppedCards().front();
    QWidget* next = after(box(popped, "XYD"));
    ASSERT_TRUE(runUntil([&] { return !saveWaits() && textOf(next).endsWith(QLatin1String("rs")); })) << textOf(next).toStdString();
    EXPECT_EQ(box(popped, "companyname")->text(), QStringLiteral("乙公司"));
    messages.clear();
    click(popped->control<ui::PictureButton>(QStringLiteral("command1")));
    ASSERT_TRUE(runUntil([this] { return !messages.shown().empty(); }));
    expectOnly(QStringLiteral("客户资料修改成功！"));
    EXPECT_EQ(storedName(caller), QStringLiteral("乙公司"));
    EXPECT_EQ(scalar(QStringLiteral("select company_ZJH from company where id=%1").arg(caller)), QStringLiteral("CD56"));
}

// In a new order, keys typed into a line's product number each wait for the
// colleague's desk; Tab and a quantity typed meanwhile, then a click into the
// main window: the quantity is in the box after the number, not in the
// order's first box.
TEST_F(Keys, ATabGivenAfterAWaitInANewOrderMovesOnFromTheLine)
{
    ui::Form* order = openNewOrder();
    ASSERT_NE(order, nullptr);
    auto* rows = linesOf(order);
    ui::TextBox* number = rows->description.element(0);
    QWidget* first = ui::tabOrder(order).front();
    const QString firstBefore = textOf(first);
    clickInto(number);
    colleagueHolds(Hold::Exclusive, std::nullopt, 30000);
    typeTabThenTurnToTheSearch(QStringLiteral("A1057"), QStringLiteral("7"), QStringLiteral("9"));
    when(waiting, [this] { at(300, [this] { colleague.reset(); }); });
    ASSERT_TRUE(runUntil([&] { return !colleague && quickSearch()->text() == QLatin1String("9"); }))
        << quickSearch()->text().toStdString();
    EXPECT_EQ(number->text(), QStringLiteral("A1057"));
    QWidget* next = after(number);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(textOf(next).endsWith(QLatin1String("7"))) << next->objectName().toStdString() << ": "
                                                           << textOf(next).toStdString();
    EXPECT_EQ(textOf(first), firstBefore);
}

// The clerk types a long search into 快速查询 at a typist's pace while
// customers ring: every key is in the search, every card popped up keeps its
// name, and 修改 on a card stores the name unchanged.
TEST_F(Keys, CardsPoppingUpWhileTheClerkTypesTakeNoKey)
{
    clickInto(quickSearch());
    const QString digits = QStringLiteral("1234567890").repeated(4);
    for (int i = 0; i < digits.size(); ++i) at(40 * i, [key = digits.mid(i, 1)] { type(key); });
    const QByteArray numbers[] = {"13800138000", "13900000001", "13800138000", "13900000001"};
    for (int r = 0; r < 4; ++r) at(150 + 350 * r, [number = numbers[r]] { callFrom(number); });
    ASSERT_TRUE(runUntil([&] { return quickSearch()->text().size() >= digits.size() && poppedCards().size() == 4; }))
        << quickSearch()->text().toStdString() << " with " << poppedCards().size() << " cards";
    EXPECT_EQ(quickSearch()->text(), digits) << quickSearch()->text().toStdString();
    EXPECT_EQ(QApplication::activeWindow(), mainWindow());
    for (ui::Form* card : poppedCards()) {
        const QString expected = box(card, "text1")->text().toInt() == caller ? QStringLiteral("乙公司") : QStringLiteral("甲公司");
        EXPECT_EQ(box(card, "companyname")->text(), expected);
    }
    ui::Form* last = poppedCards().back();
    ASSERT_TRUE(runUntil([last] { return inSight(last); }));
    click(last->control<ui::PictureButton>(QStringLiteral("command1")));
    ASSERT_TRUE(runUntil([this] { return !messages.shown().empty(); }));
    expectOnly(QStringLiteral("客户资料修改成功！"));
    EXPECT_EQ(storedName(caller), QStringLiteral("乙公司"));
    EXPECT_EQ(storedName(saved), QStringLiteral("甲公司"));
}

// A click into a card that has just popped up, from a tenth of a second to a
// second after it is seen, chooses it: the keys typed after the click are in
// its 电话 box, none in the main window's.
TEST_F(Keys, AClickIntoACardJustPoppedUpTakesTheKeysAfterIt)
{
    for (const int delayMs : {100, 250, 400, 600, 1000}) {
        SCOPED_TRACE(delayMs);
        clickInto(quickSearch());
        callFrom("13800138000");
        ASSERT_TRUE(runUntil([] { return poppedCards().size() == 1 && inSight(poppedCards().front()); }));
        ui::Form* card = poppedCards().front();
        ui::TextBox* tel = box(card, "tel");
        const QString telBefore = tel->text();
        at(delayMs, [this, tel] {
            click(tel);
            type(QStringLiteral("77"));
        });
        ASSERT_TRUE(runUntil([&] { return tel->text().size() >= telBefore.size() + 2; })) << tel->text().toStdString();
        EXPECT_EQ(tel->text(), telBefore + QStringLiteral("77"));
        EXPECT_TRUE(quickSearch()->text().isEmpty()) << quickSearch()->text().toStdString();
        EXPECT_TRUE(runUntil([card] { return card->isActiveWindow(); }));
        ui::Windows::unload(card);
    }
}

// A caller pops up just before the clerk chooses a new-record command: the
// window the command opens has the keyboard, and what the clerk types is in
// its box (where its caret stands: before the caller's number that a new
// customer's name starts with).
TEST_F(Keys, AWindowTheClerkOpensJustAfterAPopUpHasTheKeyboard)
{
    const std::pair<const char*, const char*> commands[] = {
        {"mnuAddCust", "frmCustAdd"}, {"mnuAddAction", "ActionAdd"}, {"mnuAddChance", "AddChance"},
        {"mnuAddSales", "SalesAdd"},  {"mnuAddService", "ServiceAdd"}};
    const QByteArray numbers[] = {"13800138000", "13900000001"};
    int calls = 0;
    for (const auto& [command, kind] : commands) {
        for (const int beforeMs : {0, 15, 30}) {
            SCOPED_TRACE(std::string(command) + " " + std::to_string(beforeMs));
            callFrom(numbers[calls++ % 2]);
            when([] { return poppedCards().size() == 1; }, [this, command = command, beforeMs] {
                at(beforeMs, [command] { mainWindow()->control<ui::MenuItem>(QLatin1String(command))->click(); });
            });
            ASSERT_TRUE(runUntil([kind = kind] {
                const ui::Form* opened = ui::Windows::loaded(QLatin1String(kind));
                return opened && opened->isActiveWindow() && opened->focusWidget();
            }));
            ui::Form* opened = ui::Windows::loaded(QLatin1String(kind));
            QWidget* focus = opened->focusWidget();
            const QString before = textOf(focus);
            type(QStringLiteral("abc"));
            EXPECT_TRUE(runUntil([&] { return textOf(focus).size() == before.size() + 3; }))
                << focus->objectName().toStdString() << ": " << textOf(focus).toStdString();
            EXPECT_TRUE(textOf(focus).contains(QLatin1String("abc"))) << textOf(focus).toStdString();
            EXPECT_TRUE(opened->isActiveWindow());
            ui::Windows::unload(opened);
            for (ui::Form* card : poppedCards()) ui::Windows::unload(card);
            clickInto(quickSearch());
        }
    }
}

// The reminder window shows while the clerk types: every key stays in the
// box typed into, and the main window keeps the keyboard.
TEST_F(Keys, TheReminderShowingWhileTheClerkTypesTakesNoKey)
{
    exec(QStringLiteral("insert into KH_ACT (companyid,ActionTitle,action_CZZ,alert,alerttime) values (%1,'回访','system','1',#2000-01-01#)")
             .arg(saved));
    clickInto(quickSearch());
    auto* reminders = mainWindow()->control<ui::Timer>(QStringLiteral("Timer1"));
    reminders->setInterval(200);
    reminders->setEnabled(true);
    const QString digits = QStringLiteral("13800138000").repeated(2);
    for (int i = 0; i < digits.size(); ++i) at(40 * i, [key = digits.mid(i, 1)] { type(key); });
    ASSERT_TRUE(runUntil([&] {
        const ui::Form* alert = ui::Windows::loaded(QStringLiteral("sysalert"));
        return alert && inSight(alert) && quickSearch()->text().size() >= digits.size();
    })) << quickSearch()->text().toStdString();
    reminders->setEnabled(false);
    EXPECT_EQ(quickSearch()->text(), digits);
    EXPECT_EQ(QApplication::activeWindow(), mainWindow());
}

} // namespace
