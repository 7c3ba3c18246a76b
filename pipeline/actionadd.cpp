/*
 * Window for adding a new activity, built on the shared activity window in its non-editor layout.
 * Loading fills the lists and sets both times to the current moment. A save runs the shared
 * checks, inserts a KH_ACT row through writeActivity with isNew true, then confirms and refreshes
 * the main window's activity list.
 */
#include "pipeline/actionadd.h"

#include "common/mainlists.h"
#include "common/relatedlists.h"
#include "platform/db/locale.h"

namespace pipeline {

namespace {

const char* const kAdded = "活动已成功加入";
const char* const kNotSaved = "活动未能保存：";

} // namespace

// false selects the add layout: the "增加活动" caption and an editable field4 box.
ActionAdd::ActionAdd() : ActivityWindow(QStringLiteral("ActionAdd"), false) {}

void ActionAdd::Form_Load()
{
    fillLists();
    const QString now = db::locale::generalDate(db::locale::now());
    setBoxText(QStringLiteral("BeginTime"), now);
    setBoxText(QStringLiteral("EndTime"), now);
}

void ActionAdd::Tixin_Click()
{
    const bool on = ticked(QStringLiteral("Tixin"));
    auto* time = control<ui::TextBox>(QStringLiteral("alerttime"));
    time->setVisible(on);
    // Ticking shows the reminder box, prefilled with the current time; unticking hides it and
    // clears its text.
    time->setText(on ? db::locale::generalDate(db::locale::now()) : QString());
}

void ActionAdd::command1_Click()
{
    // customerExists runs only once the summary and customer name are known to be given;
    // boxesFit(true) also checks the field4 box, which only new rows write.
    if (!summaryAndCustomerGiven() || !customerExists() || !timesValid() || !boxesFit(true)) return;

    // When insertRow reports failure, the method returns: the window stays open and the activity
    // list is not refreshed.
    if (!insertRow(QStringLiteral("KH_ACT"), [this](db::Recordset& row) { writeActivity(row, true); },
                   QString::fromUtf8(kNotSaved)))
        return;
    confirmAndClose(QString::fromUtf8(kAdded),
                    [](MainLists& lists) { lists.ActionList(relatedlists::activityList()); });
}

} // namespace pipeline
