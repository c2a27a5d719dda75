// The Sun's apparent geocentric ecliptic longitude of date, the quantity whose multiples of
// 15 degrees are the solar terms. Time is counted in days of TT from J2000.0 (JD 2451545.0),
// which keeps far more precision than a raw Julian day.
#pragma once

namespace solarterms {

inline constexpr double kJ2000 = 2451545.0;

struct EarthPosition {
    double longitude;  // heliocentric ecliptic longitude of date, radians (not reduced)
    double radius;     // AU
};

// Full VSOP87D series.
EarthPosition earthOfDate(double daysTT);

// Nutation in longitude, arcseconds: IAU 1980 theory, all 63 terms.
double nutationInLongitude(double daysTT);

// The Sun's daily motion in longitude, arcseconds per day, from Meeus's series for the
// higher-accuracy aberration (Astronomical Algorithms, chapter 25).
double sunDailyMotion(double daysTT);

// Apparent longitude in degrees, 0 <= result < 360.
double apparentSolarLongitude(double daysTT);

}  // namespace solarterms
