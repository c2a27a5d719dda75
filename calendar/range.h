// The engine's range in one place: the years of the solar-term table, the lunar years of the
// lunar table, the years of the moon-phase table, and the Gregorian days that have a lunar
// date, pillars and an almanac.
#pragma once

namespace cal {

inline constexpr int kFirstTermYear = 1880;
inline constexpr int kLastTermYear = 2220;

// Lunar 1899 is whole in the table so that 1900-01-01 (its eleventh month) has a date.
inline constexpr int kFirstLunarYear = 1899;
inline constexpr int kLastLunarYear = 2199;

inline constexpr int kFirstMoonPhaseYear = 1900;
inline constexpr int kLastMoonPhaseYear = 2199;

// Gregorian 1900-01-01 ... 2199-12-31.
inline constexpr int kFirstYear = 1900;
inline constexpr int kFirstMonth = 1;
inline constexpr int kFirstDay = 1;
inline constexpr int kLastYear = 2199;

// Whether y-m-d lies in kFirstYear-kFirstMonth-kFirstDay ... kLastYear-12-31 (fields compared
// in order; whether the date exists is a separate question).
constexpr bool inEngineRange(int year, int month, int day) {
    if (year < kFirstYear || year > kLastYear) return false;
    return year > kFirstYear || month > kFirstMonth || (month == kFirstMonth && day >= kFirstDay);
}

}  // namespace cal
