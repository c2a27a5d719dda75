// The public calendar as an iCalendar file: festivals, solar terms at their instants, rest
// days and (optionally) the lunar date of every day, for whole Gregorian years.
#pragma once

#include <string>

#include "calendar/holidays.h"
#include "calendar/range.h"

namespace ics {

// Whole Gregorian years of the engine's range.
inline constexpr int kFirstFeedYear = cal::kFirstYear;
inline constexpr int kLastFeedYear = cal::kLastYear;

struct FeedOptions {
    int fromYear = 0;  // kFirstFeedYear ... kLastFeedYear, fromYear <= toYear
    int toYear = 0;
    bool lunarDays = false;
    bool holidays = true;
    std::string stamp;  // DTSTAMP of every event, "YYYYMMDDTHHMMSSZ"
    const cal::HolidayCalendar* holidayTable = &cal::HolidayCalendar::shipped();
};

// Appends the whole VCALENDAR to `out`. UIDs depend only on the date and the kind of event,
// so importing a newer file replaces the events of an older one.
void writeCalendarFeed(const FeedOptions& options, std::string& out);

}  // namespace ics
