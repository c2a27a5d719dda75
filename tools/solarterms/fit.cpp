// The Delta T fit. The TT moments do not depend on Delta T, so every trial only re-rounds.
#include "tools/solarterms/fit.h"

#include <cmath>
#include <cstdio>

#include "tools/solarterms/terms.h"

namespace solarterms {
namespace {

double solvedAt(const std::vector<double>& daysTT, const TellingRow& row) {
    return daysTT[(row.year - kFirstYear) * 24 + (row.tableIndex - 1)];
}

bool holds(const std::vector<double>& daysTT, const TellingRow& row, const DeltaTModel& m) {
    return roundedInstant(localSeconds(solvedAt(daysTT, row), m)) == row.instant;
}

}  // namespace

std::string fitReport(const std::vector<double>& daysTT) {
    std::string out;
    char buf[160];
    // N: count the 2013 rows held on a 0.001 s grid and print the runs of equal count.
    out += "N (Delta T at 2014.0) -> 2013 rows held:\n";
    int runCount = -1;
    double runStart = 0;
    auto flush = [&](double end) {
        if (runCount < 0) return;
        std::snprintf(buf, sizeof buf, "  %.3f .. %.3f: %d\n", runStart, end, runCount);
        out += buf;
    };
    for (int k = 72800; k <= 73500; ++k) {
        const double n = k / 1000.0;
        int held = 0;
        for (const TellingRow& row : tellingRows())
            if (row.year == 2013 && holds(daysTT, row, {n, kFittedDeltaT.node1880})) ++held;
        if (held != runCount) {
            flush(n - 0.001);
            runCount = held;
            runStart = n;
        }
    }
    flush(73.5);

    out += "1880.0 node -> 1880 row held:\n";
    for (int k = -540; k >= -600; --k) {
        const double node = k / 100.0;
        const TellingRow& row = tellingRows().front();
        std::snprintf(buf, sizeof buf, "  %.2f: %s\n", node,
                      holds(daysTT, row, {kFittedDeltaT.node2014, node}) ? "yes" : "no");
        out += buf;
    }

    std::snprintf(buf, sizeof buf,
                  "Telling rows under N = %.3f, 1880 node %.2f (computed - published):\n",
                  kFittedDeltaT.node2014, kFittedDeltaT.node1880);
    out += buf;
    for (const TellingRow& row : tellingRows()) {
        const double diff =
            localSeconds(solvedAt(daysTT, row)) - instantSeconds(row.year, row.instant);
        std::snprintf(buf, sizeof buf, "  %d/%2d %02d-%02d %02d:%02d:%02d  %+.3f s  %s\n", row.year,
                      row.tableIndex, row.instant.month, row.instant.day, row.instant.hour,
                      row.instant.minute, row.instant.second, diff,
                      std::fabs(diff) < 0.5 ? "held" : "MISSED");
        out += buf;
    }

    // How close the nearest record comes to a rounding edge: a smaller margin than the
    // differences between maths libraries would make the table depend on the machine.
    double margin = 1.0;
    std::size_t closest = 0;
    for (std::size_t i = 0; i < daysTT.size(); ++i) {
        const double s = localSeconds(daysTT[i]);
        const double edge = std::fabs(s - std::floor(s) - 0.5);
        if (edge < margin) {
            margin = edge;
            closest = i;
        }
    }
    std::snprintf(buf, sizeof buf, "Closest record to a rounding edge: %d/%d, %.6f s\n",
                  kFirstYear + static_cast<int>(closest / 24), static_cast<int>(closest % 24) + 1,
                  margin);
    out += buf;
    return out;
}

}  // namespace solarterms
