// The data grid over a recordset: columns from the column table, the hidden
// key, the extra empty column, current row and key, operator actions, and
// in-place edits written back to the database.
#include "platform/ui/datagrid.h"
#include "tests/support/clerkhand.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary database holding the goods table and three rows with
// AUTOINCREMENT keys 1, 2 and 3 in insertion order. So "order by id" puts 茶杯 on row 0, 水壶 on row 1
// and 茶叶 on row 2.
class UiDataGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a usable temporary directory the database file has nowhere to go, so the test
        // stops here rather than failing later on the open.
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("grid.hvd"));
        db::createDatabase(file, {QStringLiteral("CREATE TABLE goods (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                                 "Product TEXT(50), qty LONG, price CURRENCY, note TEXT(50))"),
                                  QStringLiteral("INSERT INTO goods (Product, qty, price) VALUES ('茶杯', 3, 2.5)"),
                                  QStringLiteral("INSERT INTO goods (Product, qty, price) VALUES ('水壶', 10, 18)"),
                                  QStringLiteral("INSERT INTO goods (Product, qty, price) VALUES ('茶叶', 7, 0.75)")});
        connectString = QStringLiteral("provider=Microsoft.Jet.OLEDB.4.0;Data source =") + file
            + QStringLiteral(";Jet OLEDB:Database");
    }

    // Opens a connection of its own on every call and returns a keyset, optimistic, client-side
    // recordset, the kind the grid is bound to and writes through.
    std::shared_ptr<db::Recordset> query(const QString& sql)
    {
        db::Connection connection;
        connection.open(connectString);
        auto rows = std::make_shared<db::Recordset>();
        rows->open(sql, connection, db::CursorType::Keyset, db::LockType::Optimistic, db::CursorLocation::Client);
        return rows;
    }

    // Reads back what the database holds through a recordset of its own, apart from the one the
    // grid is bound to; an empty result gives an empty string.
    QString stored(const QString& sql)
    {
        auto rows = query(sql);
        return rows->eof() ? QString() : rows->field(0).toText();
    }

    // Caption, width in twips and field name for each configured column; the width 0 is what hides
    // the key column.
    static std::vector<ui::GridColumn> goodsColumns()
    {
        return {{QStringLiteral("id"), 0, QStringLiteral("id")},
                {QStringLiteral("产品"), 1500, QStringLiteral("product")},   // case differs from the table
                {QStringLiteral("数量"), 800, QStringLiteral("qty")}};
    }

    // Declared before the window and the grid, so the directory and its database file outlive both
    // of them.
    QTemporaryDir dir;
    QString connectString;
    // The grid is declared after its parent window, so it is destroyed first and the window never
    // deletes it a second time.
    QWidget window;
    ui::DataGrid grid{&window};
};

TEST_F(UiDataGrid, ShowsConfiguredColumnsTheHiddenKeyAndTheEmptyColumn)
{
    // Three configured columns plus the extra empty column appended after them make four.
    grid.bind(query(QStringLiteral("select id, product, qty from goods order by id")), goodsColumns());
    ASSERT_EQ(grid.rowCount(), 3);
    ASSERT_EQ(grid.columnCount(), 4);
    EXPECT_EQ(grid.columnCaption(1), QStringLiteral("产品"));
    // The configured width 0 reads back as 0 and hides the column, while the key is still read
    // through it.
    EXPECT_DOUBLE_EQ(grid.columnWidth(0), 0);
    EXPECT_TRUE(grid.isColumnHidden(0));
    EXPECT_DOUBLE_EQ(grid.columnWidth(1), 1500);
    EXPECT_EQ(grid.columnCaption(3), QString());
    // The field "product" is matched to the table's "Product" despite the case; row 1 under "order
    // by id" is the row with key 2.
    EXPECT_EQ(grid.cellText(1, 1), QStringLiteral("水壶"));
    EXPECT_EQ(grid.cell(1, 2), db::Variant(10));
    // The extra empty column holds no value on any row.
    EXPECT_TRUE(grid.cell(1, 3).isEmpty());

    // A freshly bound grid stands on no row.
    EXPECT_EQ(grid.currentRow(), -1);
    // With no current row there is no key either.
    EXPECT_TRUE(grid.currentKey().isEmpty());
    // Row 2 carries key 3, and moving the current row also moves the recordset, so the data
    // source's field reads that row's product.
    grid.setCurrentRow(2);
    EXPECT_EQ(grid.currentKey().toText(), QStringLiteral("3"));
    EXPECT_EQ(grid.dataSource()->field(QStringLiteral("product")).toText(), QStringLiteral("茶叶"));
}

TEST_F(UiDataGrid, EmptyColumnPlacementAndTheQuerysOtherColumns)
{
    struct Case {
        int emptyColumnAt;
        QStringList captions;
    };
    // emptyColumnAt -1 puts the extra column right after the configured ones, -2 leaves it out,
    // and 4 places it at index 4. Query columns that no configured column names follow, captioned
    // by their field names.
    const Case cases[] = {
        {-1, {"id", "产品", "数量", "", "price", "note"}},
        {-2, {"id", "产品", "数量", "price", "note"}},
        {4, {"id", "产品", "数量", "price", "", "note"}},
    };
    for (const Case& c : cases) {
        grid.bind(query(QStringLiteral("select id, product, qty, price, note from goods")), goodsColumns(),
                  c.emptyColumnAt);
        QStringList captions;
        for (int column = 0; column < grid.columnCount(); ++column) captions << grid.columnCaption(column);
        EXPECT_EQ(captions, c.captions) << c.emptyColumnAt;
    }
    // After the last case (empty column at 4), column 3 is price, shown for the first row as 2.5.
    EXPECT_EQ(grid.cellText(0, 3), QStringLiteral("2.5"));
}

TEST_F(UiDataGrid, FieldMissingFromTheQueryShowsEmptyCells)
{
    auto columns = goodsColumns();
    // A configured field that the query does not select still gets its column, so the count is
    // three configured, plus this one, plus the empty column.
    columns.push_back({QStringLiteral("备注"), 900, QStringLiteral("no_such_field")});
    grid.bind(query(QStringLiteral("select id, product, qty from goods")), columns);
    EXPECT_EQ(grid.columnCount(), 5);
    EXPECT_EQ(grid.columnCaption(3), QStringLiteral("备注"));
    EXPECT_EQ(grid.cellText(0, 3), QString());
}

TEST_F(UiDataGrid, EmptyResultKeepsTheColumnLayout)
{
    // No row has a negative id, so the result is empty, yet all configured columns and the empty
    // one are still laid out.
    grid.bind(query(QStringLiteral("select id, product, qty from goods where id < 0")), goodsColumns());
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.columnCount(), 4);
    EXPECT_EQ(grid.columnCaption(2), QStringLiteral("数量"));
    EXPECT_EQ(grid.currentRow(), -1);
    EXPECT_TRUE(grid.currentKey().isEmpty());
}

TEST_F(UiDataGrid, RebindingReplacesTheRowsAndUnbindLeavesNone)
{
    grid.bind(query(QStringLiteral("select id, product, qty from goods")), goodsColumns());
    // The second bind replaces the first one's rows; only keys 2 and 3 have a qty above 5.
    grid.bind(query(QStringLiteral("select id, product, qty from goods where qty > 5")), goodsColumns());
    EXPECT_EQ(grid.rowCount(), 2);
    // After unbinding no recordset is held, so there is no row and no key.
    grid.unbind();
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.dataSource(), nullptr);
    EXPECT_TRUE(grid.currentKey().isEmpty());
}

TEST_F(UiDataGrid, CaptionsFromTheQueryWhenAsked)
{
    // Captions come from the query's aliases, and widths from the list by position: 0 hides the id
    // column and 2000 sizes the second. The count of 3 shows that this path adds no extra empty
    // column.
    grid.bindWithQueryCaptions(query(QStringLiteral("select id, product as 名称, qty as 数量 from goods")),
                               {0, 2000});
    EXPECT_EQ(grid.columnCount(), 3);
    EXPECT_EQ(grid.columnCaption(1), QStringLiteral("名称"));
    EXPECT_DOUBLE_EQ(grid.columnWidth(1), 2000);
    EXPECT_TRUE(grid.isColumnHidden(0));
}

TEST_F(UiDataGrid, InPlaceEditIsWrittenBackAndARefusedOneKeepsTheOldValue)
{
    grid.bind(query(QStringLiteral("select id, product, qty from goods order by id")), goodsColumns());
    // Until updates are allowed, every edit is refused.
    EXPECT_FALSE(grid.editCell(0, 1, QStringLiteral("瓷杯")));   // editing not allowed
    grid.setAllowUpdate(true);

    // A granted edit shows in the grid and is stored; a separate recordset reads it back from the
    // database.
    EXPECT_TRUE(grid.editCell(0, 1, QStringLiteral("瓷杯")));
    EXPECT_EQ(grid.cellText(0, 1), QStringLiteral("瓷杯"));
    EXPECT_EQ(stored(QStringLiteral("select product from goods where id = 1")), QStringLiteral("瓷杯"));

    // qty is a number field, so text that is no number is refused, and both the grid and the
    // database keep 10.
    EXPECT_FALSE(grid.editCell(1, 2, QStringLiteral("很多")));   // not a number
    EXPECT_EQ(grid.cellText(1, 2), QStringLiteral("10"));
    EXPECT_EQ(stored(QStringLiteral("select qty from goods where id = 2")), QStringLiteral("10"));

    // The hidden key and the extra empty column refuse edits, and the model's flags agree: only
    // the data columns are editable.
    EXPECT_FALSE(grid.editCell(1, 0, QStringLiteral("99")));   // the key
    EXPECT_FALSE(grid.editCell(1, 3, QStringLiteral("x")));    // the empty column
    EXPECT_TRUE(grid.model()->flags(grid.model()->index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(1, 0)) & Qt::ItemIsEditable);
}

TEST_F(UiDataGrid, OperatorActionsReachTheHandlers)
{
    grid.bind(query(QStringLiteral("select id, product, qty from goods order by id")), goodsColumns());
    grid.resize(400, 300);
    std::vector<db::Variant> keysAtRightClick;
    int doubleClicks = 0;
    std::vector<int> headers;
    // Records the current key at each right-button press, to show which row was current when the
    // handler ran.
    grid.onMouseDown = [&](int button, int, double, double) {
        if (button == ui::RightButton) keysAtRightClick.push_back(grid.currentKey());
    };
    grid.onDblClick = [&] { ++doubleClicks; };
    grid.onHeadClick = [&](int column) { headers.push_back(column); };

    // The programmatic right click makes row 1 (key 2) current before the handler runs, as the
    // real press that follows does for row 2 (key 3).
    grid.rightClickRow(1);
    // A real right click on the third row: the row becomes current before the handler runs.
    const QPoint third = grid.visualRect(grid.model()->index(2, 1)).center();
    // The press goes to the viewport, where the view receives its mouse input, at the centre of
    // the third row's product cell.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(third), grid.viewport()->mapToGlobal(QPointF(third)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &press);
    EXPECT_EQ(keysAtRightClick, (std::vector<db::Variant>{db::Variant(2), db::Variant(3)}));

    // A double click is counted once and leaves its row current.
    grid.doubleClickRow(0);
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(grid.currentRow(), 0);

    grid.clickHeader(2);
    // A click that arrives as the header's own signal reaches the handler just as the programmatic
    // one does.
    emit grid.horizontalHeader()->sectionClicked(1);
    // Column 9 is past the four columns, so no handler call is recorded for it.
    grid.clickHeader(9);
    EXPECT_EQ(headers, (std::vector<int>{2, 1}));
}

// The row the commands act on is the row the operator sees selected,
// whatever moved the current row.
TEST_F(UiDataGrid, TheCurrentRowIsAlwaysTheOneRowShownSelected)
{
    grid.resize(400, 300);
    const auto selectedRows = [&] { return clerk::highlighted(&grid); };
    // Sends a left press and release at a row on the viewport with the given modifiers, as a real
    // click would.
    const auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
        const QPointF at = clerk::rowAt(&grid, row);
        const QPointF global = grid.viewport()->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, modifiers);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, modifiers);
        QApplication::sendEvent(grid.viewport(), &press);
        QApplication::sendEvent(grid.viewport(), &release);
    };
    int clicks = 0;
    grid.onClick = [&] { ++clicks; };

    grid.bind(query(QStringLiteral("select id, product, qty from goods order by id")), goodsColumns());

    // A current row set by code is shown selected, as the sole highlighted row.
    grid.setCurrentRow(2);
    EXPECT_EQ(selectedRows(), std::vector<int>{2}) << "set by code";

    // Moving only the selection model's current index, with no selection update, still moves the
    // highlight after it.
    grid.selectionModel()->setCurrentIndex(grid.model()->index(1, 1), QItemSelectionModel::NoUpdate);
    EXPECT_EQ(selectedRows(), std::vector<int>{1}) << "cursor moved alone";

    // The control click on the current row does not take it off; it stays current and highlighted.
    click(1, Qt::ControlModifier);
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(selectedRows(), std::vector<int>{1}) << "control-click on the current row";

    click(0, Qt::NoModifier);
    EXPECT_EQ(grid.currentKey(), db::Variant(1));
    EXPECT_EQ(selectedRows(), std::vector<int>{0}) << "clicked";

    // The rebind leaves only keys 2 and 3, on rows 0 and 1.
    grid.bind(query(QStringLiteral("select id, product, qty from goods where qty > 5 order by id")), goodsColumns());

    // A click on the row that is current already is a click all the same.
    clicks = 0;
    click(0, Qt::NoModifier);
    // The programmatic click counts like the real one, so the two clicks on the current row make
    // two.
    grid.clickRow(0);
    EXPECT_EQ(clicks, 2);

    // Key 3 is on row 1 of the filtered rows, so it is found and highlighted.
    EXPECT_TRUE(grid.setCurrentKey(db::Variant(3)));
    EXPECT_EQ(selectedRows(), std::vector<int>{1});
    // Key 1 is not among the filtered rows, so the call fails and the current row stays at 1.
    EXPECT_FALSE(grid.setCurrentKey(db::Variant(1)));
    EXPECT_EQ(grid.currentRow(), 1);

    // A change of the current row that the file refuses when the row is
    // left: the highlight stays on the row the recordset stands on, and the
    // refusal is told.
    db::Connection connection;
    connection.open(connectString);
    // The unique index turns a second row with the same product into a refused write.
    connection.execute(QStringLiteral("CREATE UNIQUE INDEX goods_product ON goods (product)"));
    auto rows = query(QStringLiteral("select id, product, qty from goods order by id"));
    grid.bind(rows, goodsColumns());
    std::vector<db::Error::Kind> told;
    grid.onEditRefused = [&](const ui::RefusedEdit& refused) { told.push_back(refused.failure->kind()); };
    click(0, Qt::NoModifier);
    // Row 0 is given key 3's product directly on the bound recordset. Leaving the row then tries
    // to store it, and the index refuses.
    rows->setField(QStringLiteral("product"), db::Variant(QStringLiteral("茶叶")));
    // The click on row 1 does not move the grid off row 0, so key 1 stays current and highlighted.
    click(1, Qt::NoModifier);
    EXPECT_EQ(selectedRows(), std::vector<int>{0}) << "a change refused";
    EXPECT_EQ(grid.currentKey(), db::Variant(1));
    // The refusal reaches the handler only once events are processed, so it is counted after this
    // call; the database still holds the old product.
    QCoreApplication::processEvents();
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(stored(QStringLiteral("select product from goods where id = 1")), QStringLiteral("茶杯"));
}

TEST_F(UiDataGrid, LargeResultsAreReadOnDemand)
{
    db::Connection connection;
    connection.open(connectString);
    connection.execute(QStringLiteral("CREATE TABLE many (id INTEGER PRIMARY KEY, name TEXT(50))"));
    // All 100000 inserts go in one transaction.
    connection.beginTrans();
    for (int i = 1; i <= 100000; ++i)
        connection.execute(QStringLiteral("INSERT INTO many (id, name) VALUES (%1, 'n%1')").arg(i));
    connection.commitTrans();

    // How fast such a list opens is measured by the benchmarks (BM_CustomerListOpen).
    auto rows = query(QStringLiteral("select id, name from many order by id"));
    grid.bind(rows, {{QStringLiteral("id"), 0, QStringLiteral("id")}, {QStringLiteral("名称"), 1500, QStringLiteral("name")}});
    // Row 99999 is the last one. Keys start at 1, so it carries key 100000, and row 50000 holds
    // n50001.
    grid.setCurrentRow(99999);
    EXPECT_EQ(grid.rowCount(), 100000);
    EXPECT_EQ(grid.currentKey(), db::Variant(100000));
    EXPECT_EQ(grid.cellText(50000, 1), QStringLiteral("n50001"));
}

TEST_F(UiDataGrid, FittedColumnsShareTheWidthWithoutAScrollBar)
{
    // 1500 + 800 twips of columns in a grid of 1800.
    ui::placeTwips(&grid, 0, 0, 1800, 1500);
    // With fitting on, columns wider in total than the grid are scaled down to fit instead of
    // being scrolled.
    grid.setColumnsFitWidth(true);
    grid.bind(query(QStringLiteral("select id, product, qty from goods order by id")), goodsColumns());
    window.show();
    QApplication::processEvents();
    // 1500 + 800 = 2300 twips do not fit in 1800, so the columns shrink until there is no scroll
    // range, and the empty column is hidden.
    EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(grid.horizontalHeader()->length(), grid.viewport()->width());
    // Each column keeps its share of the total; the configured widths stay as given.
    EXPECT_NEAR(grid.horizontalHeader()->sectionSize(1) * 800.0, grid.horizontalHeader()->sectionSize(2) * 1500.0, 1500);
    // Only the shown sizes change; the configured width reads back unchanged.
    EXPECT_DOUBLE_EQ(grid.columnWidth(1), 1500);
    EXPECT_TRUE(grid.isColumnHidden(3));

    // Columns that fit keep their widths, the empty column takes the rest.
    ui::placeTwips(&grid, 0, 0, 6000, 1500);
    QApplication::processEvents();
    // At 6000 twips the 2300 fit, so column 1 shows its configured 1500 twips and the empty column
    // shows, still with no scroll range.
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(1), ui::twipsToPixels(1500));
    EXPECT_FALSE(grid.isColumnHidden(3));
    EXPECT_EQ(grid.horizontalScrollBar()->maximum(), 0);
}

TEST_F(UiDataGrid, ACellTooNarrowForItsTextShowsItWholeAsItsToolTip)
{
    grid.setToolTipText(QStringLiteral("双击直接修改"));
    // Column 1 at 300 twips is too narrow for its text; column 2 at 1500 twips is wide enough for
    // 3.
    grid.bind(query(QStringLiteral("select id, product, qty from goods order by id")),
              {{QStringLiteral("id"), 0, QStringLiteral("id")},
               {QStringLiteral("产品"), 300, QStringLiteral("product")},
               {QStringLiteral("数量"), 1500, QStringLiteral("qty")}});
    window.show();
    QApplication::processEvents();
    // Sends a tool-tip event at the centre of row 0's cell in the given column and returns the
    // tool tip shown, or an empty string if none is visible.
    auto hover = [this](int column) {
        const QRect cell = grid.visualRect(grid.model()->index(0, column));
        QHelpEvent help(QEvent::ToolTip, cell.center(), grid.viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(grid.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The narrow cell shows its whole text as the tool tip.
    EXPECT_EQ(hover(1), QStringLiteral("茶杯"));
    QToolTip::hideText();
    // The wide cell fits its text, so its tool tip is not that text.
    EXPECT_NE(hover(2), QStringLiteral("3"));
}

// Every road of the operator's hand that leaves a row current, and so
// highlighted, chooses it, told once per press, move, release or key; the
// focus, keys that step on no row and the code choose nothing and a grid
// standing on no row shows none highlighted.
TEST_F(UiDataGrid, EveryRoadOfTheHandChoosesTheRowItLeavesHighlightedOnce)
{
    grid.bind(query(QStringLiteral("select id, product, qty from goods order by id")), goodsColumns());
    // A button before the grid in the tab order, used to bring the focus into the grid by Tab.
    QPushButton before(&window);
    window.show();
    QApplication::processEvents();
    std::vector<int> chosen;   // the current row each time one was told chosen
    grid.onRowChosen = [&] { chosen.push_back(grid.currentRow()); };
    // Right presses push -9 into the same list, so the order of the choosing and of the mouse-down
    // handler can be checked.
    grid.onMouseDown = [&](int button, int, double, double) { if (button == ui::RightButton) chosen.push_back(-9); };
    const auto at = [this](int row) { return clerk::rowAt(&grid, row); };
    const auto key = [this](Qt::Key k) { QTest::keyClick(&grid, k); };
    // The list holds at least one point. The press is at the first, a move goes to each later one,
    // and the release is at the last.
    const auto slide = [this](std::initializer_list<QPoint> path) {   // pressed at the first point, let go at the last
        QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, *path.begin());
        for (auto point = path.begin() + 1; point != path.end(); ++point) QTest::mouseMove(grid.viewport(), *point);
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, *(path.end() - 1));
    };
    // Each road gives its starting row, its acts, the rows told in order and the row expected
    // highlighted. A slide tells each row it reaches, a right click tells its row before the
    // mouse-down handler, and Down on the last row is told again though nothing moves.
    const struct {
        const char* road;
        int from;                      // the current row before (-1: none)
        std::function<void()> act;
        std::vector<int> told;
        int highlighted;               // -1: none
    } roads[] = {
        {"a press and release", -1, [&] { QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at(1)); }, {1}, 1},
        {"a press on the row current already", 1, [&] { QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at(1)); }, {1}, 1},
        {"a press slid onto the next row, released there", -1,
         [&] { slide({at(1), at(1) + QPoint(0, grid.rowHeight(1) / 2 + 2), at(2)}); }, {1, 2}, 2},
        {"a press slid down and back up", 0, [&] { slide({at(0), at(1), at(0)}); }, {0, 1, 0}, 0},
        {"the mouse moved with no button held", 0, [&] { QTest::mouseMove(grid.viewport(), at(2)); }, {}, 0},
        {"a right click, told before the pop-up", -1, [&] { QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, at(2)); },
         {2, -9}, 2},
        {"a double click", 2, [&] { QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at(0)); }, {0}, 0},
        {"the first arrow key with no row current", -1, [&] { key(Qt::Key_Down); }, {0}, 0},
        {"Down twice, Page Up, Page Down, Down on the last row", 0,
         [&] { for (Qt::Key k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Down}) key(k); },
         {1, 2, 0, 2, 2}, 2},
        {"keys that step on no row: Alt, Shift, F2, Escape", 1,
         [&] { for (Qt::Key k : {Qt::Key_Alt, Qt::Key_Shift, Qt::Key_F2, Qt::Key_Escape}) key(k); }, {}, 1},
        {"the focus by Tab, no row current", -1,
         [&] {
             // Tab from the button brings the focus into the grid without choosing a row, so none
             // is told and none is highlighted.
             before.setFocus();
             QTest::keyClick(&before, Qt::Key_Tab);
             ASSERT_TRUE(grid.hasFocus());
         },
         {}, -1},
        {"the code: a row placed, a key found, the rows bound again", 0,
         [&] {
             // A row placed by code, a found key and a rebind tell nothing, and the rebind leaves
             // no row current.
             grid.setCurrentRow(2);
             grid.setCurrentKey(db::Variant(2));
             grid.bind(query(QStringLiteral("select id, product, qty from goods order by id")), goodsColumns());
         },
         {}, -1},
        {"a picker's list filled again: its first row, told to nobody", 2,
         [&] {
             // The fill setting stays on the shared grid, so the binds at the start of the later
             // roads also make the first row current.
             grid.setAfterFill(ui::DataGrid::AfterFill::FirstRow);
             // The first row with qty above 5 is key 2, and the recordset stands on it.
             grid.bind(query(QStringLiteral("select id, product, qty from goods where qty > 5 order by id")), goodsColumns());
             EXPECT_EQ(grid.dataSource()->field(QStringLiteral("product")).toText(), QStringLiteral("水壶"));
         },
         {}, 0},
        {"a picker's list, the focus by Tab, then Down", 0,
         [&] {
             before.setFocus();
             QTest::keyClick(&before, Qt::Key_Tab);
             // Down moves from row 0 to row 1 and is told; the Tab before it told nothing.
             key(Qt::Key_Down);
         },
         {1}, 1},
        {"a picker's list filled with no rows", 0,
         [&] { grid.bind(query(QStringLiteral("select id, product, qty from goods where qty > 99")), goodsColumns()); }, {}, -1},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        // Each road starts from a fresh bind, with its starting row set by code, the focus on the
        // grid and pending events processed. The clear then drops anything told before the acts.
        grid.bind(query(QStringLiteral("select id, product, qty from goods order by id")), goodsColumns());
        grid.setCurrentRow(road.from);
        grid.setFocus();
        QApplication::processEvents();
        chosen.clear();
        road.act();
        EXPECT_EQ(chosen, road.told);
        EXPECT_EQ(grid.currentRow(), road.highlighted);
        // Each road expects at most one highlighted row, the current one, and none when no row is
        // current.
        EXPECT_EQ(clerk::highlighted(&grid), road.highlighted < 0 ? std::vector<int>{} : std::vector<int>{road.highlighted});
    }
}

} // namespace
