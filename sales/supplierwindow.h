#pragma once
// The new-supplier window "增加供应商" and the supplier editor "修改供应商资料":
// one set of boxes for the columns of GYS; a save shows the supplier list
// refreshed.
#include "common/keptrow.h"
#include "platform/db/error.h"
#include "platform/ui/form.h"

namespace sales {

class SupplierWindow : public ui::Form {
protected:
    SupplierWindow(const QString& kind, const QString& caption);

    void Form_Paint() override;
    void command2_Click();

    // "供应商名称不能为空" when the name is blank, or the first box its column
    // cannot take, named by its caption; true when refused.
    bool refuses();
    // The boxes into the row: texts trimmed, a balance only when its box is
    // not blank (a blank one keeps what the column holds).
    void writeSupplier(db::Recordset& row) const;
    void showNotSaved(const db::Error& error);
    // After a stored save: the message, then the list shown and refreshed.
    void showSaved();
};

class FrmGysAdd : public SupplierWindow {
public:
    FrmGysAdd();

private:
    void command1_Click();
};

class FrmGysEdit : public SupplierWindow {
public:
    FrmGysEdit();

protected:
    void Form_Load() override;

private:
    void command1_Click();

    // The supplier as the window showed it: the save writes the boxes the
    // clerk changed, each checked against what was read, so a colleague's
    // change of another box (a purchase raising the balances) is kept and one
    // of the same box, or the row deleted meanwhile, refuses the save.
    keptrow::KeptRow supplier_;
};

} // namespace sales
