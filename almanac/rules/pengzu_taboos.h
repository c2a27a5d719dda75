// 彭祖百忌: the taboo verses of the day stem and the day branch, and the verse of the day officer.
#pragma once

#include <array>
#include <string_view>

#include "almanac/rules/rules_base.h"

namespace almanac {

class PengzuTaboos : public TextRule {
public:
    // The officers of 建除十二值 in their order (建 = 1).
    static constexpr std::string_view kOfficerChars = "建除满平定执破危成收开闭";

    // dayPillar: two characters, stem then branch ("甲子"); dayOfficer: one officer character.
    // The result is the three verses run together; empty when any of them is not found.
    void compute(std::string_view dayPillar, std::string_view dayOfficer);

    // Indexes of the last compute (0 for a value that was not found).
    [[nodiscard]] int lastStem() const { return stem_; }
    [[nodiscard]] int lastBranch() const { return branch_; }
    [[nodiscard]] int lastOfficer() const { return officer_; }

private:
    static const std::array<std::string_view, 10> kStemVerses;
    static const std::array<std::string_view, 12> kBranchVerses;
    static const std::array<std::string_view, 12> kOfficerVerses;

    int stem_ = 0;
    int branch_ = 0;
    int officer_ = 0;
};

}  // namespace almanac
