// qorvel-cal: the calendar engine for terminals and scripts.
#include <cerrno>
#include <cstring>
#include <string>

#include "cli/commands.h"
#include "version.h"

namespace {

using cli::Command;
using cli::Option;

// Each command has its own option table, and only that table is passed to parseArgs for it.
// Entries marked true take a value, as --at "YYYY-MM-DD hh:mm" does; the rest are plain flags.
constexpr Option kJson[] = {{"--json"}};
constexpr Option kSolarOptions[] = {{"--json"}, {"--leap"}};
constexpr Option kTodayOptions[] = {{"--json"}, {"--at", true}};
constexpr Option kAlmanacOptions[] = {{"--json"}, {"--html"}};
constexpr Option kMonthOptions[] = {{"--json"}, {"--today", true}};
constexpr Option kAnniversaryOptions[] = {
    {"--json"}, {"--lunar"}, {"--leap"}, {"--from", true}, {"--count", true}};
constexpr Option kIcsOptions[] = {{"--lunar-days"}, {"--no-holidays"}};
constexpr Option kHolidaysOptions[] = {{"--json"}, {"--update"}};
constexpr Option kSyncOptions[] = {{"--json"}, {"--status"}, {"--data", true}};

// Each entry holds the command name, the one-line summary for the general listing, the full usage
// printed for COMMAND --help, its option table and the function that runs it. The listing follows
// this order. run matches names exactly and stops at the first match, so names must be unique.
const Command kCommands[] = {
    {"lunar", "Gregorian to lunar for one day or a range",
     "usage: qorvel-cal lunar DATE [DATE2] [--json]\n"
     "  The lunar date of DATE, or of every day from DATE to DATE2 (YYYY-MM-DD,\n"
     "  1900-01-01 to 2199-12-31). --json prints one object per line with the keys\n"
     "  date, year, month, day, leap, text and uncertain (true in the few months past the\n"
     "  published calendars whose first day rests on a new moon too near midnight to be\n"
     "  sure of).\n"
     "example: qorvel-cal lunar 2012-05-21   ->  2012-05-21  二○一二年闰四月初一\n",
     kJson, cli::runLunar},
    {"solar", "lunar to Gregorian",
     "usage: qorvel-cal solar YEAR MONTH DAY [--leap] [--json]\n"
     "  The Gregorian date of a lunar date (lunar years 1899-2199, as far as their days fall\n"
     "  in 1900-01-01 to 2199-12-31); --leap asks for the leap month of that number.\n"
     "  --json prints {\"date\": ...}.\n"
     "example: qorvel-cal solar 2012 4 1 --leap   ->  2012-05-21\n",
     kSolarOptions, cli::runSolar},
    {"terms", "the 24 solar terms of a year",
     "usage: qorvel-cal terms YEAR [--json]\n"
     "  The 24 solar terms of a Gregorian year (1880-2220) in calendar order, to the second,\n"
     "  China Standard Time. --json keys: name, term (1 = 立春 ... 24 = 大寒), time.\n",
     kJson, cli::runTerms},
    {"moons", "the new and full moons of a year",
     "usage: qorvel-cal moons YEAR [--json]\n"
     "  The new moons (朔) and full moons (望) of a Gregorian year (1900-2199) in time order,\n"
     "  to the second, China Standard Time. --json keys: phase (\"朔\" or \"望\"), time,\n"
     "  fromMidnight (seconds from the nearest midnight, negative before it).\n",
     kJson, cli::runMoons},
    {"pillars", "the four pillars of a moment",
     "usage: qorvel-cal pillars \"YYYY-MM-DD hh:mm[:ss]\" [--json]\n"
     "  Year, month, day and hour pillars (1900-01-01 to 2199-12-31). --json keys: year,\n"
     "  month, day, hour and yearIndex, monthIndex, dayIndex, hourIndex (1-60, 1 = 甲子).\n",
     kJson, cli::runPillars},
    {"today", "today's lunar date, term, pillars, zodiac and nayin",
     "usage: qorvel-cal today [--at \"YYYY-MM-DD hh:mm[:ss]\"] [--json]\n"
     "  Today (or the given moment) in a few lines.\n",
     kTodayOptions, cli::runToday},
    {"almanac", "the almanac sheet of a day and double-hour",
     "usage: qorvel-cal almanac \"YYYY-MM-DD hh:mm[:ss]\" [--json | --html]\n"
     "  The day sheet (宜忌, spirits, stars, mansions, taboos, seasonal periods), the Qimen\n"
     "  chart and the omen readings of a moment (1900-01-01 to 2199-12-31). Colours show as\n"
     "  ANSI colours on a terminal. --html prints the sheet's HTML fragment; --json one\n"
     "  object with a key per section, \"qimen\" and \"omens\".\n",
     kAlmanacOptions, cli::runAlmanac},
    {"month", "the month grid with lunar days and festival marks",
     "usage: qorvel-cal month YYYY-MM [--today YYYY-MM-DD] [--json]\n"
     "  The 42-cell month grid (1900-01 to 2199-12), Sunday first: each day with its lunar\n"
     "  day name; * marks a lunar festival, + a Gregorian festival, [ ] today. --json prints\n"
     "  one object per cell with its tooltip text.\n",
     kMonthOptions, cli::runMonth},
    {"weather", "the weather text of the calendar panel",
     "usage: qorvel-cal weather [CITY] [--json]\n"
     "  Today's weather for the day part (07-17 h) or the night part of CITY (as the settings\n"
     "  page stores it, e.g. 安徽安庆), or of where this machine is when no CITY is given.\n"
     "  The services are those of ~/.config/qorvel-wnl/online.ini. --json keys: city,\n"
     "  part (\"day\" or \"night\"), text, code (the WMO weather code, null from a\n"
     "  page-format server). Exit status 3 when the service cannot be reached or answers\n"
     "  unusably.\n",
     kJson, cli::runWeather},
    {"holidays", "statutory days off (休) and make-up workdays (班) of a year",
     "usage: qorvel-cal holidays YEAR [--json]\n"
     "       qorvel-cal holidays --update\n"
     "  One line per day off or adjusted workday of YEAR as the State Council arranged it.\n"
     "  --json keys: date, kind (\"off\" or \"work\"), name (the festival). Exit status 1\n"
     "  for a year the table does not cover; the message names the covered years.\n"
     "  --update fetches the published arrangements now (online.ini's holidays address)\n"
     "  into the data folder's copy; exit status 3 when the service cannot be reached or\n"
     "  answers unusably, and the old copy stays.\n",
     kHolidaysOptions, cli::runHolidays},
    {"anniversary", "the next Gregorian dates of a yearly lunar or Gregorian date",
     "usage: qorvel-cal anniversary MONTH DAY [--lunar] [--leap] [--from DATE] [--count N]\n"
     "                               [--json]\n"
     "  The next N (default 1) days on or after DATE (default today) on which the date\n"
     "  falls. A lunar day 30 falls on the 29th in a short month; a leap-month date falls in\n"
     "  the ordinary month in years without that leap month; Gregorian 2-29 falls on 2-28 in\n"
     "  common years. --json keys: date, year (the lunar year for a lunar date).\n"
     "example: qorvel-cal anniversary 8 15 --lunar --from 2025-01-01 --count 3\n",
     kAnniversaryOptions, cli::runAnniversary},
    {"ics", "an iCalendar file of festivals, solar terms and rest days",
     "usage: qorvel-cal ics FROM_YEAR [TO_YEAR] [--lunar-days] [--no-holidays]\n"
     "  Writes an iCalendar (RFC 5545) file for the years FROM_YEAR to TO_YEAR (1900-2199)\n"
     "  to standard output: all-day events for the traditional and Gregorian festivals, the\n"
     "  24 solar terms at their instants (UTC), the statutory days off and make-up workdays\n"
     "  (unless --no-holidays) and with --lunar-days the lunar date of every day. UIDs are\n"
     "  stable, so importing a newer file replaces the events of an older one.\n"
     "example: qorvel-cal ics 2025 2026 > calendar.ics\n",
     kIcsOptions, cli::runIcs},
    {"sync", "two-way sync of reminders and anniversaries with a CalDAV calendar",
     "usage: qorvel-cal sync [--data FOLDER] [--status] [--json]\n"
     "  One sync pass of the reminders and anniversaries with the CalDAV calendar of\n"
     "  ~/.config/qorvel-wnl/sync.ini ([caldav] url, user, calendar), for the database\n"
     "  FOLDER/data/wnl.sdb (default: the desktop program's). The password comes from\n"
     "  $QORVEL_SYNC_PASSWORD, else from the desktop keyring. Prints what was sent,\n"
     "  received and deleted; --json keys: outcome, sent, received, deleted, conflicts.\n"
     "  --status prints the last sync and the pending changes without syncing (--json keys\n"
     "  lastSync, outcome, pending). Exit status 2 for a missing account or password,\n"
     "  3 when the server cannot be reached or refuses the login, 4 for other failures.\n"
     "  Safe to run while the desktop program is open.\n"
     "example: QORVEL_SYNC_PASSWORD=... qorvel-cal sync --json\n",
     kSyncOptions, cli::runSync},
};

// The whole usage text is built in one string and written with a single fputs, so it reaches the
// stream in one piece.
void printUsage(FILE* to) {
    std::string s =
        "usage: qorvel-cal COMMAND [ARGS] [--json] [--help]\n"
        "       qorvel-cal --version\n"
        "Chinese calendar for the terminal: lunar dates, solar terms, pillars and the "
        "almanac.\n\ncommands:\n";
    // Names are padded to a 12-column field: "lunar" (5 characters) gets 7 spaces. The subtraction
    // needs every name shorter than 12 characters; the longest, "anniversary", has 11 and gets one
    // space.
    for (const Command& c : kCommands) {
        s += "  ";
        s += c.name;
        s.append(12 - std::strlen(c.name), ' ');
        s += c.summary;
        s += '\n';
    }
    // The exit-status summary here lists the shared codes; usage texts of single commands add
    // their own, such as sync's 4.
    s += "\nDates are YYYY-MM-DD, times hh:mm[:ss]. Exit status: 0 ok, 1 date out of range,\n"
         "2 unusable arguments, 3 output not written or weather or sync server unreachable.\n"
         "'qorvel-cal COMMAND --help' tells more.\n";
    fputs(s.c_str(), to);
}

// Dispatches on argv[1] alone. The global --version and help forms are recognised only in that
// position, before any command lookup.
int run(int argc, char** argv) {
    // With no command at all, the usage goes to stderr and the status is a usage error, unlike an
    // explicit --help, which writes to stdout and succeeds.
    if (argc < 2) {
        printUsage(stderr);
        return cli::kExitUsage;
    }
    const std::string_view name = argv[1];
    if (name == "--version") {
        fputs("qorvel-cal " QORVEL_VERSION "\n", stdout);
        return cli::kExitOk;
    }
    // "help" as a word is caught here, so no command may be named "help".
    if (name == "--help" || name == "-h" || name == "help") {
        printUsage(stdout);
        return cli::kExitOk;
    }
    // Linear search over the table. An unmatched name falls through to the unknown-command error
    // below.
    for (const Command& c : kCommands) {
        if (name != c.name) continue;
        cli::Args args;
        // Parsing starts at index 2, past the program name and the command. A parse error is
        // prefixed with the command name, as in "month: ...", and nothing is run.
        if (const std::string error = cli::parseArgs(argc, argv, 2, c.options, args);
            !error.empty())
            return cli::fail(cli::kExitUsage, std::string(c.name) + ": " + error);
        // --help wins over everything else on the line. Only this command's usage is printed, and
        // its run function is never called, so positional arguments are not checked.
        if (args.help) {
            fputs(c.usage, stdout);
            return cli::kExitOk;
        }
        // The run function's status becomes the process status, unless writing stdout fails in
        // main.
        return c.run(args);
    }
    // The name is echoed back as typed, and the message points to the general help.
    return cli::fail(cli::kExitUsage,
                     "unknown command '" + std::string(name) + "'; try 'qorvel-cal --help'");
}

}  // namespace

// run's status is kept only if everything buffered for stdout really got written.
int main(int argc, char** argv) {
    const int status = run(argc, argv);
    // An answer that never reached its reader is not a success: a full disk, a closed stdout.
    if (fflush(stdout) != 0 || ferror(stdout)) {
        // errno is read at once, before the string-building calls below can change it. When it is
        // zero, a generic "write error" text is used instead.
        const int error = errno;
        return cli::fail(cli::kExitOutput, std::string("cannot write the output: ") +
                                               (error ? std::strerror(error) : "write error"));
    }
    // On success, the status chosen by the command stands.
    return status;
}
