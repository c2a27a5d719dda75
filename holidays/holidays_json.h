// The holidays.json format (see the README): an object keyed by year, each year a list of
// days {"date": "YYYY-MM-DD", "kind": "off" | "work", "name": "…"}. The text comes from
// outside, so its size is capped and every name is checked before anything is taken.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/holidays.h"

namespace holidays {

// A year's arrangement is a few KB, and the whole shipped table in this format about 50 KB;
// 256 KB leaves room for every year since 2004 several times over and parses in a few ms.
inline constexpr std::size_t kMaxFileBytes = std::size_t{256} * 1024;

// What a holidays text holds: the years, or why it is refused ("holidays.json: …").
struct ParsedYears {
    std::optional<cal::HolidayYears> years;
    std::string error;  // set when `years` is not
};

// Whether an object key names a year as the format writes it: four digits.
constexpr bool isYearKey(std::string_view key) {
    return key.size() == 4 && key.find_first_not_of("0123456789") == std::string_view::npos;
}

// Reads the text of a holidays.json. `label` names the file in the messages.
ParsedYears parseHolidaysJson(std::string_view text, std::string_view label = "holidays.json");

}  // namespace holidays
