/*
 * Edits the service record named by Mymode::CurrentRecordId. Form_Load loads the kept row and
 * shows its customer. If either read fails, saves are refused. It then fills the lists, copies the
 * stored values into the boxes and lists, and registers writeService(false) as the row's writer. A
 * save goes through saveEdit with this window's texts and checks.
 */
#include "pipeline/servicedetal.h"

#include "common/mymode.h"

namespace pipeline {

namespace {

const EditTexts kTexts{
    "e_serv=1;",
    "您无权修改服务资料",
    "服务反馈已成功修改",
    "服务反馈未能保存：该服务记录已在别处被修改或删除，请关闭后重新打开再修改",
    "服务反馈未能保存：",
};

} // namespace

ServiceDetal::ServiceDetal() : ServiceWindow(QStringLiteral("ServiceDetal"), true) {}

void ServiceDetal::Form_Load()
{
    // The customer is read only after a successful load that holds a row; a load that finds no row
    // still counts as read.
    const bool read = service_.load(QStringLiteral("service"), Mymode::CurrentRecordId)
                      && (!service_.holds() || showCustomerOf(service_.field(QStringLiteral("companyid"))));
    if (!read) refuseSaves();
    // The lists are filled even when the record could not be read.
    fillLists();
    // Without a stored row every box stays empty.
    if (!service_.holds()) return;

    auto stored = [this](const char* column) { return service_.field(QString::fromLatin1(column)).toText(); };
    // showChoice runs after fillList, so a stored value is either found in the list or appended to
    // it.
    showChoice(QStringLiteral("service_type"), stored("service_type"));
    showChoice(QStringLiteral("service_product"), stored("service_product"));
    for (const char* box : {"service_title", "service_Begintime", "service_connect", "description", "field1",
                            "field2", "field3"})
        setBoxText(QString::fromLatin1(box), stored(box));
    // An unfinished record shows no end time, whatever is stored.
    if (stored("service_end") == QStringLiteral("已完成")) {
        control<ui::CheckBox>(QStringLiteral("service_end"))->setValue(1);
        setBoxText(QStringLiteral("service_endtime"), stored("service_endtime"));
    }
    // Only a stored "1" ticks GK.
    control<ui::CheckBox>(QStringLiteral("GK"))->setValue(stored("service_gk") == QLatin1String("1") ? 1 : 0);
    // field4 shows service_CZZ here, and writeService(false) never writes it back.
    setBoxText(QStringLiteral("field4"), stored("service_CZZ"));
    // The writer is registered last, once the boxes hold the stored values.
    service_.shows([this](db::Recordset& row) { writeService(row, false); });
}

void ServiceDetal::command1_Click()
{
    // The editor's checks leave out customerExists and the fit check of field4.
    saveEdit(service_, kTexts, [this] { return requiredBoxesGiven() && timesValid() && boxesFit(false); });
}

} // namespace pipeline
