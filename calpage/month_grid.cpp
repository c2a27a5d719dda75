// Fills the 42 cells of a month: leading days of the previous month, the month itself, and
// trailing days of the next; pictures from the festival tables and today's date.
#include "calpage/month_grid.h"

#include <algorithm>
#include <charconv>

#include "calendar/texts.h"
#include "calpage/festivals.h"
#include "calpage/today_panel.h"

namespace calpage {
namespace {

// The grid never shows days outside the engine's range: the first month's leading cells and the
// last month's trailing cells stay blank.
constexpr int kFirstGridYear = cal::kFirstYear;
constexpr int kLastGridYear = cal::kLastYear;
// The first grid month starts on 1 January, so blanking only that month's leading cells keeps
// every shown day inside the engine range.
static_assert(cal::kFirstMonth == 1 && cal::kFirstDay == 1);

// Writes the decimal digits straight into the string without building a temporary std::string.
void appendNumber(std::string& out, int value) {
    char digits[12];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// The Gregorian date, then the lunar date in brackets when there is one (闰 before a leap month's
// name), then the Gregorian festival, the lunar festival and the birthday note, each "" when
// absent.
void fillTooltip(std::string& out, int year, int month, int day, const cal::LunarDate* lunar,
                 std::string_view gregorianKey, std::string_view lunarKey) {
    out.clear();
    appendNumber(out, year);
    out += "年";
    appendNumber(out, month);
    out += "月";
    appendNumber(out, day);
    out += "日";
    if (lunar) {
        out += "(";
        out += cal::lunarYearDigits(lunar->year);
        out += "年";
        if (lunar->leap) out += "闰";
        out += cal::lunarMonthName(lunar->month);
        out += cal::lunarDayName(lunar->day);
        out += "日)";
    }
    out += gregorianFestivalName(gregorianKey);
    if (lunar) out += lunarFestivalName(lunarKey);
    out += birthdayNote(gregorianKey);
}

// The days of the shown weeks on which an anniversary falls, with its title.
struct AnniversaryDays {
    // Titles are pointers into the list passed to collect, so they stay valid only while that list
    // is unchanged.
    std::vector<std::pair<cal::CalendarDay, const std::string*>> days;

    // Days outside the shown weeks may be gathered too; markAnniversaries keeps only exact
    // matches.
    void collect(const std::vector<GridAnniversary>& list, int year) {
        days.clear();
        // The grid spans three Gregorian months; a lunar year starts in Jan or Feb.
        for (const GridAnniversary& a : list)
            for (int y = year - 1; y <= year + 1; ++y)
                if (auto d = cal::occurrenceIn(a.date, y)) days.emplace_back(*d, &a.title);
    }
};

// Cells come in date order, so one pass over the table's rows of the shown weeks marks them.
class RestCursor {
public:
    // The bounds are yyyymmdd numbers, so a bound such as day 31 of a 30-day month still ends the
    // range correctly.
    RestCursor(const cal::HolidayCalendar& holidays, std::int32_t first, std::int32_t last)
        : holidays_(holidays), rows_(holidays.entriesBetween(first, last)) {}

    // The cursor only moves forward, so cells must come in rising date order; the grid loop gives
    // that, and blank cells lie only at its ends. Example: 2024-02-10 gives the key 20240210.
    void mark(DayCell& cell) {
        const std::int32_t key = cell.year * 10000 + cell.month * 100 + cell.day;
        while (next_ < rows_.size() && rows_[next_].key < key) ++next_;
        // Cells are reused between builds, so the old mark is cleared first.
        cell.rest = cal::RestKind::None;
        if (next_ == rows_.size() || rows_[next_].key != key) return;
        const cal::RestEntry& r = rows_[next_];
        cell.rest = r.kind;
        cell.tooltip += ' ';
        cell.tooltip += holidays_.nameOf(r);
        cell.tooltip += r.kind == cal::RestKind::Off ? " 放假" : " 调休上班";
    }

private:
    const cal::HolidayCalendar& holidays_;
    std::span<const cal::RestEntry> rows_;
    std::size_t next_ = 0;
};

// Every matching entry adds its title, so two anniversaries on one day both appear in the tooltip.
void markAnniversaries(DayCell& cell, const AnniversaryDays& found) {
    cell.anniversary = false;
    const cal::CalendarDay today{cell.year, cell.month, cell.day};
    for (const auto& [day, title] : found.days) {
        if (day != today) continue;
        cell.anniversary = true;
        cell.tooltip += ' ';
        cell.tooltip += *title;
    }
}

// Every field is written here because cells keep their values from the previous build.
void fillCell(DayCell& cell, CellKind kind, int year, int month, int day) {
    cell.kind = kind;
    cell.year = year;
    cell.month = month;
    cell.day = day;
    cell.textColour = kind == CellKind::Current ? kCurrentMonthTextColour : kOtherMonthTextColour;
    cell.hasLunar = cal::toLunar(year, month, day, cell.lunar);
    if (!cell.hasLunar) cell.lunar = {};

    const std::string gregorianKey = festivalKey(month, day);
    // The leap flag plays no part: a leap month shares its month's festivals.
    const std::string lunarKey =
        cell.hasLunar ? festivalKey(cell.lunar.month, cell.lunar.day) : std::string();

    cell.picture = CellPicture::Plain;
    // A lunar festival wins over a Gregorian one; a find result above 0 means the key occurs in
    // the table.
    if (cell.hasLunar && findLunarFestival(lunarKey) > 0) {
        cell.picture = CellPicture::LunarFestival;
    } else if (findGregorianFestival(gregorianKey) > 0) {
        cell.picture = CellPicture::GregorianFestival;
    }

    fillTooltip(cell.tooltip, year, month, day, cell.hasLunar ? &cell.lunar : nullptr, gregorianKey,
                lunarKey);
    // The note appears only on the first day of a lunar month that isUncertainMonth reports.
    cell.uncertain = cell.hasLunar && cell.lunar.day == 1 && cal::isUncertainMonth(cell.lunar);
    if (cell.uncertain) {
        cell.tooltip += ' ';
        cell.tooltip += kUncertainMonthNote;
    }
    cell.caption.clear();
    appendNumber(cell.caption, day);
    // The caption has two lines: the Gregorian day number, then the lunar day name when there is
    // one.
    cell.caption += "\r\n";
    if (cell.hasLunar) cell.caption += cal::lunarDayName(cell.lunar.day);
}

// Resets every field, so a blank cell shows nothing left over from an earlier build.
void blankCell(DayCell& cell) {
    cell.kind = CellKind::Blank;
    cell.year = cell.month = cell.day = 0;
    cell.hasLunar = false;
    cell.lunar = {};
    cell.caption.clear();
    cell.tooltip.clear();
    cell.textColour = kOtherMonthTextColour;
    cell.picture = CellPicture::Plain;
    cell.rest = cal::RestKind::None;
    cell.anniversary = false;
    cell.uncertain = false;
}

}  // namespace

bool buildMonthGrid(cal::DateTime date, const TodayDate& today, MonthGrid& grid) {
    // A default-constructed GridMarks, shared by all calls of this overload.
    static const GridMarks kShippedOnly;
    return buildMonthGrid(date, today, kShippedOnly, grid);
}

bool buildMonthGrid(cal::DateTime date, const TodayDate& today, const GridMarks& marks,
                    MonthGrid& grid) {
    if (!cal::isValid(date)) return false;
    const cal::CivilTime c = cal::civil(date);

    MonthViewState& s = grid.state;
    s.year = c.year;
    s.month = c.month;
    s.day = c.day;
    s.hour = c.hour;
    s.firstWeekday = cal::weekday(c.year, c.month, 1) + 1;
    s.prevYear = c.month == 1 ? c.year - 1 : c.year;
    s.prevMonth = c.month == 1 ? 12 : c.month - 1;
    s.nextYear = c.month == 12 ? c.year + 1 : c.year;
    s.nextMonth = c.month == 12 ? 1 : c.month + 1;
    s.prevMonthDays = cal::daysInMonth(s.prevYear, s.prevMonth);
    s.monthDays = cal::daysInMonth(c.year, c.month);
    // A month starting on Sunday still shows a whole week of the previous month.
    s.leadingCount = s.firstWeekday == 1 ? 7 : s.firstWeekday - 1;
    s.trailingCount = kCellCount - s.leadingCount - s.monthDays;

    // Per thread, so the vector's capacity is reused across builds; collect clears it first.
    thread_local AnniversaryDays anniversaryDays;
    anniversaryDays.collect(marks.anniversaries, c.year);
    // Spans day 1 of the previous month to the last possible day of the next, which covers every
    // shown cell.
    RestCursor rest(marks.holidays ? *marks.holidays : cal::HolidayCalendar::shipped(),
                    s.prevYear * 10000 + s.prevMonth * 100 + 1,
                    s.nextYear * 10000 + s.nextMonth * 100 + 31);

    const bool firstMonthShown = c.year == kFirstGridYear && c.month == 1;
    const bool lastMonthShown = c.year == kLastGridYear && c.month == 12;
    for (int i = 1; i <= kCellCount; ++i) {
        DayCell& cell = grid.cells[i - 1];
        const bool leading = i <= s.leadingCount;
        const bool trailing = i > s.leadingCount + s.monthDays;
        if ((leading && firstMonthShown) || (trailing && lastMonthShown)) {
            blankCell(cell);
        } else if (leading) {
            fillCell(cell, CellKind::Previous, s.prevYear, s.prevMonth,
                     s.prevMonthDays - s.leadingCount + i);
        } else if (!trailing) {
            fillCell(cell, CellKind::Current, c.year, c.month, i - s.leadingCount);
        } else {
            fillCell(cell, CellKind::Next, s.nextYear, s.nextMonth,
                     i - s.leadingCount - s.monthDays);
        }
        // Blank cells skip both marks; blankCell has already cleared them.
        if (cell.kind == CellKind::Blank) continue;
        rest.mark(cell);
        markAnniversaries(cell, anniversaryDays);
    }

    // Today is marked only when the shown month is today's month, and it replaces any festival
    // picture.
    if (today.year == c.year && today.month == c.month) {
        int index = today.day + s.leadingCount;
        if (index >= 1 && index <= kCellCount) grid.cells[index - 1].picture = CellPicture::Today;
    }
    return true;
}

MonthGrid buildMonthGrid(cal::DateTime date, const TodayDate& today) {
    MonthGrid grid;
    buildMonthGrid(date, today, grid);
    return grid;
}

// Seven columns, 40 by 30 pixels per step from (21, 325); index 9 is column 1, row 1, so it starts
// at (61, 355).
CellRect dayCellRect(int index) {
    const int column = (index - 1) % 7;
    const int row = (index - 1) / 7;
    return {column * 40 + 21, row * 30 + 325, 38, 28};
}

int cellAfterStep(int index, int step) {
    // A step that would leave the grid keeps the index: 40 plus 7 is past kCellCount, so 40 is
    // returned.
    const int to = index + step;
    return to >= 1 && to <= kCellCount ? to : index;
}

std::optional<cal::DateTime> almanacMomentOfCell(const DayCell& cell, cal::DateTime now) {
    // Only blank cells have an empty tooltip, because fillCell always writes the date into it.
    if (cell.tooltip.empty()) return std::nullopt;
    // The time the clock shows: 23:59:59.6 is still 23:59:59 of the day clicked.
    const cal::CivilTime t = cal::civil(shownSecond(now));
    return cal::makeDateTime(cell.year, cell.month, cell.day, t.hour, t.minute, t.second);
}

}  // namespace calpage
