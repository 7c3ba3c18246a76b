// The events that run while an action is under way only show: the shared
// values the action reads stay its own until it has ended, keys typed into a
// box arrive then in the order typed, and presses that could run a command a
// second time are refused; a window shown meanwhile takes all its input.
#include "platform/ui/actionevents.h"
#include "platform/ui/form.h"
#include "platform/ui/keypress.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs `during` as one of the events of an action, then lets the action end.
void duringAnAction(const std::function<void()>& during, const std::function<void()>& afterEvents = {})
{
    QTimer::singleShot(0, during);
    ui::actionevents::runFor(20'000);
    if (afterEvents) afterEvents();
    QCoreApplication::processEvents();   // back in the event loop: the action has ended
}

// A window with two boxes, a box of several lines and a button that counts its presses.
class Desk : public ui::Form {
public:
    Desk() : Form(QStringLiteral("uiDesk"))
    {
        setSizeTwips(6000, 4000);
        number = addTextBox(QStringLiteral("number"), 120, 120, 2000, 300);
        note = addTextBox(QStringLiteral("note"), 120, 600, 2000, 300);
        lines = addTextArea(QStringLiteral("lines"), 120, 1080, 2000, 900);
        save = addCommandButton(QStringLiteral("save"), QStringLiteral("保存"), 120, 2200, 1200, 375);
        save->onClick = [this] { ++presses; };
    }
    ui::TextBox* number;
    ui::TextBox* note;
    ui::TextArea* lines;
    ui::CommandButton* save;
    int presses = 0;
};

TEST(ActionEvents, WhatTheEventsSetReachesTheActionOnceItHasEnded)
{
    std::int32_t customer = 0;
    QString caller;
    const ui::KeptApart kept(customer, caller);
    const struct {
        const char* name;
        bool actionWritesAfter;   // the action hands over a customer of its own after the events
        std::int32_t afterwards;
    } cases[] = {
        {"the events' hand-over comes last", false, 2},
        {"the action's own hand-over comes last", true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        customer = 1;
        caller.clear();
        std::int32_t seenByTheEvents = 0;
        duringAnAction(
            [&] {
                customer = 2;
                caller = QStringLiteral("13800138000");
            },
            [&] {
                EXPECT_EQ(customer, 1);
                EXPECT_TRUE(caller.isEmpty());
                if (c.actionWritesAfter) customer = 3;
                // Later events of the same action see what the events set before.
                QTimer::singleShot(0, [&] { seenByTheEvents = customer; });
                ui::actionevents::runFor(5'000);
                EXPECT_EQ(seenByTheEvents, 2);
                EXPECT_EQ(customer, c.actionWritesAfter ? 3 : 1);
            });
        EXPECT_EQ(customer, c.afterwards);
        EXPECT_EQ(caller, QStringLiteral("13800138000"));
    }
}

// Keys typed into the boxes of a window shown when the events began arrive
// in order, Tab moving on to the next box; Enter, Esc, shortcuts and a press
// of the button do not. A window shown meanwhile takes its press and keys.
TEST(ActionEvents, KeysTypedMeanwhileArriveAndPressesAreRefused)
{
    Desk waiting;
    waiting.show();
    waiting.number->setFocus();
    QApplication::setActiveWindow(&waiting);
    std::unique_ptr<Desk> poppedUp;
    duringAnAction([&] {
        QTest::keyClicks(waiting.number, QStringLiteral("1389"));
        QTest::keyClick(waiting.number, Qt::Key_Backspace);
        QTest::keyClick(waiting.number, Qt::Key_Return);
        QTest::keyClick(waiting.number, Qt::Key_Escape);
        QTest::keyClick(waiting.number, Qt::Key_A, Qt::ControlModifier);
        QInputMethodEvent typedByAnInputMethod;
        typedByAnInputMethod.setCommitString(QStringLiteral("王"));
        QCoreApplication::sendEvent(waiting.number, &typedByAnInputMethod);
        QTest::mouseClick(waiting.save, Qt::LeftButton);
        // As the window system brings it: refused before it reaches the button, it moves no focus.
        waiting.number->setFocus();
        QTest::mouseClick(waiting.windowHandle(), Qt::LeftButton, {},
                          waiting.save->mapTo(&waiting, waiting.save->rect().center()));
        EXPECT_EQ(QApplication::focusWidget(), waiting.number);
        QTest::keyClick(waiting.save, Qt::Key_Space);
        QTest::keyClicks(waiting.lines, QStringLiteral("a"));
        QTest::keyClick(waiting.lines, Qt::Key_Return);
        QTest::keyClicks(waiting.lines, QStringLiteral("b"));
        poppedUp = std::make_unique<Desk>();
        poppedUp->show();
        QTest::mouseClick(poppedUp->save, Qt::LeftButton);
        QTest::keyClicks(poppedUp->number, QStringLiteral("7"));
        EXPECT_TRUE(waiting.number->text().isEmpty());
        EXPECT_EQ(poppedUp->presses, 0);
    });
    EXPECT_EQ(waiting.number->text(), QStringLiteral("138王"));
    EXPECT_EQ(waiting.lines->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(waiting.presses, 0);
    QTest::mouseClick(waiting.windowHandle(), Qt::LeftButton, {}, waiting.save->mapTo(&waiting, waiting.save->rect().center()));
    EXPECT_EQ(waiting.presses, 1);   // the same press once nothing waits
    EXPECT_EQ(poppedUp->presses, 1);
    EXPECT_EQ(poppedUp->number->text(), QStringLiteral("7"));

    // A Tab typed meanwhile moves on, and what follows goes to the next box.
    poppedUp.reset();
    QApplication::setActiveWindow(&waiting);
    waiting.number->clear();
    waiting.number->setFocus();
    duringAnAction([&] {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ok"));
    });
    EXPECT_EQ(waiting.number->text(), QStringLiteral("12"));
    EXPECT_EQ(waiting.note->text(), QStringLiteral("ok"));

    // An action run by a handler ends as the outermost handler returns (not a handler it runs): its keys
    // have arrived by then.
    waiting.note->clear();
    ui::fire(ui::ClickHandler([&] {
        ui::fire(ui::ClickHandler([&] {
            QTimer::singleShot(0, [&] { QTest::keyClicks(waiting.note, QStringLiteral("5")); });
            ui::actionevents::runFor(20'000);
        }));
        EXPECT_TRUE(waiting.note->text().isEmpty());
    }));
    EXPECT_EQ(waiting.note->text(), QStringLiteral("5"));
}

// Keys given back whose handler waits again (a look-up at every key) reach
// the box in the order typed: what each later wait holds comes behind the
// keys held before it.
TEST(ActionEvents, KeysGivenBackThatWaitAgainKeepTheirOrder)
{
    Desk waiting;
    waiting.show();
    QApplication::setActiveWindow(&waiting);
    waiting.number->setFocus();
    QString typedLater = QStringLiteral("57");
    waiting.number->onChange = [&] {
        if (typedLater.isEmpty()) return;
        const QString next = typedLater.left(1);
        typedLater.remove(0, 1);
        QTimer::singleShot(0, [next] { QTest::keyClicks(QApplication::focusWidget(), next); });
        ui::actionevents::runFor(5'000);
    };
    duringAnAction([&] { QTest::keyClicks(waiting.number, QStringLiteral("A10")); });
    EXPECT_EQ(waiting.number->text(), QStringLiteral("A1057"));
}

} // namespace
