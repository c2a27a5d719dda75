// The month-keyed spirit tables of the 日凶星 and 日吉神 lines and the rule that reads them:
// a spirit stands on the day when its entry for the lunar month names the day's value.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "almanac/rules/cycles.h"

namespace almanac {

// The day value that an entry is compared with.
enum class DayValue : std::uint8_t {
    stem,        // the entry is one stem
    branch,      // the entry is one branch
    pillarHeld,  // the entry lists one or two pillars ("丁巳己巳")
    branchHeld,  // the entry lists one or two branches ("子丑")
};

// What a rule compares with; a few rules switch between stem and branch in some months.
struct Comparison {
    DayValue value = DayValue::branch;
    std::uint16_t otherMonths = 0;  // bit m: month m's entry is of the other kind
    DayValue other = DayValue::branch;

    [[nodiscard]] constexpr DayValue inMonth(int month) const {
        return (otherMonths >> month) & 1u ? other : value;
    }
};

inline constexpr Comparison kDayStem{DayValue::stem, 0, DayValue::stem};
inline constexpr Comparison kDayBranch{DayValue::branch, 0, DayValue::branch};
inline constexpr Comparison kDayPillarHeld{DayValue::pillarHeld, 0, DayValue::pillarHeld};
inline constexpr Comparison kDayBranchHeld{DayValue::branchHeld, 0, DayValue::branchHeld};

consteval std::uint16_t monthBits(std::initializer_list<int> months) {
    std::uint16_t bits = 0;
    for (int m : months) bits = static_cast<std::uint16_t>(bits | (1u << m));
    return bits;
}
// "day stem; day branch in months …"
consteval Comparison dayStemWithBranchIn(std::initializer_list<int> months) {
    return {DayValue::stem, monthBits(months), DayValue::branch};
}
// "day branch; day stem in months …"
consteval Comparison dayBranchWithStemIn(std::initializer_list<int> months) {
    return {DayValue::branch, monthBits(months), DayValue::stem};
}

struct SpiritRule {
    std::string_view name;
    Comparison comparedWith;
    std::array<TableEntry, 12> entries;  // lunar months 1-12
};

// The day's values as the composer passes them (texts of the day pillar).
struct SpiritDay {
    std::string_view pillar;
    std::string_view stem;
    std::string_view branch;
};

// Appends the name of every rule that stands on the day, each followed by one space, in table
// order. `month` must be 1-12.
void appendSpirits(std::span<const SpiritRule> rules, int month, const SpiritDay& day,
                   std::string& out);

// Whether every entry of a table is of the kind its rule compares it with; the tables check
// themselves with it at compile time.
consteval bool entriesMatchTheirKinds(std::span<const SpiritRule> rules) {
    for (const SpiritRule& rule : rules) {
        for (int month = 1; month <= 12; ++month) {
            std::string_view entry = rule.entries[month - 1];
            const int n = charCount(entry);
            bool ok = false;
            switch (rule.comparedWith.inMonth(month)) {
                case DayValue::stem:
                    ok = stemIndex(entry) != 0;
                    break;
                case DayValue::branch:
                    ok = branchIndex(entry) != 0;
                    break;
                case DayValue::branchHeld:
                    ok = n >= 1;
                    for (int k = 1; k <= n; ++k) ok = ok && branchIndex(charAt(entry, k)) != 0;
                    break;
                case DayValue::pillarHeld:
                    ok = n >= 2 && n % 2 == 0;
                    for (int k = 1; k + 1 <= n; k += 2) {
                        ok = ok && stemIndex(charAt(entry, k)) != 0 &&
                             branchIndex(charAt(entry, k + 1)) != 0;
                    }
                    break;
            }
            if (!ok) return false;
        }
    }
    return true;
}

}  // namespace almanac
