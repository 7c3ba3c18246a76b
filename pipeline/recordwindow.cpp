/*
 * Gives the service windows their shared building blocks and their save path. Helpers place
 * labelled boxes, pick-only lists and picture buttons at twip positions, and tie the CustName and
 * KH_ID pair to the picker and the customer card. Labels are named "lbl_" plus the box name, which
 * captionOf reads, so declareBoxes must run after the labels exist. A save runs the window's
 * checks, then numbersAndDates and fit. A new record then goes through insertRow and
 * confirmAndClose; an editor goes through saveEdit with its kept row.
 */
#include "pipeline/recordwindow.h"

#include "common/customercard.h"
#include "common/customerpick.h"
#include "common/database.h"
#include "common/keptsave.h"
#include "common/mainlists.h"
#include "common/mymode.h"
#include "common/referencelist.h"
#include "common/savepath.h"
#include "common/skin.h"
#include "platform/ui/boxtext.h"
#include "platform/ui/desktop.h"
#include "platform/ui/fittext.h"
#include "platform/ui/label.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/windows.h"

namespace pipeline {

void RecordWindow::Form_Paint()
{
    skin::paint(this);
}

void RecordWindow::addCustomerBox(const QString& pickerName, const QString& toolTip, double top, double boxWidth)
{
    // The label becomes "lbl_CustName", which captionOf also uses for the hidden KH_ID.
    ui::TextBox* name = addField(QStringLiteral("相关客户"), QStringLiteral("CustName"), kLabelLeft, top, boxWidth);
    name->setToolTip(toolTip);
    ui::keepTextWhole(name);
    name->onDblClick = [this] { CustName_DblClick(); };
    // KH_ID is zero-sized and hidden; takeCustomer and showCustomerOf fill it, and customerExists
    // and the saves read it.
    addTextBox(QStringLiteral("KH_ID"), 0, 0, 0, 0)->setVisible(false);
    // The picker sits 60 twips right of the box and 20 above it; with boxWidth 5130 its left is
    // 120 + 1140 + 5130 + 60 = 6450.
    addButton(pickerName, QStringLiteral("bmp/search.bmp"), QStringLiteral("选择客户"),
              kLabelLeft + kLabelWidth + boxWidth + 60, top - 20, [this] { openCustomerPicker(); }, 540)
        ->setFixedHeight(ui::twipsToPixels(kBoxHeight + 30));
}

ui::TextBox* RecordWindow::addField(const QString& caption, const QString& name, double labelLeft, double top,
                                    double width)
{
    // The label is lowered 30 twips beside its box and named "lbl_" + name, the name captionOf
    // looks up.
    addLabel(QStringLiteral("lbl_") + name, caption, labelLeft, top + 30, kLabelWidth, 255);
    return addTextBox(name, labelLeft + kLabelWidth, top, width, kBoxHeight);
}

ui::ComboBox* RecordWindow::addList(const QString& caption, const QString& name, double labelLeft, double top,
                                    double width)
{
    addLabel(QStringLiteral("lbl_") + name, caption, labelLeft, top + 30, kLabelWidth, 255);
    return addComboBox(name, ui::ComboBox::PickOnly, labelLeft + kLabelWidth, top, width, 300);
}

ui::PictureButton* RecordWindow::addButton(const QString& name, const QString& picture, const QString& toolTip,
                                           double left, double top, std::function<void()> click, double width)
{
    ui::PictureButton* button = addPictureButton(name, ui::programPath(picture), left, top, width, 330);
    button->setToolTip(toolTip);
    button->onClick = std::move(click);
    return button;
}

void RecordWindow::fillList(const QString& list, const QString& sql, const QString& column)
{
    referencelist::offer(control<ui::ComboBox>(list), sql, column);
}

void RecordWindow::showChoice(const QString& list, const QString& value)
{
    // An empty value leaves the list as fillList left it.
    if (value.isEmpty()) return;
    ui::ComboBox* box = control<ui::ComboBox>(list);
    // Only a value with no exact match is appended, so a stored value missing from the reference
    // table still shows and is never added twice.
    if (box->findText(value, Qt::MatchExactly) < 0) box->addItem(value);
    box->setText(value);
}

void RecordWindow::takeCustomer(const std::optional<customerhandover::Customer>& customer)
{
    // No customer empties both boxes, so the id and the name never disagree.
    setBoxText(QStringLiteral("KH_ID"), customer ? QString::number(customer->id) : QString());
    setBoxText(QStringLiteral("CustName"), customer ? customer->name : QString());
}

bool RecordWindow::showCustomerOf(const db::Variant& companyId)
{
    // A companyId that isn't numeric leaves both boxes untouched and still counts as read.
    if (!db::isNumeric(companyId)) return true;
    return database::read([&] {
        auto customer = database::query(QStringLiteral("select id,company_name from company where id=")
                                        + QString::number(companyId.toLong()));
        // No matching row: both boxes stay as they were and the read still succeeds.
        if (customer->eof()) return;
        setBoxText(QStringLiteral("CustName"), customer->field(QStringLiteral("company_name")).toText());
        setBoxText(QStringLiteral("KH_ID"), customer->field(QStringLiteral("id")).toText());
    });
}

bool RecordWindow::customerExists()
{
    bool isNumber = false;
    // A blank or non-numeric KH_ID skips the query, so found stays false and the message is shown.
    const qint64 id = boxText(QStringLiteral("KH_ID")).trimmed().toLongLong(&isNumber);
    bool found = false;
    // A busy file says so: the customer may well exist.
    if (isNumber && !database::read([&] {
            found = !database::query(QStringLiteral("select id from company where id=") + QString::number(id))->eof();
        }))
        return false;
    if (!found) ui::msgBox(QStringLiteral("公司名不存在"));
    return found;
}

void RecordWindow::refuseSaves()
{
    control<ui::PictureButton>(QStringLiteral("command1"))->setEnabled(false);
}

void RecordWindow::saveEdit(keptrow::KeptRow& record, const EditTexts& texts, const std::function<bool()>& checksPass,
                            const std::function<void(db::Connection&)>& after)
{
    // The right is checked before any check or write, so a refused operator changes nothing.
    if (!Mymode::hasRight(QString::fromLatin1(texts.right))) {
        ui::msgBox(QString::fromUtf8(texts.refused), ui::Buttons::Ok, ui::Icon::Error, QStringLiteral("修改资料"));
        return;
    }
    const QString stale = QString::fromUtf8(texts.stale);
    // The checks run first; the stale text fills both slots after the not-saved text, and `after`
    // goes to keptsave::stored with the row.
    if (!checksPass() || !keptsave::stored(record, {QString::fromUtf8(texts.notSaved), stale, stale, {}}, after)) return;
    ui::msgBox(QString::fromUtf8(texts.saved));
    // The customer handover happens only after the confirmation, using the id the window holds.
    if (const std::optional<std::int32_t> saved = customerhandover::customerIn(*this)) Mymode::handOverCustomer(*saved);
    // Only a stored save closes the window; every earlier return leaves it open.
    ui::Windows::unload(this);
}

bool RecordWindow::insertRow(const QString& table, const std::function<void(db::Recordset&)>& fill,
                             const QString& failureText)
{
    try {
        auto connection = database::openMain();
        db::Recordset row;
        // The whole table is opened only to append: addNew, then `fill`, then update; a db::Error
        // at any step becomes the message and false.
        row.open(QStringLiteral("select * from ") + table, *connection, db::CursorType::Static, db::LockType::Optimistic);
        row.addNew();
        fill(row);
        row.update();
        return true;
    } catch (const db::Error& error) {
        ui::msgBox(savepath::failureText(failureText, error));
        return false;
    }
}

void RecordWindow::confirmAndClose(const QString& confirmation, const std::function<void(MainLists&)>& showList)
{
    ui::msgBox(confirmation);
    // The list is handed over only when frmMain is loaded; the second lookup repaints it.
    if (auto* mainLists = ui::Windows::loaded<MainLists>(QStringLiteral("frmMain"))) showList(*mainLists);
    if (ui::Form* mainWindow = ui::Windows::loaded(QStringLiteral("frmMain"))) mainWindow->update();
    ui::Windows::unload(this);
}

QString RecordWindow::captionOf(const char* box) const
{
    // KH_ID is named by the customer box's label, so a refusal on the hidden id uses a caption the
    // operator can see.
    const QString name = QString::fromLatin1(box) == QLatin1String("KH_ID") ? QStringLiteral("CustName") : QString::fromLatin1(box);
    const auto* label = findChild<ui::Label*>(QStringLiteral("lbl_") + name);
    // A box without a label is named by its control name.
    if (!label) return name;
    QString caption = label->caption();
    caption.remove(QLatin1Char(' '));
    if (caption.endsWith(QChar(0xFF1A))) caption.chop(1);   // "总计："
    return caption;
}

std::vector<columnrules::Box> RecordWindow::checkedBoxes(const QString& table,
                                                         std::span<const rowwriting::Box> boxes) const
{
    // Each box is read twice through the callbacks: once for its text and once for its caption.
    return rowwriting::checked(
        table, boxes, [this](const char* box) { return boxText(QString::fromLatin1(box)); },
        [this](const char* box) { return captionOf(box); });
}

void RecordWindow::declareBoxes(const QString& table, std::span<const rowwriting::Box> boxes)
{
    for (const rowwriting::Box& box : boxes) {
        // A pick-only list offers its stored values alone: nothing typed. A
        // number or date box is refused first in the window's own words
        // ("反馈时间非法"), then at the save with the boxes saved at times
        // (numbersAndDates()).
        const auto* list = findChild<ui::ComboBox*>(QString::fromLatin1(box.control));
        // Pick-only lists and number or date boxes are skipped, so only editable text boxes are
        // declared.
        if ((list && !list->isEditable()) || box.kind != rowwriting::Kind::Text) continue;
        savepath::declare(this, QStringLiteral("command1"), table, QString::fromLatin1(box.control), captionOf(box.control),
                          QString::fromLatin1(box.column));
    }
}

std::vector<columnrules::Box> RecordWindow::numbersAndDates(const QString& table,
                                                            std::span<const rowwriting::Box> boxes) const
{
    std::vector<rowwriting::Box> picked;
    // Only Number and Date boxes are kept; from the service boxes that leaves KH_ID,
    // service_Begintime and service_endtime.
    for (const rowwriting::Box& box : boxes)
        if (box.kind != rowwriting::Kind::Text) picked.push_back(box);
    return checkedBoxes(table, picked);
}

bool RecordWindow::fit(const std::vector<columnrules::Box>& more) const
{
    return savepath::check(this, more);
}

QString RecordWindow::boxText(const QString& name) const
{
    return ui::boxText(this, name);
}

void RecordWindow::setBoxText(const QString& name, const QString& text)
{
    ui::setBoxText(this, name, text);
}

bool RecordWindow::ticked(const QString& checkBox) const
{
    // Only the value 1 counts as ticked.
    return control<ui::CheckBox>(checkBox)->value() == 1;
}

void RecordWindow::command3_Click()
{
    ui::Windows::unload(this);
}

void RecordWindow::CustName_DblClick()
{
    // The card gets both the name and the id, so a hand-typed name without an id is passed on as
    // it is.
    customercard::openFor(boxText(QStringLiteral("CustName")), boxText(QStringLiteral("KH_ID")));
}

void RecordWindow::openCustomerPicker()
{
    customerpick::open(this);
}

} // namespace pipeline
