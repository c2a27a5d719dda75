// Texts and exit statuses of a sync pass.
#include "syncapp/sync_texts.h"

#include <ctime>

namespace syncapp {

// Groups outcomes into the tool's exit statuses. Only Ok gives 0.
int exitStatus(caldav::Outcome outcome) {
    using caldav::Outcome;
    switch (outcome) {
        case Outcome::Ok:
            return 0;
        case Outcome::Unreachable:
        case Outcome::LoginRefused:
            return kExitSyncUnreachable;
        case Outcome::Insecure:
        case Outcome::OtherOrigin:
            return kExitSyncConfig;
        case Outcome::NoCalendar:
        case Outcome::ServerError:
        case Outcome::LocalError:
        case Outcome::Cancelled:
            return kExitSyncFailed;
        case Outcome::Busy:
            return kExitSyncBusy;
    }
    // Reached only for a value outside the listed enumerators, since every case returns.
    return kExitSyncFailed;
}

std::string countsText(const caldav::Report& r) {
    return "发送 " + std::to_string(r.sent) + " 项，接收 " + std::to_string(r.received) +
           " 项，删除 " + std::to_string(r.deleted) + " 项，冲突 " + std::to_string(r.conflicts) +
           " 项";
}

// Builds the object by plain concatenation. Only the outcome is quoted, and the four counts are
// bare numbers.
std::string reportJson(const caldav::Report& r) {
    return "{\"outcome\": \"" + std::string(caldav::outcomeKey(r.outcome)) +
           "\", \"sent\": " + std::to_string(r.sent) +
           ", \"received\": " + std::to_string(r.received) +
           ", \"deleted\": " + std::to_string(r.deleted) +
           ", \"conflicts\": " + std::to_string(r.conflicts) + "}";
}

namespace {

// Returns an empty string if localtime_r fails. It also returns one if strftime cannot fit the
// result into the 32-byte buffer, because strftime then returns 0. The two formats used here give
// 16 and 19 characters.
std::string formatLocal(std::int64_t unixSeconds, const char* format) {
    const auto t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) return {};
    char buf[32];
    const std::size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return std::string(buf, n);
}

}  // namespace

std::string localTimeText(std::int64_t unixSeconds) {
    return formatLocal(unixSeconds, "%Y-%m-%d %H:%M");
}

std::string lastSyncText(const caldav::Status& s) {
    if (!s.lastSync) return "尚未同步";
    return "上次同步：" + localTimeText(*s.lastSync) + "，" + caldav::outcomeText(s.lastOutcome);
}

std::string statusJson(const caldav::Status& s) {
    std::string out = "{\"lastSync\": ";
    // With no sync yet, both lastSync and outcome become null, because a stored outcome means
    // nothing without a sync time.
    out += s.lastSync ? "\"" + formatLocal(*s.lastSync, "%Y-%m-%dT%H:%M:%S") + "\"" : "null";
    out += ", \"outcome\": ";
    out += s.lastSync ? "\"" + std::string(caldav::outcomeKey(s.lastOutcome)) + "\"" : "null";
    out += ", \"pending\": " + std::to_string(s.pending) + "}";
    return out;
}

std::string withoutSecret(std::string text, std::string_view secret) {
    // An empty secret would match at every position, and the loop below would never end.
    if (secret.empty()) return text;
    // The search resumes at at + 3, just past the inserted "***", so the mask itself is never
    // searched again. For example, with "pw=abc;abc" and secret "abc", the first match at 3 gives
    // "pw=***;abc". The next search starts at 6, finds a match at 7, and gives "pw=***;***".
    for (std::size_t at = text.find(secret); at != std::string::npos;
         at = text.find(secret, at + 3))
        text.replace(at, secret.size(), "***");
    return text;
}

}  // namespace syncapp
