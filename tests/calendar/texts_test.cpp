// The calendar names: ganzhi, zodiac, nayin, lunar month and day names.
#include "calendar/texts.h"

#include <gtest/gtest.h>

namespace {

// The index runs from 1 to 60 along the sexagenary cycle, so 11 gives 甲戌 and 60 gives 癸亥; 0, 61
// and negative values must give empty text rather than wrap around.
TEST(CalendarTexts, Ganzhi) {
    struct Case {
        int index;
        const char* name;
    };
    for (const Case& c : {Case{1, "甲子"}, Case{38, "辛丑"}, Case{60, "癸亥"}, Case{11, "甲戌"},
                          Case{0, ""}, Case{61, ""}, Case{-5, ""}})
        EXPECT_EQ(cal::ganzhiName(c.index), c.name) << c.index;
}

// The index out-parameter is optional and counts from 1 at 鼠: 1900 and 2008 both give 鼠, 108 years
// or nine cycles apart, and 2019 gives 12 for 猪.
TEST(CalendarTexts, Zodiac) {
    int index = 0;
    EXPECT_EQ(cal::zodiacOfYear(2013, &index), "蛇");
    EXPECT_EQ(index, 6);
    EXPECT_EQ(cal::zodiacOfYear(2012), "龙");
    EXPECT_EQ(cal::zodiacOfYear(1900, &index), "鼠");
    EXPECT_EQ(index, 1);
    EXPECT_EQ(cal::zodiacOfYear(2008), "鼠");
    EXPECT_EQ(cal::zodiacOfYear(2019, &index), "猪");
    EXPECT_EQ(index, 12);
}

TEST(CalendarTexts, NayinCoversEveryPairAndNothingElse) {
    EXPECT_EQ(cal::nayinOf("壬子"), "桑松木");
    EXPECT_EQ(cal::nayinOf("癸丑"), "桑松木");
    EXPECT_EQ(cal::nayinOf("甲子"), "海中金");
    EXPECT_EQ(cal::nayinOf("庚午"), "路边土");
    EXPECT_EQ(cal::nayinOf("癸卯"), "金泊金");
    EXPECT_EQ(cal::nayinOf("癸亥"), "大海水");
    // Only an exact stem-branch pair gives a name; a lone stem, a pair outside the cycle and a
    // trailing space all give empty text.
    EXPECT_EQ(cal::nayinOf("甲"), "");
    EXPECT_EQ(cal::nayinOf("甲丑"), "");
    EXPECT_EQ(cal::nayinOf("甲子 "), "");
    // Each nayin name is three CJK characters of three UTF-8 bytes each, hence 9.
    for (int n = 1; n <= 60; ++n) EXPECT_EQ(cal::nayinOf(cal::ganzhiName(n)).size(), 9u) << n;
}

TEST(CalendarTexts, LunarNames) {
    // Each digit is written by itself, with ○ for zero, rather than the year being read as a
    // number.
    EXPECT_EQ(cal::lunarYearDigits(2013), "二○一三");
    EXPECT_EQ(cal::lunarYearDigits(1900), "一九○○");
    EXPECT_EQ(cal::lunarMonthName(1), "正月");
    EXPECT_EQ(cal::lunarMonthName(11), "冬月");
    EXPECT_EQ(cal::lunarMonthName(12), "腊月");
    EXPECT_EQ(cal::lunarDayName(1), "初一");
    EXPECT_EQ(cal::lunarDayName(10), "初十");
    EXPECT_EQ(cal::lunarDayName(20), "二十");
    EXPECT_EQ(cal::lunarDayName(21), "廿一");
    EXPECT_EQ(cal::lunarDayName(30), "三十");
    // Day 31 and branch 13 are past their ranges, so they give empty text.
    EXPECT_EQ(cal::lunarDayName(31), "");
    EXPECT_EQ(cal::stemChar(7), "庚");
    EXPECT_EQ(cal::branchChar(12), "亥");
    EXPECT_EQ(cal::branchChar(13), "");
}

}  // namespace
