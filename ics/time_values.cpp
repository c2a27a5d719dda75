// Time zones are evaluated from their observances' own onsets: for each observance the last
// onset on or before the wall clock, in that year or the year before, found by arithmetic on
// the rule, so no rule is ever stepped through occurrence by occurrence.
#include "ics/time_values.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "calendar/datetime.h"

namespace ics {
namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kUnixEpochDay = 25569;  // 1970-01-01 in days since 1899-12-30
// Zones with more observances than this are reported unknown by zoneOffset, which keeps the work
// of one call bounded.
constexpr int kMaxObservances = 16;
// Counts RDATE entries over all observances of one zone together; the 65th makes the zone unknown.
constexpr int kMaxZoneDates = 64;

// At most nine digits, so the value stays below 10^9 and fits an int; an empty string, a sign or
// any other character gives nothing.
std::optional<int> digits(std::string_view s) {
    int v = 0;
    if (s.empty() || s.size() > 9) return std::nullopt;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

int64_t daySeconds(int y, int m, int d) { return cal::dayNumber(y, m, d) * kDay; }

// 0 Sunday ... 6 Saturday; 1899-12-30 was a Saturday.
int weekdayOf(int64_t dayNumber) { return static_cast<int>(((dayNumber + 6) % 7 + 7) % 7); }

// The index follows weekdayOf's numbering, 0 for SU through 6 for SA.
std::optional<int> weekdayCode(std::string_view s) {
    static constexpr std::string_view kCodes[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    for (int i = 0; i < 7; ++i)
        if (s == kCodes[i]) return i;
    return std::nullopt;
}

// "+0800" or "-053000".
std::optional<int> parseOffset(std::string_view s) {
    // Worked: "-053000" is 5*3600 + 30*60 + 0 = 19800, returned as -19800; hours above 23 or
    // minutes or seconds above 59 are refused.
    if (s.size() != 5 && s.size() != 7) return std::nullopt;
    if (s[0] != '+' && s[0] != '-') return std::nullopt;
    const auto h = digits(s.substr(1, 2)), m = digits(s.substr(3, 2));
    const auto sec = s.size() == 7 ? digits(s.substr(5, 2)) : std::optional<int>(0);
    if (!h || !m || !sec || *h > 23 || *m > 59 || *sec > 59) return std::nullopt;
    const int v = *h * 3600 + *m * 60 + *sec;
    return s[0] == '-' ? -v : v;
}

// A yearly rule in the shapes zones use: BYMONTH with BYDAY=[n]WD and/or BYMONTHDAY.
struct YearlyRule {
    // 0 until parseZoneRule fills it, from DTSTART when the rule has no BYMONTH.
    int month = 0;
    int nth = 0;       // 1..5, -1..-5; 0 with a weekday and month days: first weekday among them
    int weekday = -1;  // -1: a fixed day of the month
    std::vector<int> monthDays;
    // The last year with an onset: the year of UNTIL, or DTSTART's year plus COUNT minus one; 9999
    // when neither is given.
    int lastYear = 9999;
};

// Any key outside the handled set, or any value it cannot read, refuses the whole rule and so
// makes the zone unknown; a repeated BYMONTH or BYDAY overwrites the earlier one.
std::optional<YearlyRule> parseZoneRule(std::string_view rule, const TimeValue& start) {
    YearlyRule r;
    bool yearly = false;
    while (!rule.empty()) {
        const std::size_t semi = rule.find(';');
        const std::string_view part = rule.substr(0, semi);
        rule = semi == std::string_view::npos ? std::string_view{} : rule.substr(semi + 1);
        const std::size_t eq = part.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        const std::string_view key = part.substr(0, eq);
        std::string_view value = part.substr(eq + 1);
        if (key == "FREQ") {
            if (value != "YEARLY") return std::nullopt;  // more often than yearly: unknown
            yearly = true;
        } else if (key == "INTERVAL") {
            if (value != "1") return std::nullopt;
        } else if (key == "BYMONTH") {
            const auto m = digits(value);
            if (!m || *m < 1 || *m > 12) return std::nullopt;
            r.month = *m;
        } else if (key == "BYDAY") {
            // One weekday with an optional signed ordinal: "-1SU" gives weekday 0 and nth -1. A
            // list such as "MO,TU" leaves the prefix "MO,", which digits refuses.
            if (value.size() < 2) return std::nullopt;
            const auto wd = weekdayCode(value.substr(value.size() - 2));
            if (!wd) return std::nullopt;
            r.weekday = *wd;
            std::string_view n = value.substr(0, value.size() - 2);
            if (!n.empty()) {
                const bool negative = n[0] == '-';
                if (n[0] == '-' || n[0] == '+') n.remove_prefix(1);
                const auto k = digits(n);
                if (!k || *k < 1 || *k > 5) return std::nullopt;
                r.nth = negative ? -*k : *k;
            }
        } else if (key == "BYMONTHDAY") {
            // Reads at most 31 days; anything left after that is refused below.
            while (!value.empty() && r.monthDays.size() < 31) {
                const std::size_t comma = value.find(',');
                const auto d = digits(value.substr(0, comma));
                if (!d || *d < 1 || *d > 31) return std::nullopt;
                r.monthDays.push_back(*d);
                value =
                    comma == std::string_view::npos ? std::string_view{} : value.substr(comma + 1);
            }
            if (!value.empty()) return std::nullopt;
        } else if (key == "UNTIL") {
            // Only the year of UNTIL is kept: "20061029T060000Z" gives 2006.
            const auto y = digits(value.substr(0, 4));
            if (!y) return std::nullopt;
            r.lastYear = *y;
        } else if (key == "COUNT") {
            const auto c = digits(value);
            if (!c || *c < 1) return std::nullopt;
            // Counts one onset per year from DTSTART's year: COUNT=3 with DTSTART in 2000 gives
            // 2002.
            r.lastYear = start.year + *c - 1;
        } else if (key != "WKST") {
            return std::nullopt;  // BYHOUR, BYSETPOS, … : not a shape evaluated here
        }
    }
    if (!yearly) return std::nullopt;
    // A missing month and a missing fixed day are taken from DTSTART.
    if (r.month == 0) r.month = start.month;
    if (r.weekday < 0 && r.monthDays.empty()) r.monthDays.push_back(start.day);
    // A fixed day must be a single one: BYMONTHDAY=1,15 without BYDAY is refused.
    if (r.weekday < 0 && r.monthDays.size() != 1) return std::nullopt;
    return r;
}

// The day of the rule in `year`, when it has one.
std::optional<int> ruleDay(const YearlyRule& r, int year) {
    // A day past the month's length gives nothing, so a fixed 29 February has no day in 2023.
    const int len = cal::daysInMonth(year, r.month);
    if (r.weekday < 0) {
        if (r.monthDays.front() > len) return std::nullopt;
        return r.monthDays.front();
    }
    if (!r.monthDays.empty()) {
        // With month days listed, nth is ignored and the first listed day that falls on the
        // weekday wins: BYDAY=SU;BYMONTHDAY=8,9,10,11,12,13,14 picks the second Sunday.
        for (int d : r.monthDays)
            if (d <= len && weekdayOf(cal::dayNumber(year, r.month, d)) == r.weekday) return d;
        return std::nullopt;
    }
    const int nth = r.nth == 0 ? 1 : r.nth;
    if (nth > 0) {
        const int first = weekdayOf(cal::dayNumber(year, r.month, 1));
        // Worked: the 1st a Wednesday (3), the second Sunday wanted: (0 - 3 + 7) % 7 = 4, so d = 1
        // + 4 + 7 = 12. A fifth weekday past the month's end gives nothing.
        const int d = 1 + (r.weekday - first + 7) % 7 + (nth - 1) * 7;
        return d <= len ? std::optional<int>(d) : std::nullopt;
    }
    const int last = weekdayOf(cal::dayNumber(year, r.month, len));
    // Counts back from the last day: 31 days, the 31st a Tuesday (2), the last Sunday wanted: 31 -
    // (2 - 0 + 7) % 7 + 0 = 29; each further step back subtracts 7.
    const int d = len - (last - r.weekday + 7) % 7 + (nth + 1) * 7;
    return d >= 1 ? std::optional<int>(d) : std::nullopt;
}

}  // namespace

// Only the written fields count; tzid and utc are ignored, so the result is the wall clock of
// whatever zone the value is in.
int64_t TimeValue::wallSeconds() const {
    return daySeconds(year, month, day) + int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
}

// Eight characters are a date even when isDate is false; with isDate true anything longer is
// refused. Otherwise 15 characters are a local or floating time, and 16 must end in Z.
std::optional<TimeValue> parseTime(std::string_view v, bool isDate) {
    TimeValue t;
    if (v.size() < 8) return std::nullopt;
    const auto y = digits(v.substr(0, 4)), mo = digits(v.substr(4, 2)), d = digits(v.substr(6, 2));
    if (!y || !mo || !d) return std::nullopt;
    t.year = *y;
    t.month = *mo;
    t.day = *d;
    if (!cal::isValidDate(t.year, t.month, t.day)) return std::nullopt;
    if (v.size() == 8) {
        t.isDate = true;
        return t;
    }
    if (isDate || (v.size() != 15 && v.size() != 16) || v[8] != 'T') return std::nullopt;
    const auto h = digits(v.substr(9, 2)), mi = digits(v.substr(11, 2)),
               s = digits(v.substr(13, 2));
    if (!h || !mi || !s || *h > 23 || *mi > 59 || *s > 60) return std::nullopt;
    t.hour = *h;
    t.minute = *mi;
    // A leap second 60 is read as 59, so the value stays inside its minute.
    t.second = *s == 60 ? 59 : *s;
    if (v.size() == 16) {
        if (v[15] != 'Z') return std::nullopt;
        t.utc = true;
    }
    return t;
}

// VALUE=DATE refuses a date-time form; TZID is attached only to date-times that are not UTC, so a
// date or a Z time stays zoneless.
std::optional<TimeValue> timeOf(const Property& p) {
    const Parameter* type = p.parameter("VALUE");
    const bool isDate = type && !type->values.empty() && type->values.front() == "DATE";
    auto t = parseTime(p.value, isDate);
    if (!t) return std::nullopt;
    if (const Parameter* tz = p.parameter("TZID");
        tz && !tz->values.empty() && !t->isDate && !t->utc)
        t->tzid = tz->values.front();
    return t;
}

// Worked: "-PT1H30M" gives 3600 + 1800 = 5400, returned as -5400. Weeks and days are accepted only
// before T, and hours, minutes and seconds only after it.
std::optional<int64_t> parseDuration(std::string_view v) {
    bool negative = false;
    if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
        negative = v[0] == '-';
        v.remove_prefix(1);
    }
    if (v.size() < 3 || v[0] != 'P') return std::nullopt;
    v.remove_prefix(1);
    int64_t total = 0;
    bool inTime = false, any = false;
    while (!v.empty()) {
        if (v[0] == 'T') {
            if (inTime) return std::nullopt;
            inTime = true;
            v.remove_prefix(1);
            continue;
        }
        std::size_t n = 0;
        while (n < v.size() && v[n] >= '0' && v[n] <= '9') ++n;
        // n == v.size() is a number with no unit after it.
        if (n == 0 || n > 6 || n == v.size()) return std::nullopt;  // at most 999999 of a unit
        // Cannot come back empty here, as n is between 1 and 6 digits.
        const int64_t amount = *digits(v.substr(0, n));
        const char unit = v[n];
        int64_t scale = 0;
        if (!inTime && unit == 'W')
            scale = 7 * kDay;
        else if (!inTime && unit == 'D')
            scale = kDay;
        else if (inTime && unit == 'H')
            scale = 3600;
        else if (inTime && unit == 'M')
            scale = 60;
        else if (inTime && unit == 'S')
            scale = 1;
        else
            return std::nullopt;
        total += amount * scale;
        any = true;
        v.remove_prefix(n + 1);
    }
    if (!any) return std::nullopt;
    return negative ? -total : total;
}

bool isValidWall(int64_t wall) {
    // Both bounds are computed once, on the first call.
    static const int64_t first = daySeconds(100, 1, 1), last = daySeconds(9999, 12, 31) + kDay - 1;
    return wall >= first && wall <= last;
}

std::string dateText(int64_t wall) {
    // Rounds toward the earlier day for negative values: wall -1 is day -1, not day 0.
    const int64_t day = wall >= 0 ? wall / kDay : -((-wall + kDay - 1) / kDay);
    const cal::CivilTime c = cal::civil(cal::DateTime{static_cast<double>(day)});
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", c.year, c.month, c.day);
    return buf;
}

std::string dateTimeText(int64_t wall, bool utc) {
    const int64_t day = wall >= 0 ? wall / kDay : -((-wall + kDay - 1) / kDay);
    // Thanks to the rounding above, rest is always in 0..86399: wall 2*86400 + 3725 gives
    // 01:02:05.
    const int64_t rest = wall - day * kDay;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%sT%02d%02d%02d%s", dateText(wall).c_str(),
                  static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                  static_cast<int>(rest % 60), utc ? "Z" : "");
    return buf;
}

std::optional<int> zoneOffset(const Component& root, std::string_view tzid, int64_t wall) {
    // These names answer 0 without any VTIMEZONE being looked up.
    if (tzid == "UTC" || tzid == "Etc/UTC" || tzid == "GMT") return 0;
    const Component* zone = nullptr;
    // With several VTIMEZONEs of the same TZID, the last one is used.
    for (const Component* z : root.children("VTIMEZONE"))
        if (const Property* id = z->property("TZID"); id && id->value == tzid) zone = z;
    if (!zone || zone->components.empty() ||
        static_cast<int>(zone->components.size()) > kMaxObservances)
        return std::nullopt;
    const int64_t wallDay = wall >= 0 ? wall / kDay : -((-wall + kDay - 1) / kDay);
    // Rule onsets are generated only in this year and the one before: with one onset a year, the
    // latest onset not after wall lies in one of them.
    const int year = cal::civil(cal::DateTime{static_cast<double>(wallDay)}).year;
    std::optional<int64_t> bestOnset;
    // bestOffset is the TZOFFSETTO of the latest onset not after wall over all observances;
    // earliestFrom is the TZOFFSETFROM of the earliest onset, used when wall precedes every onset.
    int bestOffset = 0, earliestFrom = 0;
    std::optional<int64_t> earliest;
    int dates = 0;
    for (const Component& obs : zone->components) {
        if (obs.name != "STANDARD" && obs.name != "DAYLIGHT") return std::nullopt;
        const Property* to = obs.property("TZOFFSETTO");
        const Property* from = obs.property("TZOFFSETFROM");
        const Property* start = obs.property("DTSTART");
        const auto offTo = to ? parseOffset(to->value) : std::nullopt;
        // A missing TZOFFSETFROM falls back to TZOFFSETTO.
        const auto offFrom = from ? parseOffset(from->value) : offTo;
        const auto st = start ? parseTime(start->value, false) : std::nullopt;
        if (!offTo || !offFrom || !st) return std::nullopt;
        // DTSTART is itself the first onset of the observance.
        std::vector<int64_t> onsets{st->wallSeconds()};
        const std::vector<const Property*> rules = obs.all("RRULE");
        if (rules.size() > 1) return std::nullopt;
        if (!rules.empty()) {
            const auto rule = parseZoneRule(rules.front()->value, *st);
            if (!rule) return std::nullopt;
            const int64_t timeOfDay =
                int64_t{st->hour} * 3600 + int64_t{st->minute} * 60 + st->second;
            // Years not after DTSTART's are skipped, its own onset being counted already. Worked:
            // DTSTART 19701025T030000, last Sunday of October, wall in March 2024: 2023 gives
            // 20231029T030000, while 2024's onset lies after wall and loses.
            for (int y : {year - 1, year})
                if (y > st->year && y <= rule->lastYear)
                    if (auto d = ruleDay(*rule, y))
                        onsets.push_back(daySeconds(y, rule->month, *d) + timeOfDay);
        }
        for (const Property* rdate : obs.all("RDATE")) {
            std::string_view list = rdate->value;
            while (!list.empty()) {
                // The count runs across all observances and all RDATE lines, not per line.
                if (++dates > kMaxZoneDates) return std::nullopt;
                const std::size_t comma = list.find(',');
                // Each entry must be a plain date or date-time; any other form makes the zone
                // unknown.
                const auto t = parseTime(list.substr(0, comma), false);
                if (!t) return std::nullopt;
                onsets.push_back(t->wallSeconds());
                list =
                    comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
            }
        }
        for (int64_t onset : onsets) {
            // On equal onsets the observance visited first keeps the win.
            if (onset <= wall && (!bestOnset || onset > *bestOnset)) {
                bestOnset = onset;
                bestOffset = *offTo;
            }
            if (!earliest || onset < *earliest) {
                earliest = onset;
                earliestFrom = *offFrom;
            }
        }
    }
    return bestOnset ? bestOffset : earliestFrom;
}

std::optional<int64_t> utcToLocal(int64_t utc) {
    // Moves to Unix seconds by subtracting the 25569 days between 1899-12-30 and 1970-01-01; the
    // machine's zone rules then give the local fields.
    const std::time_t t = static_cast<std::time_t>(utc - kUnixEpochDay * kDay);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return std::nullopt;
    return daySeconds(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) + int64_t{tm.tm_hour} * 3600 +
           int64_t{tm.tm_min} * 60 + tm.tm_sec;
}

std::optional<int64_t> localToUtc(int64_t local) {
    const int64_t day = local >= 0 ? local / kDay : -((-local + kDay - 1) / kDay);
    const int64_t rest = local - day * kDay;
    const cal::CivilTime c = cal::civil(cal::DateTime{static_cast<double>(day)});
    std::tm tm{};
    tm.tm_year = c.year - 1900;
    tm.tm_mon = c.month - 1;
    tm.tm_mday = c.day;
    tm.tm_hour = static_cast<int>(rest / 3600);
    tm.tm_min = static_cast<int>(rest / 60 % 60);
    tm.tm_sec = static_cast<int>(rest % 60);
    // -1 lets mktime decide from the machine's zone whether daylight time applies to this wall
    // clock.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // A result of -1 from mktime is taken as failure.
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<int64_t>(t) + kUnixEpochDay * kDay;
}

}  // namespace ics
