// When the desktop program syncs: at start, every 15 minutes, a few seconds after the last of
// a burst of local changes, and at once on "立即同步"; one pass at a time, and nothing at all
// without an account. A plain class on a caller-given clock, so the rules run without timers.
#pragma once

#include <chrono>
#include <optional>

namespace syncapp {

class SyncSchedule {
public:
    using Time = std::chrono::milliseconds;  // on any steady clock the caller chooses
    static constexpr Time kInterval = std::chrono::minutes(15);
    // Saving a reminder often comes in a burst (an edit, then another); wait for it to end.
    static constexpr Time kDebounce = std::chrono::seconds(5);

    // Whether an account is configured; without one nothing is ever due.
    void setConfigured(bool configured, Time now);
    [[nodiscard]] bool configured() const { return configured_; }

    // The program started: a pass is due at once.
    void programStarted(Time now);
    // A reminder or anniversary was saved or deleted here.
    void localChange(Time now);
    // "立即同步".
    void requestNow(Time now);

    // Whether a pass should start now.
    [[nodiscard]] bool due(Time now) const;
    // How long until a pass is due (zero when it is due now); nothing while a pass runs or
    // while no account is configured.
    [[nodiscard]] std::optional<Time> wait(Time now) const;

    // The caller started a pass; the next periodic one is an interval later.
    void passStarted(Time now);
    // The pass ended. An unreachable server is tried again at the next periodic tick; a
    // change made during the pass is sent by a pass of its own.
    void passFinished();
    [[nodiscard]] bool running() const { return running_; }

private:
    [[nodiscard]] std::optional<Time> nextDue() const;

    bool configured_ = false;
    bool running_ = false;
    std::optional<Time> periodic_;  // the next periodic pass
    std::optional<Time> change_;    // the debounced pass after local changes
    std::optional<Time> asked_;     // start or "立即同步"
};

}  // namespace syncapp
