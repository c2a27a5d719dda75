// Festival and commemorative-day lookups for a date: lunar festivals, Gregorian festivals and
// birth or death days of well-known people, each found by its four-digit month-day key.
#pragma once

#include <string>
#include <string_view>

namespace calpage {

// Decimal text with a leading "0" below 10: 7 -> "07", 12 -> "12".
std::string twoDigits(int value);
// The lookup key of a month and day: twoDigits(month) + twoDigits(day).
std::string festivalKey(int month, int day);

// 1-based position, in whole characters, of the key's first occurrence in the table text;
// -1 when the key does not occur.
int findLunarFestival(std::string_view key);
int findGregorianFestival(std::string_view key);

// The text of the first entry with the key, "" when there is none. The views point into
// the constant tables.
std::string_view lunarFestivalName(std::string_view key);
std::string_view gregorianFestivalName(std::string_view key);
std::string_view birthdayNote(std::string_view key);

}  // namespace calpage
