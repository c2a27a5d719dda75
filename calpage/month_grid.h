// The month grid of the calendar page as plain data: 42 day cells, six weeks of seven days,
// Sunday first, each with its caption, tooltip, text colour and picture. The page only paints it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/anniversary.h"
#include "calendar/datetime.h"
#include "calendar/holidays.h"
#include "calendar/lunar.h"
#include "calendar/today_date.h"

namespace calpage {

// The engine owns the date value, so the application context can hold it without this library.
using cal::TodayDate;
using cal::todayDateOf;

// The displayed month and its neighbours, as the last build left them.
struct MonthViewState {
    int year = 0;  // year, month, day, hour of the moment the grid was built for
    int month = 0;
    int day = 0;
    int hour = 0;
    int firstWeekday = 0;  // of the 1st, 1 = Sunday ... 7 = Saturday
    int prevMonthDays = 0;
    int prevYear = 0;
    int prevMonth = 0;
    int nextYear = 0;
    int nextMonth = 0;
    int leadingCount = 0;  // cells before the 1st: 1-7, a whole row when the 1st is a Sunday
    int monthDays = 0;
    int trailingCount = 0;
};

enum class CellKind { Previous, Current, Next, Blank };
enum class CellPicture { Plain, LunarFestival, GregorianFestival, Today };

inline constexpr int kCellCount = 42;
inline constexpr uint32_t kCurrentMonthTextColour = 0xFFFF00;  // 0x00BBGGRR: cyan
inline constexpr uint32_t kOtherMonthTextColour = 0x808080;    // grey

struct DayCell {
    CellKind kind = CellKind::Blank;
    int year = 0;  // the cell's Gregorian date; zeros for a blank cell
    int month = 0;
    int day = 0;
    bool hasLunar = false;  // false for blank cells and dates the lunar table does not cover
    cal::LunarDate lunar;
    std::string caption;  // day number, CR LF, lunar day name; "" for a blank cell
    // "2013年10月1日(二○一三年八月廿七日)" then the Gregorian festival, the lunar festival and
    // the birthday note; without a lunar date the bracket and the lunar festival are left out.
    // "" for a blank cell.
    std::string tooltip;
    uint32_t textColour = kOtherMonthTextColour;
    CellPicture picture = CellPicture::Plain;  // the same for the normal, hot and pressed states
    // 休 or 班 in the cell's top right corner; the tooltip then ends with " 国庆节 放假" or
    // " 国庆节 调休上班".
    cal::RestKind rest = cal::RestKind::None;
    // One of the user's anniversaries falls on the day; the tooltip ends with their titles.
    bool anniversary = false;
    // The day is 初一 of a lunar month whose first day rests on a new moon so near midnight
    // that the reckoning may be a day off (cal::isUncertainMonth); the tooltip ends with
    // kUncertainMonthNote.
    bool uncertain = false;
};

inline constexpr std::string_view kUncertainMonthNote = "此月初一接近午夜，推算可能相差一日";

struct GridAnniversary {
    cal::AnnualDate date;
    std::string title;
};

// What the grid marks beyond the festivals: rest days and the user's anniversaries.
struct GridMarks {
    const cal::HolidayCalendar* holidays = &cal::HolidayCalendar::shipped();
    std::vector<GridAnniversary> anniversaries;
};

struct MonthGrid {
    MonthViewState state;
    std::array<DayCell, kCellCount> cells;  // grid order, top left first
};

// Lays out the month that contains `date`, marking `today` when it falls in that month.
// Reuses the cells' string storage. false (grid untouched) when the moment is not valid.
bool buildMonthGrid(cal::DateTime date, const TodayDate& today, MonthGrid& grid);
bool buildMonthGrid(cal::DateTime date, const TodayDate& today, const GridMarks& marks,
                    MonthGrid& grid);
MonthGrid buildMonthGrid(cal::DateTime date, const TodayDate& today);

// Where cell `index` (1-42) sits on the calendar page.
struct CellRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
CellRect dayCellRect(int index);

// The moment a click on the cell opens in the almanac: the cell's day at the time of day of
// `now`. None for a blank cell. Precondition: cal::isValid(now).
// The cell an arrow key moves to from cell `index` (1-42): Left/Right by a day, Up/Down by a
// week (`step` -1, 1, -7, 7). A step out of the grid stays on `index`.
int cellAfterStep(int index, int step);

std::optional<cal::DateTime> almanacMomentOfCell(const DayCell& cell, cal::DateTime now);

}  // namespace calpage
