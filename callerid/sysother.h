#pragma once
// The caller-ID and recording settings: the outside-line prefix, the number
// filter, the recording age and the recording and pop-up switches of the
// settings row.
#include "common/keptrow.h"
#include "platform/ui/form.h"

namespace callerid {

class SysOther : public ui::Form {
    Q_OBJECT

public:
    SysOther();

    void command1_Click();
    void command2_Click();

protected:
    void Form_Load() override;
    void Form_Paint() override;

private:
    bool agesApart() const;
    void writeShared(db::Recordset& settings) const;
    void writeAge(db::Recordset& settings) const;

    keptrow::KeptRow settings_;   // the settings row of the run's file, as shown
    keptrow::KeptRow age_;        // a workstation's own row, for the recording age

    ui::TextBox* text1 = nullptr;
    ui::TextBox* text2 = nullptr;
    ui::TextBox* Text3 = nullptr;
    ui::CheckBox* Check1 = nullptr;
    ui::CheckBox* Check2 = nullptr;
};

} // namespace callerid
