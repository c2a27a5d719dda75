// The day sheet of one moment without its window: the nineteen HTML sections and their
// joined text, the Qimen chart and the twelve omen readings of the moment's double hour.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "calendar/datetime.h"
#include "calendar/holidays.h"

namespace almanac {

// The sections in the order the sheet shows them.
enum class SheetSection : std::size_t {
    moment,
    lunar,
    pillars,
    stages,
    hiddenStems,
    nayin,
    taisui,
    month,
    monthTerms,
    day,
    advice,
    gods,
    mansion,
    pengzu,
    evil,
    good,
    hourStars,
    hourSpirits,
    periods,
};
inline constexpr std::size_t kSheetSectionCount = 19;

// A stable short name per section, in section order (for machine-readable output).
inline constexpr std::array<std::string_view, kSheetSectionCount> sheetSectionKeys{
    "moment", "lunar",      "pillars",   "stages",      "hiddenStems", "nayin",   "taisui",
    "month",  "monthTerms", "day",       "advice",      "gods",        "mansion", "pengzu",
    "evil",   "good",       "hourStars", "hourSpirits", "periods"};

struct QimenResult {
    bool yang = false;
    std::string dun;  // "阳遁" or "阴遁"; "" without a 局
    int ju = 0;       // 1-9; 0 when the moment lies in no term span (the board is then blank)
    // Palace 1-9 at index 0-8: spirit, door, star and earth stem, each pair parted by CR LF CR LF.
    std::array<std::string, 9> palaces;
    std::string summary;  // "阴遁六局 直符天蓬星落8宫 直使休门落8宫"
};

struct DaySheet {
    cal::DateTime moment{};
    // Each section with its leading "<br>" breaks, exactly as it stands in `html`.
    std::array<std::string, kSheetSectionCount> sections;
    std::string html;  // the sections joined, nothing in between
    QimenResult qimen;
    // 眼跳, 面热, 耳鸣, 耳热, 火逸, 釜鸣, 衣留, 犬嚎, 嚏喷, 肉颤, 心惊, 鹊噪 for the hour branch.
    std::array<std::string, 12> omens;

    [[nodiscard]] const std::string& section(SheetSection s) const {
        return sections[static_cast<std::size_t>(s)];
    }
    // The readings one under another: CR LF CR LF after each but the last.
    [[nodiscard]] std::string omenText() const;
};

enum class SheetError {
    none,
    invalidMoment,  // not a finite moment of the proleptic calendar
    outOfRange,     // a date outside 1900-01-01 … 2199-12-31 (calendar/range.h)
};

// A text for the user: "" for none.
std::string_view sheetErrorText(SheetError error);

struct DaySheetResult {
    SheetError error = SheetError::none;
    DaySheet sheet;  // filled only when ok()

    [[nodiscard]] bool ok() const { return error == SheetError::none; }
};

// The dates the engine covers (any time of day on them): the almanac's range.
bool isSheetMoment(cal::DateTime m);
SheetError checkSheetMoment(cal::DateTime m);

// Composes the sheet of moment m; a moment outside the range is refused with its error and
// nothing is computed for it. `holidays` gives the rest-day words of the moment line: the
// shipped table, or the program's with the user's holidays.json over it.
DaySheetResult composeDaySheet(
    cal::DateTime m, const cal::HolidayCalendar& holidays = cal::HolidayCalendar::shipped());

// Plain text of a sheet fragment: every "<br>" becomes a line break, every other tag goes.
std::string stripTags(std::string_view html);

}  // namespace almanac
