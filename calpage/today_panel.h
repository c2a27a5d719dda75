// The today panel above the month grid as plain data: the text, place, font and colour of
// each of its objects for a moment, and what the one-second clock tick has to refresh.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "calendar/datetime.h"
#include "calpage/month_grid.h"

namespace calpage {

// The panel's colours from the settings record (0x00BBGGRR), by column name.
struct TodayPanelColours {
    uint32_t ymcolour = 0x00FFFF;
    uint32_t daycolour = 0xFFFFFF;
    uint32_t weekdaycolour = 0x80A080;
    uint32_t timecolour = 0xECECEC;
    uint32_t nlrqcolour = 0x0000FF;
    uint32_t sizhucolour = 0x00FF00;
    uint32_t taisuicolour = 0xFF00FF;
    uint32_t richongcolour = 0x0000FF;
    uint32_t jiericolour = 0xFFFFFF;
};

inline constexpr uint32_t kSundayColour = 0x0000FF;     // red
inline constexpr uint32_t kSaturdayColour = 0xFF0000;   // blue
inline constexpr uint32_t kPeriodColour = 0x008000;     // green
inline constexpr uint32_t kSolarTermColour = 0x808080;  // grey

// Entries of the page's object table (0 and 1 are the weather's).
enum PanelEntry : int {
    kYearMonthEntry = 2,
    kDayNumberEntry = 3,
    kSolarTermEntry = 4,
    kPeriodEntry = 5,
    kWeekdayEntry = 6,
    kClockEntry = 7,
    kLunarDateEntry = 8,
    kPillarsEntry = 9,
    kTaiSuiEntry = 10,
    kClashEntry = 11,
    kFestivalEntry = 12,
    kPictureEntry = 13,
};
inline constexpr int kPageObjectCount = 14;

// One text object of the panel (or the decorative picture). Lines are separated by CR LF.
struct PanelObject {
    int entry = 0;
    std::string text;
    int x = 0;
    int y = 0;
    std::string_view font;  // "" keeps the template object's font
    int fontSize = 0;       // 0 keeps the template object's size
    uint32_t colour = 0;
    bool picture = false;  // the decorative picture: no text, no colour
};

// Every object of the panel for moment t (read as shownSecond(t)), in the order the panel creates
// them: entries 2, 5, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13. Precondition: cal::isValid(t).
std::array<PanelObject, 12> todayPanelObjects(cal::DateTime t, const TodayPanelColours& colours);
// The same with the day's rest-day line ("国庆节 放假", "调休上班") and anniversaries among
// the festival lines.
std::array<PanelObject, 12> todayPanelObjects(cal::DateTime t, const TodayPanelColours& colours,
                                              const GridMarks& marks);

// "2027年放假安排尚未公布" for a year past the table's first year that the table does not
// cover (the arrangements come out late in the year before); "" otherwise, so 1900 says
// nothing.
std::string unpublishedArrangementNote(const cal::HolidayCalendar& holidays, int year);

// The single texts, for the tick's smaller refreshes.
std::string clockText(cal::DateTime t);    // "8时5分3秒"
std::string pillarsText(cal::DateTime t);  // "癸巳年 壬戌月 癸丑日 戊午时"
std::string lunarDateText(cal::DateTime t);  // "二○一三年九月初十日", "闰" before a leap month
std::string festivalText(cal::DateTime t);  // Gregorian, then lunar and birthday lines
// Then the rest-day line and the titles of the day's anniversaries.
std::string festivalText(cal::DateTime t, const GridMarks& marks);
// The day's clash by the branch character of the day pillar: 子 -> "鼠日冲午（马）"; "" for
// anything else.
std::string_view dayClashText(std::string_view branch);
// Weekday 1 = Sunday ... 7 = Saturday: red on Sunday, blue on Saturday, else `weekdayColour`.
uint32_t weekdayColour(int weekday, uint32_t otherDays);
// The big day number moves left once it has two digits.
int dayNumberX(int day);

// The clock shows the second that has begun: 12:00:00.6 is still 12:00:00, and 23:59:59.6
// is still the old day. The engine's `civil` rounds, which is right for stored moments but
// would turn the day over half a second early.
cal::DateTime shownSecond(cal::DateTime now);
// Milliseconds from `now` to the start of the next second (1-1000), so the tick lands just
// after the boundary instead of up to a second late.
int msToNextSecond(cal::DateTime now);

// What a one-second tick has to refresh.
struct TickPlan {
    bool newDay = false;   // the whole panel, today's date, and the grid back to this month
    bool newHour = false;  // the pillar line only
    bool clock = true;     // always
};

// The date and hour the panel last showed, advanced by each tick.
class ClockTicker {
public:
    // `shown` is the moment the panel was built for. Precondition: cal::isValid(shown).
    explicit ClockTicker(cal::DateTime shown);

    // Precondition: cal::isValid(now).
    TickPlan tick(cal::DateTime now);

    [[nodiscard]] const TodayDate& today() const { return today_; }
    [[nodiscard]] int hour() const { return hour_; }

private:
    TodayDate today_;
    int hour_ = 0;
};

}  // namespace calpage
