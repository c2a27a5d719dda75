// The published arrangements: fetched, converted, checked, then stored.
#include "online/holidays_update.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "holidays/holidays_fetched.h"
#include "holidays/holidays_json.h"
#include "platform/bounded_file.h"

namespace online {

// The two timeouts are passed through unchanged; a body of exactly kMaxFileBytes still fits under
// this limit.
FetchLimits holidaysFetchLimits(long connectTimeoutMs, long totalTimeoutMs) {
    FetchLimits limits;
    limits.connectTimeoutMs = connectTimeoutMs;
    limits.totalTimeoutMs = totalTimeoutMs;
    // One byte over the cap is enough to know the answer is too large.
    limits.maxBodyBytes = holidays::kMaxFileBytes + 1;
    return limits;
}

namespace {

constexpr const char* kAttemptFileName = "holidays-fetched.day";

// The day is written zero-padded as year-month-day, so the same calendar day always gives the same
// text for the comparison in holidaysFetchDue.
std::string dayText(cal::DateTime now) {
    const cal::CivilTime c = cal::civil(now);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", c.year, c.month, c.day);
    return text;
}

}  // namespace

// A fetch is due when the marker file is missing, unreadable or over 64 bytes, or holds anything
// other than today's text exactly, so once marked it is asked at most once a day.
bool holidaysFetchDue(const std::string& dataDir, cal::DateTime now) {
    const platform::BoundedRead last = platform::readBoundedFile(dataDir + kAttemptFileName, 64);
    return last.error != platform::FileReadError::None || last.bytes != dayText(now);
}

// The mkdir result is ignored, since the directory usually exists already; if the file cannot be
// opened, nothing is marked and the fetch stays due.
void markHolidaysFetchAttempt(const std::string& dataDir, cal::DateTime now) {
    ::mkdir(dataDir.c_str(), 0700);
    const std::string path = dataDir + kAttemptFileName;
    // A link or FIFO planted under this name is not followed or waited on.
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::string day = dayText(now);
    // A short write only makes the next start ask again.
    [[maybe_unused]] const ssize_t n = ::write(fd, day.data(), day.size());
    ::close(fd);
}

// Outcomes: Off without a host, Unreachable for any fetch error but TooLarge, Unusable for too
// large, a failing status or a failed conversion, NotStored when storing fails, otherwise Stored.
HolidaysUpdate updateHolidays(const NetAccess& net, const OnlineHosts& hosts,
                              const std::string& dataDir) {
    using Outcome = HolidaysUpdate::Outcome;
    if (hosts.holidays.empty()) return {Outcome::Off, {}};
    const FetchResult got = net.fetch(hosts.holidays);
    switch (got.error) {
        case FetchError::None:
            break;
        case FetchError::TooLarge:
            return {Outcome::Unusable, "the answer is larger than " +
                                           std::to_string(holidays::kMaxFileBytes / 1024) + " KB"};
        default:
            return {Outcome::Unreachable, {}};
    }
    if (!got.ok())
        return {Outcome::Unusable,
                "the service answered with status " + std::to_string(got.status)};
    holidays::ConvertedAnswer converted = holidays::convertPublishedHolidays(got.body);
    // An empty converted text is the failure signal, and its error text is passed on unchanged.
    if (converted.text.empty()) return {Outcome::Unusable, std::move(converted.error)};
    std::string error;
    if (!holidays::storeFetchedCopy(dataDir, converted.text, error))
        return {Outcome::NotStored, std::move(error)};
    return {Outcome::Stored, {}};
}

}  // namespace online
