// One pass over the days of the years; each day may carry a Gregorian festival, a lunar
// festival, a rest day and its lunar date, then the year's 24 terms follow.
#include "ics/calendar_feed.h"

#include "calendar/calendar.h"
#include "calpage/festivals.h"
#include "ics/ics_writer.h"
#include "version.h"

namespace ics {
namespace {

// Suffix of every UID written here; prefixed by date and kind, an event keeps the same UID from
// one export to the next.
constexpr std::string_view kUidDomain = "@qorvel-cal";

class FeedWriter {
public:
    // `options_` is a reference, so the options must outlive the writer; writeCalendarFeed keeps
    // both within one call.
    FeedWriter(const FeedOptions& options, std::string& out) : options_(options), w_(out) {}

    // Writes a one-day all-day event. A DATE end is exclusive in iCalendar, so DTEND is the next
    // day from stepDay: 2024-12-31 ends on 2025-01-01. The UID is the date's value, "-", then
    // `kind`.
    void allDay(int y, int m, int d, std::string_view kind, std::string_view summary,
                std::string_view category) {
        int ny = y, nm = m, nd = d;
        cal::stepDay(ny, nm, nd, true);
        w_.begin("VEVENT");
        // `uid_` is one buffer reused for every event.
        uid_ = dateValue(y, m, d);
        uid_ += '-';
        uid_ += kind;
        uid_ += kUidDomain;
        w_.line("UID", uid_);
        w_.line("DTSTAMP", options_.stamp);
        w_.line("DTSTART;VALUE=DATE", dateValue(y, m, d));
        w_.line("DTEND;VALUE=DATE", dateValue(ny, nm, nd));
        w_.text("SUMMARY", summary);
        w_.text("CATEGORIES", category);
        // TRANSPARENT marks the event as not taking up busy time.
        w_.line("TRANSP", "TRANSPARENT");
        w_.end("VEVENT");
    }

    void term(int year, cal::Term t) {
        // The table's instants are China Standard Time, UTC+8.
        const cal::CivilTime c =
            cal::civil(cal::addSeconds(cal::solarTermTime(year, t), int64_t{-8} * 3600));
        w_.begin("VEVENT");
        // Year plus term number gives each of a year's 24 terms its own UID.
        uid_ = std::to_string(year) + "-term-" + std::to_string(cal::number(t));
        uid_ += kUidDomain;
        w_.line("UID", uid_);
        w_.line("DTSTAMP", options_.stamp);
        w_.line("DTSTART", utcValue(c.year, c.month, c.day, c.hour, c.minute, c.second));
        w_.text("SUMMARY", cal::termName(t));
        w_.text("CATEGORIES", "节气");
        w_.line("TRANSP", "TRANSPARENT");
        w_.end("VEVENT");
    }

    Writer& writer() { return w_; }

private:
    const FeedOptions& options_;
    Writer w_;
    std::string uid_;
};

}  // namespace

void writeCalendarFeed(const FeedOptions& o, std::string& out) {
    FeedWriter feed(o, out);
    Writer& w = feed.writer();
    w.begin("VCALENDAR");
    w.line("VERSION", "2.0");
    w.line("PRODID", "-//Qorvel//qorvel-cal " QORVEL_VERSION "//ZH");
    w.line("CALSCALE", "GREGORIAN");
    w.line("METHOD", "PUBLISH");
    w.text("X-WR-CALNAME", "Qorvel万年历");
    w.line("X-WR-TIMEZONE", "Asia/Shanghai");

    std::string lunarName, restName;
    for (int year = o.fromYear; year <= o.toYear; ++year) {
        int m = 1, d = 1;
        // Starts on January 1 and steps one day until stepDay carries `y` into the next year, so
        // each day of `year` is visited once.
        for (int y = year; y == year; cal::stepDay(y, m, d, true)) {
            const std::string gregorianKey = calpage::festivalKey(m, d);
            if (std::string_view g = calpage::gregorianFestivalName(gregorianKey); !g.empty())
                feed.allDay(y, m, d, "festival", g, "节日");
            cal::LunarDate l;
            const bool hasLunar = cal::toLunar(y, m, d, l);
            // A festival comes once a year: not again in a leap month.
            if (hasLunar && !l.leap) {
                std::string_view name =
                    calpage::lunarFestivalName(calpage::festivalKey(l.month, l.day));
                if (!name.empty()) feed.allDay(y, m, d, "lunar-festival", name, "传统节日");
            }
            // Rest days need both the flag and a table; `holidayTable` defaults to the shipped
            // table.
            if (o.holidays && o.holidayTable) {
                const cal::RestDay r = o.holidayTable->restDay(y, m, d);
                if (r.kind != cal::RestKind::None) {
                    restName.assign(r.name);
                    // An off day is named with " 放假" and category 休, a make-up working day with "
                    // 调休上班" and category 班.
                    restName += r.kind == cal::RestKind::Off ? " 放假" : " 调休上班";
                    feed.allDay(y, m, d, "rest", restName,
                                r.kind == cal::RestKind::Off ? "休" : "班");
                }
            }
            if (o.lunarDays && hasLunar) {
                lunarName.clear();
                if (l.leap) lunarName += "闰";
                lunarName += cal::lunarMonthName(l.month);
                lunarName += cal::lunarDayName(l.day);
                feed.allDay(y, m, d, "lunar", lunarName, "农历");
            }
        }
        // After all of the year's days, each of the 24 term numbers is mapped through tableTerm
        // and termOf and written at its instant.
        for (int t = 1; t <= 24; ++t) feed.term(year, cal::termOf(cal::tableTerm(t)));
    }
    w.end("VCALENDAR");
}

}  // namespace ics
