// The in-memory rows of the reminder, quick-desktop and note tables, fields in column
// order with the widths of the columns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace store {

// What a stored item or a calendar resource is; each table that keeps a kind keeps its own
// stored codes (see where it is read and written).
enum class ItemKind { Reminder, Anniversary, Other };

struct ReminderRecord {
    int32_t id = 0;
    int16_t txtype = 0;     // 1 生日, 2 事务, 3 商务, 4 节日
    std::string txcontent;  // "'" kept as "＇"
    int32_t txwdate = 0;    // compactDate the reminder was written
    int64_t txtodate = 0;   // compactDateTime of the reminder moment
    int32_t txenddate = 0;  // compactDate from which it no longer fires
    int16_t txstatus = 0;   // 0 open, 1 done

    friend bool operator==(const ReminderRecord&, const ReminderRecord&) = default;
};

// A date that comes back every year (jinianritable), by lunar or Gregorian month and day.
struct AnniversaryRecord {
    int32_t id = 0;
    int16_t jntype = 1;   // 1 生日, 2 纪念日, 3 节日
    std::string jntitle;  // kept as typed; bound, never built into SQL
    int16_t jnlunar = 1;  // 1 lunar month and day, 0 Gregorian
    int16_t jnmonth = 1;  // 1-12
    int16_t jnday = 1;    // 1-30 lunar, 1-31 Gregorian
    int16_t jnleap = 0;   // 1 the leap month of jnmonth (lunar only)
    int16_t jnahead = 0;  // days ahead to start reminding, 0-30

    friend bool operator==(const AnniversaryRecord&, const AnniversaryRecord&) = default;
};

struct DeskItem {
    int32_t id = 0;
    std::string deskname;  // shown under the icon
    std::string filename;  // the full path that is launched

    friend bool operator==(const DeskItem&, const DeskItem&) = default;
};

struct NoteRecord {
    int32_t id = 0;
    std::string bqtext;     // "'" kept as "＇"
    int64_t bqtime = 0;     // compactDateTime when saved
    int16_t bqstatus = 0;   // 0 waiting, 1 posted and confirmed
    int64_t bqstatime = 0;  // compactDateTime of the confirmation; 0 while waiting

    friend bool operator==(const NoteRecord&, const NoteRecord&) = default;
};

// The names and paths of every quick-desktop item, both in id order.
struct DeskItemLists {
    std::vector<std::string> names;
    std::vector<std::string> files;

    friend bool operator==(const DeskItemLists&, const DeskItemLists&) = default;
};

}  // namespace store
