// 日吉神: the auspicious spirits that stand on a day, by lunar month and the day's stem and branch.
#pragma once

#include <string>
#include <string_view>

#include "almanac/rules/rules_base.h"
#include "almanac/rules/spirit_rules.h"

namespace almanac {

class DayGoodSpirits : public TextRule {
public:
    // The lunar month 1-12 (a leap month passes the number of the month it repeats) and the
    // texts of the day stem and the day branch. The result lists the names of the spirits that
    // stand on the day, each followed by one space, in table order; it is empty when none
    // stands on the day or a value is outside its domain.
    void compute(int lunarMonth, std::string_view dayStem, std::string_view dayBranch);

    // Inputs of the last compute.
    [[nodiscard]] int lastMonth() const { return month_; }
    [[nodiscard]] const std::string& lastStem() const { return stem_; }
    [[nodiscard]] const std::string& lastBranch() const { return branch_; }

private:
    static const std::array<SpiritRule, 58> kRules;

    int month_ = 0;
    std::string stem_;
    std::string branch_;
};

}  // namespace almanac
