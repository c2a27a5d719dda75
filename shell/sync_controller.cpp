// The sync timer, the password question and the worker that runs a pass.
#include "shell/sync_controller.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include "online/workers.h"
#include "syncapp/account_check.h"
#include "syncapp/sync_texts.h"

namespace shell {

namespace {

// Both a cancelled dialog and an empty entry count as declining, so an empty password never
// reaches the pass.
std::optional<std::string> askWithDialog(const QString& question) {
    bool ok = false;
    const QString typed = QInputDialog::getText(nullptr, QStringLiteral("同步密码"), question,
                                                QLineEdit::Password, QString(), &ok);
    if (!ok || typed.isEmpty()) return std::nullopt;
    return typed.toStdString();
}

// The steady clock cannot jump with changes to the wall clock, so the schedule's waits stay
// consistent.
std::chrono::milliseconds steadyNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

// The first part is the stored last-sync text when one was recorded, otherwise the outcome text.
// An Ok outcome adds the counts in full-width brackets, and any other outcome adds its detail
// after a colon. A positive pending count adds a second line.
QString statusTextOf(const caldav::Report& r, const std::optional<caldav::Status>& stored) {
    QString text;
    if (stored && stored->lastSync)
        text = QString::fromStdString(syncapp::lastSyncText(*stored));
    else
        text = QString::fromStdString(caldav::outcomeText(r.outcome));
    if (r.outcome == caldav::Outcome::Ok)
        text += QStringLiteral("（%1）").arg(QString::fromStdString(syncapp::countsText(r)));
    else if (!r.detail.empty())
        text += QStringLiteral("：%1").arg(QString::fromStdString(r.detail));
    if (stored && stored->pending > 0)
        text += QStringLiteral("\n待上传的更改：%1 项").arg(stored->pending);
    return text;
}

}  // namespace

// The real pass, dialog and steady clock are the defaults; tests replace them through the setters.
// The status shows "no account" until readAccount decides otherwise.
SyncController::SyncController(store::AppPaths paths, online::Workers& workers,
                               store::SyncCredentials& credentials, QObject* parent)
    : QObject(parent),
      paths_(std::move(paths)),
      workers_(workers),
      credentials_(credentials),
      sync_(caldav::syncOnce),
      ask_(askWithDialog),
      clock_(steadyNow),
      status_(QString::fromUtf8(store::kNoAccountText)) {
    // The timer is single-shot, so every firing goes back through arm and the next interval always
    // comes from the schedule.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &SyncController::timerFired);
}

void SyncController::readAccount() {
    const std::string iniPath = caldav::accountFilePath(paths_.environment());
    const store::Lookup<caldav::Account> found = caldav::loadAccount(iniPath);
    // The old account is dropped first, so a file that fails to load leaves no account behind.
    account_.reset();
    if (found) account_ = *found;
    // A hand-edited sync.ini may name plain http to another machine: nothing is sent there.
    std::optional<std::string> problem;
    if (account_) problem = syncapp::accountProblem(*account_);
    if (problem) account_.reset();
    // Reports a usable account only after the problem check, because an account rejected there
    // counts as not configured.
    schedule_.setConfigured(account_.has_value(), now());
    // The checks run in this order: the account's problem, then a failed read, then no account. A
    // usable account leaves the status as it was for the caller to set.
    if (problem)
        setStatus(QStringLiteral("同步账户无法使用：%1").arg(QString::fromStdString(*problem)));
    else if (found.failed())
        setStatus(QString::fromStdString("无法读取同步账户文件 " + iniPath));
    else if (!account_)
        setStatus(QString::fromUtf8(store::kNoAccountText));
}

void SyncController::start() {
    readAccount();
    if (account_) {
        if (const auto stored = caldav::readStatus(paths_); stored && stored->lastSync)
            setStatus(QString::fromStdString(syncapp::lastSyncText(*stored)));
        else
            setStatus(QString::fromUtf8("尚未同步"));
    }
    schedule_.programStarted(now());
    arm();
}

void SyncController::localChange() {
    schedule_.localChange(now());
    arm();
}

void SyncController::syncNow() {
    schedule_.requestNow(now());
    // A question declined earlier is asked again when the user presses the button.
    manualPending_ = true;
    declined_ = false;
    arm();
}

void SyncController::accountChanged() {
    // A new account may need a new password, so an earlier refusal no longer holds.
    declined_ = false;
    readAccount();
    schedule_.requestNow(now());
    arm();
}

void SyncController::arm() {
    // When there is no wait, the timer stops and nothing is scheduled.
    const std::optional<std::chrono::milliseconds> wait = schedule_.wait(now());
    if (!wait) {
        timer_.stop();
        return;
    }
    // The 24-hour cap keeps the count well inside QTimer's int milliseconds. A longer wait simply
    // fires early, finds nothing due and re-arms.
    timer_.start(
        int(std::min(wait->count(), std::chrono::milliseconds{std::chrono::hours{24}}.count())));
}

void SyncController::timerFired() {
    if (starting_) return;  // the pass being started re-arms the timer when it has begun
    if (schedule_.due(now())) {
        starting_ = true;
        begin(manualPending_);
        starting_ = false;
    }
    arm();
}

void SyncController::begin(bool manual) {
    // Cleared before the account check, so a manual request never carries over into a later timed
    // pass.
    manualPending_ = false;
    if (!account_) return;
    store::SyncCredentials::Lookup found = credentials_.find(*account_);
    if (!found.password) {
        // Asked once per run at the first pass; a timed pass after "cancel" does not nag.
        if (declined_ && !manual) {
            // Reported to the schedule as a pass that started and finished, with no question
            // asked.
            schedule_.passStarted(now());
            schedule_.passFinished();
            setStatus(QString::fromUtf8(store::kNoPasswordText));
            return;
        }
        const std::optional<std::string> typed =
            ask_(QString::fromStdString(store::passwordQuestion(found.keyring, *account_)));
        if (!typed) {
            declined_ = true;
            schedule_.passStarted(now());
            schedule_.passFinished();
            setStatus(QString::fromUtf8(store::kNoPasswordText));
            return;
        }
        // Remembered before the pass runs. If the server refuses the login, passFinished forgets
        // it again.
        credentials_.remember(*account_, *typed);
        found.password = typed;
    }
    schedule_.passStarted(now());
    setStatus(QString::fromUtf8(store::kSyncRunningText));
    // The posted result checks this pointer, so a controller destroyed during the pass is never
    // touched.
    QPointer<SyncController> self(this);
    const bool started =
        workers_.startWorker([self, sync = sync_, paths = paths_, account = *account_,
                              password = *found.password](online::WorkerContext& ctx) {
            caldav::Options options;
            options.cancel = ctx.cancelFlag();
            const caldav::Report report = sync(paths, account, password, options);
            // The stored status is read on the worker too, so its file is never read on the
            // interface thread.
            const std::optional<caldav::Status> stored = caldav::readStatus(paths);
            ctx.post([self, report, stored] {
                if (self) self->passFinished(report, stored);
            });
        });
    // If no worker could start, the schedule is told the pass is over.
    if (!started) schedule_.passFinished();
}

void SyncController::passFinished(const caldav::Report& report,
                                  const std::optional<caldav::Status>& stored) {
    // The schedule is told first, so the arm at the end computes its wait from a finished pass.
    schedule_.passFinished();
    // A refused login means the remembered password is wrong: ask again next time.
    if (report.outcome == caldav::Outcome::LoginRefused && account_) credentials_.forget(*account_);
    setStatus(statusTextOf(report, stored));
    // A pass that only sent changes brings nothing new, so it does not make the windows reload.
    if (report.received > 0 || report.deleted > 0 || report.conflicts > 0) emit dataChanged();
    arm();
}

void SyncController::setStatus(const QString& text) {
    status_ = text;
    // Emitted on every call, even when the text is unchanged.
    emit statusChanged(text);
}

}  // namespace shell
