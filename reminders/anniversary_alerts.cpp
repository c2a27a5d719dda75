// An anniversary alerts from `jnahead` days before its day through the day itself; the day is
// found with the same rules as the grid (lunar 30 -> 29, leap -> ordinary month, 2-29 -> 2-28).
#include "reminders/anniversary_alerts.h"

#include <algorithm>

#include "calendar/calendar.h"
#include "ics/event_mapping.h"
#include "reminders/anniversary_form.h"

namespace reminders {
namespace {

// The cap on any record's days ahead; a negative stored value is clamped to 0, so that record
// alerts only on its day.
constexpr int kMaxAhead = 366;

}  // namespace

// Each record takes its next day from today on. It is kept when the days left lie between 0 and
// its clamped days ahead. stable_sort puts the nearest first, and records with equal days keep the
// list's order.
std::vector<AnniversaryAlert> anniversaryAlerts(const std::vector<store::AnniversaryRecord>& list,
                                                cal::CalendarDay today) {
    std::vector<AnniversaryAlert> out;
    for (const store::AnniversaryRecord& a : list) {
        const std::vector<cal::Occurrence> next =
            cal::nextOccurrences(ics::annualDateOf(a), today, 1);
        // No occurrence means the date fits no year, and that record gives no alert.
        if (next.empty()) continue;
        const cal::CalendarDay d = next.front().day;
        const int left =
            cal::daysBetween(d.year, d.month, d.day, today.year, today.month, today.day);
        // With jnahead 3, a day 5 days off is skipped and one 2 days off alerts; with jnahead -1,
        // clamped to 0, it alerts only on the day itself.
        if (left < 0 || left > std::clamp<int>(a.jnahead, 0, kMaxAhead)) continue;
        AnniversaryAlert alert{a, d, left, {}};
        if (left == 0) {
            alert.text = "今天是" + a.jntitle + "（" + anniversaryDateText(a) + "）";
        } else {
            // The day it falls on, unless the stored date already says it (a Gregorian date
            // outside 2-29 in a common year).
            const std::string stored = anniversaryDateText(a);
            const std::string day = std::to_string(d.month) + "月" + std::to_string(d.day) + "日";
            // A Gregorian stored "10月6日" equals the day and stays alone; "农历八月十五" differs, giving
            // "（农历八月十五，10月6日）". A stored 2-29 that falls on 2-28 also differs and shows both.
            alert.text = "还有" + std::to_string(left) + "天：" + a.jntitle + "（" + stored +
                         (stored == day ? "" : "，" + day) + "）";
        }
        out.push_back(std::move(alert));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const AnniversaryAlert& x, const AnniversaryAlert& y) {
                         return x.daysLeft < y.daysLeft;
                     });
    return out;
}

std::string acknowledgedKey(const AnniversaryAlert& alert, cal::CalendarDay today) {
    const auto day = [](cal::CalendarDay d) {
        // Each day is packed as yyyymmdd digits: 2025-10-06 becomes "20251006".
        return std::to_string(d.year * 10000 + d.month * 100 + d.day);
    };
    return "纪念日|" + day(today) + "|" + day(alert.day) + "|" + std::to_string(alert.record.id) +
           "|" + alert.record.jntitle;
}

std::vector<AnniversaryAlert> unacknowledged(std::vector<AnniversaryAlert> alerts,
                                             cal::CalendarDay today,
                                             const std::function<bool(const std::string&)>& seen) {
    // seen is asked once per alert; the alerts left keep their order.
    std::erase_if(alerts,
                  [&](const AnniversaryAlert& a) { return seen(acknowledgedKey(a, today)); });
    return alerts;
}

std::optional<cal::CalendarDay> nextAnniversaryDay(const store::AnniversaryRecord& record,
                                                   cal::CalendarDay today) {
    const std::vector<cal::Occurrence> next =
        cal::nextOccurrences(ics::annualDateOf(record), today, 1);
    if (next.empty()) return std::nullopt;
    return next.front().day;
}

std::string anniversaryListLine(const store::AnniversaryRecord& record, cal::CalendarDay today) {
    std::string line = anniversaryLine(record);
    const std::optional<cal::CalendarDay> next = nextAnniversaryDay(record, today);
    if (!next) return line;
    const int left =
        cal::daysBetween(next->year, next->month, next->day, today.year, today.month, today.day);
    if (left == 0) return line + "  下次 今天";
    // Pads one digit to two, so month 9 gives "09", giving "2026-09-25".
    const auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    return line + "  下次 " + std::to_string(next->year) + "-" + two(next->month) + "-" +
           two(next->day) + "，还有" + std::to_string(left) + "天";
}

std::vector<calpage::GridAnniversary> gridAnniversaries(
    const std::vector<store::AnniversaryRecord>& list) {
    std::vector<calpage::GridAnniversary> out;
    out.reserve(list.size());
    // The marks keep the records' order; each holds the same annual date the alerts use.
    for (const store::AnniversaryRecord& a : list) out.push_back({ics::annualDateOf(a), a.jntitle});
    return out;
}

}  // namespace reminders
