// The rest-day table: shipped arrangements, and whole years added or replaced over them.
#include "calendar/holidays.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using cal::HolidayCalendar;
using cal::RestKind;

TEST(RestDays, ShippedTableByDate) {
    struct Case {
        int y, m, d;
        RestKind kind;
        const char* name;
    };
    const Case cases[] = {
        {2025, 10, 1, RestKind::Off, "国庆节"},
        {2025, 10, 6, RestKind::Off, "中秋节"},
        {2025, 9, 28, RestKind::Work, "国庆节"},
        {2025, 10, 9, RestKind::None, ""},  // an ordinary Thursday after the break
        {2015, 9, 3, RestKind::Off, "中国人民抗日战争暨世界反法西斯战争胜利70周年纪念日"},
        {2004, 1, 1, RestKind::Off, "元旦"},
        {2026, 2, 14, RestKind::Work, "春节"},
        {2003, 10, 1, RestKind::None, ""},  // before the table
    };
    const HolidayCalendar& table = HolidayCalendar::shipped();
    for (const Case& c : cases) {
        const cal::RestDay r = table.restDay(c.y, c.m, c.d);
        EXPECT_EQ(r.kind, c.kind) << c.y << '-' << c.m << '-' << c.d;
        EXPECT_EQ(r.name, c.name) << c.y << '-' << c.m << '-' << c.d;
    }
}

TEST(RestDays, CoveredYearsAndListing) {
    const HolidayCalendar& table = HolidayCalendar::shipped();
    EXPECT_EQ(table.years().front(), 2004);
    EXPECT_EQ(table.years().back(), 2026);
    EXPECT_FALSE(table.covers(2003));
    EXPECT_FALSE(table.covers(2027));
    const auto days = table.daysOf(2025);
    ASSERT_FALSE(days.empty());
    EXPECT_EQ(days.front().month, 1);
    EXPECT_EQ(days.front().day, 1);
    for (std::size_t i = 1; i < days.size(); ++i)
        EXPECT_LT(days[i - 1].month * 100 + days[i - 1].day, days[i].month * 100 + days[i].day);
    EXPECT_TRUE(table.daysOf(2027).empty());
}

TEST(RestDays, TextsOfTheDay) {
    EXPECT_EQ(cal::restDayText({RestKind::Off, "国庆节"}), "国庆节 放假");
    EXPECT_EQ(cal::restDayText({RestKind::Work, "国庆节"}), "调休上班");
    EXPECT_EQ(cal::restDayText({}), "");
    EXPECT_EQ(cal::restKindWord(RestKind::Off), "off");
    EXPECT_EQ(cal::restKindWord(RestKind::Work), "work");
    EXPECT_EQ(cal::restKindWord(RestKind::None), "");
}

TEST(RestDaysReplaced, AddsAYearAndReplacesAWholeYear) {
    HolidayCalendar table;
    table.replaceYears({
        {2027, {{2027, 1, 1, RestKind::Off, "元旦"}, {2027, 2, 6, RestKind::Work, "春节"}}},
        {2025, {{2025, 10, 1, RestKind::Off, "国庆"}}},
    });
    EXPECT_TRUE(table.covers(2027));
    EXPECT_EQ(table.years().back(), 2027);
    EXPECT_EQ(table.restDay(2027, 1, 1).kind, RestKind::Off);
    EXPECT_EQ(table.restDay(2027, 1, 1).name, "元旦");
    EXPECT_EQ(table.restDay(2027, 2, 6).kind, RestKind::Work);
    // The given 2025 replaces the shipped one: the other days of the break are gone.
    EXPECT_EQ(table.restDay(2025, 10, 1).name, "国庆");
    EXPECT_EQ(table.restDay(2025, 10, 2).kind, RestKind::None);
    EXPECT_EQ(table.daysOf(2025).size(), 1u);
    // Other years keep the shipped days.
    EXPECT_EQ(table.restDay(2024, 10, 1).kind, RestKind::Off);
    // The shared shipped table is untouched.
    EXPECT_EQ(HolidayCalendar::shipped().restDay(2025, 10, 2).kind, RestKind::Off);
}

// Every day keeps its own name however many distinct names there are: an index that wraps
// at 65 536 would show N072683 as N007147.
TEST(RestDaysReplaced, ManyDistinctNamesKeepTheirOwn) {
    cal::HolidayYears years;
    int n = 0;
    for (int year = 2100; n < 70000; ++year)
        for (int month = 1; month <= 12 && n < 70000; ++month)
            for (int day = 1; day <= 28 && n < 70000; ++day, ++n) {
                char name[16];
                std::snprintf(name, sizeof name, "N%06d", n);
                years[year].push_back({year, month, day, RestKind::Off, name});
            }
    HolidayCalendar table;
    table.replaceYears(years);
    for (const auto& [year, list] : years)
        for (const cal::ListedRestDay& d : list)
            ASSERT_EQ(table.restDay(year, d.month, d.day).name, d.name);
    // The shipped names before them are unchanged.
    EXPECT_EQ(table.restDay(2025, 10, 1).name, "国庆节");
}

}  // namespace
