// How the Delta T constants were fitted: scans that show, for the solved TT moments,
// which values of N and of the 1880 node make the telling rows hold.
#pragma once

#include <string>
#include <vector>

namespace solarterms {

// A readable report: the N ranges by number of 2013 rows held, the 1880 node values
// at which the 1880 row holds, and each telling row's offset under the fitted model.
std::string fitReport(const std::vector<double>& daysTT);

}  // namespace solarterms
