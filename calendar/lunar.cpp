// Gregorian <-> lunar conversion over the lunar year table (1901-2049).
// The epoch: Gregorian 1901-02-19 is lunar 1901-01-01; 1901-01-01 is day 0, so the epoch is day 49.
#include "calendar/lunar.h"

#include <array>

namespace cal {
namespace {

#include "calendar/lunar_table.inc"

constexpr int kYears = kLastLunarYear - kFirstLunarYear + 1;
constexpr int kEpochOffset = 49;  // 1901-02-19 counted from 1901-01-01
constexpr int kCumulativeDays[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

constexpr int leapOfRow(int row) {
    const unsigned char b = kLunarLeapNibbles[row / 2];
    return row % 2 == 0 ? b >> 4 : b & 0x0F;
}

constexpr int yearDaysOfRow(int row) {
    const unsigned word = kLunarMonthWords[row];
    const int months = leapOfRow(row) ? 13 : 12;
    int days = 0;
    for (int i = 0; i < months; ++i) days += (word >> (15 - i)) & 1 ? 30 : 29;
    return days;
}

// Day (since the epoch) on which each lunar year begins; row kYears is the end of 2049.
constexpr std::array<int, kYears + 1> kYearStarts = [] {
    std::array<int, kYears + 1> starts{};
    for (int i = 0; i < kYears; ++i) starts[i + 1] = starts[i] + yearDaysOfRow(i);
    return starts;
}();

// The ordinary day count rule shared with the solar terms: days from 1901-01-01.
constexpr int dayCountFrom1901(int y, int m, int d) {
    const int a = y - 1, b = 1900;
    int n = (y - 1901) * 365 + (a / 4 - a / 100 + a / 400) - (b / 4 - b / 100 + b / 400);
    n += d + kCumulativeDays[m - 1] + (isLeapYear(y) && m >= 3 ? 1 : 0);
    return n - 1;
}

}  // namespace

int leapMonthOf(int lunarYear) {
    if (lunarYear < kFirstLunarYear || lunarYear > kLastLunarYear) return -1;
    return leapOfRow(lunarYear - kFirstLunarYear);
}

int lunarMonthDays(int lunarYear, int month, bool leap) {
    if (lunarYear < kFirstLunarYear || lunarYear > kLastLunarYear || month < 1 || month > 12)
        return 0;
    const int row = lunarYear - kFirstLunarYear;
    const unsigned word = kLunarMonthWords[row];
    const int L = leapOfRow(row);
    const int bit = (L == 0 || month <= L) ? 16 - month : 15 - month;
    const int ordinary = (word >> bit) & 1 ? 30 : 29;
    const int leapDays = month == L ? ((word >> (15 - month)) & 1 ? 30 : 29) : 0;
    return leap ? leapDays : ordinary;
}

int lunarYearDays(int lunarYear) {
    if (lunarYear < kFirstLunarYear || lunarYear > kLastLunarYear) return 0;
    return yearDaysOfRow(lunarYear - kFirstLunarYear);
}

namespace {

// Day of each lunar month's first day within its year, in calendar order
// (a leap month takes the slot after its namesake); unused slots hold the year's length.
constexpr std::array<std::array<unsigned short, 14>, kYears> kMonthStarts = [] {
    std::array<std::array<unsigned short, 14>, kYears> starts{};
    for (int row = 0; row < kYears; ++row) {
        const unsigned word = kLunarMonthWords[row];
        const int months = leapOfRow(row) ? 13 : 12;
        int day = 0;
        for (int i = 0; i < 14; ++i) {
            starts[row][i] = static_cast<unsigned short>(day);
            if (i < months) day += (word >> (15 - i)) & 1 ? 30 : 29;
        }
    }
    return starts;
}();

constexpr int kLastDayFromEpoch = 54007;  // 2048-12-31

// The lunar date of every day of the range, packed as year offset (8 bits), month (4),
// leap flag (1) and day (5): one load per conversion. Built by the compiler from the
// month-start tables above, so it always agrees with them.
constexpr int kDayCount = kLastDayFromEpoch + 1;
struct DayTable {
    std::array<uint32_t, kDayCount> packed{};
    constexpr DayTable() {
        int n = 0;
        for (int row = 0; row < kYears && n < kDayCount; ++row) {
            const int L = leapOfRow(row);
            const int months = L ? 13 : 12;
            for (int slot = 0; slot < months && n < kDayCount; ++slot) {
                const int month = L != 0 && slot >= L ? slot : slot + 1;
                const bool leap = L != 0 && slot == L;
                const int len = kMonthStarts[row][slot + 1] - kMonthStarts[row][slot];
                for (int day = 1; day <= len && n < kDayCount; ++day)
                    packed[n++] = uint32_t(row) << 10 | uint32_t(month) << 6 | uint32_t(leap) << 5 |
                                  uint32_t(day);
            }
        }
    }
};
constexpr DayTable kDays;

// n: days since 1901-02-19, already checked to lie in 0 ... kLastDayFromEpoch.
LunarDate lunarOfDay(int n) {
    const uint32_t p = kDays.packed[n];
    return LunarDate{kFirstLunarYear + int(p >> 10), int(p >> 6 & 0xF), int(p & 0x1F),
                     (p >> 5 & 1) != 0};
}

}  // namespace

bool toLunar(int year, int month, int day, LunarDate& out) {
    if (!isValidDate(year, month, day) || year > kLastYear || year < kFirstYear) return false;
    const int n = dayCountFrom1901(year, month, day) - kEpochOffset;
    if (n < 0) return false;
    out = lunarOfDay(n);
    return true;
}

bool toLunar(DateTime t, LunarDate& out) {
    if (!isValid(t)) return false;
    // Only the date counts; 1901-02-19 is day 367 + 49 of the moment count.
    const int64_t n = static_cast<int64_t>(dateOnly(t).days) - (367 + kEpochOffset);
    if (n < 0 || n > kLastDayFromEpoch) return false;
    out = lunarOfDay(static_cast<int>(n));
    return true;
}

int daysBetween(int y, int m, int d, int y2, int m2, int d2) {
    if (m < 1 || m > 12 || m2 < 1 || m2 > 12) return 0;  // no month to count from
    const int a = y - 1, b = y2 - 1;
    int n = (y - y2) * 365 + (a / 4 - a / 100 + a / 400) - (b / 4 - b / 100 + b / 400);
    n += d + kCumulativeDays[m - 1] + (isLeapYear(y) && m >= 3 ? 1 : 0);
    n -= d2 + kCumulativeDays[m2 - 1] + (isLeapYear(y2) && m2 >= 3 ? 1 : 0);
    return n;
}

void stepDay(int& year, int& month, int& day, bool forward) {
    if (forward) {
        if (++day > daysInMonth(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
        return;
    }
    if (day > 1) {
        --day;
        return;
    }
    if (--month < 1) {
        month = 12;
        --year;
    }
    day = daysInMonth(year, month);
}

// A bounded search: candidates start at the same numbers as the lunar date and walk toward
// it, with 31-day jumps across a leap month. Dates that do not exist never match.
bool fromLunar(int lunarYear, int month, int day, bool leap, int& year, int& gMonth, int& gDay) {
    if (lunarYear < kFirstLunarYear || lunarYear > kLastLunarYear || month < 1 || month > 12)
        return false;
    if (leap && leapMonthOf(lunarYear) != month) leap = false;

    int cy = lunarYear, cm = month, cd = day;
    LunarDate last{0, 0, 0, false};
    for (int comparisons = 1; comparisons <= 100; ++comparisons) {
        LunarDate got;
        if (toLunar(cy, cm, cd, got)) last = got;
        const int cmp = last.year != lunarYear ? (last.year < lunarYear ? -1 : 1)
                        : last.month != month  ? (last.month < month ? -1 : 1)
                        : last.day != day      ? (last.day < day ? -1 : 1)
                                               : 0;
        if (cmp == 0) {
            if (last.leap == leap) {
                year = cy;
                gMonth = cm;
                gDay = cd;
                return true;
            }
            const bool back =
                last.leap;  // converted into the leap month, the ordinary one is meant
            for (int i = 0; i < 31; ++i) stepDay(cy, cm, cd, !back);
        } else {
            stepDay(cy, cm, cd, cmp < 0);
        }
    }
    return false;
}

}  // namespace cal
