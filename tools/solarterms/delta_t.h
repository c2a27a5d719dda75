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

// The last year whose Delta T is observed rather than extrapolated, and its value then
// (TT - UTC = 69.184 s, UT1 - UTC about +0.05 s).
inline constexpr double kLastObservedYear = 2026.0;
inline constexpr double kLastObservedDeltaT = 69.1;

// Delta T of Espenak & Meeus (NASA Five Millennium Canon of Solar Eclipses, 2006): their
// polynomials for 2005-2050, 2050-2150 and the long-term parabola -20 + 32u^2 after. A second
// published extrapolation to measure ours against.
double deltaTEspenakMeeus(double year);

// How far Delta T of a future year may stand from our model, in seconds. Our model is one of
// three extrapolations: Espenak & Meeus's, and today's observed value carried forward along
// the same parabola (ours stood 22 s above it in 2026). The uncertainty is the larger gap
// between ours and the other two, plus the standard error that Morrison & Stephenson (2004)
// state for the long-term parabola, 0.8 t^2 s with t = (year - 1825) / 100. Zero up to
// kLastObservedYear: the published calendars settle those years.
double deltaTUncertainty(double year, const DeltaTModel& model = kFittedDeltaT);

}  // namespace solarterms
