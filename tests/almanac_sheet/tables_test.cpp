// The almanac vocabulary: padded widths, boundary rows and the texts assembled from parts.
#include "almanac/sheet/tables.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "almanac/sheet/elements.h"
#include "calendar/texts.h"

namespace almanac {
namespace {

// Display columns of a text: two for a Chinese character, one for an ASCII sign.
int columns(std::string_view text) {
    // Only bytes are counted. An ASCII byte adds one column, a UTF-8 lead byte (0xC0 and up) adds
    // two, and continuation bytes 0x80–0xBF add nothing. So "  癸  " counts 1+1+2+1+1 = 6, and
    // every multi-byte character is taken as wide.
    int n = 0;
    for (unsigned char c : text) {
        if (c < 0x80)
            n += 1;
        else if (c >= 0xC0)
            n += 2;  // each lead byte opens one wide character
    }
    return n;
}

TEST(AlmanacTables, PaddedColumnTextsAreAllSixColumnsWide) {
    // Both tables are padded to six columns so they line up in the sheet's columns.
    for (std::string_view s : growthStageNames) EXPECT_EQ(columns(s), 6) << '"' << s << '"';
    for (std::string_view s : hiddenStemTexts) EXPECT_EQ(columns(s), 6) << '"' << s << '"';
}

TEST(AlmanacTables, HiddenStemsKeepTheirPadding) {
    // One hidden stem takes two spaces each side, and two stems take one space each side.
    EXPECT_EQ(hiddenStems("子"), "  癸  ");
    EXPECT_EQ(hiddenStems("午"), " 丁己 ");
    EXPECT_EQ(hiddenStems("亥"), " 甲壬 ");
    // Three stems fill the six columns with no padding.
    EXPECT_EQ(hiddenStems("丑"), "己癸辛");
    // Empty text or a stem in place of a branch gives empty text.
    EXPECT_EQ(hiddenStems(""), "");
    EXPECT_EQ(hiddenStems("甲"), "");
}

TEST(AlmanacTables, ConstellationChangesAfterTheMonthsLimit) {
    struct Case {
        int month, day;
        std::string_view sign;
    };
    // Each month has a limit day: on that day the earlier sign holds, and from the next day the
    // later one does. Feb 19 is still 水瓶座, and Feb 20 is 双鱼座.
    const Case cases[] = {
        {2, 19, "水瓶座"},  {2, 20, "双鱼座"},  {1, 20, "魔羯座"},  {1, 21, "水瓶座"},
        {10, 14, "天秤座"}, {10, 24, "天蝎座"}, {12, 21, "射手座"}, {12, 22, "魔羯座"},
        {13, 1, "射手座"},  // a month outside 1-11 reads as December
        {0, 30, "魔羯座"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(constellationOf(c.month, c.day), c.sign) << c.month << "-" << c.day;
}

TEST(AlmanacTables, YearStarOfJiYouFollowsTheYearColumn) {
    // The same pillar sixty years apart moves three stars down the nine: 1909 gives 一白, 1969 四绿
    // and 2029 七赤.
    EXPECT_EQ(yearStar(1909, "己酉"), "一白");
    EXPECT_EQ(yearStar(1969, "己酉"), "四绿");
    EXPECT_EQ(yearStar(2029, "己酉"), "七赤");
    EXPECT_EQ(yearStar(2013, "癸巳"), "五黄");
    EXPECT_EQ(yearStar(1983, "癸亥"), "八白");
    EXPECT_EQ(yearStar(1984, "甲子"), "七赤");
    EXPECT_EQ(yearStar(2044, "甲子"), "一白");
    // An empty pillar gives empty text.
    EXPECT_EQ(yearStar(2013, ""), "");
}

// The eight written groups hold every ninth pillar: checking all sixty pillars against that
// cycle catches a pillar written into the wrong group or left out.
TEST(AlmanacTables, YearStarGroupsStepThroughTheNineStarCycle) {
    for (int p = 1; p <= 60; ++p) {
        // The pillar's place in the nine-star cycle. Pillars 1 and 10 share group 1, and pillar 60
        // falls in group (59 mod 9) + 1 = 6.
        const int group = (p - 1) % 9 + 1;
        const std::string_view pillar = cal::ganzhiName(p);
        // Each year checked has its own descending start star: 1950 from 四, 2000 from 七, 1910 from
        // 一. yearStar must agree with starAt for all sixty pillars.
        EXPECT_EQ(yearStar(1950, pillar), entryAt(nineStarNames, starAt({4, false}, group)))
            << pillar;
        EXPECT_EQ(yearStar(2000, pillar), entryAt(nineStarNames, starAt({7, false}, group)))
            << pillar;
        EXPECT_EQ(yearStar(1910, pillar), entryAt(nineStarNames, starAt({1, false}, group)))
            << pillar;
    }
}

TEST(AlmanacTables, NeighbouringMoonPhasesShareTheirName) {
    // Day numbers 1–30 name the phase, and pairs of neighbouring days share one name.
    EXPECT_EQ(moonPhaseName(3), "娥眉新月");
    EXPECT_EQ(moonPhaseName(4), "娥眉新月");
    EXPECT_EQ(moonPhaseName(24), "有明月");
    EXPECT_EQ(moonPhaseName(25), "有明月");
    EXPECT_EQ(moonPhaseName(1), "新(朔)月");
    EXPECT_EQ(moonPhaseName(30), "晦月");
    // Days 0 and 31 give empty text.
    EXPECT_EQ(moonPhaseName(0), "");
    EXPECT_EQ(moonPhaseName(31), "");
}

TEST(AlmanacTables, OnlyDecembersSecondTermLabelLacksTheLeadingSpace) {
    // The table is indexed by month − 1, so December is entry 11.
    EXPECT_EQ(monthTermPairs[11].firstLabel, "大雪：");
    EXPECT_EQ(monthTermPairs[11].secondLabel, "冬至：");
    for (int m = 1; m <= 11; ++m)
        EXPECT_EQ(monthTermPairs[m - 1].secondLabel.substr(0, 1), " ") << m;
}

TEST(AlmanacTables, OfficerAdviceIsMarkedUpGoodThenBad) {
    // The good acts come first under a red 宜 label, then four spaces, then the bad acts under a
    // dark 忌 label.
    EXPECT_EQ(officerAdvice("建"),
              "<font color=red>宜：</font>出行,上任,会友,上书,见工    "
              "<font color=#003366>忌：</font>动土,开仓,嫁娶,纳采");
    EXPECT_EQ(officerAdvice("闭"),
              "<font color=red>宜：</font>祭祀,交易,收财,安葬    "
              "<font color=#003366>忌：</font>宴会,安床,出行,嫁娶,移徙");
    EXPECT_EQ(officerAdvice(""), "");
    // Only a single officer character is looked up; a two-character text gives empty text.
    EXPECT_EQ(officerAdvice("建除"), "");
}

TEST(AlmanacTables, MansionEntriesCarryHeadingVerdictAndVerse) {
    // Entry 0 is 角, which matches mansion number 1 in lunarMansion, and entry 27 is 轸, number 28.
    EXPECT_EQ(mansionTexts()[0],
              "<b>东方角木蛟-吉</b> <font color=#996600>释义:角星造作主荣昌,文人及第见君王;"
              "嫁娶婚姻多贵子,修坟埋葬主双亡</font>");
    EXPECT_EQ(mansionTexts()[27],
              "<b>南方轸水蚓-吉</b> <font color=#996600>释义:轸星造作主升官，婚姻同是受皇封；"
              "埋葬文星高照耀，堆金积玉巨兴隆</font>");
}

TEST(AlmanacTables, HourStarLineBreaksAfterTheSiHour) {
    // Entry 0 ascends from 一白. It uses the same row break after 巳 as hourStars, but with no hour
    // marked.
    EXPECT_EQ(hourStarLines()[0],
              "子【一白】 丑【二黑】 寅【三碧】 卯【四绿】 辰【五黄】 巳【六白】<br><br>           "
              "午【七赤】 未【八白】 申【九紫】 酉【一白】 戌【二黑】 亥【三碧】");
    // Yin half of the 寅申巳亥 group: from 三碧 descending.
    EXPECT_EQ(hourStarLines()[5],
              "子【三碧】 丑【二黑】 寅【一白】 卯【九紫】 辰【八白】 巳【七赤】<br><br>           "
              "午【六白】 未【五黄】 申【四绿】 酉【三碧】 戌【二黑】 亥【一白】");
}

// A StarSequence holds a start star and whether it ascends. starAt wraps inside 1–9 both ways.
// Descending from 6, place 7 wraps to 9. Ascending from 7, place 4 wraps to 1.
TEST(AlmanacTables, StarSequencesWrapBothWays) {
    struct Case {
        StarSequence seq;
        int position;
        int star;
    };
    const Case cases[] = {
        {{6, false}, 1, 6}, {{6, false}, 6, 1}, {{6, false}, 7, 9}, {{6, false}, 9, 7},
        {{7, true}, 1, 7},  {{7, true}, 3, 9},  {{7, true}, 4, 1},  {{1, true}, 9, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(starAt(c.seq, c.position), c.star) << c.seq.first << "/" << c.position;
}

}  // namespace
}  // namespace almanac
