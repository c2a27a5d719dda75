// The reminder page's design: every control's place and size within the 320 x 530 page, and
// where its labels and status texts stand.
#pragma once

#include <QPoint>
#include <array>

#include "ui/layout_table.h"

namespace reminders {

// The kind box takes the width of its longest item; its height is its own.
inline constexpr std::array<ui::Placement, 7> kReminderLayout{{
    {"txtypeBox", 70, 15, 0, 0},
    {"txcontentBox", 70, 55, 224, 176},
    {"201", 70, 256, 100, 22},  // the day of the reminder
    {"hBox", 195, 256, 38, 20},
    {"fBox", 255, 256, 38, 20},
    {"202", 70, 316, 100, 22},  // the expiry day
    {"saveTixingButton", 116, 378, 88, 25},
}};

struct LabelPlace {
    const char* text;
    QPoint at;
};
inline constexpr std::array<LabelPlace, 5> kReminderLabels{{
    {"提醒类型:", {10, 20}},
    {"提醒内容:", {10, 60}},
    {"提醒日期:", {10, 261}},
    {"时:", {175, 261}},
    {"分:", {235, 261}},
}};
inline constexpr LabelPlace kExpiryLabel{"过期时间:", {10, 321}};

// The status texts under the content and the expiry day; the kind's stands 10 pixels right of
// the kind box, whatever width its items give it.
inline constexpr QPoint kContentStatusAt{70, 241};
inline constexpr QPoint kResultStatusAt{70, 343};
inline constexpr int kKindStatusGap = 10;

}  // namespace reminders
