// The reminder page's design: every control's place and size within the 320 x 530 page, and
// where its labels and status texts stand.
#pragma once

#include <QPoint>
#include <array>

#include "ui/layout_table.h"

namespace reminders {

// The kind box takes the width of its longest item; its height is its own. The hour box is as
// wide as two digits need (at least kTwoDigitMinWidth); the minute box follows it, see below.
inline constexpr std::array<ui::Placement, 6> kReminderLayout{{
    {"txtypeBox", 70, 15, 0, 0},
    {"txcontentBox", 70, 55, 224, 176},
    {"201", 70, 256, 100, 22},  // the day of the reminder
    {"hBox", 195, 256, 0, 20},
    {"202", 70, 316, 100, 22},  // the expiry day
    {"saveTixingButton", 116, 378, 88, 25},
}};

struct LabelPlace {
    const char* text;
    QPoint at;
};
inline constexpr std::array<LabelPlace, 4> kReminderLabels{{
    {"提醒类型:", {10, 20}},
    {"提醒内容:", {10, 60}},
    {"提醒日期:", {10, 261}},
    {"时:", {175, 261}},
}};
inline constexpr LabelPlace kMinuteLabel{"分:", {0, 261}};  // x follows the hour box

// The hour and minute boxes: as wide as two digits need in the fonts we ship ("17" was cut
// to "1⁷" at 38 pixels), at least kTwoDigitMinWidth. The minute label stands
// kMinuteLabelGap right of the hour box, the minute box kMinuteBoxGap right of the label's
// left edge, on the hour box's line and with its height.
inline constexpr int kTwoDigitMinWidth = 38;
inline constexpr int kMinuteLabelGap = 2;
inline constexpr int kMinuteBoxGap = 20;
inline constexpr LabelPlace kExpiryLabel{"过期时间:", {10, 321}};

// The status texts under the content and the expiry day; the kind's stands 10 pixels right of
// the kind box, whatever width its items give it.
inline constexpr QPoint kContentStatusAt{70, 241};
inline constexpr QPoint kResultStatusAt{70, 343};
inline constexpr int kKindStatusGap = 10;

}  // namespace reminders
