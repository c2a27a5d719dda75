// The calendar page's design: every control's place and size within the 320 x 530 page.
#pragma once

#include <array>

#include "ui/layout_table.h"

namespace calpage {

inline constexpr std::array<ui::Placement, 12> kCalendarPageLayout{{
    {"wnlBox", 0, 0, ui::kPageWidth, ui::kPageHeight},
    {"ylbu", 21, 325, 38, 28},  // the pattern of the 42 day cells: cell 1
    {"backyearButton", 25, 272, 28, 24},
    {"backMothButton", 58, 272, 28, 24},
    {"月历年", 94, 272, 24, 24},
    {"年调节", 90, 275, 32, 21},
    {"nian", 124, 277, 12, 15},
    {"月历月", 143, 272, 12, 24},
    {"yue", 160, 277, 12, 15},
    {"nextMothButton", 179, 272, 28, 24},
    {"nextyearButton", 212, 272, 28, 24},
    {"toDayButton", 247, 272, 48, 24},
}};

// The decorative picture of the today panel (entry 13) frames the navigation row and the grid.
inline constexpr int kPanelPictureWidth = 282;
inline constexpr int kPanelPictureHeight = 240;

}  // namespace calpage
