// Placing yearly dates: clamp what the year lacks to the nearest earlier day of the same
// month, so that the date never moves into another month.
#include "calendar/anniversary.h"

#include <algorithm>

#include "calendar/datetime.h"
#include "calendar/lunar.h"

namespace cal {

bool isValidAnnualDate(const AnnualDate& a) {
    if (a.month < 1 || a.month > 12 || a.day < 1) return false;
    if (a.lunar) return a.day <= 30;
    return !a.leap && a.day <= daysInMonth(2000, a.month);  // 2000: February has 29 days
}

std::optional<CalendarDay> occurrenceIn(const AnnualDate& a, int year) {
    if (!isValidAnnualDate(a)) return std::nullopt;
    if (!a.lunar) {
        if (year < 1 || year > 9999) return std::nullopt;
        return CalendarDay{year, a.month, std::min(a.day, daysInMonth(year, a.month))};
    }
    if (year < kFirstLunarYear || year > kLastLunarYear) return std::nullopt;
    const bool leap = a.leap && leapMonthOf(year) == a.month;
    const int days = lunarMonthDays(year, a.month, leap);
    if (days == 0) return std::nullopt;
    CalendarDay out;
    if (!fromLunar(year, a.month, std::min(a.day, days), leap, out.year, out.month, out.day))
        return std::nullopt;
    return out;
}

std::vector<Occurrence> nextOccurrences(const AnnualDate& a, CalendarDay from, int count) {
    std::vector<Occurrence> out;
    if (count <= 0 || !isValidAnnualDate(a)) return out;
    // A lunar year runs into the next Gregorian year, so start one year early.
    int year = a.lunar ? std::max(from.year - 1, kFirstLunarYear) : from.year;
    const int last = a.lunar ? kLastLunarYear : 9999;
    for (; year <= last && static_cast<int>(out.size()) < count; ++year) {
        const std::optional<CalendarDay> d = occurrenceIn(a, year);
        if (!d) {
            if (a.lunar && year > from.year) break;  // the table has ended
            continue;
        }
        if (*d >= from) out.push_back({year, *d});
    }
    return out;
}

}  // namespace cal
