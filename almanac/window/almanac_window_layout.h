// The almanac window's design: 870 x 600, every control's place and size.
#pragma once

#include <array>

#include "ui/layout_table.h"

namespace almanac {

inline constexpr int kAlmanacWidth = 870;
inline constexpr int kAlmanacHeight = 600;

inline constexpr std::array<ui::Placement, 11> kAlmanacLayout{{
    {"wnls", 4, 38, 580, 532},
    {"qmBox", 595, 38, 270, 260},
    {"gong", 648, 240, 24, 24},
    {"xzYlBox", 595, 300, 270, 158},
    {"zaizanBox", 595, 461, 270, 132},
    {"closegaoButton", 827, 5, 35, 25},
    {"BackDayButton", 130, 572, 60, 24},
    {"NextDayButton", 200, 572, 60, 24},
    {"BackHourButton", 290, 572, 60, 24},
    {"NextHourButton", 360, 572, 60, 24},
    {"closeGaoWinButton", 517, 572, 60, 24},
}};

// The nine palaces in the Lo Shu square (palace k at index k - 1), within qmBox.
inline constexpr std::array<std::array<int, 2>, 9> kPalacePlaces{{
    {101, 171},  // 1
    {191, 11},   // 2
    {11, 91},    // 3
    {11, 11},    // 4
    {101, 91},   // 5
    {191, 171},  // 6
    {191, 91},   // 7
    {11, 171},   // 8
    {101, 11},   // 9
}};
inline constexpr std::array<int, 2> kSummaryPlace{20, 244};

}  // namespace almanac
