// Moments: building them from fields, reading the fields back, stepping and validity.
#include "calendar/datetime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using cal::CivilTime;
using cal::DateTime;

// Day 0 is 1899-12-30, and weekdays run from 0 on Sunday, so that Saturday is 6 and 1900-01-01,
// day 2, is a Monday.
TEST(DateTime, EpochAndKnownDays) {
    struct Case {
        int y, m, d;
        double days;
        int weekday;
    };
    // Dates before day 0 count as negative: 0100-01-01 is -657434.
    const Case cases[] = {
        {1899, 12, 30, 0.0, 6},     {1900, 1, 1, 2.0, 1},      {1901, 1, 1, 367.0, 2},
        {2013, 10, 14, 41561.0, 1}, {100, 1, 1, -657434.0, 5}, {2048, 12, 31, 54423.0, 4},
        {2000, 2, 29, 36585.0, 2},
    };
    for (const Case& c : cases) {
        const DateTime t = cal::makeDateTime(c.y, c.m, c.d);
        EXPECT_DOUBLE_EQ(t.days, c.days) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(cal::weekday(t), c.weekday) << c.y << "-" << c.m << "-" << c.d;
        // The overload that takes the date fields must agree with the one that takes a DateTime.
        EXPECT_EQ(cal::weekday(c.y, c.m, c.d), c.weekday);
    }
}

TEST(DateTime, FieldsReadBackToTheSecond) {
    for (int y : {1880, 1901, 1969, 2013, 2079}) {
        // Stepping by 997 seconds gives 87 times of day across many different hours, minutes and
        // seconds; 1880 puts negative day counts in the test too.
        for (int s = 0; s < 86400; s += 997) {
            const DateTime t = cal::makeDateTime(y, 3, 1, s / 3600, s / 60 % 60, s % 60);
            const CivilTime c = cal::civil(t);
            EXPECT_EQ(c.year, y);
            EXPECT_EQ(c.month, 3);
            EXPECT_EQ(c.day, 1);
            EXPECT_EQ(c.hour * 3600 + c.minute * 60 + c.second, s);
            EXPECT_EQ(cal::secondsOfDay(t), s);
        }
    }
}

TEST(DateTime, StepsAddUpWithoutDrift) {
    // 86 400 one-second steps must land exactly one day later, not 23:59:59.
    DateTime t = cal::makeDateTime(2013, 12, 31, 0, 0, 0);
    // Each step adds a second as a fraction of a day that a double cannot hold exactly, so the
    // steps must not drift away from midnight.
    for (int i = 0; i < 86400; ++i) t = cal::addSeconds(t, 1);
    const CivilTime c = cal::civil(t);
    EXPECT_EQ(c.year, 2014);
    EXPECT_EQ(c.month, 1);
    EXPECT_EQ(c.day, 1);
    EXPECT_EQ(c.hour + c.minute + c.second, 0);

    // A fraction just short of a second rounds to it.
    const CivilTime r = cal::civil(DateTime{41561.0 + (8 * 3600 - 0.0004) / 86400.0});
    // The moment lies 0.4 ms before 08:00:00 on 2013-10-14 and reads back as 08:00:00.
    EXPECT_EQ(r.hour, 8);
    EXPECT_EQ(r.minute, 0);
    EXPECT_EQ(r.second, 0);
}

TEST(DateTime, SecondsRoundHalfAwayFromZeroLikeLlround) {
    // The moments nearest each half second, a few representable values either side. Below one
    // second the doubles are finer than a sum with 0.5 can hold, so adding 0.5 would round up.
    for (double whole : {0.0, 1.0, 59.0, 86399.0, 3.6e9, -1.0, -86400.0, -5.7e10}) {
        // For each whole second plus or minus a half, the test starts 8 doubles below that point
        // and walks 17 neighbouring values across it.
        for (double half : {-0.5, 0.5}) {
            double days = (whole + half) / 86400.0;
            for (int i = 0; i < 8; ++i) days = std::nextafter(days, -INFINITY);
            for (int i = 0; i < 17; ++i, days = std::nextafter(days, INFINITY)) {
                // toSeconds must match llround on the same product at every step, negative values
                // included.
                EXPECT_EQ(cal::toSeconds(DateTime{days}), std::llround(days * 86400.0))
                    << std::hexfloat << days;
            }
        }
    }
}

TEST(DateTime, AddDaysAcrossMonthsAndYears) {
    // 2012 is a leap year: 28 February plus two days is 1 March, with the hour kept.
    const CivilTime c = cal::civil(cal::addDays(cal::makeDateTime(2012, 2, 28, 23, 0, 0), 2));
    EXPECT_EQ(c.month, 3);
    EXPECT_EQ(c.day, 1);
    EXPECT_EQ(c.hour, 23);
    // Stepping back one day crosses the year boundary.
    const CivilTime back = cal::civil(cal::addDays(cal::makeDateTime(1901, 1, 1), -1));
    EXPECT_EQ(back.year, 1900);
    EXPECT_EQ(back.month, 12);
    EXPECT_EQ(back.day, 31);
    // dateOnly drops the time of day: 08:00 on 2013-10-14 becomes the whole day 41561.
    EXPECT_DOUBLE_EQ(cal::dateOnly(cal::makeDateTime(2013, 10, 14, 8)).days, 41561.0);
}

TEST(DateTime, Validity) {
    EXPECT_TRUE(cal::isValidDate(2000, 2, 29));
    EXPECT_FALSE(cal::isValidDate(1900, 2, 29));
    EXPECT_FALSE(cal::isValidDate(2013, 13, 1));
    EXPECT_FALSE(cal::isValidDate(2013, 4, 31));
    // Year 100 is the earliest valid one, and the DateTime one day before its first day is invalid
    // too.
    EXPECT_FALSE(cal::isValidDate(99, 12, 31));
    EXPECT_TRUE(cal::isValid(cal::kNeutralDateTime));
    EXPECT_FALSE(cal::isValid(DateTime{-657435.0}));
    EXPECT_FALSE(cal::isValid(DateTime{1e300}));
    DateTime untouched{5.0};
    EXPECT_FALSE(cal::tryMakeDateTime(2013, 2, 29, 0, 0, 0, untouched));
    EXPECT_FALSE(cal::tryMakeDateTime(2013, 2, 28, 24, 0, 0, untouched));
    // Failed calls leave the output DateTime untouched.
    EXPECT_DOUBLE_EQ(untouched.days, 5.0);
    EXPECT_TRUE(cal::tryMakeDateTime(2013, 2, 28, 23, 59, 59, untouched));
}

TEST(DateTime, MonthLengthsAndDaysPastTheMonthEnd) {
    struct Case {
        int y, m, days;
    };
    // Months outside 1..12 report 0 days; 1900 is not a leap year and 2000 is.
    for (const Case c : {Case{1900, 2, 28},
                         {2000, 2, 29},
                         {2013, 2, 28},
                         {2012, 2, 29},
                         {2013, 4, 30},
                         {2013, 12, 31},
                         {2013, 0, 0},
                         {2013, 13, 0}})
        EXPECT_EQ(cal::daysInMonth(c.y, c.m), c.days) << c.y << "-" << c.m;
    // dayNumber accepts days outside the month: day 32 of January is 1 February, and day 0 is the
    // previous month's last day.
    EXPECT_EQ(cal::dayNumber(2013, 1, 32), cal::dayNumber(2013, 2, 1));
    EXPECT_EQ(cal::dayNumber(2012, 12, 0), cal::dayNumber(2012, 11, 30));
    // The last second of 9999 still reads as year 9999.
    EXPECT_EQ(cal::civil(cal::makeDateTime(9999, 12, 31, 23, 59, 59)).year, 9999);
}

}  // namespace
