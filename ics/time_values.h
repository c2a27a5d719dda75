// iCalendar dates, date-times, durations and time zones, read from the bounded tree. A
// VTIMEZONE is evaluated only in the shapes a yearly rule can take, in a bounded number of
// steps; any other zone is unknown, never expanded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ics/reader.h"

namespace ics {

// "YYYYMMDD" or "YYYYMMDDTHHMMSS[Z]" as written: the wall clock of its own zone.
struct TimeValue {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool isDate = false;
    bool utc = false;
    std::string tzid;  // empty: floating (or UTC)

    // Seconds since 1899-12-30 00:00 of the wall clock.
    [[nodiscard]] int64_t wallSeconds() const;
};

std::optional<TimeValue> parseTime(std::string_view value, bool isDate);
// A DTSTART-like property: VALUE=DATE and TZID taken into account.
std::optional<TimeValue> timeOf(const Property& p);

// Seconds of "[+-]P[nW][nD][T[nH][nM][nS]]"; nothing for anything else.
std::optional<int64_t> parseDuration(std::string_view value);

// Whether a wall clock (seconds since 1899-12-30) lies in the years 100-9999.
bool isValidWall(int64_t wallSeconds);
// "YYYYMMDD" / "YYYYMMDDTHHMMSS" / "…Z" of a valid wall clock in seconds since 1899-12-30.
std::string dateText(int64_t wallSeconds);
std::string dateTimeText(int64_t wallSeconds, bool utc);

// The offset from UTC, in seconds, of the wall clock `wall` (seconds since 1899-12-30) in the
// zone `tzid` of the calendar `root`: nothing when the calendar has no such VTIMEZONE or it
// is not of a shape evaluated here (a rule more often than yearly, too many observances).
std::optional<int> zoneOffset(const Component& root, std::string_view tzid, int64_t wall);

// Machine local time <-> UTC, in seconds since 1899-12-30.
std::optional<int64_t> utcToLocal(int64_t utc);
std::optional<int64_t> localToUtc(int64_t local);

}  // namespace ics
