// Parsing of the terminal tool's arguments: strict dates, times and numbers, and the output sink.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calendar/calendar_day.h"

namespace cli {

// Exit statuses shared by every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitOutOfRange = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitOutput = 3;   // the output could not be written
inline constexpr int kExitWeather = 3;  // the weather service cannot be reached or answers unusably
inline constexpr int kExitHolidays =
    3;  // the holidays service cannot be reached or answers unusably
// qorvel-cal sync also exits with 2 for a missing account or password and 3 for a server
// that cannot be reached or refuses the login.
inline constexpr int kExitSyncFailed = 4;  // the sync failed otherwise, or could not start

using Date = cal::CalendarDay;
struct Moment {
    Date date;
    int hour = 0, minute = 0, second = 0;
};

// Whether a date lies in the engine's range (calendar/range.h), where lunar dates, pillars and
// the almanac are defined.
bool inEngineRange(const Date& d);
// "1900-01-01 to 2199-12-31": the range as messages give it.
std::string engineRangeText();

// "YYYY-MM-DD" naming a real Gregorian day of years 1-9999.
bool parseDate(std::string_view text, Date& out);
// "YYYY-MM-DD hh:mm" or "YYYY-MM-DD hh:mm:ss" (also with 'T' between date and time).
bool parseMoment(std::string_view text, Moment& out);
// A plain decimal integer, optionally signed, without trailing characters.
bool parseInt(std::string_view text, int& out);

// An option a subcommand accepts; one that takes a value is bound to it as "--at VALUE" or
// "--at=VALUE".
struct Option {
    std::string_view name;  // with its "--"
    bool takesValue = false;
};

// The arguments of one subcommand: options bound to their values, the rest positional.
struct Args {
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;  // name, value ("" for a flag)
    bool help = false;                                         // --help or -h
    [[nodiscard]] bool has(std::string_view name) const;
    // The value bound to `name`, or nullptr when the option was not given.
    [[nodiscard]] const std::string* value(std::string_view name) const;
};
// Reads argv[first...] against `known`. Returns "" and fills `out`, or the reason the
// arguments are unusable. "--" ends the options; "-5" is a (negative) number, not an option.
std::string parseArgs(int argc, char** argv, int first, std::span<const Option> known, Args& out);

// The moment a subcommand works on, from `text` ("YYYY-MM-DD hh:mm[:ss]") or, when `text` is
// null, the local time now. On failure prints the reason and returns the exit status.
int momentArgument(std::string_view command, const std::string* text, Moment& out);

// Buffered stdout: whole ranges of days print in one write.
class Out {
public:
    Out();
    ~Out();
    Out& operator<<(std::string_view s);
    Out& operator<<(int n);
    Out& operator<<(char c);

private:
    std::string buffer_;
    void flushIfLarge();
};

// An error line on stderr, prefixed with the program's name; returns `status`. Arguments echoed
// in `message` may hold anything, so control bytes and broken UTF-8 print as \xNN.
int fail(int status, std::string_view message);
// `s` with every byte a terminal could act on written as \xNN: C0 and C1 controls, DEL and
// bytes that are not well-formed UTF-8.
std::string printable(std::string_view s);

std::string jsonString(std::string_view s);
std::string dateText(int y, int m, int d);                          // YYYY-MM-DD
std::string momentText(int y, int m, int d, int h, int mi, int s);  // YYYY-MM-DD hh:mm:ss

}  // namespace cli
