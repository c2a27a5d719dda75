// The 55 rules of 日凶星 and the compute that reads them.
#include "almanac/rules/day_evil_spirits.h"

namespace almanac {

// One rule per row: the spirit's name as it is printed (ASCII and full-width signs differ on
// purpose), what the entries are compared with, and the entries of lunar months 1 to 12.
// The two 天贼 rows never name the same branch in one month, so the name appears at most once.
constexpr std::array<SpiritRule, 55> DayEvilSpirits::kRules = {{
    /*  1 */ {"天刑黑道", kDayBranch, tableRow<12>("寅 辰 午 申 戌 子 寅 辰 午 申 戌 子")},
    /*  2 */ {"白虎黑道", kDayBranch, tableRow<12>("午 申 戌 子 寅 辰 午 申 戌 子 寅 辰")},
    /*  3 */ {"天牢黑道", kDayBranch, tableRow<12>("申 戌 子 寅 辰 午 申 戌 子 寅 辰 午")},
    /*  4 */ {"朱雀黑道", kDayBranch, tableRow<12>("卯 巳 未 酉 亥 丑 卯 巳 未 酉 亥 丑")},
    /*  5 */ {"玄武黑道", kDayBranch, tableRow<12>("酉 亥 丑 卯 巳 未 酉 亥 丑 卯 巳 未")},
    /*  6 */ {"勾陈黑道", kDayBranch, tableRow<12>("亥 丑 卯 巳 未 酉 亥 丑 卯 巳 未 酉")},
    /*  7 */ {"重丧", kDayStem, tableRow<12>("甲 乙 戊 丙 丁 己 庚 辛 戊 壬 癸 己")},
    /*  8 */ {"复日", kDayStem, tableRow<12>("庚 辛 己 壬 癸 戊 甲 乙 己 丙 丁 戊")},
    /*  9 */ {"月厌,地火", kDayBranch, tableRow<12>("戌 酉 申 未 午 巳 辰 卯 寅 丑 子 亥")},
    /* 10 */ {"厌对", kDayBranch, tableRow<12>("辰 卯 寅 丑 子 亥 戌 酉 申 未 午 巳")},
    /* 11 */ {"大耗(五穷,破)", kDayBranch, tableRow<12>("申 酉 戌 亥 子 丑 寅 卯 辰 巳 午 未")},
    /* 12 */ {"小耗(执)", kDayBranch, tableRow<12>("未 申 酉 戌 亥 子 丑 寅 卯 辰 巳 午")},
    /* 13 */ {"天贼", kDayBranch, tableRow<12>("丑 子 亥 戌 酉 申 未 午 巳 辰 卯 寅")},
    /* 14 */ {"天贼", kDayBranch, tableRow<12>("辰 酉 寅 未 子 巳 戌 卯 申 丑 午 亥")},
    /* 15 */ {"地贼", kDayBranch, tableRow<12>("子 子 亥 戌 酉 午 午 午 巳 辰 卯 子")},
    /* 16 */ {"劫杀", kDayBranch, tableRow<12>("亥 申 巳 寅 亥 申 巳 寅 亥 申 巳 寅")},
    /* 17 */ {"灾煞", kDayBranch, tableRow<12>("子 酉 午 卯 子 酉 午 卯 子 酉 午 卯")},
    /* 18 */ {"月煞,天煞方,月虚", kDayBranch, tableRow<12>("丑 戌 未 辰 丑 戌 未 辰 丑 戌 未 辰")},
    /* 19 */ {"归忌", kDayBranch, tableRow<12>("丑 寅 子 丑 寅 子 丑 寅 子 丑 寅 子")},
    /* 20 */ {"咸池大败", kDayBranch, tableRow<12>("卯 子 酉 午 卯 子 酉 午 卯 子 酉 午")},
    /* 21 */ {"受死", kDayBranch, tableRow<12>("戌 辰 亥 巳 子 午 丑 未 寅 申 卯 酉")},
    /* 22 */ {"天吏致死", kDayBranch, tableRow<12>("酉 午 卯 子 酉 午 卯 子 酉 午 卯 子")},
    /* 23 */ {"大煞飞廉", kDayBranch, tableRow<12>("戌 巳 午 未 寅 卯 辰 亥 子 丑 申 酉")},
    /* 24 */ {"神隔", kDayBranch, tableRow<12>("巳 卯 丑 亥 酉 未 巳 卯 丑 亥 酉 未")},
    /* 25 */ {"人隔", kDayBranch, tableRow<12>("酉 未 巳 卯 丑 亥 酉 未 巳 卯 丑 亥")},
    /* 26 */ {"鬼隔", kDayBranch, tableRow<12>("申 午 辰 寅 子 戌 申 午 辰 寅 子 戌")},
    /* 27 */ {"三丧", kDayBranch, tableRow<12>("辰 辰 辰 未 未 未 戌 戌 戌 丑 丑 丑")},
    /* 28 */
    {"阳错", kDayPillarHeld,
     tableRow<12>("甲寅 乙卯 甲辰 丁巳己巳 丙午 丁未己未 庚申 辛酉 庚戌 癸亥 壬子 癸丑")},
    /* 29 */
    {"阴错", kDayPillarHeld,
     tableRow<12>("庚戌 辛酉 庚申 丁未己未 丙午 丁巳己巳 甲辰 乙卯 甲寅 癸丑 壬子 癸亥")},
    /* 30 */ {"红砂", kDayBranch, tableRow<12>("酉 巳 丑 酉 巳 丑 酉 巳 丑 酉 巳 丑")},
    /* 31 */ {"披麻煞", kDayBranch, tableRow<12>("子 酉 午 卯 子 酉 午 卯 子 酉 午 卯")},
    /* 32 */ {"天罡勾绞", kDayBranch, tableRow<12>("巳 子 未 寅 酉 辰 亥 午 丑 申 卯 戌")},
    /* 33 */ {"河魁勾绞", kDayBranch, tableRow<12>("亥 午 丑 申 卯 戌 巳 子 未 寅 酉 辰")},
    /* 34 */ {"天雄", kDayBranch, tableRow<12>("戌 亥 子 丑 寅 卯 辰 巳 午 未 申 酉")},
    /* 35 */ {"地雄", kDayBranch, tableRow<12>("辰 巳 午 未 申 酉 戌 亥 子 丑 寅 卯")},
    /* 36 */ {"荒芜", kDayBranch, tableRow<12>("巳 酉 丑 申 子 辰 亥 卯 未 寅 午 戌")},
    /* 37 */ {"天寡", kDayBranch, tableRow<12>("卯 卯 卯 午 午 午 酉 酉 酉 子 子 子")},
    /* 38 */ {"地寡", kDayBranch, tableRow<12>("酉 酉 酉 子 子 子 卯 卯 卯 午 午 午")},
    /* 39 */ {"天火，狼藉，天狱", kDayBranch, tableRow<12>("子 卯 午 酉 子 卯 午 酉 子 卯 午 酉")},
    /* 40 */ {"月火，独火，月害", kDayBranch, tableRow<12>("巳 辰 卯 寅 丑 子 亥 戌 酉 申 未 午")},
    /* 41 */ {"地火（死神）", kDayBranch, tableRow<12>("巳 午 未 申 酉 戌 亥 子 丑 寅 卯 辰")},
    /* 42 */ {"六不成", kDayBranch, tableRow<12>("寅 午 戌 巳 酉 丑 申 子 辰 亥 卯 未")},
    /* 43 */ {"天穷", kDayBranch, tableRow<12>("子 寅 午 酉 子 寅 午 酉 子 寅 午 酉")},
    /* 44 */ {"天狗（土瘟）", kDayBranch, tableRow<12>("辰 巳 午 未 申 酉 戌 亥 子 丑 寅 卯")},
    /* 45 */ {"空宅", kDayBranch, tableRow<12>("申 申 申 寅 寅 寅 巳 巳 巳 亥 亥 亥")},
    /* 46 */ {"土府", kDayBranch, tableRow<12>("寅 卯 辰 巳 午 未 申 酉 戌 亥 子 丑")},
    /* 47 */ {"五鬼", kDayBranch, tableRow<12>("寅 丑 子 亥 戌 酉 申 未 午 巳 辰 卯")},
    /* 48 */ {"天棒", kDayBranch, tableRow<12>("午 申 戌 子 寅 辰 午 申 戌 子 寅 辰")},
    /* 49 */ {"天狗下食", kDayBranch, tableRow<12>("子 丑 寅 卯 辰 巳 午 未 申 酉 戌 亥")},
    /* 50 */ {"月罗喉", kDayBranch, tableRow<12>("亥 子 丑 寅 卯 辰 巳 午 未 申 酉 戌")},
    /* 51 */ {"黄砂", kDayBranch, tableRow<12>("午 寅 子 午 寅 子 午 寅 子 午 寅 子")},
    /* 52 */ {"临日", kDayBranch, tableRow<12>("午 亥 申 丑 戌 卯 子 巳 寅 未 辰 酉")},
    /* 53 */ {"灭门，土皇煞", kDayBranch, tableRow<12>("巳 辰 卯 寅 丑 子 亥 戌 酉 申 未 午")},
    /* 54 */ {"五不遇", kDayBranch, tableRow<12>("戌 午 午 未 寅 卯 午 亥 申 丑 申 亥")},
    /* 55 */ {"日流财", kDayBranch, tableRow<12>("亥 申 巳 寅 卯 午 子 酉 丑 未 辰 戌")},
}};

// Records the inputs, clears the result, rejects anything outside its domain, then hands all 55
// rules to appendSpirits. The pillar, the stem and the branch are each checked only against their
// own cycle. For example, in month 1 a day whose branch is 寅 meets the month-1 entry of row 1
// (天刑黑道), whose entry is 寅.
void DayEvilSpirits::compute(std::string_view dayPillar, std::string_view dayStem,
                             std::string_view dayBranch, int lunarMonth) {
    // Sits inside compute so that it sees the constexpr definition of kRules above; the header
    // declares the table only as const. The check runs at compile time. An entry that is not of
    // the kind its rule compares therefore stops the build, instead of leaving a row that can
    // never match.
    static_assert(entriesMatchTheirKinds(kRules), "an entry is not of the kind its rule compares");

    // The inputs are copied into owned strings, because the views passed in need not outlive the
    // call. They are stored before validation, so lastPillar, lastBranch and lastMonth also report
    // a rejected call. The day stem is checked but not kept.
    pillar_.assign(dayPillar);
    branch_.assign(dayBranch);
    month_ = lunarMonth;

    // Runs before the domain checks, so the early return below does not leave the previous day's
    // names in the result.
    clearResult();
    // Every row has exactly 12 entries, so a month of 0 or 13 would index outside them and is
    // refused here. A leap month must already arrive as the number of the month it repeats. The
    // pillar must be exactly one stem followed by one branch: "甲" alone, "甲子丑" or "子甲" all fail.
    if (lunarMonth < 1 || lunarMonth > 12 || !splitPillar(dayPillar).valid() ||
        stemIndex(dayStem) == 0 || branchIndex(dayBranch) == 0) {
        // The result stays empty, while the stored inputs still show what was asked.
        return;
    }
    // SpiritDay carries all three texts, so each rule can compare the one its kind names. The 阳错
    // and 阴错 rows compare the whole pillar, and some of their entries list two pillars, such as
    // 丁巳己巳.
    appendSpirits(kRules, lunarMonth, SpiritDay{dayPillar, dayStem, dayBranch}, result_);
}

}  // namespace almanac
