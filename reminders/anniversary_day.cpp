// The main window's anniversary marks and pop-up, read from the database without a display.
#include "reminders/anniversary_day.h"

#include "reminders/anniversary_alerts.h"
#include "store/stored_text.h"

namespace reminders {

// Each step runs only if the one before it succeeded, and a failure leaves list_ empty. db_ stays
// so that notice() can look up acknowledged keys.
AnniversaryDay::AnniversaryDay(const store::AppPaths& paths) : db_(paths) {
    if (db_.openDatabase() && db_.createTables()) {
        if (auto rows = db_.listAnniversaries()) list_ = std::move(*rows);
    }
}

std::vector<calpage::GridAnniversary> AnniversaryDay::marks() const {
    return gridAnniversaries(list_);
}

std::optional<AnniversaryNotice> AnniversaryDay::notice(cal::CalendarDay today) const {
    const std::vector<AnniversaryAlert> alerts =
        unacknowledged(anniversaryAlerts(list_, today), today, [&](const std::string& key) {
            const std::optional<int> n =
                db_.isOpen() ? db_.countSeenMessage(key) : std::optional<int>();
            return n && *n > 0;
        });
    if (alerts.empty()) return std::nullopt;
    AnniversaryNotice notice;
    notice.shown.txtype = kFestivalPicture;
    for (const AnniversaryAlert& a : alerts) {
        // The festival picture is the default, and a single birthday among the alerts turns the
        // whole pop-up to the birthday picture.
        if (a.record.jntype == kBirthdayAnniversary) notice.shown.txtype = kBirthdayPicture;
        if (!notice.shown.txcontent.empty()) notice.shown.txcontent += '\n';
        notice.shown.txcontent += store::toStoredText(a.text);
        // The keys are collected in the same order as the lines, for acknowledge() to record once
        // the pop-up is confirmed.
        notice.keys.push_back(acknowledgedKey(a, today));
    }
    return notice;
}

bool acknowledge(const store::AppPaths& paths, const std::vector<std::string>& keys) {
    store::DataStore db(paths);
    if (!db.openDatabase()) return false;
    bool all = true;
    // The write comes before the && with all, so every key is still written after an earlier one
    // failed; all just ends false.
    for (const std::string& key : keys) all = db.addSeenMessage(key) > 0 && all;
    return all;
}

}  // namespace reminders
