// Today's Gregorian date as a value: what the calendar page marks as today and the context
// keeps for the other windows. Plain data, so the context needs no page code to hold it.
#pragma once

#include "calendar/calendar_day.h"
#include "calendar/datetime.h"

namespace cal {

// All zeros before the first clock reading.
using TodayDate = CalendarDay;

// Precondition: isValid(now).
inline TodayDate todayDateOf(DateTime now) {
    const CivilTime c = civil(now);
    return {c.year, c.month, c.day};
}

}  // namespace cal
