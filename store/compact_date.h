// The two date encodings kept in integer columns: compactDate (YYYYMMDD) and
// compactDateTime (YYYYMMDDhhmmss), and the way back to a moment.
#pragma once

#include <cstdint>
#include <string>

#include "calendar/datetime.h"

namespace store {

// The digits of `t`, or of the current local time when `useArgument` is 0: the year as
// written, every other field as two digits. "" for a moment outside the engine's range.
std::string toCompactDate(cal::DateTime t, int useArgument);
std::string toCompactDateTime(cal::DateTime t, int useArgument);

// The same digits as the integers the columns hold; 0 for a moment outside the range.
int32_t compactDate(cal::DateTime t);
int64_t compactDateTime(cal::DateTime t);

// Reads the fields back; false (and `out` untouched) unless they name a real moment.
bool fromCompactDate(int64_t value, cal::DateTime& out);
bool fromCompactDateTime(int64_t value, cal::DateTime& out);

// The first and the last second of the day of `t` as compactDateTime (…000000 and …235959).
int64_t dayStartCompact(cal::DateTime t);
int64_t dayEndCompact(cal::DateTime t);

}  // namespace store
