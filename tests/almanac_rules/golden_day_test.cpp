// The rule lines of the reference sheet, 2013-10-14 08:00:00, from the engine's own values.
#include <gtest/gtest.h>

#include <string>

#include "almanac/rules/cycles.h"
#include "almanac/rules/day_evil_spirits.h"
#include "almanac/rules/day_good_spirits.h"
#include "almanac/rules/hour_spirits.h"
#include "almanac/rules/omen_readings.h"
#include "almanac/rules/pengzu_taboos.h"
#include "calendar/calendar.h"

namespace almanac {
namespace {

// Day pillar, hour branch and lunar month come from the calendar engine and are then fed to each
// rule. The ASSERTs stop the test if the engine's values differ, because every expected line below
// holds only for those inputs.
TEST(ReferenceSheet, RuleLinesOf2013_10_14At0800) {
    const cal::DateTime m = cal::makeDateTime(2013, 10, 14, 8, 0, 0);
    std::string day, hour;
    // The two null outputs are not asked for; only the day and hour texts are needed.
    ASSERT_TRUE(cal::fourPillarTexts(m, nullptr, nullptr, &day, &hour));
    cal::LunarDate lunar;
    ASSERT_TRUE(cal::toLunar(m, lunar));
    // Worked by hand: 癸丑 day, 辰 double-hour, lunar 九月初十; the officer of 丑 in month 9 is 平.
    ASSERT_EQ(day, "癸丑");
    // The hour text is a pillar, and its second character is the double-hour's branch that the
    // omen readers take.
    ASSERT_EQ(charAt(hour, 2), "辰");
    ASSERT_EQ(lunar.month, 9);
    const auto stem = charAt(day, 1);
    const auto branch = charAt(day, 2);

    PengzuTaboos pengzu;
    // The officer is supplied by hand, as worked out above, and is not computed here.
    pengzu.compute(day, "平");
    EXPECT_EQ(pengzu.resultText(), "癸不词讼,理弱敌强;丑不冠带,主不还乡;平可涂泥,安机吉昌;");

    DayEvilSpirits evil;
    evil.compute(day, stem, branch, lunar.month);
    EXPECT_EQ(evil.resultText(),
              "玄武黑道 月煞,天煞方,月虚 神隔 红砂 天罡勾绞 地火（死神） 日流财 ");

    DayGoodSpirits good;
    good.compute(lunar.month, stem, branch);
    EXPECT_EQ(good.resultText(), "福生 活曜 ");

    HourSpirits hours;
    // The hour spirits take only the day pillar, not the hour.
    hours.compute(day);
    EXPECT_EQ(
        hours.resultText(),
        "明堂黄道时(亥时) 金匮黄道时(寅时) 天德黄道时(卯时) 玉堂黄道时(巳时) 司命黄道时(申时) "
        "<br><br>           青龙黄道时(戌时) 六合时(子时) 三合时(巳、酉时) 驿马时(亥时) "
        "<br><br>           八禄时(子时) 阳贵人时(巳时) 阴贵人时(卯时) 福星贵人时(卯时) "
        "天官贵人时(辰、戌时) ");

    const OmenReadings omens;
    EXPECT_EQ(omens.readEyeTwitch(charAt(hour, 2)), "眼跳占:辰时:左客人来，右损害事。");
    EXPECT_EQ(omens.readPotHum(charAt(hour, 2)), "釜鸣占:辰时:主宜田蚕、有利，大吉。");
}

}  // namespace
}  // namespace almanac
