// The copy of the published arrangements kept in the data folder. What a service answers is
// converted to the holidays.json format, checked by the same reader, and only then stored;
// the copy is read back through that reader again, so nothing in it is trusted more.
#pragma once

#include <string>
#include <string_view>

#include "holidays/holidays_json.h"

namespace holidays {

inline constexpr const char* kFetchedFileName = "holidays-fetched.json";

// An answer turned into holidays.json text, or why it is refused.
struct ConvertedAnswer {
    std::string text;   // holidays.json text, set when usable
    std::string error;  // set when not
};

// Reads a published answer: either the holidays.json format itself, or the published data
// file's form {"holidays": {"YYYY-MM-DD": "English,中文,N"}, "workdays": {…}, …}, where
// "holidays" are days off and "workdays" working days, named by the second field. An answer
// that holds no year at all is refused, so a blank answer never replaces a good copy.
ConvertedAnswer convertPublishedHolidays(std::string_view answer);

// Replaces `dataDir`/holidays-fetched.json with `text` atomically (a new file renamed over
// the old), creating `dataDir` if needed. False, with `error` set, when it could not.
bool storeFetchedCopy(const std::string& dataDir, std::string_view text, std::string& error);

}  // namespace holidays
