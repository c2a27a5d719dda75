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

// Months of 1899-1929 that differ from published conversion tables: the text of
// tools/lunar/published_1899_1929.txt (one lunar year a line: source, year, new year's day,
// leap month, month lengths). The computed months are given before corrections, the shipped
// ones after, so the report shows which side each difference kept.
std::string crossCheckReport(const std::vector<LunarMonth>& computed,
                             const std::vector<LunarMonth>& shipped, const std::string& published);
// The uncertain months with their new moons' distance from midnight and the Delta T
// uncertainty of their year.
std::string uncertaintyReport(const Sky& sky, const std::vector<LunarMonth>& uncertain);

}  // namespace lunar
