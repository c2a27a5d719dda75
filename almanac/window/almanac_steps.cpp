// The day and double-hour steps of the almanac window's moment, clamped to the engine's range.
#include "almanac/window/almanac_steps.h"

#include "calendar/range.h"

namespace almanac {

cal::DateTime firstAlmanacMoment() {
    return cal::makeDateTime(cal::kFirstYear, cal::kFirstMonth, cal::kFirstDay, 0, 0, 0);
}
cal::DateTime lastAlmanacMoment() { return cal::makeDateTime(cal::kLastYear, 12, 31, 23, 59, 59); }

// The lower bound is tested in negated form on the days field alone, so a value that fails that
// comparison for any reason lands on the first moment; the upper bound uses the full ordering.
cal::DateTime clampAlmanacMoment(cal::DateTime m) {
    if (!(m.days >= firstAlmanacMoment().days)) return firstAlmanacMoment();  // also NaN
    if (m > lastAlmanacMoment()) return lastAlmanacMoment();
    return m;
}

// The input is clamped before it moves, so a moment outside the range steps from the nearer end.
// The flag depends only on the civil date reached. For example, NextDay from 2199-12-30 10:00
// gives 2199-12-31 10:00, so the button is disabled. NextDay from 2199-12-31 10:00 overshoots and
// is clamped to 23:59:59 on the same last day.
StepResult stepAlmanacMoment(cal::DateTime m, AlmanacStep step) {
    const bool back = step == AlmanacStep::BackDay || step == AlmanacStep::BackHour;
    const int64_t seconds =
        (step == AlmanacStep::BackDay || step == AlmanacStep::NextDay) ? 86400 : 7200;
    const cal::DateTime moved = cal::addSeconds(clampAlmanacMoment(m), back ? -seconds : seconds);
    StepResult r;
    r.moment = clampAlmanacMoment(moved);
    const cal::CivilTime c = cal::civil(r.moment);
    if (back)
        r.buttonDisabled =
            c.year == cal::kFirstYear && c.month == cal::kFirstMonth && c.day == cal::kFirstDay;
    else
        r.buttonDisabled = c.year == cal::kLastYear && c.month == 12 && c.day == 31;
    return r;
}

// The current moment is clamped before its time of day is taken. The result is clamped again
// because the picked day can lie outside the range.
cal::DateTime pickedDayMoment(int year, int month, int day, cal::DateTime current) {
    const cal::CivilTime t = cal::civil(clampAlmanacMoment(current));
    return clampAlmanacMoment(cal::makeDateTime(year, month, day, t.hour, t.minute, t.second));
}

}  // namespace almanac
