// The solar-term generator's pieces: nutation, Delta T joins, the solve, and the table it
// builds (published rows, order within a year, the text form the engine includes).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "tools/solarterms/delta_t.h"
#include "tools/solarterms/sun.h"
#include "tools/solarterms/terms.h"

namespace solarterms {

void PrintTo(const TermInstant& i, std::ostream* os) {
    *os << i.month << "-" << i.day << " " << i.hour << ":" << i.minute << ":" << i.second;
}

namespace {

// Solved once per process; every table test reads the same run.
const TermTable& table() {
    static const TermTable t = buildTable(solveAllTerms());
    return t;
}

const TermInstant& record(int year, int tableIndex) {
    return table().records[(year - kFirstYear) * 24 + (tableIndex - 1)];
}

double daysOfYear(double y) { return (y - 2000.0) * 365.25; }

TEST(SolarTermAstronomy, NutationMatchesMeeusExample22a) {
    // 1987 April 10, 0h TD (JDE 2446895.5): delta-psi = -3.788".
    EXPECT_NEAR(nutationInLongitude(2446895.5 - kJ2000), -3.788, 0.0005);
}

TEST(SolarTermAstronomy, SolvedMomentHasTheTermLongitude) {
    struct Case {
        int year, tableIndex;
    };
    for (const Case c : {Case{1880, 1}, Case{1950, 6}, Case{2013, 12}, Case{2079, 24}}) {
        SCOPED_TRACE(c.year * 100 + c.tableIndex);
        const double x = solveTerm(c.year, c.tableIndex);
        double diff = apparentSolarLongitude(x) - termLongitude(c.tableIndex);
        if (diff > 180) diff -= 360;
        // 1e-8 degree is the Sun's motion in about 1 ms.
        EXPECT_NEAR(diff, 0.0, 1e-8);
        EXPECT_NEAR(x, daysOfYear(c.year + (c.tableIndex - 0.6) / 24.0), 10.0);
    }
}

TEST(SolarTermDeltaT, NodesAndJoins) {
    const DeltaTModel m = kFittedDeltaT;
    EXPECT_NEAR(deltaT(daysOfYear(1880.0)), m.node1880, 1e-9);
    EXPECT_NEAR(deltaT(daysOfYear(1881.0)), (m.node1880 - 5.20) / 2, 1e-9);
    EXPECT_NEAR(deltaT(daysOfYear(1957.0)), (31.40 + 32.20) / 2, 1e-9);
    EXPECT_NEAR(deltaT(daysOfYear(2000.0)), 63.83, 1e-9);
    EXPECT_NEAR(deltaT(daysOfYear(2013.0)), (71.70 + m.node2014) / 2, 1e-9);
    // The curve after 2014 starts at N and runs into the parabola by 2114.
    EXPECT_NEAR(deltaT(daysOfYear(2014.0) - 1e-6), m.node2014, 1e-6);
    EXPECT_NEAR(deltaT(daysOfYear(2014.0) + 1e-6), m.node2014, 1e-6);
    const auto parabola = [](double y) { return -20 + 31 * std::pow((y - 1820) / 100, 2); };
    EXPECT_NEAR(deltaT(daysOfYear(2114.0) - 1e-6), parabola(2114.0), 1e-6);
    EXPECT_NEAR(deltaT(daysOfYear(2150.0)), parabola(2150.0), 1e-9);
    // Between, it climbs steadily (about 181 s at the end of 2079).
    EXPECT_NEAR(deltaT(daysOfYear(2080.0)), 181.0, 2.0);
    EXPECT_LT(deltaT(daysOfYear(2040.0)), deltaT(daysOfYear(2041.0)));
}

// The uncertainty is nil while Delta T is observed, then the larger gap to the two other
// extrapolations plus 0.8 t^2: about 39 s at 2049 (Espenak & Meeus run 35 s below ours), 45 s
// at 2100 and 54 s by 2199. Espenak & Meeus's polynomials are checked at their nodes.
TEST(SolarTermDeltaT, UncertaintyPastTheObservedYears) {
    EXPECT_NEAR(deltaTEspenakMeeus(2000.0), 62.92, 1e-9);
    EXPECT_NEAR(deltaTEspenakMeeus(2050.0 - 1e-9), 62.92 + 0.32217 * 50 + 0.005589 * 2500, 1e-6);
    EXPECT_NEAR(deltaTEspenakMeeus(2150.0), -20 + 32 * 3.3 * 3.3, 1e-9);
    EXPECT_EQ(deltaTUncertainty(1906.0), 0.0);
    EXPECT_EQ(deltaTUncertainty(kLastObservedYear), 0.0);
    struct Case {
        double year, low, high;
    };
    for (const Case c :
         {Case{2049.0, 30.0, 45.0}, Case{2100.0, 35.0, 55.0}, Case{2199.0, 40.0, 60.0}}) {
        SCOPED_TRACE(c.year);
        const double u = deltaTUncertainty(c.year);
        EXPECT_GT(u, c.low);
        EXPECT_LT(u, c.high);
        const double t = (c.year - 1825.0) / 100.0;
        EXPECT_GE(u, std::fabs(deltaT(daysOfYear(c.year)) - deltaTEspenakMeeus(c.year)) +
                         0.8 * t * t - 1e-9);
    }
}

TEST(SolarTermTable, PublishedRowsHold) {
    struct Row {
        int year, tableIndex;
        TermInstant at;
    };
    const Row rows[] = {
        {1880, 1, {1, 6, 5, 41, 45}},    {2079, 24, {12, 22, 1, 43, 12}},
        {2013, 1, {1, 5, 12, 33, 33}},   {2013, 2, {1, 20, 5, 51, 38}},
        {2013, 3, {2, 4, 0, 13, 20}},    {2013, 4, {2, 18, 20, 1, 30}},
        {2013, 5, {3, 5, 18, 14, 45}},   {2013, 6, {3, 20, 19, 1, 50}},
        {2013, 7, {4, 4, 23, 2, 21}},    {2013, 8, {4, 20, 6, 3, 11}},
        {2013, 9, {5, 5, 16, 18, 4}},    {2013, 10, {5, 21, 5, 9, 24}},
        {2013, 11, {6, 5, 20, 23, 14}},  {2013, 12, {6, 21, 13, 3, 51}},
        {2013, 13, {7, 7, 6, 34, 30}},   {2013, 14, {7, 22, 23, 55, 53}},
        {2013, 15, {8, 7, 16, 20, 15}},  {2013, 16, {8, 23, 7, 1, 36}},
        {2013, 17, {9, 7, 19, 16, 9}},   {2013, 18, {9, 23, 4, 44, 2}},
        {2013, 19, {10, 8, 10, 58, 23}}, {2013, 20, {10, 23, 14, 9, 43}},
        {2013, 21, {11, 7, 14, 13, 47}}, {2013, 22, {11, 22, 11, 48, 1}},
        {2013, 23, {12, 7, 7, 8, 26}},   {2013, 24, {12, 22, 1, 10, 54}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.year * 100 + r.tableIndex);
        EXPECT_EQ(record(r.year, r.tableIndex), r.at);
    }
    // Every reference value replaced a computed record that differed, and the computation
    // on its own accounts for all the other rows.
    EXPECT_EQ(table().overridden, static_cast<int>(referenceValues().size()));
    EXPECT_EQ(table().tellingHeld + table().overridden, static_cast<int>(std::size(rows)));
}

TEST(SolarTermTable, RecordsRunInOrderInTheirMonths) {
    double previous = 0;
    for (int y = kFirstYear; y <= kLastYear; ++y) {
        for (int t = 1; t <= 24; ++t) {
            SCOPED_TRACE(y * 100 + t);
            const TermInstant& r = record(y, t);
            ASSERT_EQ(r.month, (t + 1) / 2);
            ASSERT_GE(r.day, 1);
            ASSERT_LE(r.day, 31);
            ASSERT_LT(r.hour, 24);
            ASSERT_LT(r.minute, 60);
            ASSERT_LT(r.second, 60);
            // Terms come 14.7 to 15.8 days apart, across the turn of the year too.
            const double at = instantSeconds(y, r);
            if (y > kFirstYear || t > 1) {
                ASSERT_GT(at - previous, 14.5 * 86400);
                ASSERT_LT(at - previous, 16.0 * 86400);
            }
            previous = at;
        }
    }
}

TEST(SolarTermTable, TextFormReadsBackToTheRecords) {
    const std::string text = formatTable(table().records);
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "// Generated by tools/solarterms (gen_solar_terms); do not edit.");
    std::getline(in, line);
    EXPECT_EQ(line.rfind("// 24 solar terms of each year 1880-2220", 0), 0u);
    std::getline(in, line);
    EXPECT_EQ(line, "inline constexpr SolarTermRecord kSolarTermTable[8184] = {");
    std::getline(in, line);
    EXPECT_EQ(line, "    // 1880");
    std::getline(in, line);
    EXPECT_EQ(line.rfind("    {1, 6, 5, 41, 45}, ", 0), 0u);

    std::size_t n = 0;
    bool closed = false;
    do {
        EXPECT_LT(line.size(), 100u) << line;
        if (line == "};") {
            closed = true;
            continue;
        }
        if (line.rfind("    //", 0) == 0) continue;
        for (std::size_t at = line.find('{'); at != std::string::npos;
             at = line.find('{', at + 1)) {
            ASSERT_LT(n, table().records.size());
            TermInstant read{};
            int used = 0;
            ASSERT_EQ(std::sscanf(line.c_str() + at, "{%d, %d, %d, %d, %d},%n", &read.month,
                                  &read.day, &read.hour, &read.minute, &read.second, &used),
                      5)
                << line;
            ASSERT_GT(used, 0) << line;
            ASSERT_EQ(read, table().records[n]) << "record " << n;
            ++n;
        }
    } while (std::getline(in, line));
    EXPECT_TRUE(closed);
    EXPECT_EQ(n, static_cast<std::size_t>(kRecordCount));
}

}  // namespace
}  // namespace solarterms
