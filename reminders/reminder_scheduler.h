// Which reminder is armed next and after how long: the due rule lives in the store's
// query, the delays here. The main window turns the answers into its two timers.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/datetime.h"
#include "store/app_paths.h"
#include "store/records.h"

namespace reminders {

using Clock = std::function<cal::DateTime()>;

inline constexpr int kDueNowDelayMs = 3000;   // a moment that has come or passed today
inline constexpr int kDeferDelayMs = 300000;  // "remind me later": five minutes

// The delays "稍后提醒" offers, in menu order; the first is what Escape chooses.
struct DeferChoice {
    std::string_view text;
    int minutes = 0;
};
inline constexpr std::array<DeferChoice, 5> kDeferChoices{{
    {"5分钟后", 5},
    {"10分钟后", 10},
    {"30分钟后", 30},
    {"1小时后", 60},
    {"明天此时", 24 * 60},
}};
static_assert(kDeferChoices[0].minutes * 60000 == kDeferDelayMs);
// The shTime delay of choice `index`; an index outside the menu gets the first choice's.
int deferDelayMs(int index);

// "2026-12-14 08:00", the moment a reminder was due, for its pop-up; "" when the stored
// digits name no moment.
std::string dueTimeText(int64_t txtodate);

// The txTime delay for a reminder at `txtodate` (compactDateTime) seen at `now`:
// kDueNowDelayMs when the moment is not later than now (to the second), else the whole
// seconds until it times 1000.
int reminderDelayMs(int64_t txtodate, cal::DateTime now);

struct Acknowledgement {
    bool acknowledged = false;  // the reminder was marked done
    bool stale = false;         // the row was no longer the one shown: nothing was changed
    std::optional<int> armMs;   // txTime delay of the next one, when one is due
};

// What a pop-up's "remind me later" does: put the shown reminder off by shMs, or, when the
// row changed underneath it, nothing to it and txTime armed for whatever is due now.
struct Deferral {
    bool stale = false;
    int shMs = 0;
    std::optional<int> armMs;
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

    // The same for the record a pop-up shows, and only while the stored row is exactly that
    // one: a sync may have removed it and given its id to another item.
    Acknowledgement acknowledgeReminder(const store::ReminderRecord& shown);
    Deferral deferReminder(const store::ReminderRecord& shown, int choice);

    // Whether `shown` is still stored as it is; a store that cannot be read says yes, so a
    // passing lock never takes a reminder off the screen.
    [[nodiscard]] bool stillAsShown(const store::ReminderRecord& shown) const;

    // The shTime delay (the first choice, or the one picked); the record is not changed.
    [[nodiscard]] int deferReminder() const { return kDeferDelayMs; }
    [[nodiscard]] int deferReminder(int choice) const { return deferDelayMs(choice); }

    [[nodiscard]] const store::ReminderRecord& currentReminder() const { return current_; }

private:
    store::AppPaths paths_;
    Clock clock_;
    store::ReminderRecord current_;
};

}  // namespace reminders
