// The window layer: one window per kind, load once, unload discards, loading
// order, closing by the frame, undefined kinds, unload steps that unload
// others, closing by Esc, pop-ups made ahead.
#include "platform/ui/translations.h"
#include "platform/ui/windows.h"
#include "tests/support/clerkhand.h"
#include "tests/support/tickcount.h"

#include <QApplication>
#include <QBackingStore>
#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Shared log of the probe windows' load and unload steps as "load <kind>" and "unload <kind>". It
// is a function-local static, so every test appends to the same list; SetUp clears it before each
// test, and the Esc test also clears it between its cases.
QStringList& events()
{
    static QStringList log;
    return log;
}

// A window that logs its load and unload steps and has a close button.
class ProbeWindow : public ui::Form {
public:
    // Every probe kind's factory builds one of these. The kind given to Form comes back through
    // kind(), which the load and unload steps read to choose their special behaviours.
    explicit ProbeWindow(const QString& kind) : Form(kind)
    {
        setSizeTwips(6000, 4500);
        addTextBox(QStringLiteral("text1"), 120, 120, 2000, 300);
        auto* close = addPictureButton(QStringLiteral("command3"), QString(), 120, 600, 1200, 375);
        // The handler unloads the window that owns the button while that button's own click is
        // still running.
        close->onClick = [this] { ui::Windows::unload(this); };
    }
    // onLoad runs inside Form_Load after the log entry, so a factory can look at the window layer
    // while the load step is in progress.
    std::function<void()> onLoad, onUnload;
    // Counts Form_Resize calls so a size change can be detected.
    int resizes = 0;

protected:
    // Logs first, then runs the hook. The uiProbeSelfUnloading kind unloads its own window here,
    // so open has to cope with a window that is gone before it is ever shown.
    void Form_Load() override
    {
        events() << QStringLiteral("load ") + kind();
        if (onLoad) onLoad();
        if (kind() == QLatin1String("uiProbeSelfUnloading")) ui::Windows::unload(this);
    }
    // The uiProbeUnloadsAll kind calls unloadAll from inside its own unload step, so unloadAll
    // meets a window that is already being unloaded.
    void Form_Unload() override
    {
        events() << QStringLiteral("unload ") + kind();
        if (kind() == QLatin1String("uiProbeUnloadsAll")) ui::Windows::unloadAll();
    }
    void Form_Resize() override { ++resizes; }
};

class UiWindows : public ::testing::Test {
protected:
    // Registers the five probe kinds once for the whole suite. Each factory captures its own copy
    // of the name, so it still holds the name after the loop has moved on.
    static void SetUpTestSuite()
    {
        for (const char* kind : {"uiProbeA", "uiProbeB", "uiProbeC", "uiProbeUnloadsAll", "uiProbeSelfUnloading"}) {
            const QString name = QString::fromLatin1(kind);
            ui::Windows::define(name, [name] { return std::make_unique<ProbeWindow>(name); });
        }
    }
    void SetUp() override { events().clear(); }
    // Unloads whatever a test left open and then flushes the deferred deletes, so no window from
    // one test is still alive in the next.
    void TearDown() override
    {
        ui::Windows::unloadAll();
        discardUnloaded();
    }
    // Unloaded windows are destroyed by posted DeferredDelete events. Delivering only those events
    // makes the destruction happen now, so a QPointer to an unloaded window reads null afterwards.
    static void discardUnloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Counts exact matches only, such as "load uiProbeA".
    static int count(const QString& event) { return static_cast<int>(events().count(event)); }
};

TEST_F(UiWindows, OpeningAgainBringsTheSameWindowWithoutLoadingIt)
{
    ui::Form* first = ui::Windows::open(QStringLiteral("uiProbeA"));
    ASSERT_NE(first, nullptr);
    first->control<ui::TextBox>(QStringLiteral("text1"))->setText(QStringLiteral("typed"));

    // The second open returns the same object, still holding "typed", and does not load it again,
    // so the load count stays at 1.
    ui::Form* second = ui::Windows::open(QStringLiteral("uiProbeA"));
    EXPECT_EQ(second, first);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->control<ui::TextBox>(QStringLiteral("text1"))->text(), QStringLiteral("typed"));
    EXPECT_EQ(count(QStringLiteral("load uiProbeA")), 1);
    EXPECT_EQ(ui::Windows::get(QStringLiteral("uiProbeA")), first);
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("uiProbeA")), first);
}

// A window serves whom its last opening named, while that window is open
// and shown; an opening that names nobody, or an unseen load, serves nobody.
TEST_F(UiWindows, AWindowServesTheWindowItsLastOpeningWasFor)
{
    ui::Form* a = ui::Windows::open(QStringLiteral("uiProbeA"));
    ui::Form* b = ui::Windows::open(QStringLiteral("uiProbeB"));
    // The picker is looked up afresh at each step, because a step may unload uiProbeC and open a
    // new object of that kind.
    const auto picker = [] { return ui::Windows::loaded(QStringLiteral("uiProbeC")); };
    const struct {
        const char* step;
        std::function<void()> run;
        ui::Form* serves;
    } steps[] = {
        {"loaded unseen", [] { ui::Windows::get(QStringLiteral("uiProbeC")); }, nullptr},
        {"opened for A", [&] { ui::Windows::openFor(QStringLiteral("uiProbeC"), a); }, a},
        {"opened again for nobody", [] { ui::Windows::open(QStringLiteral("uiProbeC")); }, nullptr},
        {"opened for B", [&] { ui::Windows::openFor(QStringLiteral("uiProbeC"), b); }, b},
        {"B minimised", [&] { b->showMinimized(); }, b},
        {"B hidden", [&] { b->hide(); }, nullptr},
        {"opened for A again, A unloaded", [&] { ui::Windows::openFor(QStringLiteral("uiProbeC"), a); ui::Windows::unload(a); }, nullptr},
        {"A's kind opened afresh", [] { ui::Windows::open(QStringLiteral("uiProbeA")); }, nullptr},
        {"picker unloaded and opened again", [&] { ui::Windows::unload(picker()); ui::Windows::open(QStringLiteral("uiProbeC")); }, nullptr},
    };
    // Trace of whom the picker serves: get loads it unseen, so nobody; openFor A gives A; a plain
    // open gives nobody; openFor B gives B; B minimised still counts as shown; B hidden gives
    // nobody; A unloaded right after opening for it gives nobody; a fresh A is a different object,
    // so nobody; a reloaded picker gives nobody.
    for (const auto& s : steps) {
        s.run();
        ASSERT_NE(picker(), nullptr) << s.step;
        EXPECT_EQ(ui::Windows::askedBy(picker()), s.serves) << s.step;
    }
    // After the deferred deletes run, the picker still serves nobody. Only the first get and the
    // final reopen loaded uiProbeC, which gives two loads.
    discardUnloaded();
    EXPECT_EQ(ui::Windows::askedBy(picker()), nullptr);
    EXPECT_EQ(count(QStringLiteral("load uiProbeC")), 2);
}

TEST_F(UiWindows, GetLoadsUnseenAndOpenLaterShowsWithoutReloading)
{
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("uiProbeB")), nullptr);
    // get runs the load step (loadDone is true) but does not show the window.
    ui::Form* unseen = ui::Windows::get(QStringLiteral("uiProbeB"));
    ASSERT_NE(unseen, nullptr);
    EXPECT_TRUE(unseen->loadDone());
    EXPECT_FALSE(unseen->isVisible());

    // open on an already loaded window only shows it: it returns the same pointer and the load
    // count stays at one.
    EXPECT_EQ(ui::Windows::open(QStringLiteral("uiProbeB")), unseen);
    EXPECT_TRUE(unseen->isVisible());
    EXPECT_EQ(count(QStringLiteral("load uiProbeB")), 1);
}

TEST_F(UiWindows, UnloadDiscardsTheWindowAndTheNextOpeningLoadsAfresh)
{
    // The QPointer follows the window, so the test can see it destroyed after discardUnloaded
    // without reading through a dangling pointer.
    QPointer<ui::Form> first = ui::Windows::open(QStringLiteral("uiProbeA"));
    first->control<ui::TextBox>(QStringLiteral("text1"))->setText(QStringLiteral("typed"));

    // Unloading by kind runs the unload step once, removes the window from loaded at once and
    // hides it. The object itself goes only when the deferred delete is delivered.
    ui::Windows::unload(QStringLiteral("uiProbeA"));
    EXPECT_EQ(count(QStringLiteral("unload uiProbeA")), 1);
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("uiProbeA")), nullptr);
    EXPECT_FALSE(first->isVisible());
    discardUnloaded();
    EXPECT_TRUE(first.isNull());

    // The next open builds a new window, so the earlier typed text is gone and the load count
    // reaches 2.
    ui::Form* again = ui::Windows::open(QStringLiteral("uiProbeA"));
    EXPECT_EQ(count(QStringLiteral("load uiProbeA")), 2);
    EXPECT_EQ(again->control<ui::TextBox>(QStringLiteral("text1"))->text(), QString());

    ui::Windows::unload(again);
    ui::Windows::unload(again);   // a second unload of the same window does nothing
    EXPECT_EQ(count(QStringLiteral("unload uiProbeA")), 2);
}

TEST_F(UiWindows, CloseButtonUnloadsItsOwnWindowFromInsideItsHandler)
{
    ui::Form* form = ui::Windows::open(QStringLiteral("uiProbeA"));
    // click() runs onClick, which unloads the form from inside its own handler. The kind is no
    // longer loaded as soon as click() returns.
    form->control<ui::PictureButton>(QStringLiteral("command3"))->click();
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("uiProbeA")), nullptr);
    EXPECT_EQ(count(QStringLiteral("unload uiProbeA")), 1);
}

TEST_F(UiWindows, ClosingByTheFrameUnloads)
{
    ui::Form* form = ui::Windows::open(QStringLiteral("uiProbeA"));
    // close() returns true, meaning the close was accepted. Closing by the frame goes through the
    // unload step exactly once.
    EXPECT_TRUE(form->close());
    EXPECT_EQ(count(QStringLiteral("unload uiProbeA")), 1);
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("uiProbeA")), nullptr);
}

TEST_F(UiWindows, AllListsWindowsInLoadingOrderAndUnloadAllEmptiesIt)
{
    ui::Form* a = ui::Windows::open(QStringLiteral("uiProbeA"));
    ui::Form* b = ui::Windows::get(QStringLiteral("uiProbeB"));
    ui::Form* c = ui::Windows::open(QStringLiteral("uiProbeC"));
    ui::Windows::open(QStringLiteral("uiProbeA"));
    // all() lists windows in loading order: a, then b (loaded unseen by get), then c. The second
    // open of uiProbeA loads nothing and does not move a in the list.
    EXPECT_EQ(ui::Windows::all(), (std::vector<ui::Form*>{a, b, c}));

    ui::Windows::unload(b);
    EXPECT_EQ(ui::Windows::all(), (std::vector<ui::Form*>{a, c}));

    ui::Windows::unloadAll();
    EXPECT_TRUE(ui::Windows::all().empty());
    // mid(3) skips the three load entries. The explicit unload of b comes first; unloadAll then
    // goes in reverse loading order, c before a.
    EXPECT_EQ(events().mid(3), (QStringList{"unload uiProbeB", "unload uiProbeC", "unload uiProbeA"}));
}

TEST_F(UiWindows, AnUnloadStepThatUnloadsEveryWindowUnloadsEachOnce)
{
    ui::Windows::open(QStringLiteral("uiProbeA"));
    ui::Windows::open(QStringLiteral("uiProbeUnloadsAll"));
    ui::Windows::open(QStringLiteral("uiProbeB"));

    // Unloading this kind starts unloadAll from inside its own unload step. Each of the three
    // windows, including the one already unloading, still logs exactly one unload, and the list
    // ends empty.
    ui::Windows::unload(QStringLiteral("uiProbeUnloadsAll"));
    EXPECT_TRUE(ui::Windows::all().empty());
    for (const char* kind : {"uiProbeA", "uiProbeB", "uiProbeUnloadsAll"})
        EXPECT_EQ(count(QStringLiteral("unload ") + QLatin1String(kind)), 1) << kind;
}

TEST_F(UiWindows, UndefinedKindsOpenNothing)
{
    ui::Windows::open(QStringLiteral("uiProbeA"));
    // frmNotYetBuilt was never defined. Each entry point returns null or does nothing, and the
    // loaded uiProbeA stays the only window.
    EXPECT_FALSE(ui::Windows::isDefined(QStringLiteral("frmNotYetBuilt")));
    EXPECT_EQ(ui::Windows::open(QStringLiteral("frmNotYetBuilt")), nullptr);
    EXPECT_EQ(ui::Windows::get(QStringLiteral("frmNotYetBuilt")), nullptr);
    EXPECT_EQ(ui::Windows::openNew(QStringLiteral("frmNotYetBuilt")), nullptr);
    ui::Windows::unload(QStringLiteral("frmNotYetBuilt"));
    EXPECT_EQ(ui::Windows::all().size(), 1u);
}

TEST_F(UiWindows, AWindowThatUnloadsItselfWhileLoadingIsNotShown)
{
    // This kind's load step unloads its own window, so open returns null instead of a window, and
    // nothing of that kind remains listed.
    EXPECT_EQ(ui::Windows::open(QStringLiteral("uiProbeSelfUnloading")), nullptr);
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("uiProbeSelfUnloading")), nullptr);
    EXPECT_TRUE(ui::Windows::all().empty());
}

TEST_F(UiWindows, OpenNewMakesAWindowEachTimeBesideTheOneOfItsKind)
{
    // Trace: open makes the kind's own window, and each openNew loads another, giving 3 loads.
    // loaded() keeps answering with own, all() lists the pop-ups after it, and unloading a pop-up
    // leaves own in place.
    ui::Form* own = ui::Windows::open(QStringLiteral("uiProbeA"));
    ui::Form* popUp1 = ui::Windows::openNew(QStringLiteral("uiProbeA"));
    ui::Form* popUp2 = ui::Windows::openNew(QStringLiteral("uiProbeA"));
    EXPECT_NE(popUp1, popUp2);
    EXPECT_NE(popUp1, own);
    EXPECT_TRUE(popUp2->isVisible());
    EXPECT_EQ(count(QStringLiteral("load uiProbeA")), 3);
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("uiProbeA")), own);
    EXPECT_EQ(ui::Windows::all(), (std::vector<ui::Form*>{own, popUp1, popUp2}));

    ui::Windows::unload(popUp1);
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("uiProbeA")), own);
}

// A window made ahead waits unloaded and unseen for the next openNew of its
// kind, which loads it then with its buffer ready; one waits per kind, the
// kind's own window and later pop-ups are made as always, and unloadAll
// discards one never used without an unload step.
TEST_F(UiWindows, AWindowMadeAheadIsTheNextPopUpOfItsKind)
{
    // Counts factory calls, which tells a prepared window apart from one freshly built.
    int made = 0;
    ui::Windows::define(QStringLiteral("uiProbeAhead"), [&made] {
        ++made;
        return std::make_unique<ProbeWindow>(QStringLiteral("uiProbeAhead"));
    });
    // Trace of made: two prepareNew calls for one kind build one window (1); an undefined kind
    // builds nothing; open builds the kind's own window (2); the first openNew takes the prepared
    // one (still 2); the next openNew builds a new one (3); the final prepareNew builds another to
    // wait (4).
    ui::Windows::prepareNew(QStringLiteral("uiProbeAhead"));
    ui::Windows::prepareNew(QStringLiteral("uiProbeAhead"));
    ui::Windows::prepareNew(QStringLiteral("uiProbeUndefined"));
    EXPECT_EQ(made, 1);
    // A prepared window has run no load step and is not listed in all(). It can be found only
    // among the application's top-level widgets, by its kind.
    EXPECT_TRUE(events().isEmpty());
    EXPECT_TRUE(ui::Windows::all().empty());
    QPointer<ui::Form> ahead;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<ui::Form*>(top); form && form->kind() == QLatin1String("uiProbeAhead")) ahead = form;
    ASSERT_TRUE(ahead);
    EXPECT_FALSE(ahead->isVisible());
    // The backing store already exists and matches the window's size before the window is ever
    // shown.
    ASSERT_NE(ahead->backingStore(), nullptr);
    EXPECT_EQ(ahead->backingStore()->size(), ahead->size());

    ui::Form* own = ui::Windows::open(QStringLiteral("uiProbeAhead"));
    EXPECT_NE(own, ahead.data());
    EXPECT_EQ(made, 2);
    ui::Form* popUp = ui::Windows::openNew(QStringLiteral("uiProbeAhead"));
    EXPECT_EQ(popUp, ahead.data());
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(popUp->isVisible());
    // Two loads so far: own, and the prepared window, which loaded only when openNew took it.
    EXPECT_EQ(count(QStringLiteral("load uiProbeAhead")), 2);
    EXPECT_EQ(ui::Windows::all(), (std::vector<ui::Form*>{own, popUp}));
    EXPECT_NE(ui::Windows::openNew(QStringLiteral("uiProbeAhead")), popUp);
    EXPECT_EQ(made, 3);

    ui::Windows::prepareNew(QStringLiteral("uiProbeAhead"));
    EXPECT_EQ(made, 4);
    // unloadAll logs three unloads: own, the used pop-up, and the one the last openNew built. The
    // fourth, still waiting unused, is discarded without an unload step, and after the deferred
    // deletes no top-level window of this kind remains.
    ui::Windows::unloadAll();
    discardUnloaded();
    EXPECT_EQ(count(QStringLiteral("unload uiProbeAhead")), 3);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<ui::Form*>(top)) EXPECT_NE(form->kind(), QStringLiteral("uiProbeAhead"));
}

TEST_F(UiWindows, LoadStepSeesItsOwnWindowAsLoaded)
{
    ui::Form* seenDuringLoad = nullptr;
    // The factory sets onLoad to ask get for the window's own kind while that same window's load
    // step is running.
    ui::Windows::define(QStringLiteral("uiProbeLooksAtItself"), [&seenDuringLoad] {
        auto form = std::make_unique<ProbeWindow>(QStringLiteral("uiProbeLooksAtItself"));
        form->onLoad = [&seenDuringLoad] { seenDuringLoad = ui::Windows::get(QStringLiteral("uiProbeLooksAtItself")); };
        return form;
    });
    ui::Form* form = ui::Windows::open(QStringLiteral("uiProbeLooksAtItself"));
    // During the load, get answered with the window being loaded rather than building another, and
    // the single load entry confirms it.
    EXPECT_EQ(seenDuringLoad, form);
    EXPECT_EQ(count(QStringLiteral("load uiProbeLooksAtItself")), 1);
}

TEST_F(UiWindows, SizesAreInTwipsAndResizeRunsAfterLoad)
{
    // The cast holds because the factory for uiProbeA makes a ProbeWindow.
    auto* form = static_cast<ProbeWindow*>(ui::Windows::open(QStringLiteral("uiProbeA")));
    const int before = form->resizes;
    form->setSizeTwips(9000, 6000);
    // Delivering the posted events lets Form_Resize run, so resizes grows.
    QCoreApplication::sendPostedEvents();
    EXPECT_GT(form->resizes, before);
    // The size given is the outer one; the inner one is smaller by the frame.
    EXPECT_DOUBLE_EQ(form->widthTwips(), 9000);
    EXPECT_DOUBLE_EQ(form->heightTwips(), 6000);
    EXPECT_LE(form->scaleWidthTwips(), 9000);
    EXPECT_LE(form->scaleHeightTwips(), 6000);
    // The rectangle is consistent with 15 twips per pixel for text1 placed at 120, 120 and sized
    // 2000 by 300 twips: 120/15 = 8, 2000/15 = 133 truncated, and 300/15 = 20.
    EXPECT_EQ(form->control<ui::TextBox>(QStringLiteral("text1"))->geometry(), QRect(8, 8, 133, 20));
}

TEST_F(UiWindows, UnloadSilencesTheWindowsTimers)
{
    ui::Form* form = ui::Windows::open(QStringLiteral("uiProbeA"));
    // The timer is made a child of the form, which is how unloading the form reaches it.
    auto* timer = new ui::Timer(form);
    timer->setInterval(1000);
    timer->setEnabled(true);
    ui::Windows::unload(form);
    EXPECT_FALSE(timer->isEnabled());
}

// Windows a timer's tick brings up, new or already shown, come without the
// keyboard: the window in use keeps it, with its control. A window opened
// outside a tick (by the operator) takes it.
TEST_F(UiWindows, ATicksWindowLeavesTheKeyboardInTheWindowInUse)
{
    ui::Form* inUse = ui::Windows::open(QStringLiteral("uiProbeA"));
    clerk::activate(inUse);
    QWidget* box = inUse->control<QWidget>(QStringLiteral("text1"));
    box->setFocus();
    // Every tick opens uiProbeB. The first tick brings a new window, and later ticks show the
    // already loaded one again.
    auto* timer = new ui::Timer(inUse);
    timer->onTimer = [] { ui::Windows::open(QStringLiteral("uiProbeB")); };
    timer->setInterval(10);
    timer->setEnabled(true);
    TickCount ticked(timer);
    for (const char* brought : {"a new window", "the window shown again"}) {
        SCOPED_TRACE(brought);
        ASSERT_TRUE(ticked.waitFor(2));
        ui::Form* tickWindow = ui::Windows::loaded(QStringLiteral("uiProbeB"));
        ASSERT_NE(tickWindow, nullptr);
        EXPECT_TRUE(tickWindow->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), inUse);
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
    timer->setEnabled(false);
    // Opened outside any tick, the window is expected to become active within the allowed wait.
    ui::Form* asked = ui::Windows::open(QStringLiteral("uiProbeC"));
    EXPECT_TRUE(QTest::qWaitForWindowActive(asked, patience::kMs));
}

// Esc closes a window that asks for it, once the focused box's KeyPress
// handler has seen the key and left it; a handler that swallows it, or a
// window that holds typing, keeps the window.
TEST_F(UiWindows, EscClosesAWindowThatAsksForItAfterTheBoxHasSeenTheKey)
{
    struct Case {
        const char* what;
        bool asks;
        bool holdsTyping;
        bool swallows;
        bool closes;
    };
    // Only the "asking" case closes: the window asks, the box's handler leaves the key alone, and
    // the callback does not hold typing.
    for (const Case& c : {Case{"not asking", false, false, false, false}, Case{"asking", true, false, false, true},
                          Case{"handler swallows Esc", true, false, true, false},
                          Case{"holding typing", true, true, false, false}}) {
        QPointer<ui::Form> form = ui::Windows::open(QStringLiteral("uiProbeA"));
        // The callback reports whether the window holds typing. When it returns true, Esc leaves
        // the window open.
        if (c.asks) form->closeOnEscape([&c] { return c.holdsTyping; });
        auto* box = form->control<ui::TextBox>(QStringLiteral("text1"));
        QList<int> seen;
        // keyAscii is passed by reference. Setting it to 0 swallows the key, so the window does
        // not close.
        box->onKeyPress = [&seen, &c](int& keyAscii) {
            seen << keyAscii;
            if (c.swallows) keyAscii = 0;
        };
        box->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(box, Qt::Key_Escape);
        // In every case the box's handler sees Esc exactly once, as 27, before the window acts on
        // it.
        EXPECT_EQ(seen, QList<int>{27}) << c.what;
        EXPECT_EQ(ui::Windows::loaded(QStringLiteral("uiProbeA")) == nullptr, c.closes) << c.what;
        EXPECT_EQ(count(QStringLiteral("unload uiProbeA")), c.closes ? 1 : 0) << c.what;
        // Reset between cases, because each case reopens the same kind and checks its own unload
        // count.
        ui::Windows::unloadAll();
        discardUnloaded();
        events().clear();
    }
}

} // namespace

// Qt's own texts, such as the file dialog's, are Chinese once the translations load.
TEST(UiTranslations, QtsOwnTextsAreChinese)
{
    // The translations must load before these translate calls return the Chinese texts for the
    // QFileDialog and QPlatformTheme contexts.
    ASSERT_TRUE(ui::loadQtTranslations(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("查找范围："));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
}
