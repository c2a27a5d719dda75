// The generators' root finder: secant steps on a function of the TT moment (in days).
#pragma once

#include <cmath>

namespace solarterms {

// The root of f near `guess`: the second point is one step at the mean `rate` (f per day),
// then secant steps until one is below 1e-11 day (1 us): the closest solar-term record lies
// 0.13 ms from a rounding edge, so a millisecond would not be fine enough.
template <class F>
double secantRoot(F f, double guess, double rate) {
    double x0 = guess;
    double f0 = f(x0);
    double x1 = x0 - f0 / rate;
    for (int i = 0; i < 30; ++i) {
        const double f1 = f(x1);
        if (f1 == f0) break;
        const double x2 = x1 - f1 * (x1 - x0) / (f1 - f0);
        x0 = x1;
        f0 = f1;
        x1 = x2;
        if (std::fabs(x1 - x0) < 1e-11) break;
    }
    return x1;
}

}  // namespace solarterms
