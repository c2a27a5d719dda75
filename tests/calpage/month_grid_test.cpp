// The 42 cells of a month: which days they show, their captions, tooltips, colours and
// pictures, the today mark, and the moment a click opens.
#include "calpage/month_grid.h"

#include <gtest/gtest.h>

#include "calendar/calendar.h"
#include "calpage/navigation.h"

namespace calpage {
namespace {

// Builds the grid from the 1st of the month at midnight, with a default TodayDate unless one is
// passed.
MonthGrid gridOf(int year, int month, TodayDate today = {}) {
    return buildMonthGrid(cal::makeDateTime(year, month, 1), today);
}

// Gives gtest a comparable and printable date for each cell.
struct Ymd {
    int year, month, day;
};
Ymd dateOf(const DayCell& c) { return {c.year, c.month, c.day}; }
bool operator==(Ymd a, Ymd b) { return a.year == b.year && a.month == b.month && a.day == b.day; }
std::ostream& operator<<(std::ostream& os, Ymd d) {
    return os << d.year << '-' << d.month << '-' << d.day;
}

// The grid is six weeks of 42 cells starting on Sunday. The leading count is the 1st's weekday
// counted from Sunday, except that a Sunday 1st gets a full week of 7, and the trailing cells fill
// the rest. For October 2013 that is 2 + 31 + 9 = 42, and for February 2015 it is 7 + 28 + 7.
TEST(MonthGrid, LaysOutTheWeeksAroundTheMonth) {
    struct Case {
        int year, month;
        int leading, days, trailing;
        Ymd first, firstOfMonth, last;
    } cases[] = {
        // 1 October 2013 is a Tuesday.
        {2013, 10, 2, 31, 9, {2013, 9, 29}, {2013, 10, 1}, {2013, 11, 9}},
        // 1 September 2013 is a Sunday: a whole week of August comes first.
        {2013, 9, 7, 30, 5, {2013, 8, 25}, {2013, 9, 1}, {2013, 10, 5}},
        // February 2015 starts on a Sunday and has 28 days.
        {2015, 2, 7, 28, 7, {2015, 1, 25}, {2015, 2, 1}, {2015, 3, 7}},
        {2012, 2, 3, 29, 10, {2012, 1, 29}, {2012, 2, 1}, {2012, 3, 10}},
        {1902, 1, 3, 31, 8, {1901, 12, 29}, {1902, 1, 1}, {1902, 2, 8}},
        // A Saturday 1st: six leading cells.
        {2000, 1, 6, 31, 5, {1999, 12, 26}, {2000, 1, 1}, {2000, 2, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << '-' << c.month);
        MonthGrid g = gridOf(c.year, c.month);
        EXPECT_EQ(g.state.leadingCount, c.leading);
        EXPECT_EQ(g.state.monthDays, c.days);
        EXPECT_EQ(g.state.trailingCount, c.trailing);
        EXPECT_EQ(dateOf(g.cells[0]), c.first);
        EXPECT_EQ(dateOf(g.cells[c.leading]), c.firstOfMonth);
        EXPECT_EQ(dateOf(g.cells[41]), c.last);
    }
}

TEST(MonthGrid, October2013) {
    MonthGrid g = gridOf(2013, 10);
    // The weekday here counts Sunday as 1, so Tuesday is 3 and leaves 3 - 1 = 2 leading cells.
    EXPECT_EQ(g.state.firstWeekday, 3);
    EXPECT_EQ(g.state.prevMonthDays, 30);
    for (int i : {0, 1}) {
        EXPECT_EQ(g.cells[i].kind, CellKind::Previous);
        EXPECT_EQ(g.cells[i].textColour, kOtherMonthTextColour);
    }
    EXPECT_EQ(g.cells[0].day, 29);
    EXPECT_EQ(g.cells[1].day, 30);
    EXPECT_EQ(g.cells[2].kind, CellKind::Current);
    // The caption is the Gregorian day, then CR LF, then the lunar day name.
    EXPECT_EQ(g.cells[2].caption, "1\r\n廿七");
    EXPECT_EQ(g.cells[2].textColour, kCurrentMonthTextColour);
    // The tooltip holds the Gregorian date, the lunar date in parentheses, the festival names, and
    // then the rest-day note.
    EXPECT_EQ(g.cells[2].tooltip,
              "2013年10月1日(二○一三年八月廿七日)国庆节 国际音乐日 国际老人节 国庆节 放假");
    EXPECT_EQ(dateOf(g.cells[32]), (Ymd{2013, 10, 31}));
    // 2 + 31 cells leave nine trailing cells: 1-9 November.
    EXPECT_EQ(g.state.trailingCount, 9);
    for (int i = 33; i < 42; ++i) {
        EXPECT_EQ(g.cells[i].kind, CellKind::Next) << i;
        // Cell 33 is the first cell after the 2 + 31 leading and current cells, so i - 32 gives 1
        // November onwards.
        EXPECT_EQ(dateOf(g.cells[i]), (Ymd{2013, 11, i - 32})) << i;
        EXPECT_EQ(g.cells[i].textColour, kOtherMonthTextColour);
    }
}

// The neighbouring months wrap across the year end, and the state keeps the day and hour of the
// moment the grid was built from.
TEST(MonthGrid, NeighbourMonthsAcrossTheYearEnd) {
    MonthGrid jan = gridOf(2014, 1);
    EXPECT_EQ(jan.state.prevYear, 2013);
    EXPECT_EQ(jan.state.prevMonth, 12);
    EXPECT_EQ(jan.state.nextYear, 2014);
    EXPECT_EQ(jan.state.nextMonth, 2);
    MonthGrid dec = gridOf(2013, 12);
    EXPECT_EQ(dec.state.prevMonth, 11);
    EXPECT_EQ(dec.state.nextYear, 2014);
    EXPECT_EQ(dec.state.nextMonth, 1);
    MonthGrid mid = buildMonthGrid(cal::makeDateTime(2013, 10, 14, 15, 30), {});
    EXPECT_EQ(mid.state.day, 14);
    EXPECT_EQ(mid.state.hour, 15);
}

// The days before 1900-01-01 and after 2199-12-31 are never shown: the first month's leading
// cells and the last month's trailing cells are blank.
TEST(MonthGrid, TheRangeEndsInBlankCells) {
    // For 1900 the single leading cell would be 1899 and is blanked. For December 2199 the 7
    // leading and 31 current cells fill indexes 0 to 37, and 38 to 41 are blank.
    struct Case {
        int year, month;
        int firstShown, lastShown;  // cell indexes 0-41
        Ymd first, last;
    } cases[] = {
        // 1 January 1900 is a Monday: one blank cell (31 December 1899), then days to 10 Feb.
        {1900, 1, 1, 41, {1900, 1, 1}, {1900, 2, 10}},
        // 1 December 2199 is a Sunday: a week of November, 31 days, four blank cells.
        {2199, 12, 0, 37, {2199, 11, 24}, {2199, 12, 31}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << t.year << '-' << t.month);
        MonthGrid g = gridOf(t.year, t.month);
        EXPECT_EQ(dateOf(g.cells[t.firstShown]), t.first);
        EXPECT_EQ(dateOf(g.cells[t.lastShown]), t.last);
        EXPECT_TRUE(g.cells[t.firstShown].hasLunar);
        EXPECT_TRUE(g.cells[t.lastShown].hasLunar);
        for (int i = 0; i < kCellCount; ++i) {
            if (i >= t.firstShown && i <= t.lastShown) continue;
            const DayCell& c = g.cells[i];
            EXPECT_EQ(c.kind, CellKind::Blank) << i;
            EXPECT_EQ(c.caption, "");
            EXPECT_EQ(c.tooltip, "");
            EXPECT_EQ(c.picture, CellPicture::Plain);
            // A click on a blank cell opens no moment.
            EXPECT_FALSE(
                almanacMomentOfCell(c, cal::makeDateTime(t.year, t.month, 1, 9)).has_value());
        }
    }
}

// 2057 九月 begins on 09-28 by a new moon 28 s before midnight: its 初一 carries the mark and
// the note; the day before, and an ordinary 初一, do not.
TEST(MonthGrid, UncertainFirstDayIsMarkedQuietly) {
    MonthGrid g = gridOf(2057, 9);
    // leadingCount + 27 is the 28th day of the month.
    const DayCell& first = g.cells[g.state.leadingCount + 27];
    ASSERT_EQ(dateOf(first), (Ymd{2057, 9, 28}));
    EXPECT_TRUE(first.uncertain);
    EXPECT_EQ(
        first.tooltip,
        "2057年9月28日(二○五七年九月初一日)巴斯德逝世纪念日 此月初一接近午夜，推算可能相差一日");
    EXPECT_FALSE(g.cells[g.state.leadingCount + 26].uncertain);
    EXPECT_FALSE(g.cells[g.state.leadingCount + 28].uncertain);
    MonthGrid ordinary = gridOf(2013, 10);
    for (const DayCell& c : ordinary.cells) EXPECT_FALSE(c.uncertain);
    // This 初一 is not marked, so the mark does not follow from the day being 初一.
    EXPECT_EQ(ordinary.cells[ordinary.state.leadingCount + 4].lunar.day, 1);  // 2013-10-05
}

// Every month the page can show: consecutive days, each cell's lunar day in its caption and
// its dates in its tooltip.
TEST(MonthGrid, EveryNavigableMonthIsConsistent) {
    // Reuses one grid through the overload that fills a given MonthGrid and reports success.
    MonthGrid g;
    for (int year = kFirstNavYear; year <= kLastNavYear; ++year) {
        for (int month = 1; month <= 12; ++month) {
            ASSERT_TRUE(buildMonthGrid(cal::makeDateTime(year, month, 1), {}, g));
            // Starting at zero means the first shown cell is not compared with an earlier one.
            int64_t previous = 0;
            for (int i = 0; i < kCellCount; ++i) {
                const DayCell& c = g.cells[i];
                if (c.kind == CellKind::Blank) {
                    // Blank cells may appear only in the first and last navigable months.
                    ASSERT_TRUE((year == kLastNavYear && month == 12) ||
                                (year == kFirstNavYear && month == 1));
                    continue;
                }
                SCOPED_TRACE(testing::Message() << dateOf(c));
                int64_t n = cal::dayNumber(c.year, c.month, c.day);
                if (previous != 0) {
                    ASSERT_EQ(n, previous + 1);
                }
                previous = n;
                // Any cell outside the month within the first row can only be a leading cell,
                // because the leading cells number at most 7.
                const CellKind expected = c.month == month ? CellKind::Current
                                          : i < 7          ? CellKind::Previous
                                                           : CellKind::Next;
                ASSERT_EQ(c.kind, expected);
                cal::LunarDate lunar;
                ASSERT_TRUE(cal::toLunar(c.year, c.month, c.day, lunar));
                ASSERT_TRUE(c.hasLunar);
                ASSERT_EQ(c.lunar, lunar);
                ASSERT_EQ(c.caption, std::to_string(c.day) + "\r\n" +
                                         std::string(cal::lunarDayName(lunar.day)));
                // rfind at position 0 is a starts-with check on the Gregorian date prefix.
                ASSERT_EQ(c.tooltip.rfind(std::to_string(c.year) + "年" + std::to_string(c.month) +
                                              "月" + std::to_string(c.day) + "日(",
                                          0),
                          0u);
            }
        }
    }
}

// The names follow in Gregorian, lunar, birthday order, then the rest note. The picture prefers a
// lunar festival over a Gregorian one, and a birthday note never sets it.
TEST(MonthGrid, TooltipsCarryLeapMonthsAndFestivalsInOrder) {
    struct Case {
        int year, month, day;
        const char* tooltip;
        CellPicture picture;
    } cases[] = {
        // A leap month shares its month's festivals: 闰四月初一 is 清和节 too.
        {2012, 5, 21, "2012年5月21日(二○一二年闰四月初一日)清和节", CellPicture::LunarFestival},
        {2020, 6, 7, "2020年6月7日(二○二○年闰四月十六日)", CellPicture::Plain},
        // Gregorian, lunar, birthday: in that order, the lunar picture wins.
        {2013, 3, 14, "2013年3月14日(二○一三年二月初三日)国际警察日文昌诞爱因斯坦诞辰",
         CellPicture::LunarFestival},
        // Mid-Autumn on National Day, a statutory day off.
        {2020, 10, 1,
         "2020年10月1日(二○二○年八月十五日)国庆节 国际音乐日 国际老人节中秋节 国庆节 放假",
         CellPicture::LunarFestival},
        {2010, 2, 7, "2010年2月7日(二○○九年腊月廿四日)国际声援南非日小年狄更斯诞辰",
         CellPicture::LunarFestival},
        {2013, 3, 12, "2013年3月12日(二○一三年二月初一日)植树节", CellPicture::GregorianFestival},
        // A birthday alone marks nothing.
        {2013, 1, 27, "2013年1月27日(二○一二年腊月十六日)莫扎特诞辰", CellPicture::Plain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << '-' << c.month << '-' << c.day);
        MonthGrid g = gridOf(c.year, c.month);
        // The cell of a given day is leadingCount + day - 1.
        const DayCell& cell = g.cells[g.state.leadingCount + c.day - 1];
        EXPECT_EQ(cell.tooltip, c.tooltip);
        EXPECT_EQ(cell.picture, c.picture);
    }
    MonthGrid may = gridOf(2012, 5);
    EXPECT_EQ(may.cells[may.state.leadingCount + 20].caption, "21\r\n初一");
}

// The today mark replaces the festival picture but leaves the tooltip's festival names alone. It
// is set only for a date inside the displayed month.
TEST(MonthGrid, TodayMarkReplacesFestivalsOnlyInTheDisplayedMonth) {
    // Today is 1 October 2013, a Gregorian festival.
    MonthGrid oct = gridOf(2013, 10, {2013, 10, 1});
    int marked = 0;
    for (const DayCell& c : oct.cells) marked += c.picture == CellPicture::Today;
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(oct.cells[2].picture, CellPicture::Today);
    EXPECT_EQ(oct.cells[2].tooltip,
              "2013年10月1日(二○一三年八月廿七日)国庆节 国际音乐日 国际老人节 国庆节 放假");

    // Today is 1 November: shown as a trailing cell of October, but not marked there.
    MonthGrid octBeforeNov = gridOf(2013, 10, {2013, 11, 1});
    for (const DayCell& c : octBeforeNov.cells) EXPECT_NE(c.picture, CellPicture::Today);
    EXPECT_EQ(dateOf(octBeforeNov.cells[33]), (Ymd{2013, 11, 1}));
    EXPECT_EQ(octBeforeNov.cells[33].picture, CellPicture::Plain);
}

// Here January 2200 is the grid's own month, so its days are not blanked as they are among
// December 2199's trailing cells. They only lose the lunar part of the caption and tooltip, keep
// their festivals, and still open a moment on click.
TEST(MonthGrid, DaysOutsideTheLunarTableShowNoLunarDate) {
    // January 2200, which the page never shows: the leading December 2199 cells still
    // convert, the rest do not.
    MonthGrid g = gridOf(2200, 1);
    const DayCell& dec31 = g.cells[g.state.leadingCount - 1];
    EXPECT_TRUE(dec31.hasLunar);
    const DayCell& jan1 = g.cells[g.state.leadingCount];
    EXPECT_FALSE(jan1.hasLunar);
    EXPECT_EQ(jan1.caption, "1\r\n");
    EXPECT_EQ(jan1.tooltip, "2200年1月1日元旦");
    EXPECT_EQ(jan1.picture, CellPicture::GregorianFestival);
    EXPECT_EQ(g.cells[g.state.leadingCount + 1].tooltip, "2200年1月2日");
    EXPECT_TRUE(almanacMomentOfCell(jan1, cal::makeDateTime(2200, 1, 1, 9)).has_value());
}

TEST(MonthGrid, InvalidMomentLeavesTheGridAlone) {
    MonthGrid g = gridOf(2013, 10);
    MonthGrid before = g;
    // A moment this far out is rejected: the call returns false and the given grid keeps its
    // previous contents.
    EXPECT_FALSE(buildMonthGrid(cal::DateTime{1e12}, {}, g));
    EXPECT_EQ(g.state.month, before.state.month);
    EXPECT_EQ(g.cells[2].tooltip, before.cells[2].tooltip);
}

TEST(MonthGrid, CellPlaces) {
    struct Case {
        int index, left, top;
    } cases[] = {{1, 21, 325}, {7, 261, 325}, {8, 21, 355}, {42, 261, 475}};
    for (const Case& c : cases) {
        CellRect r = dayCellRect(c.index);
        EXPECT_EQ(r.left, c.left) << c.index;
        EXPECT_EQ(r.top, c.top) << c.index;
        EXPECT_EQ(r.width, 38);
        EXPECT_EQ(r.height, 28);
    }
}

// The cell supplies the date and the now argument supplies the time of day; the now argument's own
// date is ignored.
TEST(MonthGrid, ClickJoinsTheCellsDayWithTheTimeOfNow) {
    MonthGrid g = gridOf(2013, 10);
    const DayCell& oct14 = g.cells[g.state.leadingCount + 13];
    auto m = almanacMomentOfCell(oct14, cal::makeDateTime(2020, 5, 6, 8, 9, 10));
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(cal::toSeconds(*m), cal::toSeconds(cal::makeDateTime(2013, 10, 14, 8, 9, 10)));
    // A grey cell of the neighbouring month opens its own day.
    auto sep29 = almanacMomentOfCell(g.cells[0], cal::makeDateTime(2020, 5, 6, 23, 0, 0));
    ASSERT_TRUE(sep29.has_value());
    EXPECT_EQ(cal::toSeconds(*sep29), cal::toSeconds(cal::makeDateTime(2013, 9, 29, 23)));
}

TEST(MonthGrid, ClickJustBeforeMidnightKeepsTheDayAndItsLastSecond) {
    MonthGrid g = gridOf(2013, 10);
    const DayCell& oct14 = g.cells[g.state.leadingCount + 13];
    // This is 0.6 s past 23:59:59, as a fraction of a day. The result must stay on 14 October at
    // 23:59:59 and not round up to the next midnight.
    const cal::DateTime late{cal::makeDateTime(2013, 10, 14, 23, 59, 59).days + 0.6 / 86400};
    auto m = almanacMomentOfCell(oct14, late);
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(cal::toSeconds(*m), cal::toSeconds(cal::makeDateTime(2013, 10, 14, 23, 59, 59)));
}

// The tooltip ends with the holiday name and 放假 for a day off, or 调休上班 for a make-up workday. An
// ordinary day ends with the lunar date's closing parenthesis.
TEST(MonthGridMarks, RestDaysCarryTheirKindAndName) {
    struct Case {
        int year, month, day;
        cal::RestKind rest;
        const char* tooltipEnd;
    } cases[] = {
        {2025, 10, 1, cal::RestKind::Off, " 国庆节 放假"},
        {2025, 10, 6, cal::RestKind::Off, " 中秋节 放假"},
        {2025, 10, 11, cal::RestKind::Work, " 国庆节 调休上班"},
        {2025, 10, 12, cal::RestKind::None, "日)"},  // an ordinary Sunday
    };
    const MonthGrid g = gridOf(2025, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << '-' << c.month << '-' << c.day);
        const DayCell& cell = g.cells[g.state.leadingCount + c.day - 1];
        EXPECT_EQ(cell.rest, c.rest);
        EXPECT_TRUE(cell.tooltip.ends_with(c.tooltipEnd)) << cell.tooltip;
    }
    // 2025-09-28 is a make-up workday shown among October's leading cells.
    EXPECT_EQ(dateOf(g.cells[0]), (Ymd{2025, 9, 28}));
    // Leading cells from the neighbouring month carry their rest kind as well.
    EXPECT_EQ(g.cells[0].rest, cal::RestKind::Work);
}

TEST(MonthGridMarks, UserTableAndAnniversaries) {
    cal::HolidayCalendar holidays;
    // The holiday table given here lists only 10-01 for 2027, so 10-02 gets no rest kind.
    holidays.replaceYears({{2027, {{2027, 10, 1, cal::RestKind::Off, "国庆节"}}}});
    calpage::GridMarks marks;
    marks.holidays = &holidays;
    // As the comment below states, the first field true makes 8-15 a lunar date; the 10-02 entry
    // is Gregorian. Each anniversary appends its text to the tooltip after a space.
    marks.anniversaries = {{{true, 8, 15, false}, "团圆"}, {{false, 10, 2, false}, "妈妈生日"}};
    MonthGrid g;
    ASSERT_TRUE(calpage::buildMonthGrid(cal::makeDateTime(2027, 10, 1), {}, marks, g));
    const int lead = g.state.leadingCount;
    EXPECT_EQ(g.cells[lead + 0].rest, cal::RestKind::Off);
    EXPECT_EQ(g.cells[lead + 1].rest, cal::RestKind::None);
    EXPECT_TRUE(g.cells[lead + 1].anniversary);
    EXPECT_TRUE(g.cells[lead + 1].tooltip.ends_with(" 妈妈生日"));
    // Lunar 8-15 of 2027 is 2027-09-15, among September's days, not October's.
    int marked = 0;
    for (const DayCell& c : g.cells) marked += c.anniversary;
    EXPECT_EQ(marked, 1);
    // The same marks applied to September place the lunar 8-15 on 15 September.
    ASSERT_TRUE(calpage::buildMonthGrid(cal::makeDateTime(2027, 9, 1), {}, marks, g));
    EXPECT_TRUE(g.cells[g.state.leadingCount + 14].anniversary);
    EXPECT_TRUE(g.cells[g.state.leadingCount + 14].tooltip.ends_with(" 团圆"));
    // A rebuild without marks clears them.
    ASSERT_TRUE(calpage::buildMonthGrid(cal::makeDateTime(2027, 9, 1), {}, g));
    for (const DayCell& c : g.cells) EXPECT_FALSE(c.anniversary);
}

}  // namespace
}  // namespace calpage
