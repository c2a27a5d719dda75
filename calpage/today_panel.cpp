// Texts, places and colours of the today panel, and the clock tick's refresh decision.
#include "calpage/today_panel.h"

#include <cstdint>

#include "almanac/rules/seasonal_periods.h"
#include "almanac/sheet/elements.h"
#include "calendar/calendar.h"
#include "calpage/festivals.h"

namespace calpage {
namespace {

// This face is given only to the year-month, day number and weekday objects; the others keep the
// template's font.
constexpr std::string_view kPanelFont = "宋体";
constexpr double kMillisecondsPerDay = 86400000.0;

// By the day pillar's branch, 子 first.
constexpr std::array<std::string_view, 12> kDayClashTexts = {
    "鼠日冲午（马）", "牛日冲未（羊）", "虎日冲申（猴）", "兔日冲酉（鸡）",
    "龙日冲戌（狗）", "蛇日冲亥（猪）", "马日冲子（鼠）", "羊日冲丑（牛）",
    "猴日冲寅（虎）", "鸡日冲卯（兔）", "狗日冲辰（龙）", "猪日冲巳（蛇）"};

// The lunar date of t, or nullptr outside the lunar table.
const cal::LunarDate* lunarOf(cal::DateTime t, cal::LunarDate& out) {
    // Returning the address of the caller's storage lets each caller test for the lunar date and
    // read it through the same pointer.
    return cal::toLunar(t, out) ? &out : nullptr;
}

// Outside the lunar table the text is empty. For a leap month, 闰 goes before the month name.
std::string lunarText(const cal::LunarDate* lunar) {
    if (!lunar) return {};
    std::string s = cal::lunarYearDigits(lunar->year);
    s += "年";
    if (lunar->leap) s += "闰";
    s += cal::lunarMonthName(lunar->month);
    s += cal::lunarDayName(lunar->day);
    s += "日";
    return s;
}

// The Gregorian festival leads with no separator, while the lunar festival and birthday lines are
// appended behind CR LF. With no marks the text stops there; with marks, each further line gets a
// separator only when text precedes it.
std::string festivalLines(const cal::CivilTime& c, const cal::LunarDate* lunar,
                          const GridMarks* marks = nullptr) {
    const std::string gregorianKey = festivalKey(c.month, c.day);
    std::string s(gregorianFestivalName(gregorianKey));
    if (lunar) {
        std::string_view name = lunarFestivalName(festivalKey(lunar->month, lunar->day));
        if (!name.empty()) s.append("\r\n").append(name);
    }
    std::string_view note = birthdayNote(gregorianKey);
    if (!note.empty()) s.append("\r\n").append(note);
    if (!marks) return s;
    const auto line = [&s](std::string_view text) {
        if (!s.empty()) s.append("\r\n");
        s.append(text);
    };
    // A null holiday pointer falls back to the shipped calendar.
    const cal::HolidayCalendar& holidays =
        marks->holidays ? *marks->holidays : cal::HolidayCalendar::shipped();
    if (std::string rest = cal::restDayText(holidays.restDay(c.year, c.month, c.day));
        !rest.empty())
        line(rest);
    if (std::string unpublished = unpublishedArrangementNote(holidays, c.year);
        !unpublished.empty())
        line(unpublished);
    const cal::CalendarDay today{c.year, c.month, c.day};
    // Each anniversary is tested against its occurrences reckoned for both last year and this
    // year, so an occurrence counted for last year that lands on this date still adds its title.
    for (const GridAnniversary& a : marks->anniversaries)
        for (int y = c.year - 1; y <= c.year; ++y)
            if (cal::occurrenceIn(a.date, y) == today) line(a.title);
    return s;
}

std::string taiSuiText(const cal::LunarDate* lunar) {
    std::string s = "太岁：";
    // Outside the lunar table only the fixed prefix and the arrow remain.
    if (!lunar) return s + "==>";
    int index = 0;
    s += cal::zodiacOfYear(lunar->year, &index);
    s += "==>";
    s += almanac::taisuiClash(index);
    return s;
}

std::string clashText(cal::DateTime t) {
    int dayIndex = 0;
    // Only the day pillar's index is needed. The branch is whatever follows one stem character in
    // the pillar name. An empty name gives an empty branch, which dayClashText maps to "".
    cal::fourPillars(t, nullptr, nullptr, &dayIndex);
    std::string_view pillar = cal::ganzhiName(dayIndex);
    std::string_view branch = pillar.empty() ? pillar : pillar.substr(cal::stemChar(1).size());
    std::string s(dayClashText(branch));
    s += "  旬空：";
    s += almanac::xunKong(dayIndex);
    return s;
}

std::string periodText(cal::DateTime t) {
    almanac::SeasonalPeriods periods;
    periods.setDate(t);
    return periods.dayPeriodText(false);
}

}  // namespace

namespace {

// A reading is whole milliseconds (the system clock's): rounding to the millisecond undoes
// the double's error, so a whole second never reads as the end of the one before. Half away
// from zero as llround, done here so the terminal tool needs no libm: the fraction split off
// is exact below 2^52 ms, some hundred thousand years.
int64_t wholeMilliseconds(cal::DateTime t) {
    // The cast truncates toward zero, so the fraction lies in (-1, 1) and is rounded half away
    // from zero. For example, x = -2.5 gives whole -2 and fraction -0.5, which becomes -3.
    const double x = t.days * kMillisecondsPerDay;
    auto whole = static_cast<int64_t>(x);  // toward zero
    const double fraction = x - static_cast<double>(whole);
    if (fraction >= 0.5) ++whole;
    if (fraction <= -0.5) --whole;
    return whole;
}

// This rounds toward negative infinity: -1500 / 1000 is -1 in C++, the remainder is nonzero and
// the signs differ, so the result is -2.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

cal::DateTime shownSecond(cal::DateTime now) {
    // The moment is truncated to the second that has begun, so 1999 ms reads as second 1.
    return cal::fromSeconds(floorDiv(wholeMilliseconds(now), 1000));
}

int msToNextSecond(cal::DateTime now) {
    const int64_t ms = wholeMilliseconds(now);
    // For ms = 1600 this gives 400, for ms = 2000 a full 1000, and for ms = -300 it gives 300
    // (floorDiv yields -1).
    return int(1000 - (ms - floorDiv(ms, 1000) * 1000));
}

std::string clockText(cal::DateTime t) {
    // The fields are unpadded, so 8:05:03 shows as "8时5分3秒".
    const cal::CivilTime c = cal::civil(shownSecond(t));
    return std::to_string(c.hour) + "时" + std::to_string(c.minute) + "分" +
           std::to_string(c.second) + "秒";
}

std::string pillarsText(cal::DateTime t) {
    std::string year, month, day, hour;
    cal::fourPillarTexts(shownSecond(t), &year, &month, &day, &hour);
    return year + "年 " + month + "月 " + day + "日 " + hour + "时";
}

std::string lunarDateText(cal::DateTime t) {
    cal::LunarDate lunar;
    return lunarText(lunarOf(shownSecond(t), lunar));
}

std::string festivalText(cal::DateTime t) {
    cal::LunarDate lunar;
    t = shownSecond(t);
    return festivalLines(cal::civil(t), lunarOf(t, lunar));
}

std::string festivalText(cal::DateTime t, const GridMarks& marks) {
    cal::LunarDate lunar;
    t = shownSecond(t);
    return festivalLines(cal::civil(t), lunarOf(t, lunar), &marks);
}

// kBranches holds the branch characters back to back, each `width` bytes long. A match must be
// exactly one character on a character boundary, so at / width is the branch's index, with 子
// first.
std::string_view dayClashText(std::string_view branch) {
    if (branch.empty()) return {};
    size_t at = cal::kBranches.find(branch);
    const size_t width = cal::branchChar(1).size();
    if (at == std::string_view::npos || branch.size() != width || at % width != 0) return {};
    return kDayClashTexts[at / width];
}

uint32_t weekdayColour(int weekday, uint32_t otherDays) {
    if (weekday == 1) return kSundayColour;
    if (weekday == 7) return kSaturdayColour;
    return otherDays;
}

// Day 9 sits at 72 and day 10 at 56.
int dayNumberX(int day) { return day >= 10 ? 56 : 72; }

std::array<PanelObject, 12> todayPanelObjects(cal::DateTime t, const TodayPanelColours& colours) {
    // The marks overload is reused for the layout. The festival text is then rebuilt without
    // marks, because an empty GridMarks still points at the shipped holidays and would add
    // rest-day lines.
    std::array<PanelObject, 12> objects = todayPanelObjects(t, colours, GridMarks{});
    t = shownSecond(t);
    cal::LunarDate lunar;
    for (PanelObject& o : objects)
        if (o.entry == kFestivalEntry) o.text = festivalLines(cal::civil(t), lunarOf(t, lunar));
    return objects;
}

std::array<PanelObject, 12> todayPanelObjects(cal::DateTime now, const TodayPanelColours& colours,
                                              const GridMarks& marks) {
    const cal::DateTime t = shownSecond(now);
    const cal::CivilTime c = cal::civil(t);
    // The +1 shifts the engine's weekday into the 1 = Sunday numbering that weekdayColour and
    // weekdayName take.
    const int weekday = cal::weekday(t) + 1;
    cal::LunarDate lunarStorage;
    const cal::LunarDate* lunar = lunarOf(t, lunarStorage);
    // Outside the lunar table there is no solar term, so the term stays empty.
    const std::string_view term =
        lunar ? cal::solarTermOnLunarDate(lunar->year, lunar->month, lunar->day, lunar->leap)
              : std::string_view{};

    // The order of this list is the creation order the header promises: entries 2, 5, 3, 4, 6, 7,
    // 8, 9, 10, 11, 12, 13.
    return {{
        {kYearMonthEntry, std::to_string(c.year) + "年" + std::to_string(c.month) + "月", 50, 5,
         kPanelFont, 12, colours.ymcolour},
        {kPeriodEntry, periodText(t), 30, 10, {}, 0, kPeriodColour},
        {kDayNumberEntry, std::to_string(c.day), dayNumberX(c.day), 20, kPanelFont, 48,
         weekdayColour(weekday, colours.daycolour)},
        {kSolarTermEntry, std::string(term), 120, 50, {}, 0, kSolarTermColour},
        {kWeekdayEntry, std::string(almanac::weekdayName(weekday)), 64, 80, kPanelFont, 12,
         weekdayColour(weekday, colours.weekdaycolour)},
        {kClockEntry, clockText(t), 56, 100, {}, 0, colours.timecolour},
        {kLunarDateEntry, lunarText(lunar), 30, 120, {}, 0, colours.nlrqcolour},
        {kPillarsEntry, pillarsText(t), 10, 140, {}, 0, colours.sizhucolour},
        {kTaiSuiEntry, taiSuiText(lunar), 10, 160, {}, 0, colours.taisuicolour},
        {kClashEntry, clashText(t), 10, 180, {}, 0, colours.richongcolour},
        {kFestivalEntry, festivalLines(c, lunar, &marks), 10, 200, {}, 0, colours.jiericolour},
        {kPictureEntry, {}, 20, 270, {}, 0, 0, true},
    }};
}

ClockTicker::ClockTicker(cal::DateTime shown)
    : today_(todayDateOf(shownSecond(shown))), hour_(cal::civil(shownSecond(shown)).hour) {}

TickPlan ClockTicker::tick(cal::DateTime now) {
    TickPlan plan;
    const cal::CivilTime c = cal::civil(shownSecond(now));
    const TodayDate date{c.year, c.month, c.day};
    // The whole date, not only the day of the month: a clock set forward or back by whole
    // months must still refresh the panel and the today mark.
    if (date != today_) {
        today_ = date;
        hour_ = c.hour;
        plan.newDay = true;
    } else if (c.hour != hour_) {
        hour_ = c.hour;
        plan.newHour = true;
    }
    return plan;
}

std::string unpublishedArrangementNote(const cal::HolidayCalendar& holidays, int year) {
    const std::vector<int>& years = holidays.years();
    // The note appears only for a year past the table's first year that the table does not cover.
    // With years 2020 to 2026, for example, 2027 gets the note while 2019 gets nothing.
    if (years.empty() || year <= years.front() || holidays.covers(year)) return {};
    return std::to_string(year) + "年放假安排尚未公布";
}

}  // namespace calpage
