// Gregorian <-> Chinese lunar conversion over the engine's range (range.h), from a constant table.
// Stateless; out-of-range input gives neutral results and leaves outputs untouched.
#pragma once

#include "calendar/datetime.h"
#include "calendar/range.h"

namespace cal {

struct LunarDate {
    int year = 0;   // 1899-2199 for dates this engine produces
    int month = 0;  // 1-12
    int day = 0;    // 1-30
    bool leap = false;

    friend constexpr bool operator==(const LunarDate&, const LunarDate&) = default;
};

// 1-12, 0 without a leap month, -1 outside kFirstLunarYear ... kLastLunarYear.
int leapMonthOf(int lunarYear);
// 29 or 30; with `leap`, the leap month after month m (0 when m is not the leap month);
// 0 outside the table.
int lunarMonthDays(int lunarYear, int month, bool leap);
// All months of the year including the leap month; 0 outside the table.
int lunarYearDays(int lunarYear);

// Gregorian -> lunar for 1900-01-01 ... 2199-12-31 (the time of day plays no part).
bool toLunar(DateTime t, LunarDate& out);
bool toLunar(int year, int month, int day, LunarDate& out);
// Lunar -> Gregorian; outputs meaningful only on success, which needs the date to exist and its
// Gregorian day to lie in the range. A leap flag for a month that has no leap month is ignored.

bool fromLunar(int lunarYear, int month, int day, bool leap, int& year, int& gMonth, int& gDay);

// Whether the month holding d is reckoned so close to midnight that its first day (or which
// month is leap) would change if Delta T moved within its stated uncertainty. Only months
// past the published calendars can be; the day and the leap flag of d name the month.
bool isUncertainMonth(const LunarDate& d);

// Days from y2-m2-d2 to y-m-d (positive when the first is later); not validated.
int daysBetween(int y, int m, int d, int y2, int m2, int d2);
// One day forward or backward from a real Gregorian date.
void stepDay(int& year, int& month, int& day, bool forward);

}  // namespace cal
