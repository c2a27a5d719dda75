// Solar-term instants: solving for the TT moment of each term, turning it into China
// Standard Time to the second, and assembling the table (cal::kFirstTermYear ... kLastTermYear).
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "calendar/range.h"
#include "tools/solarterms/delta_t.h"

namespace solarterms {

inline constexpr int kFirstYear = cal::kFirstTermYear;
inline constexpr int kLastYear = cal::kLastTermYear;
inline constexpr int kRecordCount = (kLastYear - kFirstYear + 1) * 24;

// A term's local instant (UTC+8), rounded to the nearest second.
struct TermInstant {
    int month, day, hour, minute, second;
    friend bool operator==(const TermInstant&, const TermInstant&) = default;
};

// Table index 1-24 (1 = 小寒 at 285 degrees, 3 = 立春 at 315, 24 = 冬至 at 270).
double termLongitude(int tableIndex);

// TT moment, in days from J2000.0, at which the apparent longitude reaches the term's
// longitude in that Gregorian year; converged to well under a millisecond.
double solveTerm(int year, int tableIndex);
std::array<double, 24> solveYear(int year);
// All moments of the table, year by year in table order.
std::vector<double> solveAllTerms();

// UTC+8 seconds since 2000-01-01 00:00, before rounding.
double localSeconds(double daysTT, const DeltaTModel& model = kFittedDeltaT);
// The calendar fields of such a count, rounded to the nearest second.
TermInstant roundedInstant(double localSeconds);
// And back: the count of a local instant of that year.
double instantSeconds(int year, const TermInstant& instant);

struct TellingRow {
    int year, tableIndex;
    TermInstant instant;
};
// The published rows the table must reproduce (1880 小寒, 2079 冬至, all of 2013).
std::span<const TellingRow> tellingRows();
// The published values put in place of computed ones that differ from them.
std::span<const TellingRow> referenceValues();

struct TermTable {
    std::vector<TermInstant> records;  // kRecordCount, record (y - 1880) * 24 + (t - 1)
    int tellingHeld = 0;               // telling rows the computation matched on its own
    int overridden = 0;                // records replaced by a reference value
};

// Rounds the solved moments under the model and applies the reference values.
TermTable buildTable(const std::vector<double>& daysTT, const DeltaTModel& model = kFittedDeltaT);

// The table as the engine's .inc file.
std::string formatTable(const std::vector<TermInstant>& records);

}  // namespace solarterms
