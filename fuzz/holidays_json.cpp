// libFuzzer target: any bytes as holidays.json text. The reader must refuse or accept without
// crashing, and what it accepts must merge into the table.
#include "holidays/holidays_json.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calendar/holidays.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const holidays::ParsedYears parsed =
        holidays::parseHolidaysJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (parsed.years) {
        cal::HolidayCalendar table;
        table.replaceYears(*parsed.years);
        for (const auto& [year, days] : *parsed.years)
            for (const cal::ListedRestDay& d : days) (void)table.restDay(year, d.month, d.day);
    }
    return 0;
}
