// Moments as days since 1899-12-30: building them from fields and reading the fields back.
// The civil arithmetic is std::chrono's (constexpr); 1899-12-30 is day -25569 of the Unix count.
#include "calendar/datetime.h"

#include <chrono>
#include <cmath>

namespace cal {
namespace {

namespace chr = std::chrono;

constexpr int64_t kUnixToEpoch = 25569;  // 1970-01-01 is day 25569 after 1899-12-30
constexpr int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of the first of a month.
constexpr int64_t unixDayOfMonthStart(int year, int month) {
    return chr::sys_days{chr::year{year} / chr::month{static_cast<unsigned>(month)} / 1}
        .time_since_epoch()
        .count();
}
static_assert(unixDayOfMonthStart(1899, 12) + 29 == -kUnixToEpoch);

int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

bool isValidDate(int year, int month, int day) {
    return year >= 100 && year <= 9999 && day >= 1 && day <= daysInMonth(year, month);
}

bool isValid(DateTime t) {
    return std::isfinite(t.days) && t.days >= kNeutralDateTime.days && t.days < kLastDay + 1.0;
}

int64_t dayNumber(int year, int month, int day) {
    // Days past the month's end run on into the next month.
    return unixDayOfMonthStart(year, month) + (day - 1) + kUnixToEpoch;
}

DateTime makeDateTime(int year, int month, int day, int hour, int minute, int second) {
    const int64_t secs =
        dayNumber(year, month, day) * kSecondsPerDay + hour * 3600LL + minute * 60LL + second;
    return fromSeconds(secs);
}

bool tryMakeDateTime(int year, int month, int day, int hour, int minute, int second,
                     DateTime& out) {
    if (!isValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return false;
    out = makeDateTime(year, month, day, hour, minute, second);
    return true;
}

// Rounds half away from zero like llround, without the library call on this hot path. Adding
// 0.5 goes wrong only for 0.5 - 2^-54 s (and above 2^52 s), and no day count times 86400 lands
// there; a form that splits the fraction off exactly costs fourPillars about a tenth.
int64_t toSeconds(DateTime t) {
    const double x = t.days * kSecondsPerDay;
    // NOLINTNEXTLINE(bugprone-incorrect-roundings): the one wrong input is unreachable, see above
    return x >= 0 ? static_cast<int64_t>(x + 0.5) : -static_cast<int64_t>(0.5 - x);
}

DateTime fromSeconds(int64_t seconds) {
    // Whole days and the second of the day separately keep the fraction exact enough to
    // read back to the same second.
    const int64_t d = floorDiv(seconds, kSecondsPerDay);
    const int64_t s = seconds - d * kSecondsPerDay;
    return DateTime{static_cast<double>(d) + static_cast<double>(s) / kSecondsPerDay};
}

CivilTime civil(DateTime t) {
    const int64_t secs = toSeconds(t);
    const int64_t d = floorDiv(secs, kSecondsPerDay);
    int s = static_cast<int>(secs - d * kSecondsPerDay);
    const chr::year_month_day ymd{chr::sys_days{chr::days{d - kUnixToEpoch}}};
    CivilTime c;
    c.year = static_cast<int>(ymd.year());
    c.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    c.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    c.hour = s / 3600;
    c.minute = s / 60 % 60;
    c.second = s % 60;
    return c;
}

DateTime addDays(DateTime t, int64_t days) {
    return fromSeconds(toSeconds(t) + days * kSecondsPerDay);
}

DateTime addSeconds(DateTime t, int64_t seconds) { return fromSeconds(toSeconds(t) + seconds); }

DateTime dateOnly(DateTime t) {
    return DateTime{static_cast<double>(floorDiv(toSeconds(t), kSecondsPerDay))};
}

int secondsOfDay(DateTime t) {
    const int64_t secs = toSeconds(t);
    return static_cast<int>(secs - floorDiv(secs, kSecondsPerDay) * kSecondsPerDay);
}

int weekday(int year, int month, int day) {
    const chr::sys_days unixDay{chr::days{dayNumber(year, month, day) - kUnixToEpoch}};
    return static_cast<int>(chr::weekday{unixDay}.c_encoding());
}

int weekday(DateTime t) {
    const chr::sys_days unixDay{chr::days{floorDiv(toSeconds(t), kSecondsPerDay) - kUnixToEpoch}};
    return static_cast<int>(chr::weekday{unixDay}.c_encoding());
}

}  // namespace cal
