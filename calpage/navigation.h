// Month and year navigation of the calendar page: the step buttons' rule, the month menu,
// the year box and the return to today. Keeps the displayed month within the engine's range.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "calendar/datetime.h"
#include "calendar/range.h"
#include "calpage/month_grid.h"

namespace calpage {

inline constexpr int kFirstNavYear = cal::kFirstYear;
inline constexpr int kLastNavYear = cal::kLastYear;

// Which step buttons may be used; the return-to-today button always may.
struct NavButtons {
    bool backYear = true;
    bool backMonth = true;
    bool nextMonth = true;
    bool nextYear = true;

    friend constexpr bool operator==(const NavButtons&, const NavButtons&) = default;
};
NavButtons navButtonRule(int year, int month);

// The pop-up menu on the month label; item n stands for month n.
inline constexpr std::string_view kMonthMenuTitle = "月份";
inline constexpr std::array<std::string_view, 12> kMonthMenuItems = {
    "一月", "二月", "三月", "四月", "五月",   "六月",
    "七月", "八月", "九月", "十月", "十一月", "十二月"};

// A label or edit text read as an integer the lenient way: leading blanks, an optional sign,
// then digits up to the first other character ("" and "abc" give 0, "02020" gives 2020).
// Saturates instead of overflowing.
int textToInteger(std::string_view text);

// The year typed into the year box, when it names a year the page can show.
bool parseYearEntry(std::string_view text, int& year);

// year-month-day, the day clamped to the month's last day.
cal::DateTime clampedDate(int year, int month, int day);

// The page's displayed month and the moves between months. Every move rebuilds the grid;
// a move whose button the rule disables does nothing.
class MonthNavigator {
public:
    // Shows the month of `now`, with `now`'s date as today. Precondition: cal::isValid(now).
    explicit MonthNavigator(cal::DateTime now);

    [[nodiscard]] const MonthGrid& grid() const { return grid_; }
    [[nodiscard]] const MonthViewState& state() const { return grid_.state; }
    [[nodiscard]] NavButtons buttons() const {
        return navButtonRule(grid_.state.year, grid_.state.month);
    }
    // The texts of the year and month labels: the displayed year and month in plain decimal.
    [[nodiscard]] std::string yearLabel() const { return std::to_string(grid_.state.year); }
    [[nodiscard]] std::string monthLabel() const { return std::to_string(grid_.state.month); }

    // The date the today mark follows; takes effect at the next rebuild.
    void setToday(const TodayDate& today) { today_ = today; }
    [[nodiscard]] const TodayDate& today() const { return today_; }
    // Rest days and anniversaries to mark; rebuilds the shown month at once.
    void setMarks(GridMarks marks);
    [[nodiscard]] const GridMarks& marks() const { return marks_; }

    bool monthBack();
    bool monthForward();
    bool yearBack();
    bool yearForward();
    // Back to the month of `now` (the today button, and the day change at midnight).
    void showMonthOf(cal::DateTime now);
    // Month n (1-12) of the displayed year, keeping the day as far as the month allows.
    bool pickMonth(int month);

    // The year label was clicked: the box opens holding the label's text.
    std::string beginYearEntry();
    [[nodiscard]] bool yearEntryOpen() const { return yearEntryOpen_; }
    // The box lost the focus: a year of kFirstNavYear-kLastNavYear is shown, anything else
    // changes nothing.
    // Either way the box closes. true when the page moved.
    bool endYearEntry(std::string_view text);

private:
    void show(int year, int month, int day);

    MonthGrid grid_;
    TodayDate today_;
    GridMarks marks_;
    bool yearEntryOpen_ = false;
};

}  // namespace calpage
