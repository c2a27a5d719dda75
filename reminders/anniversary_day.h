// The day's anniversaries as the main window shows them: the month-grid marks, and one
// pop-up for those the user has not yet acknowledged today.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calendar/anniversary.h"
#include "calpage/month_grid.h"
#include "store/data_store.h"
#include "store/records.h"

namespace reminders {

// The reminder pictures the pop-up uses (ReminderRecord::txtype as stored), and the stored
// type of a birthday (AnniversaryRecord::jntype).
inline constexpr int16_t kBirthdayPicture = 1;
inline constexpr int16_t kFestivalPicture = 4;
inline constexpr int16_t kBirthdayAnniversary = 1;

// One pop-up for all of the day's alerts, and the keys to remember once it is acknowledged.
struct AnniversaryNotice {
    store::ReminderRecord shown;  // the texts one per line; a birthday among them shows its picture
    std::vector<std::string> keys;
};

class AnniversaryDay {
public:
    // Reads the anniversaries; a database that cannot be opened or read leaves none, so the
    // grid simply shows no marks.
    explicit AnniversaryDay(const store::AppPaths& paths);

    [[nodiscard]] const std::vector<store::AnniversaryRecord>& records() const { return list_; }
    [[nodiscard]] std::vector<calpage::GridAnniversary> marks() const;
    // What is still to tell on `today`; none when nothing is, or every alert was acknowledged.
    [[nodiscard]] std::optional<AnniversaryNotice> notice(cal::CalendarDay today) const;

private:
    store::DataStore db_;
    std::vector<store::AnniversaryRecord> list_;
};

// Remembers the notice's keys, so the same alerts stay quiet until tomorrow (also after a
// restart). False when the database could not be opened or a key not written.
bool acknowledge(const store::AppPaths& paths, const std::vector<std::string>& keys);

}  // namespace reminders
