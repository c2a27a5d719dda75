// Yearly dates by lunar or Gregorian month and day, in years that lack the day.
#include "calendar/anniversary.h"

#include <gtest/gtest.h>

namespace {

using cal::AnnualDate;
using cal::CalendarDay;

TEST(Anniversary, OccurrenceInAYear) {
    // Each case gives the rule's label, the yearly date, the year asked about, and the Gregorian
    // day expected, or nullopt where the year has no such day.
    struct Case {
        const char* rule;
        AnnualDate date;
        int year;
        std::optional<CalendarDay> expected;
    };
    // The Gregorian day can fall in the next year: lunar 12-30 of 2023 is 2024-02-09. A missing
    // day 30 gives the month's last day, a missing leap month gives the ordinary month, a
    // Gregorian 2-29 gives 2-28 in common years, and lunar days outside 1900-01-01 to 2199-12-31
    // give nullopt.
    const Case cases[] = {
        {"mid-autumn", {true, 8, 15, false}, 2025, CalendarDay{2025, 10, 6}},
        {"lunar 12-30 in a 30-day month", {true, 12, 30, false}, 2023, CalendarDay{2024, 2, 9}},
        {"lunar 12-30 in a 29-day month is 除夕",
         {true, 12, 30, false},
         2024,
         CalendarDay{2025, 1, 28}},
        {"leap month in its year", {true, 2, 1, true}, 2023, CalendarDay{2023, 3, 22}},
        {"leap month without a leap month", {true, 2, 1, true}, 2024, CalendarDay{2024, 3, 10}},
        {"leap day 30 in a 29-day leap month", {true, 2, 30, true}, 2023, CalendarDay{2023, 4, 19}},
        {"Gregorian 2-29 in a leap year", {false, 2, 29, false}, 2024, CalendarDay{2024, 2, 29}},
        {"Gregorian 2-29 in a common year", {false, 2, 29, false}, 2023, CalendarDay{2023, 2, 28}},
        {"Gregorian 2-29 in 2100", {false, 2, 29, false}, 2100, CalendarDay{2100, 2, 28}},
        {"lunar year past the table", {true, 1, 1, false}, 2200, std::nullopt},
        {"lunar year before the table", {true, 1, 1, false}, 1898, std::nullopt},
        {"lunar 1899 month 1 lies before 1900-01-01", {true, 1, 1, false}, 1899, std::nullopt},
        {"lunar 1899 month 12 opens the range",
         {true, 12, 1, false},
         1899,
         CalendarDay{1900, 1, 1}},
        {"lunar 2199 month 12 runs past 2199-12-31", {true, 12, 29, false}, 2199, std::nullopt},
        {"lunar 2199 month 11 day 14 closes the range",
         {true, 11, 14, false},
         2199,
         CalendarDay{2199, 12, 31}},
        {"lunar day 31", {true, 1, 31, false}, 2025, std::nullopt},
        {"Gregorian 4-31", {false, 4, 31, false}, 2025, std::nullopt},
        {"month 13", {false, 13, 1, false}, 2025, std::nullopt},
    };
    // The rule label is printed with each failure.
    for (const Case& c : cases) EXPECT_EQ(cal::occurrenceIn(c.date, c.year), c.expected) << c.rule;
}

// Keeps only the Gregorian day of each occurrence, dropping the year it belongs to, so lists can
// be compared as plain dates.
std::vector<CalendarDay> daysOf(const std::vector<cal::Occurrence>& list) {
    std::vector<CalendarDay> out;
    out.reserve(list.size());
    for (const cal::Occurrence& o : list) out.push_back(o.day);
    return out;
}

// nextOccurrences(date, from, count) lists up to count days on or after from.
TEST(Anniversary, NextOccurrences) {
    EXPECT_EQ(daysOf(cal::nextOccurrences({true, 8, 15, false}, {2025, 1, 1}, 3)),
              (std::vector<CalendarDay>{{2025, 10, 6}, {2026, 9, 25}, {2027, 9, 15}}));
    // A lunar date of last lunar year may still lie ahead in January.
    EXPECT_EQ(cal::nextOccurrences({true, 12, 30, false}, {2025, 1, 1}, 2),
              (std::vector<cal::Occurrence>{{2024, {2025, 1, 28}}, {2025, {2026, 2, 16}}}));
    // `from` itself counts.
    EXPECT_EQ(daysOf(cal::nextOccurrences({false, 2, 29, false}, {2023, 2, 28}, 3)),
              (std::vector<CalendarDay>{{2023, 2, 28}, {2024, 2, 29}, {2025, 2, 28}}));
    // The lunar table ends: fewer than asked.
    EXPECT_EQ(cal::nextOccurrences({true, 8, 15, false}, {2198, 1, 1}, 5).size(), 2u);
    // Starting past the end of the lunar table there are no occurrences at all.
    EXPECT_TRUE(cal::nextOccurrences({true, 8, 15, false}, {2200, 1, 1}, 5).empty());
    // Asking for zero occurrences gives an empty list.
    EXPECT_TRUE(cal::nextOccurrences({true, 8, 15, false}, {2025, 1, 1}, 0).empty());
}

}  // namespace
