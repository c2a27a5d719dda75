// Term solving, rounding, reference values and the table's text form.
#include "tools/solarterms/terms.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "tools/solarterms/secant.h"
#include "tools/solarterms/sun.h"

namespace solarterms {
namespace {

namespace chr = std::chrono;

// Days from 1970-01-01 of a proleptic Gregorian date.
constexpr int64_t daysFromCivil(int y, int m, int d) {
    return chr::sys_days{chr::year{y} / chr::month{static_cast<unsigned>(m)} /
                         chr::day{static_cast<unsigned>(d)}}
        .time_since_epoch()
        .count();
}

constexpr int64_t kDaysTo2000 = 10957;  // 1970-01-01 to 2000-01-01
static_assert(daysFromCivil(2000, 1, 1) == kDaysTo2000);
constexpr double kMeanRate = 360.0 / 365.2422;  // degrees per day

// Signed difference a - b of two longitudes, in (-180, 180].
double angleDiff(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}

// Published rows; the order is the table's.
constexpr TellingRow kTelling[] = {
    {1880, 1, {1, 6, 5, 41, 45}},    {2013, 1, {1, 5, 12, 33, 33}},
    {2013, 2, {1, 20, 5, 51, 38}},   {2013, 3, {2, 4, 0, 13, 20}},
    {2013, 4, {2, 18, 20, 1, 30}},   {2013, 5, {3, 5, 18, 14, 45}},
    {2013, 6, {3, 20, 19, 1, 50}},   {2013, 7, {4, 4, 23, 2, 21}},
    {2013, 8, {4, 20, 6, 3, 11}},    {2013, 9, {5, 5, 16, 18, 4}},
    {2013, 10, {5, 21, 5, 9, 24}},   {2013, 11, {6, 5, 20, 23, 14}},
    {2013, 12, {6, 21, 13, 3, 51}},  {2013, 13, {7, 7, 6, 34, 30}},
    {2013, 14, {7, 22, 23, 55, 53}}, {2013, 15, {8, 7, 16, 20, 15}},
    {2013, 16, {8, 23, 7, 1, 36}},   {2013, 17, {9, 7, 19, 16, 9}},
    {2013, 18, {9, 23, 4, 44, 2}},   {2013, 19, {10, 8, 10, 58, 23}},
    {2013, 20, {10, 23, 14, 9, 43}}, {2013, 21, {11, 7, 14, 13, 47}},
    {2013, 22, {11, 22, 11, 48, 1}}, {2013, 23, {12, 7, 7, 8, 26}},
    {2013, 24, {12, 22, 1, 10, 54}}, {2079, 24, {12, 22, 1, 43, 12}},
};

// Reference values: telling rows the recipe misses, entered as published.
constexpr std::array<TellingRow, 1> kReference = {{
    // 2013 春分: the computed moment is 19:01:49.07; no smooth Delta T reaches :50 without
    // losing other 2013 rows.
    {2013, 6, {3, 20, 19, 1, 50}},
}};

}  // namespace

double termLongitude(int tableIndex) { return std::fmod(285.0 + 15.0 * (tableIndex - 1), 360.0); }

double solveTerm(int year, int tableIndex) {
    // First guess: 小寒 near 6 January, then a term every 15.2 days.
    const double jan1 = static_cast<double>(daysFromCivil(year, 1, 1) - kDaysTo2000) - 0.5;
    const double target = termLongitude(tableIndex);
    return secantRoot([&](double x) { return angleDiff(apparentSolarLongitude(x), target); },
                      jan1 + 5.0 + 15.22 * (tableIndex - 1), kMeanRate);
}

std::array<double, 24> solveYear(int year) {
    std::array<double, 24> out{};
    for (int t = 1; t <= 24; ++t) out[t - 1] = solveTerm(year, t);
    return out;
}

std::vector<double> solveAllTerms() {
    std::vector<double> out;
    out.reserve(kRecordCount);
    for (int y = kFirstYear; y <= kLastYear; ++y) {
        const auto year = solveYear(y);
        out.insert(out.end(), year.begin(), year.end());
    }
    return out;
}

double localSeconds(double daysTT, const DeltaTModel& model) {
    // J2000.0 is 2000-01-01 12:00 TT; UTC+8 is eight hours ahead of UT.
    return daysTT * 86400.0 + 43200.0 - deltaT(daysTT, model) + 8 * 3600.0;
}

TermInstant roundedInstant(double seconds) {
    const auto whole = static_cast<int64_t>(std::floor(seconds + 0.5));
    int64_t days = whole / 86400;
    int64_t sod = whole % 86400;
    if (sod < 0) {
        sod += 86400;
        --days;
    }
    const chr::year_month_day date{chr::sys_days{chr::days{days + kDaysTo2000}}};
    TermInstant r{};
    r.month = static_cast<int>(static_cast<unsigned>(date.month()));
    r.day = static_cast<int>(static_cast<unsigned>(date.day()));
    r.hour = static_cast<int>(sod / 3600);
    r.minute = static_cast<int>(sod / 60 % 60);
    r.second = static_cast<int>(sod % 60);
    return r;
}

double instantSeconds(int year, const TermInstant& i) {
    const auto days = daysFromCivil(year, i.month, i.day) - kDaysTo2000;
    return static_cast<double>(days) * 86400.0 + i.hour * 3600.0 + i.minute * 60.0 + i.second;
}

std::span<const TellingRow> tellingRows() { return kTelling; }
std::span<const TellingRow> referenceValues() { return kReference; }

TermTable buildTable(const std::vector<double>& daysTT, const DeltaTModel& model) {
    TermTable table;
    table.records.reserve(daysTT.size());
    for (double x : daysTT) table.records.push_back(roundedInstant(localSeconds(x, model)));
    auto at = [&](const TellingRow& row) -> TermInstant& {
        return table.records[(row.year - kFirstYear) * 24 + (row.tableIndex - 1)];
    };
    for (const TellingRow& row : kTelling)
        if (at(row) == row.instant) ++table.tellingHeld;
    for (const TellingRow& row : referenceValues()) {
        if (at(row) != row.instant) ++table.overridden;
        at(row) = row.instant;
    }
    return table;
}

std::string formatTable(const std::vector<TermInstant>& records) {
    char buf[128];
    std::string out = "// Generated by tools/solarterms (gen_solar_terms); do not edit.\n";
    std::snprintf(buf, sizeof buf,
                  "// 24 solar terms of each year %d-%d in calendar order (小寒 first), UTC+8: "
                  "month, day, hour, minute, second.\n",
                  kFirstYear, kLastYear);
    out += buf;
    std::snprintf(buf, sizeof buf, "inline constexpr SolarTermRecord kSolarTermTable[%zu] = {\n",
                  records.size());
    out += buf;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i % 24 == 0) {
            std::snprintf(buf, sizeof buf, "    // %d\n", kFirstYear + static_cast<int>(i / 24));
            out += buf;
        }
        // Four records a line: two months.
        const TermInstant& r = records[i];
        std::snprintf(buf, sizeof buf, "%s{%d, %d, %d, %d, %d},%s", i % 4 == 0 ? "    " : " ",
                      r.month, r.day, r.hour, r.minute, r.second, i % 4 == 3 ? "\n" : "");
        out += buf;
    }
    out += "};\n";
    return out;
}

}  // namespace solarterms
