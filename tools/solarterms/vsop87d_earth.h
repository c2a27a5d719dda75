// The Earth's VSOP87D series (heliocentric longitude and radius vector of date) as plain
// coefficient tables; sun.cpp sums them.
#pragma once

#include <cstddef>
#include <iterator>

namespace solarterms {

// One term A cos(B + C tau), tau in Julian millennia from J2000.0 (TDB, taken as TT).
struct VsopTerm {
    double a, b, c;
};

struct VsopSeries {
    const VsopTerm* terms;
    std::size_t count;
};

// Series multiplying tau^0 ... tau^5: longitude in radians, radius in AU.
extern const VsopSeries kEarthL[6];
extern const VsopSeries kEarthR[6];

}  // namespace solarterms
