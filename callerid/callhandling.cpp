// One caller ID: the number cleaned and published, the call-log row (left
// waiting for the call-log writer, which finds its contact), the caller asked
// of the reader thread; when its answer comes, the pop-up and the status
// strip, with the options read with it. A caller the file did not answer for
// is shown so until it is looked up. Today's calls are listed again once the
// writer has written the call.
#include "callerid/gtmain.h"
#include "callerid/gtbusyno.h"
#include "callerid/gtnewno.h"
#include "callerid/numberarea.h"

#include "common/database.h"
#include "common/mymode.h"
#include "platform/db/busywait.h"
#include "platform/db/locale.h"
#include "platform/ui/keypress.h"
#include "platform/ui/windows.h"

#include <QTimer>

namespace callerid {

namespace {

constexpr int kShortNumber = 7;     // fewer digits get an "X"
constexpr int kShortestLogged = 5;  // characters, "X" included

// The status strip's customer while the caller is not looked up: another
// workstation holds the file, or the look-up is still under way.
const char* const kFileHeld = "数据文件正忙，客户暂时查不到";
const char* const kUnderWay = "正在查这个号码的客户";

// The ASCII digits of the box's text, in their order; everything else
// (NULs, separators, letters, full-width digits) is dropped.
QString digitsOf(const QByteArray& text)
{
    QString digits;
    for (const char c : text)
        if (c >= '0' && c <= '9') digits += QLatin1Char(c);
    return digits;
}

QString callTime()
{
    return QStringLiteral("来电时间:") + db::locale::now().toString(QStringLiteral("HH:mm"));
}

} // namespace

void GtMain::HandleCallerID(const QByteArray& callerIdText)
{
    // 1.-2. Clean-up and the short-number mark.
    TelNo_ = digitsOf(callerIdText);
    if (TelNo_.size() < kShortNumber) TelNo_ += QLatin1Char('X');

    // 3. Options, read here only when the file answers at once (the read
    // never waits); else those read last (at the start, with an earlier
    // caller, or in an earlier run). The reader reads them again with the
    // caller, and its answer decides the pop-up. RecordFlag is taken now.
    readCallerIdOptions();
    if (recordFlagRead_) RecordFlag_ = *recordFlagRead_;

    // 4.-5. The outside-line prefix, then the number is published.
    if (!outLine_.isEmpty() && TelNo_.left(1) == outLine_) TelNo_.remove(0, 1);
    PhoneID_ = TelNo_;

    // 6. Too short to be a caller.
    if (TelNo_.trimmed().isEmpty() || TelNo_.size() < kShortestLogged) return;
    ++calls_;

    // 7.-8. The caller is looked up by the reader while the call is kept;
    // the pop-up follows the answer, so the call is kept before it.
    const waitingcalls::Call call = thisCall();
    pending_.push_back({calls_, TelNo_.trimmed(), PhoneID_, TelNo_, callTime(), db::locale::now()});
    pending_.back().rang.start();
    reader_.lookUp(calls_, TelNo_.trimmed(), Mymode::ConnectString);
    keep({0, Mymode::ConnectString, call, {}});

    // 11. Today's calls, once the writer has written this one.
    todayDue_ = true;
}

void GtMain::readCallerIdOptions()
{
    std::optional<MonitorReader::Options> options;
    const db::busywait::Limit atOnce(0);
    if (database::guarded([&] { options = MonitorReader::optionsOf(*database::openMain()); })) useOptions(options);
}

// Those this desk last read of the data file, in this run or an earlier one:
// a start while another workstation holds the file works with them.
void GtMain::useKeptOptions()
{
    const std::optional<MonitorReader::Options> kept = store_.options(Mymode::ConnectString);
    if (!kept) return;
    outLine_ = kept->outLine;
    isPop_ = kept->isPop;
    recordFlagRead_ = kept->recordFlag;
}

// Options the file did not give (the row missing) are those read last.
// RecordFlag takes the value read at a caller ID, or read last then; those
// read at the start wait for the first caller. Those read are kept for the
// next start.
void GtMain::useOptions(const std::optional<MonitorReader::Options>& options)
{
    if (!options) return;
    outLine_ = options->outLine;
    isPop_ = options->isPop;
    recordFlagRead_ = options->recordFlag;
    database::guarded([&] { store_.keepOptions(Mymode::ConnectString, *options); });
}

// The call's row as it waits in the store: the number as cleaned and the
// operator; the writer finds its contact and its area as it writes the row,
// off this thread. A mobile number written with a leading "0" is published
// without it, as the area's lookup reads it.
waitingcalls::Call GtMain::thisCall()
{
    waitingcalls::Call call;
    call.when = db::locale::now();
    call.number = TelNo_;
    call.lookedUp = false;
    call.operatorName = Mymode::OperatorName;
    numberarea::dropMobileZero(PhoneID_);
    return call;
}

// The reader's answer for a caller. Not looked up: its notice shows until
// the next answer. Looked up: the notice closes and the caller's card or
// the unknown-caller window pops up (9., 10.), unless the operator closed
// the notice once the call was over; the status strip shows the outcome
// only for the last call.
void GtMain::callerAnswered(const MonitorReader::Caller& answer)
{
    const auto found = std::find_if(pending_.begin(), pending_.end(),
                                    [&](const PendingCaller& pending) { return pending.call == answer.call; });
    if (found == pending_.end()) return;
    if (!answer.lookedUp) {
        showCallerNotLookedUp(*found);
        return;
    }
    useOptions(answer.options);
    if (answer.options) RecordFlag_ = answer.options->recordFlag;
    const bool popUps = isPop_ == QLatin1String("1");
    const bool noticeOpen = noticeShown(*found);
    // A notice still open is replaced. A notice closed while the caller was
    // on the line (an Esc meant for another window) keeps nothing away; one
    // closed after the call ended, or a call long over, pops up nothing now.
    const bool closedAfterTheCall = found->noticeOpened && !noticeOpen && found->ended && !found->closedOnLine;
    const bool popUp = popUps && !longOver(*found) && !closedAfterTheCall;
    const PendingCaller pending = *found;
    pending_.erase(found);
    if (noticeOpen) ui::Windows::unload(pending.notice.data());
    const bool last = pending.call == calls_;
    if (answer.contact) {
        Label1[2]->setVisible(false);
        Label1[5]->setVisible(true);
        // A contact whose customer is not stored pops up nothing (the card
        // would show the customer of an earlier call).
        if (!answer.customer || !popUps) return;
        if (last) writeStatusStrip(pending.phoneId, pending.time, answer.customer->name);
        if (popUp) showKnownCaller(*answer.customer, answer.card);
    } else {
        showUnknownCaller(pending.phoneId, pending.telNo, pending.time, popUp, last);
    }
}

// The caller's customer card pops up as a new window, showing what the
// reader read for it: its load reads nothing of the file.
void GtMain::showKnownCaller(const callercontact::Customer& customer, std::shared_ptr<cardview::FirstView> card)
{
    Mymode::handOverCustomer(customer.id);
    if (!ui::Windows::isDefined(QStringLiteral("frmCustDetail"))) return;
    ui::Windows::openNew(QStringLiteral("frmCustDetail"), [&card](ui::Form& window) {
        if (auto* shows = dynamic_cast<cardview::ShowsFirstView*>(&window); shows && card) shows->takeFirstView(card);
    });
    prepareNextCard();
}

// With pop-ups on, the next caller's card is made ahead while the line is
// quiet: the card then pops up at the cost of showing what the reader read.
void GtMain::prepareNextCard()
{
    // Through the guard of every handler: a failure while making the card
    // is told and the program goes on.
    QTimer::singleShot(kPrepareCardMs, this, [this] {
        ui::fire(ui::ClickHandler([this] {
            // A monitor unloaded meanwhile (the program ending) makes nothing.
            if (unloading() || isPop_ != QLatin1String("1")) return;
            if (ui::Windows::isDefined(QStringLiteral("frmCustDetail")))
                ui::Windows::prepareNew(QStringLiteral("frmCustDetail"));
        }));
    });
}

// The unknown-caller window, showing the call's own number (a caller looked
// up late is not the monitor's last caller), and the number's area in the
// status strip.
void GtMain::showUnknownCaller(const QString& phoneId, const QString& telNo, const QString& time, bool popUp,
                               bool statusStrip)
{
    if (popUp && ui::Windows::isDefined(QStringLiteral("GtNewNo")))
        if (auto* window = dynamic_cast<GtNewNo*>(ui::Windows::openNew(QStringLiteral("GtNewNo"))))
            if (phoneId != PhoneID_ || telNo != TelNo_) window->showCaller(phoneId, telNo);
    if (!statusStrip) return;
    QString areaOf = phoneId;
    QString area;
    const bool named = database::guarded([&] { area = AreaOfNumber(areaOf); });
    writeStatusStrip(areaOf, time, named ? std::optional<QString>(area) : std::nullopt);
}

// The caller is not looked up yet: with pop-ups on, the number is shown with
// a notice in place of the card or the unknown-caller window, which follow
// once it is; the status strip says so for the last call. Both say why, as
// the reader knows it now: another workstation holds the file, or the
// look-up is still under way (the reader busy with earlier requests, a
// loaded desk, a file out of reach tried again); they follow when that
// changes. With pop-ups off the strip waits for the answer, as a known
// caller then leaves it alone.
void GtMain::showCallerNotLookedUp(PendingCaller& pending)
{
    if (isPop_ != QLatin1String("1")) return;
    const bool held = reader_.fileHeld();
    if (pending.heldShown == held) return;
    pending.heldShown = held;
    if (!pending.noticeOpened && ui::Windows::isDefined(QStringLiteral("GtBusyNo"))) {
        pending.noticeOpened = true;
        if (auto* notice = dynamic_cast<GtBusyNo*>(ui::Windows::openNew(QStringLiteral("GtBusyNo")))) {
            notice->showCaller(pending.phoneId);
            pending.notice = notice;
        }
    }
    if (noticeShown(pending)) static_cast<GtBusyNo*>(pending.notice.data())->showReason(held);
    if (pending.call == calls_)
        writeStatusStrip(pending.phoneId, pending.time, QString::fromUtf8(held ? kFileHeld : kUnderWay));
}

bool GtMain::noticeShown(const PendingCaller& pending)
{
    const std::vector<ui::Form*> loaded = ui::Windows::all();
    return pending.notice && std::find(loaded.begin(), loaded.end(), pending.notice.data()) != loaded.end();
}

bool GtMain::longOver(const PendingCaller& pending) const
{
    return pending.rangAt.msecsTo(db::locale::now()) >= kPopUpLateMs;
}

// Callers the reader has not answered in time (busy with an earlier caller
// or the day's calls, or the desk loaded) are shown as not looked up, as a
// caller the file did not answer for; those shown so follow the reason.
void GtMain::showLateCallersNotLookedUp()
{
    for (PendingCaller& pending : pending_)
        if (pending.noticeOpened || pending.rang.elapsed() >= kNoticeAfterMs) showCallerNotLookedUp(pending);
}

// The call on a line is over (the line cut, or the next caller on it): a
// notice closed before now was closed while its caller was on the line, and
// the line no longer holds the caller's number nor the call's row.
void GtMain::lineCallEnded(std::int16_t channel)
{
    ChNumber[channel].clear();
    ChCallKey[channel].clear();
    for (PendingCaller& pending : pending_) {
        if (pending.line != channel || pending.ended) continue;
        pending.ended = true;
        pending.closedOnLine = pending.noticeOpened && !noticeShown(pending);
    }
}

// The caller in the main window's status strip (only a loaded main window);
// without a text, the customer-or-area label keeps what it showed.
void GtMain::writeStatusStrip(const QString& phoneId, const QString& time, const std::optional<QString>& customerOrArea)
{
    setMainLabel(QStringLiteral("RecTel"), phoneId);
    setMainLabel(QStringLiteral("Label15"), time);
    if (customerOrArea) setMainLabel(QStringLiteral("Label14"), *customerOrArea);
}

void GtMain::setMainLabel(const QString& name, const QString& text)
{
    ui::Form* mainWindow = ui::Windows::loaded(QStringLiteral("frmMain"));
    if (!mainWindow || !mainWindow->hasControl(name)) return;
    mainWindow->control<ui::Label>(name)->setCaption(text);
}

} // namespace callerid
