// The fourteen hour-spirit tables and the compute that writes the 时家吉神 line.
#include "almanac/rules/hour_spirits.h"

namespace almanac {

// Rows 1-9, read at the day branch (子 to 亥). The prefixes of rows 6 and 10 carry the line
// break and the eleven-space indent of the sheet's second and third rows.
constexpr std::array<HourSpirits::Row<12>, 9> HourSpirits::kByBranch = {{
    /*  1 */ {"明堂黄道时(", tableRow<12>("酉 亥 丑 卯 巳 未 酉 亥 丑 卯 巳 未")},
    /*  2 */ {"金匮黄道时(", tableRow<12>("子 寅 辰 午 申 戌 子 寅 辰 午 申 戌")},
    /*  3 */ {"天德黄道时(", tableRow<12>("丑 卯 巳 未 酉 亥 丑 卯 巳 未 酉 亥")},
    /*  4 */ {"玉堂黄道时(", tableRow<12>("卯 巳 未 酉 亥 丑 卯 巳 未 酉 亥 丑")},
    /*  5 */ {"司命黄道时(", tableRow<12>("午 申 戌 子 寅 辰 午 申 戌 子 寅 辰")},
    /*  6 */
    {"<br><br>           青龙黄道时(", tableRow<12>("申 戌 子 寅 辰 午 申 戌 子 寅 辰 午")},
    /*  7 */ {"六合时(", tableRow<12>("丑 子 亥 戌 酉 申 未 午 巳 辰 卯 寅")},
    /*  8 */
    {"三合时(",
     tableRow<12>(
         "申、辰 巳、酉 午、戌 亥、未 申、子 酉、丑 寅、戌 亥、卯 子、辰 巳、丑 寅、午 卯、未")},
    /*  9 */ {"驿马时(", tableRow<12>("寅 亥 申 巳 寅 亥 申 巳 寅 亥 申 巳")},
}};

// Rows 10-14, read at the day stem (甲 to 癸).
constexpr std::array<HourSpirits::Row<10>, 5> HourSpirits::kByStem = {{
    /* 10 */ {"<br><br>           八禄时(", tableRow<10>("寅 卯 巳 午 巳 午 申 酉 亥 子")},
    /* 11 */ {"阳贵人时(", tableRow<10>("未 申 酉 亥 丑 子 丑 寅 卯 巳")},
    /* 12 */ {"阴贵人时(", tableRow<10>("丑 子 亥 酉 未 申 未 午 巳 卯")},
    /* 13 */ {"福星贵人时(", tableRow<10>("寅 亥、丑 戌、子 酉 申 未 午 巳 辰 卯")},
    /* 14 */ {"天官贵人时(", tableRow<10>("酉 申 子 亥 卯 寅 午 巳 丑、未 辰、戌")},
}};

void HourSpirits::compute(std::string_view dayPillar) {
    const Pillar pillar = splitPillar(dayPillar);
    stem_ = pillar.stemIndex;
    branch_ = pillar.branchIndex;

    clearResult();
    if (!pillar.valid()) return;
    auto append = [this](std::string_view prefix, std::string_view entry) {
        result_.append(prefix);
        result_.append(entry);
        result_.append("时) ");
    };
    for (const auto& row : kByBranch) append(row.prefix, row.entries[branch_ - 1]);
    for (const auto& row : kByStem) append(row.prefix, row.entries[stem_ - 1]);
}

}  // namespace almanac
