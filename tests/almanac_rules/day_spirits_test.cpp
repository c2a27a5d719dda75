// 彭祖百忌, 日凶星 and 日吉神: the three day-spirit lines of the sheet.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "almanac/rules/cycles.h"
#include "almanac/rules/day_evil_spirits.h"
#include "almanac/rules/day_good_spirits.h"
#include "almanac/rules/pengzu_taboos.h"

namespace almanac {
namespace {

std::string pengzu(std::string_view pillar, std::string_view officer) {
    PengzuTaboos rule;
    rule.compute(pillar, officer);
    return rule.resultText();
}

std::string evil(std::string_view pillar, int month) {
    DayEvilSpirits rule;
    rule.compute(pillar, charAt(pillar, 1), charAt(pillar, 2), month);
    return rule.resultText();
}

std::string good(int month, std::string_view stem, std::string_view branch) {
    DayGoodSpirits rule;
    rule.compute(month, stem, branch);
    return rule.resultText();
}

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

TEST(PengzuTaboos, JoinsStemBranchAndOfficerVersesWithNothingBetween) {
    struct Case {
        std::string_view pillar, officer, expected;
    } const cases[] = {
        {"甲子", "建", "甲不开仓,财物耗亡;子不问卜,自惹灾殃;建宜出行,不可开仓;"},
        {"癸亥", "闭", "癸不词讼,理弱敌强;亥不嫁娶,必主分张;闭不竖造,只许安康;"},
        {"庚申", "危", "庚不经终,织机虚张;申不安床,鬼崇入房;危可捕鱼,不利行船;"},
        {"己巳", "满", "己不破券,二主并亡;巳不远行,财物伏藏;满可肆市,服药遭殃;"},
    };
    for (const auto& c : cases) EXPECT_EQ(pengzu(c.pillar, c.officer), c.expected) << c.pillar;
}

TEST(PengzuTaboos, KeepsTheIndexesOfTheLastCompute) {
    PengzuTaboos rule;
    rule.compute("丙午", "收");
    EXPECT_EQ(rule.lastStem(), 3);
    EXPECT_EQ(rule.lastBranch(), 7);
    EXPECT_EQ(rule.lastOfficer(), 10);
}

TEST(DayEvilSpirits, ListsMatchingNamesInTableOrderEachFollowedByASpace) {
    struct Case {
        std::string_view pillar;
        int month;
        std::string_view expected;
    } const cases[] = {
        // 天刑 looks at the branch, 重丧 at the stem (甲 in month 1), 阳错 at the whole pillar.
        {"甲寅", 1, "天刑黑道 重丧 阳错 六不成 土府 五鬼 "},
        // Names keep their own signs: ASCII commas, full-width parentheses.
        {"癸丑", 9, "玄武黑道 月煞,天煞方,月虚 神隔 红砂 天罡勾绞 地火（死神） 日流财 "},
    };
    for (const auto& c : cases) EXPECT_EQ(evil(c.pillar, c.month), c.expected) << c.pillar;
}

TEST(DayEvilSpirits, PillarEntriesMatchEitherOfTheirTwoPillarsButNotTheBranchAlone) {
    struct Case {
        std::string_view pillar;
        int month;
        bool yangCuo;
    } const cases[] = {
        {"甲寅", 1, true}, {"丙寅", 1, false}, {"丁巳", 4, true},
        {"己巳", 4, true}, {"辛巳", 4, false}, {"丁未", 4, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(contains(evil(c.pillar, c.month), "阳错 "), c.yangCuo) << c.pillar;
    // 阴错 of month 6 holds the same two pillars as 阳错 of month 4.
    EXPECT_TRUE(contains(evil("己巳", 6), "阴错 "));
}

TEST(DayEvilSpirits, TheTwoTianZeiRowsAddTheNameAtMostOnce) {
    for (int month = 1; month <= 12; ++month) {
        for (int n = 1; n <= 60; ++n) {
            const std::string pillar = std::string(charAt(cal::kStems, (n - 1) % 10 + 1)) +
                                       std::string(charAt(cal::kBranches, (n - 1) % 12 + 1));
            const std::string text = evil(pillar, month);
            const auto first = text.find("天贼 ");
            if (first != std::string::npos) {
                EXPECT_EQ(text.find("天贼 ", first + 1), std::string::npos)
                    << pillar << " " << month;
            }
        }
    }
}

TEST(DayGoodSpirits, ListsMatchingNamesInTableOrderEachFollowedByASpace) {
    EXPECT_EQ(good(9, "癸", "丑"), "福生 活曜 ");
}

TEST(DayGoodSpirits, MixedRowsCompareEachEntryWithTheDayValueOfItsOwnKind) {
    struct Case {
        int month;
        std::string_view stem, branch;
        std::string_view name;
        bool present;
    } const cases[] = {
        // 天德: a branch in month 2, so any stem will do on a 申 day.
        {2, "甲", "申", "天德 ", true},
        {2, "癸", "申", "天德 ", true},
        {2, "甲", "酉", "天德 ", false},
        // Month 1 holds the stem 丁.
        {1, "丁", "申", "天德 ", true},
        {1, "甲", "申", "天德 ", false},
        // 月财: a stem in month 2, a branch in month 1.
        {2, "乙", "子", "月财 ", true},
        {2, "甲", "午", "月财 ", false},
        {1, "甲", "午", "月财 ", true},
        {1, "乙", "子", "月财 ", false},
        // 天寿 of month 1 holds two branches.
        {1, "乙", "丑", "天寿 ", true},
        {1, "甲", "子", "天寿 ", true},
        {1, "丙", "寅", "天寿 ", false},
        // 三合 of month 5 holds 寅戌.
        {5, "甲", "戌", "三合 ", true},
        {5, "甲", "午", "三合 ", false},
    };
    for (const auto& c : cases) {
        const std::string text = good(c.month, c.stem, c.branch);
        // 天德合 and "地财、天德、黄道同" must not pass for 天德: the space closes the name.
        EXPECT_EQ(contains(text, c.name), c.present)
            << c.month << c.stem << c.branch << " " << text;
    }
    // 天德 is the first rule, so on its day it opens the list.
    EXPECT_EQ(good(2, "丙", "申").rfind("天德 ", 0), 0u);
}

TEST(DayGoodSpirits, NamesKeepTheirInnerSpacesAndSigns) {
    // Month 1, 戌 day: 天喜,天医 成 (ASCII comma, inner space) … 阳德.
    const std::string text = good(1, "甲", "戌");
    EXPECT_TRUE(contains(text, "天喜,天医 成 ")) << text;
    EXPECT_TRUE(contains(text, "天官 、禄库 ")) << text;
}

struct RuleRun {
    const char* name;
    std::string (*firstThenSecond)();  // result of two computes on one object
    std::string second;                // result of the second values on a fresh object
    std::string (*beforeCompute)();
};

TEST(TextRules, ResultIsEmptyBeforeComputeAndOnlyTheLastComputeCounts) {
    const RuleRun runs[] = {
        {"PengzuTaboos",
         [] {
             PengzuTaboos r;
             r.compute("甲子", "建");
             r.compute("癸亥", "闭");
             return r.resultText();
         },
         pengzu("癸亥", "闭"), [] { return PengzuTaboos().resultText(); }},
        {"DayEvilSpirits",
         [] {
             DayEvilSpirits r;
             r.compute("甲寅", "甲", "寅", 1);
             r.compute("癸丑", "癸", "丑", 9);
             return r.resultText();
         },
         evil("癸丑", 9), [] { return DayEvilSpirits().resultText(); }},
        {"DayGoodSpirits",
         [] {
             DayGoodSpirits r;
             r.compute(2, "甲", "申");
             r.compute(9, "癸", "丑");
             return r.resultText();
         },
         good(9, "癸", "丑"), [] { return DayGoodSpirits().resultText(); }},
    };
    for (const auto& run : runs) {
        EXPECT_EQ(run.beforeCompute(), "") << run.name;
        EXPECT_FALSE(run.second.empty()) << run.name;
        EXPECT_EQ(run.firstThenSecond(), run.second) << run.name;
    }
}

TEST(TextRules, ValuesOutsideTheirDomainGiveAnEmptyResultAndReplaceTheLastOne) {
    struct PengzuCase {
        std::string_view pillar, officer;
    } const pengzuCases[] = {
        {"", "建"},   {"甲", "建"},     {"子甲", "建"}, {"甲子丑", "建"},
        {"甲子", ""}, {"甲子", "建建"}, {"甲子", "甲"},
    };
    for (const auto& c : pengzuCases) {
        PengzuTaboos rule;
        rule.compute("甲子", "建");
        rule.compute(c.pillar, c.officer);
        EXPECT_EQ(rule.resultText(), "") << c.pillar << " " << c.officer;
    }

    struct DayCase {
        std::string_view pillar, stem, branch;
        int month;
    } const dayCases[] = {
        {"甲子", "甲", "子", 0}, {"甲子", "甲", "子", 13}, {"甲子", "甲", "子", -1},
        {"甲子", "", "子", 1},   {"甲子", "甲", "", 1},    {"甲子", "子", "甲", 1},
        {"", "甲", "子", 1},     {"子甲", "甲", "子", 1},  {"甲子丑", "甲", "子", 1},
    };
    for (const auto& c : dayCases) {
        DayEvilSpirits e;
        e.compute("甲寅", "甲", "寅", 1);
        e.compute(c.pillar, c.stem, c.branch, c.month);
        EXPECT_EQ(e.resultText(), "") << c.pillar << c.stem << c.branch << c.month;
        // The good spirits do not read the pillar.
        if (splitPillar(c.pillar).valid()) {
            DayGoodSpirits g;
            g.compute(2, "甲", "申");
            g.compute(c.month, c.stem, c.branch);
            EXPECT_EQ(g.resultText(), "") << c.stem << c.branch << c.month;
        }
    }
}

TEST(TextRules, CopiesAreIndependentValues) {
    DayGoodSpirits a;
    a.compute(9, "癸", "丑");
    DayGoodSpirits b = a;
    a.compute(2, "甲", "申");
    EXPECT_EQ(b.resultText(), "福生 活曜 ");
    EXPECT_EQ(b.lastMonth(), 9);
    EXPECT_NE(a.resultText(), b.resultText());
}

}  // namespace
}  // namespace almanac
