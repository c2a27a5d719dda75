// The day elements: each looks its text up in the almanac tables from engine values.
#include "almanac/sheet/elements.h"

#include <cmath>
#include <cstdint>

#include "almanac/rules/cycles.h"
#include "almanac/sheet/tables.h"
#include "calendar/solarterms.h"
#include "calendar/texts.h"

namespace almanac {

namespace {

// Gives a remainder in [0, n) even for negative a, where the built-in % would stay negative:
// floorMod(-3, 12) = (-3 + 12) % 12 = 9. n must be positive.
constexpr int floorMod(int a, int n) { return ((a % n) + n) % n; }

// True when charPosition reports a position for c; position 0 stands for not found.
bool holdsChar(std::string_view chars, std::string_view c) { return charPosition(chars, c) != 0; }

std::string_view starName(int star) { return entryAt(nineStarNames, star); }

// Index of the group of `groups` whose branch list holds the character, or -1.
template <class Groups>
int groupOf(const Groups& groups, std::string_view branch) {
    // A text that branchIndex does not know gives -1 before any group is searched, so it cannot
    // match a piece of a group's branch list.
    if (branchIndex(branch) == 0) return -1;
    for (std::size_t g = 0; g < groups.size(); ++g)
        if (holdsChar(groups[g].branches, branch)) return static_cast<int>(g);
    return -1;
}

}  // namespace

std::string_view weekdayName(int weekday) { return entryAt(weekdayNames, weekday); }

// Each row holds the last day of the month's first sign. Month 3, day 21 reads row 3, where 21 >
// 20 gives 白羊座; day 20 would give 双鱼座. December and any month outside 1-11 use the last row.
std::string_view constellationOf(int month, int day) {
    const ConstellationBound& row =
        constellationBounds[(month >= 1 && month <= 11) ? month - 1 : 11];
    return day <= row.limit ? row.upToLimit : row.afterLimit;
}

std::string_view growthStage(std::string_view stem, std::string_view branch) {
    const int s = stemIndex(stem);
    const int b = branchIndex(branch);
    // An unknown stem or branch gives "" instead of reading the origins at index -1.
    if (s == 0 || b == 0) return {};
    const GrowthOrigin origin = growthStageOrigins[static_cast<std::size_t>(s - 1)];
    // Counts steps from the stem's 长生 branch, upward for forward stems and downward for the
    // others. 甲 (亥 = 12) on 寅 = 3 gives floorMod(3 - 12, 12) = 3, entry 4 临官. 乙 (午 = 7) on 亥 = 12
    // gives 7, entry 8 死.
    const int k =
        origin.forward ? floorMod(b - origin.branch, 12) : floorMod(origin.branch - b, 12);
    return entryAt(growthStageNames, k + 1);
}

std::string_view hiddenStems(std::string_view branch) {
    return entryAt(hiddenStemTexts, branchIndex(branch));
}

std::string_view taisuiClash(int yearBranch) { return entryAt(taisuiClashTexts, yearBranch); }

std::string_view shaDirection(int yearBranch) {
    // The year is matched by its branch character; a branch in no group gives "".
    const int g = groupOf(shaDirectionTexts, cal::branchChar(yearBranch));
    return g < 0 ? std::string_view{} : shaDirectionTexts[static_cast<std::size_t>(g)].text;
}

std::string_view yearStar(int lunarYear, std::string_view yearPillar) {
    if (!splitPillar(yearPillar).valid()) return {};
    // Groups 1 to 8 are tested by their pillar lists. The loop stops on the last group without
    // testing it, so a valid pillar listed nowhere earlier, such as 壬申, takes group 9.
    std::size_t g = 0;
    while (g + 1 < yearStarGroups.size() && !holdsValue(yearStarGroups[g].pillars, yearPillar)) ++g;
    const YearStarGroup& group = yearStarGroups[g];
    // The star depends on the sixty-year span: group 1 reads 4 in 1924-1983, 7 in 1984-2043 and 1
    // in any other year.
    if (lunarYear >= 1924 && lunarYear <= 1983) return starName(group.star1924to1983);
    if (lunarYear >= 1984 && lunarYear <= 2043) return starName(group.star1984to2043);
    return starName(group.starOtherYears);
}

std::string monthAspect(std::string_view monthBranch, int lunarMonth) {
    std::string out;
    // Month 5 gives (5 - 1) / 3 = 1, the summer text, so a 午 month yields "夏季 仲月". A month outside
    // 1-12 leaves only the rank, and an unknown branch leaves only the season.
    if (lunarMonth >= 1 && lunarMonth <= 12)
        out = seasonTexts[static_cast<std::size_t>((lunarMonth - 1) / 3)];
    const int g = groupOf(monthRankTexts, monthBranch);
    if (g >= 0) out += monthRankTexts[static_cast<std::size_t>(g)].text;
    return out;
}

std::string_view monthStar(std::string_view yearBranch, int lunarMonth) {
    if (lunarMonth < 1 || lunarMonth > 12) return {};
    // The last row (寅申巳亥) is preset and never tested, so it also serves any unknown year text. A 辰
    // year in month 1 takes row 2, star 5.
    std::size_t row = monthStarRows.size() - 1;
    for (std::size_t r = 0; r + 1 < monthStarRows.size(); ++r) {
        if (branchIndex(yearBranch) != 0 && holdsChar(monthStarRows[r].yearBranches, yearBranch)) {
            row = r;
            break;
        }
    }
    return starName(monthStarRows[row].stars[static_cast<std::size_t>(lunarMonth - 1)]);
}

std::string_view monthEstablishment(int lunarMonth) {
    return entryAt(monthEstablishmentTexts, lunarMonth);
}

std::string monthSolarTerms(int year, int month) {
    if (month < 1 || month > 12 || year < cal::kFirstTermYear || year > cal::kLastTermYear)
        return {};
    const MonthTermPair& row = monthTermPairs[static_cast<std::size_t>(month - 1)];
    std::string out;
    out.reserve(96);
    out += row.firstLabel;
    out += dateTimeText(cal::solarTermTime(year, cal::term(row.firstTerm)));
    out += row.secondLabel;
    out += dateTimeText(cal::solarTermTime(year, cal::term(row.secondTerm)));
    return out;
}

std::string_view dayOfficer(int lunarMonth, std::string_view dayBranch) {
    const int b = branchIndex(dayBranch);
    if (lunarMonth < 1 || lunarMonth > 12 || b == 0) return {};
    // Finds the month's 建 branch. Month 1 gives floorMod(2, 12) + 1 = 3 (寅), month 11 gives 1 (子)
    // and month 12 gives 2 (丑), as in monthEstablishmentTexts.
    const int opening = floorMod(lunarMonth + 1, 12) + 1;
    // Counts on from that branch: in month 1 a 卯 day (4) gives floorMod(4 - 3, 12) + 1 = 2, the
    // officer 除.
    return charAt(officerNames, floorMod(b - opening, 12) + 1);
}

std::string_view moonPhaseName(int lunarDay) { return entryAt(moonPhaseNames, lunarDay); }

std::string_view dayClash(std::string_view dayBranch) {
    return entryAt(dayClashTexts, branchIndex(dayBranch));
}

std::string_view xunKong(int dayIndex) {
    if (dayIndex < 1 || dayIndex > 60) return {};
    // Day indexes 1-10 form the first decade and 11-20 the second, so 11 gives (11 - 1) / 10 + 1 =
    // 2, 申酉.
    return entryAt(xunKongTexts, (dayIndex - 1) / 10 + 1);
}

cal::DateTime firstJiaziOnOrAfter(cal::DateTime t) {
    // The pillar of the term's calendar date, not of its instant: a term at 23:xx would
    // otherwise be read on the next day's pillar and the result would miss 甲子.
    const cal::CivilTime c = cal::civil(t);
    const int v = cal::dayPillarOfDate(c.year, c.month, c.day);
    // v is the date's place in the sixty-day cycle, with 甲子 as 1. A date at place 58 lies 61 - 58
    // = 3 days before the next 甲子; a 甲子 date itself is kept.
    return cal::addDays(cal::dateOnly(t), v == 1 ? 0 : 61 - v);
}

std::string_view dayStar(int dayIndex, int year, cal::DateTime m) {
    if (dayIndex < 1 || dayIndex > 60) return {};
    // The first segment opens at the previous year's 冬至, so both year - 1 and year must lie within
    // the term tables.
    if (year - 1 < cal::kFirstTermYear || year > cal::kLastTermYear) return {};
    // Gives the day's place in a nine-day run, 1-9 with remainder 0 read as 9: index 18 gives 9
    // and 19 gives 1.
    const int n = dayIndex % 9 == 0 ? 9 : dayIndex % 9;

    const cal::DateTime previousSolstice = cal::solarTermTime(year - 1, cal::term(22));
    // The last segment, from this year's 冬至 onward, is preset with its opening, so a moment in
    // none of the first six spans takes it.
    const DayStarSegment* segment = &dayStarSegments.back();
    cal::DateTime opening = cal::solarTermTime(year, cal::term(22));
    for (std::size_t k = 0; k + 1 < dayStarSegments.size(); ++k) {
        const DayStarSegment& row = dayStarSegments[k];
        const cal::DateTime from =
            k == 0 ? previousSolstice : cal::solarTermTime(year, cal::term(row.fromTerm));
        const cal::DateTime to = cal::solarTermTime(year, cal::term(row.toTerm));
        if (from <= m && m < to) {
            segment = &row;
            opening = from;
            break;
        }
    }
    const cal::DateTime jiazi = firstJiaziOnOrAfter(opening);
    // Before the first 甲子 of its segment a day uses the old sequence, and from it onward the new
    // one. After 甲子 in the 雨水-谷雨 segment, index 18 gives starAt({7, ascending}, 9) = 6, 六白.
    return starName(starAt(m >= jiazi ? segment->fromJiazi : segment->beforeJiazi, n));
}

std::string_view officerAdvice(std::string_view officer) {
    // The officer's position 1-12 indexes the advice one-based; 0, for a text that is not an
    // officer character, gives "".
    const int k = charPosition(officerNames, officer);
    return k == 0 ? std::string_view{}
                  : std::string_view{officerAdviceTexts()[static_cast<std::size_t>(k - 1)]};
}

std::string_view yangGongTaboo(int lunarMonth, int lunarDay) {
    if (lunarMonth < 1 || lunarMonth > 12 || lunarDay < 1 || lunarDay > 30) return {};
    // Builds the key from month and day as two digits each, so month 7, day 29 gives "0729".
    const char key[4] = {
        static_cast<char>('0' + lunarMonth / 10), static_cast<char>('0' + lunarMonth % 10),
        static_cast<char>('0' + lunarDay / 10), static_cast<char>('0' + lunarDay % 10)};
    // The key holds no comma, so find can only match one whole four-digit entry of the list.
    return yangGongDates.find(std::string_view(key, 4)) != std::string_view::npos
               ? yangGongMark
               : std::string_view{};
}

std::string godDirections(std::string_view dayStem) {
    const int s = stemIndex(dayStem);
    if (s == 0) return {};
    const GodDirectionRow& row = godDirectionTexts[static_cast<std::size_t>(s - 1)];
    std::string out;
    // The 喜神 and 福神 texts already end with a space, so each gap in the result is two spaces wide.
    out.reserve(row.joy.size() + row.fortune.size() + row.wealth.size() + 2);
    out += row.joy;
    out += ' ';
    out += row.fortune;
    out += ' ';
    out += row.wealth;
    return out;
}

std::string_view lunarMansion(cal::DateTime m) {
    if (!cal::isValid(m)) return {};
    // Days since 1900-01-01 (day 2 of DateTime), which was the fifth mansion (心). The day is
    // taken from the rounded seconds so that it always agrees with the moment's calendar date.
    const int64_t seconds = cal::toSeconds(m);
    // Subtracting 86399 before dividing turns the truncating division into a floor for negative
    // seconds: -1 s gives -86400 / 86400 = -1.
    const int64_t day = (seconds >= 0 ? seconds : seconds - 86399) / 86400;
    // Day 2 gives (2 - 2 + 5) % 28 = 5, the mansion 心. The added 28 keeps earlier days
    // non-negative, and remainder 0 becomes mansion 28.
    int i = static_cast<int>(((day - 2 + 5) % 28 + 28) % 28);
    if (i == 0) i = 28;
    return mansionTexts()[static_cast<std::size_t>(i - 1)];
}

std::string_view hourStarLine(std::string_view dayBranch, cal::DateTime m) {
    if (!cal::isValid(m)) return {};
    const int y = cal::civil(m).year;
    if (y - 1 < cal::kFirstTermYear || y > cal::kLastTermYear) return {};
    int group = 2;  // 寅申巳亥, also for any other text
    for (int g = 0; g < 2; ++g) {
        if (branchIndex(dayBranch) != 0 &&
            holdsChar(hourStarGroups[static_cast<std::size_t>(g)].dayBranches, dayBranch)) {
            group = g;
            break;
        }
    }
    const auto& lines = hourStarLines();
    // Lines are stored in pairs, the yang line at 2g and the yin line at 2g + 1, in hourStarGroups
    // order.
    const std::string_view yang = lines[2 * static_cast<std::size_t>(group)];
    const std::string_view yin = lines[2 * static_cast<std::size_t>(group) + 1];
    // Terms 22 and 10 are 冬至 and 夏至. The moment is yang from the previous 冬至 to this 夏至, yin up to
    // this 冬至, and yang again up to next year's 夏至.
    const cal::DateTime lastSolstice = cal::solarTermTime(y - 1, cal::term(22));
    const cal::DateTime summer = cal::solarTermTime(y, cal::term(10));
    const cal::DateTime winter = cal::solarTermTime(y, cal::term(22));
    const cal::DateTime nextSummer = cal::solarTermTime(y + 1, cal::term(10));
    if (lastSolstice <= m && m < summer) return yang;
    if (summer <= m && m < winter) return yin;
    if (winter <= m && m < nextSummer) return yang;
    return {};
}

std::string hourStars(std::string_view dayBranch, cal::DateTime m, std::string_view hourBranch) {
    const std::string_view line = hourStarLine(dayBranch, m);
    if (line.empty() || branchIndex(hourBranch) == 0) return {};
    // The first occurrence of the hour's branch opens its entry, and the next 】 after it closes
    // the entry; if either is missing, the line is returned unmarked.
    const std::size_t p = line.find(hourBranch);
    constexpr std::string_view close = "】";
    const std::size_t q = line.find(close, p);
    if (p == std::string_view::npos || q == std::string_view::npos) return std::string(line);
    const std::size_t end = q + close.size();
    std::string out;
    out.reserve(line.size() + 40);
    out += line.substr(0, p);
    out += "<font color=#9933FF>";
    out += line.substr(p, end - p);
    out += "</font>";
    out += line.substr(end);
    return out;
}

}  // namespace almanac
