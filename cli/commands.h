// The terminal tool's subcommands; each takes its own arguments and returns the exit status.
#pragma once

#include "calendar/holidays.h"
#include "cli/args.h"

namespace cli {

struct Command {
    const char* name;
    const char* summary;
    const char* usage;  // full --help text
    std::span<const Option> options;
    int (*run)(const Args& args);
};

int runLunar(const Args& args);
int runSolar(const Args& args);
int runTerms(const Args& args);
int runMoons(const Args& args);
int runPillars(const Args& args);
int runToday(const Args& args);
int runAlmanac(const Args& args);
int runMonth(const Args& args);
// Hands over to qorvel-cal-weather, which alone links the network code.
int runWeather(const Args& args);
// Hands over to qorvel-cal-sync, which alone links the CalDAV code and the keyring.
int runSync(const Args& args);
// YEAR prints the table; --update hands over to qorvel-cal-holidays, which links the network.
int runHolidays(const Args& args);
int runAnniversary(const Args& args);
int runIcs(const Args& args);

// The almanac sheet's HTML as terminal text, with ANSI colours when `ansi`.
std::string sheetText(std::string_view html, bool ansi);

// The shipped rest-day table with the desktop program's data/holidays-fetched.json and
// data/holidays.json merged over it.
const cal::HolidayCalendar& userHolidays();

// The desktop program's data folder ("…/data/"), found as the program finds it but never
// created; empty when there is none.
std::string desktopDataDir();

// The lunar date as "二○一二年闰四月初一".
std::string lunarText(int year, int month, int day, bool leap);

}  // namespace cli
