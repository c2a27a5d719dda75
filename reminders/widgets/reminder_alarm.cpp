// The reminder timers and the pop-up they open.
#include "reminders/widgets/reminder_alarm.h"

#include <QEvent>

#include "appcontext/app_context.h"
#include "platform/desktop/clock.h"
#include "platform/desktop/screen.h"

namespace reminders {

ReminderAlarm::ReminderAlarm(appcontext::AppContext& context, QObject* parent)
    : QObject(parent),
      context_(context),
      scheduler_(context.paths, [&context] { return context.services.clock->now(); }),
      watch_(context.paths) {
    txTime_.setSingleShot(true);
    shTime_.setSingleShot(true);
    connect(&txTime_, &QTimer::timeout, this, &ReminderAlarm::txTimeFired);
    connect(&shTime_, &QTimer::timeout, this, &ReminderAlarm::shTimeFired);
    connect(&watchTimer_, &QTimer::timeout, this, &ReminderAlarm::checkForChanges);
    watchTimer_.start(store::kChangeWatchMs);
}

ReminderAlarm::~ReminderAlarm() {
    txTime_.stop();
    shTime_.stop();
    watchTimer_.stop();
}

bool ReminderAlarm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == popup_ && e->type() == QEvent::WindowActivate) checkForChanges();
    return QObject::eventFilter(watched, e);
}

void ReminderAlarm::checkForChanges() {
    if (watch_.changed()) reload();
}

void ReminderAlarm::reload() {
    if (popup_ && !scheduler_.stillAsShown(popup_->shown())) {
        // Closing answers nothing: the other item that may now hold the id stays as it is.
        popup_->disconnect(this);
        popup_->close();
        shTime_.stop();
    }
    // A shown pop-up keeps its reminder; what is due next is read anew either way.
    if (const std::optional<int> ms = scheduler_.scheduleNextReminder())
        txTime_.start(*ms);
    else
        txTime_.stop();
}

void ReminderAlarm::scheduleNextReminder() {
    if (const std::optional<int> ms = scheduler_.scheduleNextReminder()) txTime_.start(*ms);
}

void ReminderAlarm::txTimeFired() {
    txTime_.stop();
    openPopup();
}

void ReminderAlarm::shTimeFired() {
    shTime_.stop();
    // The reminder put off may have changed or gone meanwhile: show what is due now instead.
    if (!scheduler_.stillAsShown(scheduler_.currentReminder())) {
        reload();
        return;
    }
    openPopup();
}

void ReminderAlarm::openPopup() {
    // One reminder at a time: an open pop-up keeps the one it shows until it is answered;
    // confirming it arms whatever is due next.
    if (popup_) {
        popup_->raise();
        return;
    }
    const store::ReminderRecord& current = scheduler_.currentReminder();
    if (current.id == 0) return;
    const QSize screen =
        context_.services.screen ? context_.services.screen->size() : QSize(1024, 768);
    popup_ = new ReminderPopup(current, screen);
    connect(popup_, &ReminderPopup::confirmed, this, &ReminderAlarm::onConfirmed);
    connect(popup_, &ReminderPopup::deferred, this, &ReminderAlarm::onDeferred);
    popup_->installEventFilter(this);
    context_.windows.add(QStringLiteral("tixingWindows"), popup_);
    popup_->show();
}

void ReminderAlarm::onConfirmed(int32_t id) {
    // The pop-up emits before it closes, so it still holds the record it showed.
    const Acknowledgement ack = popup_ && popup_->shown().id == id
                                    ? scheduler_.acknowledgeReminder(popup_->shown())
                                    : scheduler_.acknowledgeReminder(id);
    // A stale pop-up has closed quietly; the reminder due now is armed instead.
    if (ack.armMs) txTime_.start(*ack.armMs);
    emit remindersChanged();
}

void ReminderAlarm::onDeferred(int choice) {
    if (!popup_) {
        shTime_.start(scheduler_.deferReminder(choice));
        return;
    }
    const Deferral d = scheduler_.deferReminder(popup_->shown(), choice);
    if (!d.stale)
        shTime_.start(d.shMs);
    else if (d.armMs)
        txTime_.start(*d.armMs);
}

}  // namespace reminders
