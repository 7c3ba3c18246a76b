#pragma once
// What the customer card and the new-customer window share: the customer's
// boxes with their columns of `company`, the four reference lists, and the
// writing of the boxes into a customer row.
#include "customers/customerrecord.h"
#include "platform/ui/form.h"

#include <QStringList>
#include <vector>

namespace customers {

class CustomerWindow : public ui::Form {
public:
    using ui::Form::Form;

protected:
    // Rows 1 to 5 of the customer block, rows 360 twips apart from top 360:
    // name, public box, address, main contact, customer number, telephone,
    // fax, mobile and customer group, in this tab order.
    void addCustomerBoxes(double nameWidth, double publicLeft, double publicTop);
    // The frame "客户其它可选项": e-mail, web, VIP card, points, industry,
    // source, status, document number, bank and account.
    void addOptionsFrame(double left, double top);
    // The frame "客户财务信息" with the four balances, each starting at "0".
    void addBalancesFrame(double left, double top, double width, double height, double rowStep);
    // The description box with its label.
    void addDescription(double labelLeft, double labelTop, double left, double top, double width, double height);
    // Once every box is made: the customer's boxes take the tab order of the
    // card (block, description, options row by row, balances), and the typed
    // ones are declared to the save path with `saveButton`, which saves them:
    // for their columns of `company` and, those the main contact repeats
    // (with the address and number for a `newCustomer`), of KH_LXR.
    void declareBoxes(const QString& saveButton, bool newCustomer);

    // Fills the group, industry, source and status lists from their
    // reference tables, in the order the rows come; a list that cannot be
    // read stays empty. With entries read already (off the window thread,
    // in the order of cardview::kReferenceLists) the lists offer those.
    void fillReferenceLists(const std::vector<QStringList>* entriesRead = nullptr);
    // Shows the customer row in the boxes. A column without a value leaves its
    // box as it is; a stored list value missing from its list is added to it,
    // so that it is shown and kept.
    void showCustomer(const db::Recordset& company);
    // Writes every box into its column of the pending row, and the public
    // flag; an empty balance is stored as 0. The save has checked the boxes
    // first (savepath::check); a column that still refuses a value (another
    // desk changed the file's columns) throws db::Error.
    void writeCustomer(db::Recordset& company) const;

    // The text of every box of the customer and the public flag, in the order
    // the saves write them: a window compares them with what it showed.
    QStringList customerTexts() const;

    // Locks every box of the customer (nothing can be typed) or opens them again.
    void lockBoxes(bool locked);

    bool isPublic() const;
    customerrecord::MainContact mainContact() const;
    QString boxText(const QString& name) const;
};

} // namespace customers
