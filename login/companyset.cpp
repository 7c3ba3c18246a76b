#include "login/companyset.h"

#include "common/keptsave.h"
#include "common/savepath.h"
#include "common/skin.h"
#include "platform/ui/desktop.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/windows.h"

namespace login {

CompanySet::CompanySet()
    : ui::Form(QStringLiteral("CompanySet"))
{
    setCaption(QStringLiteral("单据套打设置"));
    setSizeTwips(6300, 5250);

    auto* frame = addFrame(QStringLiteral("Frame1"), QStringLiteral("单据格式信息"), 240, 1020, 5700, 2535);
    // One labelled box per row, top to bottom.
    int rows = 0;
    const auto row = [&](const QString& label, const QString& box) {
        const double top = 330 + 420 * rows++;
        addLabel(QStringLiteral("Label%1").arg(rows), label, 180, top + 30, 1200, 255, frame);
        return addTextBox(box, 1440, top, 4080, 315, frame);
    };
    kh_name_ = row(QStringLiteral("使用者名称："), QStringLiteral("kh_name"));
    KH_add_ = row(QStringLiteral("使用者地址："), QStringLiteral("KH_add"));
    kh_tel_ = row(QStringLiteral("使用者电话："), QStringLiteral("kh_tel"));
    des1_ = row(QStringLiteral("其它说明1："), QStringLiteral("des1"));
    des2_ = row(QStringLiteral("其它说明2："), QStringLiteral("des2"));

    auto* save = addPictureButton(QStringLiteral("command2"), ui::programPath(QStringLiteral("bmp/save.bmp")),
                                  3450, 3720, 1125, 375);
    auto* close = addPictureButton(QStringLiteral("command1"), ui::programPath(QStringLiteral("bmp/close.bmp")),
                                   4815, 3720, 1125, 375);
    save->onClick = [this] { command2_Click(); };
    close->onClick = [this] { command1_Click(); };
    savepath::declare(this, QStringLiteral("command2"), QStringLiteral("DriveInfo"),
                      {{"kh_name", "使用者名称", "KH_name"},
                       {"KH_add", "使用者地址", "KH_add"},
                       {"kh_tel", "使用者电话", "KH_tel"},
                       {"des1", "其它说明1", "des1"},
                       {"des2", "其它说明2", "des2"}});
}

// When the row cannot be read, the window says why and cannot save: its empty
// boxes would blank the stored details.
void CompanySet::Form_Load()
{
    if (!settings_.load(QStringLiteral("select * from DriveInfo")))
        control<ui::PictureButton>(QStringLiteral("command2"))->setEnabled(false);
    if (settings_.holds()) {
        const db::Recordset& settings = settings_.row();
        kh_name_->setText(settings.field(QStringLiteral("KH_name")).toText());
        KH_add_->setText(settings.field(QStringLiteral("KH_add")).toText());
        kh_tel_->setText(settings.field(QStringLiteral("KH_tel")).toText());
        des1_->setText(settings.field(QStringLiteral("des1")).toText());
        des2_->setText(settings.field(QStringLiteral("des2")).toText());
    }
    settings_.shows([this](db::Recordset& settings) { writeDetails(settings); });
}

void CompanySet::Form_Paint()
{
    skin::paint(this);
}

// Name, address and telephone are stored trimmed, the footnotes as typed.
void CompanySet::writeDetails(db::Recordset& settings) const
{
    settings.setField(QStringLiteral("KH_name"), db::trimBlanks(kh_name_->text()));
    settings.setField(QStringLiteral("KH_add"), db::trimBlanks(KH_add_->text()));
    settings.setField(QStringLiteral("KH_tel"), db::trimBlanks(kh_tel_->text()));
    settings.setField(QStringLiteral("des1"), des1_->text());
    settings.setField(QStringLiteral("des2"), des2_->text());
}

// Stores the boxes the clerk changed, against what they showed: a detail
// changed elsewhere meanwhile in the same box refuses the save, one changed
// in another box is kept. The window closes only once the row is stored;
// otherwise it keeps the boxes.
void CompanySet::command2_Click()
{
    if (!savepath::check(this)) return;
    const QString notSaved = QStringLiteral("设置保存失败，单据信息没有改变");
    if (!keptsave::stored(settings_, {notSaved, QStringLiteral("设置未能保存：单据信息已在别处被修改，请关闭后重新打开再修改"),
                                      notSaved, caption()}))
        return;
    ui::msgBox(QStringLiteral("设置已生效"));
    ui::Windows::unload(this);
}

void CompanySet::command1_Click()
{
    ui::Windows::unload(this);
}

} // namespace login
