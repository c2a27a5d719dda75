// Which reminder is armed next and after how long: the due rule lives in the store's
// query, the delays here. The main window turns the answers into its two timers.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "calendar/datetime.h"
#include "store/app_paths.h"
#include "store/records.h"

namespace reminders {

using Clock = std::function<cal::DateTime()>;

inline constexpr int kDueNowDelayMs = 3000;   // a moment that has come or passed today
inline constexpr int kDeferDelayMs = 300000;  // "remind me later": five minutes

// The txTime delay for a reminder at `txtodate` (compactDateTime) seen at `now`:
// kDueNowDelayMs when the moment is not later than now (to the second), else the whole
// seconds until it times 1000.
int reminderDelayMs(int64_t txtodate, cal::DateTime now);

struct Acknowledgement {
    bool acknowledged = false;  // the reminder was marked done
    std::optional<int> armMs;   // txTime delay of the next one, when one is due
};

class ReminderScheduler {
public:
    ReminderScheduler(store::AppPaths paths, Clock clock);

    // Fetches the next reminder due today and makes it the current one (the empty record
    // when none is due). Answers the txTime delay, or nothing when txTime stays as it is.
    std::optional<int> scheduleNextReminder();

    // Marks the current reminder done and, when that succeeded, schedules the next.
    Acknowledgement acknowledgeReminder();
    // The same for the reminder a pop-up shows, which may no longer be the current one
    // when a reminder was saved while the pop-up was open.
    Acknowledgement acknowledgeReminder(int32_t shownId);

    // The shTime delay; the record is not changed.
    [[nodiscard]] int deferReminder() const { return kDeferDelayMs; }

    [[nodiscard]] const store::ReminderRecord& currentReminder() const { return current_; }

private:
    store::AppPaths paths_;
    Clock clock_;
    store::ReminderRecord current_;
};

}  // namespace reminders
