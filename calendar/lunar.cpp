// Gregorian <-> lunar conversion over the lunar year table (kFirstLunarYear ... kLastLunarYear).
// Days are counted from the epoch, the table's first lunar new year; the civil arithmetic is
// std::chrono's.
#include "calendar/lunar.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <iterator>

namespace cal {
namespace {

namespace chr = std::chrono;

#include "calendar/lunar_table.inc"

constexpr int kYears = kLastLunarYear - kFirstLunarYear + 1;
// The epoch in the moment count (days since 1899-12-30).
constexpr chr::sys_days kMomentZero{chr::year{1899} / chr::December / 30};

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

// Lunar 1901-01-01 is 1901-02-19 (the day the published tables agree on); the table's first
// new year is counted back from it.
constexpr chr::sys_days kEpoch = [] {
    chr::sys_days day{chr::year{1901} / chr::February / 19};
    for (int row = 0; row < 1901 - kFirstLunarYear; ++row) day -= chr::days{yearDaysOfRow(row)};
    return day;
}();
static_assert(kEpoch == chr::sys_days{chr::year{1899} / chr::February / 10});
constexpr int kEpochMomentDay = static_cast<int>((kEpoch - kMomentZero).count());

// Days from the epoch to y-m-d (m in 1-12). The day is not checked: past the month's end it runs
// on into the next month, and day 0 is the last of the month before (daysBetween relies on it).
constexpr int daysFromEpoch(int y, int m, int d) {
    const chr::sys_days first{chr::year{y} / chr::month{static_cast<unsigned>(m)} / 1};
    return static_cast<int>((first - kEpoch).count()) + d - 1;
}
static_assert(daysFromEpoch(1899, 2, 10) == 0 &&
              daysFromEpoch(2013, 2, 30) == daysFromEpoch(2013, 3, 2));

// The range's first and last days, counted from the epoch.
constexpr int kFirstDayFromEpoch = daysFromEpoch(kFirstYear, kFirstMonth, kFirstDay);
constexpr int kLastDayFromEpoch = daysFromEpoch(kLastYear, 12, 31);

struct CivilDay {
    int year, month, day;
};
CivilDay civilOfDay(int n) {
    const chr::year_month_day ymd{kEpoch + chr::days{n}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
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

// Every month of the table in order: its first day from the epoch and its name, packed as
// year offset (9 bits), month (4) and leap flag (1). Built by the compiler from the two small
// generated arrays.
constexpr int kMonthCount = [] {
    int n = 0;
    for (int row = 0; row < kYears; ++row) n += leapOfRow(row) ? 13 : 12;
    return n;
}();

struct MonthTable {
    std::array<int, kMonthCount + 1> first{};  // the last entry ends the table
    std::array<std::uint16_t, kMonthCount> name{};
    constexpr MonthTable() {
        int i = 0, day = 0;
        for (int row = 0; row < kYears; ++row) {
            const unsigned word = kLunarMonthWords[row];
            const int L = leapOfRow(row);
            for (int slot = 0; slot < (L ? 13 : 12); ++slot, ++i) {
                const int month = L != 0 && slot >= L ? slot : slot + 1;
                const bool leap = L != 0 && slot == L;
                first[i] = day;
                name[i] = static_cast<std::uint16_t>(row << 5 | month << 1 | (leap ? 1 : 0));
                day += (word >> (15 - slot)) & 1 ? 30 : 29;
            }
        }
        first[kMonthCount] = day;
    }
};
constexpr MonthTable kMonths;
static_assert(kMonths.first[kMonthCount] > kLastDayFromEpoch);

// Index of each lunar year's first month in kMonths.
constexpr std::array<std::uint16_t, kYears + 1> kYearFirstMonth = [] {
    std::array<std::uint16_t, kYears + 1> out{};
    for (int row = 0; row < kYears; ++row)
        out[row + 1] = static_cast<std::uint16_t>(out[row] + (leapOfRow(row) ? 13 : 12));
    return out;
}();
static_assert(kYearFirstMonth[kYears] == kMonthCount);

// The lunar date of every day of the range, packed as year offset (9 bits), month (4), leap
// flag (1) and day (5): one load per conversion, as toLunar is called for every cell and
// every day of a listing. Built by the compiler from the month table above.
constexpr int kDayCount = kLastDayFromEpoch - kFirstDayFromEpoch + 1;
struct DayTable {
    std::array<std::uint32_t, kDayCount> packed{};
    constexpr DayTable() {
        for (int i = 0; i < kMonthCount; ++i) {
            const std::uint32_t name = kMonths.name[i];
            for (int n = kMonths.first[i]; n < kMonths.first[i + 1]; ++n)
                if (n >= kFirstDayFromEpoch && n <= kLastDayFromEpoch)
                    packed[n - kFirstDayFromEpoch] =
                        name << 5 | static_cast<std::uint32_t>(n - kMonths.first[i] + 1);
        }
    }
};
constexpr DayTable kDays;

// n: days since the epoch, already checked to lie in the range.
LunarDate lunarOfDay(int n) {
    const std::uint32_t p = kDays.packed[n - kFirstDayFromEpoch];
    return LunarDate{kFirstLunarYear + int(p >> 10), int(p >> 6 & 0xF), int(p & 0x1F),
                     (p >> 5 & 1) != 0};
}

// The uncertain months as month-table names (same packing), sorted for a binary search.
constexpr std::array<std::uint16_t, std::size(kUncertainMonths)> kUncertainSorted = [] {
    std::array<std::uint16_t, std::size(kUncertainMonths)> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = kUncertainMonths[i];
    std::sort(out.begin(), out.end());
    return out;
}();

}  // namespace

bool toLunar(int year, int month, int day, LunarDate& out) {
    if (!isValidDate(year, month, day) || !inEngineRange(year, month, day)) return false;
    out = lunarOfDay(daysFromEpoch(year, month, day));
    return true;
}

bool toLunar(DateTime t, LunarDate& out) {
    if (!isValid(t)) return false;
    // Only the date counts.
    const int64_t n = static_cast<int64_t>(dateOnly(t).days) - kEpochMomentDay;
    if (n < kFirstDayFromEpoch || n > kLastDayFromEpoch) return false;
    out = lunarOfDay(static_cast<int>(n));
    return true;
}

bool isUncertainMonth(const LunarDate& d) {
    if (d.year < kFirstLunarYear || d.year > kLastLunarYear) return false;
    const auto key = static_cast<std::uint16_t>((d.year - kFirstLunarYear) << 5 | d.month << 1 |
                                                (d.leap ? 1 : 0));
    return std::binary_search(kUncertainSorted.begin(), kUncertainSorted.end(), key);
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

// The month is found by its place in its year (a leap month takes the slot after its
// namesake); a day past the month's length, or outside the range, does not exist.
bool fromLunar(int lunarYear, int month, int day, bool leap, int& year, int& gMonth, int& gDay) {
    if (lunarYear < kFirstLunarYear || lunarYear > kLastLunarYear || month < 1 || month > 12)
        return false;
    if (day < 1 || day > 30) return false;  // no lunar month has such a day
    const int row = lunarYear - kFirstLunarYear;
    const int L = leapOfRow(row);
    if (leap && L != month) leap = false;  // no such leap month: the ordinary one is meant
    const int slot = L != 0 && (month > L || leap) ? month : month - 1;
    const int i = kYearFirstMonth[row] + slot;
    if (day > kMonths.first[i + 1] - kMonths.first[i]) return false;
    const int n = kMonths.first[i] + day - 1;
    if (n < kFirstDayFromEpoch || n > kLastDayFromEpoch) return false;
    const CivilDay g = civilOfDay(n);
    year = g.year;
    gMonth = g.month;
    gDay = g.day;
    return true;
}

}  // namespace cal
