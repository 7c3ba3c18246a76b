/*
 * Shows and stores one GYS supplier row. The base window lays out boxes named after their columns
 * and declares them to savepath. `refuses` checks the name and then each declared column, and
 * `writeSupplier` copies the boxes into a row. The add window appends a row through a recordset on
 * the main connection. The edit window loads the supplier selected in the list into a kept row and
 * saves through keptsave, which compares against what was read. A successful save closes the
 * window and refreshes the list.
 */
#include "sales/supplierwindow.h"

#include "common/database.h"
#include "common/keptsave.h"
#include "common/savepath.h"
#include "common/skin.h"
#include "platform/ui/boxtext.h"
#include "platform/ui/controlarray.h"
#include "platform/ui/desktop.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/windows.h"
#include "sales/frmgys.h"

namespace sales {

namespace {

const char* const kNoNameText = "供应商名称不能为空";
const char* const kSavedText = "供应商资料已保存";
const char* const kNotSavedText = "供应商资料未能保存：";
const char* const kStaleText = "该供应商已在别处被修改或删除，请关闭后重新打开再修改";
const char* const kNoRowText = "记录不存在，请刷新列表";

// The text boxes (named as their columns), in the order they are written.
const savepath::Box kTextBoxes[] = {{"GYS_BH", "编号", "GYS_BH"},       {"GYS_MC", "名称", "GYS_MC"},
                                    {"GYS_DH", "电话", "GYS_DH"},       {"GYS_CZ", "传真", "GYS_CZ"},
                                    {"GYS_FKFS", "收款方式", "GYS_FKFS"}, {"GYS_DZ", "地址", "GYS_DZ"},
                                    {"GYS_BZ", "经营范围", "GYS_BZ"}};
// Balance control names differ in case from their columns ("gys_ZJE" beside "GYS_ZJE"), so each
// box is read by `control` and written by `column`.
const savepath::Box kBalances[] = {
    {"GYS_WFJE", "期初未付款", "GYS_WFJE"}, {"gys_ZJE", "累计金额", "GYS_ZJE"}, {"Gys_ZSL", "总数量", "GYS_ZSL"}};

} // namespace

SupplierWindow::SupplierWindow(const QString& kind, const QString& caption) : ui::Form(kind)
{
    setCaption(caption);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeTwips(6810, 6420);

    // Positions are in twips. Each label sits 30 below its box's top, and each box starts 960 to
    // the right of its label.
    struct Entry {
        const char* label;
        const char* caption;
        const char* box;
        double left, top, width;
    };
    const Entry entries[] = {{"Label1", "编    号", "GYS_BH", 120, 960, 1935},  {"Label2", "名    称", "GYS_MC", 3240, 960, 2295},
                             {"Label3", "电    话", "GYS_DH", 120, 1320, 1935}, {"Label4", "传    真", "GYS_CZ", 3240, 1320, 2295},
                             {"Label6", "地    址", "GYS_DZ", 120, 2040, 5415}};
    std::vector<QWidget*> order;
    for (const Entry& entry : entries) {
        addLabel(QString::fromLatin1(entry.label), QString::fromUtf8(entry.caption), entry.left, entry.top + 30, 840, 255);
        order.push_back(addTextBox(QString::fromLatin1(entry.box), entry.left + 960, entry.top, entry.width, 285));
    }
    addLabel(QStringLiteral("Label5"), QStringLiteral("收款方式"), 120, 1710, 840, 255);
    // Editable, so a payment mode other than the two listed can be typed.
    ui::ComboBox* mode = addComboBox(QStringLiteral("GYS_FKFS"), ui::ComboBox::Editable, 1080, 1680, 1935, 300);
    for (const char* item : {"现金", "月结"}) mode->addItem(QString::fromUtf8(item));
    // Inserted at index 4, after the fax box, so the tab order runs number, name, telephone, fax,
    // payment, address, then the range and the balances.
    order.insert(order.begin() + 4, mode);
    addLabel(QStringLiteral("Label7"), QStringLiteral("经营范围"), 120, 2430, 840, 255);
    order.push_back(addTextArea(QStringLiteral("GYS_BZ"), 1080, 2400, 5415, 855));

    ui::Frame* money = addFrame(QStringLiteral("Frame1"), QStringLiteral("财务信息"), 120, 3360, 6375, 1095);
    // These positions are relative to the finance frame, which is passed as the parent.
    const Entry balances[] = {{"Label8", "期初未付款", "GYS_WFJE", 120, 360, 855},
                              {"Label9", "累计金额", "gys_ZJE", 2160, 360, 855},
                              {"Label10", "总 数 量", "Gys_ZSL", 4200, 360, 855}};
    for (const Entry& entry : balances) {
        addLabel(QString::fromLatin1(entry.label), QString::fromUtf8(entry.caption), entry.left, entry.top + 30, 960, 255, money);
        ui::TextBox* box = addTextBox(QString::fromLatin1(entry.box), entry.left + 1080, entry.top, entry.width, 285, money);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A new supplier starts with zero balances. An edit keeps "0" where the stored column is
        // empty, because Form_Load skips empty values.
        box->setText(QStringLiteral("0"));
        order.push_back(box);
    }
    ui::setTabOrder(order);

    ui::PictureButton* save = addPictureButton(QStringLiteral("command1"), ui::programPath(QStringLiteral("bmp/save.bmp")),
                                               4680, 4680, 735, 330);
    save->setToolTip(QStringLiteral("保存"));
    ui::PictureButton* close = addPictureButton(QStringLiteral("command2"), ui::programPath(QStringLiteral("bmp/close.bmp")),
                                                5640, 4680, 735, 330);
    close->setToolTip(QStringLiteral("关闭"));
    close->onClick = [this] { command2_Click(); };

    std::vector<savepath::Box> boxes(std::begin(kTextBoxes), std::end(kTextBoxes));
    boxes.insert(boxes.end(), std::begin(kBalances), std::end(kBalances));
    // Declares all ten boxes against GYS under the save button, for savepath::check in `refuses`
    // to test against their columns.
    savepath::declare(this, QStringLiteral("command1"), QStringLiteral("GYS"), boxes);
}

void SupplierWindow::Form_Paint()
{
    skin::paint(this);
}

void SupplierWindow::command2_Click()
{
    ui::Windows::unload(this);
}

bool SupplierWindow::refuses()
{
    // A blank name is reported first; the column checks run only once a name is given.
    if (db::trimBlanks(ui::boxText(this, QStringLiteral("GYS_MC"))).isEmpty()) {
        ui::msgBox(QString::fromUtf8(kNoNameText));
        return true;
    }
    return !savepath::check(this);
}

void SupplierWindow::writeSupplier(db::Recordset& row) const
{
    // Every text column is written, even when blank, as a trimmed empty string; only the balances
    // are skipped when blank.
    for (const savepath::Box& box : kTextBoxes)
        row.setField(QString::fromLatin1(box.column), db::Variant(db::trimBlanks(ui::boxText(this, QString::fromLatin1(box.control)))));
    for (const savepath::Box& balance : kBalances) {
        const QString text = db::trimBlanks(ui::boxText(this, QString::fromLatin1(balance.control)));
        if (!text.isEmpty()) row.setField(QString::fromLatin1(balance.column), db::Variant(text));
    }
}

void SupplierWindow::showNotSaved(const db::Error& error)
{
    ui::msgBox(savepath::failureText(QString::fromUtf8(kNotSavedText), error));
}

void SupplierWindow::showSaved()
{
    ui::msgBox(QString::fromUtf8(kSavedText));
    ui::Windows::unload(this);
    // The list is opened after this window unloads and refreshed only when it is a FrmGYS.
    if (auto* list = dynamic_cast<FrmGYS*>(ui::Windows::open(QStringLiteral("frmGYS")))) list->DataGridFresh();
}

// ---- the new supplier

FrmGysAdd::FrmGysAdd() : SupplierWindow(QStringLiteral("frmGysAdd"), QStringLiteral("增加供应商"))
{
    control<ui::PictureButton>(QStringLiteral("command1"))->onClick = [this] { command1_Click(); };
}

void FrmGysAdd::command1_Click()
{
    if (refuses()) return;
    try {
        auto connection = database::openMain();
        db::Recordset rows;
        // A static, optimistic cursor over GYS serves only to add the row. A db::Error from
        // opening, writing or updating shows the reason and keeps the window open.
        rows.open(QStringLiteral("select * from GYS"), *connection, db::CursorType::Static, db::LockType::Optimistic);
        rows.addNew();
        writeSupplier(rows);
        rows.update();
    } catch (const db::Error& error) {
        showNotSaved(error);
        return;
    }
    showSaved();
}

// ---- editing a listed supplier

FrmGysEdit::FrmGysEdit() : SupplierWindow(QStringLiteral("frmGysEdit"), QStringLiteral("修改供应商资料"))
{
    // A hidden key box; its placeholder text stays unless Form_Load finds a stored GYS_ID.
    ui::TextBox* key = addTextBox(QStringLiteral("GYS_ID"), 0, 0, 0, 0);
    key->setText(QStringLiteral("GYS_ID"));
    key->hide();
    control<ui::PictureButton>(QStringLiteral("command1"))->onClick = [this] { command1_Click(); };
}

void FrmGysEdit::Form_Load()
{
    auto* list = ui::Windows::loaded<FrmGYS>(QStringLiteral("frmGYS"));
    // With no list loaded, the key is empty.
    const db::Variant key = list ? list->currentKey() : db::Variant();
    // A row that cannot be read is not missing: the operator was told why and
    // the window closes, as it does without a row.
    const bool read = !db::isNumeric(key)
                      || supplier_.load(QStringLiteral("select * from  GYS where GYS_ID = ") + QString::number(key.toLong()));
    if (!supplier_.holds()) {
        if (read) ui::msgBox(QString::fromUtf8(kNoRowText));
        ui::Windows::unload(this);
        return;
    }
    // An empty column leaves its box as it was: an empty balance shows "0".
    auto show = [this](const char* box, const char* column) {
        const db::Variant value = supplier_.field(QString::fromLatin1(column));
        if (!value.isNullOrEmpty()) ui::setBoxText(this, QString::fromLatin1(box), value.toText());
    };
    for (const savepath::Box& box : kTextBoxes) show(box.control, box.column);
    // GYS_ID is shown for reference only; writeSupplier never writes it back.
    show("GYS_ID", "GYS_ID");
    for (const savepath::Box& balance : kBalances) show(balance.control, balance.column);
    // Registers writeSupplier as the kept row's writer for keptsave::stored.
    supplier_.shows([this](db::Recordset& row) { writeSupplier(row); });
}

void FrmGysEdit::command1_Click()
{
    // Does nothing when the load held no row.
    if (!supplier_.holds() || refuses()) return;
    const QString stale = QString::fromUtf8(kNotSavedText) + QString::fromUtf8(kStaleText);
    // The second and third texts are both the stale message.
    if (keptsave::stored(supplier_, {QString::fromUtf8(kNotSavedText), stale, stale, QString()})) showSaved();
}

} // namespace sales
