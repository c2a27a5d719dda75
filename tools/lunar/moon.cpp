// The Moon's apparent longitude from ELP/MPP02 and the phase solve against our solar theory,
// so that new moons and solar terms share one frame and one time scale.
#include "tools/lunar/moon.h"

#include <cmath>
#include <numbers>

#include "tools/lunar/elpmpp02.h"
#include "tools/solarterms/secant.h"
#include "tools/solarterms/sun.h"

namespace lunar {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kArcsec = kDegree / 3600.0;

double horner(const double* c, int n, double t) {
    double v = 0.0;
    for (int i = n - 1; i >= 0; --i) v = v * t + c[i];
    return v;
}

double sumSeries(const ElpSeries (&series)[4], double t) {
    double total = 0.0;
    for (int power = 3; power >= 0; --power) {
        const ElpSeries& s = series[power];
        double sum = 0.0;
        // The small terms first.
        for (std::size_t i = s.count; i-- > 0;) {
            const ElpTerm& e = s.terms[i];
            sum += e.a * std::sin(e.t0 + t * (e.t1 + t * (e.t2 + t * (e.t3 + t * e.t4))));
        }
        total = total * t + sum;
    }
    return total;
}

// Longitude of the mean equinox of date, radians: ELP/MPP02 counts from the fixed departure
// point of J2000 on the ecliptic of date, so the general precession p_A (with the DE405 fit's
// correction -0.29965"/cy) carries it to the equinox of date.
double meanLongitudeOfDate(double t) {
    const double precession =
        t * (5029.0966 - 0.29965 + t * (1.112 + t * (0.000077 - t * 0.00002353)));
    return horner(kElpW1, 5, t) + (sumSeries(kElpL, t) + precession) * kArcsec;
}

constexpr double kLightKmPerDay = 299792.458 * 86400.0;
constexpr double kSynodicMonth = 29.530588861;  // days, Meeus (49.1)

double angleDiff(double d) {
    d = std::fmod(d, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}

}  // namespace

double apparentLunarLongitude(double daysTT) {
    // Light time is about 1.3 s, in which the Moon moves about 0.7".
    const double distance = sumSeries(kElpR, daysTT / 36525.0);
    const double seen = daysTT - distance / kLightKmPerDay;
    const double radians = meanLongitudeOfDate(seen / 36525.0);
    double degrees = radians / kDegree + solarterms::nutationInLongitude(daysTT) / 3600.0;
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0.0) degrees += 360.0;
    return degrees;
}

double elongation(double daysTT) {
    return angleDiff(apparentLunarLongitude(daysTT) - solarterms::apparentSolarLongitude(daysTT));
}

double solvePhase(double k) {
    // First guess: Meeus's mean phase (49.1); then secant steps on the elongation.
    const double target = std::fmod(k, 1.0) != 0.0 ? 180.0 : 0.0;
    return solarterms::secantRoot([&](double x) { return angleDiff(elongation(x) - target); },
                                  5.09766 + kSynodicMonth * k, 360.0 / kSynodicMonth);
}

}  // namespace lunar
