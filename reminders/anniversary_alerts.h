// Which anniversaries speak up today: on their day and on each of the days ahead the user
// asked for, with the pop-up's text; and the same records as month-grid marks.
#pragma once

#include <string>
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

// The records as the month grid and the today panel mark them.
std::vector<calpage::GridAnniversary> gridAnniversaries(
    const std::vector<store::AnniversaryRecord>& list);

}  // namespace reminders
