// Delta T: observed biennial values up to 2000 (Meeus table 10.A extended with USNO
// figures), then the USNO predictions of about 2001 up to a fitted node at 2014, then the
// long-term parabola -20 + 31u^2 (u in centuries from 1820; Stephenson, Historical Eclipses
// and Earth's Rotation, 1997), blended linearly over 2014-2114 so that it joins the node.
// Past today the model is an extrapolation: deltaTUncertainty says by how much it may be off.
#include "tools/solarterms/delta_t.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace solarterms {
namespace {

constexpr int kFirstNodeYear = 1878;
constexpr double kBiennial[] = {
    -4.70, -5.40, -5.20, -5.50, -5.60, -5.80, -5.90, -6.20, -6.40, -6.10,  // 1878-1896
    -4.70, -2.70, 0.00,  2.60,  5.40,  7.70,  10.50, 13.40, 16.00, 18.20,  // 1898-1916
    20.20, 21.20, 22.40, 23.50, 23.90, 24.30, 24.00, 23.90, 23.90, 23.70,  // 1918-1936
    24.00, 24.30, 25.30, 26.20, 27.30, 28.20, 29.10, 30.00, 30.70, 31.40,  // 1938-1956
    32.20, 33.10, 34.00, 35.00, 36.50, 38.30, 40.20, 42.20, 44.50, 46.50,  // 1958-1976
    48.50, 50.50, 52.20, 53.80, 54.90, 55.80, 56.86, 58.31, 59.98, 61.63,  // 1978-1996
    62.97, 63.83,                                                          // 1998-2000
    64.26, 65.80, 67.60, 68.90, 70.20, 71.70,                              // 2002-2012 predicted
};
constexpr int kNodeCount = static_cast<int>(std::size(kBiennial));  // up to 2012

double parabola(double y) {
    const double u = (y - 1820.0) / 100.0;
    return -20.0 + 31.0 * u * u;
}

}  // namespace

double deltaT(double daysTT, const DeltaTModel& model) {
    const double y = 2000.0 + daysTT / 365.25;
    if (y >= 2014.0) {
        if (y >= 2114.0) return parabola(y);
        const double gap = parabola(2014.0) - model.node2014;
        return parabola(y) - gap * (2114.0 - y) / 100.0;
    }
    // The tabulated 1880 value gives way to the fitted one; the 2014 node closes the table.
    auto node = [&](int i) {
        if (i == 1) return model.node1880;
        if (i == kNodeCount) return model.node2014;
        return kBiennial[i];
    };
    const double x = (y - kFirstNodeYear) / 2.0;
    int i = static_cast<int>(std::floor(x));
    if (i < 0) i = 0;  // before 1878: the first interval, extended
    const double f = x - i;
    return node(i) + (node(i + 1) - node(i)) * f;
}

double deltaTEspenakMeeus(double year) {
    const double u = (year - 1820.0) / 100.0;
    if (year < 2050.0) {
        const double t = year - 2000.0;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    if (year < 2150.0) return -20.0 + 32.0 * u * u - 0.5628 * (2150.0 - year);
    return -20.0 + 32.0 * u * u;
}

double deltaTUncertainty(double year, const DeltaTModel& model) {
    if (year <= kLastObservedYear) return 0.0;
    const double ours = deltaT((year - 2000.0) * 365.25, model);
    const double carried = kLastObservedDeltaT + parabola(year) - parabola(kLastObservedYear);
    const double t = (year - 1825.0) / 100.0;
    return std::max(std::fabs(ours - deltaTEspenakMeeus(year)), std::fabs(ours - carried)) +
           0.8 * t * t;
}

}  // namespace solarterms
