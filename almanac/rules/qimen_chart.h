// 奇门遁甲 chart of one moment: 阳遁 or 阴遁, the 局, and the earth stem, star, door and spirit
// of each of the nine palaces, with a one-line summary.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "almanac/rules/cycles.h"
#include "calendar/datetime.h"

namespace almanac {

// The nine palace objects and the summary object that a chart is written into (the almanac
// window's chart box). Palaces are numbered 1-9 in Luo Shu order: 1 坎 … 5 centre … 9 离.
class QimenBoard {
public:
    virtual ~QimenBoard() = default;
    [[nodiscard]] virtual std::string palaceText(int palace) const = 0;
    virtual void setPalaceText(int palace, std::string_view text) = 0;
    virtual void setSummaryText(std::string_view text) = 0;
};

class QimenChart : public CycleIndexes {
public:
    // Term slots: 0 冬至 of the year before; 1-24 terms 1-24 of the year (1 = 立春 … 22 = 冬至,
    // 23 小寒 and 24 大寒 in its January); 25 小寒, 26 大寒 and 27 夏至 of the next year.
    static constexpr int kTermSlots = 28;

    // `almanacMoment` is the moment the almanac window shows; the chart reads its date,
    // pillars and the term instants around it here, and computes on refresh.
    explicit QimenChart(cal::DateTime almanacMoment);

    void computeChart();
    // Writes the chart: each palace shows spirit, door, star and earth stem, top to bottom,
    // separated by blank lines. A chart without a 局 (moment outside every term span) blanks
    // the board instead.
    void showChart(QimenBoard& board) const;
    [[nodiscard]] std::string_view juNumberText() const;
    // -1 before the first switch date of the term span [s, e), 1 on or after the second, else 0.
    int compareWithHeads(cal::DateTime s, cal::DateTime e);
    // Sets the two switch dates from the term instants s and e.
    void alignTermsToHeads(cal::DateTime s, cal::DateTime e);
    void refresh();
    // 1 上元, 2 中元, 3 下元 of a day pillar text.
    static int yuanOfPillar(std::string_view pillar);
    // Entry i (1-9) of the earth-stem / spirit sequence of the current dun; "" outside.
    [[nodiscard]] std::string_view earthStem(int i) const;
    // Entry i (1-8) of the doors in travel order; "" outside.
    static std::string_view doorInOrder(int i);
    // Door / star whose home is palace i (1-9); "" outside.
    static std::string_view homeDoor(int palace);
    static std::string_view homeStar(int palace);
    [[nodiscard]] std::string_view spirit(int i) const;
    // stemIndex and branchIndex come from CycleIndexes.
    // 1-9, the stem's place in 戊己庚辛壬癸丁丙乙; 甲 stands for the 仪 of the hour's 旬.
    [[nodiscard]] int yiIndex(std::string_view stem) const;
    // 1-6: the 旬 of a pillar, 1 = 甲子旬, 2 甲戌, 3 甲申, 4 甲午, 5 甲辰, 6 甲寅.
    static int xunNumber(std::string_view pillar);
    // Palaces worked out from the current dun, 局 and hour pillar.
    [[nodiscard]] int chiefHomePalace() const;
    [[nodiscard]] int hourStemPalace() const;
    [[nodiscard]] int envoyPalace() const;

    // The results of the last computeChart.
    [[nodiscard]] bool yang() const { return yang_ == 1; }
    [[nodiscard]] int ju() const { return ju_; }
    // Entry i (1-9) of a plate: the palace that gets earth stem i / star i / door i; 0 outside.
    [[nodiscard]] int earthPlatePalace(int i) const { return entry(earthPlate_, i); }
    [[nodiscard]] int starPlatePalace(int i) const { return entry(starPlate_, i); }
    [[nodiscard]] int doorPlatePalace(int i) const { return entry(doorPlate_, i); }
    // Star i / door i (1-9) in the order they are laid out, stars(1) being the chief star.
    [[nodiscard]] std::string_view star(int i) const {
        return i >= 1 && i <= 9 ? stars_[i - 1] : std::string_view{};
    }
    [[nodiscard]] std::string_view door(int i) const {
        return i >= 1 && i <= 9 ? doors_[i - 1] : std::string_view{};
    }
    [[nodiscard]] cal::DateTime firstSwitchDate() const { return switchDates_[0]; }
    [[nodiscard]] cal::DateTime secondSwitchDate() const { return switchDates_[1]; }
    // The summary line that showChart writes; "" without a 局.
    [[nodiscard]] std::string summaryText() const;

    [[nodiscard]] cal::DateTime termInstant(int slot) const {
        return slot >= 0 && slot < kTermSlots ? terms_[slot] : cal::DateTime{};
    }
    [[nodiscard]] const std::string& dayPillar() const { return pillarTexts_[2]; }
    [[nodiscard]] const std::string& hourPillar() const { return pillarTexts_[3]; }

private:
    static int entry(const std::array<int, 9>& plate, int i) {
        return i >= 1 && i <= 9 ? plate[i - 1] : 0;
    }

    cal::DateTime moment_{};
    bool valid_ = false;

    int yang_ = 0;
    int ju_ = 0;
    int previousYear_ = 0;
    int nextYear_ = 0;
    int year_ = 0, month_ = 0, day_ = 0, hour_ = 0, minute_ = 0, second_ = 0;
    std::array<std::string, 4> pillarTexts_{};
    std::array<int, 4> pillarIndexes_{};
    std::array<cal::DateTime, kTermSlots> terms_{};
    std::array<cal::DateTime, 2> switchDates_{};
    std::array<int, 9> earthPlate_{};
    std::array<int, 9> starPlate_{};
    std::array<int, 9> doorPlate_{};
    std::array<std::string_view, 9> stars_{};
    std::array<std::string_view, 9> doors_{};
    int hourStemPalace_ = 0;
    int envoyPalace_ = 0;
};

}  // namespace almanac
