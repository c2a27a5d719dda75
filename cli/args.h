// Parsing of the terminal tool's arguments: strict dates, times and numbers, and the output sink.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Exit statuses shared by every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitOutOfRange = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitWeather = 3;  // the weather service cannot be reached or answers unusably

struct Date {
    int year = 0, month = 0, day = 0;
};
struct Moment {
    Date date;
    int hour = 0, minute = 0, second = 0;
};

// Whether a date lies in 1901-02-19 ... 2048-12-31, where lunar dates, pillars and the
// almanac are defined.
bool inEngineRange(const Date& d);

// "YYYY-MM-DD" naming a real Gregorian day of years 1-9999.
bool parseDate(std::string_view text, Date& out);
// "YYYY-MM-DD hh:mm" or "YYYY-MM-DD hh:mm:ss" (also with 'T' between date and time).
bool parseMoment(std::string_view text, Moment& out);
// A plain decimal integer, optionally signed, without trailing characters.
bool parseInt(std::string_view text, int& out);

// The arguments of one subcommand, with --json/--help/other flags picked out.
struct Args {
    std::vector<std::string> positional;
    std::vector<std::string> flags;  // every "--x" seen, in order
    bool has(std::string_view flag) const;
};
Args splitArgs(int argc, char** argv, int first);
// The first flag not in `known`, or "" when all are known.
std::string unknownFlag(const Args& args, std::initializer_list<std::string_view> known);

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

// An error line on stderr, prefixed with the program's name; returns `status`.
int fail(int status, std::string_view message);

std::string jsonString(std::string_view s);
std::string dateText(int y, int m, int d);                          // YYYY-MM-DD
std::string momentText(int y, int m, int d, int h, int mi, int s);  // YYYY-MM-DD hh:mm:ss

}  // namespace cli
