// Two-way sync of the reminders and anniversaries with one CalDAV calendar. One call does
// one whole pass (discover, pull, push) on the calling thread; the desktop program runs it
// on a worker, the terminal tool directly. The password is passed in and never kept,
// logged or put into a message.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/anniversary.h"
#include "store/app_paths.h"
#include "store/lookup.h"

namespace caldav {

// The account as sync.ini's [caldav] section holds it. No password: that lives in the keyring.
struct Account {
    std::string url;  // the server (or its calendar home); https, or http to loopback only
    std::string user;
    std::string calendar;  // a calendar's display name or its path; created when missing
    // sync.ini's lunar_rule=rscale: lunar anniversaries also carry the RFC 7529 rule, which
    // many clients refuse; by default they go as dated days only.
    bool lunarRscale = false;

    friend bool operator==(const Account&, const Account&) = default;
};

// $XDG_CONFIG_HOME/qorvel-wnl/sync.ini (~/.config/... when the variable is unset).
std::string accountFilePath(const platform::Environment& env);
// The account, or why there is none: NoRow when the file or its url/user is missing, Failed
// when the file is there but cannot be read (no permission, a directory, not a plain file).
store::Lookup<Account> loadAccount(const std::string& iniPath);
// Writes the file atomically (temporary file, then rename); false on failure.
[[nodiscard]] bool writeAccount(const std::string& iniPath, const Account& account);

enum class Outcome {
    Ok,
    Unreachable,   // no connection, timeout, TLS failure: local changes stay queued
    LoginRefused,  // 401/403
    Insecure,      // plain http to a host that is not loopback, or a redirect off http(s)
    NoCalendar,    // no calendar home, or the calendar could neither be found nor made
    ServerError,   // an answer the sync cannot use (5xx, malformed XML, ...)
    LocalError,    // the database could not be read or written
    Cancelled,     // the program is stopping; what was done is kept and resumes next time
    OtherOrigin,   // the server sent the pass to another scheme, host or port: stopped there,
                   // so the password never leaves the configured server
    Busy,          // another pass on the same data folder is running; nothing was done
};

// A short Chinese sentence for the outcome, for the settings page and the terminal.
std::string outcomeText(Outcome outcome);
// A stable ASCII name, stored in the database and printed for scripts: "ok",
// "unreachable", "login-refused", ...
std::string_view outcomeKey(Outcome outcome);
// The outcome a stored key names; nothing for a key this build does not know.
std::optional<Outcome> outcomeFromKey(std::string_view key);

struct Report {
    Outcome outcome = Outcome::LocalError;
    int sent = 0;        // items created or changed on the server
    int received = 0;    // items created or changed locally from the server
    int deleted = 0;     // deletions carried either way
    int conflicts = 0;   // items both sides changed; the loser is kept as a copy
    int requests = 0;    // HTTP requests made
    std::string detail;  // extra words for the user (never the password)
};

// The points of a pass where what it did so far is on disk (or only on the server) and a
// crash must leave nothing that the next pass cannot set right.
enum class Step {
    IntentWritten,   // the hashes of what is about to go up are stored
    PutAnswered,     // the server answered a PUT; nothing of the answer is stored yet
    MapWritten,      // confirmed writes are stored in the map
    DeleteAnswered,  // the server answered a DELETE; the item's map row is still there
    BatchFetched,    // one multiget answer is in; nothing of it is stored yet
    TokenSaved,      // what was pulled is stored, with the new sync token
};

struct Options {
    const std::atomic<bool>* cancel = nullptr;  // may be null
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    // Called before each HTTP request with its number in the pass (1, 2, ...); may be
    // empty. Tests use it to stop the server or the process at a chosen point.
    std::function<void(int request)> beforeRequest;
    // Called when a request's answer is in, before the pass acts on it; may be empty.
    // Tests use it to end the process just after the server took a write.
    std::function<void(int request, const std::string& method, long status)> afterResponse;
    // Called as the pass reaches each step; may be empty. Tests end the process there.
    std::function<void(Step)> atStep;
    // How long to wait for another pass on the same data folder to end before giving up
    // with Outcome::Busy.
    long lockWaitMs = 5000;
    // The day the pass takes as today (the local date when empty): it places the dated days
    // of lunar anniversaries. Tests set it to cross a new year.
    std::optional<cal::CalendarDay> today;
};

// One pass against the account's calendar, for the database at `paths`. Safe to run while
// another process (the desktop program or the terminal tool) has the same database open.
// One pass at a time per data folder, across processes: a lock file there (sync.lock)
// makes a second pass wait up to Options::lockWaitMs, then answer Outcome::Busy.
Report syncOnce(const store::AppPaths& paths, const Account& account, const std::string& password,
                const Options& options = {});

// The path of `href` (as a server wrote it) when it names a member of the calendar at
// `calendarUrl`: same origin, directly inside the collection, no dot segments. Empty
// otherwise: such hrefs are ignored, never read from or written to.
std::string memberPath(const std::string& calendarUrl, const std::string& href);

// Whether deleting `vanishing` of the `mapped` items both sides share, in one pass, looks
// like a side that lost its data rather than a user's choice: then none is deleted and the
// report says why. Three or more, and more than half.
bool massDeletion(int vanishing, int mapped);

// What the last pass left in the database, for the settings page and `qorvel-cal sync --status`.
struct Status {
    std::optional<std::int64_t> lastSync;  // Unix seconds of the last finished pass
    Outcome lastOutcome = Outcome::Ok;
    int pending = 0;  // local changes not yet on the server
};
std::optional<Status> readStatus(const store::AppPaths& paths);

}  // namespace caldav
