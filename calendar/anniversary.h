// Dates that come back every year, by lunar or by Gregorian month and day, and the rules
// that place them in years where the day itself does not exist.
#pragma once

#include <optional>
#include <vector>

#include "calendar/calendar_day.h"

namespace cal {

struct AnnualDate {
    bool lunar = true;
    int month = 1;      // 1-12
    int day = 1;        // 1-30 lunar, 1-31 Gregorian
    bool leap = false;  // lunar only: the leap month of that number

    friend constexpr bool operator==(const AnnualDate&, const AnnualDate&) = default;
};

// Whether the month and day can name a date at all (Gregorian 2-29 and lunar 30 can).
bool isValidAnnualDate(const AnnualDate& a);

// The Gregorian day on which `a` falls in `year` (the lunar year for a lunar date):
//  - a lunar day 30 in a month of 29 days falls on the 29th, so 腊月三十 is always 除夕;
//  - a leap-month date falls in the ordinary month of that number in years without it;
//  - Gregorian 2-29 falls on 2-28 in common years.
// None for an invalid date and for lunar years the engine does not cover.
std::optional<CalendarDay> occurrenceIn(const AnnualDate& a, int year);

// One yearly return: the year of the date's own calendar (the lunar year for a lunar date)
// and the Gregorian day it falls on.
struct Occurrence {
    int year = 0;
    CalendarDay day;

    friend constexpr bool operator==(const Occurrence&, const Occurrence&) = default;
};

// The next `count` returns on or after `from`; fewer when the lunar table ends first.
std::vector<Occurrence> nextOccurrences(const AnnualDate& a, CalendarDay from, int count);

}  // namespace cal
