// The Moon's apparent geocentric ecliptic longitude of date and the instants of new and full
// moon: the moments at which it is 0 or 180 degrees from the Sun's apparent longitude.
// Time is counted, as for the solar terms, in days of TT from J2000.0.
#pragma once

namespace lunar {

// ELP/MPP02 longitude referred to the mean equinox of date, plus nutation in longitude, seen
// one light time late. Degrees, 0 <= result < 360.
double apparentLunarLongitude(double daysTT);

// The Moon's apparent longitude minus the Sun's, in (-180, 180].
double elongation(double daysTT);

// The TT moment of lunation k's phase: k whole for a new moon, k + 0.5 for the full moon after
// it (k = 0 is the new moon of 2000-01-06). Converged to well under a millisecond.
double solvePhase(double k);

}  // namespace lunar
