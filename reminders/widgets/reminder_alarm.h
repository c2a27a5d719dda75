// The two reminder timers (txTime, shTime), the watch on the database and the pop-up they
// open. They run from start; the reminder page, made when first opened, only edits.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "reminders/reminder_scheduler.h"
#include "reminders/widgets/reminder_popup.h"
#include "store/change_watch.h"

namespace appcontext {
struct AppContext;
}

namespace reminders {

class ReminderAlarm : public QObject {
    Q_OBJECT
public:
    // Starts watching the database; arms nothing until scheduleNextReminder().
    explicit ReminderAlarm(appcontext::AppContext& context, QObject* parent = nullptr);
    ~ReminderAlarm() override;

    // Arms txTime for the next reminder due today.
    void scheduleNextReminder();
    // What the two timers do when they fire (public so tests need not wait for them).
    void txTimeFired();
    void shTimeFired();
    // The database changed underneath (a sync, another program): a pop-up whose reminder is
    // no longer stored as shown closes quietly, and txTime is armed for what is due now.
    // Called by watchTimer and when the page or the pop-up is activated.
    void checkForChanges();

    QTimer& watchTimer() { return watchTimer_; }
    QTimer& txTime() { return txTime_; }
    QTimer& shTime() { return shTime_; }
    // The open pop-up, null when none is open.
    [[nodiscard]] ReminderPopup* popup() const { return popup_; }
    [[nodiscard]] const store::ReminderRecord& currentReminder() const {
        return scheduler_.currentReminder();
    }

signals:
    // A reminder was acknowledged in its pop-up.
    void remindersChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void reload();
    void openPopup();
    void onConfirmed(int32_t id);
    void onDeferred(int choice);

    appcontext::AppContext& context_;
    ReminderScheduler scheduler_;
    QTimer txTime_;
    QTimer shTime_;
    QTimer watchTimer_;
    store::ChangeWatch watch_;
    QPointer<ReminderPopup> popup_;
};

}  // namespace reminders
