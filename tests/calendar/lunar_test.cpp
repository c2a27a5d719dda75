// The lunar table and the Gregorian <-> lunar conversions over the whole range.
#include "calendar/lunar.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "calendar/datetime.h"

namespace cal {
void PrintTo(const LunarDate& d, std::ostream* os) {
    *os << d.year << "/" << (d.leap ? "leap " : "") << d.month << "/" << d.day;
}
}  // namespace cal

namespace {

using cal::LunarDate;

// The month-size word as the table encodes it, rebuilt from the public answers.
unsigned monthWord(int year) {
    const int leap = cal::leapMonthOf(year);
    unsigned word = 0;
    int bit = 15;
    for (int m = 1; m <= 12; ++m) {
        if (cal::lunarMonthDays(year, m, false) == 30) word |= 1u << bit;
        --bit;
        if (m == leap) {
            if (cal::lunarMonthDays(year, m, true) == 30) word |= 1u << bit;
            --bit;
        }
    }
    return word;
}

TEST(LunarTable, TellingRows) {
    struct Row {
        int year;
        unsigned word;
        int leap;
        int days;
    };
    const Row rows[] = {
        {1899, 0xAB50, 0, 355},
        {1900, 0x4B68, 8, 384},
        {1901, 0x4AE0, 0, 354},
        {1903, 0x5268, 5, 383},
        {2012, 0xB550, 4, 384},
        {2013, 0xAD50, 0, 355},
        {2033, 0x4AE8, 11, 384},
        {2048, 0x6D20, 0, 354},
        {2049, 0xADA0, 0, 355},
        // The two last years as a published table that reckons its own new moons has them.
        {2198, 0xB550, 0, 355},
        {2199, 0x56A8, 6, 384},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(monthWord(r.year), r.word) << r.year;
        EXPECT_EQ(cal::leapMonthOf(r.year), r.leap) << r.year;
        EXPECT_EQ(cal::lunarYearDays(r.year), r.days) << r.year;
    }
}

TEST(LunarTable, LeapYearsAndYearLengths) {
    const std::pair<int, int> leaps[] = {
        {1903, 5},  {1906, 4}, {1909, 2}, {1911, 6}, {1914, 5}, {1917, 2}, {1919, 7},  {1922, 5},
        {1925, 4},  {1928, 2}, {1930, 6}, {1933, 5}, {1936, 3}, {1938, 7}, {1941, 6},  {1944, 4},
        {1947, 2},  {1949, 7}, {1952, 5}, {1955, 3}, {1957, 8}, {1960, 6}, {1963, 4},  {1966, 3},
        {1968, 7},  {1971, 5}, {1974, 4}, {1976, 8}, {1979, 6}, {1982, 4}, {1984, 10}, {1987, 6},
        {1990, 5},  {1993, 3}, {1995, 8}, {1998, 5}, {2001, 4}, {2004, 2}, {2006, 7},  {2009, 5},
        {2012, 4},  {2014, 9}, {2017, 6}, {2020, 4}, {2023, 2}, {2025, 6}, {2028, 5},  {2031, 3},
        {2033, 11}, {2036, 6}, {2039, 5}, {2042, 2}, {2044, 7}, {2047, 5}};
    int expected[cal::kLastLunarYear + 1] = {};
    for (auto [y, m] : leaps) expected[y] = m;
    for (int y = cal::kFirstLunarYear; y <= cal::kLastLunarYear; ++y) {
        // The published list covers 1901-2049; elsewhere the table's own leap month is checked
        // for consistency with the month lengths.
        if (y < 1901 || y > 2049) expected[y] = cal::leapMonthOf(y);
        EXPECT_EQ(cal::leapMonthOf(y), expected[y]) << y;
        int sum = 0;
        for (int m = 1; m <= 12; ++m) {
            const int len = cal::lunarMonthDays(y, m, false);
            EXPECT_TRUE(len == 29 || len == 30) << y << "/" << m;
            sum += len + cal::lunarMonthDays(y, m, true);
            EXPECT_EQ(cal::lunarMonthDays(y, m, true) != 0, m == expected[y]) << y << "/" << m;
        }
        EXPECT_EQ(sum, cal::lunarYearDays(y)) << y;
        if (expected[y] != 0) {
            EXPECT_GE(sum, 383) << y;
            EXPECT_LE(sum, 385) << y;
        } else {
            EXPECT_GE(sum, 353) << y;
            EXPECT_LE(sum, 355) << y;
        }
    }
}

TEST(LunarTable, OutOfRangeAnswersAreNeutral) {
    EXPECT_EQ(cal::leapMonthOf(1898), -1);
    EXPECT_EQ(cal::leapMonthOf(2200), -1);
    EXPECT_EQ(cal::lunarYearDays(1898), 0);
    EXPECT_EQ(cal::lunarYearDays(2200), 0);
    EXPECT_EQ(cal::lunarMonthDays(2012, 4, false), 30);
    EXPECT_EQ(cal::lunarMonthDays(2012, 4, true), 29);
    EXPECT_EQ(cal::lunarMonthDays(2013, 4, true), 0);
    EXPECT_EQ(cal::lunarMonthDays(2013, 0, false), 0);
    EXPECT_EQ(cal::lunarMonthDays(2013, 13, false), 0);
    EXPECT_EQ(cal::lunarMonthDays(2200, 1, false), 0);
}

TEST(ToLunar, EdgeCases) {
    struct Case {
        int y, m, d;
        bool ok;
        LunarDate want;
    };
    const Case cases[] = {
        // The range's first day is the first of lunar 1899's twelfth month.
        {1899, 12, 31, false, {}},
        {1900, 1, 1, true, {1899, 12, 1, false}},
        {1900, 1, 2, true, {1899, 12, 2, false}},
        {1900, 1, 31, true, {1900, 1, 1, false}},
        {1900, 9, 24, true, {1900, 8, 1, true}},
        {1901, 2, 18, true, {1900, 12, 30, false}},
        {1901, 2, 19, true, {1901, 1, 1, false}},
        {2013, 2, 9, true, {2012, 12, 29, false}},
        {2013, 2, 10, true, {2013, 1, 1, false}},
        {2012, 5, 21, true, {2012, 4, 1, true}},
        {2012, 6, 19, true, {2012, 5, 1, false}},
        {2033, 11, 22, true, {2033, 11, 1, false}},
        {2033, 12, 22, true, {2033, 11, 1, true}},
        {2048, 12, 31, true, {2048, 11, 27, false}},
        {2049, 1, 1, true, {2048, 11, 28, false}},
        // The last days: 2199 has a leap sixth month; its eleventh month runs into 2200.
        {2199, 7, 23, true, {2199, 6, 1, true}},
        {2199, 12, 30, true, {2199, 11, 13, false}},
        {2199, 12, 31, true, {2199, 11, 14, false}},
        {2200, 1, 1, false, {}},
    };
    for (const Case& c : cases) {
        const LunarDate sentinel{7, 7, 7, true};
        LunarDate got = sentinel;
        EXPECT_EQ(cal::toLunar(cal::makeDateTime(c.y, c.m, c.d, 13, 30), got), c.ok)
            << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(got, c.ok ? c.want : sentinel) << c.y << "-" << c.m << "-" << c.d;
    }
    LunarDate untouched{7, 7, 7, true};
    EXPECT_FALSE(cal::toLunar(cal::DateTime{1e12}, untouched));
    EXPECT_FALSE(cal::toLunar(2013, 2, 29, untouched));
    EXPECT_FALSE(cal::toLunar(2013, 0, 1, untouched));
    EXPECT_EQ(untouched, (LunarDate{7, 7, 7, true}));
}

// Months whose first day the sky decides by minutes: the day before and the first day, with the
// new moon's instant. Before 1929 the day is reckoned at the Beijing meridian (UTC+7:45:40).
TEST(ToLunar, MonthsBeginOnTheCivilDayOfTheNewMoon) {
    struct Case {
        int y, m, d;
        LunarDate want;
    };
    const Case cases[] = {
        // 1916-02-03 23:50 at 116°25'E (00:05 UTC+8)
        {1916, 2, 2, {1915, 12, 29, false}},
        {1916, 2, 3, {1916, 1, 1, false}},
        // 1933-07-23 00:03 UTC+8
        {1933, 7, 22, {1933, 5, 30, true}},
        {1933, 7, 23, {1933, 6, 1, false}},
        // 1954-11-25 20:30
        {1954, 11, 25, {1954, 11, 1, false}},
        {1954, 12, 24, {1954, 11, 30, false}},
        // 1956-12-02 16:12
        {1956, 12, 2, {1956, 11, 1, false}},
        // 1978-09-03 00:09; 中秋 is 09-17
        {1978, 9, 2, {1978, 7, 30, false}},
        {1978, 9, 3, {1978, 8, 1, false}},
        {1978, 9, 17, {1978, 8, 15, false}},
    };
    for (const Case& c : cases) {
        LunarDate got;
        ASSERT_TRUE(cal::toLunar(c.y, c.m, c.d, got));
        EXPECT_EQ(got, c.want) << c.y << "-" << c.m << "-" << c.d;
    }
}

// Before 1929 the calendar as published holds where the computation differs from it. 1906 四月:
// the new moon is 23:52 at the Beijing meridian, yet the published calendar and every
// conversion table begin the month on 04-24; 三月 takes the extra day.
TEST(ToLunar, PublishedCalendarHoldsBefore1929) {
    struct Case {
        int y, m, d;
        LunarDate want;
    };
    const Case cases[] = {
        {1906, 4, 23, {1906, 3, 30, false}},
        {1906, 4, 24, {1906, 4, 1, false}},
        {1906, 5, 22, {1906, 4, 29, false}},
        {1906, 5, 23, {1906, 4, 1, true}},
    };
    for (const Case& c : cases) {
        LunarDate got;
        ASSERT_TRUE(cal::toLunar(c.y, c.m, c.d, got));
        EXPECT_EQ(got, c.want) << c.y << "-" << c.m << "-" << c.d;
    }
    EXPECT_EQ(cal::lunarMonthDays(1906, 3, false), 30);
    EXPECT_EQ(cal::lunarMonthDays(1906, 4, false), 29);
}

// Past the published calendars a month is marked when Delta T within its stated uncertainty
// would move its first day: 2057 九月 begins 28 s after its new moon's midnight, 2097 七月 36 s.
// Every day of such a month says so; its neighbours, and ordinary months, do not.
TEST(LunarTable, UncertainMonthsAreTheFewNearMidnight) {
    struct Case {
        LunarDate d;
        bool uncertain;
    };
    const Case cases[] = {
        {{2057, 9, 1, false}, true},   {{2057, 9, 30, false}, true}, {{2057, 8, 29, false}, false},
        {{2057, 10, 1, false}, false}, {{2097, 7, 1, false}, true},  {{2013, 1, 1, false}, false},
        {{1906, 4, 1, false}, false},  {{2057, 9, 1, true}, false},  {{2300, 9, 1, false}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cal::isUncertainMonth(c.d), c.uncertain)
            << c.d.year << "/" << (c.d.leap ? "leap " : "") << c.d.month;
    }
    int marked = 0;
    for (int y = cal::kFirstLunarYear; y <= cal::kLastLunarYear; ++y)
        for (int m = 1; m <= 12; ++m) {
            marked += cal::isUncertainMonth({y, m, 1, false});
            marked += cal::isUncertainMonth({y, m, 1, true});
        }
    EXPECT_EQ(marked, 2);  // not a blanket
}

// The conversion as first described: subtract whole years, then months, from the epoch.
bool referenceToLunar(int y, int m, int d, LunarDate& out) {
    int n = cal::daysBetween(y, m, d, 1899, 2, 10);
    if (!cal::inEngineRange(y, m, d)) return false;
    int year = 1899;
    while (n >= cal::lunarYearDays(year)) n -= cal::lunarYearDays(year++);
    for (int month = 1; month <= 12; ++month) {
        const int len = cal::lunarMonthDays(year, month, false);
        if (n < len) {
            out = {year, month, n + 1, false};
            return true;
        }
        n -= len;
        const int leapLen = cal::lunarMonthDays(year, month, true);
        if (leapLen != 0 && n < leapLen) {
            out = {year, month, n + 1, true};
            return true;
        }
        n -= leapLen;
    }
    return false;
}

TEST(ToLunar, EveryDayMatchesYearSubtractionAndRoundTrips) {
    int y = 1900, m = 1, d = 1;
    LunarDate previous{1899, 12, 0, false};
    int days = 0;
    while (y <= cal::kLastYear) {
        LunarDate got, want;
        ASSERT_TRUE(cal::toLunar(y, m, d, got)) << y << "-" << m << "-" << d;
        ASSERT_TRUE(referenceToLunar(y, m, d, want));
        ASSERT_EQ(got, want) << y << "-" << m << "-" << d;
        // Consecutive days either advance the lunar day or start a new month at day 1.
        if (got.day != 1) {
            ASSERT_EQ(got.day, previous.day + 1);
        }
        int gy = 0, gm = 0, gd = 0;
        ASSERT_TRUE(cal::fromLunar(got.year, got.month, got.day, got.leap, gy, gm, gd));
        ASSERT_EQ(std::make_tuple(gy, gm, gd), std::make_tuple(y, m, d));
        previous = got;
        cal::stepDay(y, m, d, true);
        ++days;
    }
    EXPECT_EQ(days, cal::daysBetween(2200, 1, 1, 1900, 1, 1));
}

TEST(FromLunar, EdgeCases) {
    struct Case {
        int ly, lm, ld;
        bool leap;
        bool ok;
        int y, m, d;
    };
    const Case cases[] = {
        {2012, 5, 1, true, true, 2012, 6, 19},  // 2012's leap month is 4: the flag is ignored
        {2012, 4, 1, true, true, 2012, 5, 21},
        {2012, 4, 1, false, true, 2012, 4, 21},
        {2013, 1, 1, false, true, 2013, 2, 10},
        {2033, 11, 1, true, true, 2033, 12, 22},
        {2013, 2, 30, false, false, 0, 0, 0},  // month 2 of 2013 has 29 days
        {2013, 1, 0, false, false, 0, 0, 0},
        {2013, 1, 31, false, false, 0, 0, 0},
        {2048, 11, 28, false, true, 2049, 1, 1},
        {1899, 12, 1, false, true, 1900, 1, 1},
        {1899, 11, 30, false, false, 0, 0, 0},  // 1899-12-31, before the range
        {1899, 1, 1, false, false, 0, 0, 0},
        {1900, 1, 1, false, true, 1900, 1, 31},
        {1900, 8, 1, true, true, 1900, 9, 24},
        {2199, 6, 1, true, true, 2199, 7, 23},
        {2199, 11, 14, false, true, 2199, 12, 31},
        {2199, 11, 15, false, false, 0, 0, 0},  // falls in 2200, out of reach
        {2199, 12, 1, false, false, 0, 0, 0},
        {2200, 1, 1, false, false, 0, 0, 0},
        {2013, 13, 1, false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int y = 0, m = 0, d = 0;
        EXPECT_EQ(cal::fromLunar(c.ly, c.lm, c.ld, c.leap, y, m, d), c.ok)
            << c.ly << "/" << c.lm << "/" << c.ld;
        if (c.ok) {
            EXPECT_EQ(std::make_tuple(y, m, d), std::make_tuple(c.y, c.m, c.d));
        }
    }
}

TEST(GregorianHelpers, DayCountAndSteps) {
    EXPECT_EQ(cal::daysBetween(1901, 2, 19, 1901, 1, 1), 49);
    EXPECT_EQ(cal::daysBetween(2013, 1, 1, 2012, 1, 1), 366);
    EXPECT_EQ(cal::daysBetween(2001, 1, 1, 1900, 1, 1), 36890);  // 1900 is not a leap year, 2000 is
    EXPECT_EQ(cal::daysBetween(1900, 1, 1, 2001, 1, 1), -36890);
    EXPECT_EQ(cal::daysBetween(2013, 2, 30, 2013, 3, 2), 0);  // day 30 of February runs on
    EXPECT_EQ(cal::daysBetween(2013, 3, 0, 2013, 2, 28), 0);  // day 0 is the day before the 1st

    struct Step {
        int y, m, d;
        bool forward;
        int wy, wm, wd;
    };
    const Step steps[] = {
        {2013, 1, 1, false, 2012, 12, 31}, {2012, 12, 31, true, 2013, 1, 1},
        {2012, 3, 1, false, 2012, 2, 29},  {2012, 2, 29, true, 2012, 3, 1},
        {1900, 2, 28, true, 1900, 3, 1},   {2000, 2, 28, true, 2000, 2, 29},
        {2100, 3, 1, false, 2100, 2, 28},  {2013, 4, 30, true, 2013, 5, 1},
        {2013, 5, 1, false, 2013, 4, 30},  {2013, 6, 14, true, 2013, 6, 15},
    };
    for (const Step& s : steps) {
        int y = s.y, m = s.m, d = s.d;
        cal::stepDay(y, m, d, s.forward);
        EXPECT_EQ(std::make_tuple(y, m, d), std::make_tuple(s.wy, s.wm, s.wd))
            << s.y << "-" << s.m << "-" << s.d << (s.forward ? " forward" : " back");
    }
}

}  // namespace
