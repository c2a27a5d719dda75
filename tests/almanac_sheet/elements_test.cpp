// The day elements: their rules, the edges of their domains and the term-dependent stars.
#include "almanac/sheet/elements.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "calendar/calendar.h"

namespace almanac {
namespace {

using cal::makeDateTime;

// Each case expects dateTimeText to cut off trailing zero parts only: hour, minute and second are
// written up to the last non-zero one. So 12:00:05 keeps "0分", while 8:00:00 stops at "8时". Exact
// midnight shows the date alone, yet 00:00:01 still writes "0时0分1秒".
TEST(DayElements, DateTimeTextKeepsEveryNonZeroPart) {
    struct Case {
        cal::DateTime t;
        std::string_view text;
    };
    const Case cases[] = {
        {makeDateTime(2013, 10, 14, 8, 0, 0), "2013年10月14日8时"},
        {makeDateTime(2013, 10, 14, 0, 0, 0), "2013年10月14日"},
        {makeDateTime(2013, 10, 14, 12, 0, 5), "2013年10月14日12时0分5秒"},
        {makeDateTime(2013, 10, 14, 12, 30, 0), "2013年10月14日12时30分"},
        {makeDateTime(2013, 10, 14, 0, 0, 1), "2013年10月14日0时0分1秒"},
        {makeDateTime(2013, 10, 14, 0, 7, 0), "2013年10月14日0时7分"},
        {makeDateTime(1901, 2, 9, 23, 59, 59), "1901年2月9日23时59分59秒"},
    };
    for (const Case& c : cases) EXPECT_EQ(dateTimeText(c.t), c.text);
}

TEST(DayElements, WeekdayNamesStartOnSunday) {
    // By this expectation cal::weekday gives Monday as 1, counting Sunday as 0. Adding one maps it
    // onto weekdayName's 1-based, Sunday-first index, where 2 is 星期一.
    EXPECT_EQ(weekdayName(cal::weekday(makeDateTime(2013, 10, 14)) + 1), "星期一");
    EXPECT_EQ(weekdayName(1), "星期日");
    EXPECT_EQ(weekdayName(7), "星期六");
    // Indexes outside 1–7 give empty text rather than wrapping round the week.
    EXPECT_EQ(weekdayName(0), "");
    EXPECT_EQ(weekdayName(8), "");
}

// 甲 opens 长生 at 亥 and steps forward: 子 is the next stage, 沐浴, and 戌 one before is 养. 乙 opens at 午
// and steps backward, so 巳 is 沐浴. Every stage is padded to six columns: two-character names take
// one space each side, one-character names take two. Empty text, or a branch passed where the stem
// goes, gives empty text.
TEST(DayElements, GrowthStageRunsFromTheStemsOrigin) {
    struct Case {
        std::string_view stem, branch, stage;
    };
    const Case cases[] = {
        {"甲", "子", " 沐浴 "}, {"乙", "子", "  病  "},
        {"甲", "亥", " 长生 "}, {"甲", "戌", "  养  "},
        {"乙", "午", " 长生 "}, {"乙", "巳", " 沐浴 "},  // backward stems run against the branches
        {"辛", "子", " 长生 "}, {"辛", "亥", " 沐浴 "},
        {"癸", "巳", "  胎  "}, {"庚", "辰", "  养  "},
        {"", "子", ""},         {"甲", "", ""},
        {"子", "甲", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(growthStage(c.stem, c.branch), c.stage) << c.stem << c.branch;
}

// 建 falls on the day whose branch equals the month's branch: month 1 is 寅, 11 is 子, 12 is 丑. The
// other officers count on from there. For month 1, 丑 lies one branch before 寅 and gives 闭, and 子
// lies two before and gives 开. For month 9 (戌), 丑 lies three after and gives 平. Months 0 and 13,
// and a stem text, give empty text.
TEST(DayElements, DayOfficerOpensOnTheMonthsBranch) {
    struct Case {
        int month;
        std::string_view branch, officer;
    };
    const Case cases[] = {
        {1, "寅", "建"},  {1, "子", "开"}, {1, "丑", "闭"}, {11, "子", "建"}, {12, "丑", "建"},
        {12, "子", "闭"}, {9, "丑", "平"}, {0, "子", ""},   {13, "子", ""},   {1, "甲", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dayOfficer(c.month, c.branch), c.officer) << c.month << c.branch;
}

// yangGongTaboo returns either the whole marked-up text or empty text. Listed days such as 1/13
// and 7/29 are marked, and their neighbours 1/3 and 12/20 are not. Out-of-range months and days
// stay unmarked.
TEST(DayElements, YangGongMarksOnlyTheListedDays) {
    const std::string_view mark = "<font color=#003366>杨公忌日</font>";
    struct Case {
        int month, day;
        bool marked;
    };
    const Case cases[] = {
        {1, 13, true},   {1, 3, false},  {7, 1, true},    {7, 29, true}, {12, 19, true},
        {12, 20, false}, {13, 1, false}, {0, 113, false}, {2, 11, true}, {11, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(yangGongTaboo(c.month, c.day), c.marked ? mark : "") << c.month << "/" << c.day;
}

// The day index is a place in the sixty-day cycle, and each run of ten days shares one void pair.
// Days 1–10 give 戌亥, day 11 starts 申酉, and days 51–60 give 子丑. Index 0 and 61 give empty text.
TEST(DayElements, XunKongFollowsTheDecadeOfTheDay) {
    struct Case {
        int day;
        std::string_view text;
    };
    const Case cases[] = {{1, "戌亥"},  {10, "戌亥"}, {11, "申酉"}, {50, "寅卯"},
                          {51, "子丑"}, {60, "子丑"}, {0, ""},      {61, ""}};
    for (const Case& c : cases) EXPECT_EQ(xunKong(c.day), c.text) << c.day;
}

// Both lines take the lunar year's branch number 1–12. Year 1 (子) clashes with 午, and year 6 (巳)
// with 亥. Numbers 0 and 13 give empty text.
TEST(DayElements, YearLinesByTheBranchOfTheLunarYear) {
    EXPECT_EQ(taisuiClash(1), "午(属马）人犯太岁");
    EXPECT_EQ(taisuiClash(6), "亥（属猪）人犯太岁");
    EXPECT_EQ(taisuiClash(13), "");
    EXPECT_EQ(shaDirection(1), "煞在南,离宫位");
    EXPECT_EQ(shaDirection(6), "煞在东,震宫位");
    EXPECT_EQ(shaDirection(12), "煞在西,兑宫位");
    EXPECT_EQ(shaDirection(0), "");
}

TEST(DayElements, MonthLinesBySeasonRankAndYearBranch) {
    // The season comes from the lunar month number and the rank from the month pillar's branch. 寅
    // in month 1 is the opening month of spring, and 戌 in month 9 is the closing month of autumn.
    EXPECT_EQ(monthAspect("寅", 1), "春季 孟月");
    EXPECT_EQ(monthAspect("戌", 9), "秋季 季月");
    // Near a term the rank (month pillar) and the season (lunar month) can disagree.
    EXPECT_EQ(monthAspect("子", 10), "冬季 仲月");
    // A text that is no branch leaves the rank empty but keeps the season and the space after it.
    EXPECT_EQ(monthAspect("甲", 4), "夏季 ");
    EXPECT_EQ(monthStar("巳", 9), "三碧");
    EXPECT_EQ(monthStar("午", 1), "八白");
    EXPECT_EQ(monthStar("丑", 12), "三碧");
    EXPECT_EQ(monthStar("", 1), "二黑");  // any other text takes the 寅申巳亥 row
    // An out-of-range month gives empty text even when the branch is valid.
    EXPECT_EQ(monthStar("子", 13), "");
    EXPECT_EQ(monthEstablishment(11), "冬月建子");
    EXPECT_EQ(monthEstablishment(0), "");
}

TEST(DayElements, GodDirectionsAreJoinedBySingleSpaces) {
    // The three directions are read from the day stem alone, always in the order 喜神, 福神, 财神. A
    // branch text gives empty text.
    EXPECT_EQ(godDirections("甲"), "喜神：东北  福神：东南  财神：东北");
    EXPECT_EQ(godDirections("癸"), "喜神：东南  福神：正西  财神：正南");
    EXPECT_EQ(godDirections("子"), "");
}

TEST(DayElements, DayClashByTheDayBranch) {
    // The clash, harm and punishment line is keyed by the day branch only; 辰 punishes itself.
    EXPECT_EQ(dayClash("辰"), "龙日冲戌（狗）害卯(兔）自刑辰（龙）");
    EXPECT_EQ(dayClash("丑"), "牛日冲未（羊）害午（马）刑戌（狗）");
    EXPECT_EQ(dayClash(""), "");
}

// The mansion number is (days since 1900-01-01 + 5) mod 28, with 0 read as 28. 1900-01-01 gives 5
// (心) and 01-02 gives 6 (尾). 01-25 gives 29 mod 28 = 1, which is 角. Only the heading prefix is
// compared, not the verse after it.
TEST(DayElements, LunarMansionCountsDaysFrom1900) {
    struct Case {
        cal::DateTime m;
        std::string_view heading;
    };
    const Case cases[] = {
        {makeDateTime(1900, 1, 1), "<b>东方心月狐-凶</b>"},
        {makeDateTime(1900, 1, 2), "<b>东方尾火虎-吉</b>"},
        {makeDateTime(1900, 1, 24), "<b>南方轸水蚓-吉</b>"},  // (23 + 5) mod 28 = 0 -> 28
        {makeDateTime(1900, 1, 25), "<b>东方角木蛟-吉</b>"},
        {makeDateTime(2013, 10, 14, 0, 0, 0), "<b>北方危月燕-凶</b>"},
        {makeDateTime(2013, 10, 14, 23, 59, 59), "<b>北方危月燕-凶</b>"},
        {makeDateTime(2013, 10, 15, 0, 0, 0), "<b>北方室火猪-吉</b>"},
    };
    for (const Case& c : cases) EXPECT_TRUE(lunarMansion(c.m).starts_with(c.heading)) << c.heading;
}

TEST(DayElements, MonthSolarTermsShowsBothTermsOfTheMonth) {
    // December's second label has no leading space, so its two terms run together, while January's
    // are split by one space. Months 0 and 13 give empty text.
    EXPECT_EQ(monthSolarTerms(2013, 12),
              "大雪：2013年12月7日7时8分26秒冬至：2013年12月22日1时10分54秒");
    EXPECT_EQ(monthSolarTerms(2013, 1),
              "小寒：2013年1月5日12时33分33秒 大寒：2013年1月20日5时51分38秒");
    EXPECT_EQ(monthSolarTerms(2013, 0), "");
    EXPECT_EQ(monthSolarTerms(2013, 13), "");
}

TEST(DayElements, FirstJiaziOnOrAfterIsTheDayItselfOnAJiaziDay) {
    // 2013-08-26 is 甲子 (2013-10-14 is 癸丑, 49 days later).
    EXPECT_EQ(firstJiaziOnOrAfter(makeDateTime(2013, 8, 26, 15, 0, 0)), makeDateTime(2013, 8, 26));
    // From a moment before a 甲子 day, the result is the midnight that opens that day.
    EXPECT_EQ(firstJiaziOnOrAfter(makeDateTime(2013, 8, 23, 7, 1, 36)), makeDateTime(2013, 8, 26));
    // One day past 甲子, the next one is a full cycle on: 2013-08-26 plus 60 days is 2013-10-25.
    EXPECT_EQ(firstJiaziOnOrAfter(makeDateTime(2013, 8, 27, 0, 0, 0)), makeDateTime(2013, 10, 25));
}

// A term instant at 23:xx must be read on its own date's pillar: the pillar of the instant
// has already turned to the next day, and the day found would be 癸亥, not 甲子.
TEST(DayElements, FirstJiaziOnOrAfterReadsTheTermsCalendarDate) {
    // For each term from 1901 to 2048, the checks require four things. The found day's pillar is 1
    // (甲子). It is no earlier than the term's own date. It is less than one sixty-day cycle after
    // that date. It starts at midnight.
    int lateTerms = 0;
    for (int year = 1901; year <= 2048; ++year) {
        for (int term = 1; term <= 24; ++term) {
            const cal::DateTime t = cal::solarTermTime(year, cal::term(term));
            const cal::CivilTime c = cal::civil(t);
            // lateTerms counts terms at 23:xx, so the sweep is known to cover the case the comment
            // above describes.
            if (c.hour == 23) ++lateTerms;
            const cal::DateTime j = firstJiaziOnOrAfter(t);
            const cal::CivilTime jc = cal::civil(j);
            ASSERT_EQ(cal::dayPillarOfDate(jc.year, jc.month, jc.day), 1)
                << year << " term " << term;
            ASSERT_GE(j, cal::dateOnly(t)) << year << " term " << term;
            // days is a day count, so a gap under 60 means no 甲子 day was skipped.
            ASSERT_LT(j.days - cal::dateOnly(t).days, 60.0) << year << " term " << term;
            ASSERT_EQ(cal::secondsOfDay(j), 0);
        }
    }
    EXPECT_GT(lateTerms, 0) << "the sweep must include terms at 23:xx";
}

TEST(DayElements, DayStarSwitchesSequenceOnTheJiaziDay) {
    // 处暑 2013-08-23 opens segment 5; its first 甲子 day is 2013-08-26. Before it the stars
    // run from 九紫 descending, from it on from 三碧 descending.
    EXPECT_EQ(dayStar(1, 2013, makeDateTime(2013, 8, 25, 23, 59, 59)), "九紫");
    // The switch happens at the first 甲子 day's midnight, not at the term: one second earlier is
    // still on the 九紫 sequence.
    EXPECT_EQ(dayStar(1, 2013, makeDateTime(2013, 8, 26, 0, 0, 0)), "三碧");
    // The day index is the day's pillar number: 癸丑 is 50. Descending from 三碧, place 50 is 3 − (49
    // mod 9) = 3 − 4 = −1, which wraps to 8, 八白.
    EXPECT_EQ(dayStar(50, 2013, makeDateTime(2013, 10, 14, 8, 0, 0)), "八白");
}

TEST(DayElements, DayStarInTheSegmentFromTheWinterSolstice) {
    // 冬至 2014 falls on 2014-12-22, a 丁卯 day; its first 甲子 day is 2015-02-17, before 雨水
    // (2015-02-19), so the whole of January 2015 lies in segment 1 before that day.
    const cal::DateTime beforeJiazi = makeDateTime(2015, 1, 10, 12, 0, 0);
    struct Case {
        int dayIndex;
        std::string_view star;
    };
    // The stars descend from 六白 and repeat every nine places. Index 6 gives 一白, 7 wraps to 九紫, and
    // 10 is back at 六白. For 54, (53 mod 9) = 8, so 6 − 8 = −2 wraps to 7, 七赤.
    const Case before[] = {{1, "六白"}, {6, "一白"},  {7, "九紫"},
                           {9, "七赤"}, {10, "六白"}, {54, "七赤"}};
    for (const Case& c : before)
        EXPECT_EQ(dayStar(c.dayIndex, 2015, beforeJiazi), c.star) << c.dayIndex;
    // From the 甲子 day on, the sequence restarts at 一白 for index 1.
    EXPECT_EQ(dayStar(1, 2015, makeDateTime(2015, 2, 17, 9, 0, 0)), "一白");
    // Day indexes outside 1–60 give empty text.
    EXPECT_EQ(dayStar(0, 2015, beforeJiazi), "");
    EXPECT_EQ(dayStar(61, 2015, beforeJiazi), "");
}

TEST(DayElements, DayStarAfterTheYearsWinterSolsticeUsesSegmentSeven) {
    // 冬至 2013 is 2013-12-22 (壬戌); its first 甲子 day is 2013-12-24.
    EXPECT_EQ(dayStar(1, 2013, makeDateTime(2013, 12, 23, 12, 0, 0)), "六白");
    EXPECT_EQ(dayStar(1, 2013, makeDateTime(2013, 12, 24, 0, 0, 0)), "一白");
    // After the switch the stars ascend: 乙丑, index 2, gives 二黑.
    EXPECT_EQ(dayStar(2, 2013, makeDateTime(2013, 12, 25, 0, 0, 0)), "二黑");
}

TEST(DayElements, HourStarLineFollowsTheHalfYear) {
    const std::string_view yang = "子【一白】";
    const std::string_view yin = "子【九紫】";
    struct Case {
        cal::DateTime m;
        std::string_view opening;
    };
    // 夏至 2013: 06-21 13:03:51; 冬至 2013: 12-22 01:10:54.
    const Case cases[] = {
        {makeDateTime(2013, 6, 21, 13, 3, 50), yang}, {makeDateTime(2013, 6, 21, 13, 3, 51), yin},
        {makeDateTime(2013, 12, 22, 1, 10, 53), yin}, {makeDateTime(2013, 12, 22, 1, 10, 54), yang},
        {makeDateTime(2013, 1, 1, 0, 0, 0), yang},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(hourStarLine("子", c.m).starts_with(c.opening)) << dateTimeText(c.m);
    // Any text that is not 子午卯酉 or 辰戌丑未 takes the 寅申巳亥 row.
    EXPECT_TRUE(hourStarLine("", makeDateTime(2013, 1, 1)).starts_with("子【七赤】"));
}

TEST(DayElements, HourStarsMarksOnlyTheHoursEntry) {
    const cal::DateTime yangHalf = makeDateTime(2013, 3, 1, 12, 0, 0);
    // The hour whose branch is given is wrapped in the purple font. The line breaks after 巳 with
    // two <br> and a run of spaces, so 午 opens the second row.
    EXPECT_EQ(hourStars("子", yangHalf, "午"),
              "子【一白】 丑【二黑】 寅【三碧】 卯【四绿】 辰【五黄】 巳【六白】<br><br>           "
              "<font color=#9933FF>午【七赤】</font> 未【八白】 申【九紫】 酉【一白】 戌【二黑】 "
              "亥【三碧】");
    EXPECT_TRUE(
        hourStars("子", yangHalf, "子").starts_with("<font color=#9933FF>子【一白】</font> 丑"));
    EXPECT_TRUE(hourStars("子", yangHalf, "亥").ends_with("<font color=#9933FF>亥【三碧】</font>"));
    // Empty text or a stem in place of the hour branch gives empty text, not an unmarked line.
    EXPECT_EQ(hourStars("子", yangHalf, ""), "");
    EXPECT_EQ(hourStars("子", yangHalf, "甲"), "");
}

}  // namespace
}  // namespace almanac
