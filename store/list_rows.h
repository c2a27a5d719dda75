// The rows the three list operations hand to the data management window: texts for the
// reminder and note reports, name/icon/id for the quick-desktop icons.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calendar/datetime.h"
#include "calendar/texts.h"
#include "store/records.h"

namespace store {

struct ReminderListRow {
    std::string id;
    std::string content;      // as stored ("＇" stays)
    std::string typeName;     // 生日 / 事务 / 商务 / 节日
    std::string writtenDate;  // txwdate digits
    std::string moment;       // txtodate digits
    std::string expiryDate;   // txenddate digits
    std::string statusText;   // 已处理 / 未处理

    friend bool operator==(const ReminderListRow&, const ReminderListRow&) = default;
};

struct DeskListRow {
    std::string name;
    int iconIndex = 0;  // position in the quick-desktop icon list
    int32_t id = 0;

    friend bool operator==(const DeskListRow&, const DeskListRow&) = default;
};

struct NoteListRow {
    std::string id;
    std::string text;         // as stored ("＇" stays)
    std::string savedAt;      // date-time text of bqtime
    std::string statusText;   // 未贴出 / 已贴出
    std::string confirmedAt;  // date-time text of bqstatime, "" while waiting

    friend bool operator==(const NoteListRow&, const NoteListRow&) = default;
};

// "生日", "事务", "商务", "节日" for 1-4; "" for any other kind.
std::string reminderTypeName(int txtype);

ReminderListRow reminderListRow(const ReminderRecord& r);
NoteListRow noteListRow(const NoteRecord& n);

// "2013年10月14日" followed by the shortest of "8时52分36秒", "8时52分", "8时" that keeps
// every non-zero part, nothing at midnight; no leading zeros.
using cal::dateTimeText;
// The same for a stored compactDateTime; "" for 0 or digits that name no moment.
std::string compactDateTimeText(int64_t value);

// The list columns' short forms: "2026-12-14" for a compactDate and "2026-12-14 00:08" for a
// compactDateTime (":05" follows when the seconds are not zero). Digits that name no date
// are shown as they are, so an odd row stays visible instead of blank.
std::string listDateText(std::string_view compactDigits);
std::string listDateTimeText(std::string_view compactDigits);

}  // namespace store
