// Matching a day against the month-keyed spirit tables.
#include "almanac/rules/spirit_rules.h"

namespace almanac {

namespace {

// Reads the rule's entry for the lunar month, with months 1-12 at indexes 0-11, and compares it
// the way that month asks. Single stems and branches must equal the day's text exactly; listed
// pillars or branches go through holdsValue.
bool standsOn(const SpiritRule& rule, int month, const SpiritDay& day) {
    std::string_view entry = rule.entries[month - 1];
    switch (rule.comparedWith.inMonth(month)) {
        case DayValue::stem:
            return entry == day.stem;
        case DayValue::branch:
            return entry == day.branch;
        case DayValue::pillarHeld:
            return holdsValue(entry, day.pillar);
        case DayValue::branchHeld:
            return holdsValue(entry, day.branch);
    }
    return false;
}

}  // namespace

// Only appends, and never clears out. A caller that writes several tables into one line gets their
// names in call order, each table's names in table order.
void appendSpirits(std::span<const SpiritRule> rules, int month, const SpiritDay& day,
                   std::string& out) {
    for (const SpiritRule& rule : rules) {
        if (standsOn(rule, month, day)) {
            out.append(rule.name);
            out.push_back(' ');
        }
    }
}

}  // namespace almanac
