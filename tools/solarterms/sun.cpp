// Apparent solar longitude: VSOP87D, FK5 correction, IAU 1980 nutation and aberration
// in Meeus's higher-accuracy form.
#include "tools/solarterms/sun.h"

#include <cmath>
#include <numbers>

#include "tools/solarterms/vsop87d_earth.h"

namespace solarterms {
namespace {

// Radians per degree: the motion and nutation arguments are in degrees and are multiplied by it,
// and apparentSolarLongitude divides the VSOP radians by it.
constexpr double kDegree = std::numbers::pi / 180.0;

// Gives S0 + S1 tau + ... + S5 tau^5, where Sp is the sum of A cos(B + C tau) over series p.
double sumSeries(const VsopSeries (&series)[6], double tau) {
    // Horner over the powers of tau; inside a power, the small terms first.
    double total = 0.0;
    for (int power = 5; power >= 0; --power) {
        const VsopSeries& s = series[power];
        double sum = 0.0;
        // The unsigned countdown visits count-1 down to 0 and does not run at all when a series is
        // empty, without wrapping below zero.
        for (std::size_t i = s.count; i-- > 0;) {
            const VsopTerm& term = s.terms[i];
            sum += term.a * std::cos(term.b + term.c * tau);
        }
        // Horner step: with only S0 and S1 nonzero, total is S1 after the tau^1 pass and S1 tau +
        // S0 after the last.
        total = total * tau + sum;
    }
    return total;
}

// Meeus table 22.A: multiples of D, M, M', F, Omega, then the sine coefficient of
// delta-psi and its rate per century, in units of 0.0001".
struct NutationRow {
    // The argument multiples run from -2 to 3, so a signed char holds them.
    signed char d, m, mp, f, om;
    double s0, s1;
};

// 63 rows; nutationInLongitude walks them by index from 62 down to 0.
constexpr NutationRow kNutation[63] = {
    {0, 0, 0, 0, 1, -171996, -174.2},
    {-2, 0, 0, 2, 2, -13187, -1.6},
    {0, 0, 0, 2, 2, -2274, -0.2},
    {0, 0, 0, 0, 2, 2062, 0.2},
    {0, 1, 0, 0, 0, 1426, -3.4},
    {0, 0, 1, 0, 0, 712, 0.1},
    {-2, 1, 0, 2, 2, -517, 1.2},
    {0, 0, 0, 2, 1, -386, -0.4},
    {0, 0, 1, 2, 2, -301, 0},
    {-2, -1, 0, 2, 2, 217, -0.5},
    {-2, 0, 1, 0, 0, -158, 0},
    {-2, 0, 0, 2, 1, 129, 0.1},
    {0, 0, -1, 2, 2, 123, 0},
    {2, 0, 0, 0, 0, 63, 0},
    {0, 0, 1, 0, 1, 63, 0.1},
    {2, 0, -1, 2, 2, -59, 0},
    {0, 0, -1, 0, 1, -58, -0.1},
    {0, 0, 1, 2, 1, -51, 0},
    {-2, 0, 2, 0, 0, 48, 0},
    {0, 0, -2, 2, 1, 46, 0},
    {2, 0, 0, 2, 2, -38, 0},
    {0, 0, 2, 2, 2, -31, 0},
    {0, 0, 2, 0, 0, 29, 0},
    {-2, 0, 1, 2, 2, 29, 0},
    {0, 0, 0, 2, 0, 26, 0},
    {-2, 0, 0, 2, 0, -22, 0},
    {0, 0, -1, 2, 1, 21, 0},
    {0, 2, 0, 0, 0, 17, -0.1},
    {2, 0, -1, 0, 1, 16, 0},
    {-2, 2, 0, 2, 2, -16, 0.1},
    {0, 1, 0, 0, 1, -15, 0},
    {-2, 0, 1, 0, 1, -13, 0},
    {0, -1, 0, 0, 1, -12, 0},
    {0, 0, 2, -2, 0, 11, 0},
    {2, 0, -1, 2, 1, -10, 0},
    {2, 0, 1, 2, 2, -8, 0},
    {0, 1, 0, 2, 2, 7, 0},
    {-2, 1, 1, 0, 0, -7, 0},
    {0, -1, 0, 2, 2, -7, 0},
    {2, 0, 0, 2, 1, -7, 0},
    {2, 0, 1, 0, 0, 6, 0},
    {-2, 0, 2, 2, 2, 6, 0},
    {-2, 0, 1, 2, 1, 6, 0},
    {2, 0, -2, 0, 1, -6, 0},
    {2, 0, 0, 0, 1, -6, 0},
    {0, -1, 1, 0, 0, 5, 0},
    {-2, -1, 0, 2, 1, -5, 0},
    {-2, 0, 0, 0, 1, -5, 0},
    {0, 0, 2, 2, 1, -5, 0},
    {-2, 0, 2, 0, 1, 4, 0},
    {-2, 1, 0, 2, 1, 4, 0},
    {0, 0, 1, -2, 0, 4, 0},
    {-1, 0, 1, 0, 0, -4, 0},
    {-2, 1, 0, 0, 0, -4, 0},
    {1, 0, 0, 0, 0, -4, 0},
    {0, 0, 1, 2, 0, 3, 0},
    {0, 0, -2, 2, 2, -3, 0},
    {-1, -1, 1, 0, 0, -3, 0},
    {0, 1, 1, 0, 0, -3, 0},
    {0, -1, 1, 2, 2, -3, 0},
    {2, -1, -1, 2, 2, -3, 0},
    {0, 0, 3, 2, 2, -3, 0},
    {2, -1, 0, 2, 2, -3, 0},
};

// One term of the daily-motion series: amplitude (arcsec/day), phase and rate (degrees,
// rate per Julian millennium).
struct MotionTerm {
    double amplitude, phase, rate;
};

// kMotion0 to kMotion3 are the series that sunDailyMotion multiplies by tau^0 to tau^3.
constexpr MotionTerm kMotion0[] = {
    {118.568, 87.5287, 359993.7286}, {2.476, 85.0561, 719987.4571},  {1.376, 27.8502, 4452671.1152},
    {0.119, 73.1375, 450368.8564},   {0.114, 337.2264, 329644.6718}, {0.086, 222.5400, 659289.3436},
    {0.078, 162.8136, 9224659.7915}, {0.054, 82.5823, 1079981.1857}, {0.052, 171.5189, 225184.4282},
    {0.034, 30.3214, 4092677.3866},  {0.033, 119.8105, 337181.4711}, {0.023, 247.5418, 299295.6151},
    {0.023, 325.1526, 315559.5560},  {0.021, 155.1241, 675553.2846},
};
constexpr MotionTerm kMotion1[] = {
    {7.311, 333.4515, 359993.7286},
    {0.305, 330.9814, 719987.4571},
    {0.010, 328.5170, 1079981.1857},
};
constexpr MotionTerm kMotion2[] = {
    {0.309, 241.4518, 359993.7286},
    {0.021, 205.0482, 719987.4571},
    {0.004, 297.8610, 4452671.1152},
};
constexpr MotionTerm kMotion3[] = {
    {0.010, 154.7066, 359993.7286},
};

// Each term is amplitude in arcsec per day times the sine of phase + rate tau, taken in degrees
// and turned into radians.
template <std::size_t N>
double sumMotion(const MotionTerm (&terms)[N], double tau) {
    double sum = 0.0;
    for (const MotionTerm& t : terms)
        sum += t.amplitude * std::sin((t.phase + t.rate * tau) * kDegree);
    return sum;
}

}  // namespace

EarthPosition earthOfDate(double daysTT) {
    // Julian millennia: 365250 days is 1000 years of 365.25 days, the tau that the VSOP terms
    // expect.
    const double tau = daysTT / 365250.0;
    // The longitude is left unreduced; apparentSolarLongitude wraps it into 0-360 degrees only
    // after the corrections are added.
    return {sumSeries(kEarthL, tau), sumSeries(kEarthR, tau)};
}

double nutationInLongitude(double daysTT) {
    // Julian centuries, the t of the fundamental arguments and of the rate coefficients s1.
    const double t = daysTT / 36525.0;
    // Fundamental arguments of Meeus chapter 22, degrees.
    const double d = 297.85036 + t * (445267.111480 + t * (-0.0019142 + t / 189474.0));
    const double m = 357.52772 + t * (35999.050340 + t * (-0.0001603 - t / 300000.0));
    const double mp = 134.96298 + t * (477198.867398 + t * (0.0086972 + t / 56250.0));
    const double f = 93.27191 + t * (483202.017538 + t * (-0.0036825 + t / 327270.0));
    const double om = 125.04452 + t * (-1934.136261 + t * (0.0020708 + t / 450000.0));
    double sum = 0.0;
    // Reverse table order: the table runs roughly from large amplitude to small, so the smallest
    // terms are added first.
    for (int i = 62; i >= 0; --i) {
        const NutationRow& r = kNutation[i];
        const double arg = (r.d * d + r.m * m + r.mp * mp + r.f * f + r.om * om) * kDegree;
        // Coefficient s0 + s1 t is in units of 0.0001 arcsec; the final multiply by 1e-4 gives
        // arcseconds.
        sum += (r.s0 + r.s1 * t) * std::sin(arg);
    }
    return sum * 1e-4;
}

double sunDailyMotion(double daysTT) {
    const double tau = daysTT / 365250.0;
    // A constant of 3548.193 arcsec per day plus the series nested in powers of tau as S0 + tau
    // (S1 + tau (S2 + tau S3)).
    return 3548.193 + sumMotion(kMotion0, tau) +
           tau * (sumMotion(kMotion1, tau) +
                  tau * (sumMotion(kMotion2, tau) + tau * sumMotion(kMotion3, tau)));
}

double apparentSolarLongitude(double daysTT) {
    const EarthPosition earth = earthOfDate(daysTT);
    // FK5 correction (Meeus 25.9; the latitude part is below a microarcsecond for the Sun).
    constexpr double kFk5 = -0.09033;
    // In arcseconds: near R = 1 AU and a motion near 3548 arcsec per day, -0.005775518 x 3548 is
    // about -20.5 arcsec.
    const double aberration = -0.005775518 * earth.radius * sunDailyMotion(daysTT);
    const double arcsec = kFk5 + nutationInLongitude(daysTT) + aberration;
    // Adding 180 degrees turns the Sun-to-Earth longitude into the Earth-to-Sun one; the arcsecond
    // corrections are divided by 3600 to give degrees.
    double degrees = earth.longitude / kDegree + 180.0 + arcsec / 3600.0;
    // fmod keeps the sign of its dividend, so a sum of -10 gives -10, which the next line lifts to
    // 350.
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0.0) degrees += 360.0;
    return degrees;
}

}  // namespace solarterms
