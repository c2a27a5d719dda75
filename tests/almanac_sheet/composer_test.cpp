// The composed day sheet: one whole sheet checked by hand, the range it refuses, the turn of
// the day pillar at 23:00 and the section-level edge cases.
#include "almanac/sheet/composer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "calendar/calendar.h"

namespace almanac {
namespace {

using cal::makeDateTime;

DaySheet composeOrFail(cal::DateTime m) {
    DaySheetResult r = composeDaySheet(m);
    EXPECT_TRUE(r.ok()) << sheetErrorText(r.error);
    return r.sheet;
}

std::size_t count(std::string_view text, std::string_view piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos;
         at = text.find(piece, at + piece.size()))
        ++n;
    return n;
}

// 2013-10-14 08:00:00, worked out from the rules by hand.
//   Lunar date: 2013 九月初十 (九月 runs 10-05 … 11-02: 29 days); lunar year 2013 runs
//   2013-02-10 … 2014-01-30: 355 days. Monday; 10-14 <= 23 so 天秤座.
//   Pillars: year 癸巳 (after 立春). Month: after 寒露 (10-08) the branch is 戌; a 癸 year has
//   甲寅, so 戌 (eight months on) is 壬戌. Day: 2000-01-01 is 戊午 (55) and 5035 days later is
//   (55 - 1 + 5035) mod 60 + 1 = 50, 癸丑. Hour: 08:00 is 辰; a 癸 day opens with 壬子, so 丙辰.
//   Zodiac of 2013: 蛇, branch 6 (巳).
TEST(DaySheetGolden, EveryPartOf20131014At0800) {
    const DaySheet sheet = composeOrFail(makeDateTime(2013, 10, 14, 8, 0, 0));
    const auto& s = sheet.sections;

    // 1. Seasonal place: 初伏 2013-07-13 (夏至 06-21 is 戊午: 22 days to the third 庚 day),
    //    末伏 08-12 (立秋 08-07 is 乙巳: 5 days), span 30; 10-14 is 93 days on, past 三伏.
    //    入梅 06-09, 出梅 07-16; lunar month 9 gives no nine-nines text: the place is empty.
    EXPECT_EQ(s[0], "<br> 所测时间：公历2013年10月14日8时  星期一  天秤座  ");
    EXPECT_EQ(s[1], "<br><br> 所得农历：阴历二○一三年九月初十日8点0分");
    EXPECT_EQ(s[2], "<br><br>     四柱：癸巳年    壬戌月    癸丑日    丙辰时");
    // 4. 癸 has 长生 on 卯 and runs backward: k = (4 - b) mod 12. 巳 10 胎, 戌 5 衰, 丑 2 冠带, 辰
    // 11 养.
    EXPECT_EQ(s[3],
              "<br><br>   十二宫："
              "  胎  "
              "    "
              "  衰  "
              "    "
              " 冠带 "
              "    "
              "  养  ");
    EXPECT_EQ(s[4], "<br><br> 地支暗藏：庚丙戊    辛丁戊    己癸辛    乙戊癸");
    EXPECT_EQ(s[5], "<br><br> 甲子纳音：长流水    大海水    桑松木    沙中土");
    // 7. 巳 year: clash text 6, 煞 group 丑巳酉. 癸巳 (30) is in year-star group 3, 1984-2043:
    // 五黄.
    EXPECT_EQ(s[6],
              "<br><br>     太岁：癸巳【长流水】，属相：蛇>亥（属猪）人犯太岁  煞在东,震宫位 "
              "年九星：五黄 "
              "总天数：355天");
    // 8. Lunar month 9: 秋季; month branch 戌: 季月. Year branch 巳: row from 二黑 descending,
    // month 9
    //    is 三碧.
    EXPECT_EQ(s[7],
              "<br><br>     月像：    秋季 季月 月九星：三碧  九月建戌  本月总天数：29天 （月小）");
    EXPECT_EQ(
        s[8],
        "<br><br> 当月节气：  寒露：2013年10月8日10时58分23秒 霜降：2013年10月23日14时9分43秒");
    // 10. Day 10: 宵月. 50 is in the decade 41-50: 寅卯. Day star: n = 50 mod 9 = 5; the moment
    // lies
    //     in [处暑 08-23, 霜降 10-23); 08-23 is 辛酉 (58), so the 甲子 day is 08-26 and the moment
    //     is past it: from 三碧 descending, position 5 is 八白. Officer: month 9 opens 建 on 戌, so
    //     丑 is the fourth: 平.
    EXPECT_EQ(s[9],
              "<br><br>     日主：宵月  牛日冲未（羊）害午（马）刑戌（狗） 旬空：寅卯  "
              "日九星：八白  建星：平");
    // 11. Key 0910 is not a Yang Gong day: the advice is followed by one space and nothing else.
    EXPECT_EQ(s[10],
              "<br><br> 今日宜忌：<font color=red>宜：</font>祭祀,修墳,涂泥,餘事勿取    "
              "<font color=#003366>忌：</font>移徙,入宅,嫁娶,开市,安葬 ");
    EXPECT_EQ(s[11],
              "<br><br> 吉神方位：<font color=red>喜神：东南  福神：正西  财神：正南</font>");
    // 13. 36524 days from 1900-01-01 to 2000-01-01, 5035 more to the date: (41559 + 5) mod 28 = 12,
    // 危.
    EXPECT_EQ(s[12],
              "<br><br> 二十八宿：<b>北方危月燕-凶</b> <font "
              "color=#996600>释义:危星不可造高堂，埋葬修坟见血光；"
              "开门放水遭刑杖，三年两载一悲伤</font>");
    EXPECT_EQ(s[13], "<br><br> 彭祖百忌：癸不词讼,理弱敌强;丑不冠带,主不还乡;平可涂泥,安机吉昌;");
    // 15. Column 9 of the evil table names 丑 for 玄武黑道, 月煞, 神隔, 红砂, 天罡勾绞,
    // 地火（死神）
    //     and 日流财; the stem rules (重丧 戊, 复日 己) and the pillar rules (庚戌, 甲寅) miss
    //     癸丑.
    EXPECT_EQ(s[14],
              "<br><br>   日凶星：<font color=#003366>玄武黑道 月煞,天煞方,月虚 神隔 红砂 天罡勾绞 "
              "地火（死神） 日流财 </font>");
    // 16. Column 9 of the auspicious table names 丑 for 福生 and 活曜 only; its stem entries are
    //     丙 辛 丙 辛 庚 壬, and 天寿 and 三合 hold 未申 and 寅午.
    EXPECT_EQ(s[15], "<br><br>   日吉神：<font color=red>福生 活曜 </font>");
    // 17. Between 夏至 and 冬至: the yin line of 辰戌丑未, from 六白 descending; 辰 is 二黑.
    EXPECT_EQ(s[16],
              "<br><br> 时上九星：子【六白】 丑【五黄】 寅【四绿】 卯【三碧】 <font "
              "color=#9933FF>辰【二黑】</font> "
              "巳【一白】<br><br>           午【九紫】 未【八白】 申【七赤】 酉【六白】 戌【五黄】 "
              "亥【四绿】");
    // 18. Branch column 2 (丑) of rows 1-9, stem column 10 (癸) of rows 10-14.
    EXPECT_EQ(
        s[17],
        "<br><br> 时家吉神：<font color=red>明堂黄道时(亥时) 金匮黄道时(寅时) 天德黄道时(卯时) "
        "玉堂黄道时(巳时) 司命黄道时(申时) <br><br>           青龙黄道时(戌时) 六合时(子时) "
        "三合时(巳、酉时) 驿马时(亥时) <br><br>           八禄时(子时) 阳贵人时(巳时) "
        "阴贵人时(卯时) "
        "福星贵人时(卯时) 天官贵人时(辰、戌时) </font>");
    // 19. 芒种 06-05 is 壬寅: 4 days to 丙午 06-09; 小暑 07-07 is 甲戌: 9 days to 癸未 07-16.
    EXPECT_EQ(s[18],
              "<br><br> 今年入伏：2013年7月13日  入梅：2013年6月9日  出梅：2013年7月16日  "
              "进九：2013年12月22日");

    std::string joined;
    for (const std::string& part : s) joined += part;
    EXPECT_EQ(sheet.html, joined);
    EXPECT_TRUE(sheet.html.starts_with("<br> 所测时间：公历2013年10月14日8时  星期一  天秤座"));
}

// The chart of the same moment.
//   Dun: the moment is in [夏至 2013, 冬至 2013), default 阴遁; 115 days after 夏至 and 69 before
//   冬至, so the default holds. Yuan of 癸丑: 上元 (1). Term span [寒露 10-08, 霜降 10-23):
//   10-08 is 丁未 (44), h = 43 mod 15 = 13, switch 10-10; 10-23 is 壬戌 (59), h = 13, switch
//   10-25; 10-14 lies between: 寒露's triple 6, 9, 3 gives 局 6.
//   Earth plate (阴遁 戊乙丙丁癸壬辛庚己 from palace 6): 6 戊, 7 乙, 8 丙, 9 丁, 1 癸, 2 壬, 3 辛,
//   4 庚, 5 己. Hour 丙辰 is in the 甲寅 旬 (6): chief home palace 6 + 1 - 6 = 1; 丙 is 8th in
//   戊己庚辛壬癸丁丙乙: hour-stem palace 6 + 1 - 8 = -1 -> 8; envoy 1 - 3 + 1 = -1 -> 8.
//   Stars and doors from palace 1 (天蓬, 休 …) are laid from palace 8 on, and so are the 阴遁
//   spirits.
TEST(DaySheetGolden, QimenChartOf20131014At0800) {
    const DaySheet sheet = composeOrFail(makeDateTime(2013, 10, 14, 8, 0, 0));
    const QimenResult& q = sheet.qimen;
    EXPECT_FALSE(q.yang);
    EXPECT_EQ(q.dun, "阴遁");
    EXPECT_EQ(q.ju, 6);
    const std::string_view palaces[9] = {
        "九地\r\n\r\n伤\r\n\r\n天冲\r\n\r\n癸", "玄武\r\n\r\n杜\r\n\r\n天辅\r\n\r\n壬",
        "太常\r\n\r\n中\r\n\r\n天禽\r\n\r\n辛", "白虎\r\n\r\n开\r\n\r\n天心\r\n\r\n庚",
        "六合\r\n\r\n惊\r\n\r\n天柱\r\n\r\n己", "太阴\r\n\r\n生\r\n\r\n天任\r\n\r\n戊",
        "螣蛇\r\n\r\n景\r\n\r\n天英\r\n\r\n乙", "值符\r\n\r\n休\r\n\r\n天蓬\r\n\r\n丙",
        "九天\r\n\r\n死\r\n\r\n天芮\r\n\r\n丁",
    };
    for (int p = 0; p < 9; ++p)
        EXPECT_EQ(q.palaces[static_cast<std::size_t>(p)], palaces[p]) << "palace " << p + 1;
    EXPECT_EQ(q.summary, "阴遁六局 直符天蓬星落8宫 直使休门落8宫");
}

// The hour branch is 辰: entry 5 of each omen table.
TEST(DaySheetGolden, OmenReadingsOf20131014At0800) {
    const DaySheet sheet = composeOrFail(makeDateTime(2013, 10, 14, 8, 0, 0));
    const std::string_view readings[12] = {
        "眼跳占:辰时:左客人来，右损害事。",   "面热占:辰时:主有远客喜相逢，吉。",
        "耳鸣占:辰时:左主远行，右主客至。",   "耳热占:辰时:主有财，吉；人通达，吉。",
        "火逸占:辰时:主忧心、损男小口，灾。", "釜鸣占:辰时:主宜田蚕、有利，大吉。",
        "衣留占:辰时:主息失财、忧灾、疾病。", "犬嚎占:辰时:主喜事至，大亨通，吉。",
        "嚏喷占:辰时:主人有酒食，大吉利。",   "肉颤占:辰时:主有凶恶临身，大凶。",
        "心惊占:辰时:主成名喜事，大吉利。",   "鹊噪占:辰时:主有远行人至家，吉。",
    };
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(sheet.omens[static_cast<std::size_t>(i)], readings[i]) << i;
    const std::string text = sheet.omenText();
    EXPECT_EQ(count(text, "\r\n\r\n"), 11u);
    EXPECT_FALSE(text.ends_with("\r\n"));
    EXPECT_TRUE(text.starts_with(readings[0]));
}

TEST(DaySheetRange, MomentsOutsideTheEnginesDatesAreRefused) {
    struct Case {
        cal::DateTime m;
        SheetError error;
    };
    const Case cases[] = {
        {makeDateTime(1899, 12, 31, 23, 59, 59), SheetError::outOfRange},
        {makeDateTime(1900, 1, 1, 0, 0, 0), SheetError::none},
        {makeDateTime(1901, 2, 18, 23, 59, 59), SheetError::none},
        {makeDateTime(2049, 1, 1, 0, 0, 0), SheetError::none},
        {makeDateTime(2199, 12, 31, 23, 59, 59), SheetError::none},
        {makeDateTime(2200, 1, 1, 0, 0, 0), SheetError::outOfRange},
        {makeDateTime(1880, 6, 1, 8, 0, 0), SheetError::outOfRange},
        {cal::kNeutralDateTime, SheetError::outOfRange},
        {cal::DateTime{std::numeric_limits<double>::quiet_NaN()}, SheetError::invalidMoment},
        {cal::DateTime{1e12}, SheetError::invalidMoment},
    };
    for (const Case& c : cases) {
        const DaySheetResult r = composeDaySheet(c.m);
        EXPECT_EQ(r.error, c.error) << c.m.days;
        EXPECT_EQ(isSheetMoment(c.m), c.error == SheetError::none);
        if (c.error != SheetError::none) {
            EXPECT_TRUE(r.sheet.html.empty());
            EXPECT_FALSE(sheetErrorText(r.error).empty());
        }
    }
}

// The first and last moments of the range compose in full: 冬至 1899 serves the day star of
// 1900-01-01, and at 2199-12-31 23:30 the day pillar is already that of 2200-01-01.
TEST(DaySheetRange, TheEdgesOfTheRangeComposeEverySection) {
    const cal::DateTime edges[] = {makeDateTime(1900, 1, 1, 0, 0, 0),
                                   makeDateTime(1901, 2, 19, 0, 0, 0),
                                   makeDateTime(2199, 12, 31, 23, 30, 0)};
    for (cal::DateTime m : edges) {
        const DaySheet sheet = composeOrFail(m);
        // Any day may lack evil or good spirits; every other section always has a value.
        const std::string_view emptyTails[] = {"：", "：<font color=red></font>"};
        for (std::size_t k = 0; k < kSheetSectionCount; ++k) {
            if (k == static_cast<std::size_t>(SheetSection::evil) ||
                k == static_cast<std::size_t>(SheetSection::good))
                continue;
            for (std::string_view tail : emptyTails)
                EXPECT_FALSE(sheet.sections[k].ends_with(tail))
                    << sheetSectionKeys[k] << " " << m.days;
        }
        EXPECT_NE(sheet.section(SheetSection::day).find("日九星："), std::string::npos);
        EXPECT_EQ(sheet.section(SheetSection::day).find("日九星：  "), std::string::npos);
        EXPECT_GE(sheet.qimen.ju, 1);
        EXPECT_FALSE(sheet.qimen.summary.empty());
    }
    // 1901-02-19 is 戊辰 (5): from the 甲子 day 1901-02-15 after 冬至 1900, 一白 ascending gives
    // 五黄.
    EXPECT_NE(composeOrFail(makeDateTime(1901, 2, 19, 0, 0, 0))
                  .section(SheetSection::day)
                  .find("日九星：五黄"),
              std::string::npos);
}

// From 23:00 the day pillar is the next day's, so every section built on it moves on while the
// lunar date, the moon phase and the Yang Gong key stay on the calendar date. 2013-10-14 is 癸丑;
// at 23:30 the day is 甲寅 and the hour 甲子.
TEST(DaySheetLateHour, SectionsOnTheDayPillarTurnAt2300) {
    const DaySheet before = composeOrFail(makeDateTime(2013, 10, 14, 22, 30, 0));
    const DaySheet after = composeOrFail(makeDateTime(2013, 10, 14, 23, 30, 0));

    EXPECT_EQ(before.section(SheetSection::pillars),
              "<br><br>     四柱：癸巳年    壬戌月    癸丑日    癸亥时");
    EXPECT_EQ(after.section(SheetSection::pillars),
              "<br><br>     四柱：癸巳年    壬戌月    甲寅日    甲子时");
    EXPECT_EQ(after.section(SheetSection::lunar),
              "<br><br> 所得农历：阴历二○一三年九月初十日23点30分");
    // 宵月 stays (lunar day 10); clash, void, star and officer follow 甲寅 (51): 子丑, n = 6 ->
    // 七赤, 定.
    EXPECT_EQ(after.section(SheetSection::day),
              "<br><br>     日主：宵月  虎日冲申（猴）害巳（蛇）刑巳（蛇） 旬空：子丑  "
              "日九星：七赤  建星：定");
    EXPECT_EQ(after.section(SheetSection::gods),
              "<br><br> 吉神方位：<font color=red>喜神：东北  福神：东南  财神：东北</font>");
    EXPECT_EQ(after.section(SheetSection::pengzu),
              "<br><br> 彭祖百忌：甲不开仓,财物耗亡;寅不祭祀,鬼神不尝;定宜进畜,人不名扬;");
    // The mansion counts calendar days and stays on 危.
    EXPECT_EQ(after.section(SheetSection::mansion), before.section(SheetSection::mansion));
    EXPECT_EQ(after.section(SheetSection::moment),
              "<br> 所测时间：公历2013年10月14日23时30分  星期一  天秤座  ");
    EXPECT_TRUE(after.section(SheetSection::hourStars).find("<font color=#9933FF>子【") !=
                std::string::npos);
    EXPECT_EQ(after.omens[0], "眼跳占:子时:左有贵人，右有酒食。");
}

// Two hours of one day differ in the hour columns, the marked star and the readings only.
TEST(DaySheetSections, AnotherHourOfTheSameDayChangesOnlyTheHourParts) {
    const DaySheet morning = composeOrFail(makeDateTime(2013, 10, 14, 8, 0, 0));
    const DaySheet afternoon = composeOrFail(makeDateTime(2013, 10, 14, 14, 0, 0));
    const SheetSection hourParts[] = {SheetSection::moment,      SheetSection::lunar,
                                      SheetSection::pillars,     SheetSection::stages,
                                      SheetSection::hiddenStems, SheetSection::nayin,
                                      SheetSection::hourStars};
    for (std::size_t k = 0; k < kSheetSectionCount; ++k) {
        bool hourPart = false;
        for (SheetSection h : hourParts) hourPart = hourPart || static_cast<std::size_t>(h) == k;
        if (hourPart)
            EXPECT_NE(morning.sections[k], afternoon.sections[k]) << sheetSectionKeys[k];
        else
            EXPECT_EQ(morning.sections[k], afternoon.sections[k]) << sheetSectionKeys[k];
    }
    EXPECT_NE(morning.omens[0], afternoon.omens[0]);
    EXPECT_TRUE(afternoon.section(SheetSection::pillars).ends_with("癸丑日    己未时"));
}

TEST(DaySheetSections, LeapMonthAndMonthLengthInTheLunarLines) {
    // 2020-05-23 is 闰四月初一 of 2020 (a 29-day month); 2013-09-20 lies in 八月 of 2013 (30 days).
    const DaySheet leap = composeOrFail(makeDateTime(2020, 5, 23, 10, 5, 0));
    EXPECT_EQ(leap.section(SheetSection::lunar),
              "<br><br> 所得农历：阴历二○二○年闰四月初一日10点5分");
    EXPECT_TRUE(leap.section(SheetSection::month).ends_with("本月总天数：29天 （月小）"));
    const DaySheet full = composeOrFail(makeDateTime(2013, 9, 20, 12, 0, 0));
    EXPECT_TRUE(full.section(SheetSection::month).ends_with("本月总天数：30天 （月大）"));
}

TEST(DaySheetSections, MomentLineEndsWithTheRestDay) {
    struct Case {
        int year, month, day;
        const char* tail;
        bool present;
    } cases[] = {
        {2025, 10, 1, "  国庆节 放假", true},
        {2025, 9, 28, "  调休上班", true},
        {2025, 10, 9, "放假", false},
    };
    for (const Case& c : cases) {
        const DaySheet sheet = composeOrFail(makeDateTime(c.year, c.month, c.day, 9, 0, 0));
        EXPECT_EQ(sheet.section(SheetSection::moment).ends_with(c.tail), c.present)
            << sheet.section(SheetSection::moment);
    }
}

// A year the user added in holidays.json reaches the sheet when the program passes its table.
TEST(DaySheetSections, MomentLineFollowsTheGivenHolidayTable) {
    cal::HolidayCalendar own;
    own.replaceYears({{2027, {{2027, 10, 1, cal::RestKind::Off, "国庆节"}}}});
    const cal::DateTime m = makeDateTime(2027, 10, 1, 9, 0, 0);
    const DaySheetResult shipped = composeDaySheet(m);
    const DaySheetResult withOwn = composeDaySheet(m, own);
    ASSERT_TRUE(shipped.ok() && withOwn.ok());
    EXPECT_FALSE(shipped.sheet.section(SheetSection::moment).ends_with("放假"));
    EXPECT_TRUE(withOwn.sheet.section(SheetSection::moment).ends_with("  国庆节 放假"))
        << withOwn.sheet.section(SheetSection::moment);
}

TEST(DaySheetSections, SectionKeysAreInSheetOrder) {
    EXPECT_EQ(sheetSectionKeys.front(), "moment");
    EXPECT_EQ(sheetSectionKeys[static_cast<std::size_t>(SheetSection::hourSpirits)], "hourSpirits");
    EXPECT_EQ(sheetSectionKeys.back(), "periods");
    EXPECT_EQ(static_cast<std::size_t>(SheetSection::periods) + 1, kSheetSectionCount);
}

TEST(DaySheetText, StripTagsTurnsBreaksIntoNewlinesAndDropsTheRest) {
    struct Case {
        std::string_view html, text;
    };
    const Case cases[] = {
        {"<br><br> 吉神方位：<font color=red>喜神：东北 </font>", "\n\n 吉神方位：喜神：东北 "},
        {"<b>北方危月燕-凶</b> <font color=#996600>释义:危</font>", "北方危月燕-凶 释义:危"},
        {"a<BR/>b<br />c", "a\nb\nc"},
        {"1 < 2", "1 < 2"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(stripTags(c.html), c.text) << c.html;
}

}  // namespace
}  // namespace almanac

namespace almanac {
namespace {

// The sanitizer build runs many times slower; it walks every eleventh day instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kDayStride = 11;
#else
constexpr int kDayStride = 1;
#endif

// Every day of the range, at an hour that walks round the double hours (and 23:30 every
// seventh day): no section loses its value, one hour star is marked, and the chart has a 局.
TEST(DaySheetRange, EveryDayOfTheRangeComposesAWholeSheet) {
    const int first = static_cast<int>(cal::dayNumber(1900, 1, 1));
    const int last = static_cast<int>(cal::dayNumber(2199, 12, 31));
    for (int day = first; day <= last; day += kDayStride) {
        const int k = day - first;
        const cal::DateTime m = k % 7 == 3 ? cal::DateTime{day + (23.5 / 24.0)}
                                           : cal::DateTime{day + ((k % 12) * 2 + 1) / 24.0};
        const DaySheetResult r = composeDaySheet(m);
        ASSERT_TRUE(r.ok()) << m.days;
        const DaySheet& sheet = r.sheet;
        for (std::size_t s = 0; s < kSheetSectionCount; ++s) {
            if (s == static_cast<std::size_t>(SheetSection::evil) ||
                s == static_cast<std::size_t>(SheetSection::good))
                continue;
            ASSERT_FALSE(sheet.sections[s].ends_with("：")) << sheetSectionKeys[s] << " " << m.days;
            ASSERT_FALSE(sheet.sections[s].ends_with("<font color=red></font>"))
                << sheetSectionKeys[s] << " " << m.days;
        }
        ASSERT_EQ(sheet.section(SheetSection::day).find("日九星：  "), std::string::npos) << m.days;
        ASSERT_EQ(count(sheet.section(SheetSection::hourStars), "<font color=#9933FF>"), 1u)
            << m.days;
        ASSERT_GE(sheet.qimen.ju, 1) << m.days;
        ASSERT_LE(sheet.qimen.ju, 9) << m.days;
        for (const std::string& palace : sheet.qimen.palaces)
            ASSERT_EQ(count(palace, "\r\n\r\n"), 3u) << m.days;
        for (const std::string& omen : sheet.omens) ASSERT_FALSE(omen.empty()) << m.days;
    }
}

}  // namespace
}  // namespace almanac
