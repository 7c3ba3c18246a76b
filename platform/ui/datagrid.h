#pragma once
// A grid bound to a recordset: column 0 is the hidden key, each configured
// column has a caption, a width in twips and the field it shows; an extra
// empty column may follow. Cells can be edited in place where allowed, and the
// edit is written back through the recordset by key.
#include "platform/db/connection.h"
#include "platform/ui/controls.h"

#include <QTableView>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

struct GridColumn {
    QString caption;
    double width = 0;   // twips
    QString field;      // the query column it shows
};

// A cell edit the grid did not store, for the window to say why.
struct RefusedEdit {
    QString caption;                            // the column's caption
    QString text;                               // what was typed
    std::optional<db::ColumnRefusal> refusal;   // what the column cannot take of it
    std::optional<db::Error> failure;           // or why the database refused the write
};

class GridModel;
class CellEditor;
struct ShownColumn;

class DataGrid : public QTableView {
    Q_OBJECT

public:
    explicit DataGrid(QWidget* parent);
    ~DataGrid() override;

    // Shows the recordset's rows with these columns; an empty column is added
    // at position `emptyColumnAt` (-1: after the configured ones; -2: none).
    // The grid starts from one column per query column under its own name, so
    // query columns beyond the configured ones follow them; a configured field
    // the query lacks (matched without regard to case) shows empty cells.
    void bind(std::shared_ptr<db::Recordset> rows, const std::vector<GridColumn>& columns,
              int emptyColumnAt = -1);
    void unbind();                               // shows no rows; keeps nothing
    std::shared_ptr<db::Recordset> dataSource() const { return rows_; }

    // Captions taken from the query's own column names (aliases), only widths set.
    void bindWithQueryCaptions(std::shared_ptr<db::Recordset> rows, const std::vector<double>& widths);

    // Where the grid stands after every binding (the load, a search, a
    // refresh). A list whose commands act on a record stands on no row, so
    // that no command takes a row the operator did not choose. A picker's
    // list stands on its first row, shown highlighted, so that a pick without
    // a click takes the first row the list shows; a press, a slid press or a
    // key moves it as in every grid. An empty list stands on no row either way.
    enum class AfterFill { NoRow, FirstRow };
    void setAfterFill(AfterFill stand) { afterFill_ = stand; }

    int rowCount() const;
    int columnCount() const;
    QString columnCaption(int column) const;
    double columnWidth(int column) const;        // twips
    // The row shown highlighted, the one row every command and every pick
    // takes; -1 when none.
    int currentRow() const;
    void setCurrentRow(int row);
    bool setCurrentKey(const db::Variant& key);  // the row whose key is `key` becomes current; false when none
    db::Variant cell(int row, int column) const;
    QString cellText(int row, int column) const;
    db::Variant currentKey() const;              // column 0 of the current row; Empty when none

    void setAllowUpdate(bool allow);
    // Writes a cell's new text back; false when it is not stored. A value its
    // column cannot take is refused before anything is written; a write is
    // refused as changed elsewhere only when that cell's stored value is no
    // longer the one shown, and the cell then shows what is stored now. A
    // refusal is told to onEditRefused at once.
    bool editCell(int row, int column, const QString& text);
    // Writes back the cell whose editor is open, as Enter does, and closes the
    // editor, so that the grid shows what is stored before anything reads it.
    // False when that edit was refused: it is told as every refusal, the
    // editor opening again on the typed text. True when no editor is open.
    bool commitEdit();

    void setToolTipText(const QString& text);
    // On, the shown columns share the grid's width when their widths would
    // not fit it, each keeping its share of the total, and no horizontal
    // scroll bar shows; columns without a width of their own share what is
    // left. The configured widths (columnWidth) stay as they were given.
    void setColumnsFitWidth(bool fit);

    // Events
    ClickHandler onClick;
    ClickHandler onDblClick;
    MouseHandler onMouseDown;
    std::function<void(int column)> onHeadClick;
    ClickHandler onRowColChange;
    // The operator chose the current row: every road of the hand that leaves
    // a row current, and so highlighted, tells it once, when that press, move,
    // release or key is done (a right press before onMouseDown): a mouse
    // button pressed on a row, a press slid onto another row, a key that moved
    // the current row (typed letters that find a row too) or steps through
    // the rows (an arrow, a page key, Home, End, Space, even where it stays).
    // Other keys (a modifier, a function key) choose nothing, and neither does
    // the code: a binding stands where setAfterFill says without telling it,
    // setCurrentRow and setCurrentKey place a row without telling it.
    ClickHandler onRowChosen;
    // An in-place edit that was not stored. Told after the editor closed; the
    // editor then opens again on the typed text, unless the cell was changed
    // elsewhere (it shows the stored value to type over) or its row deleted
    // elsewhere.
    std::function<void(const RefusedEdit&)> onEditRefused;

    // Simulated operator actions (tests)
    void clickRow(int row);
    void doubleClickRow(int row);
    void rightClickRow(int row);
    void clickHeader(int column);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void showRows(std::shared_ptr<db::Recordset> rows, std::vector<ShownColumn> columns);
    void applyColumnWidths();
    void keepCurrentRowSelected();
    void currentRowMoved(const QModelIndex& current);
    void byHand(const std::function<void()>& handle, bool choosesCurrentRow);
    void chooseRow(int row);
    void editRefused(const QModelIndex& index, const RefusedEdit& refused);
    void stayOnStoredRow(const db::Error& error);

    std::shared_ptr<db::Recordset> rows_;
    std::unique_ptr<GridModel> model_;
    CellEditor* editor_ = nullptr;
    std::optional<std::pair<QPersistentModelIndex, QString>> toldRefusal_;   // the last refused edit told
    int refusedEdits_ = 0;     // in-place edits refused so far
    bool rebinding_ = false;   // row changes while binding are not the operator's
    bool placing_ = false;     // the code, not the operator, moves the current row
    bool handling_ = false;    // an event of the operator's hand is being handled
    bool movedByHand_ = false; // ... and it moved the current row
    bool fitWidth_ = false;
    AfterFill afterFill_ = AfterFill::NoRow;
};

} // namespace ui
