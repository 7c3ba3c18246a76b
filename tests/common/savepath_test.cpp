// Every window kind the program defines is opened; each one that declares
// boxes to the save path gets, box by box, what the box's column cannot hold
// (a text one character too long, "两" for a number or a date) and its save
// button clicked: the save is refused naming the box by its caption in the
// rule's words, nothing is stored, and the window keeps what was typed.
#include "tests/support/desktopprobe.h"
#include "tests/support/scratch.h"
#include "tests/support/sqliteshell.h"

#include "common/mymode.h"
#include "common/savepath.h"
#include "platform/ui/boxtext.h"
#include "platform/ui/controlarray.h"
#include "platform/ui/windows.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

namespace {

class SavePath : public ScratchProgram {
protected:
    void SetUp() override
    {
        ScratchProgram::SetUp();
        // One record of every kind the editors open, all with the key 1.
        exec(QStringLiteral("insert into company (id, company_name) values (1, '甲')"));
        exec(QStringLiteral("insert into KH_LXR (id, companyid, Connect_name) values (1, 1, '张三')"));
        exec(QStringLiteral("insert into KH_ACT (id, companyid, ActionTitle) values (1, 1, '回访')"));
        exec(QStringLiteral("insert into service (id, companyid, service_title) values (1, 1, '维修')"));
        exec(QStringLiteral("insert into chance (id, companyid, chance_title, indexflag) values (1, 1, '报价', 'k1')"));
        exec(QStringLiteral("insert into chanceMX (indexflag, companyid, productname, price, num, zk) values ('k1', 1, '纸', 1, 1, 100)"));
        exec(QStringLiteral("insert into GYS (GYS_ID, GYS_MC) values (1, '乙')"));
        exec(QStringLiteral("insert into Hv_Cidlist (id, CallerID) values (1, '81234567')"));
        exec(QStringLiteral("insert into sales (id, companyid, sales_title, indexflag, salesdate) values (1, 1, '订单', 's1', '2026-1-1')"));
        exec(QStringLiteral("insert into SalesMX (indexflag, companyid, productname, price, num, zk) values ('s1', 1, '纸', 1, 1, 100)"));
        exec(QStringLiteral("insert into product (product, price) values ('纸', 1)"));
        exec(QStringLiteral("insert into servertype (servertype) values ('上门')"));
    }

    // The window of `kind` as the operator reaches it, the record 1 current.
    ui::Form* open(const QString& kind)
    {
        Mymode::CurrentRecordId = 1;
        if (kind == QLatin1String("frmGysEdit")) ui::Windows::open(QStringLiteral("frmGYS"));
        messages.clear();
        return ui::Windows::open(kind);
    }

    // The declared type of a column ("TEXT(50)", "DOUBLE", "LONGTEXT") as the data file holds it.
    QString declaredType(const columnrules::Box& box)
    {
        const QString file = box.file == columnrules::File::LocalSms ? QStringLiteral("hvcrm/SMS.mdb")
                                                                     : QStringLiteral("hvcrm/hvcrm.hvd");
        const QString create = sqliteShell(path(file), QStringLiteral("select sql from sqlite_master where name like '")
                                                           + box.table + QStringLiteral("'"));
        const QRegularExpression column(QStringLiteral("\\b") + box.column + QStringLiteral("\\s+(\\w+(\\(\\d+\\))?)"),
                                        QRegularExpression::CaseInsensitiveOption);
        return column.match(create).captured(1).toUpper();
    }

    // What the box's column holds, and what it cannot hold with the refusal
    // that names the box; no unfit text for a memo, which holds any.
    struct Fit {
        QString fits;
        QString unfit;
        QString refusal;
    };
    Fit fitOf(const columnrules::Box& box)
    {
        const QString type = declaredType(box);
        const auto width = QRegularExpression(QStringLiteral("^TEXT\\((\\d+)\\)$")).match(type);
        if (width.hasMatch())
            return {QStringLiteral("1"), QString(width.captured(1).toInt() + 1, QChar(0x5B57)),
                    box.caption + QStringLiteral("太长，最多") + width.captured(1) + QStringLiteral("个字")};
        if (type == QLatin1String("DATETIME"))
            return {QStringLiteral("2026-1-1"), QStringLiteral("两"), box.caption + QStringLiteral("不是一个合法的日期")};
        if (type == QLatin1String("DOUBLE") || type == QLatin1String("CURRENCY") || type == QLatin1String("LONG"))
            return {QStringLiteral("1"), QStringLiteral("两"), box.caption + QStringLiteral("必须是数字")};
        EXPECT_EQ(type, QStringLiteral("LONGTEXT")) << box.table.toStdString() << "." << box.column.toStdString();
        return {QStringLiteral("1"), QString(), QString()};
    }

    // Every declared box with what fits it, the customer 1, a first line, its
    // total and a sale date where the window has them: what the window asks
    // for besides its columns.
    static void fillFitting(ui::Form* window, const savepath::Declaration& declared, const std::vector<Fit>& fits)
    {
        for (std::size_t i = 0; i < declared.controls.size(); ++i) ui::setBoxText(window, declared.controls[i], fits[i].fits);
        if (window->hasControl(QStringLiteral("CustName"))) ui::setBoxText(window, QStringLiteral("CustName"), QStringLiteral("甲"));
        if (window->hasControl(QStringLiteral("KH_ID"))) ui::setBoxText(window, QStringLiteral("KH_ID"), QStringLiteral("1"));
        for (auto* list : window->findChildren<ui::ComboBox*>())
            if (!list->isEditable() && list->currentIndex() < 0 && list->count() > 0) list->setCurrentIndex(0);
        const char* const line[][2] = {{"product", "纸"}, {"Price", "1"}, {"zk", "100"}, {"num", "1"}};
        for (const auto& [column, text] : line)
            if (auto* box = ui::element<ui::TextBox>(window, QString::fromLatin1(column), 0)) box->setText(QString::fromUtf8(text));
        if (window->hasControl(QStringLiteral("totalMx"))) ui::setBoxText(window, QStringLiteral("totalMx"), QStringLiteral("1"));
        for (const char* date : {"salesdate", "Sal_Date"})
            if (window->hasControl(QString::fromLatin1(date))) ui::setBoxText(window, QString::fromLatin1(date), QStringLiteral("2026-1-1"));
    }

    QByteArray dataFiles() const
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        for (const char* name : {"hvcrm/hvcrm.hvd", "hvcrm/SMS.mdb"}) {
            QFile file(path(QString::fromLatin1(name)));
            if (file.open(QIODevice::ReadOnly)) hash.addData(file.readAll());
        }
        return hash.result();
    }
};

TEST_F(SavePath, EveryDeclaredBoxRefusesWhatItsColumnCannotHoldNamingItsBox)
{
    int windows = 0, boxes = 0;
    for (const QString& kind : ui::Windows::kinds()) {
        ui::Form* window = open(kind);
        const savepath::Declaration* declared = window ? savepath::declared(window) : nullptr;
        if (!declared) {
            ui::Windows::unloadAll();
            continue;
        }
        ++windows;
        const std::vector<columnrules::Box> declaredBoxes = declared->boxes;   // the window is loaded anew below
        const std::vector<QString> controls = declared->controls;
        const QString saveButton = declared->saveButton;
        std::vector<Fit> fits;
        for (const columnrules::Box& box : declaredBoxes) fits.push_back(fitOf(box));
        for (std::size_t i = 0; i < declaredBoxes.size(); ++i) {
            const QString& typed = fits[i].unfit;
            const QString& refusal = fits[i].refusal;
            if (typed.isEmpty()) continue;
            ui::Windows::unloadAll();
            window = open(kind);
            ASSERT_NE(window, nullptr) << kind.toStdString();
            // A box the window does not offer for typing now (the shared folder
            // of a computer that is no workstation) stores nothing.
            if (!window->control<QWidget>(controls[i])->isEnabled()) continue;
            ++boxes;
            fillFitting(window, *savepath::declared(window), fits);
            ui::setBoxText(window, controls[i], typed);
            const QByteArray before = dataFiles();
            messages.clear();
            clickWithMouse(window->control<QWidget>(saveButton));
            const std::string where = (kind + QLatin1Char(' ') + controls[i]).toStdString();
            ASSERT_EQ(messages.shown().size(), 1u) << where << ": " << messages.lastText().toStdString();
            EXPECT_EQ(messages.lastText().toStdString(), refusal.toStdString()) << where;
            EXPECT_EQ(dataFiles(), before) << where << ": nothing is stored";
            ASSERT_EQ(ui::Windows::loaded(kind), window) << where << ": the window stays open";
            EXPECT_EQ(ui::boxText(window, controls[i]), typed) << where << ": the typed text stays";
            EXPECT_EQ(window->focusWidget(), window->control<QWidget>(controls[i])) << where << ": the cursor is in the box";
        }
        ui::Windows::unloadAll();
    }
    // The windows of this program that save what is typed, found from their own declarations.
    EXPECT_GE(windows, 30);
    EXPECT_GE(boxes, 100);
}

} // namespace
