// The calendar's names as constant UTF-8 texts.
#include "calendar/texts.h"

#include <array>

namespace cal {
namespace {

// Every Chinese character here is three bytes of UTF-8.
constexpr size_t kCharBytes = 3;

// Slices character i at byte offset i * 3, which is right only while every character before it is
// three bytes wide; callers pass an index within the text's character count.
constexpr std::string_view charAt(std::string_view text, int i) {
    return text.substr(static_cast<size_t>(i) * kCharBytes, kCharBytes);
}

// Indexed by the digit's value; zero is written ○, so 2013 becomes 二○一三.
constexpr std::array<std::string_view, 10> kDigitNames = {"○",  "一", "二", "三", "四",
                                                          "五", "六", "七", "八", "九"};
constexpr std::array<std::string_view, 12> kMonthNames = {
    "正月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "冬月", "腊月"};
constexpr std::array<std::string_view, 30> kDayNames = {
    "初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
    "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十",
    "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};

// The 60 ganzhi names, stem then branch, built once.
struct GanzhiNames {
    // Six bytes hold the two three-byte characters; the seventh stays zero and is never part of
    // the returned view.
    std::array<std::array<char, 7>, 60> names{};
    // Index n pairs stem n % 10 with branch n % 12, so n = 10 gives 甲 with 戌, which ganzhiName
    // returns for index 11.
    constexpr GanzhiNames() {
        for (int n = 0; n < 60; ++n) {
            const std::string_view s = charAt(kStems, n % 10), b = charAt(kBranches, n % 12);
            for (size_t i = 0; i < kCharBytes; ++i) {
                names[n][i] = s[i];
                names[n][i + kCharBytes] = b[i];
            }
        }
    }
};
// Being constexpr, the table is filled during compilation and is ready before any call.
constexpr GanzhiNames kGanzhi;

// One nayin for each pair of consecutive ganzhi, 甲子 乙丑 first.
constexpr std::array<std::string_view, 30> kNayin = {
    "海中金", "炉中火", "大林木", "路边土", "剑锋金", "山头火", "涧下水", "城墙土",
    "白蜡金", "杨柳木", "泉中水", "屋上土", "霹雳火", "松柏木", "长流水", "沙中金",
    "山下火", "平地木", "壁上土", "金泊金", "佛灯火", "天河水", "大驿土", "钗钏金",
    "桑松木", "大溪水", "沙中土", "天上火", "石榴木", "大海水"};

}  // namespace

std::string_view stemChar(int stem) {
    return stem >= 1 && stem <= 10 ? charAt(kStems, stem - 1) : std::string_view{};
}

std::string_view branchChar(int branch) {
    return branch >= 1 && branch <= 12 ? charAt(kBranches, branch - 1) : std::string_view{};
}

// The view points into kGanzhi's storage, which lives for the whole program, and is six bytes
// long.
std::string_view ganzhiName(int index) {
    if (index < 1 || index > 60) return {};
    return {kGanzhi.names[index - 1].data(), 2 * kCharBytes};
}

// The remainder is made non-negative before use; 2024 gives (2020 % 12) = 4, so 龙 with index 5.
std::string_view zodiacOfYear(int year, int* index) {
    const int i = ((year - 4) % 12 + 12) % 12;
    if (index != nullptr) *index = i + 1;
    return charAt(kZodiacAnimals, i);
}

// Consecutive indexes share a nayin: 1 and 2 give kNayin[0], 59 and 60 give kNayin[29].
std::string_view nayinOf(std::string_view ganzhi) {
    for (int n = 1; n <= 60; ++n)
        if (ganzhiName(n) == ganzhi) return kNayin[(n - 1) / 2];
    return {};
}

std::string lunarYearDigits(int year) {
    const std::string digits = std::to_string(year);
    std::string out;
    out.reserve(digits.size() * kCharBytes);
    // Each digit becomes one three-byte character, so the reserve is exact; a minus sign is
    // dropped.
    for (char c : digits) {
        if (c >= '0' && c <= '9') out += kDigitNames[c - '0'];
    }
    return out;
}

std::string_view lunarMonthName(int month) {
    return month >= 1 && month <= 12 ? kMonthNames[month - 1] : std::string_view{};
}

std::string_view lunarDayName(int day) {
    return day >= 1 && day <= 30 ? kDayNames[day - 1] : std::string_view{};
}

// Trailing zero parts are cut, but an inner zero stays: 8:00:36 gives "8时0分36秒".
std::string dateTimeText(DateTime t) {
    if (!isValid(t)) return {};
    const CivilTime c = civil(t);
    std::string s = std::to_string(c.year) + "年" + std::to_string(c.month) + "月" +
                    std::to_string(c.day) + "日";
    if (c.hour == 0 && c.minute == 0 && c.second == 0) return s;
    s += std::to_string(c.hour) + "时";
    if (c.minute == 0 && c.second == 0) return s;
    s += std::to_string(c.minute) + "分";
    if (c.second != 0) s += std::to_string(c.second) + "秒";
    return s;
}

}  // namespace cal
