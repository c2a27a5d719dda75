// SeasonalPeriods: the dog days, the plum rains and the nine nines worked out by hand from the
// solar-term instants and the day cycle.
//
// Day pillars by hand: 2013-01-01 is 丁卯 (4) and the pillar of a date is the day count from it,
// mod 60; so 2014-01-01 is 9 (壬申), 2019-01-01 35 (戊戌), 2000-01-01 55 (戊午), 2004-01-01 16,
// 2008-01-01 37, 2016-01-01 19. Day of year d (0 = 1 January) then gives pillar (p0 + d) mod 60.
#include "almanac/rules/seasonal_periods.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

#include "calendar/calendar.h"

namespace {

using almanac::SeasonalPeriods;

std::string ymd(cal::DateTime t) {
    const cal::CivilTime c = cal::civil(t);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", c.year, c.month, c.day);
    return buf;
}

SeasonalPeriods periodsOf(int y, int m, int d, int hour = 12) {
    SeasonalPeriods p;
    p.setDate(cal::makeDateTime(y, m, d, hour));
    return p;
}

struct FuCase {
    int year;
    const char* firstFu;
    const char* lastFu;
    const char* working;
};

// 初伏: third 庚 day from 夏至 (夏至 counts when it is 庚); 末伏: first 庚 day on or after 立秋.
TEST(SeasonalPeriods, DogDayStartsFollowTheGengDays) {
    const FuCase cases[] = {
        {2013, "2013-07-13", "2013-08-12",
         "夏至 06-21 = 4+171 -> 55 戊午, 庚 days +2,+12,+22; 立秋 08-07 = 4+218 -> 42 乙巳, +5"},
        {2014, "2014-07-18", "2014-08-07",
         "夏至 06-21 = 9+171 -> 60 癸亥, 庚 +7,+17,+27; 立秋 08-07 = 9+218 -> 47 庚戌, on 立秋 "
         "itself"},
        {2000, "2000-07-11", "2000-08-10",
         "夏至 06-21 = 55+172 -> 47 庚戌: counts as first, +20; 立秋 08-07 -> 34 丁酉, +3"},
        {2004, "2004-07-20", "2004-08-09",
         "夏至 06-21 = 16+172 -> 8 辛未: 庚 +9,+19,+29; 立秋 08-07 -> 55 戊午, +2"},
        {2016, "2016-07-17", "2016-08-16",
         "夏至 06-21 = 19+172 -> 11 甲戌: +6,+16,+26; 立秋 08-07 -> 58 辛酉, +9"},
        {2008, "2008-07-19", "2008-08-08",
         "夏至 06-21 = 37+172 -> 29 壬辰: +8,+18,+28; 立秋 08-07 -> 16 己卯, next day"},
    };
    for (const FuCase& c : cases) {
        SCOPED_TRACE(c.working);
        const SeasonalPeriods p = periodsOf(c.year, 3, 1);
        EXPECT_EQ(ymd(p.firstFu()), c.firstFu);
        EXPECT_EQ(ymd(p.lastFu()), c.lastFu);
    }
}

// 2019's 夏至 falls at 23:54 on 06-21, a 己丑 day (35+171 -> 26). The date's stem gives offset
// (7-6)+20 = 21: 初伏 on 07-12, 26+21 = 47 庚戌. The pillar of the instant itself (past 23:00)
// would be 庚寅 and put 初伏 on 07-11, a 己 day. 立秋 08-08 = 35+219 -> 14 丁丑, +3 -> 08-11.
TEST(SeasonalPeriods, LateEveningSummerSolsticeCountsFromItsOwnDate) {
    const cal::CivilTime solstice = cal::civil(cal::solarTermTime(2019, cal::term(10)));
    ASSERT_EQ(solstice.month, 6);
    ASSERT_EQ(solstice.day, 21);
    ASSERT_EQ(solstice.hour, 23);

    const SeasonalPeriods p = periodsOf(2019, 7, 12);
    EXPECT_EQ(ymd(p.firstFu()), "2019-07-12");
    EXPECT_EQ(ymd(p.lastFu()), "2019-08-11");
    EXPECT_EQ(p.dayPeriodText(true), "初伏第一天");
    EXPECT_EQ(periodsOf(2019, 7, 11).dayPeriodText(true), "");
    EXPECT_EQ(periodsOf(2019, 8, 11).dayPeriodText(true), "末伏第一天");
}

// Over every year the engine covers: each start is the day its rule names, checked against the
// day cycle directly. This holds the years whose terms fall at 23:xx as well.
TEST(SeasonalPeriods, EveryYearsStartsLandOnTheirDays) {
    auto pillar = [](cal::DateTime t) {
        const cal::CivilTime c = cal::civil(t);
        return cal::dayPillarOfDate(c.year, c.month, c.day);
    };
    auto daysAfter = [](cal::DateTime later, cal::DateTime earlier) {
        return static_cast<int>(cal::dateOnly(later).days - cal::dateOnly(earlier).days);
    };
    for (int year = 1901; year <= 2048; ++year) {
        SCOPED_TRACE(year);
        const SeasonalPeriods p = periodsOf(year, 5, 1);
        const int toFirst = daysAfter(p.firstFu(), cal::solarTermTime(year, cal::term(10)));
        const int toLast = daysAfter(p.lastFu(), cal::solarTermTime(year, cal::term(13)));
        const int toMeiyu = daysAfter(p.meiyuStart(), cal::solarTermTime(year, cal::term(9)));
        const int toMeiyuEnd = daysAfter(p.meiyuEnd(), cal::solarTermTime(year, cal::term(11)));
        EXPECT_EQ(cal::stemOf(pillar(p.firstFu())), 7);  // 庚
        EXPECT_TRUE(toFirst >= 20 && toFirst <= 29) << toFirst;
        EXPECT_EQ(cal::stemOf(pillar(p.lastFu())), 7);
        EXPECT_TRUE(toLast >= 0 && toLast <= 9) << toLast;
        EXPECT_EQ(cal::stemOf(pillar(p.meiyuStart())), 3);  // 丙
        EXPECT_TRUE(toMeiyu >= 0 && toMeiyu <= 9) << toMeiyu;
        EXPECT_EQ(cal::branchOf(pillar(p.meiyuEnd())), 8);  // 未
        EXPECT_TRUE(toMeiyuEnd >= 0 && toMeiyuEnd <= 11) << toMeiyuEnd;
        const int span = daysAfter(p.lastFu(), p.firstFu());
        EXPECT_TRUE(span == 20 || span == 30) << span;
    }
}

TEST(SeasonalPeriods, PeriodDatesKeepTheTermsTimeOfDay) {
    // 夏至 2013-06-21 13:03:51 + 22 days; 冬至 2012 is 12-21 19:11:31.
    const SeasonalPeriods p = periodsOf(2013, 10, 14, 8);
    EXPECT_EQ(p.firstFu(), cal::makeDateTime(2013, 7, 13, 13, 3, 51));
    EXPECT_EQ(p.autumnBegins(), cal::makeDateTime(2013, 8, 7, 16, 20, 15));
    EXPECT_EQ(p.solstice(), cal::makeDateTime(2013, 12, 22, 1, 10, 54));
    EXPECT_EQ(ymd(p.previousSolstice()), "2012-12-21");
    EXPECT_EQ(p.year(), 2013);
    EXPECT_EQ(p.lunarYear(), 2013);
    EXPECT_EQ(p.lunarMonth(), 9);  // 阴历二○一三年九月初十
}

// 2013: 芒种 06-05 = 4+155 -> 39 壬寅, first 丙 day +4 -> 06-09; 小暑 07-07 = 4+187 -> 11 甲戌,
// first 未 day +9 -> 07-16. 2014: 芒种 06-06 = 9+156 -> 45 戊申, +8 -> 06-14; 小暑 07-07 = 9+187
// -> 16 己卯, +4 -> 07-11.
TEST(SeasonalPeriods, PeriodDatesText) {
    EXPECT_EQ(
        periodsOf(2013, 1, 1).periodDatesText(),
        "今年入伏：2013年7月13日  入梅：2013年6月9日  出梅：2013年7月16日  进九：2013年12月22日");
    EXPECT_EQ(
        periodsOf(2014, 12, 31).periodDatesText(),
        "今年入伏：2014年7月18日  入梅：2014年6月14日  出梅：2014年7月11日  进九：2014年12月22日");
}

struct DayCase {
    int y, m, d;
    const char* text;
    const char* working;
};

TEST(SeasonalPeriods, DayPeriodTextPlain) {
    const DayCase cases[] = {
        // 2013: 初伏 07-13, 末伏 08-12, span 30 (中伏 of 20 days); 入梅 06-09, 出梅 07-16.
        {2013, 6, 9, " 入梅", "入梅 outside 三伏 keeps its leading space"},
        {2013, 7, 12, "", "v = -1"},
        {2013, 7, 13, "初伏第一天", "v = 0"},
        {2013, 7, 16, "初伏第四天 出梅", "v = 3 and 出梅"},
        {2013, 7, 22, "初伏第十天", "v = 9"},
        {2013, 7, 23, "中伏第一天", "v = 10, span 30: N(0)"},
        {2013, 8, 11, "中伏第二十天", "v = 29, span 30: N(19)"},
        {2013, 8, 12, "末伏第一天", "v = 30"},
        {2013, 8, 21, "末伏第十天", "v = 39"},
        {2013, 8, 22, "", "v = 40 = span + 10, lunar month 7"},
        // 2014: 初伏 07-18, 末伏 08-07 (立秋 is a 庚 day), span 20; 入梅 06-14, 出梅 07-11.
        {2014, 6, 14, " 入梅", "入梅"},
        {2014, 7, 11, " 出梅", "出梅 before 初伏"},
        {2014, 7, 27, "初伏第十天", "v = 9"},
        {2014, 7, 28, "中伏第一天", "v = 10, span 20"},
        {2014, 8, 6, "中伏第十天", "v = 19"},
        {2014, 8, 7, "末伏第一天", "v = 20"},
        {2014, 8, 16, "末伏第十天", "v = 29"},
        {2014, 8, 17, "", "v = 30 = span + 10"},
        // Nine nines from 冬至 2013-12-22.
        {2013, 12, 21, "", "lunar 11th month, one day before 冬至: u = -1"},
        {2013, 12, 22, "初九第一天", "冬至 itself, lunar month 11: u = 0"},
        {2014, 1, 10, "三九第二天", "lunar year 2013 < 2014: u = 19 from last year's 冬至"},
        {2014, 3, 1, "八九第七天", "lunar 2014 month 2: u = 69"},
        {2014, 3, 12, "九九第九天", "u = 80"},
        {2014, 3, 13, "", "u = 81"},
        {2014, 5, 1, "", "lunar month 4: no count"},
        // 冬至 2014-12-22 07:02 falls on 冬月初一; the day before is 十月三十.
        {2014, 12, 21, "", "lunar month 10"},
        {2014, 12, 22, "初九第一天", "u = 0"},
    };
    SeasonalPeriods p;  // one object: every setDate starts afresh
    for (const DayCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d) +
                     ": " + c.working);
        p.setDate(cal::makeDateTime(c.y, c.m, c.d, 15, 30));
        EXPECT_EQ(p.dayPeriodText(true), c.text);
    }
}

TEST(SeasonalPeriods, DayPeriodTextVertical) {
    // 2014-07-20 is v = 2 after 初伏 07-18.
    EXPECT_EQ(periodsOf(2014, 7, 20).dayPeriodText(false), "初\r\n伏\r\n第\r\n三\r\n天\r\n");
    // The space of " 入梅" gets a line of its own.
    EXPECT_EQ(periodsOf(2013, 6, 9).dayPeriodText(false), " \r\n入\r\n梅\r\n");
    const SeasonalPeriods none = periodsOf(2013, 5, 1);
    EXPECT_EQ(none.dayPeriodText(true), "");
    EXPECT_EQ(none.dayPeriodText(false), "");
}

TEST(SeasonalPeriods, MomentsOutsideTheEngineDoNotFail) {
    SeasonalPeriods p;
    EXPECT_EQ(p.dayPeriodText(false), "");  // never set
    p.setDate(cal::DateTime{std::numeric_limits<double>::quiet_NaN()});
    EXPECT_EQ(p.dayPeriodText(true), "");
    EXPECT_EQ(p.periodDatesText(), "");
    // No terms or lunar date that year: the engine's neutral moments lie far off, so no period.
    p.setDate(cal::makeDateTime(2221, 7, 1));
    EXPECT_EQ(p.lunarYear(), 0);
    EXPECT_EQ(p.dayPeriodText(true), "");
}

}  // namespace
