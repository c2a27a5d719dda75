// qorvel-cal: the calendar engine for terminals and scripts.
#include <cstring>
#include <string>

#include "cli/commands.h"

namespace {

using cli::Command;

const Command kCommands[] = {
    {"lunar", "Gregorian to lunar for one day or a range",
     "usage: qorvel-cal lunar DATE [DATE2] [--json]\n"
     "  The lunar date of DATE, or of every day from DATE to DATE2 (YYYY-MM-DD,\n"
     "  1901-02-19 to 2048-12-31). --json prints one object per line with the keys\n"
     "  date, year, month, day, leap and text.\n"
     "example: qorvel-cal lunar 2012-05-21   ->  2012-05-21  二○一二年闰四月初一\n",
     cli::runLunar},
    {"solar", "lunar to Gregorian",
     "usage: qorvel-cal solar YEAR MONTH DAY [--leap] [--json]\n"
     "  The Gregorian date of a lunar date; --leap asks for the leap month of that number.\n"
     "  --json prints {\"date\": ...}.\n"
     "example: qorvel-cal solar 2012 4 1 --leap   ->  2012-05-21\n",
     cli::runSolar},
    {"terms", "the 24 solar terms of a year",
     "usage: qorvel-cal terms YEAR [--json]\n"
     "  The 24 solar terms of a Gregorian year (1880-2079) in calendar order, to the second,\n"
     "  China Standard Time. --json keys: name, term (1 = 立春 ... 24 = 大寒), time.\n",
     cli::runTerms},
    {"moons", "the new and full moons of a year",
     "usage: qorvel-cal moons YEAR [--json]\n"
     "  The new moons (朔) and full moons (望) of a Gregorian year (1901-2048) in time order,\n"
     "  to the second, China Standard Time. --json keys: phase (\"朔\" or \"望\"), time.\n",
     cli::runMoons},
    {"pillars", "the four pillars of a moment",
     "usage: qorvel-cal pillars \"YYYY-MM-DD hh:mm[:ss]\" [--json]\n"
     "  Year, month, day and hour pillars (1901-02-19 to 2048-12-31). --json keys: year,\n"
     "  month, day, hour and yearIndex, monthIndex, dayIndex, hourIndex (1-60, 1 = 甲子).\n",
     cli::runPillars},
    {"today", "today's lunar date, term, pillars, zodiac and nayin",
     "usage: qorvel-cal today [--at \"YYYY-MM-DD hh:mm[:ss]\"] [--json]\n"
     "  Today (or the given moment) in a few lines.\n",
     cli::runToday},
    {"almanac", "the almanac sheet of a day and double-hour",
     "usage: qorvel-cal almanac \"YYYY-MM-DD hh:mm[:ss]\" [--json | --html]\n"
     "  The day sheet (宜忌, spirits, stars, mansions, taboos, seasonal periods), the Qimen\n"
     "  chart and the omen readings of a moment (1901-02-19 to 2048-12-31). Colours show as\n"
     "  ANSI colours on a terminal. --html prints the sheet's HTML fragment; --json one\n"
     "  object with a key per section, \"qimen\" and \"omens\".\n",
     cli::runAlmanac},
    {"month", "the month grid with lunar days and festival marks",
     "usage: qorvel-cal month YYYY-MM [--today YYYY-MM-DD] [--json]\n"
     "  The 42-cell month grid (1901-01 to 2048-12), Sunday first: each day with its lunar\n"
     "  day name; * marks a lunar festival, + a Gregorian festival, [ ] today. --json prints\n"
     "  one object per cell with its tooltip text.\n",
     cli::runMonth},
};

void printUsage(FILE* to) {
    std::string s =
        "usage: qorvel-cal COMMAND [ARGS] [--json] [--help]\n"
        "Chinese calendar for the terminal: lunar dates, solar terms, pillars and the "
        "almanac.\n\ncommands:\n";
    for (const Command& c : kCommands) {
        s += "  ";
        s += c.name;
        s.append(10 - std::strlen(c.name), ' ');
        s += c.summary;
        s += '\n';
    }
    s += "\nDates are YYYY-MM-DD, times hh:mm[:ss]. Exit status: 0 ok, 1 date out of range,\n"
         "2 unusable arguments. 'qorvel-cal COMMAND --help' tells more.\n";
    fputs(s.c_str(), to);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        printUsage(stderr);
        return cli::kExitUsage;
    }
    const std::string_view name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        printUsage(stdout);
        return cli::kExitOk;
    }
    for (const Command& c : kCommands) {
        if (name != c.name) continue;
        const cli::Args args = cli::splitArgs(argc, argv, 2);
        if (args.has("--help")) {
            fputs(c.usage, stdout);
            return cli::kExitOk;
        }
        return c.run(args);
    }
    return cli::fail(cli::kExitUsage,
                     "unknown command '" + std::string(name) + "'; try 'qorvel-cal --help'");
}
