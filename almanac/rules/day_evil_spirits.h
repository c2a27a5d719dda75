// 日凶星: the evil spirits that stand on a day, by lunar month and the day's pillar.
#pragma once

#include <string>
#include <string_view>

#include "almanac/rules/rules_base.h"
#include "almanac/rules/spirit_rules.h"

namespace almanac {

class DayEvilSpirits : public TextRule {
public:
    // The texts of the day pillar, its stem and its branch, and the lunar month 1-12 (a leap
    // month passes the number of the month it repeats). The result lists the names of the
    // spirits that stand on the day, each followed by one space, in table order; it is empty
    // when no spirit stands on the day or a value is outside its domain.
    void compute(std::string_view dayPillar, std::string_view dayStem, std::string_view dayBranch,
                 int lunarMonth);

    // Inputs of the last compute.
    [[nodiscard]] const std::string& lastPillar() const { return pillar_; }
    [[nodiscard]] const std::string& lastBranch() const { return branch_; }
    [[nodiscard]] int lastMonth() const { return month_; }

private:
    static const std::array<SpiritRule, 55> kRules;

    std::string pillar_;
    std::string branch_;
    int month_ = 0;
};

}  // namespace almanac
