// One Gregorian day as year, month and day: today, a day the user names, an anniversary's
// occurrence. The one plain date every folder passes around.
#pragma once

namespace cal {

struct CalendarDay {
    int year = 0;
    int month = 0;
    int day = 0;

    friend constexpr bool operator==(const CalendarDay&, const CalendarDay&) = default;
    friend constexpr auto operator<=>(const CalendarDay&, const CalendarDay&) = default;
};

}  // namespace cal
