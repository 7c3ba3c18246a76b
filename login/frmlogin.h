#pragma once
// The login window, the first window of the program: it is on screen before
// its load decides which database file the run uses (the work mode of the
// local settings row), brings it up to date, purges old call recordings and
// lists the operators. While another workstation holds a file it says that
// it waits, and reads once the file is free; what the load could not read,
// OK also reads again. Its OK
// button checks the operator's password, fills the login state and hands
// over to the main window. Closing it without a login ends the program.
#include "platform/db/error.h"
#include "platform/db/variant.h"
#include "platform/ui/form.h"

#include <optional>

namespace login {

class FrmLogin : public ui::Form {
public:
    FrmLogin();

protected:
    void Form_Load() override;
    void Form_Paint() override;

private:
    void command1_Click();               // log in
    void command3_Click();               // cancel
    void text2_KeyPress(int& keyAscii);  // Enter in the password box logs in

    enum class Wait { Briefly, AsAnAction };
    void readWhatIsLeft(Wait wait);
    void waitForTheFile(bool waiting);
    std::optional<db::Error> readTheDataFiles();
    bool chooseTheDataFile(std::optional<db::Error>& failure);
    bool upgradeTheDataFiles();
    bool listOperators(std::optional<db::Error>& failure);
    void purgeOldRecordings(db::Connection& connection, const db::Variant& delRecDay);

    ui::ComboBox* text1_;
    ui::TextBox* text2_;
    ui::Label* Label3;       // says that the login waits for the file
    ui::Timer* FileTimer;    // tries the reads again meanwhile
    // What the reads of the load have done; OK does the rest.
    bool fileChosen_ = false;
    bool upToDate_ = false;
    bool operatorsListed_ = false;
    bool purged_ = false;
    db::Variant delRecDay_;
    bool alone_ = false;     // no other workstation logs into the file of the run
};

} // namespace login
