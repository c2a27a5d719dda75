// The desktop program's CalDAV sync: SyncSchedule says when, a worker of the online
// subsystem runs the pass, and the result comes back here on the interface thread. The
// password is asked for on this thread before a pass starts, never on the worker.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "caldav/sync.h"
#include "store/app_paths.h"
#include "syncapp/sync_account.h"
#include "syncapp/sync_schedule.h"

namespace online {
class Workers;
}

namespace shell {

class SyncController : public QObject {
    Q_OBJECT
public:
    using SyncFunction =
        std::function<caldav::Report(const store::AppPaths&, const caldav::Account&,
                                     const std::string& password, const caldav::Options&)>;
    // Asks for the password with `question`; nothing when the user declines.
    using Asker = std::function<std::optional<std::string>(const QString& question)>;
    using Clock = std::function<std::chrono::milliseconds()>;

    SyncController(store::AppPaths paths, online::Workers& workers,
                   store::SyncCredentials& credentials, QObject* parent = nullptr);

    // Tests hand their own pass, question and clock.
    void setSyncFunction(SyncFunction f) { sync_ = std::move(f); }
    void setAsker(Asker a) { ask_ = std::move(a); }
    void setClock(Clock c) { clock_ = std::move(c); }

    // The program started: reads sync.ini and syncs when an account is configured.
    void start();
    // A reminder or anniversary changed here.
    void localChange();
    // "立即同步".
    void syncNow();
    // sync.ini was saved: read it again.
    void accountChanged();

    // What the timer does when it fires (public so tests need not wait for it).
    void timerFired();

    [[nodiscard]] QString statusText() const { return status_; }
    [[nodiscard]] const syncapp::SyncSchedule& schedule() const { return schedule_; }
    QTimer& timer() { return timer_; }

signals:
    // A pass brought in or deleted something: the reminders, the grid and the data window
    // read the database again.
    void dataChanged();
    // The last sync and its outcome, or what keeps it from running.
    void statusChanged(const QString& text);

private:
    void readAccount();
    void arm();
    // Starts a pass when one is due; `manual` lets it ask for a password again.
    void begin(bool manual);
    void passFinished(const caldav::Report& report, const std::optional<caldav::Status>& status);
    void setStatus(const QString& text);
    [[nodiscard]] std::chrono::milliseconds now() const { return clock_(); }

    store::AppPaths paths_;
    online::Workers& workers_;
    store::SyncCredentials& credentials_;
    std::optional<caldav::Account> account_;
    syncapp::SyncSchedule schedule_;
    QTimer timer_;
    SyncFunction sync_;
    Asker ask_;
    Clock clock_;
    QString status_;
    // The user declined the password question: timed passes stop asking for this run.
    bool declined_ = false;
    bool manualPending_ = false;
    // The keyring and the password dialog run event loops of their own: a timer firing in
    // one must not start a second pass (or a second question) before this one has begun.
    bool starting_ = false;
};

}  // namespace shell
