// QimenChart: dun, 局 and the nine palaces of moments worked out by hand.
//
// Day pillars by hand: 2013-01-01 is 丁卯 (4), 2014-01-01 壬申 (9), 2015-01-01 丁丑 (14); a date's
// pillar is (p0 + day of year, counted from 0) mod 60. Switch dates: h = (pillar - 1) mod 15,
// g = h (h <= 8) or 15 - h, switch = term date + g.
#include "almanac/rules/qimen_chart.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <limits>
#include <string>

#include "calendar/calendar.h"

namespace {

using almanac::QimenChart;

std::string ymd(cal::DateTime t) {
    const cal::CivilTime c = cal::civil(t);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", c.year, c.month, c.day);
    return buf;
}

QimenChart chartAt(cal::DateTime moment) {
    QimenChart chart(moment);
    chart.refresh();
    return chart;
}

// The window's chart box: nine palace texts and a summary.
class FakeBoard : public almanac::QimenBoard {
public:
    [[nodiscard]] std::string palaceText(int palace) const override {
        return palaces.at(palace - 1);
    }
    void setPalaceText(int palace, std::string_view text) override {
        palaces.at(palace - 1) = std::string(text);
    }
    void setSummaryText(std::string_view text) override { summary = std::string(text); }

    std::array<std::string, 9> palaces;
    std::string summary;
};

std::string palace(const char* spirit, const char* door, const char* star, const char* stem) {
    return std::string(spirit) + "\r\n\r\n" + door + "\r\n\r\n" + star + "\r\n\r\n" + stem;
}

// 2013-03-12 10:00, a 阳遁 moment.
//  Season 冬至 2012-12-21 … 夏至 2013-06-21: X = 81, Y = -101 -> the season's own, 阳遁.
//  Span 惊蛰 03-05 18:14 … 春分 03-20 19:01. 惊蛰 date 4+63 -> 7 庚午, h 6, switch 03-11;
//  春分 date 4+78 -> 22 乙酉, h 6, switch 03-26. 03-12 lies between: 惊蛰's triple (1, 7, 4).
//  Day 4+70 -> 14 丁丑: 下元 -> 局 4. Hour 巳 of a 丁 day: 子 hour 庚, 巳 = 乙 -> 乙巳.
//  xun(乙巳) = (6-2) mod 12 = 4 -> 5 (甲辰, 仪 壬). Earth plate from 4: 戊4 己5 庚6 辛7 壬8 癸9
//  丁1 丙2 乙3. Chief home 4+5-1 = 8 (壬 ✓); hour stem 乙: yi 9 -> 4+9-1 = 12 -> 3; envoy
//  8+2-1 = 9. Stars from palace 8: 任 英 蓬 芮 冲 辅 禽 心 柱 onto 3 4 5 6 7 8 9 1 2; doors
//  from 8: 生 景 休 死 伤 杜 中 开 惊 onto 9 1 2 … 8; 阳 spirits onto 3 4 5 … 2.
TEST(QimenChart, YangDunChartByHand) {
    const QimenChart chart = chartAt(cal::makeDateTime(2013, 3, 12, 10, 0, 0));
    ASSERT_EQ(chart.hourPillar(), "乙巳");
    EXPECT_TRUE(chart.yang());
    EXPECT_EQ(chart.ju(), 4);
    EXPECT_EQ(chart.chiefHomePalace(), 8);
    EXPECT_EQ(chart.hourStemPalace(), 3);
    EXPECT_EQ(chart.envoyPalace(), 9);
    EXPECT_EQ(ymd(chart.firstSwitchDate()), "2013-03-11");
    EXPECT_EQ(ymd(chart.secondSwitchDate()), "2013-03-26");

    FakeBoard board;
    chart.showChart(board);
    const std::array<std::string, 9> expected = {
        palace("九地", "景", "天心", "丁"), palace("九天", "休", "天柱", "丙"),
        palace("值符", "死", "天任", "乙"), palace("螣蛇", "伤", "天英", "戊"),
        palace("太阴", "杜", "天蓬", "己"), palace("六合", "中", "天芮", "庚"),
        palace("勾陈", "开", "天冲", "辛"), palace("太常", "惊", "天辅", "壬"),
        palace("朱雀", "生", "天禽", "癸"),
    };
    for (int p = 1; p <= 9; ++p) EXPECT_EQ(board.palaces[p - 1], expected[p - 1]) << "palace " << p;
    EXPECT_EQ(board.summary, "阳遁四局 直符天任星落3宫 直使生门落9宫");
}

// 2013-10-14 08:00, a 阴遁 moment.
//  Season 夏至 2013-06-21 … 冬至 2013-12-22: X = 115, Y = -69 -> 阴遁.
//  Span 寒露 10-08 10:58 … 霜降 10-23 14:09. 寒露 date 4+280 -> 44 丁未, h 13, g 2, switch 10-10;
//  霜降 date 4+295 -> 59 壬戌, h 13, g 2, switch 10-25 -> 寒露's triple (6, 9, 3).
//  Day 4+286 -> 50 癸丑: 上元 -> 局 6. Hour 辰 of a 癸 day: 子 hour 壬, 辰 = 丙 -> 丙辰.
//  xun(丙辰) = 2 -> 6 (甲寅, 仪 癸). Earth plate 阴 from 6: 戊6 乙7 丙8 丁9 癸1 壬2 辛3 庚4 己5.
//  Chief home 6+1-6 = 1 (癸 ✓); yi(丙) = 8 -> 6+1-8 = -1 -> 8; envoy 1-3+1 = -1 -> 8.
//  Stars and doors from palace 1 in home order onto 8 9 1 … 7, 阴 spirits likewise.
TEST(QimenChart, YinDunChartByHand) {
    const QimenChart chart = chartAt(cal::makeDateTime(2013, 10, 14, 8, 0, 0));
    ASSERT_EQ(chart.hourPillar(), "丙辰");
    EXPECT_FALSE(chart.yang());
    EXPECT_EQ(chart.ju(), 6);
    EXPECT_EQ(chart.chiefHomePalace(), 1);
    EXPECT_EQ(chart.hourStemPalace(), 8);
    EXPECT_EQ(chart.envoyPalace(), 8);

    FakeBoard board;
    board.palaces.fill("old chart");
    board.summary = "old summary";
    chart.showChart(board);
    const std::array<std::string, 9> expected = {
        palace("九地", "伤", "天冲", "癸"), palace("玄武", "杜", "天辅", "壬"),
        palace("太常", "中", "天禽", "辛"), palace("白虎", "开", "天心", "庚"),
        palace("六合", "惊", "天柱", "己"), palace("太阴", "生", "天任", "戊"),
        palace("螣蛇", "景", "天英", "乙"), palace("值符", "休", "天蓬", "丙"),
        palace("九天", "死", "天芮", "丁"),
    };
    for (int p = 1; p <= 9; ++p) EXPECT_EQ(board.palaces[p - 1], expected[p - 1]) << "palace " << p;
    EXPECT_EQ(board.summary, "阴遁六局 直符天蓬星落8宫 直使休门落8宫");
}

// 2014's 冬至 is 12-22 07:02:54 on 丁卯 (9+355 -> 4; h 3, g 3, switch 12-25).
// A minute before: span 大雪 12-07 (9+340 -> 49 壬子, h 3, switch 12-10) … 冬至, 12-22 between the
// switches -> 大雪 (4, 7, 1); season 夏至 … 冬至 with Y = 0: R = 4 -> its own 阴遁. Day 丁卯 上元
// -> 4. A minute after: span 冬至 … 小寒 2015; 12-22 is before the switch 12-25 -> 大雪 again, 局
// 4; season 冬至 … with X = 0: a = 4 -> its own 阳遁.
TEST(QimenChart, WinterSolsticeDaySplitsAtTheInstant) {
    const cal::DateTime solstice = cal::solarTermTime(2014, cal::term(22));
    ASSERT_EQ(ymd(solstice), "2014-12-22");

    const QimenChart before = chartAt(cal::addSeconds(solstice, -60));
    EXPECT_FALSE(before.yang());
    EXPECT_EQ(before.ju(), 4);
    EXPECT_EQ(ymd(before.firstSwitchDate()), "2014-12-10");
    EXPECT_EQ(ymd(before.secondSwitchDate()), "2014-12-25");

    const QimenChart after = chartAt(cal::addSeconds(solstice, 60));
    EXPECT_TRUE(after.yang());
    EXPECT_EQ(after.ju(), 4);
    EXPECT_EQ(ymd(after.firstSwitchDate()), "2014-12-25");
    // 小寒 2015-01-06 is 14+5 -> 19 壬午, h 3.
    EXPECT_EQ(ymd(after.secondSwitchDate()), "2015-01-09");
}

struct DunCase {
    cal::DateTime moment;
    bool yang;
    int ju;
    const char* working;
};

TEST(QimenChart, DunAndJuByTheDays) {
    using cal::makeDateTime;
    const DunCase cases[] = {
        {makeDateTime(2014, 12, 25, 12), true, 7,
         "X = 3: a = 4+3 = 7 -> 阳; 12-25 on the switch -> 冬至 (1,7,4); 庚午 中元"},
        {makeDateTime(2013, 12, 22, 2), false, 1,
         "冬至 01:10 on 壬戌 59; X = 0: a = 59 in 51-60 -> 阴 in the 冬至 season; before switch "
         "12-24 -> 大雪 (4,7,1); 壬戌 下元"},
        {makeDateTime(2013, 12, 23, 12), false, 1, "X = 1: a = 60 -> 阴; 大雪 triple; 癸亥 下元"},
        {makeDateTime(2013, 12, 24, 12), true, 1,
         "X = 2: a = 61 -> 阳; on the switch -> 冬至; 甲子 上元"},
        {makeDateTime(2014, 1, 2, 12), true, 7,
         "span from last year's 冬至 (switch 12-24) to 小寒 01-05 (13 丙子, g 3, switch 01-08) -> "
         "冬至; "
         "癸酉 中元"},
        {makeDateTime(2013, 2, 5, 12), true, 9,
         "立春 02-04 on 38 辛丑, h 7, switch 02-11 -> the term before 立春, 大寒 (3,9,6); 壬寅 "
         "中元"},
        {makeDateTime(2013, 3, 10, 12), true, 3,
         "before the 惊蛰 switch 03-11 -> 雨水 (9,6,3); 乙亥 下元"},
        {makeDateTime(2013, 3, 13, 22), true, 4, "惊蛰 (1,7,4); 戊寅 下元"},
        {makeDateTime(2013, 3, 13, 23, 30), true, 1, "from 23:00 the day pillar is 己卯: 上元"},
        {makeDateTime(2014, 7, 7, 8), false, 8,
         "before 小暑 12:14, whose date is the head day 己卯 (g 0): on the second switch -> 小暑 "
         "(8,2,5); "
         "己卯 上元"},
        // 冬至 2015-12-22 12:47 on 14+355 -> 9 壬申 (R in 9-15; h 8, switch 12-30);
        // 大雪 12-07 on 14+340 -> 54 丁巳 (h 8, switch 12-15).
        {makeDateTime(2015, 12, 13, 12), false, 2,
         "Y = -9 -> 阴; before 12-15 -> 小雪 (5,8,2); 癸亥 下元"},
        {makeDateTime(2015, 12, 14, 12), true, 5, "Y = -8: R = 9 -> 阳; 小雪 triple; 甲子 上元"},
        {makeDateTime(2015, 12, 20, 12), true, 7, "Y = -2: R = 9 -> 阳; 大雪 (4,7,1); 庚午 中元"},
    };
    for (const DunCase& c : cases) {
        SCOPED_TRACE(ymd(c.moment) + ": " + c.working);
        const QimenChart chart = chartAt(c.moment);
        EXPECT_EQ(chart.yang(), c.yang);
        EXPECT_EQ(chart.ju(), c.ju);
    }
}

// A season that starts with a 夏至 or 冬至 at 23:xx counts from the pillar of the term's date, not
// from the next day's pillar that the instant itself carries after 23:00.
TEST(QimenChart, LateEveningSolsticeCountsFromItsDate) {
    struct LateCase {
        int year, term;
        const char* termDate;
        DunCase row;
    };
    using cal::makeDateTime;
    const LateCase cases[] = {
        {1932,
         10,
         "1932-06-21",
         {makeDateTime(1932, 6, 21, 23, 40), false, 3,
          "夏至 23:22 on 50 癸丑: X = 0, a = 50 -> 阴 (51 would flip it); h 4, switch 06-25 -> "
          "芒种 "
          "(6,3,9); the moment's own pillar after 23:00 is 甲寅, 中元"}},
        {1988,
         22,
         "1988-12-21",
         {makeDateTime(1988, 12, 24, 12), true, 1,
          "冬至 23:27 on 47 庚戌: X = 3, a = 50 -> 阳; h 1, switch 12-22 -> 冬至 (1,7,4); 癸丑 "
          "上元"}},
        {2048,
         10,
         "2048-06-20",
         {makeDateTime(2048, 6, 22, 12), true, 9,
          "夏至 23:53 on 58 辛酉: X = 2, a = 60 -> 阳 (61 would not); h 12, g 3, switch 06-23 -> "
          "芒种 "
          "(6,3,9); 癸亥 下元"}},
    };
    for (const LateCase& c : cases) {
        SCOPED_TRACE(c.row.working);
        const cal::DateTime t = cal::solarTermTime(c.year, cal::term(c.term));
        ASSERT_EQ(ymd(t), c.termDate);
        ASSERT_EQ(cal::civil(t).hour, 23);
        const QimenChart chart = chartAt(c.row.moment);
        EXPECT_EQ(chart.yang(), c.row.yang);
        EXPECT_EQ(chart.ju(), c.row.ju);
    }
}

// Hour 甲子 on 甲子 day 2013-12-24 (阳遁一局, above): 旬 1, every palace counts from 1.
TEST(QimenChart, JuOneAtTheJiaziHour) {
    const QimenChart chart = chartAt(cal::makeDateTime(2013, 12, 24, 0, 30));
    ASSERT_EQ(chart.hourPillar(), "甲子");
    EXPECT_EQ(chart.chiefHomePalace(), 1);
    EXPECT_EQ(chart.hourStemPalace(), 1);
    EXPECT_EQ(chart.envoyPalace(), 1);
    EXPECT_EQ(chart.summaryText(), "阳遁一局 直符天蓬星落1宫 直使休门落1宫");
    EXPECT_EQ(chart.juNumberText(), "一");
}

TEST(QimenChart, CycleHelpers) {
    struct PillarCase {
        const char* pillar;
        int yuan;
        int xun;
    };
    const PillarCase cases[] = {
        {"甲子", 1, 1}, {"乙丑", 1, 1}, {"己巳", 2, 1}, {"甲戌", 3, 2},
        {"乙亥", 3, 2}, {"己卯", 1, 2}, {"甲申", 2, 3}, {"甲午", 1, 4},
        {"甲辰", 3, 5}, {"甲寅", 2, 6}, {"癸亥", 3, 6},
    };
    for (const PillarCase& c : cases) {
        SCOPED_TRACE(c.pillar);
        EXPECT_EQ(QimenChart::yuanOfPillar(c.pillar), c.yuan);
        EXPECT_EQ(QimenChart::xunNumber(c.pillar), c.xun);
    }
    EXPECT_EQ(QimenChart::yuanOfPillar(""), 3);

    EXPECT_EQ(QimenChart::stemIndex("甲"), 1);
    EXPECT_EQ(QimenChart::stemIndex("癸"), 10);
    EXPECT_EQ(QimenChart::branchIndex("亥"), 12);
    EXPECT_EQ(QimenChart::branchIndex("甲"), 0);
    EXPECT_EQ(QimenChart::homeStar(5), "天禽");
    EXPECT_EQ(QimenChart::homeDoor(5), "中");
    EXPECT_EQ(QimenChart::doorInOrder(5), "景");
    EXPECT_EQ(QimenChart::doorInOrder(9), "");
    EXPECT_EQ(QimenChart::homeStar(0), "");

    // 2013-10-12 is 辛亥 (4+284 -> 48): 子 hour 戊, so its 午 hour is 甲午, whose 仪 is 辛.
    const QimenChart noon(cal::makeDateTime(2013, 10, 12, 12));
    ASSERT_EQ(noon.hourPillar(), "甲午");
    EXPECT_EQ(noon.yiIndex("甲"), 4);
    EXPECT_EQ(noon.yiIndex("乙"), 9);
    EXPECT_EQ(noon.yiIndex("戊"), 1);
}

TEST(QimenChart, EarthStemsAndSpiritsFollowTheDun) {
    const QimenChart yang = chartAt(cal::makeDateTime(2013, 3, 12, 10));
    const QimenChart yin = chartAt(cal::makeDateTime(2013, 10, 14, 8));
    EXPECT_EQ(yang.earthStem(2), "己");
    EXPECT_EQ(yin.earthStem(2), "乙");
    EXPECT_EQ(yang.spirit(9), "九天");
    EXPECT_EQ(yin.spirit(9), "螣蛇");
    EXPECT_EQ(yin.earthStem(10), "");
    EXPECT_EQ(yin.spirit(0), "");
}

// Every moment of the engine's range lies in one term span, and the palaces land where the earth
// plate says: the chief home palace holds the 仪 of the hour's 旬, the hour-stem palace the hour's
// stem (甲 hiding under that 仪); 值符 and the chief star share the hour-stem palace and the envoy
// door sits on the envoy palace. Checked at noon of every day and on either side of every term
// instant.
TEST(QimenChart, EveryMomentHasAConsistentChart) {
    constexpr std::string_view kYi = "戊己庚辛壬癸";
    auto check = [&](cal::DateTime moment) {
        const QimenChart chart = chartAt(moment);
        ASSERT_GE(chart.ju(), 1) << ymd(moment);
        ASSERT_LE(chart.ju(), 9) << ymd(moment);
        auto stemOn = [&](int palace) {
            for (int i = 1; i <= 9; ++i)
                if (chart.earthPlatePalace(i) == palace) return chart.earthStem(i);
            return std::string_view{};
        };
        const std::string_view yi = almanac::charAt(kYi, QimenChart::xunNumber(chart.hourPillar()));
        const std::string_view hourStem = almanac::charAt(chart.hourPillar(), 1);
        EXPECT_EQ(stemOn(chart.chiefHomePalace()), yi) << ymd(moment);
        EXPECT_EQ(stemOn(chart.hourStemPalace()), hourStem == "甲" ? yi : hourStem) << ymd(moment);
        EXPECT_EQ(chart.star(1), QimenChart::homeStar(chart.chiefHomePalace()));
        EXPECT_EQ(chart.starPlatePalace(1), chart.hourStemPalace());
        EXPECT_EQ(chart.doorPlatePalace(1), chart.envoyPalace());
    };
    // From 1901-02-19 on; moments of 1901 before 夏至 count from the 冬至 of 1900.
    const cal::DateTime first = cal::makeDateTime(1901, 2, 19);
    const cal::DateTime end = cal::makeDateTime(2049, 1, 1);
    for (cal::DateTime day = cal::addSeconds(first, int64_t{12} * 3600); day < end;
         day = cal::addDays(day, 1))
        check(day);
    for (int year = 1901; year <= 2048; ++year) {
        for (int n = 1; n <= 24; ++n) {
            const cal::DateTime t = cal::solarTermTime(year, cal::term(n));
            if (cal::addSeconds(t, -1) < first) continue;
            check(cal::addSeconds(t, -1));
            check(t);
        }
    }
}

// 2221 has no terms in the engine's table: no span holds the moment, and the chart shows nothing.
TEST(QimenChart, MomentOutsideEverySpanShowsNothing) {
    for (const cal::DateTime moment : {cal::makeDateTime(2221, 6, 1, 9),
                                       cal::DateTime{std::numeric_limits<double>::quiet_NaN()}}) {
        const QimenChart chart = chartAt(moment);
        EXPECT_EQ(chart.ju(), 0);
        EXPECT_EQ(chart.juNumberText(), "");
        EXPECT_EQ(chart.chiefHomePalace(), 0);
        FakeBoard board;
        board.palaces.fill("old chart");
        board.summary = "old summary";
        chart.showChart(board);
        for (const std::string& text : board.palaces) EXPECT_EQ(text, "");
        EXPECT_EQ(board.summary, "");
    }
}

}  // namespace
