// Delta T = TT - UT in seconds for 1878-2114 and beyond, following the predictions made
// around 2001, with two free constants fitted once to the reference rows.
#pragma once

namespace solarterms {

struct DeltaTModel {
    double node2014;  // N: the value at 2014.0, where the predicted nodes hand over to the parabola
    double node1880;  // the 1880.0 node of the biennial table
};

// Fitted once (fit.cpp, `gen_solar_terms --fit`) and fixed here. N = 73.134 is the middle of
// 73.117-73.151, the range that holds 23 of the 24 2013 rows (2013 春分 is held by no N that
// keeps the others). The 1880 row needs the 1880.0 node at -5.53 or below instead of the
// tabulated -5.40; -5.55 keeps it 0.03 s clear of the rounding edge.
inline constexpr DeltaTModel kFittedDeltaT{73.134, -5.55};

// Decimal year of the recipe: 2000 + days since J2000.0 / 365.25.
double deltaT(double daysTT, const DeltaTModel& model = kFittedDeltaT);

}  // namespace solarterms
