#include "login/frmlogin.h"

#include "common/database.h"
#include "common/fileupgrade.h"
#include "common/mymode.h"
#include "common/readfailure.h"
#include "common/recordingfile.h"
#include "common/schema.h"
#include "common/skin.h"
#include "common/sqltext.h"
#include "login/accounts.h"
#include "platform/db/busywait.h"
#include "platform/db/locale.h"
#include "platform/ui/desktop.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/waitcursor.h"
#include "platform/ui/windows.h"

#include <optional>

namespace login {

namespace {

constexpr quint32 kBoxColor = 0xFFF7EF;

// While another workstation holds a data file, the load's reads are tried
// this often, each try waiting for the file at most briefly: the window
// stays usable, and the login goes on by itself once the file is free.
constexpr int kTryAgainMs = 200;
constexpr int kTryWaitMs = 50;

const char* const kWaitingText = "另一台电脑正在使用数据文件，空出后会自动列出操作员";

// How long the login waits in all for another workstation's hold on a data
// file before it leaves the file's upgrade to the next try.
constexpr int kUpgradeWaitMs = 500;

const char* const kNoWorkModeText = "没能读出本机的工作模式设置，不知道该使用哪个数据文件，这次不能登录：";

// How long the start's purge of old recordings waits in all for another
// workstation's hold on the file before it leaves the purge to the next start.
constexpr int kPurgeWaitMs = 250;

void refuseLogin(const QString& text)
{
    ui::msgBox(text, ui::Buttons::Ok, ui::Icon::Error, QStringLiteral("用户登录"));
}

} // namespace

FrmLogin::FrmLogin()
    : ui::Form(QStringLiteral("frmLogin"))
{
    setSizeTwips(5100, 3900);
    addLabel(QStringLiteral("Label1"), QStringLiteral("用户名："), 960, 1140, 960, 255);
    text1_ = addComboBox(QStringLiteral("text1"), ui::ComboBox::PickOnly, 1920, 1080, 2280, 315);
    text1_->setBackColor(kBoxColor);
    addLabel(QStringLiteral("Label2"), QStringLiteral("密  码："), 960, 1620, 960, 255);
    text2_ = addTextBox(QStringLiteral("text2"), 1920, 1560, 2280, 315);
    text2_->setPasswordChar(QLatin1Char('#'));
    text2_->setBackColor(kBoxColor);
    Label3 = addLabel(QStringLiteral("Label3"), QString::fromUtf8(kWaitingText), 240, 2640, 4620, 255);
    Label3->setVisible(false);
    FileTimer = addTimer(QStringLiteral("FileTimer"), kTryAgainMs, false);
    FileTimer->onTimer = [this] { readWhatIsLeft(Wait::Briefly); };
    auto* ok = addPictureButton(QStringLiteral("command1"), ui::programPath(QStringLiteral("bmp/ok.bmp")),
                                1800, 2220, 1125, 375);
    auto* cancel = addPictureButton(QStringLiteral("command3"), ui::programPath(QStringLiteral("bmp/cancel.bmp")),
                                    3075, 2220, 1125, 375);

    ok->onClick = [this] { command1_Click(); };
    cancel->onClick = [this] { command3_Click(); };
    text2_->onKeyPress = [this](int& keyAscii) { text2_KeyPress(keyAscii); };
}

// Shows the window, then reads what it needs from the data files: on screen
// first, and never held up by another workstation's hold on a file, which
// the window says it waits for instead.
void FrmLogin::Form_Load()
{
    setCaption(QStringLiteral("Halvex来电显示客户管理系统(7.0)----用户登录"));
    ui::Windows::showWhileLoading(this);
    readWhatIsLeft(Wait::Briefly);
}

// Does the reads of the load not done yet. Tried by the load and the timer,
// a read waits only briefly: while another workstation holds the file the
// window says it waits (the line and the wait cursor) and tries again by
// itself. Tried by OK, the reads wait for the file as any action does. A
// read the file refused for another reason (a shared folder out of reach)
// says why at once; OK then reads again.
void FrmLogin::readWhatIsLeft(Wait wait)
{
    std::optional<db::Error> failure;
    {
        std::optional<db::busywait::Limit> brief;
        if (wait == Wait::Briefly) brief.emplace(kTryWaitMs);
        failure = readTheDataFiles();
    }
    const bool held = failure && failure->kind() == db::Error::Kind::Busy;
    // Set before a box, whose own event loop lets the timer try again.
    waitForTheFile(held);
    if (!failure || (held && wait == Wait::Briefly)) return;
    if (fileChosen_)
        ui::msgBox(readfailure::text(*failure));
    else
        refuseLogin(QString::fromUtf8(kNoWorkModeText) + readfailure::text(*failure));
}

void FrmLogin::waitForTheFile(bool waiting)
{
    if (waiting == FileTimer->isEnabled()) return;
    Label3->setVisible(waiting);
    FileTimer->setEnabled(waiting);
    ui::showWaitingForTheFile(waiting);
}

// Chooses the database of the run, lists the operators, brings the files up
// to date and purges old recordings. What refused the first step that could
// not be done (a file held by another workstation, a shared folder out of
// reach) is returned; that step and those after it are done at the next try.
// The operators come before the upgrade, which needs the file to itself: a
// colleague saving back to back keeps it from the upgrade, never from the
// login (OK and the main window try the upgrade again).
std::optional<db::Error> FrmLogin::readTheDataFiles()
{
    std::optional<db::Error> failure;
    if (!fileChosen_ && !chooseTheDataFile(failure)) return failure;
    if (!operatorsListed_ && !listOperators(failure)) return failure;
    if (!upToDate_) upToDate_ = upgradeTheDataFiles();
    if (!purged_) {
        purged_ = true;
        database::guarded([&] { purgeOldRecordings(*database::openMain(), delRecDay_); });
    }
    return failure;
}

// The work mode of this installation's own settings row decides the file. A
// row that cannot be read names no file: the login says so and waits,
// rather than work on the local file when the shop works on the shared one.
bool FrmLogin::chooseTheDataFile(std::optional<db::Error>& failure)
{
    Mymode::ConnectString.clear();
    QString connectString = database::localConnectString();
    QString workModel;
    const bool read = database::guarded([&] {
        auto settings = database::queryLocal(QStringLiteral("select * from DriveInfo"));
        if (settings->eof()) return;
        workModel = settings->field(QStringLiteral("WorkModel")).toText();
        if (workModel == QLatin1String("1"))
            connectString = database::connectStringFor(settings->field(QStringLiteral("WorkPath")).toText());
        delRecDay_ = settings->field(QStringLiteral("DelRecDay"));
    }, failure);
    if (!read) return false;
    // Where other workstations log into the same file (a workstation's
    // shared file, a server's own), the purge leaves their recordings alone.
    alone_ = workModel != QLatin1String("1") && workModel != QLatin1String("2");
    Mymode::ConnectString = connectString;
    fileChosen_ = true;
    return true;
}

// The files of the run, this installation's own ones too (the start left
// them when another workstation held them). A file held now is waited for
// only briefly: the operators can still be read beside a colleague's save.
bool FrmLogin::upgradeTheDataFiles()
{
    const db::busywait::Limit brief(kUpgradeWaitMs);
    const bool local = fileupgrade::upgrade(database::localConnectString());
    return Mymode::ConnectString == database::localConnectString() ? local
                                                                    : fileupgrade::upgrade(Mymode::ConnectString) && local;
}

// A data file that cannot be opened (a shared folder out of reach, a file
// another workstation holds) lists no one, and the caller says why: an empty
// list alone would read as a shop with no operators.
bool FrmLogin::listOperators(std::optional<db::Error>& failure)
{
    std::unique_ptr<db::Connection> connection;
    if (!database::guarded([&] { connection = database::openMain(); }, failure)) return false;
    QStringList operators;
    operatorsListed_ = database::guarded([&] {
        db::Recordset users;
        users.open(QStringLiteral("select * from sys_user"), *connection, db::CursorType::Keyset,
                   db::LockType::ReadOnly);
        for (; !users.eof(); users.moveNext()) operators << users.field(QStringLiteral("user_name")).toText();
    }, failure);
    // A list read only in part shows no one.
    if (operatorsListed_)
        for (const QString& name : operators) text1_->addItem(name);
    if (text1_->listCount() > 0) text1_->setListIndex(0);
    return operatorsListed_;
}

void FrmLogin::Form_Paint()
{
    skin::paint(this);
}

void FrmLogin::command1_Click()
{
    // Trying again after the load could not list the operators reads them
    // again; the operator then chooses among them.
    if (!operatorsListed_) {
        readWhatIsLeft(Wait::AsAnAction);
        return;
    }
    if (!upToDate_) upToDate_ = upgradeTheDataFiles();
    const QString name = db::trimBlanks(text1_->text());
    if (name.isEmpty()) {
        refuseLogin(QStringLiteral("用户名不能为空"));
        return;
    }
    // A busy file says so; it is no unknown name.
    std::optional<Account> account;
    if (!database::read([&] { account = findAccount(*database::openMain(), name); })) return;
    if (!account) {
        refuseLogin(QStringLiteral("用户名不存在,系统默认帐号选system，密码为空"));
        return;
    }
    if (db::trimBlanks(text2_->text()) != account->password) {
        refuseLogin(QStringLiteral("用户密码不对,系统默认帐号选system，密码为空"));
        return;
    }
    Mymode::OperatorName = account->name;
    Mymode::UserRights = account->rights;
    // The login stays in sight while the main window loads: what its load
    // waits for (a file another workstation holds now) is waited for under
    // the wait cursor over a window, never with nothing on screen.
    ui::Windows::open(QStringLiteral("frmMain"));
    ui::Windows::unload(this);
}

// With no other window shown, the program ends.
void FrmLogin::command3_Click()
{
    ui::Windows::unload(this);
}

void FrmLogin::text2_KeyPress(int& keyAscii)
{
    if (keyAscii == 13) command1_Click();
}

// Deletes the recordings of the calls logged up to the start of the day that
// lies DelRecDay days back and blanks their file names; the call-log rows stay.
// The days are rounded to a whole number (halves to even); a value that is not
// a number of 0 to 32767 purges nothing.
// The files are this computer's. Where other workstations log into the same
// file (a workstation's shared file, a server's own), a row whose recording is
// not in this computer's WavFile folder names another workstation's file and
// stays for that workstation's purge; a computer working alone blanks it.
// Only the rows that name a recording are read, by the index of those rows, so
// the start costs the same however long the call log grows; they are read
// outside any transaction, so nobody waits for the reading.
// The names are blanked first, in one committed write of those rows alone,
// each only while it still names the file read (a row changed meanwhile by
// another workstation keeps its name), and only then are the files deleted,
// so a row never names a deleted file; a file that cannot be deleted now (in
// use) gets its name back, for the next start to try again.
// The writes wait only briefly for another workstation: when the file is
// held, nothing is purged now and the next start purges it all.
void FrmLogin::purgeOldRecordings(db::Connection& connection, const db::Variant& delRecDay)
{
    if (!db::isNumeric(delRecDay)) return;
    const double days = db::roundHalfEven(delRecDay.toDouble());
    if (days < 0 || days > 32767) return;
    const QDate boundary = db::locale::now().date().addDays(-static_cast<qint64>(days));
    const db::busywait::Limit brief(kPurgeWaitMs);
    struct Recording {
        QString id;
        QString wavFile;
        QString path;
    };
    std::vector<Recording> old;
    const bool read = database::guarded([&] {
        db::Recordset calls;
        calls.open(QStringLiteral("select id, WavFile from Hv_Cidlist where ") + schema::namesARecording()
                       + QStringLiteral(" and DateTime <=") + sqltext::dateLiteral(boundary),
                   connection, db::CursorType::ForwardOnly);
        for (; !calls.eof(); calls.moveNext()) {
            const QString wavFile = calls.field(1).toText();
            if (db::trimBlanks(wavFile).isEmpty()) continue;
            // Only a recording directly inside WavFile is deleted: the rows may
            // come from the shared call log that every computer writes.
            const QString recording = recordingfile::pathOf(wavFile);
            if (recording.isEmpty()) continue;
            if (!alone_ && !recordingfile::present(recording)) continue;
            old.push_back({calls.field(0).toText(), wavFile, recording});
        }
    });
    if (!read || old.empty()) return;
    const auto setName = [&connection](const Recording& call, const QString& from, const QString& to) {
        return connection.execute(QStringLiteral("update Hv_Cidlist set WavFile=%1 where id=%2 and WavFile=%3")
                                      .arg(sqltext::quoted(to), call.id, sqltext::quoted(from)));
    };
    std::vector<const Recording*> blanked;
    const bool committed = database::guarded([&] {
        connection.beginTrans();
        for (const Recording& call : old)
            if (setName(call, call.wavFile, QString()) > 0) blanked.push_back(&call);
        connection.commitTrans();
    });
    if (!committed) {
        database::guarded([&] { connection.rollbackTrans(); });
        return;
    }
    for (const Recording* call : blanked)
        if (recordingfile::remove(call->path) == recordingfile::Removal::Refused)
            database::guarded([&] { setName(*call, QString(), call->wavFile); });
}

} // namespace login
