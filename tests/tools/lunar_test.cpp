// The lunar table generator's pieces: the Moon against Meeus's worked examples, the phase
// solve, the calendar rules on a small made-up sky, the meridian, and the table's text form.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/lunar/moon.h"
#include "tools/lunar/reckoning.h"
#include "tools/lunar/report.h"
#include "tools/solarterms/sun.h"
#include "tools/solarterms/terms.h"

namespace lunar {
namespace {

constexpr double kJ2000 = 2451545.0;

// Solved once per process; every table test reads the same sky.
const Sky& sky() {
    static const Sky s = solveSky();
    return s;
}

TEST(LunarAstronomy, MoonLongitudeMatchesMeeusExample47a) {
    // 1992 April 12, 0h TD: apparent longitude 133.167265 degrees by the chapter's truncated
    // theory, which is good to about 10"; ELP/MPP02 differs from it by less than that.
    EXPECT_NEAR(apparentLunarLongitude(2448724.5 - kJ2000), 133.167265, 10.0 / 3600.0);
}

TEST(LunarAstronomy, NewMoonOfMeeusExample49a) {
    // 1977 February 18: the chapter's series gives 3h37m42s TD, the text 3h37m40s as correct.
    const double x = solvePhase(-283);
    const double expected = 2443192.5 + (3 * 3600 + 37 * 60 + 40) / 86400.0 - kJ2000;
    EXPECT_NEAR((x - expected) * 86400.0, 0.0, 1.0);
}

TEST(LunarAstronomy, SolvedPhasesHaveTheirElongation) {
    for (const double k : {-1253.0, -283.0, -282.5, 0.0, 0.5, 2489.0}) {
        SCOPED_TRACE(k);
        const double x = solvePhase(k);
        const double target = std::fmod(k, 1.0) != 0.0 ? 180.0 : 0.0;
        // 1e-7 degree is about a millisecond of the Moon's motion against the Sun.
        EXPECT_NEAR(std::fabs(elongation(x)), target, 1e-7);
        EXPECT_NEAR(x, 5.09766 + 29.530588861 * k, 0.75);  // within 18 h of the mean phase
    }
}

TEST(LunarMeridian, BeijingMeanTimeBefore1929) {
    const double before = (1928.9 - 2000.0) * 365.25, after = (1929.1 - 2000.0) * 365.25;
    EXPECT_NEAR(reckonedSeconds(before, kBeijing1928), solarterms::localSeconds(before) - 860.0,
                1e-6);
    EXPECT_EQ(reckonedSeconds(after, kBeijing1928), solarterms::localSeconds(after));
    EXPECT_EQ(reckonedSeconds(before, kUtc8Always), solarterms::localSeconds(before));
}

// A made-up sky around 1899: a new moon every 29.5 days at local evening or morning (never
// near midnight), 冬至 inside month 0 and month `nextSolstice`, and a principal term in every
// month except `termless`.
Sky madeUpSky(std::size_t nextSolstice, const std::vector<std::size_t>& termless) {
    Sky s;
    const double base = -36930.0;  // November 1898
    for (int i = 0; i <= 14; ++i) s.newMoons.push_back(base + 29.5 * i);
    for (std::size_t i = 1; i < 14; ++i) {
        bool skip = false;
        for (std::size_t t : termless) skip = skip || t == i;
        if (!skip && i != nextSolstice) s.principalTerms.push_back(s.newMoons[i] + 5.0);
    }
    s.winterSolstices = {base + 10.0, s.newMoons[nextSolstice] + 10.0};
    s.principalTerms.push_back(s.winterSolstices[0]);
    s.principalTerms.push_back(s.winterSolstices[1]);
    return s;
}

TEST(LunarRules, LeapMonthIsTheFirstWithoutPrincipalTermInAThirteenMonthSpan) {
    struct Case {
        const char* name;
        std::size_t nextSolstice;
        std::vector<std::size_t> termless;
        std::vector<int> numbers;  // of months 2 ... in lunar 1899, negative for leap
    };
    const Case cases[] = {
        // Two months lack a principal term; only the first is leap, named after month 2.
        {"13 months", 13, {4, 9}, {1, 2, -2, 3, 4, 5, 6, 7, 8, 9, 10}},
        // Twelve months: no leap month, even where one lacks a principal term.
        {"12 months", 12, {4}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<LunarMonth> months =
            reckonMonths(madeUpSky(c.nextSolstice, c.termless), kUtc8Always);
        std::vector<int> numbers;
        for (const LunarMonth& m : months) {
            EXPECT_EQ(m.lunarYear, 1899);
            numbers.push_back(m.leap ? -m.number : m.number);
        }
        EXPECT_EQ(numbers, c.numbers);
        // Each month begins on the civil day of its new moon and runs to the next.
        for (const LunarMonth& m : months) EXPECT_TRUE(m.length == 29 || m.length == 30);
    }
}

TEST(LunarTable, PublishedRowsHoldAndAreChecked) {
    std::vector<LunarYearRow> rows = tableRows(reckonMonths(sky(), kBeijing1928));
    EXPECT_TRUE(publishedRowsFailing(rows).empty());
    // The check itself notices a wrong leap month and a wrong month-size word.
    rows[2033 - kFirstLunarYear].leap = 0;
    rows[2013 - kFirstLunarYear].word ^= 0x8000;
    const std::vector<std::string> failing = publishedRowsFailing(rows);
    ASSERT_EQ(failing.size(), 3u);  // 2033 as a telling row and as a leap year, 2013
    EXPECT_NE(failing[0].find("2013"), std::string::npos);
}

TEST(LunarTable, TextRoundTripsAndDescribesTheSameMonths) {
    std::vector<LunarMonth> months = reckonMonths(sky(), kBeijing1928);
    EXPECT_TRUE(applyCorrections(months).empty());
    const std::vector<LunarYearRow> rows = tableRows(months);
    ASSERT_EQ(rows.size(), 301u);
    const std::string text = formatLunarTable(rows);
    const ParsedTable parsed = parseLunarTable(text);
    ASSERT_EQ(parsed.rows.size(), rows.size());
    EXPECT_EQ(formatLunarTable(parsed.rows), text);
    // Lunar 1899-01-01 is 1899-02-10, and the encoded rows give back every month's first day.
    EXPECT_EQ(dateNumber(months.front().firstDay), 18990210);
    EXPECT_EQ(parsed.firstDay, months.front().firstDay);
    const std::vector<LunarMonth> decoded = monthsOfRows(parsed);
    ASSERT_EQ(decoded.size(), months.size());
    for (std::size_t i = 0; i < months.size(); ++i) {
        EXPECT_EQ(decoded[i].firstDay, months[i].firstDay) << i;
        EXPECT_EQ(decoded[i].number, months[i].number) << i;
        EXPECT_EQ(decoded[i].leap, months[i].leap) << i;
    }
    EXPECT_TRUE(parseLunarTable("not a table").rows.empty());
}

// The 1901-2049 table of before: its epoch is 1901-02-19 and it still parses for the report.
TEST(LunarTable, EarlierTableParses) {
    const std::string earlier =
        "// Month-size words of lunar years 1901-1902 (bit 15 = month 1, set = 30 days; a leap\n"
        "inline constexpr unsigned short kLunarMonthWords[2] = {\n    0x4AE0, 0xA570,\n};\n"
        "inline constexpr unsigned char kLunarLeapNibbles[1] = {\n    0x00,\n};\n";
    const ParsedTable t = parseLunarTable(earlier);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(dateNumber(t.firstDay), 19010219);
    const std::vector<LunarMonth> months = monthsOfRows(t);
    ASSERT_EQ(months.size(), 24u);
    EXPECT_EQ(dateNumber(months[12].firstDay), 19020208);  // lunar 1902-01-01
}

// A correction names the month, the computed first day it replaces and the published one. It
// moves the first day, the month before absorbs the change, and an entry that no longer meets
// the computation is reported instead of applied.
TEST(LunarCorrections, ThePublishedMonthHoldsAndStaleEntriesAreReported) {
    const std::vector<LunarMonth> computed = reckonMonths(sky(), kBeijing1928);
    auto find = [](const std::vector<LunarMonth>& ms, int y, int n) {
        for (const LunarMonth& m : ms)
            if (m.lunarYear == y && m.number == n && !m.leap) return m;
        return LunarMonth{};
    };
    EXPECT_EQ(dateNumber(find(computed, 1906, 4).firstDay), 19060423);

    std::vector<LunarMonth> months = computed;
    EXPECT_TRUE(applyCorrections(months).empty());
    EXPECT_EQ(dateNumber(find(months, 1906, 4).firstDay), 19060424);
    EXPECT_EQ(find(months, 1906, 4).length, 29);
    EXPECT_EQ(find(months, 1906, 3).length, 30);
    EXPECT_EQ(tableRows(months)[1906 - kFirstLunarYear].word, 0x6AA8u);

    const Correction stale[] = {
        {1906, 4, false, 19060422, 19060424, "a computation that has since changed"},
        {1906, 7, true, 19060820, 19060821, "no such month"},
        {1906, 4, false, 19060423, 19060425, "two days"},
    };
    std::vector<LunarMonth> again = computed;
    const std::vector<std::string> unapplied = applyCorrections(again, stale);
    ASSERT_EQ(unapplied.size(), 3u);
    EXPECT_NE(unapplied[0].find("19060423"), std::string::npos);
    EXPECT_NE(unapplied[1].find("no such month"), std::string::npos);
    EXPECT_NE(unapplied[2].find("another length"), std::string::npos);
}

// Only months whose start or leap assignment moves under Delta T within its uncertainty are
// marked; none before the observed years end.
TEST(LunarUncertainty, OnlyTheMonthsNearMidnightPastTheObservedYears) {
    std::vector<LunarMonth> months = reckonMonths(sky(), kBeijing1928);
    applyCorrections(months);
    const std::vector<LunarMonth> marked = uncertainMonths(sky(), months);
    std::vector<int> starts;
    starts.reserve(marked.size());
    for (const LunarMonth& m : marked) starts.push_back(dateNumber(m.firstDay));
    EXPECT_EQ(starts, (std::vector<int>{20570928, 20970807}));
    const std::string text = formatLunarTable(tableRows(months), marked);
    EXPECT_NE(text.find("2057 9, 2057-09-28"), std::string::npos);
    EXPECT_NE(uncertaintyReport(sky(), marked).find("-28 s from midnight"), std::string::npos);
}

// The cross-check lists each month a published table starts on another day, and which side the
// shipped table kept.
TEST(LunarCrossCheck, ListsDifferingMonthsAndWhatWasKept) {
    const std::vector<LunarMonth> computed = reckonMonths(sky(), kBeijing1928);
    std::vector<LunarMonth> shipped = computed;
    applyCorrections(shipped);
    const std::string published =
        "# comment\n"
        "tableA 1906 1906-01-25 4 29,30,30,29,30,29,30,29,30,29,30,29,30\n"
        "tableB 1905 1905-02-04 0 30,29,30,29,30,29,30,29,30,29,30,30\n";
    const std::string report = crossCheckReport(computed, shipped, published);
    EXPECT_NE(report.find("tableA: 1906 4 begins 1906-04-24, computed 1906-04-23; kept: published"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("tableA: 1 month(s) differ"), std::string::npos) << report;
    EXPECT_NE(report.find("tableB"), std::string::npos) << report;  // 1905 is made up: differs
}

}  // namespace
}  // namespace lunar
