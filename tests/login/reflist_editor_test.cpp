// The eight reference-list editors, driven through the window as an operator does.
#include "tests/support/scratch.h"

#include "tests/login/unreachable.h"

#include "common/rowmessages.h"
#include "common/savefailure.h"
#include "platform/ui/windows.h"
#include "tests/support/busyfile.h"
#include "tests/support/clerkhand.h"
#include "tests/support/gridtyping.h"

#include <optional>

namespace {

// One row per editor: the window kind given to ui::Windows::open, the captions the window and its
// label must show, the table the values are stored in, the grid's column-1 caption, and the exact
// texts expected after an empty add and a successful add.
struct Member {
    const char* kind;
    const char* caption;
    const char* label;
    const char* table;
    const char* gridCaption;
    const char* emptyMessage;
    const char* successMessage;
};

// Each entry becomes one instance of EveryRefList, and its kind also names that instance, so kinds
// must stay distinct. The table name does not always follow the kind: SetServiceType stores in
// servertype.
const Member kMembers[] = {
    {"setclient_type", "客户分组设置", "客户分组", "client_type", "客户类型", "客户分组不能为空", "客户分组添加成功"},
    {"setclientsource", "客户来源设置", "客户来源", "clientsource", "客户来源", "客户来源不能为空", "客户来源添加成功"},
    {"setindustry", "客户行业设置", "客户行业", "industry", "客户行业", "客户行业不能为空", "客户行业添加成功"},
    {"setinvoice", "发票类型设置", "发票类型", "invoice", "发票类型", "发票类型不能为空", "发票类型添加成功"},
    {"setprogramstate", "业务流程设置", "业务流程", "programstate", "业务流程", "业务流程不能为空", "业务流程添加成功"},
    {"setregarding", "活动类型设置", "活动类型", "regarding", "活动类型", "活动类型不能为空", "活动类型添加成功"},
    {"SetServiceType", "服务类型设置", "服务类型", "servertype", "服务类型", "服务类型不能为空", "服务类型添加成功"},
    {"SetMoneyType", "币种设置", "币  种", "moneytype", "币种", "币种不能为空", "币种添加成功"},
};

// The literals in kMembers are UTF-8 bytes; QString::fromUtf8 turns them into the Chinese text the
// window shows.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Every editor uses the same control names, DataGrid1 for the list and servicetype for the entry
// box, so one lookup serves all eight kinds.
ui::DataGrid* grid(ui::Form* form) { return form->control<ui::DataGrid>(QStringLiteral("DataGrid1")); }
ui::TextBox* box(ui::Form* form) { return form->control<ui::TextBox>(QStringLiteral("servicetype")); }
// Calls the button's click directly, with no mouse and no need for the window to be shown.
void click(ui::Form* form, const char* button) { form->control<ui::PictureButton>(u(button))->click(); }

// The editors start on empty lists: the first start's entries are removed.
class EmptyLists : public ScratchProgram {
protected:
    void SetUp() override
    {
        ScratchProgram::SetUp();
        // Empties all eight tables, not only the one under test, so each test starts from empty
        // lists whatever the scratch program held.
        for (const Member& m : kMembers) exec(QStringLiteral("delete from ") + u(m.table));
    }
};

class EveryRefList : public EmptyLists, public ::testing::WithParamInterface<Member> {};

TEST_P(EveryRefList, addsEditsInPlaceAndDeletesAValue)
{
    const Member& m = GetParam();
    // Each table has a column named like the table. With one row stored, this reads that row's
    // value.
    const QString firstValue = QStringLiteral("select ") + u(m.table) + QStringLiteral(" from ") + u(m.table);
    const QString rows = QStringLiteral("select count(*) from ") + u(m.table);
    ui::Form* form = ui::Windows::open(u(m.kind));
    EXPECT_EQ(form->caption(), u(m.caption));
    EXPECT_EQ(form->control<ui::Label>(QStringLiteral("Label1"))->caption(), u(m.label));
    // Column 0 is hidden at width 0. The value is in column 1, which is why every cell access
    // below uses column 1.
    EXPECT_EQ(grid(form)->columnWidth(0), 0);
    EXPECT_EQ(grid(form)->columnCaption(1), u(m.gridCaption));

    // command3 adds. With the box empty it shows emptyMessage and stores nothing.
    click(form, "command3");
    EXPECT_EQ(messages.lastText(), u(m.emptyMessage));
    EXPECT_EQ(count(rows), 0);

    // Stored exactly as typed, blanks included; the box empties and the grid lists it.
    box(form)->setText(QStringLiteral("  华东 区 "));
    click(form, "command3");
    EXPECT_EQ(messages.lastText(), u(m.successMessage));
    EXPECT_EQ(scalar(firstValue), QStringLiteral("  华东 区 "));
    EXPECT_TRUE(box(form)->text().isEmpty());
    ASSERT_EQ(grid(form)->rowCount(), 1);
    EXPECT_EQ(grid(form)->cellText(0, 1), QStringLiteral("  华东 区 "));

    // editCell returns true once the typed value is stored. The next line checks that the row was
    // updated in place, with no second row added.
    ASSERT_TRUE(grid(form)->editCell(0, 1, QStringLiteral("华南")));
    EXPECT_EQ(scalar(firstValue), QStringLiteral("华南"));

    // The list filled again stands on no row: the delete asks for one first.
    messages.clear();
    // The window is shown and messages cleared before clerk::press, so expectOnly sees only what
    // this press raised.
    form->show();
    clerk::press(form->control<ui::PictureButton>(QStringLiteral("command1")));
    expectOnly(QString::fromUtf8(rowmessages::kChooseRowText));
    EXPECT_EQ(count(rows), 1);

    clerk::pressRow(grid(form), 0);
    messages.clear();
    // answerNext answers the next question. No leaves the row, so the count stays 1.
    messages.answerNext(ui::Answer::No);
    click(form, "command1");
    // Exactly one message, the Yes/No question, and no further notice after No.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("真要删除当前记录吗？"));
    EXPECT_EQ(messages.shown()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(count(rows), 1);

    messages.answerNext(ui::Answer::Yes);
    click(form, "command1");
    // messages was not cleared after the No, so 2 means the question from before plus this second
    // question. A Yes adds no success notice.
    EXPECT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(count(rows), 0);
    EXPECT_EQ(grid(form)->rowCount(), 0);
}

// Each instance is named by its kind, for example
// RefLists/EveryRefList.addsEditsInPlaceAndDeletesAValue/setclient_type.
INSTANTIATE_TEST_SUITE_P(RefLists, EveryRefList, ::testing::ValuesIn(kMembers),
                         [](const ::testing::TestParamInfo<Member>& info) { return std::string(info.param.kind); });

using RefListEditorTest = EmptyLists;

TEST_F(RefListEditorTest, duplicatesAndQuotesAreStoredAsTyped)
{
    ui::Form* form = ui::Windows::open(QStringLiteral("setclient_type"));
    // The same text is added twice. Both adds report success, so duplicates are not refused.
    for (int i = 0; i < 2; ++i) {
        box(form)->setText(QStringLiteral("O'Neil & Co"));
        click(form, "command3");
        EXPECT_EQ(messages.lastText(), QStringLiteral("客户分组添加成功"));
    }
    // The quote is doubled to match O'Neil in SQL. Two matching rows with a null py_code show the
    // text was stored unaltered and nothing else was filled.
    EXPECT_EQ(count(QStringLiteral("select count(*) from client_type where client_type='O''Neil & Co' "
                                   "and py_code is null")), 2);
    EXPECT_EQ(grid(form)->rowCount(), 2);
}

TEST_F(RefListEditorTest, aFailedAddSaysSoAndKeepsTheText)
{
    ui::Form* form = ui::Windows::open(QStringLiteral("setregarding"));
    // The database is made unreachable after the window has opened and filled its grid, so only
    // the add meets the failure.
    makeDatabaseUnreachable(dir);
    box(form)->setText(QStringLiteral("上门拜访"));
    click(form, "command3");
    ASSERT_EQ(messages.shown().size(), 1u);
    // Only the start is checked, because the reason appended after the colon comes from the
    // failure itself.
    EXPECT_TRUE(messages.shown()[0].text.startsWith(QStringLiteral("活动类型添加失败，数据未保存：")));
    EXPECT_EQ(messages.shown()[0].icon, ui::Icon::Error);
    EXPECT_EQ(box(form)->text(), QStringLiteral("上门拜访"));
}

TEST_F(RefListEditorTest, anInPlaceEditThatIsNotStoredSaysWhy)
{
    // One row is seeded before any window opens, so row 0 of each freshly opened grid is 华东.
    exec(QStringLiteral("insert into client_type (client_type) values ('华东')"));
    // held: a colleague's write is under way.
    const struct { const char* name; QString typed; bool held; QString message; } cases[] = {
        {"too long", QString(300, QLatin1Char('x')), false, QStringLiteral("客户类型太长，最多50个字")},
        {"busy", QStringLiteral("华南"), true, QStringLiteral("客户类型未能保存：") + QString::fromUtf8(savefailure::kBusyText)},
    };
    // Each case opens its own window and unloads all windows at the end, so the next case starts
    // from a grid filled again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Form* form = ui::Windows::open(QStringLiteral("setclient_type"));
        {
            // The optional holds a colleague's write only for the held case. Its inner scope ends
            // that write before the message and the stored value are checked.
            std::optional<OtherWorkstationWriting> colleague;
            if (c.held) colleague.emplace();
            // Both cases are refused: 300 characters exceeds the 50-character limit, and the busy
            // case meets the held write.
            EXPECT_FALSE(grid(form)->editCell(0, 1, c.typed));
        }
        expectOnly(c.message);
        // Neither the stored value nor the grid cell changes after a refusal.
        EXPECT_EQ(scalar(QStringLiteral("select client_type from client_type")), QStringLiteral("华东"));
        EXPECT_EQ(grid(form)->cellText(0, 1), QStringLiteral("华东"));
        ui::Windows::unloadAll();
    }
}

// A value deleted at another desk: the edit says so once, the grid shows the
// list as stored and leaves nothing to retype. A refused edit is told once,
// also when the window is closed with the editor open again on it.
TEST_F(RefListEditorTest, anEditOfAValueDeletedElsewhereSaysSoOnceAndShowsTheStoredList)
{
    exec(QStringLiteral("insert into client_type (client_type) values ('华东'), ('华南')"));
    ui::Form* form = ui::Windows::open(QStringLiteral("setclient_type"));
    // The deletion happens after the grid was filled, so row 0 still shows 华东 when the edit is
    // typed.
    exec(QStringLiteral("delete from client_type where client_type='华东'"));
    typeIntoCell(grid(form), 0, 1, QStringLiteral("North"));
    expectOnly(QStringLiteral("客户类型未能保存：这一行已在别处被删除，现在显示的是保存着的列表"));
    ASSERT_EQ(grid(form)->rowCount(), 1);
    EXPECT_EQ(grid(form)->cellText(0, 1), QStringLiteral("华南"));
    // No cell editor is left open, so the refused text need not be retyped or dismissed.
    EXPECT_EQ(cellEditor(grid(form)), nullptr);
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(client_type) from client_type")), QStringLiteral("华南"));

    // The remaining value takes an edit as before.
    typeIntoCell(grid(form), 0, 1, QStringLiteral("North"));
    // The successful edit shows no message at all.
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(client_type) from client_type")), QStringLiteral("North"));

    // 51 characters is one past the limit, so the edit is refused and the editor stays open.
    typeIntoCell(grid(form), 0, 1, QString(51, QLatin1Char('x')));
    expectOnly(QStringLiteral("客户类型太长，最多50个字"));
    ASSERT_NE(cellEditor(grid(form)), nullptr);
    auto* close = form->control<ui::PictureButton>(QStringLiteral("Command4"));
    // The close button is clicked with the real mouse while the editor is open. The three rounds
    // of event processing let the close, and any message it might raise, go through.
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("setclient_type")), nullptr);
    // Closing does not repeat the refusal, and the stored value is still the last accepted one.
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select group_concat(client_type) from client_type")), QStringLiteral("North"));
}

TEST_F(RefListEditorTest, deletingWhatIsNotThereIsReported)
{
    ui::Form* form = ui::Windows::open(QStringLiteral("setinvoice"));
    click(form, "command1");
    // With an empty table there is no current row, so delete asks for one and asks nothing else.
    expectOnly(QString::fromUtf8(rowmessages::kChooseRowText));   // an empty list has no row to choose

    // Closing unloads; reopening lists what another computer added meanwhile.
    click(form, "Command4");
    EXPECT_EQ(ui::Windows::loaded(QStringLiteral("setinvoice")), nullptr);
    // The row is inserted while the window is unloaded, so it can only appear through the reopened
    // window filling its grid anew.
    exec(QStringLiteral("insert into invoice (invoice) values ('增值税发票')"));
    form = ui::Windows::open(QStringLiteral("setinvoice"));
    ASSERT_EQ(grid(form)->rowCount(), 1);

    // A row deleted elsewhere after the grid was filled stays listed.
    grid(form)->setCurrentRow(0);
    // The row vanishes after the grid was filled. A confirmed delete then reports the missing
    // record and the grid keeps listing it.
    exec(QStringLiteral("delete from invoice"));
    messages.clear();
    messages.answerNext(ui::Answer::Yes);
    click(form, "command1");
    EXPECT_EQ(messages.lastText(), QStringLiteral("记录不存在，可能已经被删除"));
    EXPECT_EQ(grid(form)->rowCount(), 1);
}

} // namespace
