#include "calendar/moonphases.h"

#include <gtest/gtest.h>

#include "calendar/datetime.h"
#include "calendar/lunar.h"

namespace {

using cal::MoonPhase;
using cal::MoonPhaseRecord;

TEST(MoonPhases, KnownInstants) {
    struct Case {
        int year;
        MoonPhase phase;
        int month, day, hour, minute, second;
    };
    // The 1977 instant is Meeus's worked example (03:37:40 TD, less Delta T 47.7 s, plus 8 h);
    // the others are the new moons that decide the months named in the lunar table's tests.
    const Case cases[] = {
        {1977, MoonPhase::New, 2, 18, 11, 36, 52},  {1933, MoonPhase::New, 7, 23, 0, 3, 3},
        {1954, MoonPhase::New, 11, 25, 20, 30, 21}, {1978, MoonPhase::New, 9, 3, 0, 8, 53},
        {1978, MoonPhase::Full, 9, 17, 3, 1, 5},
    };
    for (const Case& c : cases) {
        bool found = false;
        for (const MoonPhaseRecord& r : cal::moonPhaseRecords(c.year))
            if (r.month == c.month && r.day == c.day) {
                found = true;
                EXPECT_EQ(cal::phaseOf(r), c.phase) << c.year << "-" << c.month << "-" << c.day;
                EXPECT_EQ(r.hour * 3600 + r.minute * 60 + r.second,
                          c.hour * 3600 + c.minute * 60 + c.second)
                    << c.year << "-" << c.month << "-" << c.day;
            }
        EXPECT_TRUE(found) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(MoonPhases, EachYearAlternatesInTimeOrder) {
    for (int y = cal::kFirstMoonPhaseYear; y <= cal::kLastMoonPhaseYear; ++y) {
        const auto records = cal::moonPhaseRecords(y);
        // 12.37 lunations a year: 24 to 26 phases.
        ASSERT_GE(records.size(), 24u) << y;
        ASSERT_LE(records.size(), 26u) << y;
        double last = -1e300;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const MoonPhaseRecord& r = records[i];
            ASSERT_TRUE(cal::isValidDate(y, r.month, r.day)) << y;
            ASSERT_TRUE(r.hour < 24 && r.minute < 60 && r.second < 60) << y;
            const double t = cal::makeDateTime(y, r.month, r.day, r.hour, r.minute, r.second).days;
            // Consecutive phases lie 13.9 to 15.6 days apart.
            if (i > 0) {
                EXPECT_GT(t - last, 13.5) << y << " #" << i;
                EXPECT_LT(t - last, 16.0) << y << " #" << i;
                EXPECT_NE(r.phase, records[i - 1].phase) << y << " #" << i;
            }
            last = t;
        }
    }
    EXPECT_FALSE(cal::moonPhaseRecords(1900).empty());
    EXPECT_FALSE(cal::moonPhaseRecords(2199).empty());
    EXPECT_TRUE(cal::moonPhaseRecords(1899).empty());
    EXPECT_TRUE(cal::moonPhaseRecords(2200).empty());
}

// The two generated tables agree: every lunar month begins on the civil day of its new moon.
// Before 1929 the day was reckoned at 116°25'E, 14 min 20 s behind UTC+8, so a new moon in the
// first 860 s of a UTC+8 day begins the month on the day before; where the published calendar
// of the time differs (1906 四月, on the day after), it holds.
TEST(MoonPhases, NewMoonsBeginTheLunarMonths) {
    int newMoons = 0;
    for (int y = cal::kFirstMoonPhaseYear; y <= cal::kLastMoonPhaseYear; ++y) {
        for (const MoonPhaseRecord& r : cal::moonPhaseRecords(y)) {
            if (cal::phaseOf(r) != MoonPhase::New) continue;
            int dy = y, dm = r.month, dd = r.day;
            const int secondOfDay = r.hour * 3600 + r.minute * 60 + r.second;
            if (y < 1929 && secondOfDay < 860) cal::stepDay(dy, dm, dd, false);
            if (dy == 1906 && dm == 4 && dd == 23) cal::stepDay(dy, dm, dd, true);
            cal::LunarDate l;
            if (!cal::toLunar(dy, dm, dd, l)) continue;  // before 1900-01-01
            EXPECT_EQ(l.day, 1) << dy << "-" << dm << "-" << dd;
            cal::stepDay(dy, dm, dd, false);
            if (cal::toLunar(dy, dm, dd, l)) {
                EXPECT_GE(l.day, 29) << dy << "-" << dm << "-" << dd;
            }
            ++newMoons;
        }
    }
    EXPECT_GT(newMoons, 3700);
}

}  // namespace
