// The Moon's geocentric longitude and distance of ELP/MPP02 (Chapront & Francou 2003, the
// DE405 fit), as coefficient tables; moon.cpp sums them.
#pragma once

#include <cstddef>

namespace lunar {

// A sin(t0 + t1 T + t2 T^2 + t3 T^3 + t4 T^4), T in Julian centuries of TDB (taken as TT)
// from J2000.0.
struct ElpTerm {
    double a, t0, t1, t2, t3, t4;
};

struct ElpSeries {
    const ElpTerm* terms;
    std::size_t count;
};

// The mean longitude W1 (radians, polynomial in T).
extern const double kElpW1[5];
// Series multiplying T^0 ... T^3: longitude in arcseconds, distance in kilometres.
extern const ElpSeries kElpL[4];
extern const ElpSeries kElpR[4];

}  // namespace lunar
