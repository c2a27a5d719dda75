// Gregorian <-> lunar conversion over the lunar year table (1901-2049).
// Days are counted from the epoch, Gregorian 1901-02-19 = lunar 1901-01-01; the civil
// arithmetic is std::chrono's.
#include "calendar/lunar.h"

#include <array>
#include <chrono>

namespace cal {
namespace {

namespace chr = std::chrono;

#include "calendar/lunar_table.inc"

constexpr int kYears = kLastLunarYear - kFirstLunarYear + 1;
constexpr chr::sys_days kEpoch{chr::year{1901} / chr::February / 19};
// The epoch in the moment count (days since 1899-12-30).
constexpr int kEpochMomentDay =
    static_cast<int>((kEpoch - chr::sys_days{chr::year{1899} / chr::December / 30}).count());
static_assert(kEpochMomentDay == 367 + 49);

// Days from the epoch to y-m-d (m in 1-12). The day is not checked: past the month's end it runs
// on into the next month, and day 0 is the last of the month before (daysBetween relies on it).
constexpr int daysFromEpoch(int y, int m, int d) {
    const chr::sys_days first{chr::year{y} / chr::month{static_cast<unsigned>(m)} / 1};
    return static_cast<int>((first - kEpoch).count()) + d - 1;
}
static_assert(daysFromEpoch(1901, 1, 1) == -49 &&
              daysFromEpoch(2013, 2, 30) == daysFromEpoch(2013, 3, 2));

struct CivilDay {
    int year, month, day;
};
CivilDay civilOfDay(int n) {
    const chr::year_month_day ymd{kEpoch + chr::days{n}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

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
    const int n = daysFromEpoch(year, month, day);
    if (n < 0) return false;
    out = lunarOfDay(n);
    return true;
}

bool toLunar(DateTime t, LunarDate& out) {
    if (!isValid(t)) return false;
    // Only the date counts.
    const int64_t n = static_cast<int64_t>(dateOnly(t).days) - kEpochMomentDay;
    if (n < 0 || n > kLastDayFromEpoch) return false;
    out = lunarOfDay(static_cast<int>(n));
    return true;
}

int daysBetween(int y, int m, int d, int y2, int m2, int d2) {
    if (m < 1 || m > 12 || m2 < 1 || m2 > 12) return 0;  // no month to count from
    return daysFromEpoch(y, m, d) - daysFromEpoch(y2, m2, d2);
}

void stepDay(int& year, int& month, int& day, bool forward) {
    const chr::sys_days from{chr::year{year} / chr::month{static_cast<unsigned>(month)} /
                             chr::day{static_cast<unsigned>(day)}};
    const chr::year_month_day next{from + chr::days{forward ? 1 : -1}};
    year = static_cast<int>(next.year());
    month = static_cast<int>(static_cast<unsigned>(next.month()));
    day = static_cast<int>(static_cast<unsigned>(next.day()));
}

// A bounded search: candidates start at the day with the same numbers as the lunar date and
// walk toward it one day at a time, with 31-day jumps across a leap month. Dates that do not
// exist never match.
bool fromLunar(int lunarYear, int month, int day, bool leap, int& year, int& gMonth, int& gDay) {
    if (lunarYear < kFirstLunarYear || lunarYear > kLastLunarYear || month < 1 || month > 12)
        return false;
    if (day < 1 || day > 30) return false;  // no lunar month has such a day
    if (leap && leapMonthOf(lunarYear) != month) leap = false;

    int n = daysFromEpoch(lunarYear, month, day);
    LunarDate last{0, 0, 0, false};
    for (int comparisons = 1; comparisons <= 100; ++comparisons) {
        // Outside the table the last converted date stands, so the walk keeps its direction.
        if (n >= 0 && n <= kLastDayFromEpoch) last = lunarOfDay(n);
        const int cmp = last.year != lunarYear ? (last.year < lunarYear ? -1 : 1)
                        : last.month != month  ? (last.month < month ? -1 : 1)
                        : last.day != day      ? (last.day < day ? -1 : 1)
                                               : 0;
        if (cmp == 0) {
            if (last.leap == leap) {
                const CivilDay g = civilOfDay(n);
                year = g.year;
                gMonth = g.month;
                gDay = g.day;
                return true;
            }
            // Converted into the leap month when the ordinary one is meant, or the reverse.
            n += last.leap ? -31 : 31;
        } else {
            n += cmp < 0 ? 1 : -1;
        }
    }
    return false;
}

}  // namespace cal
