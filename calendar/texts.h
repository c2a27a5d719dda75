// The calendar's names: ganzhi, zodiac, nayin, lunar year digits, month and day names.
#pragma once

#include <string>
#include <string_view>

#include "calendar/datetime.h"

namespace cal {

inline constexpr std::string_view kStems = "甲乙丙丁戊己庚辛壬癸";
inline constexpr std::string_view kBranches = "子丑寅卯辰巳午未申酉戌亥";
inline constexpr std::string_view kZodiacAnimals = "鼠牛虎兔龙蛇马羊猴鸡狗猪";

// Single characters (UTF-8) of the stem 1-10 / branch 1-12 / animal 1-12; "" outside.
std::string_view stemChar(int stem);
std::string_view branchChar(int branch);

// "甲子" for 1 ... "癸亥" for 60; "" outside 1-60.
std::string_view ganzhiName(int index);
// Animal of (year - 4) mod 12; `index` receives 1 (鼠) ... 12 (猪). Defined for years from 4 on.
std::string_view zodiacOfYear(int year, int* index = nullptr);
// Nayin of a two-character ganzhi text; "" for any other text.
std::string_view nayinOf(std::string_view ganzhi);
// 2013 -> "二○一三".
std::string lunarYearDigits(int year);
// "正月" ... "腊月" for 1-12 ("" outside); never carries the leap mark.
std::string_view lunarMonthName(int month);
// "初一" ... "三十" for 1-30 ("" outside).
std::string_view lunarDayName(int day);

// "2013年10月14日" followed by the shortest of "8时52分36秒", "8时52分", "8时" that keeps every
// non-zero part, nothing at midnight; no leading zeros. "" for an invalid moment.
std::string dateTimeText(DateTime t);

}  // namespace cal
