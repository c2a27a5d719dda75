// The lunar calendar by the rules of GB/T 33661-2017 from computed new moons and principal
// terms, and the engine's lunar year table and moon-phase table made from it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calendar/range.h"

namespace lunar {

inline constexpr int kFirstLunarYear = cal::kFirstLunarYear;
inline constexpr int kLastLunarYear = cal::kLastLunarYear;
inline constexpr int kFirstPhaseYear = cal::kFirstMoonPhaseYear;
inline constexpr int kLastPhaseYear = cal::kLastMoonPhaseYear;

// Where the civil day was reckoned. From 1929 the calendar follows China Standard Time
// (120 degrees east, UTC+8); before that the Beijing meridian, 116 deg 25' E, UTC+7:45:40.
struct Meridian {
    int secondsBeforeUtc8;  // how far local time runs behind UTC+8 before 1929
};
inline constexpr Meridian kBeijing1928{860};
inline constexpr Meridian kUtc8Always{0};

// Local seconds since 2000-01-01 00:00 of a TT moment under the meridian rule.
double reckonedSeconds(double daysTT, Meridian meridian);
// The civil day (days since 2000-01-01) that holds a TT moment.
std::int64_t reckonedDay(double daysTT, Meridian meridian);

// The TT moments the calendar is reckoned from, solved once.
struct Sky {
    std::vector<double> newMoons;         // every new moon from late 1900 to early 2051, in order
    std::vector<double> principalTerms;   // every 中气 (multiple of 30 degrees), same span
    std::vector<double> winterSolstices;  // 冬至 of 1900 ... 2050
    std::vector<double> phases;           // new and full moons alternating, new first
};
Sky solveSky();

struct LunarMonth {
    std::int64_t firstDay;  // civil day, days since 2000-01-01
    int length;             // 29 or 30
    int number;             // 1-12
    bool leap;
    int lunarYear;
};
// The months of lunar years 1901-2049 in order.
std::vector<LunarMonth> reckonMonths(const Sky& sky, Meridian meridian);

struct LunarYearRow {
    int year;
    unsigned word;  // bit 15 = first month, set = 30 days; the leap month after its namesake
    int leap;       // 0 or the number the leap month repeats
};
std::vector<LunarYearRow> tableRows(const std::vector<LunarMonth>& months);
// The rows as the engine's calendar/lunar_table.inc.
std::string formatLunarTable(const std::vector<LunarYearRow>& rows);

// The rows of an earlier lunar_table.inc text; empty when it does not parse.
std::vector<LunarYearRow> parseLunarTable(const std::string& text);
// The months such rows describe (lunar 1901-01-01 is 1901-02-19).
std::vector<LunarMonth> monthsOfRows(const std::vector<LunarYearRow>& rows);

// New and full moons of 1901-2048 in UTC+8 to the second, as calendar/moon_phase_table.inc.
std::string formatMoonPhaseTable(const std::vector<double>& phases);

// Calendar fields of a day count from 2000-01-01.
struct CivilDate {
    int year, month, day;
};
CivilDate civilOfDay(std::int64_t day);

}  // namespace lunar
