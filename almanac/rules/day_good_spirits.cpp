// The 58 rules of 日吉神 and the compute that reads them.
#include "almanac/rules/day_good_spirits.h"

namespace almanac {

// One rule per row: the spirit's name as it is printed (inner spaces and signs included),
// what the entries are compared with, and the entries of lunar months 1 to 12. 天德 and 天德合
// hold branches in months 2, 5, 8 and 11 and stems otherwise; 月财 holds stems in months 2
// and 8 and branches otherwise.
constexpr std::array<SpiritRule, 58> DayGoodSpirits::kRules = {{
    /*  1 */ {"天德", dayStemWithBranchIn({2, 5, 8, 11}),
              tableRow<12>("丁 申 壬 辛 亥 甲 癸 寅 丙 乙 巳 庚")},
    /*  2 */
    {"天德合", dayStemWithBranchIn({2, 5, 8, 11}),
     tableRow<12>("壬 巳 丁 丙 寅 己 戊 亥 辛 庚 申 乙")},
    /*  3 */ {"月德", kDayStem, tableRow<12>("丙 甲 壬 庚 丙 甲 壬 庚 丙 甲 壬 庚")},
    /*  4 */ {"月德合", kDayStem, tableRow<12>("辛 己 丁 乙 辛 己 丁 乙 辛 己 丁 乙")},
    /*  5 */
    {"月财", dayBranchWithStemIn({2, 8}), tableRow<12>("午 乙 巳 未 酉 亥 午 乙 巳 未 酉 亥")},
    /*  6 */ {"月恩", kDayStem, tableRow<12>("丙 丁 庚 己 戊 辛 壬 癸 庚 乙 甲 辛")},
    /*  7 */ {"月空", kDayStem, tableRow<12>("壬 庚 丙 甲 壬 庚 丙 甲 壬 庚 丙 甲")},
    /*  8 */ {"天喜,天医 成", kDayBranch, tableRow<12>("戌 亥 子 丑 寅 卯 辰 巳 午 未 申 酉")},
    /*  9 */ {"生气,时阳 开", kDayBranch, tableRow<12>("子 丑 寅 卯 辰 巳 午 未 申 酉 戌 亥")},
    /* 10 */ {"要安", kDayBranch, tableRow<12>("寅 申 卯 酉 辰 戌 巳 亥 午 子 未 丑")},
    /* 11 */ {"玉堂,玉宇", kDayBranch, tableRow<12>("卯 酉 辰 戌 巳 亥 午 子 未 丑 申 寅")},
    /* 12 */ {"金堂", kDayBranch, tableRow<12>("辰 戌 巳 亥 午 子 未 丑 申 寅 酉 卯")},
    /* 13 */ {"敬心、敬安", kDayBranch, tableRow<12>("未 丑 申 寅 酉 卯 戌 辰 亥 巳 子 午")},
    /* 14 */ {"普护", kDayBranch, tableRow<12>("申 寅 酉 卯 戌 辰 亥 巳 子 午 丑 未")},
    /* 15 */ {"福生", kDayBranch, tableRow<12>("酉 卯 戌 辰 亥 巳 子 午 丑 未 寅 申")},
    /* 16 */ {"圣心", kDayBranch, tableRow<12>("亥 巳 子 午 丑 未 寅 申 卯 酉 辰 戌")},
    /* 17 */ {"益后", kDayBranch, tableRow<12>("子 午 丑 未 寅 申 卯 酉 辰 戌 巳 亥")},
    /* 18 */ {"续世", kDayBranch, tableRow<12>("丑 未 寅 申 卯 酉 辰 戌 亥 巳 午 子")},
    /* 19 */ {"五富", kDayBranch, tableRow<12>("亥 寅 巳 申 亥 寅 巳 申 亥 寅 巳 申")},
    /* 20 */ {"天富", kDayBranch, tableRow<12>("辰 巳 午 未 申 酉 戌 亥 子 丑 寅 卯")},
    /* 21 */ {"驿马", kDayBranch, tableRow<12>("申 巳 寅 亥 申 巳 寅 亥 申 巳 寅 亥")},
    /* 22 */ {"六合", kDayBranch, tableRow<12>("亥 戌 酉 申 未 午 巳 辰 卯 寅 丑 子")},
    /* 23 */ {"天仓", kDayBranch, tableRow<12>("寅 丑 子 亥 戌 酉 申 未 午 巳 辰 卯")},
    /* 24 */ {"人仓", kDayBranch, tableRow<12>("未 辰 丑 戌 未 辰 丑 戌 未 辰 丑 戌")},
    /* 25 */ {"天财", kDayBranch, tableRow<12>("辰 午 申 戌 子 寅 辰 午 申 戌 子 寅")},
    /* 26 */
    {"地财、天德、黄道同", kDayBranch, tableRow<12>("巳 未 酉 亥 丑 卯 巳 未 酉 亥 丑 卯")},
    /* 27 */ {"天医、闭日 闭", kDayBranch, tableRow<12>("丑 寅 卯 辰 巳 午 未 申 酉 戌 亥 子")},
    /* 28 */ {"天嗣星", kDayBranch, tableRow<12>("未 酉 亥 酉 戌 子 寅 戌 子 丑 卯 巳")},
    /* 29 */ {"喝散神", kDayBranch, tableRow<12>("巳 巳 巳 申 申 申 亥 亥 亥 寅 寅 寅")},
    /* 30 */ {"吉庆星", kDayBranch, tableRow<12>("酉 寅 亥 辰 丑 午 卯 申 巳 戌 未 子")},
    /* 31 */ {"天马日", kDayBranch, tableRow<12>("午 申 戌 子 寅 辰 午 申 戌 子 寅 辰")},
    /* 32 */ {"天岳星、天解神", kDayBranch, tableRow<12>("申 戌 子 寅 辰 午 申 戌 子 寅 辰 午")},
    /* 33 */ {"青龙", kDayBranch, tableRow<12>("子 寅 辰 午 申 戌 子 寅 辰 午 申 戌")},
    /* 34 */
    {"天寿", kDayBranchHeld,
     tableRow<12>("子丑 子丑 子丑 戌亥 戌亥 戌亥 子丑 未申 未申 未申 戌亥 戌亥")},
    /* 35 */ {"阳德", kDayBranch, tableRow<12>("戌 子 寅 辰 午 申 戌 子 寅 辰 午 申")},
    /* 36 */ {"阴德", kDayBranch, tableRow<12>("酉 未 巳 卯 丑 亥 酉 未 巳 卯 丑 亥")},
    /* 37 */ {"吉期、兵宝", kDayBranch, tableRow<12>("卯 辰 巳 午 未 申 酉 戌 亥 子 丑 寅")},
    /* 38 */ {"时阴", kDayBranch, tableRow<12>("午 未 申 酉 戌 亥 子 丑 寅 卯 辰 巳")},
    /* 39 */ {"福厚星", kDayBranch, tableRow<12>("寅 寅 寅 巳 巳 巳 申 申 申 亥 亥 亥")},
    /* 40 */ {"解神、钦定", kDayBranch, tableRow<12>("申 申 戌 戌 子 子 寅 寅 辰 辰 午 午")},
    /* 41 */ {"天地解", kDayBranch, tableRow<12>("申 酉 戌 亥 子 丑 寅 卯 辰 巳 午 未")},
    /* 42 */ {"地解神", kDayBranch, tableRow<12>("申 申 酉 酉 戌 戌 亥 亥 午 午 未 未")},
    /* 43 */ {"内解神", kDayBranch, tableRow<12>("酉 酉 卯 卯 巳 巳 申 申 寅 寅 酉 酉")},
    /* 44 */ {"外解神", kDayBranch, tableRow<12>("子 巳 辰 申 子 巳 辰 申 子 巳 辰 申")},
    /* 45 */ {"皇恩赦", kDayBranch, tableRow<12>("戌 丑 辰 未 酉 卯 子 午 亥 寅 巳 申")},
    /* 46 */ {"支德、执日", kDayBranch, tableRow<12>("未 申 酉 戌 亥 子 丑 寅 卯 辰 巳 午")},
    /* 47 */ {"支德合", kDayBranch, tableRow<12>("午 巳 辰 卯 寅 丑 子 亥 戌 酉 申 未")},
    /* 48 */ {"六仪", kDayBranch, tableRow<12>("辰 卯 寅 丑 子 亥 戌 酉 申 未 午 巳")},
    /* 49 */
    {"三合", kDayBranchHeld,
     tableRow<12>("午戌 亥未 子申 酉丑 寅戌 亥卯 子辰 巳丑 寅午 卯未 申辰 巳酉")},
    /* 50 */ {"活曜", kDayBranch, tableRow<12>("巳 戌 未 子 酉 寅 亥 辰 丑 午 卯 申")},
    /* 51 */ {"满德", kDayBranch, tableRow<12>("寅 未 辰 酉 午 亥 申 丑 戌 卯 子 巳")},
    /* 52 */ {"兵福", kDayBranch, tableRow<12>("亥 子 丑 寅 卯 辰 巳 午 未 申 酉 戌")},
    /* 53 */ {"临日", kDayBranch, tableRow<12>("午 亥 申 丑 戌 卯 子 巳 寅 未 辰 酉")},
    /* 54 */ {"金匮", kDayBranch, tableRow<12>("午 卯 子 酉 午 卯 子 酉 午 卯 子 酉")},
    /* 55 */ {"谷将极富星危", kDayBranch, tableRow<12>("酉 戌 亥 子 丑 寅 卯 辰 巳 午 未 申")},
    /* 56 */ {"天官 、禄库", kDayBranch, tableRow<12>("戌 子 寅 辰 午 申 戌 子 寅 辰 午 申")},
    /* 57 */ {"明星", kDayBranch, tableRow<12>("申 戌 子 寅 辰 午 申 戌 子 寅 辰 午")},
    /* 58 */ {"福德、天巫", kDayBranch, tableRow<12>("辰 巳 午 未 申 酉 戌 亥 子 丑 寅 卯")},
}};

// Works like DayEvilSpirits::compute, except that no pillar is taken. Only the day stem and the
// day branch can match, through plain, held or month-dependent kinds. For example, 天德 compares the
// day branch in months 2, 5, 8 and 11 (the month-2 entry is 申) and the day stem otherwise (the
// month-1 entry is 丁).
void DayGoodSpirits::compute(int lunarMonth, std::string_view dayStem, std::string_view dayBranch) {
    // This is a compile-time check of every entry against the kind its rule compares. It matters
    // most for the mixed rows, where the expected kind changes with the month. 月财 must hold a stem
    // (乙) in months 2 and 8 and a branch in every other month, so a swapped character stops the
    // build.
    static_assert(entriesMatchTheirKinds(kRules), "an entry is not of the kind its rule compares");

    // The inputs are stored before any check, in parameter order. The stem and branch are copied
    // because the caller's views may not outlive the call. The last-input getters therefore report
    // rejected values as well.
    month_ = lunarMonth;
    stem_.assign(dayStem);
    branch_.assign(dayBranch);

    // Runs before validation, so a rejected call cannot leave the previous day's names in the
    // result.
    clearResult();
    // Each row holds 12 entries, so a month outside 1 to 12 is refused before any row is indexed.
    // There is no pillar check here, since nothing in this table reads a pillar. The stem and
    // branch must each be exactly one character of their cycle, so "甲子" passed as the stem is
    // refused.
    if (lunarMonth < 1 || lunarMonth > 12 || stemIndex(dayStem) == 0 ||
        branchIndex(dayBranch) == 0) {
        // The result stays empty while the stored inputs remain readable.
        return;
    }
    // The pillar slot is empty because no rule here compares a pillar. For example, with month 1
    // and day branch 子, the month-1 entries equal to 子 are those of 生气,时阳 开, 益后, 青龙 and 外解神. The
    // 天寿 entry 子丑 also lists 子.
    appendSpirits(kRules, lunarMonth, SpiritDay{{}, dayStem, dayBranch}, result_);
}

}  // namespace almanac
