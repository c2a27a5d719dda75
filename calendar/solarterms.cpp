// Solar-term lookups over the generated table, and the four pillars of a moment.
// Pillar epochs: 1901 is 辛丑 (index 38); 1901-01-01 is 己卯 (index 16).
#include "calendar/solarterms.h"

#include <array>

#include "calendar/lunar.h"
#include "calendar/texts.h"

namespace cal {

#include "calendar/solar_term_table.inc"

namespace {

constexpr std::string_view kTermNames[24] = {
    "小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨", "立夏", "小满", "芒种", "夏至",
    "小暑", "大暑", "立秋", "处暑", "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"};

// Stem of the 寅 month for a year stem, and of the 子 hour for a day stem (both 1-10).
constexpr int yinMonthStem(int yearStem) { return ((yearStem - 1) % 5 * 2 + 2) % 10 + 1; }
constexpr int ziHourStem(int dayStem) { return (dayStem - 1) % 5 * 2 + 1; }

constexpr int mod(int a, int n) { return (a % n + n) % n; }

// Sexagenary index by stem (1-10) and branch (1-12) of the same parity, as a table.
constexpr auto kIndexOf = [] {
    std::array<std::array<unsigned char, 12>, 10> table{};
    for (int n = 1; n <= 60; ++n) table[(n - 1) % 10][(n - 1) % 12] = static_cast<unsigned char>(n);
    return table;
}();

}  // namespace

std::string_view termName(TableTerm t) {
    const int n = number(t);
    return n >= 1 && n <= 24 ? kTermNames[n - 1] : std::string_view{};
}

std::string_view termName(Term t) { return termName(tableTermOf(t)); }

const SolarTermRecord* solarTermRecord(int year, TableTerm term) {
    const int t = number(term);
    if (year < kFirstTermYear || year > kLastTermYear || t < 1 || t > 24) return nullptr;
    return &kSolarTermTable[(year - kFirstTermYear) * 24 + (t - 1)];
}

// Table term t always falls in month (t + 1) / 2, so only the two terms of the month can match.
TableTerm solarTermOfDay(int year, int month, int day) {
    if (year < kFirstTermYear || year > kLastTermYear || month < 1 || month > 12)
        return TableTerm{0};
    const SolarTermRecord* row =
        &kSolarTermTable[static_cast<std::size_t>(year - kFirstTermYear) * 24];
    for (int t = 2 * month - 1; t <= 2 * month; ++t) {
        if (row[t - 1].month == month && row[t - 1].day == day)
            return TableTerm{static_cast<std::uint8_t>(t)};
    }
    return TableTerm{0};
}

DateTime solarTermTime(int year, Term term) {
    const SolarTermRecord* r = solarTermRecord(year, tableTermOf(term));
    if (r == nullptr) return kNeutralDateTime;
    return makeDateTime(year, r->month, r->day, r->hour, r->minute, r->second);
}

std::string_view solarTermOnLunarDate(int lunarYear, int month, int day, bool leap, Term* term) {
    int y = 0, m = 0, d = 0;
    if (!fromLunar(lunarYear, month, day, leap, y, m, d)) return {};
    const TableTerm t = solarTermOfDay(y, m, d);
    if (term != nullptr) *term = termOf(t);
    return termName(t);
}

// The terms of the year before, the year and the year after in calendar order; the first
// instant after t ends the search, and the one before it is in force.
std::optional<TermsAround> termsAround(DateTime t) {
    if (!isValid(t)) return std::nullopt;
    const int year = civil(t).year;
    if (year - 1 < kFirstTermYear || year + 1 > kLastTermYear) return std::nullopt;
    TermsAround around;
    for (int y = year - 1; y <= year + 1; ++y) {
        for (int n = 1; n <= 24; ++n) {
            const Term term = termOf(TableTerm{static_cast<std::uint8_t>(n)});
            const DateTime at = solarTermTime(y, term);
            if (at > t) {
                around.next = TermInstant{y, term, at};
                return around;
            }
            around.current = TermInstant{y, term, at};
        }
    }
    return std::nullopt;  // not reached: some term of the year after lies past t
}

// n - 1 = stem - 1 (mod 10) and branch - 1 (mod 12); by the Chinese remainder theorem
// n - 1 = a + 10k with 5k = (c - a) / 2 (mod 6), and 5 is its own inverse mod 6.
int sexagenaryIndex(int stem, int branch) {
    if (stem < 1 || stem > 10 || branch < 1 || branch > 12 || (stem - branch) % 2 != 0) return 0;
    const int a = stem - 1, c = branch - 1;
    return a + 10 * mod(5 * (c - a) / 2, 6) + 1;
}

int dayPillarOfDate(int year, int month, int day) {
    const int D = mod(daysBetween(year, month, day, 1901, 1, 1), 60) + 16;
    return D > 60 ? D - 60 : D;
}

bool fourPillars(DateTime t, int* yearOut, int* monthOut, int* dayOut, int* hourOut) {
    if (!isValid(t)) return false;
    const CivilTime c = civil(t);
    if (c.year < kFirstYear) return false;

    int Y = 0, M = 0, D = 0, H = 0;
    if (inEngineRange(c.year, c.month, c.day)) {
        Y = (c.year - 1901 + 60) % 60 + 38;  // the year is 1900 or later here
        if (Y > 60) Y -= 60;

        // The current term: the day's own term once its second has come, else the last term
        // before the day in the same Gregorian year (0 before 小寒). Table term t falls in
        // month (t + 1) / 2, so only this month's two terms need a look; before both of them
        // the last term of the previous month holds.
        const SolarTermRecord* row =
            &kSolarTermTable[static_cast<std::size_t>(c.year - kFirstTermYear) * 24];
        const int first = 2 * c.month - 1;
        const int now = c.hour * 3600 + c.minute * 60 + c.second;
        const auto reached = [&](const SolarTermRecord& r) {
            return r.day < c.day ||
                   (r.day == c.day && now >= r.hour * 3600 + r.minute * 60 + r.second);
        };
        const int L = reached(row[first]) ? first + 1 : reached(row[first - 1]) ? first : first - 1;
        if (L <= 2) Y = Y == 1 ? 60 : Y - 1;

        int branch = ((L == 0 ? 24 : L) - 1) / 2 + 2;
        if (branch > 12) branch -= 12;
        const int monthOffset = mod(branch - 3, 12);  // months counted from 寅
        M = kIndexOf[(yinMonthStem(stemOf(Y)) - 1 + monthOffset) % 10][branch - 1];

        // 1901-01-01 (己卯, 16) is day 367 of the moment count.
        // t is in the range here: dayNo is at least 2 (1900-01-01), so 420 keeps it positive.
        const int64_t dayNo = toSeconds(t) / 86400;
        D = static_cast<int>((dayNo - 367 + 420) % 60) + 16;
        if (D > 60) D -= 60;
        if (c.hour >= 23) D = D == 60 ? 1 : D + 1;

        const int hourBranch = (c.hour == 23 || c.hour == 0) ? 1 : (c.hour - 1) / 2 + 2;
        H = kIndexOf[(ziHourStem(stemOf(D)) - 1 + hourBranch - 1) % 10][hourBranch - 1];
    }
    if (yearOut) *yearOut = Y;
    if (monthOut) *monthOut = M;
    if (dayOut) *dayOut = D;
    if (hourOut) *hourOut = H;
    return true;
}

bool fourPillarTexts(DateTime t, std::string* year, std::string* month, std::string* day,
                     std::string* hour) {
    int y = 0, m = 0, d = 0, h = 0;
    if (!fourPillars(t, &y, &m, &d, &h)) return false;
    if (year) *year = ganzhiName(y);
    if (month) *month = ganzhiName(m);
    if (day) *day = ganzhiName(d);
    if (hour) *hour = ganzhiName(h);
    return true;
}

}  // namespace cal
