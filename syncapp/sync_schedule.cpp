// The sync timing rules.
#include "syncapp/sync_schedule.h"

#include <algorithm>

namespace syncapp {

// Only a change from unconfigured to configured asks for an immediate pass, so calling this again
// with true keeps the pending times. Calling it with false drops all three times, and nextDue()
// then returns nothing.
void SyncSchedule::setConfigured(bool configured, Time now) {
    const bool added = configured && !configured_;
    configured_ = configured;
    if (!configured) {
        periodic_.reset();
        change_.reset();
        asked_.reset();
    } else if (added) {
        // A newly saved account syncs right away, then on the interval.
        asked_ = now;
    }
}

void SyncSchedule::programStarted(Time now) {
    if (configured_) asked_ = now;
}

void SyncSchedule::localChange(Time now) {
    if (configured_) change_ = now + kDebounce;
}

void SyncSchedule::requestNow(Time now) {
    if (configured_) asked_ = now;
}

// Picks the earliest of the three pending times. For example, with periodic_ at 900000 ms, change_
// at 5000 and asked_ unset, the result is 5000. It is empty when none is set.
std::optional<SyncSchedule::Time> SyncSchedule::nextDue() const {
    if (!configured_) return std::nullopt;
    std::optional<Time> next;
    for (const std::optional<Time>& t : {periodic_, change_, asked_})
        if (t && (!next || *t < *next)) next = t;
    return next;
}

bool SyncSchedule::due(Time now) const {
    if (running_) return false;
    const std::optional<Time> next = nextDue();
    return next && *next <= now;
}

std::optional<SyncSchedule::Time> SyncSchedule::wait(Time now) const {
    if (running_) return std::nullopt;
    const std::optional<Time> next = nextDue();
    if (!next) return std::nullopt;
    // An overdue pass gives zero rather than a negative wait: with the next time at 1000 and now
    // at 3000, the result is 0.
    return std::max(Time(0), *next - now);
}

void SyncSchedule::passStarted(Time now) {
    running_ = true;
    // This pass carries every change made so far and answers every request.
    change_.reset();
    asked_.reset();
    periodic_ = now + kInterval;
}

void SyncSchedule::passFinished() { running_ = false; }

}  // namespace syncapp
