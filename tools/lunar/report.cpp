// The generator's reports; see report.h.
#include "tools/lunar/report.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <tuple>

#include "tools/lunar/moon.h"
#include "tools/solarterms/delta_t.h"
#include "tools/solarterms/sun.h"
#include "tools/solarterms/terms.h"

namespace lunar {
namespace {

struct TellingRow {
    int year;
    unsigned word;
    int leap;
};
// Seven rows whose month-length word and leap month must match the computed rows exactly; any row
// that is missing or differs is reported.
constexpr TellingRow kTelling[] = {
    {1901, 0x4AE0, 0},  {1903, 0x5268, 5}, {2012, 0xB550, 4}, {2013, 0xAD50, 0},
    {2033, 0x4AE8, 11}, {2048, 0x6D20, 0}, {2049, 0xADA0, 0},
};

// The leap years of 1901-2049 and the month each repeats.
constexpr std::pair<int, int> kLeapYears[] = {
    {1903, 5},  {1906, 4}, {1909, 2}, {1911, 6}, {1914, 5}, {1917, 2}, {1919, 7},  {1922, 5},
    {1925, 4},  {1928, 2}, {1930, 6}, {1933, 5}, {1936, 3}, {1938, 7}, {1941, 6},  {1944, 4},
    {1947, 2},  {1949, 7}, {1952, 5}, {1955, 3}, {1957, 8}, {1960, 6}, {1963, 4},  {1966, 3},
    {1968, 7},  {1971, 5}, {1974, 4}, {1976, 8}, {1979, 6}, {1982, 4}, {1984, 10}, {1987, 6},
    {1990, 5},  {1993, 3}, {1995, 8}, {1998, 5}, {2001, 4}, {2004, 2}, {2006, 7},  {2009, 5},
    {2012, 4},  {2014, 9}, {2017, 6}, {2020, 4}, {2023, 2}, {2025, 6}, {2028, 5},  {2031, 3},
    {2033, 11}, {2036, 6}, {2039, 5}, {2042, 2}, {2044, 7}, {2047, 5},
};

// Output longer than 255 characters is cut short by snprintf, so messages built here must stay
// within the buffer.
std::string fmt(const char* format, auto... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}

// "YYYY-MM-DD hh:mm:ss" of local seconds since 2000-01-01.
std::string stamp(double seconds) {
    // Rounds to the whole second before splitting into day and time, so a carry rolls over
    // cleanly: 86399.6 s becomes 86400, giving day 1 at 00:00:00 rather than day 0 at 23:59:60.
    const double whole = std::floor(seconds + 0.5);
    // Floor rather than truncation keeps moments before 2000 on the right day: -1 s gives day -1
    // and sod 86399, printed as 23:59:59.
    const auto day = static_cast<std::int64_t>(std::floor(whole / 86400.0));
    const auto sod = static_cast<int>(whole - static_cast<double>(day) * 86400.0);
    const CivilDate d = civilOfDay(day);
    return fmt("%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, sod / 3600, sod / 60 % 60,
               sod % 60);
}

std::string dayText(std::int64_t day) {
    const CivilDate d = civilOfDay(day);
    return fmt("%04d-%02d-%02d", d.year, d.month, d.day);
}

// For example, a leap second month of 2023 reads "2023 leap 2".
std::string monthName(const LunarMonth& m) {
    return fmt("%d %s%d", m.lunarYear, m.leap ? "leap " : "", m.number);
}

// The lunation whose new moon falls nearest to a date (days from 2000-01-01), by the mean
// phase of Meeus (49.1).
double lunationNear(int year, int month, int day) {
    const auto from2000 = std::chrono::sys_days{std::chrono::year{year} / month / day} -
                          std::chrono::sys_days{std::chrono::year{2000} / 1 / 1};
    // Meeus's mean new moon of lunation k falls at JDE 2451550.09766 + 29.530588861k, which is
    // 5.09766 days after J2000.0 (noon), so the midnight-based day count first loses half a day.
    // For 2000-01-06: (5 - 0.5 - 5.09766) / 29.53 is about -0.02, so k = 0.
    return std::round((static_cast<double>(from2000.count()) - 0.5 - 5.09766) / 29.530588861);
}

}  // namespace

std::vector<std::string> publishedRowsFailing(const std::vector<LunarYearRow>& rows) {
    std::vector<std::string> failing;
    // Linear search; the first row with the year wins.
    auto rowOf = [&](int year) -> const LunarYearRow* {
        for (const LunarYearRow& r : rows)
            if (r.year == year) return &r;
        return nullptr;
    };
    for (const TellingRow& t : kTelling) {
        const LunarYearRow* r = rowOf(t.year);
        // A missing row is reported as got 0x0000 with leap -1.
        if (!r || r->word != t.word || r->leap != t.leap)
            failing.push_back(fmt("telling row %d: 0x%04X leap %d expected, got 0x%04X leap %d",
                                  t.year, t.word, t.leap, r ? r->word : 0u, r ? r->leap : -1));
    }
    // Years of the span not in the list must have no leap month, so the expected leap is 0 for
    // them.
    std::map<int, int> leaps(std::begin(kLeapYears), std::end(kLeapYears));
    for (const LunarYearRow& r : rows) {
        // Rows outside 1901-2049 are not checked against the list, but they still count in the row
        // total below.
        if (r.year < 1901 || r.year > 2049) continue;  // the list's span
        const auto it = leaps.find(r.year);
        const int expected = it == leaps.end() ? 0 : it->second;
        if (r.leap != expected)
            failing.push_back(
                fmt("leap month of %d: %d expected, got %d", r.year, expected, r.leap));
    }
    if (rows.size() != kLastLunarYear - kFirstLunarYear + 1)
        failing.push_back(
            fmt("%zu rows instead of %d", rows.size(), kLastLunarYear - kFirstLunarYear + 1));
    return failing;
}

std::string meridianReport(const Sky& sky) {
    std::string out = "Meridian trial (years before 1929):\n";
    // Both meridian rules use the same solved sky, so any difference comes from the reckoning
    // alone.
    const std::vector<LunarMonth> beijing = reckonMonths(sky, kBeijing1928);
    const std::vector<LunarMonth> utc8 = reckonMonths(sky, kUtc8Always);
    for (const auto& [name, months] :
         {std::pair{"116deg25'E (UTC+7:45:40)", &beijing}, std::pair{"120deg E (UTC+8)", &utc8}}) {
        const std::vector<std::string> failing = publishedRowsFailing(tableRows(*months));
        out += fmt("  %s: %zu published rows or leap years fail\n", name, failing.size());
        for (const std::string& f : failing) out += "    " + f + "\n";
    }
    out += "  months that begin on another day:\n";
    // Months are paired by position, and the comparison stops at the shorter list.
    for (std::size_t i = 0; i < beijing.size() && i < utc8.size(); ++i)
        if (beijing[i].firstDay != utc8[i].firstDay || beijing[i].number != utc8[i].number ||
            beijing[i].leap != utc8[i].leap)
            out += fmt("    %s: %s at 116deg25'E, %s %s at UTC+8\n", monthName(beijing[i]).c_str(),
                       dayText(beijing[i].firstDay).c_str(), monthName(utc8[i]).c_str(),
                       dayText(utc8[i].firstDay).c_str());
    return out;
}

std::string differencesReport(const std::vector<LunarMonth>& fresh,
                              const std::vector<LunarMonth>& earlier) {
    // Keyed by lunar year, number and leap flag; if two earlier months share a name, the later one
    // is kept.
    std::map<std::tuple<int, int, bool>, const LunarMonth*> byName;
    for (const LunarMonth& m : earlier) byName[{m.lunarYear, m.number, m.leap}] = &m;
    std::string out = "Months that differ from the earlier table:\n";
    int count = 0;
    int added = 0;
    for (const LunarMonth& m : fresh) {
        const auto it = byName.find({m.lunarYear, m.number, m.leap});
        // lower_bound at (year, 0, false) finds the first earlier month of this year or any later
        // year. The year counts as known only if that month belongs to the same year, so a year
        // past the earlier table's end counts as added instead of listing each of its months.
        const bool yearKnown =
            byName.lower_bound({m.lunarYear, 0, false}) != byName.end() &&
            std::get<0>(byName.lower_bound({m.lunarYear, 0, false})->first) == m.lunarYear;
        if (!yearKnown) {
            ++added;  // a year the earlier table did not reach
        } else if (it == byName.end()) {
            out += "  " + monthName(m) + ": not in the earlier table\n";
            ++count;
        } else if (it->second->firstDay != m.firstDay) {
            // The month before changes its length with it.
            out += fmt("  %s: earlier begins %s, now %s\n", monthName(m).c_str(),
                       dayText(it->second->firstDay).c_str(), dayText(m.firstDay).c_str());
            ++count;
        }
    }
    out += fmt("  %d month(s) begin on another day; %d month(s) of years it did not reach\n", count,
               added);
    return out;
}

std::string nearMidnightReport(const Sky& sky, double minutes) {
    std::string out = fmt("New moons of %d-%d within %.0f minutes of midnight:\n", kFirstLunarYear,
                          kLastLunarYear, minutes);
    for (double x : sky.newMoons) {
        // The year filter uses the UTC+8 civil day.
        const double utc8 = solarterms::localSeconds(x);
        const std::int64_t day = static_cast<std::int64_t>(std::floor(utc8 / 86400.0));
        const int year = civilOfDay(day).year;
        if (year < kFirstLunarYear || year > kLastLunarYear) continue;
        // From 1929 on, the meridian rule gives the same seconds as UTC+8, and the check inside
        // the loop then prints the moon only once.
        const double reckoned = reckonedSeconds(x, kBeijing1928);
        for (const auto& [zone, s] :
             {std::pair{"UTC+8", utc8}, std::pair{"UTC+7:45:40", reckoned}}) {
            if (std::string_view(zone) != "UTC+8" && reckoned == utc8) continue;
            // Seconds into the day, kept in [0, 86400) even for negative moments.
            const double sod = s - std::floor(s / 86400.0) * 86400.0;
            // Distance to the nearer midnight. With minutes = 10 the limit is 600 s: sod 86100
            // gives 300 and is printed as -300, meaning before midnight.
            const double off = std::min(sod, 86400.0 - sod);
            if (off <= minutes * 60.0)
                out += fmt("  %s %s (%+.0f s from midnight)\n", stamp(s).c_str(), zone,
                           sod < 43200.0 ? sod : sod - 86400.0);
        }
    }
    return out;
}

std::string accuracyReport() {
    std::string out = "Against published instants:\n";
    // Meeus, Astronomical Algorithms (2nd ed.), example 49.a: the new moon of 1977 February;
    // the chapter's series gives 3h37m42s TD and the text gives 3h37m40s TD as the correct time.
    {
        // Adding half a day turns the count into seconds from midnight, as stamp expects, with no
        // zone shift. The printed time therefore stays in TD, for comparison with Meeus's figure.
        const double x = solvePhase(lunationNear(1977, 2, 18));
        const double sec = x * 86400.0 + 43200.0;
        out += fmt("  1977-02-18 new moon, TD: computed %s, Meeus 49.a 1977-02-18 03:37:40\n",
                   stamp(sec).c_str());
    }
    // The four months named in the issue: new moons from Meeus's series, UTC+8, to the minute.
    for (const char* published :
         {"1933-07-23 00:03", "1954-11-25 20:30", "1956-12-02 16:12", "1978-09-03 00:09"}) {
        int y = 0, mo = 0, d = 0;
        // Only the date is parsed, to pick the lunation; the time in the text is shown beside the
        // computed one for reading by eye.
        std::sscanf(published, "%d-%d-%d", &y, &mo, &d);
        const double s = solarterms::localSeconds(solvePhase(lunationNear(y, mo, d)));
        out += fmt("  new moon UTC+8: computed %s, Meeus ch. 49 %s\n", stamp(s).c_str(), published);
    }
    return out;
}

std::string crossCheckReport(const std::vector<LunarMonth>& computed,
                             const std::vector<LunarMonth>& shipped, const std::string& published) {
    using Name = std::tuple<int, int, bool>;
    // Maps each month's name to its first day, so published months can be looked up by year,
    // number and leap flag.
    auto byName = [](const std::vector<LunarMonth>& months) {
        std::map<Name, std::int64_t> out;
        for (const LunarMonth& m : months) out[{m.lunarYear, m.number, m.leap}] = m.firstDay;
        return out;
    };
    const auto ours = byName(computed);
    const auto kept = byName(shipped);
    std::string out = "Against published conversion tables (lunar years as listed):\n";
    std::map<std::string, int> differing;
    std::istringstream lines(published);
    for (std::string line; std::getline(lines, line);) {
        // Blank lines and lines starting with # are skipped.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string source, newYear, lengths;
        int year = 0, leap = 0;
        // Each line needs five whitespace-separated fields; a line that fails is echoed and
        // skipped.
        if (!(in >> source >> year >> newYear >> leap >> lengths)) {
            out += "  unreadable line: " + line + "\n";
            continue;
        }
        // The new year's day must read YYYY-MM-DD, since the fields are taken at fixed offsets 0,
        // 5 and 8; std::stoi throws if they are not digits.
        std::int64_t day =
            dayOfNumber(std::stoi(newYear.substr(0, 4)) * 10000 +
                        std::stoi(newYear.substr(5, 2)) * 100 + std::stoi(newYear.substr(8, 2)));
        std::istringstream each(lengths);
        int number = 1;
        bool inLeap = false;
        // Each month's published first day is the previous one's plus its listed length, starting
        // from new year's day.
        for (std::string len; std::getline(each, len, ',');) {
            const Name name{year, number, inLeap};
            const auto it = ours.find(name);
            const auto k = kept.find(name);
            if (it == ours.end() || it->second != day) {
                ++differing[source];
                // Tells which side the shipped table kept for this month: "published" if it
                // matches the listed day, "computed" if not, "none" if the month is absent.
                const std::string keptText = k == kept.end()    ? "none"
                                             : k->second == day ? "published"
                                                                : "computed";
                out += fmt("  %s: %d %s%d begins %s, computed %s; kept: %s\n", source.c_str(), year,
                           inLeap ? "leap " : "", number, dayText(day).c_str(),
                           it == ours.end() ? "no such month" : dayText(it->second).c_str(),
                           keptText.c_str());
            }
            day += std::stoi(len);
            // The month after the one numbered leap is its leap repeat, and only then does the
            // number advance. With leap 5 the months run 1, 2, 3, 4, 5, leap 5, 6, and so on. With
            // leap 0 no month repeats, since numbering starts at 1.
            if (number == leap && !inLeap) {
                inLeap = true;
            } else {
                inLeap = false;
                ++number;
            }
        }
    }
    // One total per source, in the map's sorted order.
    for (const auto& [source, n] : differing)
        out += fmt("  %s: %d month(s) differ\n", source.c_str(), n);
    if (differing.empty()) out += "  no month differs\n";
    return out;
}

std::string uncertaintyReport(const Sky& sky, const std::vector<LunarMonth>& uncertain) {
    std::string out = fmt("Months marked uncertain (%zu):\n", uncertain.size());
    for (const LunarMonth& m : uncertain) {
        // The new moon that opens the month: the one reckoned on its first day or next to it.
        double best = 0.0, bestGap = 1e9;
        // For each month this scans every new moon for the one nearest noon of its first day. A
        // moon reckoned anywhere in that day, or just outside it, therefore wins.
        for (double x : sky.newMoons) {
            const double s = reckonedSeconds(x, kBeijing1928);
            const double gap = std::fabs(s - static_cast<double>(m.firstDay) * 86400.0 - 43200.0);
            if (gap < bestGap) {
                bestGap = gap;
                best = x;
            }
        }
        const double s = reckonedSeconds(best, kBeijing1928);
        const double sod = s - std::floor(s / 86400.0) * 86400.0;
        // An approximate year, from 365.25-day years counted from 2000, as deltaTUncertainty takes
        // it.
        const double year = 2000.0 + best / 365.25;
        out += fmt("  %s begins %s; new moon %s (%+.0f s from midnight), Delta T +/- %.0f s\n",
                   monthName(m).c_str(), dayText(m.firstDay).c_str(), stamp(s).c_str(),
                   sod < 43200.0 ? sod : sod - 86400.0, solarterms::deltaTUncertainty(year));
    }
    return out;
}

}  // namespace lunar
