// 时家吉神: fourteen hour spirits in three rows of the sheet.
#include "almanac/rules/hour_spirits.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "almanac/rules/cycles.h"

namespace almanac {
namespace {

std::string hours(std::string_view pillar) {
    HourSpirits rule;
    rule.compute(pillar);
    return rule.resultText();
}

// Gives the n-th pillar of the sixty-day cycle, where the stems repeat every 10 and the branches
// every 12. For example, n = 11 gives 甲戌, and n = 60 gives 癸亥.
std::string pillarOf(int n) {
    return std::string(charAt(cal::kStems, (n - 1) % 10 + 1)) +
           std::string(charAt(cal::kBranches, (n - 1) % 12 + 1));
}

// Counts matches, resuming one byte after each match's start.
int occurrences(const std::string& text, std::string_view part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Compares the full line, including the "<br><br>" plus eleven spaces that separate the three
// rows.
TEST(HourSpirits, WholeLineOfWorkedDays) {
    struct Case {
        std::string_view pillar, expected;
    } const cases[] = {
        {"甲子",
         "明堂黄道时(酉时) 金匮黄道时(子时) 天德黄道时(丑时) 玉堂黄道时(卯时) 司命黄道时(午时) "
         "<br><br>           青龙黄道时(申时) 六合时(丑时) 三合时(申、辰时) 驿马时(寅时) "
         "<br><br>           八禄时(寅时) 阳贵人时(未时) 阴贵人时(丑时) 福星贵人时(寅时) "
         "天官贵人时(酉时) "},
        {"癸丑",
         "明堂黄道时(亥时) 金匮黄道时(寅时) 天德黄道时(卯时) 玉堂黄道时(巳时) 司命黄道时(申时) "
         "<br><br>           青龙黄道时(戌时) 六合时(子时) 三合时(巳、酉时) 驿马时(亥时) "
         "<br><br>           八禄时(子时) 阳贵人时(巳时) 阴贵人时(卯时) 福星贵人时(卯时) "
         "天官贵人时(辰、戌时) "},
    };
    for (const auto& c : cases) EXPECT_EQ(hours(c.pillar), c.expected) << c.pillar;
}

// A spirit with two hours keeps both branches inside one pair of parentheses, joined by "、".
TEST(HourSpirits, TwoBranchEntriesAreCopiedWhole) {
    struct Case {
        std::string_view pillar, piece;
    } const cases[] = {
        {"乙丑", "福星贵人时(亥、丑时) "}, {"壬子", "天官贵人时(丑、未时) "},
        {"丙子", "福星贵人时(戌、子时) "}, {"癸亥", "天官贵人时(辰、戌时) "},
        {"甲午", "三合时(寅、戌时) "},
    };
    for (const auto& c : cases) {
        EXPECT_NE(hours(c.pillar).find(c.piece), std::string::npos)
            << c.pillar << " " << hours(c.pillar);
    }
}

// All sixty pillars are checked. Each must give fourteen entries ending in "时) ", exactly two row
// breaks and a trailing space, and its third row must open with 八禄时.
TEST(HourSpirits, EveryPillarNamesFourteenHoursInThreeRows) {
    for (int n = 1; n <= 60; ++n) {
        const std::string pillar = pillarOf(n);
        const std::string text = hours(pillar);
        EXPECT_EQ(occurrences(text, "时) "), 14) << pillar;
        EXPECT_EQ(occurrences(text, "<br><br>"), 2) << pillar;
        EXPECT_EQ(text.back(), ' ') << pillar;
        EXPECT_NE(text.find("<br><br>           八禄时("), std::string::npos) << pillar;
    }
}

// The text before the first space is the first entry, 明堂. 子 and 午 are six branches apart, so they
// give the same hour.
TEST(HourSpirits, BranchRowsRepeatEverySixBranches) {
    // The day-branch part of the line (rows 1-9) repeats for branches six apart, except for
    // 六合 and 三合, which belong to the branch itself.
    const auto mingTang = [](std::string_view pillar) {
        const std::string text = hours(pillar);
        return text.substr(0, text.find(' '));
    };
    EXPECT_EQ(mingTang("甲子"), "明堂黄道时(酉时)");
    EXPECT_EQ(mingTang("甲午"), "明堂黄道时(酉时)");
    EXPECT_EQ(mingTang("乙丑"), mingTang("乙未"));
}

// Each bad pillar follows a good compute and must clear the earlier result. It must also leave at
// least one of the stem and branch indexes at 0; "建子" fails on its first character.
TEST(HourSpirits, BeforeComputeAndOutsideTheDomainTheResultIsEmpty) {
    HourSpirits rule;
    EXPECT_EQ(rule.resultText(), "");
    for (std::string_view bad : {"", "甲", "子甲", "甲子丑", "建子"}) {
        rule.compute("甲子");
        rule.compute(bad);
        EXPECT_EQ(rule.resultText(), "") << bad;
        EXPECT_EQ(rule.lastBranch() == 0 || rule.lastStem() == 0, true) << bad;
    }
    // A valid compute after another replaces it completely. 癸丑 leaves stem index 10 and branch
    // index 2.
    rule.compute("甲子");
    rule.compute("癸丑");
    EXPECT_EQ(rule.resultText(), hours("癸丑"));
    EXPECT_EQ(rule.lastStem(), 10);
    EXPECT_EQ(rule.lastBranch(), 2);
}

}  // namespace
}  // namespace almanac
