// The lunar calendar by the rules of GB/T 33661-2017 from computed new moons and principal
// terms, and the engine's lunar year table and moon-phase table made from it.
#pragma once

#include <cstdint>
#include <span>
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

// Which Delta T the civil day is reckoned with: the model's, or the model's moved to either
// edge of its stated uncertainty (deltaTUncertainty; no move up to the last observed year).
enum class DeltaTSide { Model, Low, High };

// Local seconds since 2000-01-01 00:00 of a TT moment under the meridian rule.
double reckonedSeconds(double daysTT, Meridian meridian, DeltaTSide side = DeltaTSide::Model);
// The civil day (days since 2000-01-01) that holds a TT moment.
std::int64_t reckonedDay(double daysTT, Meridian meridian, DeltaTSide side = DeltaTSide::Model);

// The TT moments the calendar is reckoned from, solved once.
struct Sky {
    std::vector<double> newMoons;         // every new moon from late 1898 to early 2201, in order
    std::vector<double> principalTerms;   // every 中气 (multiple of 30 degrees), same span
    std::vector<double> winterSolstices;  // 冬至 of 1898 ... 2200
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
// The months of the table's lunar years in order, before corrections.
std::vector<LunarMonth> reckonMonths(const Sky& sky, Meridian meridian,
                                     DeltaTSide side = DeltaTSide::Model);

// A month whose first day as published differs from the computed one. The published calendar
// holds: people's records follow it.
struct Correction {
    int lunarYear, number;
    bool leap;
    int computed;   // first day as computed, yyyymmdd
    int published;  // first day as published, yyyymmdd
    const char* source;
};
std::span<const Correction> corrections();
// Moves each corrected month's first day (the month before takes up the change in length).
// Returns what could not be applied: a month that is missing or no longer computed as the
// entry says, so a change in the computation cannot slip past a correction unseen.
std::vector<std::string> applyCorrections(std::vector<LunarMonth>& months,
                                          std::span<const Correction> list = corrections());

// The months whose first day, number or leap flag would change if Delta T moved to either
// edge of its stated uncertainty.
std::vector<LunarMonth> uncertainMonths(const Sky& sky, const std::vector<LunarMonth>& months);

// yyyymmdd of a civil day count and back.
int dateNumber(std::int64_t day);
std::int64_t dayOfNumber(int yyyymmdd);

struct LunarYearRow {
    int year;
    unsigned word;  // bit 15 = first month, set = 30 days; the leap month after its namesake
    int leap;       // 0 or the number the leap month repeats
};
std::vector<LunarYearRow> tableRows(const std::vector<LunarMonth>& months);
// The rows and the uncertain months as the engine's calendar/lunar_table.inc.
std::string formatLunarTable(const std::vector<LunarYearRow>& rows,
                             const std::vector<LunarMonth>& uncertain = {});

// The rows of an earlier lunar_table.inc text (this one's or the 1901-2049 one's) and the
// civil day of its first lunar new year; no rows when it does not parse.
struct ParsedTable {
    std::vector<LunarYearRow> rows;
    std::int64_t firstDay = 0;
};
ParsedTable parseLunarTable(const std::string& text);
// The months such rows describe.
std::vector<LunarMonth> monthsOfRows(const ParsedTable& table);

// New and full moons in UTC+8 to the second, as calendar/moon_phase_table.inc.
std::string formatMoonPhaseTable(const std::vector<double>& phases);

// Calendar fields of a day count from 2000-01-01.
struct CivilDate {
    int year, month, day;
};
CivilDate civilOfDay(std::int64_t day);

}  // namespace lunar
