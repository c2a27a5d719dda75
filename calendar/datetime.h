// The shared moment type: days since 1899-12-30 00:00, the fraction being the time of day.
// Every date that crosses subsystems is one of these.
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>

namespace cal {

struct DateTime {
    double days = 0.0;

    friend constexpr bool operator==(DateTime a, DateTime b) { return a.days == b.days; }
    friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.days <=> b.days; }
};

// A moment broken into its calendar fields, read back to the nearest second.
struct CivilTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// 0100-01-01 00:00:00, the neutral moment the engine answers for out-of-range input.
inline constexpr DateTime kNeutralDateTime{-657434.0};
// 9999-12-31 23:59:59 is the last moment a DateTime may name.
inline constexpr double kLastDay = 2958465.0;

constexpr bool isLeapYear(int y) { return std::chrono::year{y}.is_leap(); }
// 0 for a month outside 1-12. Inline: the lunar search steps through days with it.
constexpr int daysInMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    using namespace std::chrono;
    const year_month_day_last last{
        std::chrono::year{year}, month_day_last{std::chrono::month{static_cast<unsigned>(month)}}};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}
static_assert(daysInMonth(1900, 2) == 28 && daysInMonth(2000, 2) == 29);

// Whether y-m-d names a real day of the proleptic Gregorian calendar in years 100-9999.
bool isValidDate(int year, int month, int day);
// A moment is valid when it is finite and lies in 0100-01-01 ... 9999-12-31 23:59:59.
bool isValid(DateTime t);

// Days since 1899-12-30 of a valid civil date (no validation: day 32 runs into the next month).
int64_t dayNumber(int year, int month, int day);

// Builds a moment; the fields are not validated (callers check with isValidDate first).
DateTime makeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// Builds a moment when the fields name a real date and time of day; false leaves `out` untouched.
bool tryMakeDateTime(int year, int month, int day, int hour, int minute, int second, DateTime& out);

// The calendar fields of a moment, rounded to the nearest second so that sums of
// fractions never show as 12:59:59.999. Precondition: isValid(t).
CivilTime civil(DateTime t);

// Whole seconds since 1899-12-30 00:00 (rounded); the exact form for arithmetic.
int64_t toSeconds(DateTime t);
DateTime fromSeconds(int64_t seconds);

DateTime addDays(DateTime t, int64_t days);
DateTime addSeconds(DateTime t, int64_t seconds);
// The date alone (time of day 00:00:00).
DateTime dateOnly(DateTime t);
// Seconds since midnight, 0-86399.
int secondsOfDay(DateTime t);

// 0 = Sunday ... 6 = Saturday.
int weekday(DateTime t);
int weekday(int year, int month, int day);

}  // namespace cal
