// What the generator can tell about its own output: the published rows it must reproduce, the
// meridian trial for the years before 1929, the months that differ from an earlier table, the
// new moons close to midnight and the instants against published ones.
#pragma once

#include <string>
#include <vector>

#include "tools/lunar/reckoning.h"

namespace lunar {

// Published rows that fail (an empty list means all hold): the seven telling rows and the
// 54 leap years of the lunar year table.
std::vector<std::string> publishedRowsFailing(const std::vector<LunarYearRow>& rows);

std::string meridianReport(const Sky& sky);
std::string differencesReport(const std::vector<LunarMonth>& fresh,
                              const std::vector<LunarMonth>& earlier);
std::string nearMidnightReport(const Sky& sky, double minutes);
std::string accuracyReport();

}  // namespace lunar
