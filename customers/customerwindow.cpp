/*
 * Builds and runs the customer card's controls: the upper block, the optional-items frame, the
 * balances frame and the description. Callers pass the positions that differ between windows.
 * declareBoxes hands the typed boxes to the save path for `company`, and the boxes the main
 * contact repeats for KH_LXR. It then sets the tab order by control name, so it must run after
 * every builder. showCustomer fills the controls from a row; writeCustomer writes them back in
 * kBoxes order through customerTexts.
 */
#include "customers/customerwindow.h"

#include "common/cardview.h"

#include "common/referencelist.h"
#include "common/savepath.h"
#include "platform/ui/boxtext.h"
#include "platform/ui/fittext.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/taborder.h"

namespace customers {

namespace {

// Decides which control type showCustomer and lockBoxes use for a box. For Balance, writeCustomer
// also stores "0" when the box is blank.
enum class BoxKind { Text, List, Memo, Balance };

// Which main contact a box is written into as well: none, every one (the
// card keeps its customer's in step), or only the one of a new customer.
enum class InContact { No, Always, WhenNew };

// One customer box: its save-path entry, its control kind and, for a repeated box, the KH_LXR
// column it is held to.
struct CustomerBox {
    savepath::Box box;
    BoxKind kind;
    InContact inContact = InContact::No;
    const char* contactColumn = nullptr;   // its column of KH_LXR
};

// The customer's boxes, their captions and columns, in the order the saves
// write them. The balances are numeric columns.
const CustomerBox kBoxes[] = {
    {{"companyname", "客户名称", "company_name"}, BoxKind::Text},
    {{"company_address", "客户地址", "company_address"}, BoxKind::Text, InContact::WhenNew, "address"},
    {{"LXR", "主联系人", "company_connect"}, BoxKind::Text, InContact::Always, "Connect_name"},
    {{"dute", "客户编号", "company_dute"}, BoxKind::Text, InContact::WhenNew, "Connect_dute"},
    {{"tel", "电话", "company_tel"}, BoxKind::Text, InContact::Always, "tel"},
    {{"fax", "传真", "company_fax"}, BoxKind::Text, InContact::Always, "fax"},
    {{"mobil", "手机", "company_mobil"}, BoxKind::Text, InContact::Always, "mobil"},
    {{"postcode", "VIP卡号", "company_postcode"}, BoxKind::Text, InContact::Always, "postcode"},
    {{"email", "Email", "company_mail"}, BoxKind::Text, InContact::Always, "email"},
    {{"http", "网址", "company_http"}, BoxKind::Text},
    {{"area", "积分", "company_area"}, BoxKind::Text},
    {{"Custtype", "客户分组", "company_client_type"}, BoxKind::List},
    {{"custLy", "客户来源", "company_clientsource"}, BoxKind::List},
    {{"Custhy", "客户行业", "company_industry"}, BoxKind::List},
    {{"CustZt", "客户状态", "company_client_status"}, BoxKind::List},
    {{"khyh", "客户银行", "company_khyh"}, BoxKind::Text},
    {{"yhzh", "银行帐号", "company_yhzh"}, BoxKind::Text},
    {{"XYD", "证件号", "company_ZJH"}, BoxKind::Text},
    {{"KH_ZJE", "总购金额", "company_zje"}, BoxKind::Balance},
    {{"KH_YJ", "预收押金", "company_YJ"}, BoxKind::Balance},
    {{"KH_QK", "欠款金额", "company_QK"}, BoxKind::Balance},
    {{"KH_ZSL", "总购数量", "company_Zsl"}, BoxKind::Balance},
    {{"descript", "客户描述", "company_description"}, BoxKind::Memo},
};

// The balance boxes with their captions, in the order of the frame.
const std::pair<const char*, const char*> kBalances[] = {
    {"预收押金", "KH_YJ"}, {"欠款金额", "KH_QK"}, {"总购金额", "KH_ZJE"}, {"总购数量", "KH_ZSL"}};

// Each list and the reference table (and column) its values come from, in the order they are filled.
constexpr double kRowTop = 360;
constexpr double kRowStep = 360;
constexpr double kBoxHeight = 285;
constexpr double kListHeight = 300;
constexpr double kLabelHeight = 255;

// Row 1 is at 360 and each row 360 lower; row 5, for example, is at 360 + 4 × 360 = 1800.
double rowTop(int row) { return kRowTop + (row - 1) * kRowStep; }

} // namespace

void CustomerWindow::addCustomerBoxes(double nameWidth, double publicLeft, double publicTop)
{
    const double firstLabel = 120, firstBox = 960, secondLabel = 2880, secondBox = 3720;
    const double firstWidth = 1815, secondWidth = 1575;
    auto field = [&](const char* caption, const char* name, int row, bool second, double width) {
        const QString box = QString::fromLatin1(name);
        addLabel(QStringLiteral("lbl_") + box, QString::fromUtf8(caption), second ? secondLabel : firstLabel,
                 rowTop(row) + 30, 840, kLabelHeight);
        ui::TextBox* made = addTextBox(box, second ? secondBox : firstBox, rowTop(row), width, kBoxHeight);
        // Names and numbers show whole in the card's widths.
        ui::keepTextWhole(made);
        return made;
    };
    // Only the upper-block boxes are made here; the rest come from addOptionsFrame,
    // addBalancesFrame and addDescription.
    field("客户名称", "companyname", 1, false, nameWidth);
    field("客户地址", "company_address", 2, false, 4335);
    addCheckBox(QStringLiteral("GK"), QStringLiteral("公开"), publicLeft, publicTop, 735, kBoxHeight);
    field("主联系人", "LXR", 3, false, firstWidth);
    field("客户编号", "dute", 3, true, secondWidth);
    field("电    话", "tel", 4, false, firstWidth);
    field("传    真", "fax", 4, true, secondWidth);
    field("手    机", "mobil", 5, false, firstWidth);
    addLabel(QStringLiteral("lbl_Custtype"), QStringLiteral("客户分组"), secondLabel, rowTop(5) + 30, 840, kLabelHeight);
    // The group list takes only offered values; fillReferenceLists fills it with the other lists.
    addComboBox(QStringLiteral("Custtype"), ui::ComboBox::PickOnly, secondBox, rowTop(5), secondWidth, kListHeight);
}

void CustomerWindow::addOptionsFrame(double left, double top)
{
    // A 4455 × 2055 frame; rows and columns below are placed inside it.
    ui::Frame* frame = addFrame(QStringLiteral("Frame1"), QStringLiteral("客户其它可选项"), left, top, 4455, 2055);
    // A four-character caption takes about 720 twips: the labels are as wide
    // as those of the upper block, so that a caption keeps clear of its box,
    // and the boxes end where the frame's columns end.
    const double firstLabel = 120, secondLabel = 2280, labelWidth = 840, boxWidth = 1215;
    // Rows start 240 from the frame's top and step 360; row 5, for example, is at 240 + 4 × 360 =
    // 1680.
    auto rowOf = [](int row) { return 240 + (row - 1) * 360.0; };
    auto labelLeft = [&](bool second) { return second ? secondLabel : firstLabel; };
    // Boxes start at 120 + 840 = 960 and 2280 + 840 = 3120; the second ends at 3120 + 1215 = 4335,
    // inside the 4455-wide frame.
    auto boxLeft = [&](bool second) { return labelLeft(second) + labelWidth; };
    auto label = [&](const char* caption, const char* name, int row, bool second) {
        addLabel(QStringLiteral("lbl_") + QString::fromLatin1(name), QString::fromUtf8(caption), labelLeft(second),
                 rowOf(row) + 30, labelWidth, kLabelHeight, frame);
    };
    auto text = [&](const char* caption, const char* name, int row, bool second) {
        label(caption, name, row, second);
        addTextBox(QString::fromLatin1(name), boxLeft(second), rowOf(row), boxWidth, kBoxHeight, frame);
    };
    auto list = [&](const char* caption, const char* name, int row, bool second) {
        label(caption, name, row, second);
        addComboBox(QString::fromLatin1(name), ui::ComboBox::PickOnly, boxLeft(second), rowOf(row), boxWidth,
                    kListHeight, frame);
    };
    text("Email", "email", 1, false);
    text("网   址", "http", 1, true);
    text("VIP 卡号", "postcode", 2, false);
    text("积   分", "area", 2, true);
    list("客户行业", "Custhy", 3, false);
    list("客户来源", "custLy", 3, true);
    list("客户状态", "CustZt", 4, false);
    text("证 件 号", "XYD", 4, true);
    text("客户银行", "khyh", 5, false);
    text("银行帐号", "yhzh", 5, true);
}

void CustomerWindow::addBalancesFrame(double left, double top, double width, double height, double rowStep)
{
    ui::Frame* frame = addFrame(QStringLiteral("Frame2"), QStringLiteral("客户财务信息"), left, top, width, height);
    // The first balance sits 360 into the frame, and each next one is the caller's rowStep lower.
    double rowTopInFrame = 360;
    for (const auto& [caption, name] : kBalances) {
        addLabel(QStringLiteral("lbl_") + QString::fromLatin1(name), QString::fromUtf8(caption), 120,
                 rowTopInFrame + 30, 840, kLabelHeight, frame);
        // Boxes are 285 − 45 = 240 high and right-aligned, and start at "0", so a customer with no
        // stored balance still shows 0.
        ui::TextBox* box = addTextBox(QString::fromLatin1(name), 960, rowTopInFrame, 615, kBoxHeight - 45, frame);
        box->setAlignment(Qt::AlignRight);
        box->setText(QStringLiteral("0"));
        rowTopInFrame += rowStep;
    }
}

void CustomerWindow::addDescription(double labelLeft, double labelTop, double left, double top, double width,
                                    double height)
{
    addLabel(QStringLiteral("lbl_descript"), QStringLiteral("客户描述"), labelLeft, labelTop, 840, kLabelHeight);
    addTextArea(QStringLiteral("descript"), left, top, width, height);
}

void CustomerWindow::declareBoxes(const QString& saveButton, bool newCustomer)
{
    // The lists offer only the values of their reference tables: nothing typed.
    std::vector<savepath::Box> typed;
    // A box the main contact repeats is held to its column there too, which a
    // file may declare narrower than the customer's: the contact's write then
    // cannot refuse what the customer's took.
    std::vector<savepath::Box> repeated;
    // Every box but the lists goes to `company`. For a new customer the repeated set holds 8
    // boxes: the 6 Always ones plus address and customer number. For an existing customer it holds
    // only the 6 Always boxes.
    for (const CustomerBox& box : kBoxes) {
        if (box.kind != BoxKind::List) typed.push_back(box.box);
        if (box.inContact == InContact::Always || (newCustomer && box.inContact == InContact::WhenNew))
            repeated.push_back({box.box.control, box.box.caption, box.contactColumn});
    }
    // Both tables are declared under the same save button, so one save checks the customer and its
    // main contact together.
    savepath::declare(this, saveButton, QStringLiteral("company"), typed);
    savepath::declare(this, saveButton, QStringLiteral("KH_LXR"), repeated);

    static const char* const kTabOrder[] = {
        "companyname", "company_address", "GK", "LXR", "dute", "tel", "fax", "mobil", "Custtype", "descript",
        "email", "http", "postcode", "area", "Custhy", "custLy", "CustZt", "XYD", "khyh", "yhzh",
        "KH_YJ", "KH_QK", "KH_ZJE", "KH_ZSL"};
    std::vector<QWidget*> order;
    // Each name is looked up as a made control, so all the builder methods must have run before
    // this point.
    for (const char* name : kTabOrder) order.push_back(control<QWidget>(QString::fromLatin1(name)));
    ui::setTabOrder(order);
}

void CustomerWindow::fillReferenceLists(const std::vector<QStringList>* entriesRead)
{
    // The same index picks the list and its entries read, so entriesRead must follow the order of
    // kReferenceLists; without it, no entries are passed.
    for (size_t i = 0; i < std::size(cardview::kReferenceLists); ++i) {
        const cardview::ReferenceList& list = cardview::kReferenceLists[i];
        std::optional<QStringList> entries;
        if (entriesRead) entries = (*entriesRead)[i];
        referencelist::offer(control<ui::ComboBox>(QString::fromLatin1(list.box)), cardview::listQuery(list),
                             QString::fromLatin1(list.table), entries);
    }
}

void CustomerWindow::showCustomer(const db::Recordset& company)
{
    for (const CustomerBox& box : kBoxes) {
        const db::Variant value = company.field(QString::fromLatin1(box.box.column));
        // A null or empty column leaves the box as built, so a balance keeps its "0".
        if (value.isNullOrEmpty()) continue;
        const QString name = QString::fromLatin1(box.box.control);
        const QString text = value.toText();
        switch (box.kind) {
        case BoxKind::Text:
        case BoxKind::Balance: control<ui::TextBox>(name)->setText(text); break;
        case BoxKind::Memo: control<ui::TextArea>(name)->setText(text); break;
        case BoxKind::List: {
            ui::ComboBox* list = control<ui::ComboBox>(name);
            // A stored value the list does not offer is added first, so the pick-only list can
            // still show it.
            if (list->findText(text) < 0) list->addItem(text);
            list->setText(text);
            break;
        }
        }
    }
    control<ui::CheckBox>(QStringLiteral("GK"))->setValue(customerrecord::flagSet(company.field(QStringLiteral("KH_GK"))));
}

void CustomerWindow::writeCustomer(db::Recordset& company) const
{
    // customerTexts gives one text per kBoxes entry in the same order, then the public flag, so
    // texts[i] belongs to kBoxes[i] and the last text is the flag.
    const QStringList texts = customerTexts();
    for (int i = 0; i < static_cast<int>(std::size(kBoxes)); ++i) {
        const CustomerBox& box = kBoxes[i];
        // A blank balance such as "  " is stored as "0"; any other text, "12.5" for example, is
        // stored as typed.
        company.setField(QString::fromLatin1(box.box.column),
                         box.kind == BoxKind::Balance && db::trimBlanks(texts[i]).isEmpty() ? QStringLiteral("0") : texts[i]);
    }
    company.setField(QStringLiteral("KH_GK"), texts.back());
}

QStringList CustomerWindow::customerTexts() const
{
    QStringList texts;
    for (const CustomerBox& box : kBoxes) texts << boxText(QString::fromLatin1(box.box.control));
    texts << customerrecord::flagText(isPublic());
    return texts;
}

void CustomerWindow::lockBoxes(bool locked)
{
    for (const CustomerBox& box : kBoxes) {
        const QString name = QString::fromLatin1(box.box.control);
        switch (box.kind) {
        case BoxKind::Text:
        case BoxKind::Balance: control<ui::TextBox>(name)->setLocked(locked); break;
        case BoxKind::Memo: control<ui::TextArea>(name)->setLocked(locked); break;
        // Lists are disabled rather than locked, since they take no typing.
        case BoxKind::List: control<ui::ComboBox>(name)->setEnabled(!locked); break;
        }
    }
    control<ui::CheckBox>(QStringLiteral("GK"))->setEnabled(!locked);
}

bool CustomerWindow::isPublic() const
{
    // Public means the box's value is exactly 1.
    return control<ui::CheckBox>(QStringLiteral("GK"))->value() == 1;
}

customerrecord::MainContact CustomerWindow::mainContact() const
{
    // The values follow the field order of MainContact: name, tel, fax, mobil, email, then
    // postcode (the VIP card number).
    return {boxText(QStringLiteral("LXR")),    boxText(QStringLiteral("tel")),
            boxText(QStringLiteral("fax")),    boxText(QStringLiteral("mobil")),
            boxText(QStringLiteral("email")),  boxText(QStringLiteral("postcode"))};
}

QString CustomerWindow::boxText(const QString& name) const
{
    return ui::boxText(this, name);
}

} // namespace customers
