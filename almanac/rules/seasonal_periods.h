// 三伏, 入梅/出梅 and the nine nines of winter for the year of a date, and where the date
// stands in them. Counted from solar terms and the day cycle; no tables of its own.
#pragma once

#include <cstdint>
#include <string>

#include "almanac/rules/cycles.h"
#include "calendar/datetime.h"

namespace almanac {

class SeasonalPeriods : public CycleIndexes {
public:
    // Stores the date (with its time of day) and works out every period of its year.
    void setDate(cal::DateTime date);

    // The four steps of setDate, in the order it runs them.
    void computeFirstFu();
    void computeLastFu();
    void computeMeiyu();
    void computeWinterSolstices();

    // "今年入伏：2013年7月13日  入梅：…  出梅：…  进九：…".
    [[nodiscard]] std::string periodDatesText() const;
    // The date's place: "初伏第三天", "三九第二天", " 入梅", …; empty outside every period.
    // With plain false every character is followed by CR LF (one character per line).
    [[nodiscard]] std::string dayPeriodText(bool plain) const;

    // The period dates keep the time of day of the term they are counted from.
    [[nodiscard]] cal::DateTime date() const { return date_; }
    [[nodiscard]] int year() const { return year_; }
    [[nodiscard]] int lunarYear() const { return lunarYear_; }
    [[nodiscard]] int lunarMonth() const { return lunarMonth_; }
    [[nodiscard]] cal::DateTime firstFu() const { return firstFu_; }
    [[nodiscard]] cal::DateTime lastFu() const { return lastFu_; }
    [[nodiscard]] cal::DateTime meiyuStart() const { return meiyuStart_; }
    [[nodiscard]] cal::DateTime meiyuEnd() const { return meiyuEnd_; }
    [[nodiscard]] cal::DateTime previousSolstice() const { return previousSolstice_; }
    [[nodiscard]] cal::DateTime solstice() const { return solstice_; }
    [[nodiscard]] cal::DateTime autumnBegins() const { return autumnBegins_; }

private:
    bool set_ = false;  // a valid date was given; both texts are empty until then
    cal::DateTime date_{};
    int year_ = 0;
    int lunarYear_ = 0;
    int lunarMonth_ = 0;
    cal::DateTime firstFu_{};
    cal::DateTime lastFu_{};
    cal::DateTime meiyuStart_{};
    cal::DateTime meiyuEnd_{};
    cal::DateTime previousSolstice_{};
    cal::DateTime solstice_{};
    cal::DateTime autumnBegins_{};
};

}  // namespace almanac
