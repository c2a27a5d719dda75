// The engine's range in one place: the years of the solar-term table, the lunar years of the
// lunar table, the years of the moon-phase table, and the Gregorian days that have a lunar
// date, pillars and an almanac.
#pragma once

namespace cal {

inline constexpr int kFirstTermYear = 1880;
inline constexpr int kLastTermYear = 2079;

inline constexpr int kFirstLunarYear = 1901;
inline constexpr int kLastLunarYear = 2049;

inline constexpr int kFirstMoonPhaseYear = 1901;
inline constexpr int kLastMoonPhaseYear = 2048;

// Gregorian 1901-02-19 (lunar 1901-01-01) ... 2048-12-31.
inline constexpr int kFirstYear = 1901;
inline constexpr int kFirstMonth = 2;
inline constexpr int kFirstDay = 19;
inline constexpr int kLastYear = 2048;

// Whether y-m-d lies in kFirstYear-kFirstMonth-kFirstDay ... kLastYear-12-31 (fields compared
// in order; whether the date exists is a separate question).
constexpr bool inEngineRange(int year, int month, int day) {
    if (year < kFirstYear || year > kLastYear) return false;
    return year > kFirstYear || month > kFirstMonth || (month == kFirstMonth && day >= kFirstDay);
}

}  // namespace cal
