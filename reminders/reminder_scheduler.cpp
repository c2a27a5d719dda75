// The scheduler opens a store per call, like every other handler, so it never holds a
// connection between timer events.
#include "reminders/reminder_scheduler.h"

#include <utility>

#include "store/compact_date.h"
#include "store/data_store.h"
#include "store/list_rows.h"

namespace reminders {

// Two checks route a reminder to the fixed short delay. First, its compact digits are no later
// than now's. Second, the seconds left come out zero or less. Otherwise the wait is the whole
// seconds between the two moments. Example: due 08:00:00 and seen at 07:59:30 gives 30 seconds, so
// 30000 ms.
int reminderDelayMs(int64_t txtodate, cal::DateTime now) {
    if (txtodate <= store::compactDateTime(now)) return kDueNowDelayMs;
    cal::DateTime moment;
    // Digits that name no moment cannot be waited for; show the reminder now.
    if (!store::fromCompactDateTime(txtodate, moment)) return kDueNowDelayMs;
    const int64_t seconds = cal::toSeconds(moment) - cal::toSeconds(now);
    if (seconds <= 0) return kDueNowDelayMs;
    return static_cast<int>(seconds * 1000);
}

// Index 3 gives 60 minutes, 3600000 ms. An index of -1 or 5 falls back to index 0, which gives
// 300000 ms.
int deferDelayMs(int index) {
    if (index < 0 || index >= int(kDeferChoices.size())) index = 0;
    return kDeferChoices[size_t(index)].minutes * 60000;
}

// The digits are parsed only to refuse ones that name no moment; the text itself is built from the
// digits as a string.
std::string dueTimeText(int64_t txtodate) {
    cal::DateTime moment;
    if (!store::fromCompactDateTime(txtodate, moment)) return {};
    return store::listDateTimeText(std::to_string(txtodate));
}

ReminderScheduler::ReminderScheduler(store::AppPaths paths, Clock clock)
    : paths_(std::move(paths)), clock_(std::move(clock)) {}

std::optional<int> ReminderScheduler::scheduleNextReminder() {
    const cal::DateTime now = clock_();
    store::DataStore db(paths_);
    // A store that cannot be read has nothing due, like a day without reminders; the next
    // change to the reminders schedules again.
    const store::Lookup<store::ReminderRecord> due =
        db.openDatabase() ? db.nextDueReminderToday(now) : store::Miss::Failed;
    // current_ is replaced before the early return, so a reminder that is no longer due never
    // stays current when nothing is due or the store fails.
    current_ = due.value_or(store::ReminderRecord{});
    if (!due) return std::nullopt;
    return reminderDelayMs(current_.txtodate, now);
}

Acknowledgement ReminderScheduler::acknowledgeReminder() {
    return acknowledgeReminder(current_.id);
}

Acknowledgement ReminderScheduler::acknowledgeReminder(const store::ReminderRecord& shown) {
    Acknowledgement result;
    // Failed also covers a store that cannot be opened. In that case armMs stays empty and the
    // caller's timers are left as they are. Done and Stale both read what is due next.
    store::DataStore::Guarded done = store::DataStore::Guarded::Failed;
    {
        store::DataStore db(paths_);
        if (db.openDatabase()) done = db.setReminderStatusAsShown(shown, 1);
    }
    result.acknowledged = done == store::DataStore::Guarded::Done;
    result.stale = done == store::DataStore::Guarded::Stale;
    if (done != store::DataStore::Guarded::Failed) result.armMs = scheduleNextReminder();
    return result;
}

Deferral ReminderScheduler::deferReminder(const store::ReminderRecord& shown, int choice) {
    Deferral result;
    // While the row is unchanged only the delay is answered and txTime is not touched. A changed
    // or deleted row instead arms txTime for what is due now.
    if (stillAsShown(shown)) {
        result.shMs = deferDelayMs(choice);
        return result;
    }
    result.stale = true;
    result.armMs = scheduleNextReminder();
    return result;
}

bool ReminderScheduler::stillAsShown(const store::ReminderRecord& shown) const {
    store::DataStore db(paths_);
    if (!db.openDatabase()) return true;
    const store::Lookup<store::ReminderRecord> row = db.getReminderById(shown.id);
    if (row.failed()) return true;
    // A deleted row answers false. So does a row with the same id whose fields differ in any way
    // == compares.
    return row && *row == shown;
}

Acknowledgement ReminderScheduler::acknowledgeReminder(int32_t shownId) {
    Acknowledgement result;
    {
        store::DataStore db(paths_);
        // Only the id is matched; success needs exactly one updated row. A failure leaves armMs
        // empty.
        result.acknowledged = db.openDatabase() && db.setReminderStatus(shownId, 1) == 1;
    }
    if (result.acknowledged) result.armMs = scheduleNextReminder();
    return result;
}

}  // namespace reminders
