// Subcommands over the rest-day table and yearly dates: holidays, anniversary.
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "calendar/calendar.h"
#include "calendar/range.h"
#include "cli/commands.h"
#include "cli/helper_exec.h"
#include "holidays/holidays_file.h"
#include "platform/program_location.h"

namespace cli {
namespace {

// Joins the first and last entries of years() with a dash, or gives "none" when the table lists no
// year.
std::string coveredYears(const cal::HolidayCalendar& table) {
    const std::vector<int>& years = table.years();
    if (years.empty()) return "none";
    return std::to_string(years.front()) + "-" + std::to_string(years.back());
}

}  // namespace

// The desktop program's data folder, found the same way but never created: the program's
// own folder when writable, else the user's data folder.
std::string desktopDataDir() {
    // The running program's folder keeps its trailing slash. If there is none, or access reports
    // it not writable, the user data folder is used instead. "data/" is appended only to a
    // non-empty base, so the caller gets "" when neither folder exists.
    const std::string program = platform::runningProgramFile();
    const auto slash = program.find_last_of('/');
    std::string base = slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
    if (base.empty() || access(base.c_str(), W_OK) != 0)
        base = platform::userDataDir(platform::Environment::fromProcess());
    return base.empty() ? std::string() : base + "data/";
}

const cal::HolidayCalendar& userHolidays() {
    // A function-local static, so the merged table is built once, on first use. Each problem
    // loadInto reports is printed as a warning and otherwise ignored. Without a data folder, the
    // default-constructed table is used as it is.
    static const cal::HolidayCalendar table = [] {
        cal::HolidayCalendar t;
        const std::string dataDir = desktopDataDir();
        if (dataDir.empty()) return t;
        for (const std::string& problem : holidays::loadInto(t, dataDir))
            fail(0, problem + "; using the shipped table");
        return t;
    }();
    return table;
}

int runHolidays(const Args& a) {
    // --update is handled before YEAR parsing and excludes both YEAR and --json. execHelper
    // returns only when the helper could not be started, and then gives kExitHolidays.
    if (a.has("--update")) {
        if (!a.positional.empty() || a.has("--json"))
            return fail(kExitUsage, "holidays: --update takes no YEAR and no --json");
        const std::string dataDir = desktopDataDir();
        if (dataDir.empty())
            return fail(kExitHolidays, "holidays: no data folder to keep a copy in");
        return execHelper("holidays", "qorvel-cal-holidays", QORVEL_HOLIDAYS_HELPER,
                          {"--data=" + dataDir}, kExitHolidays);
    }
    int year = 0;
    if (a.positional.size() != 1 || !parseInt(a.positional[0], year))
        return fail(kExitUsage, "holidays: expected YEAR");
    const cal::HolidayCalendar& table = userHolidays();
    // Checked before listing, so an uncovered year prints nothing on stdout.
    if (!table.covers(year))
        return fail(kExitOutOfRange, "holidays: no arrangements for " + std::to_string(year) +
                                         "; the table covers " + coveredYears(table));
    const bool json = a.has("--json");
    Out out;
    for (const cal::ListedRestDay& d : table.daysOf(year)) {
        const std::string date = dateText(d.year, d.month, d.day);
        // Names come from the loaded tables, so they pass through jsonString or printable. Off
        // prints "休"; any other kind prints "班".
        if (json)
            out << "{\"date\":\"" << date << "\",\"kind\":\"" << cal::restKindWord(d.kind)
                << "\",\"name\":" << jsonString(d.name) << "}\n";
        else
            out << date << "  " << (d.kind == cal::RestKind::Off ? "休" : "班") << "  "
                << printable(d.name) << '\n';
    }
    return kExitOk;
}

// Validation order: the number of positional arguments, whole numbers, --leap needing --lunar,
// then isValidAnnualDate. The lunar and Gregorian messages differ.
int runAnniversary(const Args& a) {
    if (a.positional.size() != 2)
        return fail(kExitUsage,
                    "anniversary: expected MONTH DAY [--lunar] [--leap] [--from DATE] "
                    "[--count N]");
    cal::AnnualDate date;
    date.lunar = a.has("--lunar");
    date.leap = a.has("--leap");
    if (!parseInt(a.positional[0], date.month) || !parseInt(a.positional[1], date.day))
        return fail(kExitUsage, "anniversary: MONTH and DAY must be whole numbers");
    if (date.leap && !date.lunar) return fail(kExitUsage, "anniversary: --leap needs --lunar");
    if (!cal::isValidAnnualDate(date))
        return fail(kExitUsage, date.lunar ? "anniversary: a lunar month is 1-12 and a day 1-30"
                                           : "anniversary: no such day in any year");

    Date from;
    if (const std::string* given = a.value("--from")) {
        if (!parseDate(*given, from))
            return fail(kExitUsage, "anniversary: --from expects YYYY-MM-DD");
    } else {
        // Without --from, the search starts at today's local date, read as momentArgument reads
        // it.
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        from = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
    }
    int count = 1;
    // When --count is absent, count stays 1. When given, it must parse and lie in 1–10000.
    if (const std::string* given = a.value("--count");
        given && (!parseInt(*given, count) || count < 1 || count > 10000))
        return fail(kExitUsage, "anniversary: --count expects a number of 1-10000");

    // nextOccurrences may return fewer than `count`. An empty result is an error, while a short
    // one still prints.
    const std::vector<cal::Occurrence> days = cal::nextOccurrences(date, from, count);
    // Where the dates of this kind run out: the lunar table's end, or the last Gregorian year.
    const std::string what = std::string(date.lunar ? "lunar " : "Gregorian ") +
                             (date.leap ? "leap " : "") + std::to_string(date.month) + "-" +
                             std::to_string(date.day);
    const std::string end = date.lunar
                                ? "lunar dates are known up to " + dateText(cal::kLastYear, 12, 31)
                                : "Gregorian dates go up to 9999-12-31";
    if (days.empty())
        return fail(kExitOutOfRange, "anniversary: " + what + " does not return on or after " +
                                         dateText(from.year, from.month, from.day) + "; " + end);
    const bool json = a.has("--json");
    Out out;
    for (const cal::Occurrence& o : days) {
        const std::string when = dateText(o.day.year, o.day.month, o.day.day);
        if (json)
            out << "{\"date\":\"" << when << "\",\"year\":" << o.year << "}\n";
        else
            out << when << '\n';
    }
    // Only a warning on stderr: fail's return value is discarded, and the exit status stays
    // kExitOk.
    if (static_cast<int>(days.size()) < count)
        fail(kExitOk, "anniversary: " + std::to_string(days.size()) + " of the " +
                          std::to_string(count) + " returns of " + what + " printed; " + end);
    return kExitOk;
}

}  // namespace cli
