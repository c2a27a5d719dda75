// Moments as days since 1899-12-30: building them from fields and reading the fields back.
// Day numbers use Hinnant's days-from-civil; 1899-12-30 is day -25569 of the Unix count.
#include "calendar/datetime.h"

#include <cmath>

namespace cal {
namespace {

constexpr int64_t kUnixToEpoch = 25569;  // 1970-01-01 is day 25569 after 1899-12-30
constexpr int64_t kSecondsPerDay = 86400;

constexpr int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

constexpr void civilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool isValidDate(int year, int month, int day) {
    return year >= 100 && year <= 9999 && day >= 1 && day <= daysInMonth(year, month);
}

bool isValid(DateTime t) {
    return std::isfinite(t.days) && t.days >= kNeutralDateTime.days && t.days < kLastDay + 1.0;
}

int64_t dayNumber(int year, int month, int day) {
    // Days past the month's end run on into the next month.
    return daysFromCivil(year, static_cast<unsigned>(month), 1) + (day - 1) + kUnixToEpoch;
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

// Rounds half away from zero like llround, without the library call on this hot path.
int64_t toSeconds(DateTime t) {
    const double x = t.days * kSecondsPerDay;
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
    CivilTime c;
    civilFromDays(d - kUnixToEpoch, c.year, c.month, c.day);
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
    // 1899-12-30 was a Saturday.
    return static_cast<int>(((dayNumber(year, month, day) + 6) % 7 + 7) % 7);
}

int weekday(DateTime t) {
    const int64_t d = floorDiv(toSeconds(t), kSecondsPerDay);
    return static_cast<int>(((d + 6) % 7 + 7) % 7);
}

}  // namespace cal
