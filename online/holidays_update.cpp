// The published arrangements: fetched, converted, checked, then stored.
#include "online/holidays_update.h"

#include "holidays/holidays_fetched.h"
#include "holidays/holidays_json.h"

namespace online {

FetchLimits holidaysFetchLimits(long connectTimeoutMs, long totalTimeoutMs) {
    FetchLimits limits;
    limits.connectTimeoutMs = connectTimeoutMs;
    limits.totalTimeoutMs = totalTimeoutMs;
    // One byte over the cap is enough to know the answer is too large.
    limits.maxBodyBytes = holidays::kMaxFileBytes + 1;
    return limits;
}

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
    if (converted.text.empty()) return {Outcome::Unusable, std::move(converted.error)};
    std::string error;
    if (!holidays::storeFetchedCopy(dataDir, converted.text, error))
        return {Outcome::NotStored, std::move(error)};
    return {Outcome::Stored, {}};
}

}  // namespace online
