// The today panel's objects for a moment, and the clock tick's refresh decision.
#include "calpage/today_panel.h"

#include <gtest/gtest.h>

#include "calendar/calendar.h"

namespace calpage {
namespace {

// Searches the twelve objects for the one whose entry field equals e. If none matches, it records
// a non-fatal failure and returns the first object, so the test goes on and later checks fail on
// the wrong object instead of crashing.
const PanelObject& entry(const std::array<PanelObject, 12>& objects, int e) {
    for (const PanelObject& o : objects)
        if (o.entry == e) return o;
    ADD_FAILURE() << "no entry " << e;
    return objects[0];
}

// Colours that differ from every fixed colour, so a mix-up shows.
TodayPanelColours distinctColours() {
    TodayPanelColours c;
    // Each colour field gets its own value from 1 to 9, so a failed colour check shows which field
    // the code read, e.g. 0x000005 can only come from nlrqcolour.
    c.ymcolour = 0x000001;
    c.daycolour = 0x000002;
    c.weekdaycolour = 0x000003;
    c.timecolour = 0x000004;
    c.nlrqcolour = 0x000005;
    c.sizhucolour = 0x000006;
    c.taisuicolour = 0x000007;
    c.richongcolour = 0x000008;
    c.jiericolour = 0x000009;
    return c;
}

// Runs 2013-10-14 at 12:05:03. First it checks that the array holds the entries in a fixed order
// that is not numeric (entry 5 sits before 3 and 4). Then, for each entry, it checks the text,
// position, font and colour.
TEST(TodayPanel, ObjectsForAnOrdinaryMonday) {
    const auto objects =
        todayPanelObjects(cal::makeDateTime(2013, 10, 14, 12, 5, 3), distinctColours());
    // Position i of the array must hold entry order[i]. Both the array and this list have twelve
    // items.
    const int order[] = {2, 5, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13};
    for (size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(objects[i].entry, order[i]);

    // A row with an empty font and size 0 is a row the panel gives no font. Entries 5 and 4 expect
    // fixed colours (0x008000, 0x808080) that none of the distinct colours can match.
    struct Expect {
        int entry;
        const char* text;
        int x, y;
        const char* font;
        int size;
        uint32_t colour;
    } expected[] = {
        {2, "2013年10月", 50, 5, "宋体", 12, 0x000001},
        {5, "", 30, 10, "", 0, 0x008000},
        {3, "14", 56, 20, "宋体", 48, 0x000002},
        {4, "", 120, 50, "", 0, 0x808080},
        {6, "星期一", 64, 80, "宋体", 12, 0x000003},
        {7, "12时5分3秒", 56, 100, "", 0, 0x000004},
        {8, "二○一三年九月初十日", 30, 120, "", 0, 0x000005},
        {9, "癸巳年 壬戌月 癸丑日 戊午时", 10, 140, "", 0, 0x000006},
        {10, "太岁：蛇==>亥（属猪）人犯太岁", 10, 160, "", 0, 0x000007},
        {11, "牛日冲未（羊）  旬空：寅卯", 10, 180, "", 0, 0x000008},
        {12, "世界标准日", 10, 200, "", 0, 0x000009},
    };
    for (const Expect& e : expected) {
        // All rows share the same checks, so the trace tags each failure with the entry number.
        SCOPED_TRACE(e.entry);
        const PanelObject& o = entry(objects, e.entry);
        EXPECT_EQ(o.text, e.text);
        EXPECT_EQ(o.x, e.x);
        EXPECT_EQ(o.y, e.y);
        EXPECT_EQ(o.font, e.font);
        EXPECT_EQ(o.fontSize, e.size);
        EXPECT_EQ(o.colour, e.colour);
        EXPECT_FALSE(o.picture);
    }
    // Entry 13 is the only picture, so only its position is checked.
    const PanelObject& picture = entry(objects, 13);
    EXPECT_TRUE(picture.picture);
    EXPECT_EQ(picture.x, 20);
    EXPECT_EQ(picture.y, 270);
}

// In October 2013 the 13th is a Sunday and the 19th a Saturday. The 16th, a Wednesday, is the
// weekday control.
TEST(TodayPanel, WeekendDaysAreRedAndBlue) {
    struct Case {
        int day;  // October 2013
        const char* weekday;
        uint32_t colour;
    } cases[] = {
        {13, "星期日", kSundayColour}, {19, "星期六", kSaturdayColour}, {16, "星期三", 0x000002}};
    for (const Case& c : cases) {
        auto objects = todayPanelObjects(cal::makeDateTime(2013, 10, c.day, 9), distinctColours());
        EXPECT_EQ(entry(objects, kWeekdayEntry).text, c.weekday);
        EXPECT_EQ(entry(objects, kDayNumberEntry).colour, c.colour) << c.day;
        // On a weekday the day number uses daycolour (0x000002) and the weekday line uses
        // weekdaycolour (0x000003). On a weekend both lines use the same weekend colour, so only
        // the weekday case expects two different values.
        const uint32_t weekdayExpected = c.colour == 0x000002 ? 0x000003 : c.colour;
        EXPECT_EQ(entry(objects, kWeekdayEntry).colour, weekdayExpected) << c.day;
    }
}

TEST(TodayPanel, DayNumberMovesLeftWithTwoDigits) {
    // Days 1 to 9 sit at x 72 and days 10 to 31 at x 56, which is 16 pixels further left. For
    // example, day 9 gives 72 and day 10 gives 56. Both the helper and the panel object must
    // agree.
    const std::pair<int, int> cases[] = {{1, 72}, {9, 72}, {10, 56}, {31, 56}};
    for (auto [day, x] : cases) {
        EXPECT_EQ(dayNumberX(day), x);
        auto objects = todayPanelObjects(cal::makeDateTime(2013, 10, day), {});
        EXPECT_EQ(entry(objects, kDayNumberEntry).x, x) << day;
        EXPECT_EQ(entry(objects, kDayNumberEntry).text, std::to_string(day));
    }
}

// Lines are joined with \r\n, and several festivals on one line are joined with spaces (1
// October). When the first line is empty it is still kept, so later lines stay in their place. A
// day with nothing at all gives an empty string with no separators.
TEST(TodayPanel, FestivalLines) {
    struct Case {
        int year, month, day;
        const char* text;
    } cases[] = {
        {2010, 2, 7, "国际声援南非日\r\n小年\r\n狄更斯诞辰"},
        {2013, 9, 19, "\r\n中秋节"},  // only a lunar festival: the first line stays empty
        {2013, 1, 27, "\r\n莫扎特诞辰"},
        {2013, 10, 1, "国庆节 国际音乐日 国际老人节"},
        {2013, 10, 18, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(festivalText(cal::makeDateTime(c.year, c.month, c.day, 10)), c.text)
            << c.year << '-' << c.month << '-' << c.day;
}

TEST(TodayPanel, RestDayAndAnniversaryLines) {
    GridMarks marks;
    // In these cases the first field set to true matches a lunar date (8-15 is 中秋, 2013-09-19) and
    // false matches a solar date (9-28).
    marks.anniversaries = {{{true, 8, 15, false}, "团圆饭"}, {{false, 9, 28, false}, "爸爸生日"}};
    struct Case {
        int year, month, day;
        const char* text;
    } cases[] = {
        {2013, 10, 1, "国庆节 国际音乐日 国际老人节\r\n国庆节 放假"},
        {2013, 9, 19, "\r\n中秋节\r\n中秋节 放假\r\n团圆饭"},
        {2025, 9, 28, "\r\n巴斯德逝世纪念日\r\n调休上班\r\n爸爸生日"},
        {2013, 10, 18, ""},
    };
    // With marks, the rest-day line (放假 or 调休上班) and any matching anniversary are added as further
    // lines after the festival lines.
    for (const Case& c : cases) {
        const cal::DateTime t = cal::makeDateTime(c.year, c.month, c.day, 10);
        EXPECT_EQ(festivalText(t, marks), c.text) << c.year << '-' << c.month << '-' << c.day;
        const auto objects = todayPanelObjects(t, TodayPanelColours{}, marks);
        // The festival text must sit at array index 10, which ties the fixed order to
        // kFestivalEntry.
        EXPECT_EQ(objects[10].entry, kFestivalEntry);
        EXPECT_EQ(objects[10].text, c.text);
    }
}

// A day of a year the table lacks says so once, quietly; a year before the table says nothing.
TEST(TodayPanel, AYearWithoutArrangementsSaysSo) {
    cal::HolidayCalendar table;
    // The table covers only 2028, with a single day off on 1 January.
    table.replaceYears({{2028, {{2028, 1, 1, cal::RestKind::Off, "元旦"}}}});
    GridMarks marks;
    marks.holidays = &table;
    const struct {
        int year, month, day;
        bool noted;
    } cases[] = {
        {2027, 1, 4, true}, {2027, 10, 1, true}, {2028, 1, 1, false},
        {2029, 3, 3, true}, {2026, 3, 3, false}, {1900, 3, 3, false},
    };
    // The note names the year and comes at the very end. It appears for 2027 and 2029, but not for
    // the covered 2028, nor for 2026 or 1900.
    for (const auto& c : cases) {
        const std::string text = festivalText(cal::makeDateTime(c.year, c.month, c.day, 10), marks);
        const std::string note = std::to_string(c.year) + "年放假安排尚未公布";
        EXPECT_EQ(text.ends_with(note), c.noted) << c.year << ": " << text;
        // This second check catches the phrase anywhere in the text, not only at the end, whenever
        // no note is expected.
        EXPECT_EQ(text.find("尚未公布") != std::string::npos, c.noted) << c.year;
    }
    // The rest-day line still comes for a covered year.
    EXPECT_TRUE(festivalText(cal::makeDateTime(2028, 1, 1, 10), marks).ends_with("元旦 放假"));
}

TEST(TodayPanel, LunarDateAndSolarTermLines) {
    // 21 May 2012 is the first day of a leap fourth month, so the month carries 闰. The year is
    // written digit by digit, with ○ for zero.
    EXPECT_EQ(lunarDateText(cal::makeDateTime(2012, 5, 21)), "二○一二年闰四月初一日");
    // 8 October 2013 is 寒露.
    auto objects = todayPanelObjects(cal::makeDateTime(2013, 10, 8, 10), {});
    EXPECT_EQ(entry(objects, kSolarTermEntry).text, "寒露");
}

TEST(TodayPanel, SeasonalPeriodStandsOneCharacterPerLine) {
    // 冬至 2013 is 22 December: the first day of the nine nines.
    auto objects = todayPanelObjects(cal::makeDateTime(2013, 12, 22, 10), {});
    // Each character is followed by \r\n, the last one included.
    EXPECT_EQ(entry(objects, kPeriodEntry).text, "初\r\n九\r\n第\r\n一\r\n天\r\n");
}

// At 23:00 both the day and the hour pillars move on (癸丑 to 甲寅, 癸亥 to 甲子), while the calendar day
// is still the 14th.
TEST(TodayPanel, PillarsTurnToTheNextDayAt23) {
    EXPECT_EQ(pillarsText(cal::makeDateTime(2013, 10, 14, 22, 59, 59)),
              "癸巳年 壬戌月 癸丑日 癸亥时");
    EXPECT_EQ(pillarsText(cal::makeDateTime(2013, 10, 14, 23, 0, 0)),
              "癸巳年 壬戌月 甲寅日 甲子时");
}

TEST(TodayPanel, DayClashByBranch) {
    // Only a single earthly-branch character gives a clash line. A stem, an empty string, two
    // branches or an ASCII letter all give an empty string.
    const std::pair<const char*, const char*> cases[] = {{"子", "鼠日冲午（马）"},
                                                         {"丑", "牛日冲未（羊）"},
                                                         {"午", "马日冲子（鼠）"},
                                                         {"亥", "猪日冲巳（蛇）"},
                                                         {"甲", ""},
                                                         {"", ""},
                                                         {"子丑", ""},
                                                         {"x", ""}};
    for (auto [branch, text] : cases) EXPECT_EQ(dayClashText(branch), text) << branch;
}

TEST(TodayPanel, ClockTextHasNoLeadingZeros) {
    // Hours, minutes and seconds are never padded, so midnight reads 0时0分0秒.
    EXPECT_EQ(clockText(cal::makeDateTime(2013, 10, 14, 0, 0, 0)), "0时0分0秒");
    EXPECT_EQ(clockText(cal::makeDateTime(2013, 10, 14, 8, 5, 3)), "8时5分3秒");
    EXPECT_EQ(clockText(cal::makeDateTime(2013, 10, 14, 23, 59, 59)), "23时59分59秒");
}

// A reading `ms` milliseconds into the given second, as the system clock gives them.
cal::DateTime at(int y, int mo, int d, int h, int mi, int s, int ms) {
    // Adds the milliseconds as a fraction of a day, for example 600 ms is 600/86400000 of a day
    // added to days.
    return cal::DateTime{cal::makeDateTime(y, mo, d, h, mi, s).days + ms / 86400000.0};
}

// 3.999 s still shows 3, and 23:59:59.600 still shows 59 and the 14th. The shown second is cut
// off, never rounded up.
TEST(TodayPanel, ClockShowsTheSecondThatHasBegun) {
    struct Case {
        cal::DateTime now;
        const char* shown;
    } cases[] = {
        {at(2013, 10, 14, 12, 0, 0, 600), "12时0分0秒"},
        {at(2013, 10, 14, 8, 5, 3, 999), "8时5分3秒"},
        {at(2013, 10, 14, 8, 5, 4, 0), "8时5分4秒"},
        {at(2013, 10, 14, 23, 59, 59, 600), "23时59分59秒"},
    };
    for (const Case& c : cases) EXPECT_EQ(clockText(c.now), c.shown) << c.shown;
    // Late in the evening of the 14th the panel still shows the 14th.
    const auto objects = todayPanelObjects(at(2013, 10, 14, 23, 59, 59, 600), {});
    EXPECT_EQ(entry(objects, kDayNumberEntry).text, "14");
}

// The wait is 1000 minus the milliseconds, but 0 ms gives a full 1000 rather than 0. For example,
// 600 ms gives 400.
TEST(TodayPanel, NextTickLandsOnTheSecondBoundary) {
    struct Case {
        int ms;
        int wait;
    } cases[] = {{0, 1000}, {1, 999}, {600, 400}, {999, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(msToNextSecond(at(2013, 10, 14, 9, 5, 7, c.ms)), c.wait) << c.ms;
}

// Each ticker starts from the shown time, and one tick to now must flag only a real boundary. At
// midnight only newDay is set, even though the hour changes too.
TEST(ClockTicker, DayAndHourTurnAtTheTrueBoundary) {
    struct Case {
        const char* what;
        cal::DateTime shown, now;
        bool newDay, newHour;
    } cases[] = {
        {"half a second before midnight", at(2013, 10, 14, 23, 59, 59, 0),
         at(2013, 10, 14, 23, 59, 59, 600), false, false},
        {"midnight itself", at(2013, 10, 14, 23, 59, 59, 600), at(2013, 10, 15, 0, 0, 0, 0), true,
         false},
        {"half a second before ten", at(2013, 10, 14, 9, 59, 59, 0),
         at(2013, 10, 14, 9, 59, 59, 500), false, false},
        {"ten itself", at(2013, 10, 14, 9, 59, 59, 999), at(2013, 10, 14, 10, 0, 0, 0), false,
         true},
    };
    for (const Case& c : cases) {
        ClockTicker ticker(c.shown);
        TickPlan plan = ticker.tick(c.now);
        EXPECT_EQ(plan.newDay, c.newDay) << c.what;
        EXPECT_EQ(plan.newHour, c.newHour) << c.what;
    }
}

// Any change of hour counts, even a clock set back (9:00 to 8:59:59). newDay compares the whole
// date, so the same day number in another month or year still counts. clock is set on every tick,
// and today() takes the date of now.
TEST(ClockTicker, RefreshesOnEachDateAndHourChange) {
    struct Case {
        const char* what;
        cal::DateTime shown, now;
        bool newDay, newHour;
    } cases[] = {
        {"next second", cal::makeDateTime(2013, 10, 14, 9, 5, 0),
         cal::makeDateTime(2013, 10, 14, 9, 5, 1), false, false},
        {"full hour", cal::makeDateTime(2013, 10, 14, 9, 59, 59),
         cal::makeDateTime(2013, 10, 14, 10, 0, 0), false, true},
        {"midnight", cal::makeDateTime(2013, 10, 14, 23, 59, 59),
         cal::makeDateTime(2013, 10, 15, 0, 0, 0), true, false},
        {"clock set back an hour", cal::makeDateTime(2013, 10, 14, 9, 0, 0),
         cal::makeDateTime(2013, 10, 14, 8, 59, 59), false, true},
        {"same day of another month", cal::makeDateTime(2013, 10, 14, 9, 0, 0),
         cal::makeDateTime(2013, 11, 14, 9, 0, 0), true, false},
        {"same day of another year", cal::makeDateTime(2013, 10, 14, 9, 0, 0),
         cal::makeDateTime(2014, 10, 14, 9, 0, 0), true, false},
    };
    for (const Case& c : cases) {
        ClockTicker ticker(c.shown);
        TickPlan plan = ticker.tick(c.now);
        EXPECT_EQ(plan.newDay, c.newDay) << c.what;
        EXPECT_EQ(plan.newHour, c.newHour) << c.what;
        EXPECT_TRUE(plan.clock) << c.what;
        EXPECT_EQ(ticker.today(), todayDateOf(c.now)) << c.what;
    }
}

// 3620 one-second steps run from 22:59:50 to 00:00:10. The clock text is recorded at each step
// that raises a flag.
TEST(ClockTicker, OneSecondTicksThroughTheEvening) {
    // 22:59:50 to 00:00:10: the pillar line refreshes once at 23:00, the day once at midnight.
    cal::DateTime t = cal::makeDateTime(2013, 10, 14, 22, 59, 50);
    ClockTicker ticker(t);
    std::vector<std::string> hours, days;
    for (int s = 1; s <= 3620; ++s) {
        cal::DateTime now = cal::addSeconds(t, s);
        TickPlan plan = ticker.tick(now);
        if (plan.newHour) hours.push_back(clockText(now));
        if (plan.newDay) days.push_back(clockText(now));
    }
    EXPECT_EQ(hours, std::vector<std::string>{"23时0分0秒"});
    EXPECT_EQ(days, std::vector<std::string>{"0时0分0秒"});
    // After the run the ticker holds the new date and hour 0, which confirms that each tick stores
    // now.
    EXPECT_EQ(ticker.today(), (TodayDate{2013, 10, 15}));
    EXPECT_EQ(ticker.hour(), 0);
}

}  // namespace
}  // namespace calpage
