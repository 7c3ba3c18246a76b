#pragma once
// The main window's new-record menu " 新 建[&N]" as other windows pop it up
// (the grids of a customer card, the shared one or a caller's pop-up); they
// reach it with ui::Windows::loaded<NewRecordMenu>("frmMain").
namespace ui { class Form; }

class NewRecordMenu {
public:
    virtual ~NewRecordMenu() = default;
    // Pops the menu up at the mouse pointer from the customer card `card`; its
    // commands are the main window's own, given in that card: a new record
    // is for the card's customer, and the card is closed with the shared one.
    virtual void popupAddNew(ui::Form* card) = 0;
};
