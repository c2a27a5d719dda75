// The navigation row: the step buttons' rule at the range ends, the moves, the month menu
// and the year box.
#include "calpage/navigation.h"

#include <gtest/gtest.h>

#include <climits>

#include "calendar/calendar.h"

namespace calpage {
namespace {

// The page opened on 14 October 2013 and moved to year-month by the month menu and year box.
MonthNavigator navigatorAt(int year, int month) {
    // Opens on 14 October 2013 at 09:30. The year box has to be opened with beginYearEntry before
    // endYearEntry, since a closed box changes nothing (see the test at 699); the month menu is
    // then applied.
    MonthNavigator nav(cal::makeDateTime(2013, 10, 14, 9, 30));
    nav.beginYearEntry();
    EXPECT_TRUE(nav.endYearEntry(std::to_string(year)));
    EXPECT_TRUE(nav.pickMonth(month));
    return nav;
}

// The buttons are back year, back month, next month and next year. A button is disabled only when
// its step would land outside 1900-01 to 2199-12: at 1900-12, back year would reach 1899-12, while
// back month reaches 1900-11 and stays enabled.
TEST(NavButtonRule, DisablesOnlyTheStepsThatLeaveTheRange) {
    struct Case {
        int year, month;
        NavButtons buttons;  // backYear, backMonth, nextMonth, nextYear
    } cases[] = {
        {1900, 1, {false, false, true, true}},  {1900, 2, {false, true, true, true}},
        {1900, 12, {false, true, true, true}},  {1901, 1, {true, true, true, true}},
        {2013, 10, {true, true, true, true}},   {2198, 12, {true, true, true, true}},
        {2199, 1, {true, true, true, false}},   {2199, 11, {true, true, true, false}},
        {2199, 12, {true, true, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(navButtonRule(c.year, c.month), c.buttons) << c.year << '-' << c.month;
}

TEST(MonthNavigator, OpensOnTheCurrentMonthWithTodayMarked) {
    MonthNavigator nav(cal::makeDateTime(2013, 10, 14, 9, 30));
    EXPECT_EQ(nav.yearLabel(), "2013");
    EXPECT_EQ(nav.monthLabel(), "10");
    // A default NavButtons compares equal to all four enabled, as the rule gives for 2013-10.
    EXPECT_EQ(nav.buttons(), NavButtons{});
    EXPECT_EQ(nav.state().day, 14);
    EXPECT_EQ(nav.grid().cells[nav.state().leadingCount + 13].picture, CellPicture::Today);
}

TEST(MonthNavigator, StepsAcrossYearEnds) {
    MonthNavigator nav = navigatorAt(2013, 12);
    // A month step opens the new month on its 1st, while a year step keeps the month.
    EXPECT_TRUE(nav.monthForward());
    EXPECT_EQ(nav.yearLabel(), "2014");
    EXPECT_EQ(nav.monthLabel(), "1");
    EXPECT_EQ(nav.state().day, 1);
    EXPECT_TRUE(nav.monthBack());
    EXPECT_TRUE(nav.monthBack());
    EXPECT_EQ(nav.yearLabel(), "2013");
    EXPECT_EQ(nav.monthLabel(), "11");
    EXPECT_TRUE(nav.yearForward());
    EXPECT_EQ(nav.yearLabel(), "2014");
    EXPECT_EQ(nav.monthLabel(), "11");
}

TEST(MonthNavigator, YearBackThenMonthBackReachesTheFirstMonth) {
    MonthNavigator nav = navigatorAt(1901, 3);
    EXPECT_TRUE(nav.yearBack());
    EXPECT_EQ(nav.yearLabel(), "1900");
    EXPECT_EQ(nav.monthLabel(), "3");
    // Back year stays disabled in 1900 whatever the month, because any step from 1900 lands in
    // 1899.
    EXPECT_EQ(nav.buttons(), (NavButtons{false, true, true, true}));
    EXPECT_TRUE(nav.monthBack());
    EXPECT_TRUE(nav.monthBack());
    EXPECT_EQ(nav.monthLabel(), "1");
    EXPECT_EQ(nav.buttons(), (NavButtons{false, false, true, true}));
    // The disabled steps do nothing.
    EXPECT_FALSE(nav.monthBack());
    EXPECT_FALSE(nav.yearBack());
    EXPECT_EQ(nav.yearLabel(), "1900");
    EXPECT_EQ(nav.monthLabel(), "1");
}

TEST(MonthNavigator, NoStepForwardFromTheLastMonth) {
    MonthNavigator nav = navigatorAt(2199, 12);
    EXPECT_EQ(nav.buttons(), (NavButtons{true, true, false, false}));
    EXPECT_FALSE(nav.monthForward());
    EXPECT_FALSE(nav.yearForward());
    EXPECT_EQ(nav.yearLabel(), "2199");
    EXPECT_EQ(nav.monthLabel(), "12");
    EXPECT_TRUE(nav.yearBack());
    EXPECT_EQ(nav.buttons(), NavButtons{});
}

TEST(MonthNavigator, MonthMenuKeepsTheDayAsFarAsTheMonthAllows) {
    MonthNavigator nav(cal::makeDateTime(2013, 10, 31, 9));
    EXPECT_EQ(kMonthMenuItems[0], "一月");
    EXPECT_EQ(kMonthMenuItems[11], "十二月");
    // Day 31 is clamped to February 2013's last day, 28. Months 0 and 13 are refused and change
    // nothing, and the menu items are indexed from 0.
    EXPECT_TRUE(nav.pickMonth(2));
    EXPECT_EQ(nav.monthLabel(), "2");
    EXPECT_EQ(nav.state().day, 28);
    EXPECT_EQ(nav.state().monthDays, 28);
    EXPECT_FALSE(nav.pickMonth(0));
    EXPECT_FALSE(nav.pickMonth(13));
    EXPECT_EQ(nav.monthLabel(), "2");

    MonthNavigator first = navigatorAt(1900, 5);
    EXPECT_TRUE(first.pickMonth(1));
    EXPECT_EQ(first.buttons(), (NavButtons{false, false, true, true}));
}

// The typed text is read like a label, so leading spaces and zeros are accepted, and the value
// must fall within 1900 to 2199. In every case the month and day stay as they were, and the box
// closes.
TEST(MonthNavigator, YearBoxAcceptsOnlyTheShownRange) {
    struct Case {
        const char* typed;
        bool moves;
        const char* year;  // label afterwards
    } cases[] = {
        {"1899", false, "2013"}, {"2200", false, "2013"},  {"", false, "2013"},
        {"abc", false, "2013"},  {"-2020", false, "2013"}, {"1900", true, "1900"},
        {"2199", true, "2199"},  {" 2020", true, "2020"},  {"02020", true, "2020"},
    };
    for (const Case& c : cases) {
        MonthNavigator nav(cal::makeDateTime(2013, 10, 14, 9));
        EXPECT_EQ(nav.beginYearEntry(), "2013");
        EXPECT_TRUE(nav.yearEntryOpen());
        EXPECT_EQ(nav.endYearEntry(c.typed), c.moves) << c.typed;
        EXPECT_FALSE(nav.yearEntryOpen());
        EXPECT_EQ(nav.yearLabel(), c.year) << c.typed;
        EXPECT_EQ(nav.monthLabel(), "10") << c.typed;
        EXPECT_EQ(nav.state().day, 14) << c.typed;
    }
    MonthNavigator last(cal::makeDateTime(2013, 10, 14, 9));
    last.beginYearEntry();
    last.endYearEntry("2199");
    EXPECT_EQ(last.buttons(), (NavButtons{true, true, true, false}));
}

// Without beginYearEntry the box is not open, so the typed year is refused.
TEST(MonthNavigator, YearBoxThatWasNotOpenChangesNothing) {
    MonthNavigator nav(cal::makeDateTime(2013, 10, 14, 9));
    EXPECT_FALSE(nav.endYearEntry("2020"));
    EXPECT_EQ(nav.yearLabel(), "2013");
}

TEST(MonthNavigator, ReturnsToTheCurrentMonthAndFollowsTheRule) {
    MonthNavigator nav = navigatorAt(1900, 1);
    ASSERT_EQ(nav.buttons(), (NavButtons{false, false, true, true}));
    // Midnight: today becomes 15 October and the grid jumps back to it.
    const cal::DateTime midnight = cal::makeDateTime(2013, 10, 15, 0, 0, 1);
    // Today is updated first, so the month shown next marks the 15th rather than the 14th.
    nav.setToday(todayDateOf(midnight));
    nav.showMonthOf(midnight);
    EXPECT_EQ(nav.yearLabel(), "2013");
    EXPECT_EQ(nav.monthLabel(), "10");
    EXPECT_EQ(nav.buttons(), NavButtons{});
    EXPECT_EQ(nav.grid().cells[nav.state().leadingCount + 14].picture, CellPicture::Today);
    EXPECT_NE(nav.grid().cells[nav.state().leadingCount + 13].picture, CellPicture::Today);
}

// Leading spaces are skipped, then an optional sign, then digits up to the first non-digit; no
// digits gives 0. Overflow saturates at INT_MAX, or at -INT_MAX when negative, not INT_MIN.
TEST(TextToInteger, ReadsLeadingDigitsLikeALabel) {
    const std::pair<const char*, int> cases[] = {{"", 0},
                                                 {"abc", 0},
                                                 {"2020", 2020},
                                                 {" 2020", 2020},
                                                 {"02020", 2020},
                                                 {"2020abc", 2020},
                                                 {"-5", -5},
                                                 {"+7", 7},
                                                 {"20 20", 20},
                                                 {"99999999999", INT_MAX},
                                                 {"-99999999999", -INT_MAX}};
    for (auto [text, value] : cases) EXPECT_EQ(textToInteger(text), value) << text;
}

// A day past the month's end gives its last day (29 in leap-year February 2012), and day 0 gives
// the 1st.
TEST(ClampedDate, StopsAtTheMonthsLastDay) {
    const struct {
        int y, m, d, day;
    } cases[] = {{2013, 2, 31, 28},
                 {2012, 2, 31, 29},
                 {2013, 4, 31, 30},
                 {2013, 1, 31, 31},
                 {2013, 3, 0, 1}};
    for (auto c : cases)
        EXPECT_EQ(cal::civil(clampedDate(c.y, c.m, c.d)).day, c.day)
            << c.y << '-' << c.m << '-' << c.d;
}

}  // namespace
}  // namespace calpage
