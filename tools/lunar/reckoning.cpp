// GB/T 33661-2017 applied to the solved sky: months begin on the civil day of their new moon,
// the month holding 冬至 is month 11, and in a 冬至-to-冬至 span of 13 months the first month
// without a principal term is the leap month, numbered after the month before it.
#include "tools/lunar/reckoning.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <tuple>

#include "tools/lunar/moon.h"
#include "tools/solarterms/terms.h"

namespace lunar {
namespace {

using namespace std::chrono;

// 1929-01-01 00:00 UTC+8 in seconds from 2000-01-01.
constexpr double kStandardTimeFrom =
    static_cast<double>((sys_days{1929y / January / 1} - sys_days{2000y / January / 1}).count()) *
    86400.0;

// Lunations around the table: k = 0 is the new moon of 2000-01-06; -1253 falls in September
// 1898, 2489 in March 2201.
constexpr int kFirstLunation = -1253;
constexpr int kLastLunation = 2489;
// 冬至 of the year before the first lunar year opens the first span; that of the last closes it.
constexpr int kFirstSolsticeYear = kFirstLunarYear - 1;
constexpr int kLastSolsticeYear = kLastLunarYear + 1;

std::int64_t dayOf(double seconds) {
    return static_cast<std::int64_t>(std::floor(seconds / 86400.0));
}

// Index of the last element of `days` not after `day`.
std::size_t lastNotAfter(const std::vector<std::int64_t>& days, std::int64_t day) {
    const auto it = std::upper_bound(days.begin() + 1, days.end(), day);
    return static_cast<std::size_t>(it - days.begin()) - 1;
}

// Corrections to the computation, each with its source. Before 1929 the published calendar
// was reckoned with the astronomy of its day, which could be minutes off near midnight.
constexpr Correction kCorrections[] = {
    // New moon 1906-04-23 23:52:06 at the Beijing meridian, 474 s before midnight. The
    // calendar published for 光绪三十二年 (时宪书) begins 四月 on 04-24, and so does every
    // conversion table checked (tools/lunar/published_1899_1929.txt: three of three).
    {1906, 4, false, 19060423, 19060424, "时宪书 光绪三十二年; three published conversion tables"},
};

}  // namespace

double reckonedSeconds(double daysTT, Meridian meridian, DeltaTSide side) {
    double utc8 = solarterms::localSeconds(daysTT);
    if (side != DeltaTSide::Model) {
        // A larger Delta T puts the same TT moment earlier in civil time.
        const double moved = solarterms::deltaTUncertainty(2000.0 + daysTT / 365.25);
        utc8 += side == DeltaTSide::High ? -moved : moved;
    }
    return utc8 < kStandardTimeFrom ? utc8 - meridian.secondsBeforeUtc8 : utc8;
}

std::int64_t reckonedDay(double daysTT, Meridian meridian, DeltaTSide side) {
    return dayOf(reckonedSeconds(daysTT, meridian, side));
}

int dateNumber(std::int64_t day) {
    const CivilDate d = civilOfDay(day);
    return d.year * 10000 + d.month * 100 + d.day;
}

std::int64_t dayOfNumber(int n) {
    const sys_days d{year{n / 10000} / month{static_cast<unsigned>(n / 100 % 100)} /
                     std::chrono::day{static_cast<unsigned>(n % 100)}};
    return (d - sys_days{2000y / January / 1}).count();
}

CivilDate civilOfDay(std::int64_t day) {
    const year_month_day ymd{sys_days{2000y / January / 1} + days{day}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

Sky solveSky() {
    Sky sky;
    for (int k = kFirstLunation; k <= kLastLunation; ++k) {
        const double newMoon = solvePhase(k);
        sky.newMoons.push_back(newMoon);
        sky.phases.push_back(newMoon);
        sky.phases.push_back(solvePhase(k + 0.5));
    }
    // Principal terms are the even table indexes (大寒 ... 冬至).
    for (int y = kFirstSolsticeYear; y <= kLastSolsticeYear + 1; ++y) {
        for (int t = 2; t <= 24; t += 2) {
            const double moment = solarterms::solveTerm(y, t);
            sky.principalTerms.push_back(moment);
            if (t == 24 && y <= kLastSolsticeYear) sky.winterSolstices.push_back(moment);
        }
    }
    return sky;
}

std::vector<LunarMonth> reckonMonths(const Sky& sky, Meridian meridian, DeltaTSide side) {
    std::vector<std::int64_t> starts, terms;
    for (double x : sky.newMoons) starts.push_back(reckonedDay(x, meridian, side));
    for (double x : sky.principalTerms) terms.push_back(reckonedDay(x, meridian, side));
    // Both lists are in time order: the first term not before the month's start decides.
    auto hasPrincipalTerm = [&](std::size_t month) {
        const auto it = std::lower_bound(terms.begin(), terms.end(), starts[month]);
        return it != terms.end() && *it < starts[month + 1];
    };

    std::vector<LunarMonth> months;
    for (std::size_t span = 0; span + 1 < sky.winterSolstices.size(); ++span) {
        const int solsticeYear = kFirstSolsticeYear + static_cast<int>(span);
        const std::size_t first =
            lastNotAfter(starts, reckonedDay(sky.winterSolstices[span], meridian, side));
        const std::size_t next =
            lastNotAfter(starts, reckonedDay(sky.winterSolstices[span + 1], meridian, side));
        std::size_t leapAt = 0;  // 0: none (month 11 itself always holds 冬至)
        if (next - first == 13) {
            for (std::size_t i = first + 1; i < next && leapAt == 0; ++i)
                if (!hasPrincipalTerm(i)) leapAt = i;
        }
        int number = 11;
        for (std::size_t i = first; i < next; ++i) {
            const bool leap = i == leapAt;
            if (i != first && !leap) number = number % 12 + 1;
            const int year = number >= 11 ? solsticeYear : solsticeYear + 1;
            if (year >= kFirstLunarYear && year <= kLastLunarYear)
                months.push_back(
                    {starts[i], static_cast<int>(starts[i + 1] - starts[i]), number, leap, year});
        }
    }
    return months;
}

std::span<const Correction> corrections() { return kCorrections; }

std::vector<std::string> applyCorrections(std::vector<LunarMonth>& months,
                                          std::span<const Correction> list) {
    std::vector<std::string> unapplied;
    for (const Correction& c : list) {
        const auto it = std::find_if(months.begin(), months.end(), [&](const LunarMonth& m) {
            return m.lunarYear == c.lunarYear && m.number == c.number && m.leap == c.leap;
        });
        char what[96];
        std::snprintf(what, sizeof what, "correction of %d %s%d", c.lunarYear,
                      c.leap ? "leap " : "", c.number);
        if (it == months.end() || it == months.begin()) {
            unapplied.push_back(std::string(what) + ": no such month in the table");
            continue;
        }
        if (dateNumber(it->firstDay) != c.computed) {
            unapplied.push_back(std::string(what) + ": now computed to begin on " +
                                std::to_string(dateNumber(it->firstDay)));
            continue;
        }
        const std::int64_t moved = dayOfNumber(c.published) - it->firstDay;
        it->firstDay += moved;
        it->length -= static_cast<int>(moved);
        std::prev(it)->length += static_cast<int>(moved);
        if (it->length < 29 || it->length > 30 || std::prev(it)->length < 29 ||
            std::prev(it)->length > 30)
            unapplied.push_back(std::string(what) + ": leaves a month of another length");
    }
    return unapplied;
}

std::vector<LunarMonth> uncertainMonths(const Sky& sky, const std::vector<LunarMonth>& months) {
    using Name = std::tuple<int, int, bool>;
    std::vector<LunarMonth> out;
    std::vector<std::map<Name, std::int64_t>> moved;
    for (const DeltaTSide side : {DeltaTSide::Low, DeltaTSide::High}) {
        std::map<Name, std::int64_t> starts;
        std::vector<LunarMonth> edge = reckonMonths(sky, kBeijing1928, side);
        applyCorrections(edge);  // the published months hold whatever Delta T does
        for (const LunarMonth& m : edge) starts[{m.lunarYear, m.number, m.leap}] = m.firstDay;
        moved.push_back(std::move(starts));
    }
    for (const LunarMonth& m : months) {
        const Name name{m.lunarYear, m.number, m.leap};
        bool changes = false;
        for (const auto& starts : moved) {
            const auto it = starts.find(name);
            changes = changes || it == starts.end() || it->second != m.firstDay;
        }
        if (changes) out.push_back(m);
    }
    return out;
}

std::vector<LunarYearRow> tableRows(const std::vector<LunarMonth>& months) {
    std::vector<LunarYearRow> rows;
    int bit = 15;
    for (const LunarMonth& m : months) {
        if (rows.empty() || rows.back().year != m.lunarYear) {
            rows.push_back({m.lunarYear, 0, 0});
            bit = 15;
        }
        if (m.length == 30) rows.back().word |= 1u << bit;
        if (m.leap) rows.back().leap = m.number;
        --bit;
    }
    return rows;
}

std::string formatLunarTable(const std::vector<LunarYearRow>& rows,
                             const std::vector<LunarMonth>& uncertain) {
    char buf[160];
    std::string out =
        "// Generated by tools/lunar (gen_lunar_table) from computed new moons and solar terms; do "
        "not edit.\n";
    std::snprintf(buf, sizeof buf,
                  "// Month-size words of lunar years %d-%d (bit 15 = month 1, set = 30 days; a "
                  "leap\n",
                  rows.empty() ? 0 : rows.front().year, rows.empty() ? 0 : rows.back().year);
    out += buf;
    out += "// month takes the bit after its namesake) and the leap months, two to a byte.\n";
    std::snprintf(buf, sizeof buf, "inline constexpr unsigned short kLunarMonthWords[%zu] = {\n",
                  rows.size());
    out += buf;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%s0x%04X,%s", i % 8 == 0 ? "    " : " ", rows[i].word,
                      i % 8 == 7 || i + 1 == rows.size() ? "\n" : "");
        out += buf;
    }
    out += "};\n";
    const std::size_t bytes = (rows.size() + 1) / 2;
    std::snprintf(buf, sizeof buf, "inline constexpr unsigned char kLunarLeapNibbles[%zu] = {\n",
                  bytes);
    out += buf;
    for (std::size_t i = 0; i < bytes; ++i) {
        const int hi = rows[2 * i].leap;
        const int lo = 2 * i + 1 < rows.size() ? rows[2 * i + 1].leap : 0;
        std::snprintf(buf, sizeof buf, "%s0x%02X,%s", i % 12 == 0 ? "    " : " ", hi << 4 | lo,
                      i % 12 == 11 || i + 1 == bytes ? "\n" : "");
        out += buf;
    }
    out += "};\n";
    out +=
        "// Months whose first day or leap assignment would change if Delta T moved within its "
        "stated\n"
        "// uncertainty: year offset from the first lunar year << 5 | month << 1 | leap.\n";
    std::snprintf(buf, sizeof buf, "inline constexpr unsigned short kUncertainMonths[%zu] = {\n",
                  std::max<std::size_t>(uncertain.size(), 1));
    out += buf;
    if (uncertain.empty()) out += "    0xFFFF,  // none\n";
    for (const LunarMonth& m : uncertain) {
        const unsigned key = static_cast<unsigned>(m.lunarYear - rows.front().year) << 5 |
                             static_cast<unsigned>(m.number) << 1 | (m.leap ? 1u : 0u);
        const CivilDate d = civilOfDay(m.firstDay);
        std::snprintf(buf, sizeof buf, "    0x%04X,  // %d %s%d, %04d-%02d-%02d\n", key,
                      m.lunarYear, m.leap ? "leap " : "", m.number, d.year, d.month, d.day);
        out += buf;
    }
    out += "};\n";
    return out;
}

ParsedTable parseLunarTable(const std::string& text) {
    const std::size_t wordsAt = text.find("kLunarMonthWords");
    const std::size_t leapsAt = text.find("kLunarLeapNibbles");
    std::smatch years;
    if (wordsAt == std::string::npos || leapsAt == std::string::npos ||
        !std::regex_search(text, years, std::regex("lunar years (\\d{4})-(\\d{4})")))
        return {};
    const int first = std::stoi(years[1].str());
    const std::size_t count = static_cast<std::size_t>(std::stoi(years[2].str()) - first + 1);
    // The first new year is counted back from 1901-02-19 (the earlier table's epoch) or forward.
    const std::size_t leapsEnd = text.find("};", leapsAt);
    const std::regex hex("0x([0-9A-Fa-f]+)");
    auto numbers = [&](std::size_t from, std::size_t to) {
        std::vector<unsigned> out;
        const std::string part = text.substr(from, to - from);
        for (std::sregex_iterator it(part.begin(), part.end(), hex), end; it != end; ++it)
            out.push_back(static_cast<unsigned>(std::stoul((*it)[1].str(), nullptr, 16)));
        return out;
    };
    const std::vector<unsigned> words = numbers(wordsAt, leapsAt);
    const std::vector<unsigned> nibbles = numbers(leapsAt, leapsEnd);
    if (words.size() != count || nibbles.size() != (count + 1) / 2) return {};
    ParsedTable table;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned b = nibbles[i / 2];
        table.rows.push_back({first + static_cast<int>(i), words[i],
                              static_cast<int>(i % 2 == 0 ? b >> 4 : b & 0x0F)});
    }
    auto yearDays = [](const LunarYearRow& r) {
        int days = 0;
        for (int bit = 15; bit > (r.leap ? 2 : 3); --bit) days += (r.word >> bit) & 1 ? 30 : 29;
        return days;
    };
    table.firstDay = dayOfNumber(19010219);
    for (int y = first; y < 1901 && y - first < static_cast<int>(count); ++y)
        table.firstDay -= yearDays(table.rows[static_cast<std::size_t>(y - first)]);
    if (first > 1901) return {};  // no table began later
    return table;
}

std::vector<LunarMonth> monthsOfRows(const ParsedTable& table) {
    std::vector<LunarMonth> months;
    std::int64_t day = table.firstDay;
    for (const LunarYearRow& r : table.rows) {
        int bit = 15;
        for (int m = 1; m <= 12; ++m) {
            for (int pass = 0; pass < (m == r.leap ? 2 : 1); ++pass) {
                const int length = (r.word >> bit--) & 1 ? 30 : 29;
                months.push_back({day, length, m, pass == 1, r.year});
                day += length;
            }
        }
    }
    return months;
}

std::string formatMoonPhaseTable(const std::vector<double>& phases) {
    // Rounded to the nearest second in UTC+8 whatever the year, like the solar terms.
    struct Entry {
        int year;
        solarterms::TermInstant at;
        int phase;
    };
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < phases.size(); ++i) {
        const double seconds = solarterms::localSeconds(phases[i]);
        const solarterms::TermInstant at = solarterms::roundedInstant(seconds);
        const int year = civilOfDay(dayOf(std::floor(seconds + 0.5))).year;
        if (year >= kFirstPhaseYear && year <= kLastPhaseYear)
            entries.push_back({year, at, static_cast<int>(i % 2)});
    }
    std::string out =
        "// Generated by tools/lunar (gen_lunar_table); do not edit.\n"
        "// New (0) and full (1) moons of each year " +
        std::to_string(kFirstPhaseYear) + "-" + std::to_string(kLastPhaseYear) +
        " in time order, UTC+8: phase, month, day, hour,\n// minute, second.\n";
    char buf[96];
    std::snprintf(buf, sizeof buf, "inline constexpr MoonPhaseRecord kMoonPhaseTable[%zu] = {\n",
                  entries.size());
    out += buf;
    std::vector<std::size_t> yearStarts;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (i == 0 || entries[i - 1].year != e.year) {
            if (i != 0 && (i - yearStarts.back()) % 4 != 0) out += "\n";
            yearStarts.push_back(i);
            std::snprintf(buf, sizeof buf, "    // %d\n", e.year);
            out += buf;
        }
        const std::size_t column = (i - yearStarts.back()) % 4;
        std::snprintf(buf, sizeof buf, "%s{%d, %d, %d, %d, %d, %d},%s", column == 0 ? "    " : " ",
                      e.phase, e.at.month, e.at.day, e.at.hour, e.at.minute, e.at.second,
                      column == 3 ? "\n" : "");
        out += buf;
    }
    if ((entries.size() - yearStarts.back()) % 4 != 0) out += "\n";
    out += "};\n";
    out += "// Index of each year's first record; the last entry is the table's length.\n";
    std::snprintf(buf, sizeof buf, "inline constexpr unsigned short kMoonPhaseYearStart[%zu] = {\n",
                  yearStarts.size() + 1);
    out += buf;
    yearStarts.push_back(entries.size());
    for (std::size_t i = 0; i < yearStarts.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%s%zu,%s", i % 12 == 0 ? "    " : " ", yearStarts[i],
                      i % 12 == 11 || i + 1 == yearStarts.size() ? "\n" : "");
        out += buf;
    }
    out += "};\n";
    return out;
}

}  // namespace lunar
