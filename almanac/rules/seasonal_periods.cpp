// SeasonalPeriods: the dog days, the plum rains and the nine nines, counted in whole days from
// solar-term instants and the stems and branches of the days they fall on.
#include "almanac/rules/seasonal_periods.h"

#include <array>
#include <string_view>

#include "calendar/lunar.h"
#include "calendar/solarterms.h"

namespace almanac {

namespace {

// Term numbers as the engine counts them (1 = 立春).
constexpr cal::Term kGrainInEar = cal::term(9);       // 芒种
constexpr cal::Term kSummerSolstice = cal::term(10);  // 夏至
constexpr cal::Term kMinorHeat = cal::term(11);       // 小暑
constexpr cal::Term kAutumnBegins = cal::term(13);    // 立秋
constexpr cal::Term kWinterSolstice = cal::term(22);  // 冬至

constexpr int kGeng = 7;  // 庚
constexpr int kBing = 3;  // 丙
constexpr int kWei = 8;   // 未

// N(k): the day names of a period, counted from 0.
constexpr std::array<std::string_view, 20> kDayNames = {
    "第一天",   "第二天",   "第三天",   "第四天",   "第五天",   "第六天",   "第七天",
    "第八天",   "第九天",   "第十天",   "第十一天", "第十二天", "第十三天", "第十四天",
    "第十五天", "第十六天", "第十七天", "第十八天", "第十九天", "第二十天"};

constexpr std::array<std::string_view, 9> kNineNames = {"初九", "二九", "三九", "四九", "五九",
                                                        "六九", "七九", "八九", "九九"};

// Days since 1899-12-30 of the moment's date.
int64_t dayOf(cal::DateTime t) { return static_cast<int64_t>(cal::dateOnly(t).days); }

// The day pillar of the calendar date that a term instant falls on. The pillar of the instant
// itself would turn at 23:00 and put a late-evening term on the next day's stem, so that the
// counted days would no longer be 庚 (丙, 未) days.
int termDayPillar(cal::DateTime instant) {
    const cal::CivilTime c = cal::civil(instant);
    return cal::dayPillarOfDate(c.year, c.month, c.day);
}

int termDayStem(cal::DateTime instant) { return cal::stemOf(termDayPillar(instant)); }
int termDayBranch(cal::DateTime instant) { return cal::branchOf(termDayPillar(instant)); }

std::string dateText(cal::DateTime t) {
    const cal::CivilTime c = cal::civil(t);
    return std::to_string(c.year) + "年" + std::to_string(c.month) + "月" + std::to_string(c.day) +
           "日";
}

}  // namespace

void SeasonalPeriods::setDate(cal::DateTime date) {
    *this = SeasonalPeriods{};
    date_ = date;
    set_ = cal::isValid(date);
    if (!set_) return;  // nothing to count from
    year_ = cal::civil(date).year;
    autumnBegins_ = cal::solarTermTime(year_, kAutumnBegins);

    cal::LunarDate lunar;
    if (cal::toLunar(date, lunar)) {
        lunarYear_ = lunar.year;
        lunarMonth_ = lunar.month;
    }

    computeFirstFu();
    computeLastFu();
    computeMeiyu();
    computeWinterSolstices();
}

// 初伏 begins on the third 庚 day counted from 夏至, 夏至 itself counting when it is one.
void SeasonalPeriods::computeFirstFu() {
    const cal::DateTime t = cal::solarTermTime(year_, kSummerSolstice);
    const int s = termDayStem(t);
    int offset;
    if (s == kGeng) {
        offset = 20;
    } else if (s < kGeng) {
        offset = (kGeng - s) + 20;
    } else {
        offset = (10 - s) + 27;
    }
    firstFu_ = cal::addDays(t, offset);
}

// 末伏 begins on the first 庚 day on or after 立秋.
void SeasonalPeriods::computeLastFu() {
    const int s = termDayStem(autumnBegins_);
    int offset;
    if (s == kGeng) {
        offset = 0;
    } else if (s < kGeng) {
        offset = kGeng - s;
    } else {
        offset = 17 - s;
    }
    lastFu_ = cal::addDays(autumnBegins_, offset);
}

// 入梅 is the first 丙 day on or after 芒种, 出梅 the first 未 day on or after 小暑.
void SeasonalPeriods::computeMeiyu() {
    const cal::DateTime a = cal::solarTermTime(year_, kGrainInEar);
    const int s = termDayStem(a);
    int offset;
    if (s == kBing) {
        offset = 0;
    } else if (s < kBing) {
        offset = kBing - s;
    } else {
        offset = (10 - s) + kBing;
    }
    meiyuStart_ = cal::addDays(a, offset);

    const cal::DateTime b = cal::solarTermTime(year_, kMinorHeat);
    const int r = termDayBranch(b);
    if (r == kWei) {
        offset = 0;
    } else if (r < kWei) {
        offset = kWei - r;
    } else {
        offset = (12 - r) + kWei;
    }
    meiyuEnd_ = cal::addDays(b, offset);
}

void SeasonalPeriods::computeWinterSolstices() {
    previousSolstice_ = cal::solarTermTime(year_ - 1, kWinterSolstice);
    solstice_ = cal::solarTermTime(year_, kWinterSolstice);
}

std::string SeasonalPeriods::periodDatesText() const {
    if (!set_) return {};
    return "今年入伏：" + dateText(firstFu_) + "  入梅：" + dateText(meiyuStart_) + "  出梅：" +
           dateText(meiyuEnd_) + "  进九：" + dateText(solstice_);
}

std::string SeasonalPeriods::dayPeriodText(bool plain) const {
    if (!set_) return {};
    const int64_t d = dayOf(date_);
    const int64_t v = d - dayOf(firstFu_);
    // Both starts are 庚 days, so the middle period lasts 10 or 20 days.
    const int64_t span = dayOf(lastFu_) - dayOf(firstFu_);

    std::string f;
    if (v >= 0 && v < span + 10) {
        if (v <= 9) {
            f = "初伏";
            f += kDayNames[v % 10];
        } else if (span == 20 && v < 20) {
            f = "中伏";
            f += kDayNames[v % 10];
        } else if (span == 30 && v < 30) {
            f = "中伏";
            f += kDayNames[(v - 10) % 20];
        } else {
            f = "末伏";
            f += kDayNames[v % 10];
        }
    }

    std::string p = f;
    if (d == dayOf(meiyuStart_)) {
        p = f + " 入梅";
    } else if (d == dayOf(meiyuEnd_)) {
        p = f + " 出梅";
    } else {
        // The nine nines run from the 冬至 before the date: this year's from the eleventh lunar
        // month on, last year's until the third lunar month of the year.
        bool counted = true;
        int64_t u = 0;
        if (lunarYear_ == year_ && lunarMonth_ > 10) {
            u = d - dayOf(solstice_);
        } else if ((lunarYear_ == year_ && lunarMonth_ < 4) || lunarYear_ < year_) {
            u = d - dayOf(previousSolstice_);
        } else {
            counted = false;
        }
        if (counted && u >= 0 && u <= 80) {
            p = kNineNames[u / 9];
            p += kDayNames[u % 9];
        }
    }

    if (p.empty() || plain) return p;
    std::string lines;
    lines.reserve(p.size() * 2);
    for (std::size_t i = 0; i < p.size();) {
        const std::size_t len = charLengthAt(p, i);
        lines.append(p, i, len);
        lines += "\r\n";
        i += len;
    }
    return lines;
}

}  // namespace almanac
