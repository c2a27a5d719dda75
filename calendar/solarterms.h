// The 24 solar terms of 1880-2079 to the second (UTC+8), and the four pillars of a moment.
#pragma once

#include <string>
#include <string_view>

#include "calendar/datetime.h"

namespace cal {

// Two numberings live side by side and must not be mixed up:
//   tableTermIndex: 1 = 小寒, 2 = 大寒, 3 = 立春, ..., 24 = 冬至 (calendar order in a year);
//   termNumber:     1 = 立春, ..., 22 = 冬至, 23 = 小寒, 24 = 大寒 (what callers use).
inline constexpr int kFirstTermYear = 1880;
inline constexpr int kLastTermYear = 2079;

int termNumberFromTableIndex(int tableTermIndex);  // 0 stays 0; outside 0-24 gives 0
int tableIndexFromTermNumber(int termNumber);      // outside 1-24 stays as it is
// The term's name by tableTermIndex 1-24; "" otherwise.
std::string_view termName(int tableTermIndex);
// The term's name by termNumber 1-24; "" otherwise.
std::string_view termNameByNumber(int termNumber);

struct SolarTermRecord {
    unsigned char month, day, hour, minute, second;
};
// The raw record of year y, table term t; nullptr outside the table.
const SolarTermRecord* solarTermRecord(int year, int tableTermIndex);

// tableTermIndex of the term that falls on that day; 0 when none or outside 1880-2079.
int solarTermOfDay(int year, int month, int day);
// The term's instant; kNeutralDateTime for a year outside 1880-2079 or a bad number.
DateTime solarTermTime(int year, int termNumber);
// Name of the term on that lunar date, or ""; termNumber (when given) receives its termNumber
// (0 for none) unless the lunar date does not convert.
std::string_view solarTermOnLunarDate(int lunarYear, int month, int day, bool leap,
                                      int* termNumber = nullptr);

// Sexagenary indexes (1-60, 1 = 甲子) of the moment's year, month, day and hour.
// false: rejected (not a date, or year <= 1900), outputs untouched.
// true with zeros: outside 1901-02-19 ... 2048-12-31.
bool fourPillars(DateTime t, int* year = nullptr, int* month = nullptr, int* day = nullptr,
                 int* hour = nullptr);
bool fourPillarTexts(DateTime t, std::string* year = nullptr, std::string* month = nullptr,
                     std::string* day = nullptr, std::string* hour = nullptr);

// Day pillar index of a calendar date by the day count from 1901-01-01 (1901-01-01 is 己卯, 16),
// with a non-negative remainder so that it also holds before 1901. No 23:00 turn.
int dayPillarOfDate(int year, int month, int day);

// Index 1-60 with the given stem 1-10 and branch 1-12; 0 when they do not pair (parity).
int sexagenaryIndex(int stem, int branch);
constexpr int stemOf(int index) { return (index - 1) % 10 + 1; }
constexpr int branchOf(int index) { return (index - 1) % 12 + 1; }

}  // namespace cal
