// Subcommands over the calendar engine: lunar, solar, terms, moons, pillars, today.
#include <string>

#include "calendar/calendar.h"
#include "cli/commands.h"

namespace cli {
namespace {

// The shared tail of the out-of-range messages from lunar and solar.
std::string lunarRange() { return "the lunar calendar covers " + engineRangeText(); }

// "uncertain": the month's first day rests on a new moon so near midnight that the reckoning
// could be a day off (past the published calendars only).
std::string jsonLunar(const Date& g, const cal::LunarDate& l) {
    // One JSON object per line. The "uncertain" field comes from isUncertainMonth. The text field
    // is inserted as lunarText produced it, between quotes, without going through jsonString.
    std::string s = "{\"date\":\"" + dateText(g.year, g.month, g.day) +
                    "\",\"year\":" + std::to_string(l.year) +
                    ",\"month\":" + std::to_string(l.month) + ",\"day\":" + std::to_string(l.day) +
                    ",\"leap\":" + (l.leap ? "true" : "false") + ",\"text\":\"" +
                    lunarText(l.year, l.month, l.day, l.leap) +
                    "\",\"uncertain\":" + (cal::isUncertainMonth(l) ? "true" : "false") + "}\n";
    return s;
}

// Indexed by the result of cal::weekday, so that result must lie in 0–6.
constexpr std::string_view kWeekdays[7] = {"星期日", "星期一", "星期二", "星期三",
                                           "星期四", "星期五", "星期六"};

}  // namespace

// Year digits, the year mark, an optional leap mark, then the month name and the day name, as in
// the header's example.
std::string lunarText(int year, int month, int day, bool leap) {
    std::string s = cal::lunarYearDigits(year);
    s += "年";
    if (leap) s += "闰";
    s += cal::lunarMonthName(month);
    s += cal::lunarDayName(day);
    return s;
}

// Prints an inclusive range of one or two dates. Both ends are converted into a throwaway probe
// before any output, so an end outside the engine range prints nothing instead of a partial list.
int runLunar(const Args& a) {
    if (a.positional.empty() || a.positional.size() > 2)
        return fail(kExitUsage, "lunar: expected DATE [DATE2] (YYYY-MM-DD)");
    Date from, to;
    if (!parseDate(a.positional[0], from))
        return fail(kExitUsage, "lunar: not a date (YYYY-MM-DD): " + a.positional[0]);
    to = from;
    if (a.positional.size() == 2 && !parseDate(a.positional[1], to))
        return fail(kExitUsage, "lunar: not a date (YYYY-MM-DD): " + a.positional[1]);
    // A negative result is reported as DATE2 before DATE. Equal dates pass and print one line.
    if (cal::daysBetween(to.year, to.month, to.day, from.year, from.month, from.day) < 0)
        return fail(kExitUsage, "lunar: DATE2 is before DATE");
    cal::LunarDate probe;
    if (!cal::toLunar(from.year, from.month, from.day, probe) ||
        !cal::toLunar(to.year, to.month, to.day, probe))
        return fail(kExitOutOfRange, "lunar: date out of range; " + lunarRange());

    const bool json = a.has("--json");
    Out out;
    Date d = from;
    for (;;) {
        cal::LunarDate l;
        // The result is not checked here; only the two ends were tested above.
        cal::toLunar(d.year, d.month, d.day, l);
        if (json)
            out << jsonLunar(d, l);
        else
            out << dateText(d.year, d.month, d.day) << "  "
                << lunarText(l.year, l.month, l.day, l.leap) << '\n';
        // Compared before stepping, so the last day still prints and the loop stops exactly at
        // `to`.
        if (d.year == to.year && d.month == to.month && d.day == to.day) break;
        cal::stepDay(d.year, d.month, d.day, true);
    }
    return kExitOk;
}

// Converts a lunar date to Gregorian. The checks run from syntax to the tables: whole numbers, the
// 1–12 and 1–30 bounds, the lunar year range, the leap month, the month's length, and then
// fromLunar. fromLunar can still fail when the day falls outside the engine range. Bad syntax
// exits with kExitUsage; a well-formed date that does not exist exits with kExitOutOfRange.
int runSolar(const Args& a) {
    if (a.positional.size() != 3)
        return fail(kExitUsage, "solar: expected YEAR MONTH DAY [--leap]");
    int y = 0, m = 0, d = 0;
    if (!parseInt(a.positional[0], y) || !parseInt(a.positional[1], m) ||
        !parseInt(a.positional[2], d))
        return fail(kExitUsage, "solar: YEAR, MONTH and DAY must be whole numbers");
    if (m < 1 || m > 12 || d < 1 || d > 30)
        return fail(kExitUsage, "solar: a lunar month is 1-12 and a lunar day 1-30");
    const bool leap = a.has("--leap");
    if (y < cal::kFirstLunarYear || y > cal::kLastLunarYear)
        return fail(kExitOutOfRange, "solar: lunar year out of range; lunar years " +
                                         std::to_string(cal::kFirstLunarYear) + "-" +
                                         std::to_string(cal::kLastLunarYear) +
                                         " convert as far as their days fall in " +
                                         engineRangeText());
    // --leap is accepted only when the month matches leapMonthOf(y); any other month number is
    // refused.
    if (leap && cal::leapMonthOf(y) != m)
        return fail(kExitOutOfRange, "solar: lunar " + std::to_string(y) + " has no leap month " +
                                         std::to_string(m));
    // The month length depends on leap. A 30th day in a 29-day month is refused here, before
    // conversion.
    if (d > cal::lunarMonthDays(y, m, leap))
        return fail(kExitOutOfRange, "solar: that lunar month has only " +
                                         std::to_string(cal::lunarMonthDays(y, m, leap)) + " days");
    int gy = 0, gm = 0, gd = 0;
    if (!cal::fromLunar(y, m, d, leap, gy, gm, gd))
        return fail(kExitOutOfRange, "solar: date out of range; " + lunarRange());
    Out out;
    if (a.has("--json"))
        out << "{\"date\":\"" << dateText(gy, gm, gd) << "\"}\n";
    else
        out << dateText(gy, gm, gd) << '\n';
    return kExitOk;
}

int runTerms(const Args& a) {
    int y = 0;
    if (a.positional.size() != 1 || !parseInt(a.positional[0], y))
        return fail(kExitUsage, "terms: expected YEAR");
    if (y < cal::kFirstTermYear || y > cal::kLastTermYear)
        return fail(kExitOutOfRange, "terms: year out of range; solar terms cover " +
                                         std::to_string(cal::kFirstTermYear) + "-" +
                                         std::to_string(cal::kLastTermYear));
    const bool json = a.has("--json");
    Out out;
    // Walks the 24 table positions in order. The name comes from the table term, and the JSON
    // "term" field is cal::number of the converted term, not the loop index n.
    for (int n = 1; n <= 24; ++n) {
        const cal::TableTerm t = cal::tableTerm(n);
        const cal::Term term = cal::termOf(t);
        // civil turns the term's instant into calendar fields, which are printed with seconds.
        const cal::CivilTime c = cal::civil(cal::solarTermTime(y, term));
        const std::string when = momentText(c.year, c.month, c.day, c.hour, c.minute, c.second);
        if (json)
            out << "{\"name\":\"" << cal::termName(t) << "\",\"term\":" << cal::number(term)
                << ",\"time\":\"" << when << "\"}\n";
        else
            out << cal::termName(t) << "  " << when << '\n';
    }
    return kExitOk;
}

int runMoons(const Args& a) {
    int y = 0;
    if (a.positional.size() != 1 || !parseInt(a.positional[0], y))
        return fail(kExitUsage, "moons: expected YEAR");
    if (y < cal::kFirstMoonPhaseYear || y > cal::kLastMoonPhaseYear)
        return fail(kExitOutOfRange, "moons: year out of range; moon phases cover " +
                                         std::to_string(cal::kFirstMoonPhaseYear) + "-" +
                                         std::to_string(cal::kLastMoonPhaseYear));
    const bool json = a.has("--json");
    Out out;
    // Records print in the order moonPhaseRecords returns them. A New phase prints "朔"; every
    // other phase prints "望".
    for (const cal::MoonPhaseRecord& r : cal::moonPhaseRecords(y)) {
        const std::string_view phase = cal::phaseOf(r) == cal::MoonPhase::New ? "朔" : "望";
        const std::string when = momentText(y, r.month, r.day, r.hour, r.minute, r.second);
        // Seconds from the nearest midnight (UTC+8), negative before it: how near the day's
        // edge the instant is, and so how firmly it fixes a month's first day.
        const int second = r.hour * 3600 + r.minute * 60 + r.second;
        // Worked example: 23:50:00 gives 85800 seconds, which is at least 43200, so the value is
        // 85800 − 86400 = −600, ten minutes before the next midnight. 00:05:00 gives 300, and
        // 12:00:00 gives −43200.
        const int fromMidnight = second < 43200 ? second : second - 86400;
        if (json)
            out << "{\"phase\":\"" << phase << "\",\"time\":\"" << when
                << "\",\"fromMidnight\":" << fromMidnight << "}\n";
        else
            out << phase << "  " << when << '\n';
    }
    return kExitOk;
}

// Takes exactly one positional argument. The moment contains a space, so it must be quoted as one
// word. The pointer passed is never null, so momentArgument never falls back to the clock.
int runPillars(const Args& a) {
    if (a.positional.size() != 1)
        return fail(kExitUsage, "pillars: expected \"YYYY-MM-DD hh:mm[:ss]\"");
    Moment m;
    if (const int status = momentArgument("pillars", &a.positional[0], m); status != kExitOk)
        return status;
    const cal::DateTime t =
        cal::makeDateTime(m.date.year, m.date.month, m.date.day, m.hour, m.minute, m.second);
    int p[4] = {};
    // Fills the four sexagenary indexes: year, month, day and hour. JSON gives both the names and
    // the indexes; text gives the names only.
    cal::fourPillars(t, &p[0], &p[1], &p[2], &p[3]);
    Out out;
    if (a.has("--json")) {
        out << "{\"year\":\"" << cal::ganzhiName(p[0]) << "\",\"month\":\"" << cal::ganzhiName(p[1])
            << "\",\"day\":\"" << cal::ganzhiName(p[2]) << "\",\"hour\":\"" << cal::ganzhiName(p[3])
            << "\",\"yearIndex\":" << p[0] << ",\"monthIndex\":" << p[1] << ",\"dayIndex\":" << p[2]
            << ",\"hourIndex\":" << p[3] << "}\n";
    } else {
        out << cal::ganzhiName(p[0]) << "年 " << cal::ganzhiName(p[1]) << "月 "
            << cal::ganzhiName(p[2]) << "日 " << cal::ganzhiName(p[3]) << "时\n";
    }
    return kExitOk;
}

// The moment comes only from --at. value() returns null when --at is absent, which makes
// momentArgument use the current local time.
int runToday(const Args& a) {
    if (!a.positional.empty())
        return fail(kExitUsage, "today: takes no arguments; the moment goes after --at");
    Moment m;
    if (const int status = momentArgument("today", a.value("--at"), m); status != kExitOk)
        return status;
    const cal::DateTime t =
        cal::makeDateTime(m.date.year, m.date.month, m.date.day, m.hour, m.minute, m.second);
    cal::LunarDate l;
    // The result is not checked; momentArgument has already confirmed the date lies in the engine
    // range.
    cal::toLunar(t, l);
    std::string py, pm, pd, ph;
    cal::fourPillarTexts(t, &py, &pm, &pd, &ph);
    const std::string_view zodiac = cal::zodiacOfYear(l.year);
    // The nayin is looked up from the year pillar's text, not from the lunar year number.
    const std::string_view nayin = cal::nayinOf(py);

    // The engine range lies well inside the term table's, so both terms are always there.
    const cal::TermsAround terms = cal::termsAround(t).value_or(cal::TermsAround{});
    const auto shortTime = [](const cal::TermInstant& at) {
        const cal::CivilTime c = cal::civil(at.time);
        // Keeps the first 16 characters: "YYYY-MM-DD hh:mm:ss" becomes "YYYY-MM-DD hh:mm".
        return momentText(c.year, c.month, c.day, c.hour, c.minute, c.second).substr(0, 16);
    };
    const std::string lunar = lunarText(l.year, l.month, l.day, l.leap);
    const std::string date = dateText(m.date.year, m.date.month, m.date.day);
    // With zero date fields, the text is "0000-00-00 hh:mm:ss", and offset 11 onward is
    // "hh:mm:ss".
    const std::string clock = momentText(0, 0, 0, m.hour, m.minute, m.second).substr(11);
    const std::string_view weekday = kWeekdays[cal::weekday(m.date.year, m.date.month, m.date.day)];

    Out out;
    // JSON returns early with one object. Otherwise five text lines follow.
    if (a.has("--json")) {
        out << "{\"date\":\"" << date << "\",\"time\":\"" << clock << "\",\"weekday\":\"" << weekday
            << "\",\"lunar\":\"" << lunar << "\",\"leap\":" << (l.leap ? "true" : "false")
            << ",\"term\":\"" << cal::termName(terms.current.term) << "\",\"termTime\":\""
            << shortTime(terms.current) << "\",\"nextTerm\":\"" << cal::termName(terms.next.term)
            << "\",\"nextTermTime\":\"" << shortTime(terms.next) << "\",\"pillars\":[\"" << py
            << "\",\"" << pm << "\",\"" << pd << "\",\"" << ph << "\"],\"zodiac\":\"" << zodiac
            << "\",\"nayin\":\"" << nayin << "\"}\n";
        return kExitOk;
    }
    out << date << ' ' << weekday << ' ' << clock << '\n';
    out << "农历 " << lunar << "  " << py << "年 生肖" << zodiac << '\n';
    out << "节气 " << cal::termName(terms.current.term) << " (" << shortTime(terms.current)
        << ")  下一节气 " << cal::termName(terms.next.term) << " (" << shortTime(terms.next)
        << ")\n";
    out << "四柱 " << py << "年 " << pm << "月 " << pd << "日 " << ph << "时\n";
    out << "纳音 " << nayin << " (" << py << "年)\n";
    return kExitOk;
}

}  // namespace cli
