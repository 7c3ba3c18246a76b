#pragma once
// The gateway account window "短讯网关设置": the account the sender program
// sends through, validated by the provider before it is stored in the local
// SMS.mdb, and the switch that starts the sender with the main window.
#include "common/keptrow.h"
#include "sms/gatewaywindow.h"

namespace sms {

class SMSSet : public GatewayWindow {
public:
    SMSSet();

protected:
    void Form_Load() override;

private:
    void command1_Click();
    void writeAccount(db::Recordset& account) const;
    void writeSwitch(db::Recordset& settings) const;
    bool stored(keptrow::KeptRow& row);

    ui::TextBox* text1;
    ui::TextBox* text2;
    ui::CheckBox* StarSMS;
    keptrow::KeptRow account_;   // the SMSSET row of the local SMS.mdb, as shown
    keptrow::KeptRow switch_;    // the local settings row, for StarSMS
};

} // namespace sms
