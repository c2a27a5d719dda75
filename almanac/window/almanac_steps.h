// The almanac window's moves of its moment, without the window: steps by a day or a double
// hour kept inside the range the engine covers, and which step button stays disabled.
#pragma once

#include "calendar/datetime.h"

namespace almanac {

// 1900-01-01 00:00:00 and 2199-12-31 23:59:59 (calendar/range.h): the moments the day sheet
// can be made for.
cal::DateTime firstAlmanacMoment();
cal::DateTime lastAlmanacMoment();
// The moment itself when it lies in the range, else the nearer end.
cal::DateTime clampAlmanacMoment(cal::DateTime m);

enum class AlmanacStep { BackDay, NextDay, BackHour, NextHour };

struct StepResult {
    cal::DateTime moment;
    bool buttonDisabled = false;  // the pressed button stays disabled
};

// Moves `m` by the step and clamps the result into the range. The pressed button stays
// disabled on reaching its bound date (the range's first day going back, its last going
// forward, as the calendar page's range has it) or when the range's own end stops it.
StepResult stepAlmanacMoment(cal::DateTime m, AlmanacStep step);

// A day picked in the month calendar keeps the time of day of the current moment.
cal::DateTime pickedDayMoment(int year, int month, int day, cal::DateTime current);

}  // namespace almanac
