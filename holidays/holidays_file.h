// The rest-day table the programs use: the shipped one with the user's holidays.json (in the
// data folder) over it. A file that is absent is no error; one that is there but cannot be
// used is named, and the table keeps what it had.
#pragma once

#include <string>
#include <vector>

#include "calendar/holidays.h"

namespace holidays {

inline constexpr const char* kUserFileName = "holidays.json";

// What reading one holidays file found.
struct FileYears {
    enum class State { Absent, Read, Refused };
    State state = State::Absent;
    cal::HolidayYears years;  // when Read
    std::string problem;      // when Refused: "holidays.json is not a regular file"
};

// The file at `path`, read safely (a regular file of at most kMaxFileBytes) and parsed.
FileYears readHolidaysFile(const std::string& path);

// Merges the holidays files of `dataDir` (ending with "/") into `table`, whole years at a
// time: the fetched copy over the shipped table, holidays.json over both; the problems found,
// one line each, for the log or stderr.
std::vector<std::string> loadInto(cal::HolidayCalendar& table, const std::string& dataDir);

}  // namespace holidays
