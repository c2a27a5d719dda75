// The moves of the navigation row and the rule that keeps them inside the lunar table.
#include "calpage/navigation.h"

#include <climits>
#include <utility>

namespace calpage {

// Year steps are refused only in the first or last navigable year itself, and month steps only at
// January of the first year or December of the last. For example, March of kFirstNavYear keeps
// backMonth but loses backYear.
NavButtons navButtonRule(int year, int month) {
    NavButtons b;
    b.backYear = year != kFirstNavYear;
    b.nextYear = year != kLastNavYear;
    b.backMonth = !(year == kFirstNavYear && month == 1);
    b.nextMonth = !(year == kLastNavYear && month == 12);
    return b;
}

// Only spaces and tabs are skipped. The value is capped at INT_MAX as soon as it passes it, so
// "-99999999999" yields -INT_MAX, never INT_MIN. "  -12x" gives -12.
int textToInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) {
            value = INT_MAX;
            break;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

// `year` is written only on success, so a refused entry leaves the caller's value untouched.
bool parseYearEntry(std::string_view text, int& year) {
    int value = textToInteger(text);
    if (value < kFirstNavYear || value > kLastNavYear) return false;
    year = value;
    return true;
}

// The day is clamped on both sides, so (2023, 2, 31) gives 28 February and day 0 gives the 1st.
// The month is not checked.
cal::DateTime clampedDate(int year, int month, int day) {
    int last = cal::daysInMonth(year, month);
    if (day > last) day = last;
    if (day < 1) day = 1;
    return cal::makeDateTime(year, month, day);
}

// The grid is built after today_ is set, so the today mark is present from the start. marks_
// starts with the shipped holiday calendar.
MonthNavigator::MonthNavigator(cal::DateTime now) : today_(todayDateOf(now)) {
    buildMonthGrid(now, today_, marks_, grid_);
}

void MonthNavigator::show(int year, int month, int day) {
    buildMonthGrid(clampedDate(year, month, day), today_, marks_, grid_);
}

// The rebuild keeps the displayed year, month and day, so the page stays on its month.
void MonthNavigator::setMarks(GridMarks marks) {
    marks_ = std::move(marks);
    show(grid_.state.year, grid_.state.month, grid_.state.day);
}

bool MonthNavigator::monthBack() {
    if (!buttons().backMonth) return false;
    // The prev fields come from the last build, and the rule is checked on the month shown before
    // the move.
    show(state().prevYear, state().prevMonth, 1);
    return true;
}

bool MonthNavigator::monthForward() {
    if (!buttons().nextMonth) return false;
    show(state().nextYear, state().nextMonth, 1);
    return true;
}

bool MonthNavigator::yearBack() {
    if (!buttons().backYear) return false;
    show(state().year - 1, state().month, 1);
    return true;
}

bool MonthNavigator::yearForward() {
    if (!buttons().nextYear) return false;
    show(state().year + 1, state().month, 1);
    return true;
}

// Unlike show(), this path keeps `now` as given, with no day clamping.
void MonthNavigator::showMonthOf(cal::DateTime now) { buildMonthGrid(now, today_, marks_, grid_); }

bool MonthNavigator::pickMonth(int month) {
    if (month < 1 || month > 12) return false;
    // The kept day is clamped, so the 31st becomes the 30th in a 30-day month.
    show(state().year, month, state().day);
    return true;
}

std::string MonthNavigator::beginYearEntry() {
    yearEntryOpen_ = true;
    return yearLabel();
}

bool MonthNavigator::endYearEntry(std::string_view text) {
    // The box closes even when the entry fails. Text arriving while the box is closed is ignored.
    const bool wasOpen = yearEntryOpen_;
    yearEntryOpen_ = false;
    int year = 0;
    if (!wasOpen || !parseYearEntry(text, year)) return false;
    show(year, state().month, state().day);
    return true;
}

}  // namespace calpage
