// 时家吉神: the double-hour in which each of fourteen auspicious hour spirits stands on a day.
#pragma once

#include <array>
#include <string_view>

#include "almanac/rules/rules_base.h"

namespace almanac {

class HourSpirits : public TextRule {
public:
    // dayPillar: two characters, stem then branch. The result names fourteen hours in three rows
    // (the second and third open with "<br><br>" and an indent); it is empty when the pillar's
    // stem or branch is not found.
    void compute(std::string_view dayPillar);

    // Indexes of the last compute (0 for a value that was not found).
    [[nodiscard]] int lastStem() const { return stem_; }
    [[nodiscard]] int lastBranch() const { return branch_; }

    template <std::size_t N>
    struct Row {
        std::string_view prefix;
        std::array<TableEntry, N> entries;  // one branch, or two joined by "、"
    };

private:
    static const std::array<Row<12>, 9> kByBranch;  // rows 1-9, 子 to 亥
    static const std::array<Row<10>, 5> kByStem;    // rows 10-14, 甲 to 癸

    int stem_ = 0;
    int branch_ = 0;
};

}  // namespace almanac
