// The ics subcommand: the public calendar of a span of years as one iCalendar file.
#include <ctime>
#include <string>

#include "cli/commands.h"
#include "ics/calendar_feed.h"
#include "ics/ics_writer.h"

namespace cli {

// One or two positional years are taken; with one, the span is that year alone, so "ics 2025"
// gives fromYear = toYear = 2025. Malformed or reversed spans are usage errors. Well-formed years
// outside kFirstFeedYear..kLastFeedYear get the out-of-range status instead.
int runIcs(const Args& a) {
    ics::FeedOptions o;
    if (a.positional.empty() || a.positional.size() > 2 || !parseInt(a.positional[0], o.fromYear))
        return fail(kExitUsage, "ics: expected FROM_YEAR [TO_YEAR]");
    o.toYear = o.fromYear;
    if (a.positional.size() == 2 && !parseInt(a.positional[1], o.toYear))
        return fail(kExitUsage, "ics: TO_YEAR must be a year");
    if (o.toYear < o.fromYear) return fail(kExitUsage, "ics: TO_YEAR is before FROM_YEAR");
    if (o.fromYear < ics::kFirstFeedYear || o.toYear > ics::kLastFeedYear)
        return fail(kExitOutOfRange, "ics: years out of range; the calendar covers " +
                                         std::to_string(ics::kFirstFeedYear) + "-" +
                                         std::to_string(ics::kLastFeedYear));
    o.lunarDays = a.has("--lunar-days");
    o.holidays = !a.has("--no-holidays");
    o.holidayTable = &userHolidays();
    // The stamp is the present moment in UTC. tm_year counts from 1900 and tm_mon from 0, hence
    // the +1900 and +1.
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    o.stamp = ics::utcValue(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                            tm.tm_sec);
    std::string text;
    // The whole feed is built in memory first and then written through Out in one piece.
    ics::writeCalendarFeed(o, text);
    Out out;
    out << text;
    return kExitOk;
}

}  // namespace cli
