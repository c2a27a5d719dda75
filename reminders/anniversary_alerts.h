// Which anniversaries speak up today: on their day and on each of the days ahead the user
// asked for, with the pop-up's text; and the same records as month-grid marks.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/anniversary.h"
#include "calpage/month_grid.h"
#include "store/records.h"

namespace reminders {

struct AnniversaryAlert {
    store::AnniversaryRecord record;
    cal::CalendarDay day;  // the Gregorian day it falls on
    int daysLeft = 0;      // 0 = today
    std::string
        text;  // "今天是奶奶生日（农历八月十五）", "还有3天：奶奶生日（农历八月十五，10月6日）"
};

// The anniversaries falling within their days ahead of `today`, nearest first.
std::vector<AnniversaryAlert> anniversaryAlerts(const std::vector<store::AnniversaryRecord>& list,
                                                cal::CalendarDay today);

// The title of the anniversaries' pop-up.
inline constexpr std::string_view kAnniversaryPopupTitle = "纪念日提醒";

// The key under which an alert the user acknowledged is remembered for `today`: the record
// (id and title, so a reused id is a new key), the day it falls on and the day it was seen.
std::string acknowledgedKey(const AnniversaryAlert& alert, cal::CalendarDay today);
// The alerts whose key `seen` does not know: the ones still to show today.
std::vector<AnniversaryAlert> unacknowledged(std::vector<AnniversaryAlert> alerts,
                                             cal::CalendarDay today,
                                             const std::function<bool(const std::string&)>& seen);

// The next day each record falls on, from `today` on (today itself included); nothing for
// a record no year can hold.
std::optional<cal::CalendarDay> nextAnniversaryDay(const store::AnniversaryRecord& record,
                                                   cal::CalendarDay today);

// The editor's list line with the next date: "农历八月十五  奶奶生日（生日）  下次 2026-09-25，
// 还有12天", "… 下次 今天"; without a next date, the line alone.
std::string anniversaryListLine(const store::AnniversaryRecord& record, cal::CalendarDay today);

// The records as the month grid and the today panel mark them.
std::vector<calpage::GridAnniversary> gridAnniversaries(
    const std::vector<store::AnniversaryRecord>& list);

}  // namespace reminders
